#include "model/algebra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace korva;

TEST(MMUL6, ProductWithIdentityAndInPlace) {
  double I[36] = {}, B[12], C[12];
  for (int i = 0; i < 6; ++i) I[i + 6 * i] = 1.0;
  for (int k = 0; k < 12; ++k) B[k] = 0.5 * k - 2.0;
  int n = 2;
  MMUL6(C, I, B, n);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(C[k], B[k]);
  // A = 2 I plus a coupling A(1, 6) = 1: column j of C = 2 B(:, j) + B(6, j) e1,
  // also when C is B itself.
  double A[36] = {};
  for (int i = 0; i < 6; ++i) A[i + 6 * i] = 2.0;
  A[0 + 6 * 5] = 1.0;
  double Bc[12];
  for (int k = 0; k < 12; ++k) Bc[k] = B[k];
  MMUL6(B, A, B, n);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(B[i + 6 * j], 2.0 * Bc[i + 6 * j] + (i == 0 ? Bc[5 + 6 * j] : 0.0));
  n = 0;
  for (double& c : C) c = -7.0;
  MMUL6(C, A, Bc, n);  // no column: nothing done
  for (double c : C) EXPECT_EQ(c, -7.0);
}

TEST(RunningExtremes, NaNLeavesTheExtremeUnchanged) {
  double lo = 1.0, hi = 1.0;
  for (double b : {3.0, -2.0, std::numeric_limits<double>::quiet_NaN(), 0.5}) {
    UPDMIN(lo, b);
    UPDMAX(hi, b);
  }
  EXPECT_EQ(lo, -2.0);
  EXPECT_EQ(hi, 3.0);
}

// The central-difference tangent of a force and the spread of its one-sided
// slopes about it, worked by hand: F(U) = (3 U1^2, 5 U1 U2, 2 |U4|, 0, 0,
// 7 U6) at U = (1, 2, 0, 0, 0, 0) with steps 0.1 (translations) and 0.01
// (rotations). The quadratic 3 U1^2 gives the slope 6 U1 and the spread 3 x
// 0.1 over its step; the product 5 U1 U2, whose second differences along
// each axis vanish, none; the kink 2 |U4| at 0, one-sided slopes -2 and +2,
// the slope 0 and the spread 2; the straight 7 U6 none. Without F0 the
// spread is left as it was.
TEST(CentralDiff6, TheSpreadIsHalfTheDifferenceOfTheOneSidedSlopes) {
  auto force = [](Vec6& F, const Vec6& W) {
    F = {3.0 * W[0] * W[0], 5.0 * W[0] * W[1], 2.0 * std::fabs(W[3]), 0.0, 0.0, 7.0 * W[5]};
  };
  const Vec6 U{1.0, 2.0, 0.0, 0.0, 0.0, 0.0};
  Vec6 F0;
  force(F0, U);
  Mat6 K{}, S{};
  centralDiff6(K, U, 0.1, 0.01, force, &F0, &S);
  Mat6 Kw{}, Sw{};
  Kw[ix6(1, 1)] = 6.0;
  Kw[ix6(2, 1)] = 10.0;
  Kw[ix6(2, 2)] = 5.0;
  Kw[ix6(6, 6)] = 7.0;
  Sw[ix6(1, 1)] = 0.3;
  Sw[ix6(3, 4)] = 2.0;
  for (int k = 0; k < 36; ++k) {
    EXPECT_NEAR(K[k], Kw[k], 1.0E-12) << k;
    EXPECT_NEAR(S[k], Sw[k], 1.0E-12) << k;
  }
  Mat6 untouched;
  untouched.fill(-1.0);
  centralDiff6(K, U, 0.1, 0.01, force, nullptr, &untouched);
  for (double v : untouched) EXPECT_EQ(v, -1.0);
}
