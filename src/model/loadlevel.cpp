#include "model/loadlevel.h"

#include <algorithm>
#include <cmath>

namespace korva {

namespace {

// What separates a level from TEND when the increments summed to it were
// meant to reach TEND: at most an ulp of each of up to some ten thousand
// additions (about 1E-12 of a unit level), taken with a wide margin, and in
// any case less than a billionth of the increment. A real remainder of a
// step is larger by orders of magnitude.
constexpr double kSumRoundOff = 1.0E-11;
constexpr double kStepRoundOff = 1.0E-9;

}  // namespace

double nextLoadLevel(double TCONV, double DTCUR, double TEND) {
  double next = TCONV + DTCUR;
  if (next > TEND && TCONV < TEND) return TEND;
  const double left = TEND - next;
  if (left > 0.0 && (left <= kStepRoundOff * DTCUR || left <= kSumRoundOff * std::fabs(TEND)))
    next = TEND;
  return next;
}

bool retryLevel(double TCONV, double FAILED, double DTMIN, double TEND, double& TCUR,
                double& DTCUR) {
  double dt = DTCUR * 0.5;
  if (dt < DTMIN) return false;
  // A step cut short (to TEND, or a retry that already lay below the full
  // increment) is retried half the new increment below the level that
  // failed, as any step is: the load closest to the failed one that the
  // halved increment reaches. Only where that would fall back to the
  // converged level or below it does the retry start from the converged
  // level instead. A full step fails halfway back either way; it is summed
  // from the converged level, so that its level is the one every step of
  // that size has.
  if (FAILED < TCONV + DTCUR) {
    const double back = FAILED - dt;
    if (back > TCONV) {
      DTCUR = dt;
      TCUR = back;
      return true;
    }
  }
  // From the last converged level, never below it: after a failure at a
  // level cut to TEND, the level less the halved increment would lie below
  // the level already reached.
  double level = TCONV;
  for (;;) {
    level = std::min(TCONV + dt, TEND);
    // A half below the resolution of the level would solve the converged
    // level again.
    if (!(level > TCONV)) return false;
    if (level < FAILED) break;
    dt *= 0.5;
    if (dt < DTMIN) return false;
  }
  DTCUR = dt;
  TCUR = level;
  return true;
}

}  // namespace korva
