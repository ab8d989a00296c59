// The plate's rules for the Newton iteration of a load step: how finely the
// pile solutions behind its tangents close, when an iteration solves with
// the factor of an earlier one (a chord step), when a correction that swings
// about the step's solution is taken at half, and when a step whose
// corrections have stopped falling at the noise of the pile forces stands as
// converged. Each is a small pure rule over the corrections of the step; the
// plate analysis driver (plate/planal.cpp) applies them.
//
// A correction is measured as the driver measures it for its test: D the
// Euclidean norm of its translations (length), R that of its rotations (rad),
// both as the equations gave them unless a rule says otherwise.
#pragma once

#include "pile/closure.h"

namespace korva {

// Whether the solutions behind the pile tangents of the plate's iteration
// ITER of a step (0 its first) close finely (PLRUN.TANFINE), from the
// step's increments so far in CLOSURE (their largest nodal translations,
// CLOSURE.increment) and the case's TOLPIL (PILETOL, length): at the first
// iteration, whose tangent at the last converged state carries the whole
// load increment, and from the first increment within ten times TOLPIL to
// the end of the step (CapStepClosure with AT_NOISE); at TOLPIL in between,
// where the corrections are far above the noise of such a tangent and fall
// as fast on it. Called once an iteration, in order.
bool plateTangentsFine(CapStepClosure& CLOSURE, int ITER, double PILETOL);

// Whether iteration ITER of an attempt (0 its first) solves its equations
// with the factor of the last iteration that formed one (FRSOLV's KEEP): a
// chord step, whose tangent is that of an earlier iterate of the step, from
// the third iteration on where the last correction fell to no more than
// kKeepFall of the one before it (LAST and BEFORE, their translation norms
// as solved, before a relaxation). Newton's corrections fall that fast
// once the tangent has settled, and a chord step with a tangent that close
// still cuts the next correction by about as much for a fraction of the
// cost of a factorisation of a large plate; as soon as a correction falls
// less, the next iteration forms a fresh factor. The first two iterations
// of an attempt always do: the first carries the whole load increment, the
// second the first change of the piles' tangents. A correction taken with a
// kept factor is tested for convergence as any other.
constexpr double kKeepFall = 0.1;
bool keepsFactor(int ITER, double LAST, double BEFORE);

// The Newton corrections of a plate step that swing back and forth about the
// step's solution: the tangent of a pile spring that moves by next to nothing
// (the sideways movement of a raft under a load spread over it, some 1E-10 m)
// may be half what the pile's force does there, and each correction overshoots
// the solution by nearly as much as it was off. Two corrections running whose
// translations point against each other (their cosine below -kTurn) and the
// later no less than kFall of the earlier have swung. Most such swings die away
// by themselves: by some tenths an iteration (a raft's steps of 0.1), or down
// to a swing within the plate's whole movement, where the step stands as
// converged once its corrections stop falling (stalledWithinWholeMovement);
// their corrections are taken whole. One that falls by a percent or two an
// iteration (a raft's first step of 0.002, 1.5 % from 2E-8 m) is still far from
// the tolerance at the iteration limit, and the attempt would fail. So the cure
// waits for the last kCure iterations the attempt may make (MAXITER + 1, two at
// least), enough for it with room to spare (the swinging steps of the rafts
// closed within six iterations of their first relaxed correction): there, from
// the second swung pair running, the correction is taken at kRelax, the
// midpoint of the two states the step swings between, where the swing of the
// step's solution (an overshoot of the factor 2 - 0.015) is left at under a
// hundredth. A relaxed correction is half what the equations ask for and never
// counts as converged. With an iteration limit of kCure or less every swing is
// cured from its second pair.
struct PlateSwing {
  static constexpr double kTurn = 0.9;
  static constexpr double kFall = 0.5;
  static constexpr double kRelax = 0.5;
  static constexpr int kCure = 10;

  int swings = 0;  // pairs of corrections running that swung

  // The correction in hand against the one before it in the attempt: DOT
  // the product of their translations, D and PREV their translation norms
  // (PREV 0: the first correction); ITER the iterations the attempt made
  // before it, MAXITER the deck's iteration limit. True when it is taken at
  // kRelax. Called once a correction, in order.
  bool relaxes(double DOT, double D, double PREV, int ITER, int MAXITER);
};

// Whether a step whose corrections have stopped falling stands as converged at
// iteration ITER (1 its first correction) with its pile tangents closed finely
// (FINE, plateTangentsFine): the noise of the pile forces, which close to the
// plate's whole movement (plstif.h), not to the step's, is then all that moves
// it. A small step moves the plate by little more than that noise, and its
// corrections, measured against the step's own movement, cycle above the
// tolerance however long it iterates, while a larger step through the same
// level passes. From the third correction on, where the last one (D, R) has not
// fallen below the one before (PREVD, PREVR) in either measure, the step has
// converged when it is within the tolerance TOL of the movement of the whole
// load so far: the translations' D against the plate's translation norm W
// (length), and the rotations' R by what they move the plate's points, R times
// its size SIZE (length), against it too (the rotations of a plate under a load
// spread over it are small beside the translations they go with, and a test of
// them against themselves reads the noise alone). A D, R, W or SIZE that is not
// a number never stands.
bool stalledWithinWholeMovement(int ITER, bool FINE, double D, double R, double PREVD, double PREVR,
                                double W, double SIZE, double TOL);

}  // namespace korva
