// Node set-up of a plane pile: node depths laid from the head, the layer map
// at layer boundaries (one layer opened per node), the bottom check and its
// message.
#include "pile/node2d.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "io/channels.h"
#include "io/status.h"
#include "lateral/pile2d_fixture.h"
#include "model/depth.h"
#include "model/labels.h"
#include "soil/pysetup.h"

using namespace korva;
using korvatest::PlanePile;

namespace {

void setLayers(const std::vector<double>& tops, double bottom) {
  NSLAY = static_cast<int>(tops.size());
  for (int k = 1; k <= NSLAY; ++k) {
    XLTOP(k) = tops[k - 1];
    XLBOT(k) = k < NSLAY ? tops[k] : bottom;
  }
}

// One plane pile of LENGTH in NINC increments from HEAD in the layers given,
// its nodes laid; the status of the node set-up.
int layNodes(double head, double length, int ninc, const std::vector<double>& tops, double bottom) {
  PlanePile g;
  g.length = length;
  g.ninc = ninc;
  korvatest::setUpPlanePiles(g);
  XHEAD(1) = head;
  setLayers(tops, bottom);
  setNodeIncrements();
  int st = 0;
  NODE2D(1, st);
  return st;
}

TEST(PlaneNodes, LayerMapAtLayerBoundaries) {
  struct Case {
    const char* source;
    double head, length;
    int ninc;
    std::vector<double> tops;
    double bottom;
    std::vector<int> first, last;  // LAYNOD1, LAYNOD2 of layers 1..NSLAY (+ sentinel first)
  };
  const Case cases[] = {
      {"one layer, pile inside", 0.0, 50.0, 10, {0.0}, 100.0, {1, 11}, {11}},
      {"head 2 above the ground", 0.0, 10.0, 10, {2.0}, 100.0, {3, 11}, {11}},
      {"tip inside layer 1 of 2", 0.0, 50.0, 10, {0.0, 100.0}, 200.0, {1, 11, 0}, {11, 11}},
      {"layers thinner than h: one layer per node",
       0.0,
       50.0,
       10,
       {0.0, 10.0, 11.0, 12.0},
       100.0,
       {1, 3, 4, 5, 11},
       {2, 3, 4, 11}},
      {"tip on the bottom of the deepest layer", 0.0, 50.0, 10, {0.0}, 50.0, {1, 11}, {11}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(layNodes(c.head, c.length, c.ninc, c.tops, c.bottom), 0) << c.source;
    const double h = c.length / c.ninc;
    for (int j = 1; j <= c.ninc + 1; ++j) EXPECT_DOUBLE_EQ(XNODE(1, j), c.head + (j - 1) * h);
    for (int k = 1; k <= NSLAY; ++k) {
      EXPECT_EQ(LAYNOD1(1, k), c.first[k - 1]) << c.source << " layer " << k;
      EXPECT_EQ(LAYNOD2(1, k), c.last[k - 1]) << c.source << " layer " << k;
    }
    if (static_cast<int>(c.first.size()) > NSLAY && c.first[NSLAY] != 0) {
      EXPECT_EQ(LAYNOD1(1, NSLAY + 1), c.first[NSLAY]) << c.source;
    }
    EXPECT_EQ(XLTOP(NSLAY + 1), c.bottom) << c.source;
    EXPECT_EQ(HINC(1), h);
  }
}

// A node whose depth is a round decimal of the length lies on that decimal,
// as the user would type it (node 21 of 18.0 m in 60 increments is 6.0, not
// 5.999999999999998 as twenty additions of 0.3 give), and the tip is the
// head plus the length whatever the head. A length of whole units from a head
// at 0 gives the decimal exactly; any other within round-off. Each row: head,
// length, number of increments and the increment in thousandths of the
// length unit.
TEST(PlaneNodes, RoundDecimalIncrementsLandOnTheirDecimals) {
  struct Case {
    double head, length;
    int ninc;
    long long stepMilli;
  };
  const Case cases[] = {
      {0.0, 18.0, 60, 300},    // SI pile, 0.3 m
      {0.0, 151.2, 60, 2520},  // English pile, 2.52 in
      {0.0, 600.0, 60, 10000},
      {-0.9, 0.9, 3, 300},  // an embedded cap's thickness above the pile heads
      {0.9, 18.2, 91, 200},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(layNodes(c.head, c.length, c.ninc, {c.head}, c.head + 2.0 * c.length), 0);
    for (int k = 1; k <= c.ninc + 1; ++k) {
      const long long milli = (k - 1) * c.stepMilli;
      char text[40];
      std::snprintf(text, sizeof text, "%lld.%03lld", milli / 1000, milli % 1000);
      const double below = std::stod(text);
      if (c.head == 0.0 && c.length == static_cast<double>(static_cast<long long>(c.length))) {
        EXPECT_EQ(XNODE(1, k), below) << c.length << " node " << k;
      } else {
        EXPECT_TRUE(depthsMeet(XNODE(1, k) - c.head, below, c.head)) << c.length << " node " << k;
      }
    }
    EXPECT_EQ(XNODE(1, c.ninc + 1), c.head + c.length) << c.length;
  }
}

TEST(PlaneNodes, PileBelowDeepestLayerIsFatalWithMessage) {
  PlanePile g;
  g.length = 60.0;
  g.ninc = 6;
  korvatest::setUpPlanePiles(g);
  setLayers({0.0}, 45.0);
  ULEN3.set(" IN");
  XNODE(1, 7) = -1.0;  // must stay as it was
  korvatest::ChannelFile out(IUOUT, "node2d_out.txt");
  setNodeIncrements();
  int st = 0;
  NODE2D(1, st);
  EXPECT_EQ(st, 13);
  EXPECT_EQ(XNODE(1, 6), 50.0);  // the failing node is stored
  EXPECT_EQ(XNODE(1, 7), -1.0);
  EXPECT_EQ(out.text(),
            "\n\n\n     **** FATAL ERROR ****\n"
            "     THE PILE LENGTH,   0.60E+02( IN), EXTENDS BELOW THE\n"
            "     BOTTOM OF THE DEEPEST LAYER.\n");
}

TEST(PlaneNodes, UserCurvePileGetsDepthsOnly) {
  PlanePile g;
  g.length = 60.0;
  g.ninc = 6;
  korvatest::setUpPlanePiles(g);
  setLayers({0.0}, 45.0);  // shorter than the pile: no check for user curves
  KPYIN = 1;
  IPYSET(1) = 1;
  XLTOP(2) = -7.0;
  setNodeIncrements();
  XLTOP(2) = -7.0;
  int st = 0;
  NODE2D(1, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(XNODE(1, 7), 60.0);
  EXPECT_EQ(LAYNOD1(1, 1), 0);
  EXPECT_EQ(LAYNOD2(1, 1), 0);
  EXPECT_EQ(XLTOP(2), -7.0);
}

// Within a case the layout and the p-y set-up depend on depth only: the
// pile's first solution of the case makes them, later calls keep them, and
// the next case makes them afresh.
TEST(PlaneNodes, LayoutIsKeptWithinACase) {
  korvatest::setUpPlanePiles(PlanePile{});
  setNodeIncrements();
  int st = 0;
  NODE2D(1, st);  // outside a case scope: laid out at every call
  XNODE(1, 2) = -5.0;
  NODE2D(1, st);
  EXPECT_NE(XNODE(1, 2), -5.0);
  pyNewCase();
  NODE2D(1, st);
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(pySetUpKept(1));
  const double x2 = XNODE(1, 2);
  XNODE(1, 2) = -5.0;
  NODE2D(1, st);
  EXPECT_EQ(XNODE(1, 2), -5.0);
  pyNewCase();
  NODE2D(1, st);
  EXPECT_EQ(XNODE(1, 2), x2);
}

TEST(PlaneNodes, StatusIsNeverClearedAndBadProfilesAreRefused) {
  korvatest::setUpPlanePiles(PlanePile{});
  setNodeIncrements();
  int st = 4;
  NODE2D(1, st);
  EXPECT_EQ(st, 4);
  // No soil layer at all: a clear status instead of reading below the table.
  NSLAY = 0;
  st = 0;
  NODE2D(1, st);
  EXPECT_EQ(st, ST_NOSOILLAY);
  // A property without increments.
  korvatest::setUpPlanePiles(PlanePile{});
  NINC(1) = 0;
  setNodeIncrements();
  st = 0;
  NODE2D(1, st);
  EXPECT_EQ(st, ST_PILENODES);
}

}  // namespace
