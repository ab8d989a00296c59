// A pile group of the three-dimensional analysis for the force-sum tests:
// the identical vertical piles of the plane fixture (one uniform elastic
// section, one layer of elastic subgrade from 1 in above the heads), with
// the same bending stiffness in both lateral planes, heads placed by the
// test, linear axial (1.0E6 lb/in) and torsion (1.0E9 lb-in/rad) springs.
#pragma once

#include <cmath>

#include "lateral/pile2d_fixture.h"
#include "model/curves.h"
#include "model/input.h"
#include "model/working.h"

namespace korvatest {

constexpr double KAX = 1.0E6;  // axial head spring, lb/in
constexpr double KTQ = 1.0E9;  // torsional head spring, lb-in/rad

// Head of pile p at (x, y, z) from the cap origin, as the input echo places
// it (the depth look-ups read the head X as XHEAD).
inline void placeHead(int p, double x, double y, double z) {
  using namespace korva;
  CorX(p) = XHEAD(p) = x;
  CorY(p) = y;
  CorZ(p) = z;
}

inline void setUpGroup3D(const PlanePile& g) {
  using namespace korva;
  setUpPlanePiles(g);
  IANTYP = 3;
  PSECT.IYT(1, 1) = PSECT.IYB(1, 1) = PSECT.IZT(1, 1);
  PSECT.EIYT(1, 1) = PSECT.EIYB(1, 1) = g.ei;
  PSECT.GJT(1, 1) = PSECT.GJB(1, 1) = 0.4 * g.ei;
  const double vertical = 2.0 * std::atan(1.0);
  for (int p = 1; p <= g.npiles + 1; ++p) {
    placeHead(p, 0.0, 0.0, 0.0);
    ALPHA(p) = 0.0;
    BETA(p) = vertical;
  }
  for (int p = 1; p <= g.npiles; ++p) {
    CONNECTZ(p) = g.connect;
    PFACY(p) = YFACY(p) = PFACZ(p) = YFACZ(p) = 1.0;
    ITRCRV(p) = -1;
  }
  // Linear axial and torsion curves of property 1, wide enough for any
  // movement of the tests unless a test narrows them.
  NAXGPT(1) = NTQGPT(1) = 3;
  const double ends[3] = {-2.0, 0.0, 2.0};
  for (int k = 1; k <= 3; ++k) {
    AXGD(1, k) = ends[k - 1];
    AXGL(1, k) = KAX * ends[k - 1];
    TQGR(1, k) = 0.05 * ends[k - 1];
    TQGT(1, k) = KTQ * 0.05 * ends[k - 1];
  }
}

}  // namespace korvatest
