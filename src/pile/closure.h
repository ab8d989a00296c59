// The closure a cap's Newton iteration asks of the piles' lateral solutions
// (TOLFINE of lateral/llpsol.h and lateral/llpsol2d.h), for the rigid caps
// (plane and three-dimensional) and the flexible cap alike.
//
// A cap converges on the size of its corrections relative to its movement
// (TOLCAP of the case, the plate's own tolerance), while a pile solution
// closes to the case's absolute TOLPIL (length): a pile closed at TOLPIL
// leaves its head forces rough by what TOLPIL lets its deflections move, and
// where that roughness is not small against the cap's movement the cap's
// corrections stop falling at it and cycle. A pile then closes on, past
// TOLPIL, to a fraction of the cap's tolerance times the cap's movement,
// each cap with its own measure of that movement: the rigid cap the movement
// of its farthest pile head over the load step so far (rigidCapMove), the
// plate its largest nodal translation.
#pragma once

#include "model/algebra.h"

namespace korva {

// The closure (length) of a pile solution inside an iteration of a cap whose
// relative tolerance is TOL and whose movement, by its own measure, is MOVE
// (length): FRAC x TOL x MOVE. A pile solution takes a value no finer than
// TOLPIL, or 0 (a cap that has not moved yet), as TOLPIL alone.
double pileClosure(double TOL, double MOVE, double FRAC);

// The rigid cap's measure of its movement DU (at the cap origin, in the
// order of the cap's displacement vector): the most it can move a pile head,
// its translation (length) plus its rotation (rad) times LARM, the distance
// of the farthest pile head from the origin. A twist without translation
// moves the heads as much as a translation of the twist times LARM. The
// three-dimensional cap: translations along X, Y, Z, rotations about X, Y,
// Z; the plane cap: vertical, horizontal, rotation in the plane.
double rigidCapMove(const Vec6& DU, double LARM);
double rigidCapMove(const Vec3& DU, double LARM);

// The fraction of TOLCAP times the rigid cap's movement that the piles close
// to where the cap's test has come down to their noise: the noise of the
// head forces moves the cap by about as much as it leaves in the pile
// deflections, so a tenth keeps it below what the test accepts.
constexpr double kRigidCapClosure = 0.1;

}  // namespace korva
