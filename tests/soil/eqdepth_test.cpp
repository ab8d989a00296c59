// Multipliers along depth and the equivalent depth of a layer top: closed
// forms, the stepped integrals and the guards against zero divisors.
#include "soil/eqdepth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/f32.h"
#include "model/pystate.h"
#include "profile_fixture.h"
#include "soil/py_softclay.h"
#include "soil/py_stiffclay.h"
#include "soil/wedge.h"

namespace korva {
namespace {

using namespace testing_profile;

TEST(DepthMultipliers, TableJ1Set) {
  freshRun();
  sizePileTables(1);
  IRFLSET(1) = 2;
  NJ1PT(2) = 3;
  const double dep[3] = {10, 20, 40}, pf[3] = {0.5, 0.7, 0.9}, yf[3] = {2.0, 1.5, 1.0};
  for (int k = 1; k <= 3; ++k) {
    J1DEP(2, k) = dep[k - 1];
    J1PFAC(2, k) = pf[k - 1];
    J1YFAC(2, k) = yf[k - 1];
  }
  struct Row {
    double x, p, y;
    const char* why;
  } rows[] = {
      {5, 1, 1, "above the first depth"},  {10, 0.5, 2.0, "first depth"},
      {15, 0.6, 1.75, "midway: the mean"}, {30, 0.8, 1.25, "midway of the second"},
      {40, 0.9, 1.0, "last depth"},        {41, 1, 1, "below the last depth"},
  };
  for (const Row& r : rows) {
    int set = -1;
    double p, y;
    J1MULT(1, set, r.x, p, y);
    EXPECT_EQ(set, 2);
    EXPECT_DOUBLE_EQ(p, r.p) << r.why;
    EXPECT_DOUBLE_EQ(y, r.y) << r.why;
  }
  IRFLSET(1) = 0;
  int set;
  double p, y;
  J1MULT(1, set, 15, p, y);
  EXPECT_EQ(set, 0);
  EXPECT_EQ(p, 1.0);
  EXPECT_EQ(y, 1.0);
}

// Pile 1 of diameter D in a two-layer profile; ULTACC(1, 1) = S is what the
// first layer offered. The form of the second layer's soil is handed to
// EQDEPTH by each test, as the layer's model hands it.
void secondLayer(double S, int kstatic, double D = 1.0) {
  freshRun();
  onePile(0.0, D, 100.0);
  addLayer(1, 0.0, 10.0, {});
  addLayer(1, 10.0, 100.0, {});
  ULTACC(1, 1) = S;
  KSTATIC = kstatic;
}

double zeqOf(EqDepthForm form, double S, int kstatic, double C, double CAVG, double GAMMA,
             double J = 0.0) {
  secondLayer(S, kstatic);
  EQDEPTH(form, 1, 2, 1, 1.0, C, CAVG, GAMMA, 0, 0, 0, 0, 0, 0, 0, J, nullptr);
  return ZEQ0(2, 1);
}

TEST(EquivalentDepth, SoftClayClosedForm) {
  // C = 2, GAMMA = 0.04, D = 1: a = 0.52, b = 6, zr = 12 / 1.04, pd = 18.
  const double a = 0.5 + 0.02, b = 6.0, zr = 12.0 / 1.04;
  const double Fzr = a * zr * zr + b * zr;
  EXPECT_EQ(zeqOf(eqDepthSoftClay, 0.0, 1, 2, 0, 0.04), 0.0) << "S = 0";
  const double S1 = 20.0;  // below F(zr): the root of a z^2 + b z = S
  const double z1 = zeqOf(eqDepthSoftClay, S1, 1, 2, 0, 0.04);
  EXPECT_NEAR(a * z1 * z1 + b * z1, S1, 1e-10);
  EXPECT_NEAR(zeqOf(eqDepthSoftClay, Fzr + 1.0E-6, 1, 2, 0, 0.04), zr + 1.0E-6 / 18.0, 1e-9)
      << "just past zr";
  const double r = f32(0.72);
  EXPECT_NEAR(zeqOf(eqDepthSoftClay, r * Fzr, 0, 2, 0, 0.04), zr, 1e-9)
      << "cyclic: 0.72 F(zr) gives zr";
  const double z2 = zeqOf(eqDepthSoftClay, S1, 0, 2, 0, 0.04);
  EXPECT_NEAR(r * (a * z2 * z2 + b * z2), S1, 1e-10) << "cyclic: 0.72 of the static integral";
  EXPECT_NEAR(zeqOf(eqDepthSoftClay, r * Fzr + 9.0, 0, 2, 0, 0.04), zr + 9.0 / (r * 18.0), 1e-9);
}

TEST(EquivalentDepth, UserJAndStiffClayBranches) {
  // Code 13 with J = 0.5 is soft clay but for F(zr), which uses J D GAMMA + 0.25 C.
  const double a = 0.52, b = 6.0, zr = 12.0 / 1.04, Fzr13 = (0.02 + 0.5) * zr * zr + b * zr;
  EXPECT_NEAR(zeqOf(eqDepthSoftClayJ, Fzr13 + 18.0, 1, 2, 0, 0.04, 0.5), zr + 1.0, 1e-9);
  const double z = zeqOf(eqDepthSoftClayJ, 20.0, 1, 2, 0, 0.04, 0.5);
  EXPECT_NEAR(a * z * z + b * z, 20.0, 1e-10);
  // Codes 3 and 10: zr = (9 C - 3 CAVG) D / (0.5 C + GAMMA D), no cyclic factor.
  const double zr3 = (18.0 - 3.0) / 1.04, F3 = a * zr3 * zr3 + b * zr3;
  EXPECT_NEAR(zeqOf(eqDepthStiffClay, F3 + 36.0, 0, 2, 1, 0.04), zr3 + 2.0, 1e-9);
  EXPECT_NEAR(zeqOf(eqDepthStiffClay, F3 + 36.0, 1, 2, 1, 0.04), zr3 + 2.0, 1e-9);
}

TEST(EquivalentDepth, StiffClayWithFreeWaterSteps) {
  // The 40 steps of the stepped integral, by the rule written out here.
  const double C = 5, CAVG = 4, G = 0.05, D = 1.0;
  const double den = G * D + f32(2.83) * CAVG, zr = (11 * C - 2 * CAVG) * D / den;
  secondLayer(0.0, 1);
  REFGROUND(1) = 0.0;
  auto stepF = [](double z) {
    const double AS = z < 1   ? 0.223 + (0.46 - 0.223) * z
                      : z < 2 ? 0.46 + 0.09 * (z - 1)
                      : z < 3 ? 0.55 + 0.04 * (z - 2)
                              : 0.59;
    return 1.225 * std::sqrt(AS) - 0.411 - 0.75 * AS;
  };
  double sum = 0, prev = 0, z = 0;
  const double dz = zr / 40;
  for (int i = 1; i <= 20; ++i) {
    z = i * dz;
    prev = sum;
    sum += dz * stepF(z) * (den * z + 2 * CAVG * D);
  }
  const double S = (sum + prev) / 2;  // halfway through step 20
  ULTACC(1, 1) = S;
  EQDEPTH(eqDepthStiffWater, 1, 2, 1, D, C, CAVG, G, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  EXPECT_NEAR(ZEQ0(2, 1), 19.5 * dz, 1e-5);
  // Beyond the 40 steps the deep resistance 11 C F D carries the rest.
  ULTACC(1, 1) = 1.0E6;
  EQDEPTH(eqDepthStiffWater, 1, 2, 1, D, C, CAVG, G, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  EXPECT_GT(ZEQ0(2, 1), zr);
  EXPECT_TRUE(std::isfinite(ZEQ0(2, 1)));
}

TEST(EquivalentDepth, SandStepsExtendWithTheDeepResistance) {
  const double phi = 35 * 3.141592653589793 / 180, beta = 3.141592653589793 / 4 + phi / 2;
  const double alpha = phi / 2, K0 = 0.4, KA = std::pow(std::tan(beta - phi), 2) / 1.0;
  const double KP = std::pow(std::tan(beta), 2);
  const double zd[10] = {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 5};
  const struct {
    EqDepthForm form;
    bool cohesive;
    const char* soil;
  } wedges[] = {{eqDepthSand, false, "sand"},
                {eqDepthSilt, true, "silt"},
                {eqDepthApiSand, false, "API sand"}};
  for (const auto& w : wedges) {
    secondLayer(0.0, 1);
    REFGROUND(1) = 0.0;
    EQDEPTH(w.form, 1, 2, 1, 1.0, 1.0, 0, 0.06, phi, alpha, beta, K0, KA, KP, 12.0, 0, zd);
    EXPECT_EQ(ZEQ0(2, 1), 0.0) << w.soil << ": S = 0";
    // A huge S runs past the 50 steps: linear beyond zr with pd.
    ULTACC(1, 1) = 1.0E7;
    EQDEPTH(w.form, 1, 2, 1, 1.0, 1.0, 0, 0.06, phi, alpha, beta, K0, KA, KP, 12.0, 0, zd);
    const double z1 = ZEQ0(2, 1);
    ULTACC(1, 1) = 2.0E7;
    EQDEPTH(w.form, 1, 2, 1, 1.0, 1.0, 0, 0.06, phi, alpha, beta, K0, KA, KP, 12.0, 0, zd);
    const double c3 = KP * KP * (KP + K0 * std::tan(phi)) - KA;
    double pd = f32(0.88) * 12.0 * c3 * 0.06;
    if (w.cohesive) pd += 9.0;
    EXPECT_NEAR(ZEQ0(2, 1) - z1, 1.0E7 / pd, 1e-6 * (1.0E7 / pd)) << w.soil;
  }
}

TEST(EquivalentDepth, ZeroDivisorsGiveNoShift) {
  EXPECT_EQ(zeqOf(eqDepthSoftClay, 50.0, 1, 0, 0, 0), 0.0) << "soft clay, C = GAMMA = 0";
  EXPECT_EQ(zeqOf(eqDepthSoftClayJ, 50.0, 1, 0, 0, 0, 0), 0.0) << "user J, C = GAMMA = 0";
  EXPECT_EQ(zeqOf(eqDepthStiffClay, 50.0, 1, 0, 0, 0), 0.0) << "stiff clay, C = GAMMA = 0";
  EXPECT_EQ(zeqOf(eqDepthStiffWater, 50.0, 1, 0, 0, 0), 0.0) << "free water, GAMMA = CAVG = 0";
  EXPECT_EQ(zeqOf(eqDepthSoftClay, 50.0, 1, 2, 0, std::nan("")), 0.0) << "NaN unit weight";
  // A sand wedge without friction: c1 = 0.
  secondLayer(50.0, 1);
  EQDEPTH(eqDepthSand, 1, 2, 1, 1.0, 0, 0, 0.06, 0, 0, 0, 0, 0, 0, 12.0, 0, nullptr);
  EXPECT_EQ(ZEQ0(2, 1), 0.0);
  // A soil without a depth-dependent resistance hands no form.
  EXPECT_EQ(zeqOf(nullptr, 50.0, 1, 2, 0, 0.04), 0.0);
}

}  // namespace
}  // namespace korva
