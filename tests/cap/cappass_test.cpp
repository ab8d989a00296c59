// Passive resistance of an embedded cap as an equivalent lateral load: the
// trapezoid of pressures over the embedded height from the reaction the
// piles' p-y curves give at the cap bottom, shared between Y and Z by the
// size of the lateral displacements, against the movement; its derivative
// acts on the same line; the lateral cap deflection kept for the user-input
// p-y curves.
#include "cap/cappass.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cap/capnum.h"
#include "model/pystate.h"
#include "model/soil.h"
#include "support/group3d_fixture.h"

using namespace korva;
using korvatest::PlanePile;

namespace {

// Two piles at Y = +-36 in in soft clay whose surface lies 20 in above the
// heads (X = 0 unless moved), under a cap of width 48 in and thickness XX.
void embeddedGroup(double thickness, double lastHead = 0.0) {
  PlanePile g;
  g.npiles = 2;
  g.ninc = 20;
  korvatest::setUpGroup3D(g);
  korvatest::placeHead(1, 0.0, 36.0, 0.0);
  korvatest::placeHead(2, lastHead, -36.0, 0.0);
  const double ground = -20.0;
  GROUND(1) = ground - CorX(1);
  GROUND(2) = ground - CorX(2);
  XLTOP(1) = ground;
  korvatest::softClayLayer();
  KCAPOPT = 1;
  ZZ = 48.0;
  XX = thickness;
}

// The passive pressures as a trapezoid over the embedded height of the cap,
// from the mean ground X g of the piles, the mean cap reaction pB and the
// cap bottom Xb: force Fp and its moment Mp.
void trapezoid(double g, double pB, double Xb, double& Fp, double& Mp) {
  const double d = -g;
  const double h = d > XX ? XX : d;
  const double pT = d > XX ? pB * (d - XX) / d : 0.0;
  Fp = h * (pB + pT) / 2.0;
  Mp = h * (pT * (h / 2.0 - Xb) + (pB - pT) / 2.0 * (h / 3.0 - Xb));
}

TEST(CapPassive, TrapezoidOfPressuresAgainstTheLateralMovement) {
  struct Row {
    const char* source;
    double thickness, lastHead;
    Vec6 U;
    double shareY, shareZ;  // signed shares of -Fp along Y and Z
  } rows[] = {
      {"cap fully embedded, +Y", 12.0, 0.0, {0, 0.2, 0, 0, 0, 0}, 1.0, 0.0},
      {"cap reaching above the ground, +Y", 30.0, 0.0, {0, 0.2, 0, 0, 0, 0}, 1.0, 0.0},
      {"-Y turns the signs", 12.0, 0.0, {0, -0.2, 0, 0, 0, 0}, -1.0, 0.0},
      {"|U2| = |U3| halves it", 30.0, 0.0, {0, 0.1, -0.1, 0, 0, 0}, 0.5, -0.5},
      {"along Z", 30.0, 0.0, {0, 0, 0.15, 0, 0, 0}, 0.0, 1.0},
      {"cap bottom at the last pile's head", 30.0, -6.0, {0, 0.2, 0, 0, 0, 0}, 1.0, 0.0},
  };
  for (const Row& r : rows) {
    embeddedGroup(r.thickness, r.lastHead);
    Vec6 P;
    int st = 0;
    CAPPASF(P, r.U, st);
    ASSERT_EQ(st, 0) << r.source;
    const double g = pileMean(REFGROUND), pB = pileMean(CAPRES);
    ASSERT_GT(pB, 0.0) << r.source;
    double Fp, Mp;
    trapezoid(g, pB, CorX(2), Fp, Mp);
    // P2 = -sy ry Fp, P3 = -sz rz Fp, P5 = -sz rz Mp, P6 = sy ry Mp.
    const Vec6 want{0.0, -r.shareY * Fp, -r.shareZ * Fp, 0.0, -r.shareZ * Mp, r.shareY * Mp};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(P[k], want[k], 1.0E-12 * std::fabs(Mp)) << r.source;
  }
  // The worked case of a cap bottom 5 below the ground under a cap 3 thick,
  // scaled by 4: pT = 0.4 pB and Fp = 2.1 pB x 4.
  embeddedGroup(12.0);
  Vec6 P;
  int st = 0;
  CAPPASF(P, Vec6{0, 0.2, 0, 0, 0, 0}, st);
  EXPECT_NEAR(-P[1], 8.4 * pileMean(CAPRES), 1.0E-12 * std::fabs(P[1]));
}

TEST(CapPassive, NothingWithoutEmbedmentOrLateralMovement) {
  // Heads below the ground but no lateral cap displacement; heads 5 in above
  // the ground surface; heads at the ground surface.
  struct Row {
    const char* source;
    double ground;
    Vec6 U;
  } rows[] = {
      {"no lateral displacement", -20.0, {0.01, 0, 0, 0, 2.0E-4, 1.0E-4}},
      {"heads above the ground", 5.0, {0, 0.2, 0, 0, 0, 0}},
      {"heads at the ground", 0.0, {0, 0.2, 0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    embeddedGroup(30.0);
    GROUND(1) = GROUND(2) = r.ground;
    XLTOP(1) = SOILPT.SPX(1) = SOILPT.SPXG(1) = r.ground;
    Vec6 P;
    Mat6 J;
    int st = 0;
    CAPPASF(P, r.U, st);
    CAPPASK(J, r.U, st);
    ASSERT_EQ(st, 0) << r.source;
    for (double p : P) EXPECT_EQ(p, 0.0) << r.source;
    if (r.ground >= 0.0) {
      for (double j : J) EXPECT_EQ(j, 0.0) << r.source;
    }
  }
}

TEST(CapPassive, DerivativeActsOnTheLineOfTheResistance) {
  // The resistance always acts at X = -Mp / Fp, which the soil state does
  // not move: P6 = X P2 and P5 = -X P3 for every U, so row 6 of J is X times
  // row 2 and row 5 is -X times row 3; nothing acts vertically or in torsion.
  embeddedGroup(12.0);
  const Vec6 U{0.005, 0.2, 0.05, 0.0, 1.0E-4, 2.0E-4};
  Mat6 J;
  int st = 0;
  CAPPASK(J, U, st);
  ASSERT_EQ(st, 0);
  double Fp, Mp;
  trapezoid(pileMean(REFGROUND), 1.0, CorX(2), Fp, Mp);
  const double X = -Mp / Fp;
  EXPECT_LT(J[ix6(2, 2)], 0.0);
  for (int j = 1; j <= 6; ++j) {
    const double scale = 1.0E-9 * (std::fabs(J[ix6(2, j)]) + std::fabs(J[ix6(3, j)])) * 20.0;
    EXPECT_NEAR(J[ix6(6, j)], X * J[ix6(2, j)], scale) << j;
    EXPECT_NEAR(J[ix6(5, j)], -X * J[ix6(3, j)], scale) << j;
    EXPECT_EQ(J[ix6(1, j)], 0.0) << j;
    EXPECT_EQ(J[ix6(4, j)], 0.0) << j;
  }
  // The last of the twelve evaluations leaves the lateral deflection of U
  // itself for the user-input curves of the next pile-force sum.
  EXPECT_EQ(CAPDEFL, std::sqrt(0.2 * 0.2 + 0.05 * 0.05));
  // One array may hold the displacement and receive the resistance.
  Vec6 P, V = U;
  CAPPASF(P, U, st);
  CAPPASF(V, V, st);
  EXPECT_EQ(V, P);
}

}  // namespace
