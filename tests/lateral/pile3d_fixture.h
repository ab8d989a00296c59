// The piles of the plane fixture (uniform elastic section in one layer of
// elastic subgrade, or of soft clay) as piles of a three-dimensional
// analysis: vertical, heads at X = 0, both bending planes alike, and the
// lateral solution of one pile as the per-pile response would call it.
#pragma once

#include <cmath>

#include "lateral/llpsol.h"
#include "lateral/pile2d_fixture.h"
#include "pile/node.h"

namespace korvatest {

inline void setUpSpacePiles(const PlanePile& g) {
  using namespace korva;
  setUpPlanePiles(g);
  IANTYP = 3;
  PI = 3.141592653589793;
  const double iy = g.ei / g.e;
  PSECT.IYT(1, 1) = PSECT.IYB(1, 1) = iy;
  PSECT.EIYT(1, 1) = PSECT.EIYB(1, 1) = g.ei;
  for (int p = 1; p <= g.npiles; ++p) {
    CONNECTZ(p) = g.connect;
    ALPHA(p) = 0.0;
    BETA(p) = PI / 2.0;
    CorX(p) = XHEAD(p) = 0.0;
    ITRCRV(p) = -1;
  }
}

// A head movement of a pile in pile axes: deflections y0, z0 and head
// slopes sy, sz of the Y and Z planes (the solver takes the rotation inputs
// RTY = -sy, RTZ = -sz).
struct SpaceCall {
  double y0 = 0.0, sy = 0.0, z0 = 0.0, sz = 0.0;
  double pax = 0.0, tax = 0.0;
  korva::Vec6 uhead{};               // head displacements in pile axes
  korva::NodeArray ux{}, px{};       // axial movement and force along the pile
  double before = 0.0;               // the four outputs as the caller hands them in
  double tolfine = 0.0;              // finer closure asked of the solution
  korva::LlpMid* mid = nullptr;      // a closure on its way, whose head actions are kept
  korva::LlpStart* start = nullptr;  // the start shared by the calls
};
struct SpaceForce {
  double vy = 0.0, vz = 0.0, my = 0.0, mz = 0.0;
  int status = 0;
};

// Identity rotation: a vertical pile's axes are the global axes.
inline korva::Mat6 identity6() {
  korva::Mat6 r{};
  for (int i = 0; i < 6; ++i) r[i + 6 * i] = 1.0;
  return r;
}

inline SpaceForce solveSpace(int ip, const SpaceCall& c) {
  using namespace korva;
  SpaceForce r;
  r.vy = r.vz = r.my = r.mz = c.before;
  setNodeIncrements();
  NODE(ip, r.status);
  Vec6 uh = c.uhead;
  uh[1] = c.y0;
  uh[2] = c.z0;
  LLPSOL(ip, c.y0, -c.sy, c.z0, -c.sz, c.pax, c.tax, r.vy, r.vz, r.my, r.mz, r.status, uh,
         identity6(), c.ux, c.px, c.tolfine, c.mid, c.start);
  return r;
}
inline SpaceForce solveSpace(int ip, double y0, double z0, double sy = 0.0, double sz = 0.0) {
  SpaceCall c;
  c.y0 = y0;
  c.z0 = z0;
  c.sy = sy;
  c.sz = sz;
  return solveSpace(ip, c);
}

}  // namespace korvatest
