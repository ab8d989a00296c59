// Estimated ultimate side friction and tip resistance: the worked points of
// the cohesive and cohesionless rules, the unit systems and the guards.
#include "axial/estult.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../soil/profile_fixture.h"
#include "model/f32.h"

namespace korva {
namespace {

using namespace testing_profile;

// Friction angles are given in degrees and stored in radians at the top and bottom of the layer.
const double kDeg = 3.141592653589793 / 180.0;

// Results of one ESTULT call: the side flag kf with the driven and drilled side values, the tip
// flag kq with the driven and drilled tip values, then the status.
struct Est {
  int kf = -1, kq = -1, st = 0;
  double fdrv = -1, fdrl = -1, qdrv = -1, qdrl = -1;
};

Est estimate(int code, double X) {
  Est e;
  ESTULT(code, X, e.kf, e.fdrv, e.fdrl, e.kq, e.qdrv, e.qdrl, e.st);
  return e;
}

// One uniform layer from X = 0 to 200.
void uniform(int code, int iunits, double gam, double c, double phiDeg, double fs = 0,
             double qt = 0) {
  freshRun(iunits);
  LayerValues v;
  v.gam = {gam, gam};
  v.c = {c, c};
  v.phi = {phiDeg * kDeg, phiDeg * kDeg};
  v.fs = {fs, fs};
  v.qt = {qt, qt};
  addLayer(code, 0.0, 200.0, v);
}

TEST(EstimatedResistance, ClayAdhesion) {
  uniform(1, 1, 0.04, 2.0, 0);
  Est e = estimate(1, 100.0);  // psi = 2 / 100 / 0.04 = 0.5
  EXPECT_EQ(e.kf, 1);
  // At psi = 0.5 the adhesion factor is 0.5 / sqrt(0.5) = 0.707, so the driven side friction is
  // 0.707 x 2 = 1.414.
  EXPECT_NEAR(e.fdrv, 2.0 * 0.5 / std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(e.fdrv, 1.414, 1e-3);
  EXPECT_NEAR(e.fdrl, 1.1, 1e-7);
  EXPECT_EQ(e.kq, 1);
  // The clay tip is 9 c = 9 x 2 = 18 for both pile classes.
  EXPECT_EQ(e.qdrv, 18.0);
  EXPECT_EQ(e.qdrl, 18.0);
  e = estimate(1, 10.0);  // psi = 5: alpha 0.334 raised to 1 for c < 3.47 psi
  EXPECT_EQ(e.fdrv, 2.0);
  uniform(1, 3, 0.04, 2.0, 0);
  e = estimate(1, 10.0);
  // Without the raise, alpha is 0.5 / 5^0.25 = 0.334, which gives a side friction of 0.669.
  EXPECT_NEAR(e.fdrv, 2.0 * 0.5 / std::pow(5.0, f32(0.25)), 1e-12) << "other units: no raise";
}

TEST(EstimatedResistance, SandTipByFrictionAngle) {
  uniform(4, 2, 18.0, 0, 32);
  Est e = estimate(4, 10.0);
  EXPECT_EQ(e.kq, 1);
  // The tip factor starts at 20 and rises by 4 per degree above 30, so 32 degrees gives 28; that
  // is multiplied by gamma z = 18 x 10 = 180.
  EXPECT_NEAR(e.qdrv, (20 + (f32(57.296) * 32 * kDeg - 30) * 4) * 18.0 * 10.0, 1e-9);
  EXPECT_NEAR(e.qdrv / 180.0, 28.0, 1e-3);
  EXPECT_EQ(e.qdrl, 1530.0);
  // Side: driven 0.8 gamma z tan(phi - 0.087), drilled beta gamma z.
  EXPECT_NEAR(e.fdrv, f32(0.8) * 18 * 10 * std::tan(32 * kDeg - f32(0.087)), 1e-9);
  // 10 / 0.3048 = 32.8, whose square root 5.73 makes beta = 1.5 - 0.773 = 0.727.
  const double beta = f32(1.5) - f32(0.135) * std::sqrt(10 / f32(0.3048));
  EXPECT_NEAR(e.fdrl, beta * 18 * 10, 1e-9);
  // Other units: beta 1.2 and the drilled tip equals the driven one.
  uniform(4, 3, 18.0, 0, 32);
  e = estimate(4, 10.0);
  EXPECT_NEAR(e.fdrl, f32(1.2) * 18 * 10, 1e-9);
  EXPECT_EQ(e.qdrl, e.qdrv);
}

TEST(EstimatedResistance, TopOfTheProfile) {
  uniform(4, 1, 0.06, 0, 35);
  Est e = estimate(4, 0.0);
  // At 35 degrees the factor is 20 + 5 x 4 = 40, and z = 1 gives 40 x 0.06 = 2.4.
  EXPECT_NEAR(e.qdrv, 40.0 * 0.06 * 1.0, 1e-3) << "z taken as 1 when the side is estimated";
  uniform(4, 1, 0.06, 0, 35, 5.0);
  e = estimate(4, 0.0);
  EXPECT_EQ(e.kf, 0);
  EXPECT_EQ(e.fdrv, 0.0);
  EXPECT_EQ(e.qdrv, 0.0) << "input side friction: the tip keeps z = 0";
}

TEST(EstimatedResistance, SiltAndOtherCodes) {
  uniform(7, 1, 0.05, 0.05, 0);
  EXPECT_EQ(estimate(7, 50.0).kq, 0) << "silt has no tip rule";
  uniform(7, 1, 0.05, 5.0, 0);
  Est e = estimate(7, 50.0);
  EXPECT_EQ(e.kq, 1) << "strength without friction bears as clay";
  // Nine times c = 5 gives 45.
  EXPECT_EQ(e.qdrv, 45.0);
  EXPECT_EQ(e.qdrl, 45.0);
  uniform(12, 1, 0.05, 5.0, 30);
  e = estimate(12, 50.0);
  EXPECT_EQ(e.kf, 1);
  EXPECT_EQ(e.fdrv, 0.0) << "elastic subgrade: input value";
  EXPECT_EQ(e.kq, 0);
  uniform(9, 1, 0.05, 500.0, 0);
  e = estimate(9, 50.0);
  EXPECT_NEAR(e.fdrv, f32(0.1) * 500, 1e-9) << "rock";
  // The rock tip, 4500, is 9 c, the same rule as clay.
  EXPECT_EQ(e.qdrv, 4500.0);
  uniform(4, 1, 0.05, 0, 30, 1.0, 2.0);
  e = estimate(4, 50.0);
  EXPECT_EQ(e.kf + e.kq, 0) << "input values: no estimates";
}

// With gamma = 0 the ratio c / (gamma X) has a zero divisor, yet each estimate must come out
// finite.
TEST(EstimatedResistance, ZeroUnitWeightGivesNoNaN) {
  for (double c : {0.0, 2.0}) {
    uniform(1, 1, 0.0, c, 0);
    const Est e = estimate(1, 100.0);
    EXPECT_TRUE(std::isfinite(e.fdrv) && std::isfinite(e.fdrl)) << c;
  }
  uniform(4, 1, 0.0, 0, 30);
  const Est e = estimate(4, 100.0);
  EXPECT_TRUE(std::isfinite(e.fdrv) && std::isfinite(e.qdrv) && std::isfinite(e.qdrl));
}

TEST(EstimatedResistance, StopsAtTheFirstLookUpPastTheProfile) {
  uniform(1, 1, 0.04, 2.0, 0);
  CapturedFiles files("estult");
  // X = 250 is below the layer bottom at 200, so the side friction look-up fails first and no tip
  // is estimated.
  const Est e = estimate(1, 250.0);
  EXPECT_EQ(e.st, 25) << "side friction look-up";
  EXPECT_EQ(e.kf, 0);
  EXPECT_EQ(e.qdrv, 0.0);
}

}  // namespace
}  // namespace korva
