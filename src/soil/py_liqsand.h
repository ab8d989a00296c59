// Liquefied sand (soil code 11): the empirical power law p = A (B y)^C Pd,
// written for y in mm and p in kN/m, whose coefficients grow with the
// vertical effective stress and whose factor Pd grows with the diameter. The
// reaction is limited by 15 kN/m (85 lb/in) and by its value at y = D / 2.
#pragma once

namespace korva {

// Curve constants of one node, in the input's units (English when iunits is
// 1, SI for every other code).
struct LiqSandCurve {
  bool english;
  double s;     // 1 + equivalent depth in metres
  double c;     // exponent C
  double b;     // B
  double a;     // A
  double pd;    // diameter factor Pd
  double pu;    // reaction at a deflection of D / 2, lb/in or kN/m
  double plim;  // fixed limit, 85 lb/in or 15 kN/m
  // A node at rest reads the curve at the ladder's first deflection: that
  // point, kept with the curve (every pile solution starts at rest).
  double ystill;  // liqSandLadder(iunits, 1)
  double pstill;  // p at ystill
};

// sigma: vertical effective stress at the node, psi or kPa; d: diameter,
// in or m (> 0: the logarithm of Pd has no value otherwise).
LiqSandCurve liqSandCurve(int iunits, double sigma, double d);
// p at deflection y (in or m), positive.
double liqSandP(const LiqSandCurve& cv, double y);
// Deflection i (1..17) of the default ladder, in or m: 10^(g i) mm from
// 1.3428 mm to 150 mm, equally spaced on a logarithmic scale.
double liqSandLadder(int iunits, int i);

}  // namespace korva

#include "soil/pyframe.h"
#include "soil/pynode.h"

namespace korva {

// Stores point (y, p) of node nd: the secant over YFAC, no reaction where
// still (a zero deflection read at the ladder's first point).
void liqSandStore(const PyLayer& ly, const PyNode& nd, double y, double p, bool still,
                  const NodeArray& Y, NodeArray& ES, NodeArray& FSM, NodeArray& P);
// The analysis point of node nd (soil movement set): the deflection divided
// by YFAC, or relative to the soil movement under TABLE J2.
inline void liqSandNode(const PyLayer& ly, const PyNode& nd, const LiqSandCurve& cv,
                        const NodeArray& Y, NodeArray& ES, NodeArray& FSM, NodeArray& P) {
  const int e = nd.k + NODOFF;
  // A zero deflection (relative to the soil movement) has no secant on the
  // power law: its modulus comes from the ladder's first point and it carries
  // no reaction.
  const double y = KPYGEN == 0 && NJ2PT > 0 ? pyNodeDeflection(nd, Y) : std::fabs(Y[e]) / ly.yfac;
  if (y == 0.0)
    liqSandStore(ly, nd, cv.ystill, cv.pstill, true, Y, ES, FSM, P);
  else
    liqSandStore(ly, nd, y, liqSandP(cv, y), false, Y, ES, FSM, P);
}

// The p-y model of soil code 11 for the nodes of layer L of pile IPILE
// (model call of the p-y dispatcher): an embedded-cap pass when KCAPOPT > 0,
// then every node of the layer. A zero deflection takes its modulus at the
// ladder's first deflection and returns no reaction. A node without diameter
// sets ISTAT = ST_LIQSNDDIA.
void PYLIQSND(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
              const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);

}  // namespace korva
