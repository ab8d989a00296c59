// Torque-rotation curve of a pile property: the closed form of a rigid pile
// in fully mobilised side transfer, equal branches, a pile above the ground,
// zero torsional rigidity and the tip checks.
#include "axial/trcurv.h"

#include <gtest/gtest.h>

#include "axfixture.h"
#include "io/channels.h"
#include "io/status.h"
#include "model/f32.h"

namespace korvatest {
namespace {

const double kArea = 113.09733552923255;

struct TorqueRotation : AxialFixture {};

TEST_F(TorqueRotation, RigidPileCarriesTheResidualTransferTimesLeverArm) {
  // Elastic subgrade, fs = 10 psi: beyond z/D = 0.05 the surface transfer
  // holds 0.8 fs. The ultimate transfer rises linearly from the token value
  // at the top of the layer to fs at its middle (100 in), so over the pile
  // (0 to 100 in) it averages fs / 2, and at the largest tip rotations a
  // rigid pile (huge GJ) carries 0.8 (fs / 2) x pi D L x R with its head
  // turning with its tip.
  soil({Layer{.code = 12, .top = 0.0, .bot = 200.0, .fs = 10.0, .qt = 100.0}});
  pile(1, 1, 100.0, 10, 12.0, kArea, 1.0e6, 1.0e15);
  row(1, 1);
  int ist = 0, n1 = 0, n2 = 0;
  BranchPts a1{}, b1{}, a2{}, b2{};
  TRCURV(1, 1, 1, ist, n1, a1, b1);
  TRCURV(1, 2, 1, ist, n2, a2, b2);
  ASSERT_EQ(ist, 0);
  ASSERT_EQ(n1, 9);
  const double R = 6.0, torque = 0.8 * 5.0 * f32(3.1416) * R * 12.0 * 100.0;
  for (int k = 8; k <= 9; ++k) {
    EXPECT_NEAR(a2[k], torque, 1e-6 * torque) << k;
    EXPECT_NEAR(b2[k], f32(k == 8 ? 1.0 : 2.0) / R, 1e-8) << k;
  }
  // Both calls return the same branch; only the reports differ in sign.
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(a1[k], a2[k]);
    EXPECT_EQ(b1[k], b2[k]);
  }
  EXPECT_EQ(count(IUTZQ, "T-q CURVES, PILE PROPERTY:  1"), 1);
  EXPECT_EQ(count(IUTZQ, "TOP  MOM."), 2);
}

TEST_F(TorqueRotation, PileAboveTheGroundHasNoTransfer) {
  // The soil profile begins 100 in below the pile tip.
  soil({Layer{.code = 12, .top = 200.0, .bot = 400.0, .fs = 10.0, .qt = 100.0}});
  pile(1, 1, 100.0, 5, 12.0, kArea, 1.0e6, 1.0e9);
  row(1, 1);
  int ist = 0, n = 0;
  BranchPts a{}, b{};
  TRCURV(1, 2, 1, ist, n, a, b);
  ASSERT_EQ(ist, 0);
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(a[k], 0.0) << k;
    EXPECT_DOUBLE_EQ(b[k], b[1] * (b[k] / b[1])) << k;
  }
  EXPECT_DOUBLE_EQ(b[9], f32(2.0) / 6.0);
}

TEST_F(TorqueRotation, ZeroRigidityGivesTheErrorBlockAndAZeroCurve) {
  // Rows: GJ at the section top, whether the error block and the status come.
  struct Row {
    double gj;
    bool zero;
  } rows[] = {{0.0, true}, {1.0E-6, true}, {1.1E-6, false}};
  for (const Row& r : rows) {
    SetUp();
    soil({Layer{.code = 12, .top = 0.0, .bot = 200.0, .fs = 10.0, .qt = 100.0}});
    pile(1, 1, 100.0, 2, 12.0, kArea, 1.0e6, r.gj);
    row(1, 1);
    int ist = 0, n = 0;
    BranchPts a{}, b{};
    TRCURV(1, 2, 1, ist, n, a, b);
    const int blocks = r.zero ? 1 : 0;
    EXPECT_EQ(count(IUOUT, "       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO"), blocks) << r.gj;
    EXPECT_EQ(count(IURUN, "       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO"), blocks) << r.gj;
    if (r.zero) {
      EXPECT_EQ(ist, ST_ZEROGJ);
      EXPECT_EQ(n, 9);
      for (int k = 1; k <= 9; ++k) EXPECT_EQ(a[k], 0.0);
      EXPECT_GT(b[9], b[1]);
      EXPECT_EQ(count(IUTZQ, "TOP  MOM."), 0);
    } else {
      EXPECT_EQ(ist, 0) << r.gj;
      EXPECT_EQ(count(IUTZQ, "TOP  MOM."), 1);
    }
    TearDown();
  }
}

TEST_F(TorqueRotation, ClayTipWithoutStrengthEndsBeforeTheTable) {
  soil({Layer{.code = 1, .top = 0.0, .bot = 200.0, .gam = 0.02, .fs = 5.0}});
  pile(1, 1, 100.0, 4, 12.0, kArea, 1.0e6);
  row(1, 1);
  int ist = 0, n = -1;
  BranchPts a{}, b{};
  TRCURV(1, 1, 1, ist, n, a, b);
  EXPECT_EQ(ist, 35);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(count(IUOUT, "COHESION AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE"), 1);
  EXPECT_EQ(count(IUTZQ, "T-q CURVES"), 1);
  EXPECT_EQ(count(IUTZQ, "TOP  MOM."), 0);
}

}  // namespace
}  // namespace korvatest

namespace korvatest {
namespace {

TEST_F(TorqueRotation, ZeroDiameterIsRefusedByBothCurves) {
  soil({Layer{.code = 4, .top = 0.0, .bot = 200.0, .gam = 0.04, .phi = 0.6, .fs = 5.0}});
  pile(1, 1, 100.0, 4, 0.0, kArea, 1.0e6);
  row(1, 1);
  int ist = 0, n = -1;
  BranchPts a{}, b{};
  TRCURV(1, 2, 1, ist, n, a, b);
  EXPECT_EQ(ist, ST_ZERODIA);
  ist = 0;
  LSCURV(1, 2, 1, ist, n, a, b);
  EXPECT_EQ(ist, ST_ZERODIA);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(count(IURUN, "THE DIAMETER OF PILE PROPERTY  1 IS ZERO"), 2);
}

}  // namespace
}  // namespace korvatest
