// Curves of the elastic subgrade and vuggy limestone models.
#include "soil/py_subgrade.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/input.h"
#include "model/pystate.h"
#include "model/working.h"
#include "soil/py_liqsand.h"
#include "soil/py_silt.h"
#include "soil/py_weakrock.h"
#include "soil/pyfixture.h"

namespace korva {
namespace {

using pyfix::Layer;
using pyfix::Nodes;
using pyfix::Side;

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

// ---- The models on a pile ---------------------------------------------------

// Pile head at the ground surface, D = 10, nodes every 10 down to X = 100,
// in one elastic-subgrade layer with C = 500 and k = 100.
void elasticPile() {
  Side s;
  s.c = 500;
  s.k = 100;
  s.gam = 0.04;
  pyfix::setUp(1, 0.0, 0.0, 10.0, 100.0, 10, {Layer{12, 0.0, 200.0, s, s}});
}

TEST(ElasticSubgrade, NodesOfAPileInTheAnalysis) {
  elasticPile();
  Nodes n;
  n.P.fill(-99.0);
  n.y(1) = 1.0;  // at the ground surface: no spring
  n.y(2) = 2.0;
  n.y(3) = -2.0;
  n.y(4) = 7.0;
  n.y(5) = 0.0;
  int istat = 0;
  n.run(PYELAST, 1, istat);
  ASSERT_EQ(istat, 0);
  EXPECT_EQ(n.es(1), 0.0);
  EXPECT_EQ(n.p(1), -99.0);
  EXPECT_DOUBLE_EQ(n.p(2), -2000.0);  // resists a positive deflection
  EXPECT_DOUBLE_EQ(n.es(2), 1000.0);
  EXPECT_DOUBLE_EQ(n.p(3), 2000.0);
  EXPECT_DOUBLE_EQ(n.p(4), -5000.0);  // C D beyond C / k
  EXPECT_DOUBLE_EQ(n.es(4), 5000.0 / 7.0);
  EXPECT_DOUBLE_EQ(n.es(5), 1000.0);  // k D at zero deflection
  EXPECT_EQ(n.p(5), 0.0);
  EXPECT_EQ(ULTACC(1, 1), 0.0);
}

TEST(ElasticSubgrade, GroupMultipliersAndSoilMovement) {
  elasticPile();
  PFAC(1) = 0.8;
  YFAC(1) = 1.2;
  NJ2PT = 1;
  Nodes n;
  n.y(3) = 3.0;
  n.SMY[3 + NODOFF] = 0.6;
  n.SMZ[3 + NODOFF] = 0.8;  // movement 1.0: relative deflection 2
  int istat = 0;
  n.run(PYELAST, 1, istat);
  EXPECT_DOUBLE_EQ(n.p(3), -2000.0 * 0.8);
  EXPECT_DOUBLE_EQ(n.es(3), 2000.0 * 0.8 / 2.0 / 1.2);
  EXPECT_DOUBLE_EQ(n.fsm(3), n.es(3) * 1.0);
  // At zero deflection the modulus is k D / YFAC (no p-multiplier).
  EXPECT_DOUBLE_EQ(n.es(5), 1000.0 / 1.2);
}

// TABLE J1 set 1 over the whole pile: p-multiplier 0.5, y-multiplier 2.
void depthFactorsHalfAndTwo() {
  KJ1 = 1;
  IRFLSET(1) = 1;
  NJ1SET = 1;
  NJ1PT(1) = 2;
  J1DEP(1, 1) = 0.0;
  J1DEP(1, 2) = 1000.0;
  J1PFAC(1, 1) = J1PFAC(1, 2) = 0.5;
  J1YFAC(1, 1) = J1YFAC(1, 2) = 2.0;
}

TEST(ElasticSubgrade, DepthFactorsScaleTheModulusAtZeroDeflectionToo) {
  // k D = 1000: the secant at any small deflection is 1000 x 0.5 / 2 = 250,
  // and the modulus at rest lies on the same line.
  elasticPile();
  depthFactorsHalfAndTwo();
  Nodes n;
  n.y(2) = 1.0e-3;
  n.y(3) = 0.0;
  int istat = 0;
  n.run(PYELAST, 1, istat);
  ASSERT_EQ(istat, 0);
  EXPECT_DOUBLE_EQ(n.es(2), 250.0);
  EXPECT_DOUBLE_EQ(n.es(3), 250.0);
  EXPECT_EQ(n.p(3), 0.0);
  // With the group y-multiplier as well: k D / YFAC x PJ1 / YJ1.
  YFAC(1) = 1.25;
  n.run(PYELAST, 1, istat);
  EXPECT_DOUBLE_EQ(n.es(2), 200.0);
  EXPECT_DOUBLE_EQ(n.es(3), 200.0);
}

// One-node configuration of the curve printers at X = 50, group 1.
void printAt50() {
  XNODE(1, 1) = 50.0;
  XNODE(1, 2) = 60.0;
  LAYNOD1(1, 1) = 1;
  LAYNOD2(1, 1) = 1;
  KPYGEN = 1;
  KPYMODE = 1;
}

TEST(ElasticSubgrade, PrintedCurveCarriesTheMultipliers) {
  elasticPile();
  printAt50();
  PFAC(1) = 0.8;
  YFAC(1) = 1.2;
  KPYOUT = 2;
  IPYPRT = 1;
  PRDEFL(1, 1) = 2.0;
  PRDEFL(1, 2) = 7.0;
  pyfix::Reports rep;
  Nodes n;
  int istat = 0;
  n.run(PYELAST, 1, istat);
  const std::string echo = rep.read(32);
  // Heading with the depth in feet, then y' = 1.2 y and p' = 0.8 p.
  EXPECT_EQ(echo,
            "\n"
            "          DEPTH BELOW GS     DIAM        C\n"
            "                FT            IN     LBS/IN**2\n"
            "            0.42E+01      0.100E+02     500.0\n"
            "                                      Y                   P\n"
            "                                      IN               LBS/IN\n"
            "                                  2.40000             1600.00 \n"
            "                                  8.40000             4000.00 \n");
  EXPECT_EQ(rep.read(17),
            "   50.000000000000000     \n"
            "   2.4000000        1600.0000    \n"
            "   8.4000000        4000.0000    \n");
}

TEST(ElasticSubgrade, PlotPassStoresTheCurveAndPrintsNothing) {
  elasticPile();
  printAt50();
  KPLPAS = 1;
  pyfix::Reports rep;
  Nodes n;
  int istat = 0;
  n.run(PYELAST, 1, istat);
  EXPECT_EQ(rep.read(32), "");
  EXPECT_EQ(rep.read(17), "");
  EXPECT_EQ(KPYTYP, 6);
  EXPECT_EQ(KPLCUR, 1);
  EXPECT_DOUBLE_EQ(PYLAST, 50.0);
  // The default ladder: 16 steps of (C / k) / 15 reach past the breakpoint.
  EXPECT_EQ(PLOTY(1), 0.0);
  EXPECT_DOUBLE_EQ(PLOTY(16), 5.0);
  EXPECT_DOUBLE_EQ(PLOTP(16), 5000.0);
  EXPECT_DOUBLE_EQ(PLOTP(17), 5000.0);
}

TEST(VuggyLimestone, NodesOfAPileInTheAnalysis) {
  Side s;
  s.c = 1000;
  s.gam = 0.05;
  pyfix::setUp(1, 0.0, 0.0, 12.0, 120.0, 10, {Layer{6, 0.0, 200.0, s, s}});
  Nodes n;
  n.y(2) = 0.01;
  n.y(3) = 0.0;
  n.y(4) = -1.0;
  int istat = 0;
  n.run(PYVUGGY, 1, istat);
  ASSERT_EQ(istat, 0);
  EXPECT_NEAR(n.p(2), -5060.0, 1e-3);
  EXPECT_NEAR(n.es(2), 506000.0, 0.1);
  EXPECT_EQ(n.es(3), 1.0e6);  // 2000 su
  EXPECT_EQ(n.p(3), 0.0);
  EXPECT_EQ(n.p(4), 6000.0);  // su D beyond yb
}

TEST(VuggyLimestone, DepthFactorsScaleTheModulusBelowTheSmallestDeflection) {
  // 2000 su = 1.0E6 on the first branch: 1.0E6 x 0.5 / 2 on either side of
  // the smallest deflection.
  Side s;
  s.c = 1000;
  s.gam = 0.05;
  pyfix::setUp(1, 0.0, 0.0, 12.0, 120.0, 10, {Layer{6, 0.0, 200.0, s, s}});
  depthFactorsHalfAndTwo();
  Nodes n;
  n.y(2) = 1.0e-3;
  n.y(3) = 0.0;
  n.y(4) = 1.0e-15;
  int istat = 0;
  n.run(PYVUGGY, 1, istat);
  ASSERT_EQ(istat, 0);
  EXPECT_DOUBLE_EQ(n.es(2), 2.5e5);
  EXPECT_EQ(n.es(3), 2.5e5);
  EXPECT_EQ(n.es(4), 2.5e5);
}

TEST(VuggyLimestone, ZeroStrengthGivesNoSpring) {
  Side s;
  s.gam = 0.05;
  pyfix::setUp(1, 0.0, 0.0, 12.0, 120.0, 10, {Layer{6, 0.0, 200.0, s, s}});
  Nodes n;
  n.y(2) = 0.01;
  int istat = 0;
  n.run(PYVUGGY, 1, istat);
  ASSERT_EQ(istat, 0);
  for (int k = 2; k <= 11; ++k) {
    EXPECT_EQ(n.es(k), 0.0) << k;
    EXPECT_EQ(n.p(k), 0.0) << k;
  }
}

TEST(VuggyLimestone, DefaultLadderEndsOneStepBeyondYb) {
  Side s;
  s.c = 1000;
  s.gam = 0.05;
  pyfix::setUp(1, 0.0, 0.0, 12.0, 120.0, 10, {Layer{6, 0.0, 200.0, s, s}});
  printAt50();
  KPLPAS = 1;
  Nodes n;
  n.ES.fill(-1.0);
  int istat = 0;
  n.run(PYVUGGY, 1, istat);
  EXPECT_NEAR(PLOTY(16), 0.0288, 1e-8);
  EXPECT_NEAR(PLOTY(17), 16 * 0.0288 / 15, 1e-8);
  EXPECT_NEAR(PLOTP(17), 6000.0, 1e-9);
  // While curves are generated the limestone leaves the node arrays alone.
  EXPECT_EQ(n.es(1), -1.0);
}

// ---- Through the dispatcher ------------------------------------------------

TEST(PyEvalDispatch, SubgradeRockSiltAndLiquefiedSandCodesAnswer) {
  // One layer of each code in turn: PYEVAL gives at every node what the
  // model gives, and a reaction below the ground surface.
  struct Row {
    int code;
    PyModel model;
  } rows[] = {{6, &PYVUGGY}, {7, &PYSILT}, {9, &PYWROCK}, {11, &PYLIQSND}, {12, &PYELAST}};
  Side s;
  s.gam = 0.05;
  s.c = 500;
  s.phi = 0.5;
  s.k = 100;
  s.er = 10000;
  s.e50 = 0.0005;
  s.rqd = 50;
  for (const Row& r : rows) {
    pyfix::setUp(1, -10.0, 10.0, 24.0, 240.0, 10, {Layer{r.code, 0.0, 1000.0, s, s}});
    Nodes a, b;
    for (int k = 1; k <= 11; ++k) a.y(k) = b.y(k) = 0.01 * k;
    int ia = 0, ib = 0;
    PYEVAL(1, ia, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    r.model(1, 1, ib, 1, 1, b.Y, b.ES, b.SMY, b.SMZ, b.FSM, b.P);
    ASSERT_EQ(ia, 0) << r.code;
    ASSERT_EQ(ib, 0) << r.code;
    EXPECT_EQ(a.es(1), 0.0) << r.code;  // the head stands above the ground
    for (int k = 2; k <= 11; ++k) {
      EXPECT_EQ(a.p(k), b.p(k)) << r.code << " node " << k;
      EXPECT_EQ(a.es(k), b.es(k)) << r.code << " node " << k;
      EXPECT_LT(a.p(k), 0.0) << r.code << " node " << k;
    }
  }
}

}  // namespace
}  // namespace korva
