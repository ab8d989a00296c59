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

// The closure of the piles iteration by iteration within one load step of a
// cap: a rigid cap, or the solutions behind the plate's pile tangents (the
// plate measures an increment by its largest nodal translation and closes
// finely to its own closures, plate/plstif.h). A pile solution closed at
// TOLPIL, which starts from the same soil moduli whatever the iterate before,
// is a smooth function of its head movement wherever it takes as many solves
// to close, and the cap's Newton iteration converges on it at its own rate:
// only where an iterate crosses to another count of solves does it jump, by
// what TOLPIL leaves unsolved. A step whose movement is not large against
// that (a small load increment) then stops falling at it: its increments, two
// running, no longer halve and stay within kNoiseReach times TOLPIL. From
// there to the end of the step the piles close on to the finest closure (the
// rigid cap's kRigidCapClosure x TOLCAP x the step's head movement), where
// the noise is below what the cap's test accepts. Steps that converge at
// TOLPIL keep it in every iteration: a closure that changes between
// iterations moves the force sum by its own noise, which the next increment
// would carry, so the step changes it only once.
struct CapStepClosure {
  // An increment within this many times TOLPIL may be the piles' noise,
  static constexpr double kNoiseReach = 10.0;
  // and the increments have stopped falling when the last is no smaller
  // than this fraction of the one before.
  static constexpr double kStall = 0.5;

  double last = 0.0;    // head movement of the last increment of the step
  double before = 0.0;  // and of the one before it
  int increments = 0;   // increments of the step so far
  int stalled = 0;      // increments running that stopped falling at the noise
  bool fine = false;    // the piles close to the finest to the end of the step

  // A new step attempt: its first iteration closes at TOLPIL.
  void startStep();
  // Whether the iteration in hand closes its piles finely, from the
  // increments so far and the case's TOLPIL (PILETOL, length): the rule
  // alone, for a cap with a finest closure of its own. AT_NOISE: fine from
  // the first increment within the noise, without waiting for a stall (the
  // plate's pile tangents: its pile forces close finely in every iteration,
  // so its corrections do not stall at the noise of TOLPIL but fall on at
  // the rate a tangent of piles closed at TOLPIL gives them).
  bool closesFinely(double PILETOL, bool AT_NOISE = false);
  // The closure for the iteration in hand from the increments so far, MOVE
  // the step's head movement so far (rigidCapMove), TOLCAP and TOLPIL of the
  // case (0: TOLPIL).
  double next(double MOVE, double TOLCAP, double TOLPIL);
  // The movement (the rigid cap's head movement, the plate's largest nodal
  // translation) of the increment the iteration made.
  void increment(double MOVE);
};

}  // namespace korva
