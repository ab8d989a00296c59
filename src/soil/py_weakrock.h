// Weak rock (soil code 9): the ultimate resistance of the rock mass grows
// with the depth into the rock down to three diameters and is reduced by the
// rock quality designation; the curve is a straight line of slope Kir, then a
// quarter-power curve through the strain-scaled deflection yrm, capped at the
// ultimate resistance. Lengths in in or m, forces in lbs or kN.
#pragma once

namespace korva {

struct WeakRockCurve {
  double pur;  // ultimate resistance, force/length
  double kir;  // initial modulus, force/length^2
  double yrm;  // krm D
  double ya;   // end of the initial line
};

// Strength reduction 1 - RQD / 150, RQD in percent.
double weakRockAlpha(double rqd);
// d: diameter; alphar: strength reduction; savg: average of half the
// uniaxial strength; xr: depth into the rock layer; er: rock mass modulus,
// force/length^2; krm: strain factor of the rock mass.
WeakRockCurve weakRockCurve(double d, double alphar, double savg, double xr, double er, double krm);
// p at deflection y >= 0: Kir y below yA, else min(pur, pur/2 (y/yrm)^0.25).
double weakRockP(const WeakRockCurve& w, double y);
// Factor of point i (1..17) of the default ladder, in multiples of yrm.
double weakRockLadder(int i);

}  // namespace korva

#include "soil/pyframe.h"
#include "soil/pynode.h"

namespace korva {

// Stores point (y, p) of node nd: Kir on the initial line, else the secant.
void weakRockStore(const PyLayer& ly, const PyNode& nd, const WeakRockCurve& w, double y, double p,
                   const NodeArray& Y, NodeArray& ES, NodeArray& FSM, NodeArray& P);
// The analysis point of node nd (soil movement set).
inline void weakRockNode(const PyLayer& ly, const PyNode& nd, const WeakRockCurve& w,
                         const NodeArray& Y, NodeArray& ES, NodeArray& FSM, NodeArray& P) {
  const double y = pyNodeDeflection(nd, Y);
  weakRockStore(ly, nd, w, y, weakRockP(w, y), Y, ES, FSM, P);
}

// The p-y model of soil code 9 for the nodes of layer L of pile IPILE (model
// call of the p-y dispatcher): one pass, no embedded-cap pass and no cap
// width. A node whose strength is 0 sets ISTAT = ST_ROCKCOH.
void PYWROCK(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
             const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);

}  // namespace korva
