// Passive resistance of an embedded pile cap in the three-dimensional
// analysis as an equivalent lateral load (KCAPOPT > 0, KCAPEMB = 0): the soil
// in front of the embedded part of the cap pushes back with a pressure that
// grows linearly from 0 at the ground surface to the reaction per length
// that the piles' p-y curves give at the cap bottom. The cap solution adds
// the load and its derivative to the pile sums in every iteration.
//
// Cap vectors at the origin as in pile/pileresp.h: translations along
// X (vertical, positive downward), Y, Z (length), rotations about X, Y, Z
// (rad); forces then moments (force, force x length); units of IUNITS.
// Matrices stored by columns, J(i, j) = dP(i) / dU(j).
//
// Both run on the calling thread of the cap solution; the parallel work is
// in the pile-force sums they run (FVEC).
#pragma once

#include "model/algebra.h"

namespace korva {

// P the passive resistance at the origin for the cap displacement U. It
// runs the pile-force sum FVEC at U (result discarded; ISTAT handed on and
// not tested here), so that the piles' p-y evaluations leave their ground X
// (REFGROUND) and the reaction per length at their heads for the cap width
// (CAPRES); with g and pB their means over the piles, the cap bottom taken
// at the head X of the last pile: a cap bottom more than 1.0E-6 below the
// ground carries the trapezoid of pressures over the embedded height (the
// cap thickness XX at most), the force Fp and its moment Mp about the
// origin. Fp is shared between Y and Z in proportion to |U2| and |U3| (not
// by the direction cosines), each part against its displacement:
// P2 = -sign(U2) ry Fp, P3 = -sign(U3) rz Fp, P5 = -sign(U3) rz Mp,
// P6 = sign(U2) ry Mp; P1 = P4 = 0, and all of P is 0 when |U2| + |U3| is
// not above 1.0E-14. Stores CAPDEFL = sqrt(U2^2 + U3^2), the lateral cap
// deflection at which the user-input p-y curves read the cap in the next
// pile-force sum (kept across cases and combinations). P and U may be one
// array.
void CAPPASF(Vec6& P, const Vec6& U, int& ISTAT);

// J the derivative of CAPPASF at U by central differences (centralDiff6,
// steps 1.0E-7, or 2.54E-9 m when IUNITS is 2, on the translations and
// 1.0E-11 rad on the rotations, single precision), not symmetrised; U is
// not changed. Twelve CAPPASF calls, ISTAT handed on to each; the last
// leaves CAPDEFL at its value for U.
void CAPPASK(Mat6& J, const Vec6& U, int& ISTAT);

}  // namespace korva
