// Group reduction factors of closely spaced piles: the worked pairs, a plane
// row, and piles at one head position.
#include "soil/pmult.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/f32.h"
#include "profile_fixture.h"

namespace korva {
namespace {

using namespace testing_profile;

// Three-dimensional piles of diameter 1 at (Y, Z).
void piles3d(std::initializer_list<std::pair<double, double>> at) {
  freshRun();
  IANTYP = 3;
  NPILES = 0;
  sizePileTables(static_cast<int>(at.size()));
  for (auto [y, z] : at) {
    const int i = ++NPILES;
    IPROP(i) = 1;
    CorY(i) = y;
    CorZ(i) = z;
    NOPILE(i) = 1.0;
  }
  PSECT.DIAT(1, 1) = 1.0;
}

TEST(GroupReduction, WorkedPairs) {
  const double side2 = f32(0.64) * std::pow(2.0, f32(0.34));
  const double lead3 = f32(0.70) * std::pow(3.0, f32(0.26));
  const double trail3 = f32(0.48) * std::pow(3.0, f32(0.38));
  const double trail5 = f32(0.48) * std::pow(5.0, f32(0.38));
  EXPECT_NEAR(side2, 0.8101, 1e-4);
  EXPECT_NEAR(lead3, 0.9314, 1e-4);
  EXPECT_NEAR(trail3, 0.7287, 1e-4);
  EXPECT_NEAR(trail5, 0.8848, 1e-4);
  struct Row {
    double y2, z2, sign, f1, f2;
    const char* why;
  } rows[] = {
      {0, 2, 1, side2, side2, "2 D side by side"},
      {0, 6, 1, 1, 1, "6 D side by side: beyond 5 D"},
      {3, 0, 1, trail3, lead3, "3 D in line, pile 2 leads"},
      {3, 0, -1, lead3, trail3, "reversed movement exchanges the two"},
      {5, 0, 1, trail5, 1, "5 D in line: leading factor capped at 1"},
      {8, 0, 1, 1, 1, "8 D in line"},
      {9, 0, 1, 1, 1, "9 D in line"},
  };
  for (const Row& r : rows) {
    piles3d({{0, 0}, {r.y2, r.z2}});
    REDFACY(r.sign);
    EXPECT_DOUBLE_EQ(PFAC(1), r.f1) << r.why;
    EXPECT_DOUBLE_EQ(PFAC(2), r.f2) << r.why;
    EXPECT_EQ(YFAC(1), 1.0);
    EXPECT_EQ(YFAC(2), 1.0);
    // The same pair seen along Z: the roles of the coordinates swap.
    piles3d({{0, 0}, {r.z2, r.y2}});
    REDFACZ(r.sign);
    EXPECT_DOUBLE_EQ(PFACZ(1), r.f1) << r.why << " (Z)";
    EXPECT_DOUBLE_EQ(PFACZ(2), r.f2) << r.why << " (Z)";
    EXPECT_EQ(YFACZ(2), 1.0);
  }
}

TEST(GroupReduction, SkewedPairCombinesBothFactors) {
  piles3d({{0, 0}, {3, 4}});
  REDFACY(1.0);
  const double fs = std::min(1.0, f32(0.64) * std::pow(5.0, f32(0.34)));
  const double lead = std::min(1.0, f32(0.70) * std::pow(5.0, f32(0.26)));
  const double trail = f32(0.48) * std::pow(5.0, f32(0.38));
  const double s = 0.8, c = 0.6;  // angle of the 3-4-5 line to the movement
  EXPECT_NEAR(PFAC(1), std::min(1.0, std::hypot(s * fs, c * trail)), 1e-12);
  EXPECT_NEAR(PFAC(2), std::min(1.0, std::hypot(s * fs, c * lead)), 1e-12);
}

// The combined factors depend on the direction of the movement alone: a
// cap that has barely moved (1E-200, whose square is 0) or a direction of
// 1E200 (whose square is infinite) combines as (3, 4) does, never as NaN.
TEST(GroupReduction, CombinedFactorsFollowTheDirectionAtAnySize) {
  piles3d({{0, 0}, {3, 0}, {0, 4}});
  REDFACY(1.0);
  REDFACZ(1.0);
  PMCOMBINE(3.0, 4.0);
  const double p1 = PFAC(1), y1 = YFAC(1), p2 = PFAC(2);
  for (double scale : {1.0E-200, 1.0E-310, 1.0E200}) {
    PMCOMBINE(3.0 * scale, 4.0 * scale);
    EXPECT_NEAR(PFAC(1), p1, 1e-15) << scale;
    EXPECT_NEAR(YFAC(1), y1, 1e-15) << scale;
    EXPECT_NEAR(PFAC(2), p2, 1e-15) << scale;
  }
}

// What a combination for another direction would change: nothing for the
// direction the factors were combined for, at any size; for a turn from Y
// to Z the change of the row whose factors differ most between the two
// (0.8 to 0.5 of pile 1, relative to 0.8); a row of zero factors none.
TEST(GroupReduction, ChangeOfTheCombinedFactorsForAnotherDirection) {
  piles3d({{0, 0}, {3, 0}});
  PFACY(1) = 0.8;
  PFACZ(1) = 0.5;
  YFACY(1) = YFACZ(1) = 1.0;
  PFACY(2) = PFACZ(2) = 0.0;
  YFACY(2) = 1.0;
  YFACZ(2) = 0.9;
  PMCOMBINE(1.0, 0.0);
  EXPECT_EQ(PMCHANGE(1.0, 0.0), 0.0);
  EXPECT_EQ(PMCHANGE(1.0E-200, 0.0), 0.0);
  EXPECT_DOUBLE_EQ(PMCHANGE(0.0, 1.0), (0.8 - 0.5) / 0.8);
  PMCOMBINE(3.0, 4.0);
  EXPECT_EQ(PMCHANGE(6.0, 8.0), 0.0);
  EXPECT_GT(PMCHANGE(3.0, 4.0 * (1.0 + 1.0E-9)), 0.0);
}

TEST(GroupReduction, SinglePileAndEmptyRow) {
  piles3d({{0, 0}});
  REDFACY(1.0);
  EXPECT_EQ(PFAC(1), 1.0);
  piles3d({{0, 0}, {0, 2}});
  NOPILE(2) = 0.0;
  REDFACY(1.0);
  EXPECT_EQ(PFAC(1), 1.0) << "a row without piles is not a neighbour";
  EXPECT_EQ(PFAC(2), 1.0) << "a row without piles gets 1";
}

TEST(GroupReduction, PlaneRowOfThreePiles) {
  freshRun();
  IANTYP = 2;
  NPILES = 1;
  sizePileTables(NPILES);
  IPROP(1) = 1;
  PSECT.DIAT(1, 1) = 0.5;
  CorY(1) = 7.0;
  NOPILE(1) = 3.0;
  SPACING(1) = 1.0;  // 2 D
  REDFACY(1.0);
  // Middle pile 0.8101^2, each outer 0.8101 (the outer pair is 4 D apart: 1).
  const double f = f32(0.64) * std::pow(2.0, f32(0.34));
  EXPECT_NEAR(PFAC(1), (f * f + 2 * f) / 3, 1e-12);
  EXPECT_NEAR(PFAC(1), 0.7588, 1e-4);
  EXPECT_EQ(YHEAD(1), 7.0);
  // Along the out-of-plane axis the same row stands in line.
  REDFACZ(1.0);
  const double l = f32(0.70) * std::pow(2.0, f32(0.26)), t = f32(0.48) * std::pow(2.0, f32(0.38));
  const double l4 = std::min(1.0, f32(0.70) * std::pow(4.0, f32(0.26)));
  const double t4 = f32(0.48) * std::pow(4.0, f32(0.38));
  // Offsets 0, +2 D, -2 D: the middle pile leads one and trails one.
  EXPECT_NEAR(PFACZ(1), (l * t + l * l4 + t * t4) / 3, 1e-12);
  // An even row of two at spacing s stands s apart.
  NOPILE(1) = 2.0;
  REDFACY(1.0);
  EXPECT_NEAR(PFAC(1), f, 1e-12);
}

TEST(GroupReduction, PilesAtOneHeadPositionKeepTheirSoil) {
  piles3d({{0, 0}, {0, 0}, {0, 2}});
  CapturedFiles files("pmult");
  REDFACY(1.0);
  REDFACY(1.0);
  const double f = f32(0.64) * std::pow(2.0, f32(0.34));
  EXPECT_DOUBLE_EQ(PFAC(1), f) << "the coincident pile gives 1, the third 0.81";
  EXPECT_DOUBLE_EQ(PFAC(2), f);
  EXPECT_DOUBLE_EQ(PFAC(3), f * f);
  const std::string line =
      "     ** WARNING **  PILE ROWS    1 AND    2 HAVE PILES AT ONE HEAD POSITION: NO GROUP "
      "REDUCTION BETWEEN THEM\n";
  EXPECT_EQ(files.read(16), line) << "one line per run";
  EXPECT_EQ(files.read(10), line);
}

}  // namespace
}  // namespace korva
