// Sand (code 4) and sand by the API criteria (code 8) through PYEVAL: the
// factor tables at their ends, the wedge and flow-around resistances, the
// four segments of the sand curve, the tanh curve and its factor A, the
// refused zero friction angle, the default ladders and two-layer profiles.
#include "soil/py_sand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/f32.h"
#include "soil/estimates.h"
#include "soil/pyfixture.h"
#include "soil/soilprop.h"
#include "soil/wedge.h"

namespace korva {
namespace {

using pyfix::Nodes;
using pyfix::Side;

constexpr double kDeg = 3.141592653589793 / 180.0;
double rel(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

// English units, D = 24 in, nodes every 24 in from the head at the ground.
void sandPile(int code, double phiDeg, double k = 0.0) {
  pyfix::setUp(1, 0.0, 0.0, 24.0, 480.0, 20,
               {pyfix::layer(code, 0.0, 600.0, Side{.gam = 0.04, .phi = phiDeg * kDeg, .k = k})});
}

double reaction(int k, double y) {
  Nodes n;
  n.deflect(y);
  EXPECT_EQ(n.eval(), 0);
  return -n.p(k);
}

// Flow-around resistance of the method at depth z.
double flowAround(double d, double g, double phi, double z) {
  const double tb = std::tan(3.141592653589793 / 4.0 + phi / 2.0);
  const double ka = std::pow(std::tan(3.141592653589793 / 4.0 - phi / 2.0), 2);
  return ka * d * g * z * (std::pow(tb, 8) - 1.0) +
         0.4000000059604645 * d * g * z * std::tan(phi) * std::pow(tb, 4);
}

TEST(Sand, DeepNodeUsesLastTableValues) {
  PI = 3.141592653589793;  // the shared constant the wedge angles use
  const double phi = 35.0 * kDeg, ps = flowAround(24.0, 0.04, phi, 432.0);
  double pst, psd;
  sandResistance(24.0, 0.04, phi, 432.0, 432.0, pst, psd);
  ASSERT_LT(psd, pst);
  EXPECT_LT(rel(psd, ps), 1e-12);
  const double ym = 24.0 / 60.0, yu = 3.0 * 24.0 / 80.0, mid = (ym + yu) / 2.0;
  for (int kst : {1, 0}) {
    sandPile(4, 35.0, 1.0e5);
    KSTATIC = kst;
    const double pu = 0.8799999952316284 * ps;
    const double pm = (kst == 1 ? 0.5 : 0.550000011920929) * ps;
    // Node 19 at Z = 18 D, z/D beyond the tables.
    EXPECT_LT(rel(reaction(19, yu), pu), 1e-12) << kst;
    EXPECT_EQ(reaction(19, 10.0), pu) << kst;
    EXPECT_LT(rel(reaction(19, mid), (pm + pu) / 2.0), 1e-12) << kst;
  }
}

TEST(Sand, ShallowNodeUsesFirstTableValues) {
  PI = 3.141592653589793;  // the shared constant the wedge angles use
  // Node 2 at Z = D, an abscissa of the tables: static A = 2.11, cyclic 1.07.
  const double phi = 35.0 * kDeg;
  double pst, psd;
  sandResistance(24.0, 0.04, phi, 24.0, 24.0, pst, psd);
  ASSERT_LT(pst, psd);
  for (int kst : {1, 0}) {
    sandPile(4, 35.0, 1.0e5);
    KSTATIC = kst;
    const double a = kst == 1 ? 2.109999895095825 : 1.0700000524520874;
    EXPECT_LT(rel(reaction(2, 5.0), a * pst), 1e-12) << kst;
  }
}

TEST(Sand, WedgeGovernsAboveFlowAroundAtThirtyDegrees) {
  PI = 3.141592653589793;  // the shared constant the wedge angles use
  // With phi = 30 the two resistances meet about 13.6 D down.
  double pst, psd;
  sandResistance(24.0, 0.04, 30.0 * kDeg, 13.3 * 24.0, 13.3 * 24.0, pst, psd);
  EXPECT_LT(pst, psd);
  sandResistance(24.0, 0.04, 30.0 * kDeg, 13.9 * 24.0, 13.9 * 24.0, pst, psd);
  EXPECT_GT(pst, psd);
}

TEST(Sand, CurveSegmentsMeetAtTheirEnds) {
  PI = 3.141592653589793;  // the shared constant the wedge angles use
  double pst, psd;
  sandResistance(24.0, 0.04, 35.0 * kDeg, 72.0, 72.0, pst, psd);
  // A stiff initial line: the parabola from small deflections on.
  const SandCurve stiff = sandCurve(24.0, pst, psd, 1.5, 1.0, 1.0e5, 72.0);
  ASSERT_LT(stiff.yk, stiff.ym / 100.0);
  EXPECT_LT(rel(sandP(stiff, stiff.ym), stiff.pm), 1e-12);
  EXPECT_LT(rel(sandP(stiff, stiff.ym * (1 - 1e-12)), stiff.pm), 1e-9);
  EXPECT_LT(rel(sandP(stiff, stiff.yu), stiff.pu), 1e-12);
  EXPECT_LT(rel(sandP(stiff, stiff.yk), stiff.kz * stiff.yk), 1e-12);
  const double y = stiff.ym / 2.0;
  EXPECT_LT(rel(sandP(stiff, y), stiff.c * std::pow(y, 1.0 / stiff.n)), 1e-14);
  // A soft line: beyond ym, on the line until it meets the straight segment.
  const SandCurve soft = sandCurve(24.0, pst, psd, 1.5, 1.0, 1.0, 72.0);
  ASSERT_GT(soft.yk, soft.ym);
  EXPECT_EQ(sandP(soft, soft.ym), 72.0 * soft.ym);
  EXPECT_EQ(sandP(soft, 1.0e6), soft.pu);
}

TEST(Sand, ZeroFrictionAngleIsRefusedWithStatus30) {
  for (int code : {4, 8}) {
    sandPile(code, 0.0, 100.0);
    pyfix::Reports rep;
    Nodes n;
    n.deflect(0.1);
    EXPECT_EQ(n.eval(), 30) << code;
    for (int k = 1; k <= 21; ++k) EXPECT_FALSE(std::isnan(n.p(k)));
    EXPECT_NE(rep.read(10).find("THE FRICTION ANGLE IS 0 FOR SAND ACCORING TO THE INPUT"),
              std::string::npos);
    EXPECT_NE(rep.read(32).find("DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN."),
              std::string::npos);
  }
}

// One-node plot-pass configuration at X = 72 of pile 1.
void plotPass() {
  KPYGEN = 1;
  KPYMODE = 1;
  KPLPAS = 1;
  XNODE(1, 1) = 72.0;
  XNODE(1, 2) = 96.0;
  for (int L = 1; L <= NSLAY; ++L) LAYNOD1(1, L) = LAYNOD2(1, L) = 0;
  LAYNOD1(1, 1) = LAYNOD2(1, 1) = 1;
}

TEST(Sand, DefaultLadderReachesYmAtPoint13AndYuAtPoint14) {
  sandPile(4, 35.0, 100.0);
  plotPass();
  Nodes n;
  ASSERT_EQ(n.eval(), 0);
  EXPECT_EQ(KPYTYP, 4);
  EXPECT_NEAR(PLOTY(13), 24.0 / 60.0, 1e-14);
  EXPECT_EQ(PLOTY(14), 3.0 * 24.0 / 80.0);
  EXPECT_NEAR(PLOTY(17), 3.0 * 24.0 / 80.0 + 72.0, 1e-12);
  EXPECT_EQ(PLOTP(1), 0.0);
}

TEST(Sand, LowerLayerUsesEquivalentDepthInWedgeOnly) {
  pyfix::setUp(1, 0.0, 0.0, 24.0, 480.0, 20,
               {pyfix::layer(4, 0.0, 120.0, Side{.gam = 0.04, .phi = 30.0 * kDeg}),
                pyfix::layer(4, 120.0, 600.0, Side{.gam = 0.04, .phi = 38.0 * kDeg})});
  Nodes n;
  n.deflect(0.3);
  ASSERT_EQ(n.eval(), 0);
  ASSERT_GT(ZEQ0(2, 1), 0.0);
  // Node 8 at X = 168.
  const double zeq = 48.0 + ZEQ0(2, 1), phi = 38.0 * kDeg;
  double pst, psd;
  sandResistance(24.0, 0.04, phi, 168.0, zeq, pst, psd);
  EXPECT_LT(rel(psd, flowAround(24.0, 0.04, phi, 168.0)), 1e-12);
  const double a = FACZD(1, 1, zeq, SAND_AS, SAND_ZD), b = FACZD(1, 1, zeq, SAND_BS, SAND_ZD);
  const SandCurve cv = sandCurve(24.0, pst, psd, a, b, sandSubgradeModulus(phi, 0.04, 1), zeq);
  EXPECT_LT(rel(-n.p(8), sandP(cv, 0.3)), 1e-12);
}

TEST(Sand, LayerTopWithoutEquivalentDepthHasNoResistance) {
  // Layer 1 without unit weight offers nothing: ZEQ0 of layer 2 stays 0, and
  // its first node (X = 120) works at Zeq = 0.
  pyfix::setUp(1, 0.0, 0.0, 24.0, 480.0, 20,
               {pyfix::layer(4, 0.0, 120.0, Side{.gam = 0.0, .phi = 30.0 * kDeg, .k = 50.0}),
                pyfix::layer(4, 120.0, 600.0, Side{.gam = 0.04, .phi = 30.0 * kDeg, .k = 50.0})});
  Nodes n;
  n.deflect(0.3);
  ASSERT_EQ(n.eval(), 0);
  EXPECT_EQ(ZEQ0(2, 1), 0.0);
  EXPECT_EQ(n.p(6), 0.0);
  EXPECT_EQ(n.es(6), 0.0);
  EXPECT_LT(n.p(7), 0.0);
}

// API coefficients of the method, for the worked values.
struct Api {
  double c1, c2, c3;
};
Api api(double phi) {
  const double pi = 3.141592653589793, a = phi / 2.0, b = pi / 4.0 + phi / 2.0;
  const double t = std::pow(std::tan(b), 2), ka = std::pow(std::tan(pi / 4.0 - phi / 2.0), 2);
  const double k0 = 0.4000000059604645;
  return {
      std::tan(b) * (k0 * (std::sin(b) * (1.0 / std::cos(a) + 1.0) * std::tan(phi) - std::tan(a)) +
                     std::tan(a) * t),
      t - ka, t * t * (k0 * std::tan(phi) + t) - ka};
}

TEST(ApiSand, FactorAAndTanhCurve) {
  // Nodes every 12 in: node 2 at Zeq = D / 2, node 7 at 2.5 D, node 8 at 3.5 D.
  pyfix::setUp(1, 0.0, 0.0, 24.0, 480.0, 40,
               {pyfix::layer(8, 0.0, 600.0, Side{.gam = 0.04, .phi = 35.0 * kDeg, .k = 200.0})});
  const Api c = api(35.0 * kDeg);
  struct Row {
    int node;
    double z, a;
  } rows[] = {{2, 12.0, 3.0 - 0.800000011920929 * 0.5},
              {7, 72.0, 0.8999999761581421},
              {8, 84.0, 0.8999999761581421}};
  for (const Row& r : rows) {
    const double pu = (c.c1 * r.z + c.c2 * 24.0) * r.z * 0.04;  // shallow
    ASSERT_LE(r.z, (c.c3 - c.c2) * 24.0 / c.c1);
    const double apu = r.a * pu;
    for (double y : {0.01, 0.2, 5.0})
      EXPECT_LT(rel(reaction(r.node, y), apu * std::tanh(200.0 * r.z * y / apu)), 1e-12);
  }
  // Cyclic loading: A = 0.9 everywhere.
  KSTATIC = 0;
  const double pu = (c.c1 * 12.0 + c.c2 * 24.0) * 12.0 * 0.04;
  EXPECT_LT(rel(reaction(2, 50.0), 0.8999999761581421 * pu), 1e-12);
  // Zero deflection: ES = k Zeq.
  KSTATIC = 1;
  Nodes n;
  n.eval();
  EXPECT_DOUBLE_EQ(n.es(2), 200.0 * 12.0);
  EXPECT_EQ(n.p(2), 0.0);
}

TEST(ApiSand, TransitionDepthTieIsShallowAndDeepUsesGroundDepth) {
  PI = 3.141592653589793;  // the shared constant the wedge angles use
  const double phi = 35.0 * kDeg;
  const Api c = api(phi);
  const double zt = (c.c3 - c.c2) * 24.0 / c.c1;
  const ApiSandCurve tie = apiSandCurve(24.0, 0.04, phi, 200.0, zt, zt, 1);
  EXPECT_EQ(tie.pu, tie.pus);
  EXPECT_LT(rel(tie.pud, c.c3 * 24.0 * 0.04 * zt), 1e-12);
  // Deep by the equivalent depth, resistance by the depth below the ground.
  const ApiSandCurve deep = apiSandCurve(24.0, 0.04, phi, 200.0, 100.0, zt + 50.0, 1);
  EXPECT_LT(rel(deep.pu, c.c3 * 24.0 * 0.04 * 100.0), 1e-12);
  EXPECT_EQ(deep.pud, deep.pu);
}

TEST(ApiSand, LadderRunsOnUnmultipliedDeflection) {
  sandPile(8, 35.0, 200.0);
  YFAC(1) = 2.0;
  PFAC(1) = 0.5;
  plotPass();
  Nodes n;
  ASSERT_EQ(n.eval(), 0);
  EXPECT_EQ(KPYTYP, 8);
  EXPECT_EQ(PLOTY(1), 0.0);
  EXPECT_EQ(PLOTP(1), 0.0);
  EXPECT_NEAR(PLOTY(13), 12.0 * 24.0 / 720.0, 1e-14);
  EXPECT_EQ(PLOTY(14), 3.0 * 24.0 / 80.0);
  EXPECT_NEAR(PLOTY(17), 3.0 * 24.0 / 80.0 + 72.0, 1e-12);
}

// A subgrade modulus left at 0 takes the estimate of the sand rule that the
// echo prints, in both sand models: the same reactions as that estimate
// given in the input, not a layer without lateral support.
TEST(ApiSand, ZeroSubgradeModulusTakesTheSandEstimate) {
  PI = 3.141592653589793;
  const double kEst = sandSubgradeModulus(35.0 * kDeg, 0.04, 1);
  ASSERT_GT(kEst, 0.0);
  for (int code : {4, 8}) {
    for (double y : {0.001, 0.05, 1.0}) {
      sandPile(code, 35.0, kEst);
      const double given = reaction(5, y);
      sandPile(code, 35.0, 0.0);
      EXPECT_GT(given, 0.0) << code;
      EXPECT_EQ(reaction(5, y), given) << "code " << code << ", y " << y;
    }
    Nodes n;
    n.eval();
    EXPECT_GT(n.es(5), 0.0) << code << ": the initial slope at zero deflection";
  }
}

TEST(ApiSand, BuriedHeadIntegratesWholeFirstLayer) {
  // Head 30 below the ground: the layer integral is 0.5 A pu (layer depth)
  // with A pu of the layer's last node.
  pyfix::setUp(1, 30.0, -30.0, 24.0, 240.0, 10,
               {pyfix::layer(8, 0.0, 120.0, Side{.gam = 0.04, .phi = 35.0 * kDeg, .k = 200.0}),
                pyfix::layer(8, 120.0, 600.0, Side{.gam = 0.04, .phi = 35.0 * kDeg, .k = 200.0})});
  Nodes n;
  n.deflect(0.1);
  ASSERT_EQ(n.eval(), 0);
  // Last node of layer 1: X = 102, Z = 102.
  const ApiSandCurve cv = apiSandCurve(24.0, 0.04, 35.0 * kDeg, 200.0, 102.0, 102.0, 1);
  EXPECT_LT(rel(ULTACC(1, 1), 0.5 * cv.apu * 120.0), 1e-12);
  EXPECT_GT(ZEQ0(2, 1), 0.0);
}

TEST(Sand, NoUltimateResistanceGivesNoReaction) {
  // Without unit weight both mechanisms offer nothing: p = 0 at every node and
  // deflection, never a NaN from the parabola or the tanh scale.
  for (int code : {4, 8}) {
    for (double k : {0.0, 100.0}) {
      pyfix::setUp(1, 0.0, 0.0, 24.0, 480.0, 20,
                   {pyfix::layer(code, 0.0, 600.0, Side{.gam = 0.0, .phi = 35.0 * kDeg, .k = k})});
      for (double y : {0.0, 0.05, 2.0}) {
        Nodes n;
        n.deflect(y);
        ASSERT_EQ(n.eval(), 0);
        for (int kk = 1; kk <= 21; ++kk) {
          EXPECT_EQ(n.p(kk), 0.0) << code;
          EXPECT_FALSE(std::isnan(n.es(kk))) << code;
        }
      }
    }
  }
}

}  // namespace
}  // namespace korva
