// Side friction of the load-transfer curves where the input gives none: the
// worked adhesion numbers of a clay, the drilled-shaft factors, the sand rule
// and the refusal of an adhesion estimate without unit weight.
#include "axial/sidefric.h"

#include <gtest/gtest.h>

#include <cmath>

#include "axfixture.h"
#include "io/channels.h"
#include "io/status.h"
#include "model/f32.h"

namespace korvatest {
namespace {

struct SideFriction : AxialFixture {};

TEST_F(SideFriction, EstimatesByPileTypeAndSoil) {
  // Rows: source, layer, pile type, overburden depth, beta depth, friction.
  struct Row {
    const char* what;
    Layer layer;
    int iptype;
    double z, zbeta, f;
  } rows[] = {
      {"clay, psi = 0.5: alpha = 0.7071", Layer{.code = 1, .gam = 0.04, .c = 2.0}, 1, 100.0, 0.0,
       2.0 * 0.5 / std::sqrt(0.5)},
      {"clay, psi = 5: alpha below 0.5 and c < 3.47 gives 1",
       Layer{.code = 1, .gam = 0.04, .c = 2.0}, 1, 10.0, 0.0, 2.0},
      {"clay, drilled: 0.55 c", Layer{.code = 1, .gam = 0.04, .c = 2.0}, 2, 100.0, 0.0,
       f32(0.55) * 2.0},
      {"rock: 0.1 c", Layer{.code = 9, .gam = 0.04, .c = 500.0}, 1, 100.0, 0.0, f32(0.1) * 500.0},
      {"input friction kept", Layer{.code = 1, .gam = 0.04, .c = 2.0, .fs = 3.0}, 1, 100.0, 0.0,
       3.0},
      {"drilled sand, beta at 48 ft: 1.5 - 0.135 sqrt(48)",
       Layer{.code = 4, .gam = 0.04, .phi = 0.6}, 2, 100.0, 576.0,
       0.04 * 100.0 * (f32(1.5) - f32(0.135) * std::sqrt(48.0))},
      {"drilled sand near the top: beta 1.2", Layer{.code = 4, .gam = 0.04, .phi = 0.6}, 2, 100.0,
       1.0, 0.04 * 100.0 * f32(1.2)},
  };
  for (const Row& r : rows) {
    SetUp();
    soil({r.layer});
    int ist = 0;
    const double f = SIDEFS(r.iptype, r.layer.code, 100.0, r.z, r.zbeta, false, ist);
    EXPECT_EQ(ist, 0) << r.what;
    EXPECT_NEAR(f, r.f, 1e-6 * r.f) << r.what;
    TearDown();
  }
  // Driven sand: 0.8 gamma z tan(phi - 0.087).
  soil({Layer{.code = 4, .gam = 0.04, .phi = 0.6}});
  int ist = 0;
  EXPECT_NEAR(SIDEFS(1, 4, 100.0, 100.0, 0.0, false, ist),
              f32(0.8) * 0.04 * 100.0 * std::tan(0.6 - f32(0.087)), 1e-9);
}

TEST_F(SideFriction, AdhesionWithoutUnitWeightIsRefusedUnlessOverridden) {
  soil({Layer{.code = 1, .c = 5.0}});
  int ist = 0;
  SIDEFS(1, 1, 100.0, 100.0, 0.0, true, ist);
  EXPECT_EQ(ist, 0);
  SIDEFS(1, 1, 100.0, 100.0, 0.0, false, ist);
  EXPECT_EQ(ist, ST_TZGAMMA);
  EXPECT_EQ(count(IUOUT, "THE UNIT WEIGHT IS ZERO WHERE THE SIDE FRICTION IS ESTIMATED"), 1);
}

}  // namespace
}  // namespace korvatest
