// Distributed load and soil movement at the pile nodes: the profile rules at
// rows, steps and ends, a profile of one row, the load fraction of the step,
// the projection of the soil movement onto the pile axes, and a pile head
// below the ground meeting the fixed soil movement higher up its length.
#include "lateral/nodeload.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lateral/pile3d_fixture.h"
#include "model/input.h"

using namespace korva;
using korvatest::PlanePile;

namespace {

// A pile of 10 increments of 10 in, head at X = head, nodes laid out.
void tenNodePile(double head = 0.0) {
  PlanePile g;
  g.length = 100.0;
  g.ninc = 10;
  korvatest::setUpSpacePiles(g);
  EPS5 = 1.0E-5;
  CorX(1) = XHEAD(1) = head;
  setNodeIncrements();
  int st = 0;
  NODE(1, st);
}

void loadProfile(const std::vector<double>& dep, const std::vector<double>& val) {
  NDLPT(1) = static_cast<int>(dep.size());
  for (int j = 1; j <= NDLPT(1); ++j) {
    DLDEPTH(1, j) = dep[j - 1];
    DLPROFY(1, j) = val[j - 1];
    DLPROFZ(1, j) = -2.0 * val[j - 1];
  }
}

TEST(NodeLoads, DistributedLoadAtRowsStepsAndEnds) {
  struct Case {
    const char* source;
    std::vector<double> dep, val;
    std::vector<double> node;  // expected Q of nodes 1 .. 11 (depth 0 .. 100)
  };
  const Case cases[] = {
      {"linear between rows, node at a row takes the row",
       {0.0, 100.0},
       {10.0, 30.0},
       {10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}},
      {"step of two rows closer than EPS5: their mean at a node between them",
       {0.0, 49.999996, 50.0, 100.0},
       {1.0, 1.0, 3.0, 3.0},
       {1, 1, 1, 1, 1, 2, 3, 3, 3, 3, 3}},
      {"above the first and below the last row: no load",
       {25.0, 65.0},
       {4.0, 4.0},
       {0, 0, 0, 4, 4, 4, 4, 0, 0, 0, 0}},
      {"one row loads only the node at its depth",
       {40.0},
       {7.0},
       {0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0}},
      {"one row between nodes loads none", {45.0}, {7.0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (double head : {0.0, 37.3}) {  // the profile moves with the pile head
    for (const Case& c : cases) {
      tenNodePile(head);
      loadProfile(c.dep, c.val);
      NodeArray qy{}, qz{};
      DLNODY(1, 1, qy);
      DLNODZ(1, 1, qz);
      for (int k = 1; k <= 11; ++k) {
        EXPECT_DOUBLE_EQ(qy[k + 3], c.node[k - 1])
            << c.source << ", node " << k << ", head " << head;
        EXPECT_DOUBLE_EQ(qz[k + 3], -2.0 * c.node[k - 1]) << c.source << ", node " << k;
      }
    }
  }
}

void movementPoints(const std::vector<double>& x, double my, double mz) {
  NJ2PT = static_cast<int>(x.size());
  for (int j = 1; j <= NJ2PT; ++j) {
    J2DEP(j) = x[j - 1];
    J2MOVY(j) = my * (j == 1 ? 1.0 : 0.5);
    J2MOVZ(j) = mz * (j == 1 ? 1.0 : 0.5);
  }
}

TEST(NodeLoads, SoilMovementIsFixedInSpaceAndGrowsWithTheLoad) {
  // A vertical pile of a three-dimensional analysis sees the movement along
  // Y and Z as its y and z; the batter factor of a vertical pile differs from
  // 1 by less than 1.0E-11.
  tenNodePile();
  movementPoints({0.0, 100.0}, 2.0, -1.0);  // 2 at X = 0 to 1 at X = 100 along Y
  SMFAC = 0.5;
  SMSETUP(1);
  EXPECT_EQ(SMPY(1, 1), 2.0);
  EXPECT_EQ(SMPZ(1, 2), -0.5);
  NodeArray sy{}, sz{};
  SMNODY(1, sy);
  SMNODZ(1, sz);
  for (int k = 1; k <= 11; ++k) {
    const double along = 2.0 - 0.1 * (k - 1);  // linear in depth
    EXPECT_NEAR(sy[k + 3], 0.5 * along, 2.0E-11) << k;
    EXPECT_NEAR(sz[k + 3], -0.25 * along, 2.0E-11) << k;
  }
  // No load applied yet: no movement.
  SMFAC = 0.0;
  SMNODY(1, sy);
  for (int k = 1; k <= 11; ++k) EXPECT_EQ(sy[k + 3], 0.0);
  // A head 40 in lower meets the point at X = 100 at a depth of 60: the
  // nodes below it get none.
  tenNodePile(40.0);
  movementPoints({0.0, 100.0}, 2.0, -1.0);
  SMFAC = 1.0;
  SMSETUP(1);
  EXPECT_EQ(SMPDEP(1, 2), 60.0);
  SMNODY(1, sy);
  EXPECT_NEAR(sy[4], 1.6, 2.0E-11);
  EXPECT_NEAR(sy[10], 1.0, 2.0E-11);
  EXPECT_EQ(sy[11], 0.0);
  // One point: its movement at its own depth only.
  movementPoints({60.0}, 2.0, 0.0);
  SMSETUP(1);
  SMNODY(1, sy);
  for (int k = 1; k <= 11; ++k) EXPECT_NEAR(sy[k + 3], k == 3 ? 2.0 : 0.0, 2.0E-11) << k;
}

TEST(NodeLoads, PlanePileTakesTheMovementAlongItsBatter) {
  tenNodePile();
  IANTYP = 2;
  BATTER(1) = 0.3;
  movementPoints({0.0, 100.0}, 2.0, 5.0);
  SMFAC = 1.0;
  SMSETUP(1);
  EXPECT_EQ(SMPY(1, 1), std::cos(0.3) * 2.0);
  EXPECT_EQ(SMPZ(1, 1), 0.0);
  NodeArray sy{};
  SMNODY(1, sy);
  EXPECT_EQ(sy[4], std::cos(0.3) * 2.0);  // cos(ALPHA) = 1
}

}  // namespace
