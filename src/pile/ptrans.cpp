/*
 * Builds the transfer matrices of a pile from its head position and angles, read from the working
 * tables. PTRANS clears all four 6 x 6 matrices, puts the rotation block twice in R and RT, and
 * makes T the identity plus the rigid arm, with TT its transpose; PTRANS2D stores the plane
 * transfer of pileTransform2D by columns in B and transposed in A.
 */
#include "pile/ptrans.h"

#include <cmath>

#include "model/working.h"

namespace korva {

void rigidArm(const double P[3], Mat6& T) {
  T[ix6(1, 5)] = P[2];
  T[ix6(1, 6)] = -P[1];
  T[ix6(2, 4)] = -P[2];
  T[ix6(2, 6)] = P[0];
  T[ix6(3, 4)] = P[1];
  T[ix6(3, 5)] = -P[0];
}

void PTRANS(int IPILE, Mat6& TT, Mat6& T, Mat6& R, Mat6& RT) {
  // Cleared first because the loops and rigidArm write only some elements.
  for (int k = 0; k < 36; ++k) TT[k] = T[k] = R[k] = RT[k] = 0.0;
  const double sa = std::sin(ALPHA(IPILE)), ca = std::cos(ALPHA(IPILE));
  const double sb = std::sin(BETA(IPILE)), cb = std::cos(BETA(IPILE));
  // Columns e1, e2, e3 of the rotation from pile axes to global axes.
  const double r3[3][3] = {{sb, -cb, 0.0}, {cb * ca, sb * ca, -sa}, {cb * sa, sb * sa, ca}};
  // blk 0 and 3 put the same rotation on translations and rotations.
  for (int blk = 0; blk <= 3; blk += 3)
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        R[ix6(blk + i, blk + j)] = r3[i - 1][j - 1];
        RT[ix6(blk + j, blk + i)] = r3[i - 1][j - 1];
      }
  for (int i = 1; i <= 6; ++i) T[ix6(i, i)] = TT[ix6(i, i)] = 1.0;
  const double head[3] = {CorX(IPILE), CorY(IPILE), CorZ(IPILE)};
  rigidArm(head, T);
  for (int i = 1; i <= 3; ++i)
    for (int j = 4; j <= 6; ++j) TT[ix6(j, i)] = T[ix6(i, j)];
}

Mat3 pileTransform2D(int IPILE) {
  const double s = std::sin(BATTER(IPILE)), c = std::cos(BATTER(IPILE));
  const double x = XHEAD(IPILE), y = YHEAD(IPILE);
  // The third row turns axial and lateral head forces into moment about the cap origin through the
  // head's x and y.
  return Mat3{{{c, -s, 0.0}, {s, c, 0.0}, {x * s - y * c, x * c + y * s, 1.0}}};
}

void PTRANS2D(int IPILE, double B[9], double A[9]) {
  const Mat3 T = pileTransform2D(IPILE);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      B[(i - 1) + 3 * (j - 1)] = T[i - 1][j - 1];
      A[(j - 1) + 3 * (i - 1)] = T[i - 1][j - 1];
    }
}

}  // namespace korva
