// Axial solution along one pile: the search for the tip movement reproduces
// the property's load-settlement curve at its points, closes on the head
// movement between them, mirrors in pull-out, and holds the end of the
// table beyond it.
#include "axial/axpile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "axfixture.h"
#include "axial/lscurv.h"
#include "foundation/axhead.h"
#include "model/analysis.h"
#include "model/curves.h"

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
