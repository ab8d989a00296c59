// Transfer of a pile between the cap origin, its head and its own axes: the
// 6 x 6 matrices of the three-dimensional analysis and the 3 x 3 transfer of
// the plane analysis.
//
// Three-dimensional analysis:
// Global axes: X vertical, positive downward (with depth), Y and Z
// horizontal, right-handed. Displacement 6-vectors: translations along X, Y,
// Z (length), rotations about X, Y, Z (rad); force 6-vectors: forces along
// X, Y, Z, moments about X, Y, Z. Pile axes: 1 along the pile from the head
// toward the tip, 2 lateral in the vertical plane through the pile axis, 3
// lateral and horizontal:
//   e1 = (sin b, cos b cos a, cos b sin a)
//   e2 = (-cos b, sin b cos a, sin b sin a)
//   e3 = (0, -sin a, cos a)
// with b = BETA (rad, the angle of the pile axis to the horizontal plane,
// pi/2 for a vertical pile) and a = ALPHA (rad, the direction of the pile's
// horizontal projection, from +Y toward +Z; for a vertical pile it turns the
// two bending planes about the pile axis).
#pragma once

#include "model/algebra.h"

namespace korva {

// The four 6 x 6 matrices of pile slot IPILE (1..NPILES, or NPILES + 1 for
// the embedded cap), stored by columns (model/algebra.h), every element
// written:
//   T   head displacement = T x cap displacement at the origin (the rotation
//       carried unchanged, the translation gains rotation x head position);
//   TT  transpose of T: force at the origin = TT x force at the head;
//   R   vector in pile axes -> global axes (block diagonal, columns e1 e2 e3);
//   RT  transpose of R: global -> pile axes.
// Reads CorX, CorY, CorZ (head position relative to the cap origin, length)
// and ALPHA, BETA (rad). Cannot fail; safe inside the parallel pile loops.
void PTRANS(int IPILE, Mat6& TT, Mat6& T, Mat6& R, Mat6& RT);

// Position terms of the rigid-body transfer to a point P = (X, Y, Z) of the
// cap: fills rows 1-3, columns 4-6 of T (T(1,5) = Z, T(1,6) = -Y, T(2,4) = -Z,
// T(2,6) = X, T(3,4) = Y, T(3,5) = -X) and leaves every other element as it
// stands.
void rigidArm(const double P[3], Mat6& T);

// Plane analysis: the transformation T[row][col] of pile IPILE from
// pile-axis forces (axial, lateral, moment) to cap-origin forces (vertical,
// horizontal, moment), from its batter and head coordinates.
Mat3 pileTransform2D(int IPILE);

// Plane transfer of pile IPILE, 3 x 3 by columns: B carries forces at the
// head in pile axes (axial, lateral, moment) to forces at the cap origin
// (vertical, horizontal, moment); A = B transposed carries the cap
// displacement at the origin to the head displacements in pile axes. The
// matrices of the plane pile force sum.
void PTRANS2D(int IPILE, double B[9], double A[9]);

}  // namespace korva
