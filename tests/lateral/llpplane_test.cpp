// The closure of a lateral pile solution, the one rule of the plane pile and
// of the two planes of the three-dimensional pile: closed at TOLPIL (never on
// the first solve), carried on to a finer closure a caller asks for, and
// standing as closed at the last solve allowed; and the rule that says when
// the soil iteration's own update will not close.
#include "lateral/llpplane.h"

#include <gtest/gtest.h>

#include <cmath>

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

TEST(LateralSoilIteration, StallRuleFiresOnlyWhereTheUpdateCannotClose) {
  // Rows: the largest correction of the solve and that of kWindow solves
  // before, the solve, the limit, and whether the update is taken as
  // stalled; tol = 1.0E-6. A pace p a solve is a ratio p^kWindow over the
  // window.
  constexpr int W = LlpStallRule::kWindow, K = LlpStallRule::kMinSolves;
  const double tol = 1.0E-6;
  const auto ago = [](double c, double pace) { return c / std::pow(pace, W); };
  struct Row {
    const char* what;
    double cNow, cAgo;
    int solve, maxit;
    bool stalled;
  };
  const Row rows[] = {
      {"a cycle that does not shrink", 1.0E-3, 1.0E-3, K, 100, true},
      {"the same cycle before kMinSolves", 1.0E-3, 1.0E-3, K - 1, 100, false},
      {"corrections that grow", 2.0E-3, 1.0E-3, K, 100, true},
      {"a cycle at the last solve but one", 1.0E-3, 1.0E-3, 99, 100, true},
      {"a slow fall that needs more solves than are left", 1.0E-4, 1.01E-4, K, 100, true},
      // The pace: just slower than kPace stalls, just faster is the
      // update's own fall, left to its limit even where it will not reach
      // it closed.
      {"a pace of 0.91, far from tol", 1.0E-2, ago(1.0E-2, 0.91), K, 100, true},
      {"a pace of 0.89, far from tol", 1.0E-2, ago(1.0E-2, 0.89), K, 100, false},
      {"a pace of 0.5 short of the limit", 1.0E-3, ago(1.0E-3, 0.5), K, K + 5, false},
      // The limit: at a pace of 0.95 from 1.5 tol, ten solves more bring the
      // correction to 0.90 tol, five only to 1.16 tol.
      {"a slow fall that closes by the limit", 1.5 * tol, ago(1.5 * tol, 0.95), K, K + 10, false},
      {"the same fall with five solves left", 1.5 * tol, ago(1.5 * tol, 0.95), K, K + 5, true},
      {"closed at tol already (a finer closure on its way)", 0.5 * tol, 0.5 * tol, K, 100, false},
      {"no correction before", 1.0E-3, 0.0, K, 100, false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(llpUpdateStalled(r.cNow, r.cAgo, r.solve, r.maxit, tol), r.stalled) << r.what;
}

}  // namespace
