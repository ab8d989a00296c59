// Curve of the weak-rock model.
#include "soil/py_weakrock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korva {
namespace {

TEST(WeakRock, StrengthReductionByRqd) {
  EXPECT_EQ(weakRockAlpha(0), 1.0);
  EXPECT_NEAR(weakRockAlpha(100), 1.0 / 3.0, 1e-7);
  EXPECT_NEAR(weakRockAlpha(50), 2.0 / 3.0, 1e-7);
}

TEST(WeakRock, CurveOfTheWorkedExample) {
  // D = 24 in, qu = 1000 psi (savg = 500), RQD = 50 (alphar = 2/3), one
  // diameter into the rock, Er = 10000 psi, krm = 0.0005:
  // pur = 2/3 x 1000 x (24 + 1.4 x 24) = 38400, Kir = 10000 (100 + 400/3),
  // yrm = 0.012, yA = (19200 / 0.012^0.25 / Kir)^(4/3) = 0.0072557.
  const WeakRockCurve w = weakRockCurve(24, 2.0 / 3.0, 500, 24, 10000, 0.0005);
  EXPECT_NEAR(w.pur, 38400.0, 1e-6);
  EXPECT_NEAR(w.kir, 10000 * (100 + 400.0 / 3.0), 1e-6);
  EXPECT_NEAR(w.yrm, 0.012, 1e-15);
  EXPECT_NEAR(w.ya, 0.0072557, 1e-6);
  struct Row {
    double y, p;
    const char* why;
  } rows[] = {
      {0.0, 0.0, "origin"},
      {0.005, 11666.667, "initial line Kir y"},
      {0.012, 19200.0, "pur / 2 at yrm"},
      {0.096, 19200.0 * std::pow(8.0, 0.25), "quarter power at 8 yrm"},
      {0.192, 38400.0, "reaches pur at 16 yrm"},
      {1.0, 38400.0, "capped at pur"},
  };
  for (const Row& r : rows) EXPECT_NEAR(weakRockP(w, r.y), r.p, 1e-3) << r.why;
  // The two branches meet at yA, which belongs to the quarter-power branch.
  EXPECT_NEAR(weakRockP(w, w.ya), w.kir * w.ya, 1e-6 * w.pur);
}

TEST(WeakRock, BranchesMeetAtThreeDiameters) {
  const WeakRockCurve atLimit = weakRockCurve(24, 1, 500, 72, 10000, 0.0005);
  const WeakRockCurve deep = weakRockCurve(24, 1, 500, 72.0001, 10000, 0.0005);
  EXPECT_NEAR(atLimit.pur, 10.4 * 500 * 24, 1e-6);
  EXPECT_NEAR(atLimit.kir, 500 * 10000.0, 1e-6);
  EXPECT_NEAR(deep.pur, atLimit.pur, 1e-6);
  EXPECT_EQ(deep.kir, atLimit.kir);
}

TEST(WeakRock, ZeroStrainFactorLeavesTheInitialLine) {
  const WeakRockCurve w = weakRockCurve(24, 1, 500, 24, 10000, 0);
  EXPECT_TRUE(std::isinf(w.ya));
  for (double y : {0.001, 0.1, 10.0}) EXPECT_DOUBLE_EQ(weakRockP(w, y), w.kir * y) << y;
}

TEST(WeakRock, DefaultLadderEndsAtTwelveYrm) {
  EXPECT_NEAR(weakRockLadder(1), 0.0005, 1e-10);
  EXPECT_EQ(weakRockLadder(14), 1.0);
  EXPECT_EQ(weakRockLadder(17), 12.0);
  for (int i = 2; i <= 17; ++i) EXPECT_GT(weakRockLadder(i), weakRockLadder(i - 1));
}

}  // namespace
}  // namespace korva
