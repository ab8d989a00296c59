/*
 * Dense column-major linear algebra on caller-owned storage, with no state kept between calls.
 * MMUL6 and MMUL3 multiply a fixed square matrix into N columns, MATVEC6 and MATVEC12 share one
 * matrix-vector helper, MATINV inverts in place by full-pivot Gauss-Jordan, and invert3 uses det3
 * for the adjugate inverse. Failure comes back through IERR in MATINV and as false from invert3.
 */
#include "model/algebra.h"

#include <cmath>
#include <utility>

#include "model/f32.h"

namespace korva {

void MMUL6(double* C, const double* A, const double* B, const int& N) {
  for (int j = 0; j < N; ++j) {
    double b[6];
    for (int k = 0; k < 6; ++k) b[k] = B[6 * j + k];
    for (int i = 0; i < 6; ++i) {
      double s = 0.0;
      // A(i, k) with 0-based i and k sits at i + 6k, so the inner sum runs along row i of A.
      for (int k = 0; k < 6; ++k) s += A[i + 6 * k] * b[k];
      C[6 * j + i] = s;
    }
  }
}

namespace {

void matVec(double* Y, const double* A, const double* X, int n) {
  for (int i = 0; i < n; ++i) Y[i] = 0.0;
  // The column loop is the outer one, so A is read in storage order.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) Y[i] += A[i + n * j] * X[j];
}

}  // namespace

void MATVEC6(Vec6& Y, const Mat6& A, const Vec6& X) { matVec(Y.data(), A.data(), X.data(), 6); }

void MATVEC12(double Y[12], const double A[144], const double X[12]) { matVec(Y, A, X, 12); }

void MATINV(double* A, int N, int LDA, int& IERR) {
  IERR = 0;
  if (N <= 0) return;
  if (N > MXMATINV || LDA < N) {
    IERR = 1;
    return;
  }
  // Gives 1-based (i, j) access with leading dimension LDA; the long cast keeps the (j - 1) * LDA
  // offset out of int arithmetic.
  auto a = [&](int i, int j) -> double& { return A[(i - 1) + static_cast<long>(j - 1) * LDA]; };
  // A NaN or an infinity in the matrix (a pile force that is not a number
  // reaching the tangent) has no usable inverse: the elimination would
  // spread it over the result, or pivot on it, without a zero pivot.
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i)
      if (!std::isfinite(a(i, j))) {
        IERR = 1;
        return;
      }
  // ipiv counts how often each column has been pivoted; indxr and indxc hold the row and column of
  // the i-th pivot for the closing swaps. Index 0 is unused.
  int ipiv[MXMATINV + 1] = {};
  int indxr[MXMATINV + 1] = {};
  int indxc[MXMATINV + 1] = {};
  for (int i = 1; i <= N; ++i) {
    double big = 0.0;
    int irow = 0, icol = 0;
    for (int j = 1; j <= N; ++j) {
      if (ipiv[j] == 1) continue;
      for (int k = 1; k <= N; ++k) {
        if (ipiv[k] == 0) {
          // Among equal magnitudes the last one scanned is the pivot.
          if (std::fabs(a(j, k)) >= big) {
            big = std::fabs(a(j, k));
            irow = j;
            icol = k;
          }
        } else if (ipiv[k] > 1) {
          IERR = 1;
          return;
        }
      }
    }
    // Only a NaN in every candidate leaves no pivot.
    if (icol == 0) {
      IERR = 1;
      return;
    }
    ++ipiv[icol];
    // The row swap moves the pivot onto the diagonal at (icol, icol).
    if (irow != icol)
      for (int l = 1; l <= N; ++l) std::swap(a(irow, l), a(icol, l));
    indxr[i] = irow;
    indxc[i] = icol;
    if (a(icol, icol) == 0.0) {
      IERR = 1;
      return;
    }
    const double pivinv = 1.0 / a(icol, icol);
    // Writing 1 before the scaling leaves pivinv stored there, so the inverse builds in place; for
    // the 1 x 1 matrix [4], a(1, 1) becomes 1 * 0.25 = 0.25.
    a(icol, icol) = 1.0;
    for (int l = 1; l <= N; ++l) a(icol, l) *= pivinv;
    for (int ll = 1; ll <= N; ++ll) {
      if (ll == icol) continue;
      const double dum = a(ll, icol);
      a(ll, icol) = 0.0;
      for (int l = 1; l <= N; ++l) a(ll, l) -= a(icol, l) * dum;
    }
  }
  // Row interchanges of the input become column interchanges of the inverse, undone in reverse
  // pivot order.
  for (int l = N; l >= 1; --l)
    if (indxr[l] != indxc[l])
      for (int k = 1; k <= N; ++k) std::swap(a(k, indxr[l]), a(k, indxc[l]));
}

double det3(const Mat3& K) {
  return K[0][0] * (K[1][1] * K[2][2] - K[1][2] * K[2][1]) -
         K[0][1] * (K[1][0] * K[2][2] - K[1][2] * K[2][0]) +
         K[0][2] * (K[1][0] * K[2][1] - K[1][1] * K[2][0]);
}

bool invert3(Mat3& K) {
  const double det = det3(K);
  // Also refuses a NaN determinant: the comparison below is false for it.
  if (!(std::fabs(det) > EPS14F)) return false;
  Mat3 inv;
  // For K = diag(2, 4, 5), det = 40 and inv[0][0] = 4 * 5 / 40 = 0.5.
  inv[0][0] = (K[1][1] * K[2][2] - K[1][2] * K[2][1]) / det;
  inv[0][1] = -(K[0][1] * K[2][2] - K[0][2] * K[2][1]) / det;
  inv[0][2] = (K[0][1] * K[1][2] - K[0][2] * K[1][1]) / det;
  inv[1][0] = -(K[1][0] * K[2][2] - K[1][2] * K[2][0]) / det;
  inv[1][1] = (K[0][0] * K[2][2] - K[0][2] * K[2][0]) / det;
  inv[1][2] = -(K[0][0] * K[1][2] - K[0][2] * K[1][0]) / det;
  inv[2][0] = (K[1][0] * K[2][1] - K[1][1] * K[2][0]) / det;
  inv[2][1] = -(K[0][0] * K[2][1] - K[0][1] * K[2][0]) / det;
  inv[2][2] = (K[0][0] * K[1][1] - K[0][1] * K[1][0]) / det;
  K = inv;
  return true;
}

void MATVEC3(Vec3& Y, const Mat3& A, const Vec3& X) {
  for (int i = 0; i < 3; ++i) Y[i] = A[i][0] * X[0] + A[i][1] * X[1] + A[i][2] * X[2];
}

void MMUL3(double* C, const double* A, const double* B, int N) {
  for (int k = 1; k <= N; ++k)
    for (int i = 1; i <= 3; ++i) {
      double s = 0.0;
      // C(i, k) is written while later rows still read column k of B, so C aliasing B would
      // corrupt the product.
      for (int j = 1; j <= 3; ++j) s += A[(i - 1) + 3 * (j - 1)] * B[(j - 1) + 3 * (k - 1)];
      C[(i - 1) + 3 * (k - 1)] = s;
    }
}

}  // namespace korva
