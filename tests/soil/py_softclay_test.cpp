// Soft clay through PYEVAL: worked values of the curve with its
// single-precision exponent, the cap on Np, the cyclic branches, zero
// cohesion, the user-J variant and a two-layer profile.
#include "soil/py_softclay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/f32.h"
#include "soil/pyfixture.h"

namespace korva {
namespace {

using pyfix::Nodes;
using pyfix::Side;

constexpr double kThird = 0.3333333432674408;  // 1/3 as the method holds it
constexpr double kCyc = 0.7200000286102295;    // 0.72 likewise

// English units: C = 10 psi, gamma = 0.04 pci, E50 = 0.01, D = 24 in; nodes
// every 24 in from the head at the ground surface.
void clayPile(int code, double c = 10.0, double j = 0.5) {
  pyfix::setUp(1, 0.0, 0.0, 24.0, 480.0, 20,
               {pyfix::layer(code, 0.0, 600.0, Side{.gam = 0.04, .c = c, .e50 = 0.01, .rqd = j})});
}

double softPu(double z) {
  const double np = 3.0 + 0.04 * z / 10.0 + 0.5 * z / 24.0;
  return std::min(np, 9.0) * 10.0 * 24.0;
}

double rel(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

TEST(SoftClay, StaticCurveFollowsCubeRootWithWidenedExponent) {
  clayPile(1);
  const double y50 = 2.5 * 0.01 * 24.0;  // 0.6 in
  const double pu = softPu(72.0);        // node 4, Np = 4.788
  struct Row {
    double y, p;
    const char* src;
  } rows[] = {
      {0.3, 0.5 * pu * std::pow(0.5, kThird),
       "cube root below y50, exponent 1/3 in single precision"},
      {y50, 0.5 * pu, "half of pu at y50"},
      {3.0 * y50, 0.5 * pu * std::pow(3.0, kThird), "end of the common branch"},
      {8.0 * y50, 0.5 * pu * std::pow(8.0, kThird),
       "power law reaches pu at 8 y50 within rounding"},
      {10.0 * y50, pu, "flat pu beyond 8 y50"},
  };
  for (const Row& r : rows) {
    Nodes n;
    n.deflect(r.y);
    ASSERT_EQ(n.eval(), 0);
    EXPECT_LT(rel(-n.p(4), r.p), 1e-12) << r.src;
    EXPECT_LT(rel(n.es(4), r.p / r.y), 1e-12) << r.src;
  }
  // The widened exponent shows at 8 y50: pu (1 + 2e-8), not pu.
  Nodes n;
  n.deflect(8.0 * y50);
  n.eval();
  EXPECT_GT(rel(-n.p(4), pu), 1e-9);
}

TEST(SoftClay, NpAboveNineIsCapped) {
  clayPile(1);
  Nodes n;
  n.deflect(10.0);
  n.eval();
  // Node 13 at 288 in: Np = 3 + 1.152 + 6 > 9.
  EXPECT_DOUBLE_EQ(-n.p(13), 9.0 * 10.0 * 24.0);
}

TEST(SoftClay, CyclicBranchDropsBelowTransitionDepth) {
  clayPile(1);
  KSTATIC = 0;
  const double y50 = 0.6;
  const double zr = 6.0 * 10.0 * 24.0 / (0.5 * 10.0 + 0.04 * 24.0);  // 241.6 in
  struct Row {
    int node;
    double y, p;
    const char* src;
  } rows[] = {
      {12, 10.0 * y50, kCyc * 2160.0, "deeper than zr: 0.72 pu"},
      {6, 20.0 * y50, kCyc * softPu(120.0) * 120.0 / zr, "shallow, beyond 15 y50"},
      {6, 9.0 * y50,
       kCyc * softPu(120.0) + (9.0 * y50 - 3.0 * y50) *
                                  (kCyc * softPu(120.0) * 120.0 / zr - kCyc * softPu(120.0)) /
                                  (15.0 * y50 - 3.0 * y50),
       "shallow, between 3 and 15 y50"},
      {6, 2.0 * y50, 0.5 * softPu(120.0) * std::pow(2.0, kThird), "below 3 y50 as static"},
  };
  for (const Row& r : rows) {
    Nodes n;
    n.deflect(r.y);
    ASSERT_EQ(n.eval(), 0);
    EXPECT_LT(rel(-n.p(r.node), r.p), 1e-12) << r.src;
  }
}

TEST(SoftClay, MissingStrainTakesTheSoftClayDefault) {
  // E50 = 0 in the soil data: by cohesion in English units, 0.001 in other units.
  struct Row {
    int iunits;
    double c, e50;
  } rows[] = {{1, 2.0, 0.019999999552965164},
              {1, 4.0, 0.009999999776482582},
              {1, 20.0, 0.004999999888241291},
              {1, 30.0, 0.004000000189989805},
              {3, 30.0, 0.0010000000474974513}};
  for (const Row& r : rows) {
    pyfix::setUp(r.iunits, 0.0, 0.0, 24.0, 480.0, 20,
                 {pyfix::layer(1, 0.0, 600.0, Side{.gam = 0.04, .c = r.c})});
    const double y50 = 2.5 * r.e50 * 24.0;
    Nodes n;
    n.deflect(y50);
    ASSERT_EQ(n.eval(), 0);
    const double np = 3.0 + 0.04 * 72.0 / r.c + 0.5 * 72.0 / 24.0;
    EXPECT_LT(rel(-n.p(4), 0.5 * std::min(np, 9.0) * r.c * 24.0), 1e-12) << r.c;
  }
}

TEST(SoftClay, ZeroDeflectionTakesInitialModulus) {
  clayPile(1);
  Nodes n;
  n.eval();
  const double y50 = 0.6, pu = softPu(72.0);
  const double es0 = 0.5 * pu * std::pow(y50 / 1.0E-14, 0.6666666865348816) / y50;
  EXPECT_LT(rel(n.es(4), es0), 1e-12);
  EXPECT_EQ(n.p(4), 0.0);
}

TEST(SoftClay, ZeroCohesionGivesNoResistanceAndNoNaN) {
  for (double gam : {0.04, 0.0}) {
    pyfix::setUp(1, 0.0, 0.0, 24.0, 480.0, 20,
                 {pyfix::layer(1, 0.0, 600.0, Side{.gam = gam, .c = 0.0, .e50 = 0.01})});
    for (int kst : {1, 0}) {
      KSTATIC = kst;
      for (double y : {0.0, 0.3, 20.0}) {
        Nodes n;
        n.deflect(y);
        ASSERT_EQ(n.eval(), 0);
        for (int k = 1; k <= 21; ++k) {
          EXPECT_EQ(n.es(k), 0.0);
          EXPECT_EQ(n.p(k), 0.0);
        }
      }
    }
  }
}

TEST(SoftClay, UserJOfHalfEqualsSoftClay) {
  Nodes a, b, c;
  clayPile(1);
  a.deflect(1.0);
  a.eval();
  clayPile(13, 10.0, 0.5);
  b.deflect(1.0);
  b.eval();
  clayPile(13, 10.0, 1.0);
  c.deflect(1.0);
  c.eval();
  for (int k = 1; k <= 21; ++k) {
    EXPECT_EQ(a.p(k), b.p(k));
    EXPECT_EQ(a.es(k), b.es(k));
  }
  // J = 1 doubles the Z/D term of Np: node 4, 3 + 0.288 + 3 = 6.288.
  const double pu = 6.288 * 240.0;
  EXPECT_LT(rel(-c.p(4), 0.5 * pu * std::pow(1.0 / 0.6, kThird)), 1e-12);
}

TEST(SoftClay, DefaultLadderOfPrintedCurve) {
  clayPile(1);
  pyfix::Reports rep;
  KPYGEN = 1;
  KPYMODE = 1;
  KPLPAS = 1;  // plot pass: points are stored, not printed
  // One-node configuration at X = 72: nodes 1 and 2 keep the spacing.
  XNODE(1, 1) = 72.0;
  XNODE(1, 2) = 96.0;
  for (int L = 1; L <= NSLAY; ++L) LAYNOD1(1, L) = LAYNOD2(1, L) = 0;
  LAYNOD1(1, 1) = LAYNOD2(1, 1) = 1;
  Nodes n;
  ASSERT_EQ(n.eval(), 0);
  const double y50 = 0.6;
  const double want[17] = {0,   0.008, 0.25, 0.5,  0.75, 1.0, 1.25, 1.5, 1.75,
                           2.0, 2.25,  2.5,  2.75, 3.0,  8.0, 15.0, 20.0};
  for (int i = 1; i <= 17; ++i) {
    const double w = i == 2 ? 0.00800000037997961 * y50 : want[i - 1] * y50;
    EXPECT_NEAR(PLOTY(i), w, 1e-12) << i;
  }
  EXPECT_EQ(KPYTYP, 1);
  EXPECT_EQ(KPLCUR, 1);
  EXPECT_DOUBLE_EQ(PYLAST, 72.0);
  EXPECT_DOUBLE_EQ(PLOTP(17), softPu(72.0));
}

TEST(SoftClay, TwoLayersShiftLowerLayerByEquivalentDepth) {
  // Soft clay of 10 psi over soft clay of 20 psi at X = 120.
  pyfix::setUp(1, 0.0, 0.0, 24.0, 480.0, 20,
               {pyfix::layer(1, 0.0, 120.0, Side{.gam = 0.04, .c = 10.0, .e50 = 0.01}),
                pyfix::layer(1, 120.0, 600.0, Side{.gam = 0.04, .c = 20.0, .e50 = 0.01})});
  Nodes n;
  n.deflect(0.3);
  ASSERT_EQ(n.eval(), 0);
  // Layer 1 offers 24 in x pu at the nodes below the ground (X = 24..96).
  double s = 0.0;
  for (double x : {24.0, 48.0, 72.0, 96.0}) s += 24.0 * softPu(x);
  EXPECT_LT(rel(ULTACC(1, 1), s), 1e-12);
  // Equivalent depth of a uniform 20 psi soil offering S (shallow branch).
  const double a = 0.25 * 20.0 + 0.5 * 0.04 * 24.0, b = 3.0 * 20.0 * 24.0;
  const double zeq0 = (std::sqrt(b * b + 4.0 * a * s) - b) / (2.0 * a);
  EXPECT_LT(rel(ZEQ0(2, 1), zeq0), 1e-12);
  // Node 8 at X = 168 works at Zeq = 48 + ZEQ0.
  const double zeq = 48.0 + zeq0;
  const double np = 3.0 + 0.04 * zeq / 20.0 + 0.5 * zeq / 24.0;
  const double pu = std::min(np, 9.0) * 20.0 * 24.0;
  EXPECT_LT(rel(-n.p(8), 0.5 * pu * std::pow(0.5, kThird)), 1e-12);
  // The equivalent depth is kept: a second call with another deflection
  // does not compute it again.
  const double kept = ZEQ0(2, 1);
  SOILPT.SPC(3) = SOILPT.SPC(4) = 40.0;
  n.eval();
  EXPECT_EQ(ZEQ0(2, 1), kept);
}

}  // namespace
}  // namespace korva
