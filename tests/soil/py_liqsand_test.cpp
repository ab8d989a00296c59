// Curve of the liquefied-sand model.
#include "soil/py_liqsand.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korva {
namespace {

TEST(LiquefiedSand, PowerLawAtTheTopOfALayerInSI) {
  // sigma = 0 (s = 1), D = 1 m: C = 2.85, B = 2.8, A = 3.0E-7, Pd = 5.6,
  // pu = (1400)^2.85 x 3.0E-7 x 5.6 = 1555 kN/m.
  const LiqSandCurve cv = liqSandCurve(2, 0.0, 1.0);
  EXPECT_NEAR(cv.c, 2.85, 1e-7);
  EXPECT_NEAR(cv.b, 2.80, 1e-7);
  EXPECT_NEAR(cv.a, 3.0e-7, 1e-13);
  EXPECT_NEAR(cv.pd, 5.6, 1e-6);
  EXPECT_NEAR(cv.pu, 1555.156, 1e-2);
  struct Row {
    double y, p, tol;
    const char* why;
  } rows[] = {
      {0.0013428, 7.3205e-5, 1e-8, "ladder's first point"},
      {0.010, 0.0223722, 1e-6, "power law at 10 mm"},
      {0.050, 2.196716, 1e-5, "power law at 50 mm"},
      {0.0981, 14.99568, 1e-4, "just below the 15 kN/m limit"},
      {0.0982, 15.0, 0.0, "the limit is reached at about 98.1 mm"},
      {0.150, 15.0, 0.0, "limited beyond"},
  };
  for (const Row& r : rows) EXPECT_NEAR(liqSandP(cv, r.y), r.p, r.tol) << r.why;
}

TEST(LiquefiedSand, DeeperNodeAndSmallerPile) {
  // sigma = 50 kPa (s = 6), D = 0.6 m: C = 1.36711, B = 3.41000, A = 0.0153086,
  // Pd = 3.65375, pu = 728.62 kN/m.
  const LiqSandCurve cv = liqSandCurve(2, 50.0, 0.6);
  EXPECT_NEAR(cv.s, 6.0, 1e-12);
  EXPECT_NEAR(cv.pu, 728.6205, 1e-3);
  EXPECT_NEAR(liqSandP(cv, 0.002), 0.771880, 1e-5);
  EXPECT_NEAR(liqSandP(cv, 0.010), 6.968143, 1e-5);
  EXPECT_EQ(liqSandP(cv, 0.030), 15.0);
}

TEST(LiquefiedSand, EnglishCurveIsTheSICurveInOtherUnits) {
  // 7.0866 psi is 50 kPa at 0.036 lb/in^3 against 10 kN/m^3 (s = 6); 23.622 in
  // is 0.6 m. The English reaction is 5.7143 lb/in per kN/m.
  const LiqSandCurve si = liqSandCurve(2, 50.0, 0.6);
  const LiqSandCurve en = liqSandCurve(1, 5.0 * 0.036 / 0.0254, 0.6 / 0.0254);
  EXPECT_NEAR(en.s, 6.0, 1e-6);
  EXPECT_EQ(en.plim, 85.0);
  EXPECT_NEAR(en.pu, 5.7143 * si.pu, 1e-5 * en.pu);
  for (double yin : {0.05, 0.2, 0.4})
    EXPECT_NEAR(liqSandP(en, yin), 5.7143 * liqSandP(si, yin * 0.0254), 1e-5 * liqSandP(en, yin))
        << yin;
  EXPECT_EQ(liqSandP(en, 1.5), 85.0);
}

TEST(LiquefiedSand, LadderRunsLogarithmicallyFrom1_3428To150mm) {
  EXPECT_NEAR(liqSandLadder(2, 1), 1.3428e-3, 1e-7);
  EXPECT_NEAR(liqSandLadder(2, 17), 0.150, 1e-6);
  EXPECT_NEAR(liqSandLadder(1, 17), 150.0 / 25.4, 1e-5);
  const double ratio = liqSandLadder(2, 2) / liqSandLadder(2, 1);
  for (int i = 3; i <= 17; ++i)
    EXPECT_NEAR(liqSandLadder(2, i) / liqSandLadder(2, i - 1), ratio, 1e-12);
}

}  // namespace
}  // namespace korva
