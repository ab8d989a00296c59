// Axial solution along one pile: the search for the tip movement reproduces
// the property's load-settlement curve at its points, closes on the head
// movement between them, mirrors in pull-out, holds the end of the table
// beyond it, leaves a head at rest at rest, and gives up with its failure
// code on a movement it cannot reach.
#include "axial/axpile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "axfixture.h"
#include "axial/lscurv.h"
#include "io/status.h"
#include "model/analysis.h"
#include "model/curves.h"
#include "model/f32.h"
#include "pile/axhead.h"

namespace korvatest {
namespace {

const double kArea = 113.09733552923255;

struct AxialPile : AxialFixture {
  BranchPts a1{}, b1{}, a2{}, b2{};
  NodeArray ux{}, px{};

  // The worked driven pile in elastic subgrade with ten segments, its
  // property curve stored as the input echo stores it.
  void SetUp() override {
    AxialFixture::SetUp();
    soil({Layer{.code = 12, .top = 0.0, .bot = 200.0, .fs = 10.0, .qt = 100.0}});
    pile(1, 1, 100.0, 10, 12.0, kArea, 1.0e9 / kArea);
    row(1, 1);
    NAXPT = 19;
    int ist = 0, n = 0;
    LSCURV(1, 1, 1, ist, n, a1, b1);
    LSCURV(1, 2, 1, ist, n, a2, b2);
    ASSERT_EQ(ist, 0);
  }
  int solve(double u) {
    AxialWork w;
    int ist = 0;
    TZSIDE(1, 1, u, ist, w);
    QWTIP(1, 1, u, ist, w);
    ux.fill(0.0);
    px.fill(0.0);
    if (ist == 0) AXPILE(1, 1, u, ist, 19, ux, px, w);
    return ist;
  }
};

TEST_F(AxialPile, TablePointGivesThePropertyCurve) {
  ASSERT_EQ(solve(b2[5]), 0);
  EXPECT_NEAR(px[4], a2[5], 1e-9 * a2[5]);
  EXPECT_NEAR(ux[4], b2[5], 1e-12);
  EXPECT_NEAR(ux[14], LSTIPM(1, 15), 1e-12);  // the tip, ten segments below
  EXPECT_EQ(ux[15], 0.0);
  EXPECT_EQ(KFAIL, 0);
}

TEST_F(AxialPile, SearchClosesOnTheHeadMovementBetweenTablePoints) {
  for (double u : {0.5 * (b2[4] + b2[5]), 0.3 * b2[8] + 0.7 * b2[9], 0.5 * b2[1]}) {
    ASSERT_EQ(solve(u), 0);
    EXPECT_NEAR(ux[4], u, 1e-4 * u) << u;
    // Force falls from the head to the tip by the side transfer.
    for (int k = 5; k <= 14; ++k) EXPECT_LT(px[k], px[k - 1]) << u << " " << k;
    EXPECT_GT(ux[4], ux[14]) << u;
  }
  EXPECT_EQ(KFAIL, 0);
}

TEST_F(AxialPile, PullOutGivesNegativeDistributions) {
  const double u = -0.5 * (b1[5] + b1[6]);
  ASSERT_EQ(solve(u), 0);
  EXPECT_NEAR(ux[4], u, 1e-4 * std::fabs(u));
  for (int k = 4; k <= 14; ++k) {
    EXPECT_LT(ux[k], 0.0) << k;
    EXPECT_LT(px[k], 0.0) << k;
  }
  // No end bearing to speak of in pull-out.
  EXPECT_GT(px[14], -0.05);
}

TEST_F(AxialPile, MovementBeyondTheTableUsesItsLastTipMovement) {
  ASSERT_EQ(solve(2.0 * b2[9]), 0);
  EXPECT_NEAR(ux[14], LSTIPM(1, 19), 1e-12);
  EXPECT_NEAR(px[4], a2[9], 1e-9 * a2[9]);
}

}  // namespace
}  // namespace korvatest

namespace korvatest {
namespace {

TEST_F(AxialPile, HeadForceOfAGeneratedCurvePileComesFromTheSolutionAlongIt) {
  // The generated curve of the property, as the input echo stores it.
  for (int j = 1; j <= 9; ++j) {
    AXGD(1, j) = -b1[10 - j];
    AXGL(1, j) = -a1[10 - j];
    AXGD(1, 10 + j) = b2[j];
    AXGL(1, 10 + j) = a2[j];
  }
  NAXGPT(1) = 19;
  ILSCRV(1) = -1;
  FACTAX(1) = 2.0;
  KAXVAR = 1;
  const double u = 0.5 * (b2[6] + b2[7]);
  ASSERT_EQ(solve(u), 0);
  const double along = px[4];
  double pax = 0.0;
  int ist = 0;
  AXHEAD(1, pax, u, ux, px, ist);
  ASSERT_EQ(ist, 0);
  EXPECT_DOUBLE_EQ(px[4], 2.0 * pax);
  EXPECT_NEAR(ux[4], u, 1e-4 * u);
  // The solution along the pile, not the chord of the curve: past the peak
  // of the side transfer the head force dips below both table points.
  EXPECT_DOUBLE_EQ(pax, along);
  EXPECT_LT(pax, std::min(a2[6], a2[7]));
  // Without the option the head force is the curve value and the
  // distributions stay zero.
  KAXVAR = 0;
  AXHEAD(1, pax, u, ux, px, ist);
  EXPECT_EQ(px[4], 0.0);
  EXPECT_DOUBLE_EQ(pax, 0.5 * (a2[6] + a2[7]));
}

}  // namespace
}  // namespace korvatest

namespace korvatest {
namespace {

using PileCurves = AxialFixture;

// The pile's own tip curve: rows name the rule of the method they check.
TEST_F(PileCurves, TipCurveByTipClassAndSense) {
  struct Case {
    const char* rule;
    int iptype, code;
    double c, e50, phi, gam, uax;
    double wtip9, wtip10, qult;
  };
  const double area = 0.7853981633974483;  // 1 in pile
  const Case cases[] = {
      // Driven pile, clay tip: w_max = 8 D E50 = 0.08, Q_ult = 9 c A.
      {"driven clay tip", 1, 1, 10.0, 0.01, 0.0, 0.05, 0.1, 0.08, 0.8, 9.0 * 10.0 * area},
      // Drilled shaft in sand below 0.5236 rad: Q_ult = 0.1 whatever the area.
      {"drilled sand, 0.5 rad", 2, 4, 0.0, 0.0, 0.5, 0.05, 0.1, f32(0.07), f32(0.1), f32(0.1)},
      {"drilled sand, 0.5 rad, pull-out", 2, 4, 0.0, 0.0, 0.5, 0.05, -0.1, f32(0.07), f32(0.1),
       f32(0.1)},
  };
  for (const Case& cs : cases) {
    soil({Layer{.code = cs.code,
                .top = 0.0,
                .bot = 200.0,
                .gam = cs.gam,
                .c = cs.c,
                .phi = cs.phi,
                .e50 = cs.e50}});
    pile(1, cs.iptype, 100.0, 10, 1.0, area, 1.0e6);
    row(1, 1);
    AxialWork w;
    int ist = 0;
    TZSIDE(1, 1, cs.uax, ist, w);
    QWTIP(1, 1, cs.uax, ist, w);
    ASSERT_EQ(ist, 0) << cs.rule;
    EXPECT_NEAR(w.WTIP[9], cs.wtip9, 1e-12) << cs.rule;
    EXPECT_NEAR(w.WTIP[10], cs.wtip10, 1e-12) << cs.rule;
    const double qref = cs.iptype == 1 ? w.QTIP[10] : w.QTIP[10] / f32(1.46);
    EXPECT_NEAR(qref, cs.qult, 1e-9 * cs.qult) << cs.rule;
    if (cs.iptype == 1) {
      EXPECT_NEAR(w.QTIP[5], cs.qult * std::sqrt(0.5), 1e-9 * cs.qult);
    }
  }
}

TEST_F(PileCurves, DepthPointsAreMeasuredFromThePileHead) {
  // Two piles of one property, heads at X = 0 and X = 10: after the tip
  // curve the depth points of each are its X coordinates less its head X.
  soil({Layer{.code = 12, .top = 5.0, .bot = 200.0, .fs = 10.0, .qt = 100.0}});
  pile(1, 1, 100.0, 10, 12.0, 113.0, 1.0e6);
  row(1, 1);
  row(2, 1);
  XHEAD(2) = CorX(2) = 10.0;
  AxialWork w1, w2;
  int ist = 0;
  TZSIDE(1, 1, 0.1, ist, w1);
  QWTIP(1, 1, 0.1, ist, w1);
  TZSIDE(2, 1, 0.1, ist, w2);
  QWTIP(2, 1, 0.1, ist, w2);
  ASSERT_EQ(ist, 0);
  const double x[] = {0.0, 5.0, 5.0 + f32(0.1), (5.0 + f32(0.1) + 200.0) / 2.0, 199.0};
  ASSERT_EQ(w1.np, 5);
  for (int j = 1; j <= 5; ++j) {
    EXPECT_DOUBLE_EQ(w1.XDEP[j], x[j - 1]) << j;
    EXPECT_DOUBLE_EQ(w2.XDEP[j], x[j - 1] - 10.0) << j;
  }
}

}  // namespace
}  // namespace korvatest

namespace korvatest {
namespace {

TEST_F(AxialPile, HeadAtRestGivesATipAtRestAndNoForceAlongThePile) {
  // The stored table passes through the origin: no head movement starts the
  // search at a tip movement of 0, whose three marches carry no tip load and
  // no side transfer.
  ASSERT_EQ(LSTOPM(1, 10), 0.0);
  ASSERT_EQ(LSTIPM(1, 10), 0.0);
  ux.fill(7.0);
  px.fill(7.0);
  AxialWork w;
  int ist = 0;
  TZSIDE(1, 1, 0.0, ist, w);
  QWTIP(1, 1, 0.0, ist, w);
  AXPILE(1, 1, 0.0, ist, 19, ux, px, w);
  EXPECT_EQ(ist, 0);
  for (int k = 4; k <= 14; ++k) {
    EXPECT_EQ(ux[k], 0.0) << k;
    EXPECT_EQ(px[k], 0.0) << k;
  }
  EXPECT_EQ(ux[3], 7.0);  // slots off the pile are not written
  EXPECT_EQ(ux[15], 7.0);
  EXPECT_EQ(KFAIL, 0);
  // Head movements far below the first step of the table: the search still
  // closes on them, from tip movements below the marches' step.
  for (double u : {1.0E-9, -1.0E-9, 2.0E-13}) {
    ASSERT_EQ(solve(u), 0);
    EXPECT_NEAR(ux[4], u, 1.0E-4 * std::fabs(u)) << u;
    EXPECT_LT(std::fabs(ux[14]), 1.0E-6) << u;
  }
  EXPECT_EQ(KFAIL, 0);
}

TEST_F(AxialPile, SearchThatCannotReachTheHeadMovementGivesUpWithCodeFour) {
  // A stored table of a pile twice as soft: between its points every tip
  // movement of the bracket gives the real pile less head movement than
  // asked, so the search closes in on the bracket's end and never meets the
  // movement. After 25 updates the pile keeps its last march, with failure
  // code 4, no status and no message.
  for (int k = 1; k <= 19; ++k) LSTOPM(1, k) *= 2.0;
  const double u = 0.5 * (LSTOPM(1, 14) + LSTOPM(1, 15));
  ASSERT_EQ(solve(u), 0);
  EXPECT_EQ(KFAIL, KF_AXCONV);
  EXPECT_TRUE(lines(IUOUT).empty());
  EXPECT_TRUE(lines(IURUN).empty());
  // The last march: short of the movement, at a tip movement within the
  // bracket, its force falling from the head to the tip.
  const double head = ux[4], tip = ux[14], force = px[4];
  EXPECT_LT(head, 0.5 * LSTOPM(1, 15) * (1.0 + 1.0E-9));
  EXPECT_GT(tip, LSTIPM(1, 14));
  EXPECT_LE(tip, LSTIPM(1, 15));
  for (int k = 5; k <= 14; ++k) EXPECT_LT(px[k], px[k - 1]) << k;
  // ... and a whole march: with the pile's own table the head movement it
  // reached is found at the same tip movement and force.
  for (int k = 1; k <= 19; ++k) LSTOPM(1, k) *= 0.5;
  KFAIL = 0;
  ASSERT_EQ(solve(head), 0);
  EXPECT_EQ(KFAIL, 0);
  EXPECT_NEAR(ux[14], tip, 1.0E-4 * tip);
  EXPECT_NEAR(px[4], force, 1.0E-4 * force);
}

}  // namespace
}  // namespace korvatest
