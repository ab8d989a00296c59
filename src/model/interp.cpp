/*
 * Straight-line interpolation; a zero-width interval returns the mean of both values instead of
 * dividing by zero.
 */
#include "model/interp.h"

namespace korva {

double lerpPts(double x, double x0, double y0, double x1, double y1) {
  if (x1 == x0) return 0.5 * (y0 + y1);
  return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

}  // namespace korva
