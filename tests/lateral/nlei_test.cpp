// Nonlinear bending stiffness from moment-curvature sets: the secant at the
// node's curvature on the curve of the pile's axial-load level, the linear
// blend between levels, and the nodes that keep their stiffness.
#include "lateral/nlei.h"

#include <gtest/gtest.h>

#include "lateral/pile3d_fixture.h"
#include "model/curves.h"

using namespace korva;
using korvatest::PlanePile;

namespace {

void level(int set, int l, double axl, std::initializer_list<std::pair<double, double>> pts) {
  NMPLEV(set) = std::max(NMPLEV(set), l);
  MPAXL(set, l) = axl;
  MPNPT(set, l) = static_cast<int>(pts.size());
  int j = 0;
  for (const auto& [phi, m] : pts) {
    ++j;
    MPCURV(set, l, j) = phi;
    MPMOM(set, l, j) = m;
  }
}

TEST(BendingStiffness, SecantOfTheCurveAtTheLevelOfTheAxialForce) {
  PlanePile g;
  g.length = 100.0;
  g.ninc = 10;  // h = 10
  korvatest::setUpSpacePiles(g);
  KMPHI = 1;
  // Set 1: two levels; set 2: one level; set 3: a level of one point.
  level(1, 1, 0.0, {{0.0, 0.0}, {1.0E-4, 1.0E6}, {1.0E-3, 2.0E6}});
  level(1, 2, 1000.0, {{0.0, 0.0}, {1.0E-4, 2.0E6}, {1.0E-3, 4.0E6}});
  level(2, 1, 0.0, {{0.0, 0.0}, {1.0E-4, 3.0E6}});
  level(3, 1, 0.0, {{0.0, 0.0}});
  setNodeIncrements();
  int st = 0;
  NODE(1, st);
  const double keep = 7.0E9;
  struct Case {
    const char* source;
    int set;
    double pax, phi, ei;
  };
  const Case cases[] = {
      {"straight pile: secant to the second point", 1, 0.0, 0.0, 1.0E10},
      {"between points: interpolated moment over curvature", 1, -5.0, 5.5E-4, 1.5E6 / 5.5E-4},
      {"past the last point the moment stays", 1, 0.0, 2.0E-3, 1.0E9},
      {"axial force at the first level: that level alone", 1, 0.0, 0.0, 1.0E10},
      {"below the first level: the first", 1, -100.0, 0.0, 1.0E10},
      {"halfway between two levels: the mean", 1, 500.0, 0.0, 1.5E10},
      {"at or above the last level: the last", 1, 1000.0, 0.0, 2.0E10},
      {"one level never blends", 2, 5000.0, 0.0, 3.0E10},
      {"a level of one point keeps the stiffness", 3, 0.0, 1.0E-4, keep},
      {"no set: the stiffness is kept", 0, 0.0, 1.0E-4, keep},
  };
  for (const Case& c : cases) {
    PSECT.NLEIY(1, 1) = c.set;
    PSECT.NLEIZ(1, 1) = 0;
    // y = phi x^2 / 2: the same curvature phi at every node.
    NodeArray y{}, ei{}, ez{};
    for (int p = 1; p <= 16; ++p) y[p] = 0.5 * c.phi * 100.0 * (p - 4) * (p - 4);
    ei.fill(keep);
    ez.fill(keep);
    NLEIY(1, c.pax, ei, y);
    NLEIZ(1, c.pax, ez, y);  // the Z plane reads the section's other set
    for (int p = 4; p <= 14; ++p) {
      EXPECT_NEAR(ei[p], c.ei, 1.0E-9 * c.ei) << c.source << ", position " << p;
      EXPECT_EQ(ez[p], keep) << c.source;
    }
    EXPECT_EQ(ei[3], keep);  // imaginary nodes keep their elastic values
    EXPECT_EQ(ei[15], keep);
  }
}

}  // namespace
