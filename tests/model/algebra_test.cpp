#include "model/algebra.h"

#include <gtest/gtest.h>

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
