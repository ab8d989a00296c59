/*
 * Implements the rigid caps' rules for a load step whose corrections cycle, stall or run away.
 * Each correction is turned into a head movement (headMove), and cycleCloses and alternates judge
 * it for cycles and swings. CapCycleDamping::take counts these across the iterations of one step
 * attempt and turns the count into the fraction relax. startStep must run before an attempt's
 * first next, because take shifts and reads the history it left behind. solveAgainAfterCycle reads
 * a failed attempt's damping to restart the step, while limitStand, runsAway and residualFalls
 * judge a step from its closure, its best iterate and its residuals.
 */
#include "cap/capcycle.h"

#include <algorithm>
#include <cmath>

#include "cap/capmsg.h"
#include "cap/capstep.h"
#include "io/pilescope.h"

namespace korva {

// The brace list fills the first three entries, and the remaining three are zero-initialised.
HeadMove headMove(const Vec3& DU, double LARM) { return {DU[0], DU[1], DU[2] * LARM}; }

HeadMove headMove(const Vec6& DU, double LARM) {
  return {DU[0], DU[1], DU[2], DU[3] * LARM, DU[4] * LARM, DU[5] * LARM};
}

namespace {

// Euclidean norm over all six entries; the zero entries of a plane move add nothing.
double length(const HeadMove& c) {
  double sq = 0.0;
  for (double x : c) sq += x * x;
  return std::sqrt(sq);
}

}  // namespace

// Sums the corrections latest first, so at p the sum is the net move of the last p corrections.
// For example, d[0] = (-1, 0, …) and d[1] = (1, 0, …) give a zero sum at p = 2 against a longest
// of 1, which closes. With n below 2, or all corrections zero (most stays 0), it never closes.
bool cycleCloses(const HeadMove d[], int n) {
  HeadMove sum{};
  double most = 0.0;
  for (int p = 1; p <= n; ++p) {
    const HeadMove& c = d[p - 1];
    for (std::size_t k = 0; k < sum.size(); ++k) sum[k] += c[k];
    most = std::max(most, length(c));
    if (p >= 2 && most > 0.0 && length(sum) <= CapCycleDamping::kReturn * most) return true;
  }
  return false;
}

bool swingsBack(const HeadMove& latest, const HeadMove& before) {
  return alternates(latest, before, 1.0 - CapCycleDamping::kReturn);
}

bool alternates(const HeadMove& latest, const HeadMove& before, double SHORTEST) {
  double dot = 0.0, lb = 0.0;
  for (std::size_t k = 0; k < latest.size(); ++k) {
    // dot is the projection of latest onto the reverse of before, times |before|; lb is |before|².
    dot -= latest[k] * before[k];
    lb += before[k] * before[k];
  }
  // This demands that the reversed component reaches SHORTEST of before's length. Example: with
  // before = (1, 0), latest = (-0.9, 0.02) and SHORTEST 0.8, dot = 0.9 ≥ 0.8 passes; swingsBack's
  // 0.95 would reject it.
  if (!(lb > 0.0) || dot < SHORTEST * lb) return false;
  // The sideways miss: what the latest moves off the line of the one before.
  const double along = dot / lb;
  HeadMove off;
  // Removes latest's component along before. In the example this leaves (0, 0.02), whose length
  // 0.02 is within 0.05 × 0.9002.
  for (std::size_t k = 0; k < latest.size(); ++k) off[k] = latest[k] + along * before[k];
  return length(off) <= CapCycleDamping::kReturn * length(latest);
}

// Resetting the whole record clears past, the counters, relax and the held amplitudes, so nothing
// carries over from an earlier attempt.
void CapCycleDamping::startStep(bool ARMED, bool AGAIN, bool ALTERNATING) {
  *this = CapCycleDamping{};
  armed = ARMED;
  again = AGAIN;
  alternating = ALTERNATING;
}

double CapCycleDamping::next(const Vec3& DU, double LARM, int ITER, bool fine, double TOLPIL) {
  return take(headMove(DU, LARM), rigidCapMove(DU, LARM), ITER, fine, TOLPIL);
}

double CapCycleDamping::next(const Vec6& DU, double LARM, int ITER, bool fine, double TOLPIL) {
  return take(headMove(DU, LARM), rigidCapMove(DU, LARM), ITER, fine, TOLPIL);
}

double CapCycleDamping::take(const HeadMove& d, double move, int ITER, bool fine, double TOLPIL) {
  // Shifts the history one place so that past[0] is always the latest correction; the oldest of
  // kLongestCycle drops off.
  for (int k = kLongestCycle - 1; k > 0; --k) past[k] = past[k - 1];
  past[0] = d;
  stored = std::min(stored + 1, kLongestCycle);
  // Solved again, the first correction at a new fraction has none before it
  // at that fraction to turn: the turns running stand as they were.
  if (again && stored == 1 && relax < 1.0) return relax;
  bool closes = false, swings = false, alternation = false;
  const bool aboveNoise = ITER > 2 && move > CapStepClosure::kNoiseReach * TOLPIL;
  // The fine branch wins even above the noise, and there only a two-correction turn counts; swings
  // and alternations stay false.
  if (ITER > 2 && fine) {
    closes = stored >= 2 && cycleCloses(past, 2);  // the latest turns the one before back
  } else if (aboveNoise) {
    closes = cycleCloses(past, stored);
    alternation = again && stored >= 2 && alternates(past[0], past[1], kSlowAlternation);
    swings = alternating ? alternation : stored >= 2 && swingsBack(past[0], past[1]);
  }
  // Each run counter restarts at 0 on a correction that does not turn, so only consecutive turns
  // reach count. seen and alternated, once set, stay set for the attempt.
  alternations = alternation ? alternations + 1 : 0;
  if (alternations >= kTurnsAboveNoise) alternated = true;
  turns = closes ? turns + 1 : 0;
  turnsOrSwings = closes || swings ? turnsOrSwings + 1 : 0;
  const int count = fine ? kTurnsAtNoise : kTurnsAboveNoise;
  if (turnsOrSwings >= count) seen = true;
  if (!armed) watchHold(d, aboveNoise);
  // Example: armed and not again, the sixth closing correction running halves relax to 0.5, and a
  // seventh halves it to 0.25, since turns is not reset.
  if (armed && (again ? turnsOrSwings : turns) >= count) {
    relax *= 0.5;
    if (again) stored = 0;
  }
  return relax;
}

bool solveAgainAfterCycle(bool FAILED, const CapCycleDamping& DAMPING, CapRetries& RETRIES,
                          CapSteps& STEPS, void* state, void (*RESTORESTEP)(void*),
                          void (*STARTSTEP)(void*)) {
  // An attempt that did not fail, or one that already took the rule it would need, returns false
  // with nothing changed.
  if (!FAILED) return false;
  if (!DAMPING.again) {
    if (!DAMPING.seen) return false;
    RETRIES.solvedAgain = true;
  } else {
    if (DAMPING.alternating || !DAMPING.alternated) return false;
    RETRIES.alternating = true;
  }
  capDampedRetryLine(STEPS.ISTEP, STEPS.TCUR, STEPS.DTCUR);
  // Restoring must come before STARTSTEP, which starts the step from the restored state and arms
  // its damping from the RETRIES just set.
  RESTORESTEP(state);
  STARTSTEP(state);
  clearUnclosedPiles();
  STEPS.ITER = 0;
  return true;
}

void CapCycleDamping::watchHold(const HeadMove& d, bool aboveNoise) {
  for (int k = kHeldSwings; k > 0; --k) amplitude[k] = amplitude[k - 1];
  amplitude[0] = length(d);
  // held counts consecutive two-correction turns above the noise; it keeps growing past
  // kHeldSwings, so each later correction rechecks the band.
  held = aboveNoise && stored >= 2 && cycleCloses(past, 2) ? held + 1 : 0;
  if (held < kHeldSwings) return;
  const auto [low, high] = std::minmax_element(amplitude, amplitude + kHeldSwings + 1);
  // The band covers all kHeldSwings + 1 lengths. For example, lengths between 1.00 and 1.02 lie
  // within kHeldBand 0.02.
  if (*high <= (1.0 + kHeldBand) * *low) confirmed = seen = true;
}

double tangentStepScale(double MOVE, double H, double CLOSURE) {
  // Taking the min with 1 keeps the lower bound at or below the upper one, as std::clamp requires,
  // even when the noise reach exceeds H.
  const double least = std::min(1.0, CapStepClosure::kNoiseReach * CLOSURE / H);
  return std::clamp(MOVE / H, least, 1.0);
}

void relaxCorrection(double RELAX, double* DU, double* DDUV, int n) {
  // An exact 1.0 leaves both arrays as they were; any other fraction scales all n entries of each.
  if (RELAX == 1.0) return;
  for (int k = 0; k < n; ++k) DU[k] *= RELAX;
  if (DDUV != nullptr)
    for (int k = 0; k < n; ++k) DDUV[k] *= RELAX;
}

namespace {

// The piles' noise reach of a step (length): the noise reach of the piles'
// closure, or TOLCAP times the whole movement WHOLE, whichever is larger
// (see lastCorrectionsWithinPileNoise).
double pileNoiseReach(double TOLPIL, double TOLCAP, double WHOLE) {
  return std::max(CapStepClosure::kNoiseReach * TOLPIL, TOLCAP * WHOLE);
}

// Whether a step at its iteration limit has two increments at least, and
// each of its last two corrections within SCALE times the piles' noise
// reach.
bool lastTwoWithinNoiseReach(const CapStepClosure& closure, double SCALE, double TOLPIL,
                             double TOLCAP, double WHOLE) {
  if (closure.increments < 2) return false;
  const double reach = SCALE * pileNoiseReach(TOLPIL, TOLCAP, WHOLE);
  return closure.last <= reach && closure.before <= reach;
}

}  // namespace

bool lastCorrectionsWithinPileNoise(const CapStepClosure& closure, double TOLPIL, double TOLCAP,
                                    double WHOLE) {
  // The reach is taken at SCALE 1 here and at kDampedReach for the damped wander, on the same two
  // corrections.
  return lastTwoWithinNoiseReach(closure, 1.0, TOLPIL, TOLCAP, WHOLE);
}

bool dampedWanderWithinPileNoise(const CapStepClosure& closure, double RELAX, double TOLPIL,
                                 double TOLCAP, double WHOLE) {
  return RELAX < 1.0 &&
         lastTwoWithinNoiseReach(closure, CapDampedWander::kDampedReach, TOLPIL, TOLCAP, WHOLE);
}

bool bestIterateWithinPileNoise(double BEST, double TOLPIL, double TOLCAP, double WHOLE) {
  // A resolution of 0 leaves the larger of the noise reach and TOLCAP × WHOLE, doubled by
  // kDampedReach.
  return bestIterateWithinPileResolution(BEST, 0.0, TOLPIL, TOLCAP, WHOLE);
}

// Each column of the spread over its difference step (the plane's first two
// and the three-dimensional cap's first three are translations), carried
// through the inverted tangent to the farthest head.
double pileResolution(const Mat3& KINV, const Mat3& SPREAD, double HT, double HR, double LARM) {
  double most = 0.0;
  for (int j = 0; j < 3; ++j) {
    // Columns 0 and 1 are translations and are scaled by HT; column 2 is the rotation and is
    // scaled by HR.
    const double h = j < 2 ? HT : HR;
    const Vec3 c{SPREAD[0][j] * h, SPREAD[1][j] * h, SPREAD[2][j] * h};
    Vec3 d;
    MATVEC3(d, KINV, c);
    most = std::max(most, rigidCapMove(d, LARM));
  }
  return most;
}

double pileResolution(const Mat6& KINV, const Mat6& SPREAD, double HT, double HR, double LARM) {
  double most = 0.0;
  for (int j = 1; j <= 6; ++j) {
    const double h = j <= 3 ? HT : HR;
    Vec6 c, d;
    // ix6 takes 1-based row and column; columns 1 to 3 use HT and columns 4 to 6 use HR.
    for (int i = 1; i <= 6; ++i) c[i - 1] = SPREAD[ix6(i, j)] * h;
    MATVEC6(d, KINV, c);
    most = std::max(most, rigidCapMove(d, LARM));
  }
  return most;
}

bool correctionsStoppedFalling(const CapStepClosure& closure) {
  // Written negated so that a last correction that is no number counts as stopped.
  return closure.increments >= 2 && !(closure.last < CapStepClosure::kStall * closure.before);
}

bool bestIterateWithinPileResolution(double BEST, double RESOLUTION, double TOLPIL, double TOLCAP,
                                     double WHOLE) {
  // A resolution that is no number, or infinite (a tangent near singular
  // resolves nothing), bounds no distance: the noise reach alone serves.
  const double resolved = std::isfinite(RESOLUTION) ? RESOLUTION : 0.0;
  return BEST <=
         CapDampedWander::kDampedReach * std::max(pileNoiseReach(TOLPIL, TOLCAP, WHOLE), resolved);
}

bool CapBestIterate::keep(double MOVE, double RESOLUTION, int ITER) {
  // Rejects ties and a MOVE that is no number; any finite MOVE beats the initial HUGE_VAL.
  if (!(MOVE < move)) return false;
  move = MOVE;
  resolution = RESOLUTION;
  iteration = ITER;
  return true;
}

LimitStand limitStand(const CapStepClosure& closure, double RELAX, const CapBestIterate& best,
                      double TOLPIL, double TOLCAP, double WHOLE, bool LASTCHANCE) {
  // The last iterate is tested first and stands whatever LASTCHANCE is; the best-iterate rules
  // apply only on a last chance.
  if (lastCorrectionsWithinPileNoise(closure, TOLPIL, TOLCAP, WHOLE) ||
      dampedWanderWithinPileNoise(closure, RELAX, TOLPIL, TOLCAP, WHOLE))
    return LimitStand::LastIterate;
  if (!LASTCHANCE) return LimitStand::Fails;
  if (bestIterateWithinPileNoise(best.move, TOLPIL, TOLCAP, WHOLE)) return LimitStand::BestIterate;
  if (bestIterateWithinPileResolution(best.move, best.resolution, TOLPIL, TOLCAP, WHOLE))
    return LimitStand::Resolution;
  return LimitStand::Fails;
}

bool runsAway(double MOVE, double STEPMOVE, double LASTMOVE) {
  // Example: with STEPMOVE 0.01 and LASTMOVE 0.015, a correction moving more than 1.5 runs away.
  return LASTMOVE > 0.0 && MOVE > CapRunaway::kRunaway * std::max(STEPMOVE, LASTMOVE);
}

bool residualFalls(double RTRIAL, double R0, double LAMBDA, bool CLOSED) {
  // Example: with LAMBDA 0.5 and R0 10, RTRIAL must be at most 9.9995.
  return CLOSED && std::isfinite(RTRIAL) && RTRIAL <= (1.0 - CapRunaway::kDescent * LAMBDA) * R0;
}

}  // namespace korva
