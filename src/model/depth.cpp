/*
 * Lays each node with one multiply-divide; any k above NINCR returns exactly X0 + LENGTH.
 */
#include "model/depth.h"

namespace korva {

double nodeX(double X0, int NINCR, double LENGTH, int k) {
  if (k > NINCR) return X0 + LENGTH;
  return X0 + static_cast<double>(k - 1) * LENGTH / static_cast<double>(NINCR);
}

}  // namespace korva
