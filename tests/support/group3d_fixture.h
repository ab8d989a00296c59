// A pile group of the three-dimensional analysis for the force-sum tests:
// the piles of the space fixture (vertical, one uniform elastic section
// alike in both bending planes, one layer of elastic subgrade from 1 in
// above the heads), heads placed by the test, both p- and y-multiplier
// pairs 1, torsional rigidity, and linear axial (1.0E6 lb/in) and torsion
// (1.0E9 lb-in/rad) springs.
#pragma once

#include "lateral/pile3d_fixture.h"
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
  setUpSpacePiles(g);
  PSECT.GJT(1, 1) = PSECT.GJB(1, 1) = 0.4 * g.ei;
  // The embedded cap's slot after the last pile lies at the origin.
  placeHead(g.npiles + 1, 0.0, 0.0, 0.0);
  ALPHA(g.npiles + 1) = 0.0;
  BETA(g.npiles + 1) = PI / 2.0;
  for (int p = 1; p <= g.npiles; ++p) {
    placeHead(p, 0.0, 0.0, 0.0);
    PFACY(p) = YFACY(p) = PFACZ(p) = YFACZ(p) = 1.0;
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
