// Location of points given by x, y in the plate mesh.
#include "plate/locpnt.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plate/plate_files.h"
#include "plate/plate_fixture.h"
#include "plate/pllist.h"

namespace korva {
namespace {

using namespace platefix;

// x, y of the point (S, T) of element e of the plate.
std::array<double, 2> mapPoint(const PlateArrays& a, int e, double S, double T) {
  ElementWork w;
  loadElement(a, e, w);
  SHAPEF(S, T, PLCTL.NNODE, w);
  double x = 0.0, y = 0.0;
  for (int k = 1; k <= PLCTL.NNODE; ++k) {
    x += w.SHAPE(k) * w.ELCOD(1, k);
    y += w.SHAPE(k) * w.ELCOD(2, k);
  }
  return {x, y};
}

struct PointCase {
  const char* name;
  double x, y;
  int elem;  // 0: in no element
  double xi, eta;
};

TEST(PointLocation, CornersEdgesCentreLinesAndOutside) {
  // Four 2 x 2 elements of eight nodes over [0, 4]^2: 1 lower left, 2 lower
  // right, 3 upper left, 4 upper right. The first element that holds a point
  // wins; a point within 1.0E-9 of an edge (in xi, eta) lies on it.
  const Mesh m = rectMesh(8, 2, 2, 4.0, 4.0);
  auto pl = makePlate(m, 2, Material{}, {});
  const PointCase cases[] = {
      {"corner of four elements", 2.0, 2.0, 1, 1.0, 1.0},
      {"side of elements 1 and 2", 2.0, 0.7, 1, 1.0, -0.3},
      {"side of elements 2 and 4", 3.0, 2.0, 2, 0.0, 1.0},
      {"centre line of element 4", 3.0, 3.3, 4, 0.0, 0.3},
      {"corner of the plate", 4.0, 4.0, 4, 1.0, 1.0},
      {"outside by rounding", 4.0 + 1.0E-13, 1.0, 2, 1.0, 0.0},
      {"outside", 5.0, 1.0, 0, 5.0, 1.0},
      {"outside by 1.0E-8", -1.0E-8, 1.0, 0, -1.0E-8, 1.0},
  };
  const int n = sizeof(cases) / sizeof(cases[0]);
  Tab2<double> pos({2, n});
  Tab1<int> iel({n});
  for (int p = 1; p <= n; ++p) {
    pos(1, p) = cases[p - 1].x;
    pos(2, p) = cases[p - 1].y;
  }
  LOCPNT(n, pos, iel, pl->LNODS, pl->COORD, *pl->EWORK[0]);
  for (int p = 1; p <= n; ++p) {
    SCOPED_TRACE(cases[p - 1].name);
    EXPECT_EQ(iel(p), cases[p - 1].elem);
    EXPECT_NEAR(pos(1, p), cases[p - 1].xi, 1e-12);
    EXPECT_NEAR(pos(2, p), cases[p - 1].eta, 1e-12);
  }
  // The points in no element are named on the listing.
  PlateFiles files;
  LOCRPT("PILE SPRING", n, pos, iel);
  EXPECT_EQ(files.listingText(),
            " *** WARNING: PILE SPRING    7 AT X =    5.0000  Y =    1.0000 LIES IN NO ELEMENT OF "
            "THE PLATE\n"
            " *** WARNING: PILE SPRING    8 AT X =   -0.0000  Y =    1.0000 LIES IN NO ELEMENT OF "
            "THE PLATE\n");
}

TEST(PointLocation, DistortedElementsGiveBackTheirNaturalCoordinates) {
  // Curved sides (midside nodes off their chords) and points on the centre
  // lines, where xi or eta tends to 0 without being 0 on the way.
  Mesh m = rectMesh(8, 2, 2, 4.0, 4.0);
  m.y[3] += 0.3;   // node 4: midside (3, 0) of element 2's lower side
  m.x[6] += 0.25;  // node 7: midside (2, 1) of the side of elements 1 and 2
  m.x[10] += 0.4;  // node 11: the corner (2, 2) of all four
  auto pl = makePlate(m, 2, Material{}, {});
  const double natural[][3] = {{1, 0.37, -0.61}, {2, 0.0, 0.43},    {2, -0.71, 0.0},
                               {3, 0.0, 0.0},    {4, 0.93, -0.999}, {4, 1.0, 1.0}};
  const int n = 6;
  Tab2<double> pos({2, n});
  Tab1<int> iel({n});
  for (int p = 1; p <= n; ++p) {
    const auto xy =
        mapPoint(*pl, static_cast<int>(natural[p - 1][0]), natural[p - 1][1], natural[p - 1][2]);
    pos(1, p) = xy[0];
    pos(2, p) = xy[1];
  }
  LOCPNT(n, pos, iel, pl->LNODS, pl->COORD, *pl->EWORK[0]);
  for (int p = 1; p <= n; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(iel(p), static_cast<int>(natural[p - 1][0]));
    EXPECT_NEAR(pos(1, p), natural[p - 1][1], 1e-10);
    EXPECT_NEAR(pos(2, p), natural[p - 1][2], 1e-10);
  }
}

TEST(PointLocation, PointBeyondTheBoxOfTheNodesOnACurvedSide) {
  // Elements that cannot hold a point are passed over by the box of their
  // nodes widened by the reach of the shape functions: a curved side bulges
  // out of the box of its three nodes, and a point in the bulge is still
  // found. Top side of one element (corners at y 2 and 2.4, midside at
  // 2.6): the side peaks at 2.625 at xi = 0.25, above every node.
  Mesh m = rectMesh(8, 1, 1, 2.0, 2.0);
  m.y[m.el[0][2] - 1] = 2.4;  // corner 3, upper right
  m.y[m.el[0][6] - 1] = 2.6;  // midside 7 of the upper side
  auto pl = makePlate(m, 2, Material{}, {});
  const auto xy = mapPoint(*pl, 1, 0.25, 0.999);
  ASSERT_GT(xy[1], 2.6);
  Tab2<double> pos({2, 1});
  Tab1<int> iel({1});
  pos(1, 1) = xy[0];
  pos(2, 1) = xy[1];
  LOCPNT(1, pos, iel, pl->LNODS, pl->COORD, *pl->EWORK[0]);
  EXPECT_EQ(iel(1), 1);
  EXPECT_NEAR(pos(1, 1), 0.25, 1e-10);
  EXPECT_NEAR(pos(2, 1), 0.999, 1e-10);
}

TEST(PointLocation, PassesOverElementsWithNodesOutsideTheMesh) {
  const Mesh m = rectMesh(4, 2, 1, 4.0, 2.0);
  auto pl = makePlate(m, 2, Material{}, {});
  pl->LNODS(2, 1) = PLCTL.NPOIN + 5;  // element 1 names no node there
  Tab2<double> pos({2, 1});
  Tab1<int> iel({1});
  pos(1, 1) = 2.0;  // on the side the two elements share
  pos(2, 1) = 1.0;
  LOCPNT(1, pos, iel, pl->LNODS, pl->COORD, *pl->EWORK[0]);
  EXPECT_EQ(iel(1), 2);
  EXPECT_NEAR(pos(1, 1), -1.0, 1e-12);
  LOCPNT(0, pos, iel, pl->LNODS, pl->COORD, *pl->EWORK[0]);  // no points: nothing happens
  EXPECT_EQ(iel(1), 2);
}

}  // namespace
}  // namespace korva
