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

double PlateSwing::fraction(double DOT, double D, double PREV) {
  const bool swung = PREV > 0.0 && DOT < -kTurn * D * PREV && !(D < kFall * PREV);
  swings = swung ? swings + 1 : 0;
  grows = swung && !(D < PREV) ? grows + 1 : 0;
  // The correction kHold before this one, which the run of swung pairs
  // reaches back to once it is kHold long.
  double& slot = recent[corrections % kHold];
  const double held = slot;
  slot = D;
  ++corrections;
  if (!confirmed) confirmed = grows >= kGrow || (swings >= kHold && !(D < kHoldFall * held));
  // A swung pair's two corrections point against each other: DOT < 0, and
  // the denominator, the square of their difference, exceeds PREV^2 - DOT.
  taken = confirmed && swung
              ? std::max(kRelaxMin, taken * (PREV * PREV - DOT) / (D * D - 2.0 * DOT + PREV * PREV))
              : 1.0;
  return taken;
}

bool stalledWithinWholeMovement(int ITER, bool FINE, double D, double R, double PREVD, double PREVR,
                                double W, double SIZE, double TOL) {
  if (ITER < 3 || !FINE) return false;
  const bool stopped = !(D < PREVD) || !(R < PREVR);
  return stopped && D <= TOL * W && R * SIZE <= TOL * W;
}

}  // namespace korva
