// The closure a cap asks of its piles: the rigid cap's measure of its
// movement against the head movements the rigid-body transfer gives each
// pile (a twist without translation among them: the measure is what the
// twist moves the farthest head, never nothing), in both roads.
#include "pile/closure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "model/reset.h"
#include "model/working.h"
#include "pile/ptrans.h"

using namespace korva;

namespace {

struct Head {
  double x, y, z;
};

// Heads of a 3 x 2 group at the cap's underside, and one lower than the rest.
const Head kHeads[] = {{0.0, -1.8, -0.9}, {0.0, 0.0, -0.9}, {0.0, 1.8, -0.9},
                       {0.0, -1.8, 0.9},  {0.0, 0.0, 0.9},  {0.5, 1.8, 0.9}};

double farthest() {
  double l = 0.0;
  for (const Head& h : kHeads) l = std::max(l, std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z));
  return l;
}

// Translation of a head at h when the cap moves by U at its origin.
double headMove(const Head& h, const Vec6& U) {
  NPILES = 1;
  sizePileTables(NPILES);
  CorX(1) = h.x;
  CorY(1) = h.y;
  CorZ(1) = h.z;
  ALPHA(1) = 0.0;
  BETA(1) = 2.0 * std::atan(1.0);
  Mat6 TT, T, R, RT;
  PTRANS(1, TT, T, R, RT);
  double s = 0.0;
  for (int i = 1; i <= 3; ++i) {
    double u = 0.0;
    for (int j = 1; j <= 6; ++j) u += T[ix6(i, j)] * U[j - 1];
    s += u * u;
  }
  return std::sqrt(s);
}

// Rows: a cap movement, and whether the twist about the vertical axis alone
// moves the farthest head by exactly the measure (heads at the origin's X).
TEST(CapClosureMeasure, BoundsTheMovementOfEveryPileHeadOfARigidCap) {
  struct Row {
    const char* what;
    Vec6 U;
  } rows[] = {
      {"pure twist about the vertical axis", {0.0, 0.0, 0.0, 2.0E-4, 0.0, 0.0}},
      {"pure twist, the other sense", {0.0, 0.0, 0.0, -3.0E-7, 0.0, 0.0}},
      {"rotation about Y alone", {0.0, 0.0, 0.0, 0.0, 1.0E-4, 0.0}},
      {"rotation about Z alone", {0.0, 0.0, 0.0, 0.0, 0.0, -1.0E-4}},
      {"translation alone", {1.0E-3, -2.0E-3, 5.0E-4, 0.0, 0.0, 0.0}},
      {"translation and twist", {0.0, 1.0E-3, 0.0, 5.0E-4, 0.0, 0.0}},
  };
  resetRunState();
  const double larm = farthest();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    double most = 0.0;
    for (const Head& h : kHeads) most = std::max(most, headMove(h, r.U));
    const double m = rigidCapMove(r.U, larm);
    ASSERT_GT(most, 0.0);
    EXPECT_GE(m, most * (1.0 - 1.0E-14));
    // The closure the piles take is finer than any TOLPIL once the cap moves.
    EXPECT_GT(pileClosure(1.0E-5, m, kRigidCapClosure), 0.0);
  }
  // A twist about the vertical axis moves the farthest head of the cap's
  // plane by the twist times its distance: the measure is exactly that.
  const Vec6 twist{0.0, 0.0, 0.0, 2.0E-4, 0.0, 0.0};
  const Head corner = kHeads[0];
  EXPECT_DOUBLE_EQ(rigidCapMove(twist, std::hypot(corner.y, corner.z)), headMove(corner, twist));
  EXPECT_DOUBLE_EQ(pileClosure(1.0E-5, rigidCapMove(twist, 2.0), kRigidCapClosure),
                   0.1 * 1.0E-5 * 2.0E-4 * 2.0);
}

// The plane cap: a rotation in the plane alone moves a head at (X, Y) by the
// rotation times its distance from the origin.
TEST(CapClosureMeasure, PlaneRotationAloneMovesTheFarthestHead) {
  resetRunState();
  NPILES = 2;
  sizePileTables(NPILES);
  XHEAD(1) = 0.0;
  YHEAD(1) = -36.0;
  XHEAD(2) = 6.0;
  YHEAD(2) = 36.0;
  BATTER(2) = 0.2;
  const double larm = std::hypot(6.0, 36.0);
  for (const Vec3& U :
       {Vec3{0.0, 0.0, 5.4E-8}, Vec3{0.0, 0.0, -1.0E-3}, Vec3{1.0E-4, -2.0E-4, 3.0E-6}}) {
    double most = 0.0;
    for (int p = 1; p <= 2; ++p) {
      double B[9], A[9];
      PTRANS2D(p, B, A);
      // A carries the cap displacement to the head's axial and lateral
      // translations and its rotation (by columns).
      const double ax = A[0] * U[0] + A[3] * U[1] + A[6] * U[2];
      const double lat = A[1] * U[0] + A[4] * U[1] + A[7] * U[2];
      most = std::max(most, std::hypot(ax, lat));
    }
    const double m = rigidCapMove(U, larm);
    EXPECT_GE(m, most * (1.0 - 1.0E-14)) << U[2];
  }
}

// The closure each pile takes, iteration by iteration, in one step of a
// rigid cap (TOLCAP 1E-5, TOLPIL 1E-6 m), from the head movements of the
// increments the cap made: TOLPIL alone (0) while the increments fall or
// stay above ten times TOLPIL; the finest closure, a tenth of TOLCAP times
// the step's head movement, from the first iteration after two increments
// running within ten times TOLPIL that are each no less than half the one
// before (or after a predictor within it) to the end of the step.
TEST(CapStepClosure, ClosesFinelyOnlyOnceTheStepStopsFallingAtThePilesNoise) {
  constexpr double TOLCAP = 1.0E-5, TOLPIL = 1.0E-6;
  auto finest = [&](double move) { return 0.1 * TOLCAP * move; };
  struct Row {
    const char* what;
    double move;       // the step's head movement so far, m
    double closure;    // the closure of this iteration's piles, m (0: TOLPIL)
    double increment;  // head movement of the increment this iteration makes, m
  };
  auto run = [&](const char* name, std::initializer_list<Row> rows) {
    SCOPED_TRACE(name);
    CapStepClosure f;
    f.startStep();
    int k = 0;
    for (const Row& r : rows) {
      SCOPED_TRACE(r.what);
      ++k;
      EXPECT_DOUBLE_EQ(f.next(r.move, TOLCAP, TOLPIL), r.closure) << "iteration " << k;
      f.increment(r.increment);
    }
  };
  // The space example's first case (head movements from a run): the
  // increments fall, slowly and then quadratically, down to 2.9 um, and the
  // step converges at TOLPIL in seven iterations.
  run("a large step that converges", {{"first", 0.0, 0.0, 1.6E-3},
                                      {"", 1.6E-3, 0.0, 8.1E-4},
                                      {"", 2.3E-3, 0.0, 7.5E-4},
                                      {"", 2.5E-3, 0.0, 5.9E-4},
                                      {"", 2.7E-3, 0.0, 1.0E-4},
                                      {"", 2.7E-3, 0.0, 2.9E-6},
                                      {"2.9 um, but 3 % of the one before", 2.7E-3, 0.0, 1.1E-9}});
  // A small step whose increments stop falling at some 3 um: fine from the
  // iteration after the second that does not fall below half the one
  // before.
  run("a step that stalls at the noise",
      {{"first", 0.0, 0.0, 2.0E-4},
       {"", 2.0E-4, 0.0, 4.0E-5},
       {"", 2.1E-4, 0.0, 5.0E-6},
       {"5 um: within ten times TOLPIL, an eighth of 40 um", 2.1E-4, 0.0, 3.0E-6},
       {"3 um: more than half of 5 um, once", 2.1E-4, 0.0, 2.9E-6},
       {"2.9 um: twice", 2.1E-4, finest(2.1E-4), 2.0E-8},
       {"and to the end of the step", 2.1E-4, finest(2.1E-4), 1.0E-9}});
  // The 40 x 50 group under the 10 x 10 group's load (head movements from a
  // run): within the noise from the second increment, one slow fall, then
  // the fall goes on and the step converges at TOLPIL.
  run("a slow fall within the noise that goes on",
      {{"first", 0.0, 0.0, 8.3E-5},
       {"", 8.3E-5, 0.0, 2.3E-6},
       {"", 8.1E-5, 0.0, 1.9E-6},
       {"1.9 um: more than half of 2.3 um, once", 8.1E-5, 0.0, 7.4E-7},
       {"0.74 um: falling again", 8.1E-5, 0.0, 1.0E-8},
       {"", 8.1E-5, 0.0, 1.0E-12}});
  // A step whose predictor moves the heads by less than ten times TOLPIL:
  // its movement is within the noise from the start.
  run("a step within the piles' noise", {{"first", 0.0, 0.0, 4.0E-6},
                                         {"at the noise", 4.0E-6, finest(4.0E-6), 3.0E-7},
                                         {"and after it", 4.1E-6, finest(4.1E-6), 2.0E-8}});
  // Increments that grow away from the noise, and a cap that does not move.
  run("growing", {{"first", 0.0, 0.0, 1.0E-3}, {"", 1.0E-3, 0.0, 2.0E-3}, {"", 3.0E-3, 0.0, 0.0}});
  run("no movement", {{"first", 0.0, 0.0, 0.0}, {"zero: within the noise", 0.0, 0.0, 0.0}});
}

}  // namespace
