#include "model/algebra.h"

namespace korva {

void MMUL6(double* C, const double* A, const double* B, const int& N) {
  for (int j = 0; j < N; ++j) {
    double b[6];
    for (int k = 0; k < 6; ++k) b[k] = B[6 * j + k];
    for (int i = 0; i < 6; ++i) {
      double s = 0.0;
      for (int k = 0; k < 6; ++k) s += A[i + 6 * k] * b[k];
      C[6 * j + i] = s;
    }
  }
}

namespace {

void matVec(double* Y, const double* A, const double* X, int n) {
  for (int i = 0; i < n; ++i) Y[i] = 0.0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) Y[i] += A[i + n * j] * X[j];
}

}  // namespace

void MATVEC6(Vec6& Y, const Mat6& A, const Vec6& X) { matVec(Y.data(), A.data(), X.data(), 6); }

void MATVEC12(double Y[12], const double A[144], const double X[12]) { matVec(Y, A, X, 12); }

void UPDMIN(double& A, const double& B) {
  if (A > B) A = B;
}

void UPDMAX(double& A, const double& B) {
  if (B > A) A = B;
}

}  // namespace korva
