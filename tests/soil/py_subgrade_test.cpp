// Curves of the elastic subgrade and vuggy limestone models.
#include "soil/py_subgrade.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korva {
namespace {

TEST(ElasticSubgrade, LinearUpToTheStressCapThenFlat) {
  struct Row {
    double k, d, c, y, p;
    const char* why;
  } rows[] = {
      {100, 10, 500, 0.0, 0.0, "origin"},
      {100, 10, 500, 2.0, 2000.0, "k D y below C / k = 5"},
      {100, 10, 500, 5.0, 5000.0, "at the breakpoint: C D"},
      {100, 10, 500, 7.0, 5000.0, "beyond: C D"},
      {100, 10, 0, 7.0, 7000.0, "C = 0: no cap"},
      {100, 10, -3, 70.0, 70000.0, "C < 0: no cap"},
      {0, 10, 500, 7.0, 0.0, "k = 0, C > 0: breakpoint infinite, p = 0"},
  };
  for (const Row& r : rows) EXPECT_DOUBLE_EQ(elasticSubgradeP(r.k, r.d, r.c, r.y), r.p) << r.why;
}

TEST(ElasticSubgrade, DefaultLadderReachesTheFlatPart) {
  const double step = elasticSubgradeStep(100, 10, 500);
  EXPECT_DOUBLE_EQ(15 * step, 5.0);  // point 16 on the breakpoint
  EXPECT_TRUE(std::isfinite(elasticSubgradeStep(0, 10, 500)));
  EXPECT_GT(elasticSubgradeStep(0, 10, 500), 0.0);
  EXPECT_GT(elasticSubgradeStep(100, 10, 0), 0.0);
}

TEST(VuggyLimestone, BilinearCurveOfTheWorkedExample) {
  // C = 1000, D = 12: su = 500, ya = 0.0048, pa = 4800, yb = 0.0288.
  const VuggyCurve v = vuggyCurve(1000, 12);
  EXPECT_DOUBLE_EQ(v.su, 500.0);
  EXPECT_NEAR(v.ya, 0.0048, 1e-9);
  EXPECT_NEAR(v.pa, 4800.0, 1e-3);
  EXPECT_NEAR(v.yb, 0.0288, 1e-8);
  struct Row {
    double y, p;
    const char* why;
  } rows[] = {
      {0.0, 0.0, "origin"},
      {0.002, 2000.0, "2000 su y"},
      {0.01, 5060.0, "pa + 100 su (y - ya)"},
      {0.0288, 6000.0, "su D at yb"},
      {0.05, 6000.0, "beyond yb the reaction stays at su D"},
      {5.0, 6000.0, "far beyond yb"},
  };
  for (const Row& r : rows) EXPECT_NEAR(vuggyP(v, r.y), r.p, 1e-3) << r.why;
  // The second branch reaches su D at yb, so the curve is continuous there.
  EXPECT_NEAR(v.pa + 100 * v.su * (v.yb - v.ya), v.su * v.d, 1e-8);
}

TEST(VuggyLimestone, ZeroStrengthGivesNoResistanceAndAFiniteLadder) {
  const VuggyCurve v = vuggyCurve(0, 12);
  for (double y : {0.0, 0.001, 0.01, 1.0}) EXPECT_EQ(vuggyP(v, y), 0.0);
  // The ladder steps by yb / 15; yb does not depend on the strength.
  EXPECT_NEAR(v.yb, 0.0288, 1e-8);
}

}  // namespace
}  // namespace korva
