// Small arithmetic shared by the cap solutions and the envelopes: the 6 x N
// matrix product and the running extremes.
#pragma once

#include <array>

namespace korva {

// A six-component vector of a cap or a pile head (translations or forces
// along the three axes, then rotations or moments about them) and a 6 x 6
// matrix stored column by column: element (i, j), 1-based, at index
// (i - 1) + 6 (j - 1).
using Vec6 = std::array<double, 6>;
using Mat6 = std::array<double, 36>;

// C = A B with A 6 x 6 and B, C 6 x N, column-major. Column j of B is read
// whole before column j of C is written, so C may be B.
void MMUL6(double* C, const double* A, const double* B, const int& N);

// Running extremes; a NaN in B leaves A unchanged.
void UPDMIN(double& A, const double& B);
void UPDMAX(double& A, const double& B);

}  // namespace korva
