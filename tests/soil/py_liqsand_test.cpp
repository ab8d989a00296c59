// Curve of the liquefied-sand model.
#include "soil/py_liqsand.h"

#include <gtest/gtest.h>

#include <cmath>

#include "io/status.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/working.h"
#include "soil/pyfixture.h"

namespace korva {
namespace {

using pyfix::Layer;
using pyfix::Nodes;
using pyfix::Side;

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

// ---- The model on a pile ----------------------------------------------------

// SI: pile of D = 1 m with its head at the ground surface, nodes every metre,
// in liquefied sand of unit weight 10 kN/m^3 (layer tops at X = 0 and, when
// split, at X = 3).
void liqPile(double d, bool split = false) {
  Side s;
  s.gam = 10.0;
  if (split)
    pyfix::setUp(2, 0.0, 0.0, d, 10.0, 10, {Layer{11, 0.0, 3.0, s, s}, Layer{11, 3.0, 20.0, s, s}});
  else
    pyfix::setUp(2, 0.0, 0.0, d, 10.0, 10, {Layer{11, 0.0, 20.0, s, s}});
}

TEST(LiquefiedSand, NodesOfAPileInTheAnalysis) {
  // Node 5 at X = 4 m: sigma = 40 kPa, s = 5, so C = 1.47322, B = 3.34229,
  // A = 0.00508031: p(10 mm) = 5.00413 kN/m, limited to 15 beyond ~21 mm.
  liqPile(1.0);
  Nodes n;
  n.y(5) = 0.010;
  n.y(6) = -0.060;
  int istat = 0;
  n.run(PYLIQSND, 1, istat);
  ASSERT_EQ(istat, 0);
  EXPECT_NEAR(n.p(5), -5.004132, 1e-5);
  EXPECT_NEAR(n.es(5), 500.4132, 1e-3);
  EXPECT_NEAR(n.p(6), 15.0, 1e-12);
  EXPECT_NEAR(n.es(6), 250.0, 1e-9);
  EXPECT_EQ(NCYCLE, 0.0);  // the pile loops leave the case's count alone
}

TEST(LiquefiedSand, ZeroDeflectionTakesTheLadderModulusAndNoReaction) {
  // At X = 5 m (s = 6) and X = 4 m (s = 5): the modulus at y(1) = 1.3428 mm.
  liqPile(1.0);
  Nodes n;
  n.P.fill(-99.0);
  int istat = 0;
  n.run(PYLIQSND, 1, istat);
  EXPECT_NEAR(n.es(5), 0.2598305 / 1.3427816e-3, 1e-2);
  // Bit for bit the secant of the curve's first ladder point.
  const double y1 = liqSandLadder(2, 1);
  EXPECT_EQ(n.es(5), liqSandP(liqSandCurve(2, 40.0, 1.0), y1) / y1);
  EXPECT_EQ(n.p(5), 0.0);
  EXPECT_GT(n.es(6), 0.0);
  EXPECT_EQ(n.p(6), 0.0);
  EXPECT_EQ(n.p(1), -99.0);  // at the ground surface: untouched
}

TEST(LiquefiedSand, DeflectionEqualToTheSoilMovementIsAZeroDeflection) {
  liqPile(1.0);
  NJ2PT = 1;
  Nodes n;
  n.y(5) = 0.010;
  n.SMY[5 + NODOFF] = 0.010;
  n.y(6) = 0.030;
  n.SMY[6 + NODOFF] = 0.020;  // 10 mm relative, deflection ahead of the soil
  int istat = 0;
  n.run(PYLIQSND, 1, istat);
  ASSERT_EQ(istat, 0);
  EXPECT_TRUE(std::isfinite(n.es(5)));
  EXPECT_NEAR(n.es(5), 193.5017, 1e-2);
  EXPECT_EQ(n.p(5), 0.0);
  EXPECT_DOUBLE_EQ(n.fsm(5), n.es(5) * 0.010);
  EXPECT_LT(n.p(6), 0.0);
  EXPECT_DOUBLE_EQ(n.fsm(6), n.es(6) * 0.020);
}

TEST(LiquefiedSand, YMultiplierStretchesTheDeflectionAxis) {
  liqPile(1.0);
  YFAC(1) = 2.0;
  Nodes n;
  n.y(5) = 0.020;  // evaluated at 10 mm
  int istat = 0;
  n.run(PYLIQSND, 1, istat);
  EXPECT_NEAR(n.p(5), -5.004132, 1e-5);
  EXPECT_NEAR(n.es(5) * 0.020, -n.p(5), 1e-12);
}

TEST(LiquefiedSand, StressIsMeasuredFromTheTopOfTheNodesLayer) {
  // X = 4 m lies 1 m into the second layer: s = 2, p(30 mm) = 1.75834 kN/m.
  liqPile(1.0, true);
  Nodes n;
  n.y(5) = 0.030;
  int istat = 0;
  n.run(PYLIQSND, 2, istat);
  EXPECT_NEAR(n.p(5), -1.758337, 1e-5);
}

TEST(LiquefiedSand, PileWithoutDiameterIsRefused) {
  liqPile(0.0);
  Nodes n;
  n.y(5) = 0.010;
  int istat = 0;
  n.run(PYLIQSND, 1, istat);
  EXPECT_EQ(istat, ST_LIQSNDDIA);
  EXPECT_FALSE(statusLines(ST_LIQSNDDIA).empty());
  for (int k = 1; k <= 11; ++k) EXPECT_TRUE(std::isfinite(n.es(k))) << k;
}

TEST(LiquefiedSand, PrintedDefaultCurve) {
  liqPile(1.0);
  XNODE(1, 1) = 4.0;
  XNODE(1, 2) = 5.0;
  LAYNOD1(1, 1) = 1;
  LAYNOD2(1, 1) = 1;
  KPYGEN = 1;
  KPYMODE = 1;
  pyfix::Reports rep;
  Nodes n;
  int istat = 0;
  n.run(PYLIQSND, 1, istat);
  const std::string echo = rep.read(32);
  const std::string plot = rep.read(17);
  // Heading in SI labels (depth 4 m, diameter in mm, pu 1593 kN/m at s = 5),
  // then 17 points from 1.3428 mm (0.2598 kN/m, worked above) to 150 mm, the
  // reaction held at the 15 kN/m limit from about 21 mm on.
  EXPECT_EQ(echo,
            "\n\n"
            "       p-y Curve Computed Using Liquefied Sand Criteria\n"
            "       Depth below ground surface       =    0.400E+01  M\n"
            "       Diameter                         =    0.100E+04 MM\n"
            "       Gamma Avg                        =  0.10000E+02  KN/ M**3\n"
            "       Pu                               =    0.159E+04  KN/ M\n"
            "       p-multiplier                     =  0.10000E+01\n"
            "       y-multiplier                     =  0.10000E+01\n"
            "\n"
            "         y,  M            p,  KN/ M\n"
            "       ------------    -------------\n"
            "    1.34278E-03          0.25983 \n"
            "    1.80306E-03          0.40112 \n"
            "    2.42112E-03          0.61923 \n"
            "    3.25103E-03          0.95594 \n"
            "    4.36543E-03          1.47574 \n"
            "    5.86182E-03          2.27819 \n"
            "    7.87114E-03          3.51698 \n"
            "      0.0105692          5.42937 \n"
            "      0.0141922          8.38164 \n"
            "      0.0190570          12.9392 \n"
            "      0.0255893          15.0000 \n"
            "      0.0343609          15.0000 \n"
            "      0.0461392          15.0000 \n"
            "      0.0619548          15.0000 \n"
            "      0.0831918          15.0000 \n"
            "        0.11171          15.0000 \n"
            "        0.15000          15.0000 \n");
  int rows = 0;
  for (char ch : plot) rows += ch == '\n';
  EXPECT_EQ(rows, 18) << plot;  // the depth, then the points
}

TEST(LiquefiedSand, CapPassUsesTheCapWidthAndStoresTheRawReaction) {
  // SI: head 2 m below the ground surface (sigma = 20 kPa, s = 3), embedded
  // cap 3 m wide; the pile itself is 1 m wide.
  Side s;
  s.gam = 10.0;
  pyfix::setUp(2, 2.0, -2.0, 1.0, 10.0, 10, {Layer{11, 0.0, 20.0, s, s}});
  KCAPOPT = 1;
  ZZ = 3.0;
  XX = 1.0;
  PFAC(1) = 0.5;
  Nodes n;
  n.y(1) = 0.010;
  int istat = 0;
  n.run(PYLIQSND, 1, istat);
  ASSERT_EQ(istat, 0);
  EXPECT_DOUBLE_EQ(CAPRES(1), liqSandP(liqSandCurve(2, 20.0, 3.0), 0.010));
  EXPECT_DOUBLE_EQ(n.p(1), -0.5 * liqSandP(liqSandCurve(2, 20.0, 1.0), 0.010));
  // Cap option 2: the pile's own 1 m, the raw reaction still stored.
  KCAPOPT = 2;
  CAPRES(1) = 0.0;
  n.run(PYLIQSND, 1, istat);
  ASSERT_EQ(istat, 0);
  EXPECT_DOUBLE_EQ(CAPRES(1), liqSandP(liqSandCurve(2, 20.0, 1.0), 0.010));
}

TEST(LiquefiedSand, PlotPassStoresTheCurveAndPrintsNothing) {
  liqPile(1.0);
  XNODE(1, 1) = 4.0;
  XNODE(1, 2) = 5.0;
  LAYNOD1(1, 1) = 1;
  LAYNOD2(1, 1) = 1;
  KPYGEN = 1;
  KPYMODE = 1;
  KPLPAS = 1;
  YFAC(1) = 2.0;
  pyfix::Reports rep;
  Nodes n;
  int istat = 0;
  n.run(PYLIQSND, 1, istat);
  EXPECT_EQ(rep.read(32), "");
  EXPECT_EQ(rep.read(17), "");
  EXPECT_EQ(KPYTYP, 11);
  // The ladder's deflections, emitted with the y-multiplier.
  EXPECT_DOUBLE_EQ(PLOTY(1), 2.0 * liqSandLadder(2, 1));
  EXPECT_DOUBLE_EQ(PLOTY(17), 2.0 * liqSandLadder(2, 17));
  EXPECT_EQ(PLOTP(17), 15.0);
}

}  // namespace
}  // namespace korva
