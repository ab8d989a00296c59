// Node set-up of a pile of the three-dimensional analysis: the layout of the
// plane set-up, its own status for a pile below the deepest layer, and a
// status left by the pile's axial response that is never cleared.
#include "pile/node.h"

#include <gtest/gtest.h>

#include "io/channels.h"
#include "io/status.h"
#include "lateral/pile2d_fixture.h"
#include "model/labels.h"

using namespace korva;
using korvatest::PlanePile;

namespace {

TEST(PileNodes, LayoutOfTheWorkedPiles) {
  // Length 10 in 5 increments, one layer from 0 to 20: nodes 0, 2, .. 10 and
  // the layer from node 1 to 6; with the head at X = -3 the layer begins at
  // node 3 (X = 1), the first node at or below its top.
  for (double head : {0.0, -3.0}) {
    PlanePile g;
    g.length = 10.0;
    g.ninc = 5;
    korvatest::setUpPlanePiles(g);
    IANTYP = 3;
    CorX(1) = XHEAD(1) = head;
    XLTOP(1) = 0.0;
    XLBOT(1) = 20.0;
    setNodeIncrements();
    int st = 0;
    NODE(1, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(HINC(1), 2.0);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(XNODE(1, k), head + 2.0 * (k - 1));
    EXPECT_EQ(LAYNOD1(1, 1), head == 0.0 ? 1 : 3);
    EXPECT_EQ(LAYNOD2(1, 1), 6);
    EXPECT_EQ(LAYNOD1(1, 2), 6);
  }
}

TEST(PileNodes, PileBelowDeepestLayerStopsWithItsOwnStatus) {
  PlanePile g;
  g.length = 60.0;
  g.ninc = 6;
  korvatest::setUpPlanePiles(g);
  IANTYP = 3;
  XLBOT(1) = 45.0;
  ULEN3.set("  M");
  korvatest::ChannelFile out(IUOUT, "node_out.txt");
  setNodeIncrements();
  int st = 0;
  NODE(1, st);
  EXPECT_EQ(st, ST_NODEDEEP);
  EXPECT_EQ(out.text(),
            "\n\n\n     **** FATAL ERROR ****\n"
            "     THE PILE LENGTH,   0.60E+02(  M), EXTENDS BELOW THE\n"
            "     BOTTOM OF THE DEEPEST LAYER.\n");
}

TEST(PileNodes, StatusOfTheAxialResponseIsKept) {
  // A soil look-up of the axial solution beyond its curve (25) must reach the
  // analysis driver: the node set-up lays out the pile but keeps the code.
  korvatest::setUpPlanePiles(PlanePile{});
  IANTYP = 3;
  setNodeIncrements();
  int st = ST_DEPSIDE;
  NODE(1, st);
  EXPECT_EQ(st, ST_DEPSIDE);
  EXPECT_EQ(XNODE(1, 101), 1000.0);
}

}  // namespace
