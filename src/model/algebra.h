// Small arithmetic shared by the cap solutions, the pile solvers, the
// stiffness estimation and the envelopes: the 6 x N and 3 x N matrix
// products, the square matrix-vector products, the in-place matrix inverse
// and the 3 x 3 inverse by the adjugate, the central-difference tangent of a
// 6-vector force and the running extremes.
//
// Matrices are stored by columns: element (i, j) of an n x n matrix, i and j
// from 1, at A[(i - 1) + n (j - 1)].
#pragma once

#include <array>

namespace korva {

// A six-component vector of a cap or a pile head (translations or forces
// along the three axes, then rotations or moments about them) and a 6 x 6
// matrix stored column by column: element (i, j), 1-based, at index
// (i - 1) + 6 (j - 1).
using Vec6 = std::array<double, 6>;
using Mat6 = std::array<double, 36>;

// A three-component vector of a plane cap or pile head (vertical or axial,
// horizontal or lateral, rotation or moment) and a 3 x 3 matrix, T[row][col].
using Mat3 = std::array<std::array<double, 3>, 3>;
using Vec3 = std::array<double, 3>;

// Position of element (i, j) of a 6 x 6 matrix stored by columns.
constexpr int ix6(int i, int j) { return (i - 1) + 6 * (j - 1); }

// C = A B with A 6 x 6 and B, C 6 x N, column-major. Column j of B is read
// whole before column j of C is written, so C may be B.
void MMUL6(double* C, const double* A, const double* B, const int& N);

// Y = A X for a 6 x 6 and a 12 x 12 matrix: Y is cleared, then gains column
// by column A(i, j) X(j), so Y(i) sums its terms in ascending j. Y must not
// be X.
void MATVEC6(Vec6& Y, const Mat6& A, const Vec6& X);
void MATVEC12(double Y[12], const double A[144], const double X[12]);

// Tangent K of a force F(U) at U by central differences: force(F, W) is
// called twelve times, at W = U + ht e(j) for j = 1..6 and then at
// W = U - ht e(j) (ht on the translations j = 1..3, hr on the rotations
// j = 4..6), the shifted component restored after each call, so that a
// force that remembers its previous call sees the same sequence every time.
// K(i, j) = 0.5 (F+(i) - F-(i)) / step(j), all 36 elements, not symmetrised.
// With the force F0 at U and SPREAD given: SPREAD(i, j) = 0.5 (F+(i) +
// F-(i) - 2 F0(i)) / step(j), half the difference of the two one-sided
// slopes, how far the force departs from the central tangent over a step.
template <class Force>
void centralDiff6(Mat6& K, const Vec6& U, double ht, double hr, Force&& force,
                  const Vec6* F0 = nullptr, Mat6* SPREAD = nullptr) {
  Vec6 W = U, fp[6], fm[6];
  for (int j = 0; j < 6; ++j) {
    W[j] = U[j] + (j < 3 ? ht : hr);
    force(fp[j], W);
    W[j] = U[j];
  }
  for (int j = 0; j < 6; ++j) {
    W[j] = U[j] - (j < 3 ? ht : hr);
    force(fm[j], W);
    W[j] = U[j];
  }
  for (int j = 1; j <= 6; ++j) {
    const double step = j <= 3 ? ht : hr;
    for (int i = 1; i <= 6; ++i) K[ix6(i, j)] = 0.5 * (fp[j - 1][i - 1] - fm[j - 1][i - 1]) / step;
    if (F0 == nullptr || SPREAD == nullptr) continue;
    for (int i = 1; i <= 6; ++i)
      (*SPREAD)[ix6(i, j)] =
          0.5 * (fp[j - 1][i - 1] + fm[j - 1][i - 1] - 2.0 * (*F0)[i - 1]) / step;
  }
}

// Largest order MATINV accepts (its pivot bookkeeping has fixed size).
constexpr int MXMATINV = 50;

// Replaces the N x N matrix A (leading dimension LDA) by its inverse, by
// Gauss-Jordan elimination with full pivoting. IERR = 1 when a pivot is
// exactly zero, a column would be pivoted twice, the N x N block holds a
// NaN or an infinity (A is then unchanged) or N exceeds MXMATINV; A is
// otherwise partly reduced and must not be used. N <= 0 leaves A unchanged
// with IERR = 0.
void MATINV(double* A, int N, int LDA, int& IERR);

// Determinant of a 3 x 3 matrix by expansion along the first row.
double det3(const Mat3& K);
// Replaces K by its inverse, the adjugate over the determinant, and returns
// true; returns false with K unchanged when |det| <= 1.0E-14 (singular).
bool invert3(Mat3& K);
// Y = A X.
void MATVEC3(Vec3& Y, const Mat3& A, const Vec3& X);

// C = A B with A 3 x 3 and B, C 3 x N, all by columns (element (i, k) of
// B at B[(i - 1) + 3 (k - 1)]); C must be distinct
// from A and B.
void MMUL3(double* C, const double* A, const double* B, int N);

// Running extremes, the fold of every envelope (model/envelope.h): a
// comparison with a NaN is false, so a NaN in B leaves A unchanged.
inline void UPDMIN(double& A, const double& B) {
  if (A > B) A = B;
}
inline void UPDMAX(double& A, const double& B) {
  if (B > A) A = B;
}

}  // namespace korva
