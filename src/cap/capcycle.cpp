#include "cap/capcycle.h"

#include <algorithm>
#include <cmath>

namespace korva {

bool turnsBack(const Vec3& d, const Vec3& p) {
  const double dot = d[0] * p[0] + d[1] * p[1] + d[2] * p[2];
  const double back = std::sqrt((d[0] + p[0]) * (d[0] + p[0]) + (d[1] + p[1]) * (d[1] + p[1]) +
                                (d[2] + p[2]) * (d[2] + p[2]));
  const double len = std::max(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]),
                              std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
  return dot < 0.0 && back <= CapCycleDamping::kReturn * len;
}

void CapCycleDamping::startStep() { *this = CapCycleDamping{}; }

double CapCycleDamping::next(const Vec3& DU, double LARM, int ITER, bool fine, double TOLPIL) {
  const Vec3 d{DU[0], DU[1], DU[2] * LARM};
  const bool beyondNoise = rigidCapMove(DU, LARM) > CapStepClosure::kNoiseReach * TOLPIL;
  const bool turned = ITER > 2 && (fine || beyondNoise) && turnsBack(d, last);
  turns = turned ? turns + 1 : 0;
  if (turns >= (fine ? kTurnsAtNoise : kTurnsAboveNoise)) relax *= 0.5;
  last = d;
  return relax;
}

bool lastCorrectionsWithinPileNoise(const CapStepClosure& closure, double TOLPIL, double TOLCAP,
                                    double WHOLE) {
  if (!closure.fine || closure.increments < 2) return false;
  const double reach = std::max(CapStepClosure::kNoiseReach * TOLPIL, TOLCAP * WHOLE);
  return closure.last <= reach && closure.before <= reach;
}

}  // namespace korva
