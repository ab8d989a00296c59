// The generated-curve stretch of the curve-table echo on the working tables:
// which properties get curves and under which numbers, the shape of a stored
// curve, and a failing curve ending the echo.
#include "control/echo_curves.h"

#include <gtest/gtest.h>

#include "axfixture.h"
#include "io/channels.h"
#include "io/status.h"
#include "model/curves.h"

namespace korvatest {
namespace {

const double kArea = 113.09733552923255;

struct EchoCurves : AxialFixture {
  // Piles 1 and 2 of property 3 without user curves, pile 3 of property 5,
  // pile 4 of property 3 with user axial curve 2; properties 1, 2 and 4 unused.
  void project(double e5 = 1.0e6) {
    IANTYP = 3;
    soil({Layer{.code = 12, .top = 0.0, .bot = 300.0, .fs = 10.0, .qt = 100.0}});
    for (int p = 1; p <= 5; ++p) pile(p, 1, 100.0, 4, 12.0, kArea, p == 5 ? e5 : 1.0e6);
    row(1, 3);
    row(2, 3);
    row(3, 5);
    row(4, 3);
    ILSCRV(4) = 2;
    ITRCRV(4) = 1;
  }
};

TEST_F(EchoCurves, GeneratedCurvesAreNumberedByPropertyAndRunThroughTheOrigin) {
  project();
  int ist = 0;
  ECHOCURV(ist);
  ASSERT_EQ(ist, 0);
  const int want[] = {-3, -3, -5, 2};
  for (int ip = 1; ip <= 4; ++ip) EXPECT_EQ(ILSCRV(ip), want[ip - 1]) << ip;
  EXPECT_EQ(ITRCRV(4), 1);
  EXPECT_EQ(ITRCRV(3), -5);
  for (int p = 1; p <= 5; ++p) {
    const bool gen = p == 3 || p == 5;
    EXPECT_EQ(KAXGEN(p), gen ? 1 : 0) << p;
    EXPECT_EQ(KTQGEN(p), gen ? 1 : 0) << p;
    if (!gen) continue;
    ASSERT_EQ(NAXGPT(p), 19);
    ASSERT_EQ(NTQGPT(p), 19);
    EXPECT_EQ(AXGD(p, 10), 0.0);
    EXPECT_EQ(AXGL(p, 10), 0.0);
    EXPECT_EQ(LSTOPM(p, 10), 0.0);
    for (int k = 2; k <= 19; ++k) {
      EXPECT_GT(AXGD(p, k), AXGD(p, k - 1)) << p << " " << k;
      EXPECT_GT(TQGR(p, k), TQGR(p, k - 1)) << p << " " << k;
    }
    for (int k = 1; k <= 9; ++k) {
      EXPECT_LT(AXGL(p, k), 0.0);
      // The torque branches are equal: the curve is point-symmetric.
      EXPECT_EQ(TQGT(p, k), -TQGT(p, 20 - k));
      EXPECT_EQ(TQGR(p, k), -TQGR(p, 20 - k));
      EXPECT_EQ(LSTOPM(p, k), AXGD(p, k));
      EXPECT_EQ(LSTOPM(p, 10 + k), AXGD(p, 10 + k));
    }
    EXPECT_EQ(TQGT(p, 10), 0.0);
  }
  EXPECT_EQ(NAXPT, 19);
  EXPECT_EQ(count(IUECHO, "        CURVE  3          NUM OF POINTS 19"), 2);
  EXPECT_EQ(count(IUECHO, "        CURVE  5          NUM OF POINTS 19"), 2);
  EXPECT_EQ(count(IUPLOT, "         1    3   19"), 2);
  EXPECT_EQ(count(IUPLOT, "         2    5   19"), 2);
}

TEST_F(EchoCurves, FailingCurveEndsTheEchoWithItsStatus) {
  project(0.0);  // property 5 has no axial stiffness
  int ist = 0;
  ECHOCURV(ist);
  EXPECT_EQ(ist, ST_ZEROAE);
  EXPECT_EQ(count(IUECHO, "GENERATED INTERNALLY"), 0);
  EXPECT_EQ(count(IUECHO, "TABLE I"), 0);
  EXPECT_EQ(NAXGPT(5), 0);
}

TEST_F(EchoCurves, PlaneAnalysisHasNoTorqueTable) {
  project();
  IANTYP = 2;
  int ist = 0;
  ECHOCURV(ist);
  ASSERT_EQ(ist, 0);
  EXPECT_EQ(count(IUECHO, "TABLE I"), 0);
  EXPECT_EQ(ITRCRV(1), 0);
  EXPECT_EQ(NTQGEN, 0);
}

TEST_F(EchoCurves, NoSoilLayerGeneratesNothing) {
  project();
  NLAYER = NSLAY = 0;
  int ist = 0;
  ECHOCURV(ist);
  ASSERT_EQ(ist, 0);
  EXPECT_EQ(ILSCRV(1), 0);
  EXPECT_EQ(count(IUECHO, "* TABLE H *   AXIAL LOAD VS DISPLACEMENT "), 1);
  EXPECT_EQ(count(IUECHO, "GENERATED INTERNALLY"), 0);
}

}  // namespace
}  // namespace korvatest
