// The plate's rules for the Newton iteration of a load step: how finely the
// pile solutions behind its tangents close, when an iteration solves with
// the factor of an earlier one (a chord step), how a correction that swings
// about the step's solution is taken once the swing goes on, and when a step
// whose corrections have stopped falling at the noise of the pile forces
// stands as converged. The plate analysis driver (plate/planal.cpp) applies
// them. keepsFactor and stalledWithinWholeMovement are pure: their answer is
// a function of what they are given. plateTangentsFine and PlateSwing keep
// state over the iterations of an attempt (the closure's record of the
// step's increments, which stays fine once it is; the swing's runs of swung
// pairs, its last corrections and whether it was confirmed): each starts
// afresh with the attempt and is called once an iteration, in order.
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
// the solution by nearly as much as it was off; a soft plate on soft piles
// swings alike far above the noise. Two corrections running whose
// translations point against each other (their cosine below -kTurn) and the
// later no less than kFall of the earlier have swung. Most such swings die
// away by themselves, by some tenths an iteration (a raft's steps of 0.1) or
// down to a swing within the plate's whole movement, where the step stands as
// converged once its corrections stop falling (stalledWithinWholeMovement):
// their corrections are taken whole. A swing is confirmed where it goes on,
// wherever in the attempt that is: where it grows, kGrow swung pairs running
// each no smaller than the one before (a dying swing's corrections may rise
// for two at the noise of the piles), or where it holds, kHold swung pairs
// running over which the corrections fell by less than a quarter (kHoldFall:
// a raft's first step of 0.002, 1.5 % an iteration from 2E-8 m, would still be
// far from the tolerance at the iteration limit). From there to the end of
// the attempt each correction that swings against the one before, the one
// that confirmed the swing first, is taken at the fraction Aitken's
// extrapolation of the two gives (dynamic relaxation, Irons & Tuck 1969):
//   w = w' (PREV^2 - DOT) / (D^2 - 2 DOT + PREV^2),
// w' the fraction the correction before was taken at (1: whole), which puts a
// step that swings by a ratio r between two states at the point between them
// (w = 1 / (1 + r) after a whole correction), and at least kRelaxMin (a
// correction that leaps some tens of times the one before tells little of
// where the solution lies). The other corrections are taken whole. A relaxed
// correction is a part of what the equations ask for and never counts as
// converged: the step converges on a whole correction, whose size is the
// distance to the step's solution as the tangent measures it.
struct PlateSwing {
  static constexpr double kTurn = 0.9;
  static constexpr double kFall = 0.5;
  static constexpr int kGrow = 3;
  static constexpr int kHold = 12;
  static constexpr double kHoldFall = 0.75;
  static constexpr double kRelaxMin = 0.1;

  int swings = 0;             // pairs of corrections running that swung
  int grows = 0;              // of them, running, whose later correction is no smaller
  bool confirmed = false;     // the swing went on: it is cured to the end of the attempt
  double taken = 1.0;         // the fraction the last correction was taken at
  int corrections = 0;        // corrections of the attempt so far
  double recent[kHold] = {};  // translation norms of the last kHold corrections, as solved

  // The fraction at which the correction in hand is taken (1: whole), from
  // DOT the product of its translations and those of the correction before it
  // in the attempt, D and PREV their translation norms (PREV 0: the first
  // correction), all as the equations gave them. Called once a correction,
  // in order.
  double fraction(double DOT, double D, double PREV);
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
