// The closure of a lateral pile solution, the one rule of the plane pile and
// of the two planes of the three-dimensional pile: closed at TOLPIL (never on
// the first solve), carried on to a finer closure a caller asks for, and
// standing as closed at the last solve allowed.
#include "lateral/llpplane.h"

#include <gtest/gtest.h>

#include "model/reset.h"
#include "model/working.h"

using namespace korva;

namespace {

// A plane of a pile of 10 increments whose nodes all moved by d since the
// previous solve but node 6, which moved by d6 (from 0, so that a movement
// is the tolerance exactly).
LlpPlane movedPlane(double d, double d6) {
  LlpPlane pl{};
  for (int p = LLPHEAD; p <= 10 + LLPHEAD; ++p) pl.y[p] = p == 5 + LLPHEAD ? d6 : d;
  return pl;
}

TEST(LateralClosure, ClosedAtTolpilOnToAFinerToleranceOrAtTheLastSolve) {
  resetRunState();
  TOLPIL = 1.0E-6;
  MAXITLLP = 10;
  const int tip = 10 + LLPHEAD;
  // Rows: the solve, the largest movement of the y plane (at node 6) and of
  // the z plane, the finer closure asked for, and whether the solution
  // closes with the y plane alone and with both planes.
  struct Row {
    int it;
    double dy, dz, tol;
    bool yAlone, both;
  };
  const Row rows[] = {
      {1, 0.0, 0.0, 0.0, false, false},          // the first solve never closes
      {2, 0.0, 0.0, 0.0, true, true},            // earliest closure
      {2, 1.0E-6, 0.0, 0.0, false, false},       // a movement of exactly TOLPIL
      {2, 0.0, 1.0E-6, 0.0, true, false},        // the z plane holds both back
      {2, -0.9E-6, 0.0, 0.0, true, true},        // movements by magnitude
      {2, 0.9E-6, 0.0, 1.0E-6, true, true},      // TOLPIL itself asks nothing more
      {2, 0.9E-6, 0.0, 1.0, true, true},         // nor does a coarser one
      {2, 0.9E-6, 0.0, -1.0E-9, true, true},     // nor a negative one
      {2, 0.9E-6, 0.0, 1.0E-8, false, false},    // a finer one carries on
      {5, 0.9E-8, 0.0, 1.0E-8, true, true},      // ... until it is met
      {5, 0.9E-8, 0.5E-7, 1.0E-8, true, false},  // in both planes
      {5, 1.0E-8, 0.0, 1.0E-8, false, false},    // strictly
      {10, 0.9E-6, 0.9E-6, 1.0E-8, true, true},  // the last solve stands closed at TOLPIL
      {10, 1.0E-6, 0.0, 1.0E-8, false, false},   // but not without it
  };
  for (const Row& r : rows) {
    const LlpPlane y = movedPlane(0.5 * r.dy, r.dy), z = movedPlane(r.dz, 0.0);
    EXPECT_EQ(llpSolutionClosed({&y}, tip, r.it, r.tol), r.yAlone)
        << r.it << " " << r.dy << " " << r.tol;
    EXPECT_EQ(llpSolutionClosed({&y, &z}, tip, r.it, r.tol), r.both)
        << r.it << " " << r.dy << " " << r.dz << " " << r.tol;
  }
}

}  // namespace
