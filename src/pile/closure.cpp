#include "pile/closure.h"

#include <cmath>

namespace korva {

double pileClosure(double TOL, double MOVE, double FRAC) { return FRAC * TOL * MOVE; }

double rigidCapMove(const Vec6& DU, double LARM) {
  const double dsp = std::sqrt(DU[0] * DU[0] + DU[1] * DU[1] + DU[2] * DU[2]);
  const double rot = std::sqrt(DU[3] * DU[3] + DU[4] * DU[4] + DU[5] * DU[5]);
  return dsp + rot * LARM;
}

double rigidCapMove(const Vec3& DU, double LARM) {
  return std::hypot(DU[0], DU[1]) + std::fabs(DU[2]) * LARM;
}

void CapStepClosure::startStep() { *this = CapStepClosure{}; }

bool CapStepClosure::closesFinely(double PILETOL, bool AT_NOISE) {
  // The predictor of a step (one increment) stands for the step's movement:
  // within the noise, the step cannot fall below it. Later, the increments
  // have stopped falling when two running are within the noise and no less
  // than kStall of the one before each (a slow fall that goes on does not).
  if (increments >= 1 && !(last > kNoiseReach * PILETOL)) {
    if (increments == 1 || AT_NOISE) fine = true;
    stalled = !(last < kStall * before) ? stalled + 1 : 0;
    if (stalled >= 2) fine = true;
  } else {
    stalled = 0;
  }
  return fine;
}

double CapStepClosure::next(double MOVE, double TOLCAP, double TOLPIL) {
  return closesFinely(TOLPIL) ? pileClosure(TOLCAP, MOVE, kRigidCapClosure) : 0.0;
}

void CapStepClosure::increment(double MOVE) {
  before = last;
  last = MOVE;
  ++increments;
}

}  // namespace korva
