// Load-settlement curve of a pile property: the worked row of a driven pile
// in elastic subgrade, the closed form of a rigid-plastic side transfer, the
// stored table, the pull-out branch and the failures that end the echo.
#include "axial/lscurv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "axfixture.h"
#include "axial/axtransfer.h"
#include "axial/trcurv.h"
#include "io/channels.h"
#include "io/status.h"
#include "model/curves.h"
#include "model/f32.h"
#include "model/soil.h"

namespace korvatest {
namespace {

const double kArea = 113.09733552923255;  // 12 in pile: pi x 36 in^2

// The nine rows of the last load-settlement table on the load-transfer
// curve file: top load, top movement, tip movement, tip load.
std::vector<std::vector<double>> lsTable(const std::vector<std::string>& text) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i].find("TOP  LOAD") != std::string::npos) at = i;
  std::vector<std::vector<double>> rows;
  for (std::size_t i = at + 2; i < at + 11 && i < text.size(); ++i) {
    std::istringstream in(text[i]);
    std::vector<double> r(4);
    in >> r[0] >> r[1] >> r[2] >> r[3];
    rows.push_back(r);
  }
  return rows;
}

struct LoadSettlement : AxialFixture {
  void workedCase(int ninc = 1) {
    soil({Layer{.code = 12, .top = 0.0, .bot = 200.0, .fs = 10.0, .qt = 100.0}});
    pile(1, 1, 100.0, ninc, 12.0, kArea, 1.0e9 / kArea);
    row(1, 1);
  }
};

TEST_F(LoadSettlement, WorkedRowOfDrivenPileInElasticSubgrade) {
  // D = 12 in, L = 100 in, one increment, AE = 1e9 lb, fs = 10 psi, qt = 100
  // psi: at tip movement 0.05 in the head carries 2.6116E+04 lb and moves
  // 5.1469E-02 in over a tip load of 3.2648E+03 lb (the t-z curve is read at
  // the settled mid movement after a second pass).
  workedCase();
  int ist = 0, n = 0;
  BranchPts a{}, b{};
  LSCURV(1, 2, 1, ist, n, a, b);
  ASSERT_EQ(ist, 0);
  ASSERT_EQ(n, 9);
  EXPECT_NEAR(a[5], 2.6116e4, 0.5);
  EXPECT_NEAR(b[5], 5.1469e-2, 5e-7);
  const auto rows = lsTable(lines(IUTZQ));
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_NEAR(rows[4][0], 2.6116e4, 0.5);
  EXPECT_NEAR(rows[4][1], 5.1469e-2, 5e-7);
  EXPECT_NEAR(rows[4][2], 0.05, 1e-9);
  EXPECT_NEAR(rows[4][3], 3.2648e3, 0.05);
  // The stored table holds the compression branch in columns 11 to 19.
  for (int k = 1; k <= 9; ++k) {
    EXPECT_DOUBLE_EQ(LSTOPM(1, 10 + k), b[k]);
    EXPECT_NEAR(LSTIPM(1, 10 + k), rows[k - 1][2], 1e-7 * rows[k - 1][2]);
  }
  // Loads and movements grow with the tip movement.
  for (int k = 2; k <= 9; ++k) {
    EXPECT_GT(a[k], a[k - 1]);
    EXPECT_GT(b[k], b[k - 1]);
  }
}

TEST_F(LoadSettlement, RigidPlasticSideTransferMatchesClosedForm) {
  // Beyond z/D = 0.05 the normalised curve holds 0.8 t_max, so with ten
  // segments the head load is the tip load plus 0.8 fs x perimeter x L, and
  // the head moves by the tip movement plus the shortening under a load
  // rising linearly from the tip: (Qt L + S L / 2) / AE.
  workedCase(10);
  int ist = 0, n = 0;
  BranchPts a{}, b{};
  LSCURV(1, 2, 1, ist, n, a, b);
  ASSERT_EQ(ist, 0);
  const auto rows = lsTable(lines(IUTZQ));
  for (int k = 8; k <= 9; ++k) {
    const double qt = rows[k - 1][3], wt = rows[k - 1][2];
    const double side = 0.8 * 10.0 * f32(3.1416) * 12.0 * 100.0;
    EXPECT_NEAR(a[k], qt + side, 1e-6 * a[k]) << k;
    EXPECT_NEAR(b[k], wt + (qt * 100.0 + side * 50.0) / 1.0e9, 1e-9) << k;
  }
  // The axial distribution file lists every node from the tip up to the head.
  EXPECT_EQ(count(IUTZPL, "AXIAL LOAD"), 9);
}

TEST_F(LoadSettlement, PullOutBranchHasNoEndBearingAndNegativeColumns) {
  workedCase();
  int ist = 0, n1 = 0, n2 = 0;
  BranchPts a1{}, b1{}, a2{}, b2{};
  LSCURV(1, 1, 1, ist, n1, a1, b1);
  LSCURV(1, 2, 1, ist, n2, a2, b2);
  ASSERT_EQ(ist, 0);
  // Same side curves; the tip area of the pull-out branch is 1.0E-4, so at
  // the largest movement, where the side transfer holds 0.8 fs, the head
  // carries the side load alone (the tip adds less than 0.05 lb).
  const double side = 0.8 * 10.0 * f32(3.1416) * 12.0 * 100.0;
  EXPECT_NEAR(a1[9], side, 0.05);
  EXPECT_GT(a2[9], side + 100.0 * kArea);
  for (int k = 1; k <= 9; ++k) {
    EXPECT_DOUBLE_EQ(LSTOPM(1, 10 - k), -b1[k]);
    EXPECT_LT(LSTIPM(1, 10 - k), 0.0);
  }
  // The t-z listing comes with the pull-out call, the q-w listing with the
  // compression call; both write their load-settlement table, pull-out negated.
  EXPECT_EQ(count(IUTZQ, "T-Z CURVES, PILE PROPERTY:  1"), 1);
  EXPECT_EQ(count(IUTZQ, "Q-W CURVE, PILE PROPERTY:  1"), 1);
  EXPECT_EQ(count(IUTZQ, "TOP  LOAD"), 2);
  EXPECT_EQ(count(IUTZPL, "T-Z CURVES, PILE PROPERTY:    1"), 1);
}

TEST_F(LoadSettlement, FailuresSetTheirStatusAndLeaveTheTableUnchanged) {
  // Rows: what is wrong, the status, the warning text.
  struct Row {
    const char* what;
    Layer layer;
    double e;
    int status;
    const char* warning;
  } rows[] = {
      {"no E50 default for vuggy limestone at a driven tip",
       Layer{.code = 6, .c = 100.0, .fs = 10.0}, 1.0e6, 32, "E50 AT TIP"},
      {"clay tip without strength", Layer{.code = 1, .fs = 10.0}, 1.0e6, 33, "COHESION AT TIP"},
      {"zero elastic modulus", Layer{.code = 12, .fs = 10.0, .qt = 100.0}, 0.0, ST_ZEROAE,
       "AXIAL STIFFNESS AE"},
      {"adhesion estimate without unit weight", Layer{.code = 1, .c = 5.0, .e50 = 0.01}, 1.0e6,
       ST_TZGAMMA, "UNIT WEIGHT IS ZERO"},
  };
  for (const Row& r : rows) {
    SetUp();
    soil({r.layer});
    pile(1, 1, 100.0, 4, 12.0, kArea, r.e);
    row(1, 1);
    LSTOPM(1, 15) = 7.0;
    int ist = 0, n = -1;
    BranchPts a{}, b{};
    LSCURV(1, 2, 1, ist, n, a, b);
    EXPECT_EQ(ist, r.status) << r.what;
    EXPECT_EQ(n, -1) << r.what;
    EXPECT_EQ(LSTOPM(1, 15), 7.0) << r.what;
    EXPECT_EQ(count(IUOUT, r.warning), 1) << r.what;
    EXPECT_EQ(count(IURUN, r.warning), 1) << r.what;
    EXPECT_EQ(count(IUTZQ, "TOP  LOAD"), 0) << r.what;
    TearDown();
  }
}

TEST_F(LoadSettlement, SoilLookUpPastTheProfileEndsTheCall) {
  // The pile tip lies below the only layer: the tip look-ups fail.
  soil({Layer{.code = 12, .top = 0.0, .bot = 50.0, .fs = 10.0, .qt = 100.0}});
  pile(1, 1, 100.0, 4, 12.0, kArea, 1.0e6);
  row(1, 1);
  int ist = 0, n = -1;
  BranchPts a{}, b{};
  LSCURV(1, 2, 1, ist, n, a, b);
  EXPECT_GE(ist, 22);
  EXPECT_LE(ist, 27);
  EXPECT_EQ(n, -1);
}

// A profile whose first layer is a sliver 1E-310 thick with a step in its
// cohesion (tables set straight, past the reader's bound on layer
// thicknesses): the look-ups' slope over it overflows, and the side curves
// at the depth points above the profile came out as NaN and -Infinity on the
// load-transfer curve file of a run that completed. Both builders end with
// ST_NONFINITE and a warning naming the curve before anything is listed (the
// load-settlement curve's first point in the sliver, at its middle).
TEST_F(LoadSettlement, SideCurvesThatAreNotFiniteEndTheCallBeforeTheyAreListed) {
  struct Row {
    const char* what;
    bool torque;
    int itype;
    const char* curve;
  } rows[] = {
      {"load-settlement, pull-out branch", false, 1, "LS CURVE"},
      {"load-settlement, compression branch", false, 2, "LS CURVE"},
      {"torque-rotation", true, 1, "TR CURVE"},
  };
  for (const Row& r : rows) {
    SetUp();
    soil({Layer{.code = 1, .top = 0.0, .bot = 1.0E-310, .gam = 0.03, .c = 5.0, .e50 = 0.02},
          Layer{.code = 1, .top = 1.0E-310, .bot = 200.0, .gam = 0.03, .c = 8.0, .e50 = 0.02}});
    SOILPT.SPC(2) = 7.0;
    pile(1, 1, 100.0, 4, 12.0, kArea, 1.0e6);
    row(1, 1);
    int ist = 0, n = -1;
    BranchPts a{}, b{};
    (r.torque ? TRCURV : LSCURV)(1, r.itype, 1, ist, n, a, b);
    EXPECT_EQ(ist, ST_NONFINITE) << r.what;
    EXPECT_EQ(n, -1) << r.what;
    const std::string warning =
        std::string("OF PILE PROPERTY  1 HOLDS A NUMBER THAT IS NOT FINITE, ") + r.curve;
    EXPECT_EQ(count(IUOUT, warning), 1) << r.what;
    EXPECT_EQ(count(IURUN, warning), 1) << r.what;
    EXPECT_EQ(count(IURUN, "THE SIDE CURVE  3 AT X =  0.5000-310"), r.torque ? 0 : 1) << r.what;
    EXPECT_EQ(lines(IUTZQ).size(), 0u) << r.what;
    EXPECT_EQ(lines(IUTZPL).size(), 0u) << r.what;
    TearDown();
  }
  // A tip curve and a side curve of finite numbers pass; one infinity in
  // either does not.
  SetUp();
  double X[2] = {0.0, 10.0}, W[NTZPT + 1] = {}, Q[NTZPT + 1] = {};
  TzCurve cv[2];
  int ist = 0;
  EXPECT_TRUE(curvesFinite("LS CURVE", 1, X, cv, 1, W, Q, ist));
  Q[7] = HUGE_VAL;
  EXPECT_FALSE(curvesFinite("LS CURVE", 1, X, cv, 1, W, Q, ist));
  EXPECT_EQ(ist, ST_NONFINITE);
  EXPECT_EQ(count(IURUN, "THE TIP CURVE OF PILE PROPERTY  1 HOLDS A NUMBER THAT IS NOT FINITE"), 1);
  Q[7] = 0.0;
  cv[1].z[3] = std::nan("");
  EXPECT_FALSE(curvesFinite("TR CURVE", 2, X, cv, 1, nullptr, nullptr, ist));
  EXPECT_EQ(count(IURUN, "THE SIDE CURVE  1 AT X =  0.1000E+02 OF PILE PROPERTY  2"), 1);
}

TEST_F(LoadSettlement, SIAssumedTipMovementsAreMetres) {
  IUNITS = 2;
  soil({Layer{.code = 12, .top = 0.0, .bot = 10.0, .fs = 50.0, .qt = 500.0}});
  pile(1, 1, 5.0, 5, 0.3, 0.07, 2.0e7);
  row(1, 1);
  int ist = 0, n = 0;
  BranchPts a{}, b{};
  LSCURV(1, 2, 1, ist, n, a, b);
  ASSERT_EQ(ist, 0);
  const double want[] = {2.54e-6, 2.54e-5, 1.27e-4, 2.54e-4, 1.27e-3,
                         2.54e-3, 0.0127,  0.0254,  0.0508};
  for (int k = 1; k <= 9; ++k) EXPECT_NEAR(LSTIPM(1, 10 + k), want[k - 1], 1e-9) << k;
}

}  // namespace
}  // namespace korvatest

// The tip's soil: a tip on a layer bottom bears on the layer below, also when
// the tip is a head and a length whose sum misses the typed bottom by
// round-off (0.9 + 18.2 is 19.099999999999998).
TEST(TipSoil, TipOnALayerBottomBearsOnTheLayerBelow) {
  using namespace korva;
  NSLAY = 2;
  XLTOP(1) = 0.0;
  XLBOT(1) = XLTOP(2) = 19.1;
  XLBOT(2) = 40.0;
  KSOIL(1) = 1;
  KSOIL(2) = 4;
  const struct {
    double tipX;
    int code;
  } rows[] = {{0.9 + 18.2, 4}, {19.1, 4}, {19.0999, 1}, {19.1001, 4}};
  for (const auto& r : rows) EXPECT_EQ(tipSoilCode(r.tipX), r.code) << r.tipX;
}
