#include "plate/pliter.h"

#include <algorithm>

namespace korva {

bool plateTangentsFine(CapStepClosure& CLOSURE, int ITER, double PILETOL) {
  const bool fine = CLOSURE.closesFinely(PILETOL, true);
  return fine || ITER == 0;
}

bool keepsFactor(int ITER, double LAST, double BEFORE) {
  return ITER >= 2 && LAST <= kKeepFall * BEFORE;
}

bool PlateSwing::relaxes(double DOT, double D, double PREV, int ITER, int MAXITER) {
  const bool swung = PREV > 0.0 && DOT < -kTurn * D * PREV && !(D < kFall * PREV);
  swings = swung ? swings + 1 : 0;
  // The iterations the attempt may make after this one: it makes MAXITER + 1
  // at most, and two at least.
  const int left = std::max(MAXITER, 1) - ITER;
  return swings >= 2 && left < kCure;
}

bool stalledWithinWholeMovement(int ITER, bool FINE, double D, double R, double PREVD, double PREVR,
                                double W, double SIZE, double TOL) {
  if (ITER < 3 || !FINE) return false;
  const bool stopped = !(D < PREVD) || !(R < PREVR);
  return stopped && D <= TOL * W && R * SIZE <= TOL * W;
}

}  // namespace korva
