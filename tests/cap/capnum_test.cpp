// Cap-solution numerics: the mixed system of prescribed point values, the
// increment measures, the convergence test, and the passive resistance of an
// embedded cap on its worked numbers.
#include "cap/capnum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/algebra.h"
#include "model/f32.h"
#include "model/working.h"

using namespace korva;

TEST(CapNumerics, MixedSystemWithAllLoadsGivenMatchesThePlainInverse) {
  const Mat3 KT{{{5.0E5, 1.0E3, -2.0E4}, {1.0E3, 2.0E4, 3.0E5}, {-2.0E4, 3.0E5, 9.0E8}}};
  const double xyz[2] = {12.0, -30.0};
  const int kode[3] = {1, 1, 1};
  double A[36];
  MIXMAT(A, KT, xyz, kode);
  int ierr = 0;
  MATINV(A, 6, 6, ierr);
  ASSERT_EQ(ierr, 0);
  const Vec3 R{100.0, -20.0, 5.0E4}, F{1.0, 2.0, 3.0}, U{0.1, 0.2, 0.003};
  const double dpt[3] = {9.0, 9.0, 9.0};
  double B[6], RUV[6], dUV[6];
  MIXRHS(B, RUV, R, F, dpt, U, xyz, kode);
  for (int i = 0; i < 6; ++i) {
    dUV[i] = 0.0;
    for (int k = 0; k < 6; ++k) dUV[i] += A[i + 6 * k] * B[k];
  }
  Mat3 inv = KT;
  ASSERT_TRUE(invert3(inv));
  Vec3 dU;
  MATVEC3(dU, inv, R);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(dUV[i], dU[i], 1.0E-12 * std::fabs(dU[i]) + 1.0E-18);
    EXPECT_EQ(dUV[3 + i], 0.0);  // no constraint, no multiplier
    EXPECT_EQ(RUV[i], F[i]);
    EXPECT_EQ(RUV[3 + i], 0.0);
  }
}

TEST(CapNumerics, PrescribedPointDisplacementIsReachedInOneIncrement) {
  // Vertical displacement 0.01 prescribed at X = 0, Y = 2: the increment
  // makes U1 - 2 U3 equal to it, whatever the loads.
  const Mat3 KT{{{5.0E5, 0.0, 1.0E4}, {0.0, 2.0E4, 3.0E5}, {1.0E4, 3.0E5, 9.0E8}}};
  const double xyz[2] = {0.0, 2.0};
  const int kode[3] = {0, 1, 1};
  const double dpt[3] = {0.01, 0.0, 0.0};
  const Vec3 U{0.002, -0.01, 1.0E-4}, R{3.0E3, -40.0, 7.0E3}, F{0.0, 0.0, 0.0};
  double A[36], B[6], RUV[6];
  MIXMAT(A, KT, xyz, kode);
  EXPECT_EQ(A[3 + 6 * 0], 1.0);  // row 4: c1 = (1, 0, -Y)
  EXPECT_EQ(A[3 + 6 * 2], -2.0);
  EXPECT_EQ(A[2 + 6 * 3], -2.0);  // column 4: c1 transposed
  EXPECT_EQ(A[3 + 6 * 3], 0.0);
  EXPECT_EQ(A[4 + 6 * 4], 1.0);  // rows of given loads: unit diagonal
  int ierr = 0;
  MATINV(A, 6, 6, ierr);
  ASSERT_EQ(ierr, 0);
  MIXRHS(B, RUV, R, F, dpt, U, xyz, kode);
  EXPECT_DOUBLE_EQ(B[3], 0.01 - (0.002 - 2.0 * 1.0E-4));
  EXPECT_EQ(RUV[3], 0.01);
  Vec3 Un = U;
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 6; ++k) Un[i] += A[i + 6 * k] * B[k];
  EXPECT_NEAR(Un[0] - 2.0 * Un[2], 0.01, 1.0E-15);
}

TEST(CapNumerics, IncrementMeasures) {
  CapMeasures m;
  CAPNORM(m, {3.0, -4.0, -2.0E-3}, {0.0, 0.0, 0.0});
  CAPMAXN(m, {3.0, -4.0, -2.0E-3});
  EXPECT_EQ(m.incDsp, 5.0);
  EXPECT_EQ(m.errDsp, 5.0);  // no total yet: the increment itself
  EXPECT_EQ(m.errRot, 2.0E-3);
  EXPECT_EQ(m.maxDsp, 4.0);
  EXPECT_EQ(m.maxRot, 2.0E-3);
  CAPNORM(m, {0.3, 0.4, 1.0E-4}, {6.0, 8.0, -4.0E-4});
  EXPECT_DOUBLE_EQ(m.errDsp, 0.05);
  EXPECT_DOUBLE_EQ(m.errRot, 0.25);
}

// Translations and rotations must each pass one test: the relative change
// within TOLCAP, the increment or the step's movement within the absolute
// limit, or with KALTOL = 1 the largest component within TOLDEF / TOLROT.
TEST(CapNumerics, ConvergenceNeedsTranslationsAndRotations) {
  const double tolcap = TOLCAP, toldef = TOLDEF, tolrot = TOLROT;
  const int kaltol = KALTOL;
  TOLCAP = 1.0E-3;
  TOLDEF = 1.0E-4;
  TOLROT = 1.0E-6;
  const double nan = std::nan("");
  struct Row {
    double errDsp, incDsp, totDsp, maxDsp, errRot, incRot, totRot, maxRot;
    int kaltol;
    double limit;
    bool converged;
    const char* source;
  };
  const Row rows[] = {
      {1.0E-4, 1.0, 1.0E4, 1.0, 1.0E-4, 1.0, 1.0E4, 1.0, 0, 1.0E-10, true, "both relative"},
      {1.0E-4, 1.0, 1.0E4, 1.0, 1.0, 1.0, 1.0, 1.0, 0, 1.0E-10, false, "rotation not converged"},
      {1.0, 1.0E-10, 1.0, 1.0, 1.0, 1.0, 1.0E-10, 1.0, 0, 1.0E-10, true,
       "increment, movement at the limit"},
      {1.0, 2.0E-10, 1.0, 1.0, 1.0E-4, 1.0, 1.0, 1.0, 0, 1.0E-10, false,
       "increment above the limit"},
      {1.0, 1.0E-9, 1.0, 1.0, 1.0E-4, 1.0, 1.0, 1.0, 0, 1.0E-8, true, "relaxed limit"},
      {1.0, 1.0, 1.0, 1.0E-4, 1.0, 1.0, 1.0, 1.0E-6, 1, 1.0E-10, true,
       "largest components, KALTOL 1"},
      {1.0, 1.0, 1.0, 1.0E-4, 1.0, 1.0, 1.0, 1.0E-6, 2, 1.0E-10, false, "KALTOL 2 is not 1"},
      {nan, nan, nan, nan, 1.0E-4, 1.0, 1.0, 1.0, 1, 1.0E-10, false, "NaN passes nothing"},
  };
  for (const Row& r : rows) {
    KALTOL = r.kaltol;
    CapMeasures m;
    m.errDsp = r.errDsp;
    m.incDsp = r.incDsp;
    m.totDsp = r.totDsp;
    m.maxDsp = r.maxDsp;
    m.errRot = r.errRot;
    m.incRot = r.incRot;
    m.totRot = r.totRot;
    m.maxRot = r.maxRot;
    EXPECT_EQ(capConverged(m, r.limit), r.converged) << r.source;
  }
  TOLCAP = tolcap;
  TOLDEF = toldef;
  TOLROT = tolrot;
  KALTOL = kaltol;
}

TEST(CapNumerics, PassiveResistanceOfEmbeddedCap) {
  struct Row {
    double grnd, pres, xx, x0, u2;
    double hs, ms, passx;
    const char* source;
  };
  const Row rows[] = {
      {-1.5, 30.0, 1.0, 0.0, 0.0, 20.0, 8.0 + 1.0 / 3.0, -(10.0 + 20.0 / 3.0) * 0.5 / 20.0,
       "worked example, cap pushed towards +Y"},
      {-1.5, 30.0, 1.0, 0.0, -0.1, -20.0, -(8.0 + 1.0 / 3.0), -(10.0 + 20.0 / 3.0) * 0.5 / 20.0,
       "worked example, cap pushed towards -Y"},
      {-0.5, 30.0, 1.0, 2.0, 0.1, 7.5, (0.5 * 30.0 * (0.5 / 3.0 - 2.0)) * 0.5,
       2.0 - (30.0 * 0.5 / 3.0) * 0.5 * 0.5 / 7.5, "cap partly embedded: triangle"},
      {-1.0E-7, 30.0, 1.0, 3.0, 0.1, 0.0, 0.0, 3.0, "ground at the heads: no passive force"},
  };
  for (const Row& r : rows) {
    const CapPassive c = capPassive(r.grnd, r.pres, r.xx, r.x0, r.u2);
    EXPECT_NEAR(c.Hs, r.hs, 1.0E-12) << r.source;
    EXPECT_NEAR(c.Ms, r.ms, 1.0E-12) << r.source;
    EXPECT_NEAR(c.PASSX, r.passx, 1.0E-12) << r.source;
  }
  // Zero pressure on an embedded cap: no resultant, no 0/0 in the position.
  const CapPassive z = capPassive(-2.0, 0.0, 1.0, 4.0, 0.0);
  EXPECT_EQ(z.Hs, 0.0);
  EXPECT_EQ(z.PASSX, 4.0);
}
