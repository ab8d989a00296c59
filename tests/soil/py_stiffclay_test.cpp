// Stiff clays through PYEVAL: with free water (code 2), without free water
// (code 3) and with the initial-modulus line (code 10). Worked values of the
// curves with their single-precision constants, the caps of pu and of the
// initial line, the cyclic branches, the refused zero strain, zero cycles,
// and two-layer profiles with the layer average of the cohesion.
#include "soil/py_stiffclay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "io/status.h"
#include "model/f32.h"
#include "soil/pyfixture.h"
#include "soil/soilprop.h"

namespace korva {
namespace {

using pyfix::Nodes;
using pyfix::Side;

double rel(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

// English units, D = 24 in, nodes every 24 in from the head at the ground.
void stiffPile(int code, Side s, double d = 24.0) {
  pyfix::setUp(1, 0.0, 0.0, d, 480.0, 20, {pyfix::layer(code, 0.0, 600.0, s)});
}

const Side kStiff{.gam = 0.035, .c = 15.0, .k = 1000.0, .e50 = 0.005};

// Reaction of node k for every node deflected by y.
double reaction(int k, double y, int* istat = nullptr) {
  Nodes n;
  n.deflect(y);
  const int st = n.eval();
  if (istat) *istat = st;
  return -n.p(k);
}

TEST(StiffClayFreeWater, StaticCurveWorkedValues) {
  stiffPile(2, kStiff);
  // Node 4 at Z = 72 = 3 D: AS = 0.59, AC = 0.30 (single precision).
  const double as = 0.5899999737739563, z = 72.0;
  const double pc = 2.0 * 15.0 * 24.0 + 0.035 * 24.0 * z + 2.8299999237060547 * 15.0 * z;
  ASSERT_LT(pc, 11.0 * 15.0 * 24.0);
  const double y50 = 0.005 * 24.0, a = 0.41100001335144043;
  struct Row {
    double y, p;
    const char* src;
  } rows[] = {
      {as * y50, 0.5 * pc * std::sqrt(as), "parabola at AS y50"},
      {3.0 * as * y50,
       0.5 * pc * std::sqrt(3.0 * as) - 0.054999999701976776 * pc * std::pow(2.0, 1.25),
       "second branch"},
      {10.0 * as * y50, 0.5 * pc * std::sqrt(6.0 * as) - a * pc - 0.0625 * pc * 4.0 * as,
       "straight branch"},
      {30.0 * as * y50, 0.5 * pc * std::sqrt(6.0 * as) - a * pc - 0.75 * as * pc,
       "flat beyond 18 AS y50"},
  };
  for (const Row& r : rows) EXPECT_LT(rel(reaction(4, r.y), r.p), 1e-12) << r.src;
  EXPECT_EQ(reaction(4, 30.0 * as * y50), reaction(4, 300.0 * as * y50));
}

TEST(StiffClayFreeWater, CyclicCurveAndInitialLine) {
  stiffPile(2, kStiff);
  KSTATIC = 0;
  const double ac = 0.30000001192092896, z = 72.0;
  const double pc = 2.0 * 15.0 * 24.0 + 0.035 * 24.0 * z + 2.8299999237060547 * 15.0 * z;
  const double y50 = 0.12, yp = 4.099999904632568 * ac * y50;
  EXPECT_LT(rel(reaction(4, 0.44999998807907104 * yp), ac * pc), 1e-12);
  EXPECT_LT(rel(reaction(4, 2.0 * yp),
                0.9359999895095825 * ac * pc - 0.10199999809265137 * pc * yp / y50),
            1e-12);
  // A shallow node with a stiff curve follows k Z y: node 2, Z = 24.
  KSTATIC = 1;
  EXPECT_DOUBLE_EQ(reaction(2, 0.001), 1000.0 * 24.0 * 0.001);
  // No modulus in the soil data: the static default of 15 psi is 1000 pci.
  stiffPile(2, Side{.gam = 0.035, .c = 15.0, .e50 = 0.005});
  Nodes n;
  n.eval();
  EXPECT_DOUBLE_EQ(n.es(2), 1000.0 * 24.0);
}

TEST(StiffClayFreeWater, LowerLayerAveragesCohesionFromItsTop) {
  // Cohesion 20 psi at the top of layer 2 (X = 120), growing 0.1 psi per in.
  pyfix::setUp(1, 0.0, 0.0, 60.0, 480.0, 20,
               {pyfix::layer(2, 0.0, 120.0, kStiff),
                {2, 120.0, 600.0, Side{.gam = 0.035, .c = 20.0, .k = 1000.0, .e50 = 0.005},
                 Side{.gam = 0.035, .c = 68.0, .k = 1000.0, .e50 = 0.005}}});
  Nodes n;
  n.deflect(0.1);
  ASSERT_EQ(n.eval(), 0);
  EXPECT_GT(ULTACC(1, 1), 0.0);
  ASSERT_GT(ZEQ0(2, 1), 0.0);
  // Node 8 at X = 168: c = 24.8, CAVG = 22.4; pct uses the depth Z = 168,
  // AS and AC the equivalent depth.
  const double zeq = 48.0 + ZEQ0(2, 1);
  const auto cv = stiffWaterCurve(24.8, 22.4, 0.035, 0.005, 1000.0, 60.0, 168.0, ASZD(1, 1, zeq),
                                  ACZD(1, 1, zeq), 1);
  EXPECT_LT(cv.pct, cv.pcd);
  EXPECT_LT(rel(-n.p(8), stiffWaterP(cv, 0.1)), 1e-12);
}

const Side kDry{.gam = 0.035, .c = 15.0, .e50 = 0.005};

TEST(StiffClay, StaticCurveWorkedValues) {
  stiffPile(3, kDry);
  // Node 4, Z = 72: pu = (gamma D + 0.5 ca) Z + 3 ca D with ca = 15.
  const double pu = (0.035 * 24.0 + 7.5) * 72.0 + 3.0 * 15.0 * 24.0, y50 = 0.3;
  EXPECT_LT(rel(reaction(4, y50), 0.5 * pu), 1e-12);
  EXPECT_LT(rel(reaction(4, 0.5 * y50), 0.5 * pu * std::pow(0.5, 0.25)), 1e-12);
  EXPECT_LT(rel(reaction(4, 16.0 * y50), pu), 1e-12);
  EXPECT_EQ(reaction(4, 20.0 * y50), pu);
  // Node 13, Z = 288: the wedge exceeds 9 c D.
  EXPECT_EQ(reaction(13, 20.0 * y50), 9.0 * 15.0 * 24.0);
  // Zero deflection: ES0 of the static curve, no reaction.
  Nodes n;
  n.eval();
  EXPECT_LT(rel(n.es(4), 0.5 * pu * std::pow(y50 / 1.0E-14, 0.75) / y50), 1e-12);
  EXPECT_EQ(n.p(4), 0.0);
}

TEST(StiffClay, CyclicDeflectionsStretchWithLogOfCycles) {
  stiffPile(3, kDry);
  const double pu = (0.035 * 24.0 + 7.5) * 72.0 + 3.0 * 15.0 * 24.0, y50 = 0.3;
  KSTATIC = 0;
  NCYCLE = 10.0;
  const double stretch = 1.0 + 0.6000000238418579;
  EXPECT_LT(rel(reaction(4, y50), 0.5 * pu * std::pow(1.0 / stretch, 0.25)), 1e-12);
  EXPECT_LT(reaction(4, 25.0 * y50), pu);
  EXPECT_EQ(reaction(4, 26.0 * y50), pu);
  // One cycle is the static curve; no cycles counts as one, never a NaN.
  for (double nc : {1.0, 0.0, -3.0}) {
    NCYCLE = nc;
    EXPECT_LT(rel(reaction(4, 2.0 * y50), 0.5 * pu * std::pow(2.0, 0.25)), 1e-12) << nc;
  }
}

TEST(StiffClay, ZeroStrainWithoutDefaultTableIsRefused) {
  for (int code : {2, 3, 10}) {
    pyfix::setUp(3, 0.0, 0.0, 24.0, 480.0, 20,
                 {pyfix::layer(code, 0.0, 600.0, Side{.gam = 0.035, .c = 15.0, .k = 100.0})});
    pyfix::Reports rep;
    int istat = 0;
    const double p = reaction(4, 0.1, &istat);
    EXPECT_EQ(istat, ST_PYE50) << code;
    EXPECT_FALSE(std::isnan(p));
    EXPECT_NE(rep.read(10).find("STRAIN AT 50% STRESS IS 0 FOR STIFF CLAY"), std::string::npos);
    EXPECT_NE(rep.read(32).find("STRAIN AT 50% STRESS IS 0 FOR STIFF CLAY"), std::string::npos);
  }
  EXPECT_EQ(statusLines(ST_PYE50).size(), 2u);
}

TEST(StiffClayInitialK, InitialLineBoundsTheCurve) {
  // A soft line at a shallow node: k = 1 pci, node 2 at Z = 24, kz = 24.
  stiffPile(10, Side{.gam = 0.035, .c = 15.0, .k = 1.0, .e50 = 0.005});
  const double pu = (0.035 * 24.0 + 7.5) * 24.0 + 3.0 * 15.0 * 24.0;
  EXPECT_DOUBLE_EQ(reaction(2, 6.0), 24.0 * 6.0);  // past 16 y50, still on the line
  EXPECT_EQ(reaction(2, 1000.0), pu);
  // A stiff line: the curve of code 3 except at small deflections.
  stiffPile(10, Side{.gam = 0.035, .c = 15.0, .k = 1.0e6, .e50 = 0.005});
  const double p10 = reaction(4, 0.3);
  stiffPile(3, kDry);
  EXPECT_EQ(p10, reaction(4, 0.3));
}

TEST(StiffClayInitialK, DefaultModulusByLoading) {
  // c = 10 psi without k: 500 pci static, 200 pci cyclic; ES = k Zeq at y = 0.
  for (int kst : {1, 0}) {
    stiffPile(10, Side{.gam = 0.035, .c = 10.0, .e50 = 0.005});
    KSTATIC = kst;
    NCYCLE = 5.0;
    Nodes n;
    ASSERT_EQ(n.eval(), 0);
    EXPECT_DOUBLE_EQ(n.es(4), (kst == 1 ? 500.0 : 200.0) * 72.0);
    EXPECT_EQ(n.p(4), 0.0);
  }
}

TEST(StiffClay, LowerLayerUsesLayerAverageAndEquivalentDepth) {
  pyfix::setUp(1, 0.0, 0.0, 24.0, 480.0, 20,
               {pyfix::layer(3, 0.0, 120.0, kDry),
                {3, 120.0, 600.0, Side{.gam = 0.035, .c = 20.0, .e50 = 0.005},
                 Side{.gam = 0.035, .c = 68.0, .e50 = 0.005}}});
  Nodes n;
  n.deflect(0.2);
  ASSERT_EQ(n.eval(), 0);
  // Layer 1 (ca from the surface, 15 psi) offers 24 in x pu per node below ground.
  double s = 0.0;
  for (double z : {24.0, 48.0, 72.0, 96.0})
    s += 24.0 * std::min((0.035 * 24.0 + 7.5) * z + 3.0 * 15.0 * 24.0, 9.0 * 15.0 * 24.0);
  EXPECT_LT(rel(ULTACC(1, 1), s), 1e-12);
  // Closed-form equivalent depth of codes 3 and 10 with C = CAVG = 20 at the top.
  const double a = 0.25 * 20.0 + 0.5 * 0.035 * 24.0, b = 3.0 * 20.0 * 24.0;
  const double zeq0 = (std::sqrt(b * b + 4.0 * a * s) - b) / (2.0 * a);
  EXPECT_LT(rel(ZEQ0(2, 1), zeq0), 1e-12);
  // Node 8 at X = 168: c = 24.8, layer average 22.4, Zeq = 48 + ZEQ0.
  const auto cv = stiffClayCurve(24.8, 22.4, 0.035, 0.005, 24.0, 48.0 + zeq0, 1.0, 1);
  EXPECT_LT(rel(-n.p(8), stiffClayP(cv, 0.2)), 1e-12);
}

TEST(StiffClay, StaticCycleCountSetOnceBeforeThePileLoops) {
  stiffPile(1, kDry);
  NCYCLE = 20.0;
  PYNCYCLE();
  EXPECT_EQ(NCYCLE, 20.0);  // no stiff clay without free water
  for (int code : {3, 10}) {
    stiffPile(code, kDry);
    NCYCLE = 20.0;
    KSTATIC = 0;
    PYNCYCLE();
    EXPECT_EQ(NCYCLE, 20.0);  // cyclic loading keeps the case's count
    KSTATIC = 1;
    PYNCYCLE();
    EXPECT_EQ(NCYCLE, 1.0);
  }
}

TEST(StiffClay, CasesWithoutCyclesGetOneBeforeThePileLoops) {
  // Liquefied sand gives a count of 0 or less one cycle, weak rock only an
  // exact 0; other layers keep the count of the case, whatever the loading.
  struct Row {
    int code;
    int kstatic;
    double ncycle, expected;
  };
  const Row rows[] = {
      {11, 0, 0.0, 1.0}, {11, 1, -2.0, 1.0}, {11, 0, 0.5, 0.5},  {11, 0, 12.0, 12.0},
      {9, 0, 0.0, 1.0},  {9, 1, 0.0, 1.0},   {9, 0, -2.0, -2.0}, {9, 0, 0.5, 0.5},
      {1, 0, 0.0, 0.0},  {4, 1, -1.0, -1.0}, {2, 0, 0.0, 0.0},
  };
  for (const Row& r : rows) {
    stiffPile(r.code, kStiff);
    KSTATIC = r.kstatic;
    NCYCLE = r.ncycle;
    PYNCYCLE();
    EXPECT_EQ(NCYCLE, r.expected) << "code " << r.code << " count " << r.ncycle;
  }
}

}  // namespace
}  // namespace korva
