// Soft clay (soil code 1, every code outside 1 to 13, and code 13 with the
// user's empirical J): p = 0.5 pu (y / y50)^(1/3) up to 8 y50 under static
// loading, degraded to 0.72 pu, and towards the surface below that, under
// cyclic loading. Lengths in in or m, forces in lbs or kN, stresses in psi or
// kPa, unit weights in pci or kN/m^3.
#pragma once

#include "soil/pyeval.h"

namespace korva {

struct SoftClayCurve {
  double pu = 0.0;   // ultimate resistance min(Np, 9) c D, force/length
  double y50 = 0.0;  // 2.5 E50 D, length
  double zeq = 0.0;  // depth of the formulas, length
  double zr = 0.0;   // transition depth of the cyclic curve (D when tiny)
  bool cyclic = false;
};

// c cohesion, gamma average unit weight, e50 strain at 50 % (after its
// default), d diameter, zeq depth, j empirical J (0.5 for code 1), kstatic
// the loading (1 static, anything else cyclic).
SoftClayCurve softClayCurve(double c, double gamma, double e50, double d, double zeq, double j,
                            int kstatic);
// p at deflection y >= EPS14, positive; 0 when pu is 0.
double softClayP(const SoftClayCurve& cv, double y);
// Secant modulus at y = EPS14, taken below EPS14; 0 when pu is 0.
double softClayEs0(const SoftClayCurve& cv);
// The analysis point of node nd (soil movement set): the curve at the node's
// deflection, stored by pyStore's rule.
void softClayNode(const PyLayer& ly, const PyNode& nd, const SoftClayCurve& cv, const NodeArray& Y,
                  NodeArray& ES, NodeArray& FSM, NodeArray& P);
// Default ladder point i (1..17) of a generated curve; ye the previous point's
// emitted deflection.
double softClayLadder(int i, double ye, double y50);

void PYSOFT(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);
void PYSOFTJ(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
             const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);

}  // namespace korva
