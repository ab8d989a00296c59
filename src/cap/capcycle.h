// The rigid caps' rules for a load step whose Newton corrections stop
// falling or run away: the damping of corrections that cycle between a few
// states, what a step that reaches its iteration limit may stand at (its
// last iterate where its last corrections lie within the piles' noise, its
// best iterate where that lies within the noise or within the resolution of
// the pile solutions, measured from the spread of the tangent), and the
// line search of a correction that runs away. Both rigid cap solutions apply
// them, each where its own comment says: the plane one (cap/capsol2d.cpp)
// all of them, the three-dimensional one (cap/capsol.cpp) all but the line
// search. Each rule is a small function of the step's corrections (and of
// its tangent, for the resolution); two records keep what a step has seen
// so far, the damping (CapCycleDamping) and the best iterate
// (CapBestIterate), each started afresh at every attempt of a step.
//
// Corrections are measured as they move the farthest pile head: the
// translations (length) and the rotations (rad) times LARM, the distance of
// that head from the cap origin (length).
#pragma once

#include <cmath>

#include "model/algebra.h"
#include "pile/closure.h"

namespace korva {

// A cap correction as it moves the farthest pile head (length): the
// translations, then the rotations times LARM. The plane cap's vertical,
// horizontal and rotation fill the first three, the rest stay zero; the
// three-dimensional cap's translations along X, Y, Z and rotations about
// X, Y, Z fill all six.
using HeadMove = std::array<double, 6>;
HeadMove headMove(const Vec3& DU, double LARM);
HeadMove headMove(const Vec6& DU, double LARM);

// Whether the n corrections d[0 .. n-1] (the latest first) close a cycle:
// the last p of them, for some p from 2 to n, take the cap back to within
// kReturn of the longest of them of where they started (the iterates
// returned to one they had left p iterations before). Over two corrections
// (n = 2): whether the latest turns the one before back, taking the cap to
// within kReturn of the longer of the two of where that one started (d[0]
// close to -d[1]; the iterates turned about a state between them).
bool cycleCloses(const HeadMove d[], int n);

// Whether the latest correction swings the one before back at least as far
// as that one started: along the line of the one before, reversed, and no
// shorter than (1 - kReturn) of it, off that line by no more than kReturn of
// its own length. The iterates then move apart about a state between them,
// or hold their distance from it: a Newton iteration on a cube root doubles
// its distance from the root at every correction, with the sign changed, a
// growing cycle that never returns to where it was.
bool swingsBack(const HeadMove& latest, const HeadMove& before);

// Whether the latest correction turns the one before back along its line,
// no shorter than SHORTEST of it and off that line by no more than kReturn
// of its own length: swingsBack at SHORTEST 1 - kReturn. Corrections that
// alternate and shrink by less than a fifth a turn (kSlowAlternation) fall
// by a millionth only in sixty or more iterations, and in a group of piles
// carried by moving soft clay they spiral in and are thrown out again by
// the cusp of the curves at the answer (seen in two rows of two under 1/800
// of a movement of 0.05 in, an alternation shrinking 5 to 9 % a turn thrown
// out every 20 to 30 iterations, to the limit of the step solved again);
// half of such a correction lands near the state the alternation
// surrounds. Most damped steps that converge alternate so for a while, so
// such alternations count as swings only on a step solved once more where
// its attempt solved again failed so (solveAgainAfterCycle).
bool alternates(const HeadMove& latest, const HeadMove& before, double SHORTEST);

// Damping of the Newton corrections of one load step (a damped Newton
// iteration). Where the force sum bends sharply within a correction, the
// tangent at the iterate (or the plane cap's tangent by central
// differences, a secant over its difference steps) sends every correction
// past the answer by as much as it started from: the iterates cycle between
// a few states and the cycle keeps its amplitude for ever. So the first
// steps of a small load increment, whose lateral movement sits where the
// p-y curves rise steepest from zero, far less than a difference step; a
// group near its axial capacity, whose piles' axial curves turn between the
// iterates; and a pile carried by moving soft clay, whose deflection
// relative to its soil starts near zero, where the curve's secant modulus
// has no bound and its reaction rises as the cube root of the deflection
// (a Newton iteration on a cube root doubles its distance from the root at
// every step, with the sign changed). From the moment such a cycle is
// seen the cap takes its corrections relaxed, halved at every further turn
// of it, which leaves the answer where the residual vanishes and turns the
// cycle into a fall. A turn counts from the third iteration of a step, and
// only where it is not the piles' noise:
// - with the piles closed to the finest (the step closure's fine), a
//   correction that turns the one before back (cycleCloses over two), two
//   running;
// - with the piles at TOLPIL, a correction that moves the farthest head by
//   more than the noise reach (CapStepClosure::kNoiseReach x TOLPIL) and
//   closes a cycle of up to kLongestCycle corrections (cycleCloses), six
//   running: a step that settles by itself can bounce across a bend of the
//   curves for a few iterations and leave it (three turns running at most
//   in the decks of the tests), while a settled cycle holds to the
//   iteration limit, its return ever closer.
// A step that converges without cycling takes its corrections whole. A
// damping not armed watches the same turns and takes every correction
// whole: the three-dimensional cap, whose tangent the piles assemble at the
// iterate, can bounce in a cycle for tens of iterations and still leave it
// by itself (a cycle whose amplitude falls a percent or two an iteration,
// the fall then quickening, or one that holds its amplitude, even grows, for
// tens of iterations and then leaves: seen in a pile carried by moving soft
// clay at 45 degrees, a cycle of 1.33 in held from the 23rd iteration to
// the 51st, the step converging at the 60th), so it arms the damping only
// to solve again a step whose cycle held to the iteration limit (seen), or
// whose turns held their amplitude closely enough to be confirmed
// (watchHold), which ends the attempt there.
//
// A swing (swingsBack) above the noise counts toward seen as a turn does.
// A step that failed with a cycle or a swing seen is solved again at the
// same load (AGAIN), and there, beside the turns, a swing halves the
// fraction too, and a turn is judged among the corrections taken at the
// present fraction alone: a halving starts the history of corrections
// afresh (the turns and swings running carry on: the first turn or swing
// judged at the new fraction halves it again). A cycle
// whose iterates grow never closes, and the corrections of a cycle before a
// halving moved the cap by twice as much of themselves as the ones after,
// so that with them a fall of the damped iterates toward the answer reads
// as more turns: the fraction halves on, to 1/128 where a pile moves with
// its soft clay, and the step creeps to its limit by two parts in a hundred
// an iteration. The first attempt of a step counts as ever (the plane cap's
// damped steps of a group near its axial capacity converge so), until a
// step of the case has been solved again: the later steps then take the
// rules of the step solved again from their start, armed.
struct CapCycleDamping {
  static constexpr double kReturn = 0.05;
  static constexpr int kTurnsAtNoise = 2;
  static constexpr int kTurnsAboveNoise = 6;
  static constexpr int kLongestCycle = 8;
  static constexpr int kHeldSwings = 10;
  static constexpr double kHeldBand = 0.02;
  static constexpr double kSlowAlternation = 0.8;

  // The last corrections as they move the farthest head, the latest first.
  HeadMove past[kLongestCycle] = {};
  int stored = 0;         // corrections in past (solved again: since the last halving)
  int turns = 0;          // turns running up to the last correction
  int turnsOrSwings = 0;  // turns or swings running
  double relax = 1.0;     // the fraction of the correction the cap takes
  bool armed = true;      // a cycle seen relaxes the corrections
  bool again = false;     // the step is solved again
  bool seen = false;      // the turns or swings reached the rule's count, or a held cycle
  // Solved again: alternations no shorter than kSlowAlternation of the one
  // before running (alternates), whether they reached kTurnsAboveNoise, and
  // whether they count as swings.
  int alternations = 0;
  bool alternated = false;
  bool alternating = false;
  // Not armed: the lengths of the last kHeldSwings + 1 corrections (the
  // latest first), the turns running among them that hold the cycle, and
  // whether the attempt's cycle is confirmed (see watchHold).
  double amplitude[kHeldSwings + 1] = {};
  int held = 0;
  bool confirmed = false;

  // A new step attempt: its corrections are taken whole until a cycle is
  // seen, and relaxed from there where ARMED; AGAIN: the attempt solves a
  // step again that failed with a cycle or a swing seen.
  // ALTERNATING: the step is solved once more after its attempt solved again
  // failed with an alternation seen (alternated); slow alternations then
  // count as swings.
  void startStep(bool ARMED = true, bool AGAIN = false, bool ALTERNATING = false);
  // The fraction of the Newton correction DU that the cap takes in
  // iteration ITER of the step: 1 or a power of one half. DU in the cap's
  // components (plane: vertical, horizontal, rotation; three-dimensional:
  // translations along and rotations about X, Y, Z); fine: the piles close
  // to the finest in this iteration; TOLPIL the piles' closure of the case
  // (length).
  double next(const Vec3& DU, double LARM, int ITER, bool fine, double TOLPIL);
  double next(const Vec6& DU, double LARM, int ITER, bool fine, double TOLPIL);

 private:
  // The rule itself, for the correction d as it moves the farthest head and
  // the most it moves a head, move (rigidCapMove).
  double take(const HeadMove& d, double move, int ITER, bool fine, double TOLPIL);
  // A damping not armed confirms the cycle of its attempt (confirmed, and
  // seen with it) where kHeldSwings corrections running, each above the
  // piles' noise (aboveNoise, from the third iteration), turn the one
  // before back (cycleCloses over two) and the lengths of these corrections
  // and of the one they turned lie within kHeldBand of one another: the
  // iterates swing about a state between them and hold their amplitude, a
  // cycle that the undamped corrections never leave (seen holding 0.94 in
  // within half a percent from the 6th iteration to the iteration limit in a
  // pile carried by moving soft clay). A cycle that leaves by itself does not
  // hold so: its amplitude falls a percent or two an iteration (in battered
  // rows near the group's axial capacity, 2.9E-4 to 1.4E-4 in over 27
  // iterations before it quickens and converges), or it turns among its
  // states irregularly; of some 10,000 three-dimensional step attempts
  // that converged (piles in moving clay, battered rows), none held ten turns
  // within five percent, or six within two.
  void watchHold(const HeadMove& d, bool aboveNoise);
};

struct CapSteps;

// What a case's steps have needed so far: a step solved again after a
// cycle (its later steps take the rules of a step solved again from their
// start), and a step solved once more counting slow alternations as swings
// (its later steps take that too).
struct CapRetries {
  bool solvedAgain = false;
  bool alternating = false;
};

// Whether a step attempt that FAILED is solved once more at the same load
// with its corrections damped (the plane and the three-dimensional cap
// alike): where its corrections cycled or swung (DAMPING.seen) and it did not
// already take the rules of a step solved again from its start (it would
// fail the same way again); or, where it did, its corrections alternated
// slowly (alternated) and did not already count such alternations as
// swings. Then the runtime file says so, RETRIES records it (the case's
// later steps take those rules from their start), the solution goes back to
// the state the step started from (RESTORESTEP) and starts the step afresh
// (STARTSTEP, which arms DAMPING from RETRIES), with no pile named unclosed
// and the iteration count of STEPS at 0: the caller then iterates the step
// again.
bool solveAgainAfterCycle(bool FAILED, const CapCycleDamping& DAMPING, CapRetries& RETRIES,
                          CapSteps& STEPS, void* state, void (*RESTORESTEP)(void*),
                          void (*STARTSTEP)(void*));

// The fraction of a cap's difference steps (translations H, length, and
// the rotations': the plane cap's tangent, the piles' head tangents of the
// three-dimensional cap) over which a step solved again (AGAIN above)
// differences its tangent once its corrections are damped: MOVE, the head
// movement of its last Newton correction (length, rigidCapMove, whole), over
// H, never above 1 and never below the noise reach of the piles' closure in
// the iteration (CLOSURE, length: TOLPIL, or the finer closure of the step),
// CapStepClosure::kNoiseReach x CLOSURE, over H. A tangent differenced over
// a step wider than the bend of the force sum it must follow is the secant
// of that bend: where the bend is a cube root's cusp (a pile moving with its
// soft clay under a movement of hundredths of an inch, whose deflections
// relative to the soil stay below a millionth of an inch), the secant sends
// every correction past the answer by as much as the difference step is
// wider than the distance to it, and the damped corrections settle in a
// cycle of about half the difference step that no halving undoes (its
// corrections shrink by the square root of the fraction); differenced over
// the corrections themselves the tangent follows the bend down to the
// answer.
double tangentStepScale(double MOVE, double H, double CLOSURE);

// The correction DU of n components, and the cap part of a point system's
// solution DDUV with it where given (not null), taken at the fraction RELAX
// that the damping gives; untouched at 1.
void relaxCorrection(double RELAX, double* DU, double* DDUV, int n);

// Whether a step that has reached its iteration limit has come down to what
// the cap's differenced tangent can resolve through the piles' noise: each
// of its last two corrections moved the farthest head (closure.last,
// closure.before) by no more than the noise reach of the piles,
// CapStepClosure::kNoiseReach x TOLPIL, or than TOLCAP times WHOLE, the
// cap's movement under the whole load so far (rigidCapMove of the cap's
// displacement; what a single step from rest to this load would accept),
// whichever is larger, whatever the closure the piles took (TOLPIL, or
// finer once the step's increments stalled: a step whose corrections cycle
// among a few sizes within the noise never stalls two running, and its
// piles stay at TOLPIL). Such a step stands as converged at its last
// iterate: the first steps of a small load increment move the heads
// sideways by less than TOLPIL, and their iterates wander there (or cycle,
// through five corrections below TOLPIL, seen in battered rows near the
// group's axial capacity in steps of 2E-3 of the load), each an answer at
// that load to within the piles' noise, never passing the test against the
// step's own movement; the next step solves its equilibrium afresh from
// there.
bool lastCorrectionsWithinPileNoise(const CapStepClosure& closure, double TOLPIL, double TOLCAP,
                                    double WHOLE);

// Whether a step that has reached its iteration limit with its corrections
// damped (RELAX, the damping's fraction, below 1) wanders within the piles'
// noise: each of its last two corrections moved the farthest head by no
// more than kDampedReach times the reach of lastCorrectionsWithinPileNoise,
// whatever the closure. The damping takes at most half of every correction,
// so the cap's own iterates then move by no more than that reach: the noise
// of the pile forces, through the differenced tangent, can make whole
// corrections of a little more than ten times TOLPIL (1.0 to 1.4E-4 in at
// TOLPIL 1E-5, seen in battered rows near the group's axial capacity), or
// of a little more than TOLCAP times the whole movement however finely the
// piles close (3.5E-6 in at TOLPIL 3E-7 and below in the same rows, whose
// axial curves turn within a difference step of the tangent), the iterates
// staying within that of one another to the iteration limit. Such a step
// stands as converged at its last iterate. A step never damped is judged
// by lastCorrectionsWithinPileNoise alone.
struct CapDampedWander {
  static constexpr double kDampedReach = 2.0;
};
bool dampedWanderWithinPileNoise(const CapStepClosure& closure, double RELAX, double TOLPIL,
                                 double TOLCAP, double WHOLE);

// Whether a step that has reached its iteration limit, judged by the two
// rules above to be neither within the piles' noise nor wandering within
// it, has met an iterate whose Newton correction moved the farthest head by
// BEST, the least of the step from its second iteration on, within
// CapDampedWander::kDampedReach times the reach of
// lastCorrectionsWithinPileNoise, whatever the closure. Such an iterate is
// an answer at that load to within the piles' noise, and the step stands
// there where its failure would end the stepping (limitStand). Near the
// group's axial capacity, where the cap's vertical
// stiffness has nearly gone, the noise of the pile forces through the
// differenced tangent moves the cap by more than the noise reach: a settled
// step's corrections leap now and then to several times it (to 4E-5 in in
// battered rows at 0.96 of their load with the piles closed to 3E-7 in),
// so that the last two corrections at the limit miss it by chance; and
// with the piles at TOLPIL they cycle through ten corrections of 11 to 24
// times TOLPIL, too many to count as a cycle (in the same rows at 0.915 of
// their load in steps of 1E-3), the least of them within twice the reach.
bool bestIterateWithinPileNoise(double BEST, double TOLPIL, double TOLCAP, double WHOLE);

// The resolution of the pile solutions at an iterate, as the cap's Newton
// correction sees it (length): the most that the spread of the tangent over
// one of its difference steps moves the farthest head through the tangent.
// A tangent by central differences holds the mean of the two one-sided
// slopes over each step; its spread is half their difference,
// SPREAD(:, j) = (F(U + h e_j) + F(U - h e_j) - 2 F(U)) / (2 h), the
// difference step h being HT on the translations and HR on the rotations.
// Where the force sum bends within a step (a pile's axial curve turning
// between its difference states, a group near its axial capacity) or carries
// the noise of the piles' closures, the force sum departs from the tangent by
// SPREAD(:, j) h over the step, and every correction computed from that
// tangent is rough by what KINV, the inverted tangent, makes of it: the
// corrections of such a step come down to that movement and wander there,
// however finely the piles close (3 to 6E-6 in at the farthest head, seen in
// battered rows near the group's axial capacity with the plane tangent's
// steps of 1E-5 in, 2 to 6E-7 in with the three-dimensional piles' own
// steps of 1E-7 in, at every TOLPIL from 1E-8 and TOLCAP from 1E-6 down,
// where the test against the step's movement asks for 1E-9 in). Plane:
// KINV and SPREAD 3 x 3 (vertical, horizontal, rotation); three-dimensional:
// 6 x 6 by columns.
double pileResolution(const Mat3& KINV, const Mat3& SPREAD, double HT, double HR, double LARM);
double pileResolution(const Mat6& KINV, const Mat6& SPREAD, double HT, double HR, double LARM);

// Whether the corrections of a step have stopped falling: the last no
// smaller than CapStepClosure::kStall of the one before. A Newton iteration
// that converges makes every correction a fraction of the one before, and
// never comes to its piles' resolution; so the resolution is measured only
// from the iteration after its corrections stopped falling, and only where
// the step's failure would end the stepping, the only step it can serve.
bool correctionsStoppedFalling(const CapStepClosure& closure);

// Whether a step at its iteration limit has met an iterate whose Newton
// correction moved the farthest head by BEST within
// CapDampedWander::kDampedReach times the piles' resolution there: the
// reach of lastCorrectionsWithinPileNoise, or RESOLUTION, the resolution
// measured at that iterate (pileResolution), whichever is larger (a
// RESOLUTION that is infinite or no number counts as none). Such an
// iterate is an answer at that load to within what the pile solutions
// resolve, and its own correction bounds its distance from the answer.
bool bestIterateWithinPileResolution(double BEST, double RESOLUTION, double TOLPIL, double TOLCAP,
                                     double WHOLE);

// The best iterate of a step so far (the Newton correction that moved the
// farthest head least, from the step's second iteration on): that movement
// (length, infinite before any), the piles' resolution measured there
// (length, 0 where it was not measured) and the iteration.
struct CapBestIterate {
  double move = HUGE_VAL;
  double resolution = 0.0;
  int iteration = 0;
  // Takes the iterate of iteration ITER, whose whole correction moves the
  // farthest head by MOVE, where the piles' resolution is RESOLUTION, when
  // it is better than the best so far; true then.
  bool keep(double MOVE, double RESOLUTION, int ITER);
};

// What a step that has reached its iteration limit stands at: nothing (it
// fails), its last iterate, its best iterate within the piles' noise, or its
// best iterate within the measured resolution of the pile solutions where
// the noise and TOLCAP alone would not take it.
enum class LimitStand { Fails, LastIterate, BestIterate, Resolution };

// The rule for a step at its iteration limit whose closure, damping's
// fraction RELAX and best iterate are given, TOLPIL and TOLCAP of the case
// and WHOLE the cap's movement under the whole load so far. The last
// iterate stands by lastCorrectionsWithinPileNoise or
// dampedWanderWithinPileNoise; only where LASTCHANCE, the step's failure
// would end the stepping short of the full load (its increment cannot be
// halved), the best iterate stands by bestIterateWithinPileNoise or, failing
// that, by bestIterateWithinPileResolution. So a step that the halving
// solves is halved as before, and a case that would end short reaches on at
// what its piles resolve.
LimitStand limitStand(const CapStepClosure& closure, double RELAX, const CapBestIterate& best,
                      double TOLPIL, double TOLCAP, double WHOLE, bool LASTCHANCE);

// Whether the Newton correction that moves the farthest head by MOVE
// (length) runs away: by more than kRunaway times the larger of the step's
// movement so far (STEPMOVE) and the whole movement of the last converged
// step (LASTMOVE), both length, rigidCapMove. Load steps of one size move
// the cap by like amounts until the group nears its capacity, where each
// step moves it a few times more than the one before; a correction orders
// of magnitude beyond both comes from a differenced tangent that the piles'
// noise or a turn of their axial curves has made nearly singular (seen
// after a step accepted at its iteration limit: a first correction of 3 in
// after steps of 0.015 in, the iterates then running to 310 in, past the
// piles' axial curves). Such a correction takes a backtracking line search
// on the residual. Never before a step has converged (LASTMOVE 0).
struct CapRunaway {
  static constexpr double kRunaway = 100.0;
  // The line search halves the correction at most this many times,
  static constexpr int kMostHalvings = 12;
  // and takes the first fraction whose residual falls by at least kDescent
  // times that fraction of the residual at the start (Armijo's condition).
  static constexpr double kDescent = 1.0E-4;
};
bool runsAway(double MOVE, double STEPMOVE, double LASTMOVE);

// Whether the trial state at the fraction LAMBDA of a correction, with the
// residual RTRIAL (its norm, force), falls enough below the residual R0 at
// its start (Armijo's condition with CapRunaway::kDescent). A residual that
// is not a number never does, nor does a trial state at which a pile's
// lateral solution did not close (CLOSED false): its forces are no
// equilibrium of the piles, however small their residual.
bool residualFalls(double RTRIAL, double R0, double LAMBDA, bool CLOSED);

}  // namespace korva
