// Load levels of a stepped solution: the level after a converged step, which
// lands on the full load where the summed increments fall short of it by
// round-off alone, and the level of a retry with half the increment.
#include "model/loadlevel.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korva;

namespace {

// Steps of FACINC summed from 0 as a stepping sums them, each level taken
// from nextLoadLevel: the levels solved, up to the full load.
std::vector<double> levels(double facinc) {
  std::vector<double> v;
  for (double t = nextLoadLevel(0.0, facinc, 1.0), conv = 0.0; t <= 1.0 && t > conv;
       conv = t, t = nextLoadLevel(conv, facinc, 1.0))
    v.push_back(t);
  return v;
}

}  // namespace

TEST(LoadLevel, StepsReachTheFullLoadExactlyAndNeverOnAnIncrementOfRoundOff) {
  struct Case {
    double facinc;
    std::size_t steps;
    const char* source;
  };
  const Case cases[] = {
      {0.1, 10, "ten steps of 0.1 sum to 0.9999999999999999: the tenth is the full load"},
      {1.0 / 3.0, 3, "three thirds"},
      {0.3, 4, "0.3, 0.6, 0.9, then the last step cut to 1.0"},
      {0.25, 4, "quarters add up exactly"},
      {0.01, 100, "a hundred steps of 0.01"},
      {1.0E-3, 1000, "a thousand steps of 0.001"},
      {1.0, 1, "the whole load at once"},
  };
  for (const Case& c : cases) {
    const std::vector<double> v = levels(c.facinc);
    ASSERT_EQ(v.size(), c.steps) << c.source;
    EXPECT_EQ(v.back(), 1.0) << c.source;
    for (std::size_t k = 0; k + 1 < v.size(); ++k) {
      EXPECT_LT(v[k], 1.0) << c.source;
      // Every step but a cut last one moves the load by the increment.
      EXPECT_NEAR(v[k + 1] - v[k], k + 2 < v.size() ? c.facinc : v[k + 1] - v[k], 1.0E-12)
          << c.source;
    }
  }
  // A real remainder of a step is kept: 0.9 + 0.3 is cut to 1.0, and 0.999
  // after steps of 0.333 takes a last step of 0.001.
  EXPECT_EQ(nextLoadLevel(0.3 + 0.3 + 0.3, 0.3, 1.0), 1.0);
  EXPECT_NEAR(nextLoadLevel(0.666, 0.333, 1.0), 0.999, 1.0E-15);
  // The full load reached ends the stepping: the next level lies beyond it.
  EXPECT_GT(nextLoadLevel(1.0, 0.1, 1.0), 1.0);
  // A plate run's levels from TINI to TEND land on TEND the same way.
  double t = 0.5;
  for (int k = 0; k < 10; ++k) t = nextLoadLevel(t, 0.15, 2.0);
  EXPECT_EQ(t, 2.0);
}

TEST(LoadLevel, RetryHalvesBelowTheFailedLevelAndNeverReachesBackToTheConvergedOne) {
  struct Case {
    double tconv, failed, dt, dtmin;
    bool ok;
    double level, newDt;
    const char* source;
  };
  const Case cases[] = {
      {0.3, 0.6, 0.3, 0.1, true, 0.45, 0.15, "a failure at 0.6 after 0.3: halfway back"},
      {0.9, 1.0, 0.3, 0.01, true, 0.975, 0.075,
       "failed at the level cut to TEND, 0.15 below it lies under 0.9: from the converged level"},
      {0.7, 1.0, 0.35, 0.1, true, 0.825, 0.175,
       "failed at the level cut to TEND after 0.35 and 0.7: 0.175 below the failed level"},
      {0.7, 0.825, 0.175, 0.01, true, 0.7375, 0.0875, "that retry failing too: 0.0875 below it"},
      {0.5, 1.0, 1.0, 0.01, true, 0.75, 0.25,
       "half the increment below the cut level is the converged level: a quarter above that"},
      {0.0, 0.5, 0.5, 0.25, true, 0.25, 0.25, "a halved increment equal to DTMIN is used"},
      {0.0, 0.5, 0.5, 0.3, false, 0.0, 0.5, "below DTMIN: no retry"},
      {0.5, 0.5 + 0x1p-53, 0x1p-53, 1.0E-300, false, 0.0, 0x1p-53,
       "a half that no longer moves the level: no retry"},
  };
  for (const Case& c : cases) {
    double level = -1.0, dt = c.dt;
    EXPECT_EQ(retryLevel(c.tconv, c.failed, c.dtmin, 1.0, level, dt), c.ok) << c.source;
    if (!c.ok) {
      EXPECT_EQ(level, -1.0) << c.source;
      EXPECT_EQ(dt, c.dt) << c.source;
      continue;
    }
    EXPECT_NEAR(level, c.level, 1.0E-15) << c.source;
    EXPECT_EQ(dt, c.newDt) << c.source;
    EXPECT_GT(level, c.tconv) << c.source;
  }
}
