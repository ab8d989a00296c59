// Trial factor of the target-deflection search on its worked histories:
// interpolation, extrapolation at both ends, the newest pair sorted into
// place, one pair and an empty history, and two trials at one value.
#include <gtest/gtest.h>

#include <vector>

#include "driver/anldrv.h"
#include "model/reset.h"

using namespace korva;

namespace {

// History of (value, factor) pairs and the target; returns the factor.
double next(const std::vector<std::pair<double, double>>& pairs, double target) {
  resetRunState();
  NTGTH = static_cast<int>(pairs.size());
  for (int k = 0; k < NTGTH; ++k) {
    TGTHVAL(k + 1) = pairs[k].first;
    TGTHFAC(k + 1) = pairs[k].second;
  }
  SETGT = target;
  TRIALF();
  return TGTFAC;
}

}  // namespace

TEST(TargetSearch, NextFactorFromTheHistory) {
  struct Row {
    std::vector<std::pair<double, double>> pairs;
    double target, factor;
    const char* source;
  };
  const Row rows[] = {
      {{}, 0.2, 0.0, "empty history: the first trial runs unloaded"},
      {{{0.5, 1.0}}, 0.2, 0.4, "one pair: scaled through the origin"},
      {{{5.0E-5, 1.0}}, 0.2, 1.0, "one pair at a value near 0"},
      {{{0.0, 0.0}, {0.5, 1.0}}, 0.2, 0.4, "interpolation"},
      {{{0.0, 0.0}, {0.5, 1.0}}, 0.8, 1.6, "target above every value"},
      {{{0.2, 1.0}, {0.6, 2.0}}, 0.0, 0.5, "target below every value"},
      {{{0.0, 0.0}, {0.5, 1.0}}, 0.0, 0.0, "target on the first value"},
      {{{0.3, 1.0}, {0.3, 2.0}}, 0.3, 1.5, "two trials at one value: no slope"},
  };
  for (const Row& r : rows) EXPECT_NEAR(next(r.pairs, r.target), r.factor, 1.0E-12) << r.source;
}

TEST(TargetSearch, NewestPairIsSortedIntoPlaceByFactor) {
  next({{0.5, 1.0}, {0.9, 2.0}, {0.3, 0.6}}, 0.4);
  EXPECT_EQ(TGTHVAL(1), 0.3);
  EXPECT_EQ(TGTHFAC(1), 0.6);
  EXPECT_EQ(TGTHVAL(2), 0.5);
  EXPECT_EQ(TGTHVAL(3), 0.9);
  EXPECT_NEAR(TGTFAC, 0.8, 1.0E-12);
  // An equal factor stays behind the earlier pair.
  next({{0.5, 1.0}, {0.9, 2.0}, {0.7, 1.0}}, 0.6);
  EXPECT_EQ(TGTHVAL(1), 0.5);
  EXPECT_EQ(TGTHVAL(2), 0.7);
  EXPECT_EQ(TGTHVAL(3), 0.9);
}
