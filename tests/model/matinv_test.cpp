// The in-place inverse against a plain product check, its pivot and singular
// cases, and the 3 x 3 adjugate inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/algebra.h"
#include "model/f32.h"

using namespace korva;

namespace {

double& at(double* A, int lda, int i, int j) { return A[(i - 1) + (j - 1) * lda]; }

}  // namespace

TEST(MatInv, InverseTimesMatrixIsIdentityAtOrdersUpToTwelve) {
  for (int n : {1, 2, 3, 6, 12}) {
    double A[144], B[144];
    for (int j = 1; j <= n; ++j)
      for (int i = 1; i <= n; ++i) {
        // Diagonally dominant with unequal off-diagonal terms: every pivot
        // search has one clear largest element.
        const double v = i == j ? 10.0 + i : std::sin(1.3 * i + 0.7 * j);
        at(A, n, i, j) = at(B, n, i, j) = v;
      }
    int ierr = -1;
    MATINV(A, n, n, ierr);
    ASSERT_EQ(ierr, 0) << n;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        double s = 0.0;
        for (int k = 1; k <= n; ++k) s += at(B, n, i, k) * at(A, n, k, j);
        EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1.0E-13) << n << " " << i << " " << j;
      }
  }
}

TEST(MatInv, PivotsFromAnyPositionWithRowAndColumnExchanges) {
  // The largest elements lie off the diagonal, so rows are exchanged and
  // the columns put back at the end.
  double A[9] = {1.0, 9.0, 2.0, 8.0, 1.0, 3.0, 2.0, 1.0, 7.0};
  const double B[9] = {1.0, 9.0, 2.0, 8.0, 1.0, 3.0, 2.0, 1.0, 7.0};
  int ierr = 0;
  MATINV(A, 3, 3, ierr);
  ASSERT_EQ(ierr, 0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += B[i + 3 * k] * A[k + 3 * j];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1.0E-14);
    }
}

TEST(MatInv, SingularEmptyAndLeadingBlockCases) {
  double I[4] = {1.0, 0.0, 0.0, 1.0};
  int ierr = 1;
  MATINV(I, 2, 2, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(I[0], 1.0);
  EXPECT_EQ(I[1], 0.0);
  EXPECT_EQ(I[3], 1.0);

  double two[9] = {1.0, 1.0, 0.0, 2.0, 2.0, 0.0, 3.0, 3.0, 1.0};  // rows 1 and 2 equal
  MATINV(two, 3, 3, ierr);
  EXPECT_EQ(ierr, 1);

  double keep[1] = {5.0};
  ierr = 1;
  MATINV(keep, 0, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(keep[0], 5.0);

  // Leading dimension 3 with order 2: the third row of each column stays.
  double lead[6] = {2.0, 0.0, 77.0, 0.0, 4.0, 88.0};
  MATINV(lead, 2, 3, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(lead[0], 0.5);
  EXPECT_EQ(lead[4], 0.25);
  EXPECT_EQ(lead[2], 77.0);
  EXPECT_EQ(lead[5], 88.0);

  // A NaN leaves no pivot to choose; an order beyond the bookkeeping is refused.
  double nan[1] = {std::numeric_limits<double>::quiet_NaN()};
  MATINV(nan, 1, 1, ierr);
  EXPECT_EQ(ierr, 1);
  static double big[51 * 51];
  MATINV(big, 51, 51, ierr);
  EXPECT_EQ(ierr, 1);
}

TEST(MatInv, MatrixHoldingANonNumberAnywhereIsSingular) {
  // A well-conditioned 6 x 6 (the mixed system's order) with one NaN or
  // infinity at each position in turn, the last column of a pivot row
  // included: never an inverse with IERR = 0.
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()};
  for (double b : bad)
    for (int p = 1; p <= 36; ++p) {
      double A[36];
      for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i)
          at(A, 6, i, j) = i == j ? 10.0 + i : std::sin(1.3 * i + 0.7 * j);
      A[p - 1] = b;
      int ierr = 0;
      MATINV(A, 6, 6, ierr);
      EXPECT_EQ(ierr, 1) << b << " at " << p;
    }
  // Beyond the leading block a NaN is not part of the matrix.
  double lead[6] = {2.0, 0.0, std::numeric_limits<double>::quiet_NaN(), 0.0, 4.0, 0.0};
  int ierr = -1;
  MATINV(lead, 2, 3, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(lead[0], 0.5);
}

TEST(Algebra, AdjugateInverseAndSingularLimit) {
  Mat3 K{{{4.0, 1.0, 0.5}, {1.0, 3.0, -0.2}, {0.5, -0.2, 2.0}}};
  const Mat3 B = K;
  ASSERT_TRUE(invert3(K));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += B[i][k] * K[k][j];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1.0E-15);
    }
  // |det| at the single-precision 1.0E-14 counts as singular.
  Mat3 S{{{f32(1.0E-14), 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
  EXPECT_FALSE(invert3(S));
  EXPECT_EQ(S[0][0], f32(1.0E-14));
  Mat3 Z{};
  EXPECT_FALSE(invert3(Z));
}
