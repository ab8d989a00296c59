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

void UPDMIN(double& A, const double& B) {
  if (A > B) A = B;
}

void UPDMAX(double& A, const double& B) {
  if (B > A) A = B;
}

}  // namespace korva
