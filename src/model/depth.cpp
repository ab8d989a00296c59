#include "model/depth.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korva {

namespace {

// Laying a node and taking a head off it rounds a handful of times; 32 units
// leave room for that and stay far below any length a user would type apart
// (1E-14 of the depth).
constexpr double kDepthUlps = 32.0;

}  // namespace

double depthSlack(double a, double b, double scale) {
  const double mag = std::max({std::fabs(a), std::fabs(b), std::fabs(scale)});
  return kDepthUlps * std::numeric_limits<double>::epsilon() * mag;
}

bool depthsMeet(double a, double b, double scale) {
  return std::fabs(a - b) <= depthSlack(a, b, scale);
}

bool depthBelow(double a, double b, double scale) { return a - b > depthSlack(a, b, scale); }

bool depthAbove(double a, double b, double scale) { return b - a > depthSlack(a, b, scale); }

double nodeX(double X0, int NINCR, double LENGTH, int k) {
  if (k > NINCR) return X0 + LENGTH;
  return X0 + static_cast<double>(k - 1) * LENGTH / static_cast<double>(NINCR);
}

}  // namespace korva
