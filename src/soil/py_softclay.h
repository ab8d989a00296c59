// Soft clay (soil code 1, every code outside 1 to 13, and code 13 with the
// user's empirical J): p = 0.5 pu (y / y50)^(1/3) up to 8 y50 under static
// loading, degraded to 0.72 pu, and towards the surface below that, under
// cyclic loading. Lengths in in or m, forces in lbs or kN, stresses in psi or
// kPa, unit weights in pci or kN/m^3.
#pragma once

#include <cmath>

#include "model/f32.h"
#include "soil/eqdepth.h"
#include "soil/pyframe.h"
#include "soil/pynode.h"

namespace korva {

struct SoftClayCurve {
  double pu = 0.0;   // ultimate resistance min(Np, 9) c D, force/length
  double y50 = 0.0;  // 2.5 E50 D, length
  double zeq = 0.0;  // depth of the formulas, length
  double zr = 0.0;   // transition depth of the cyclic curve (D when tiny)
  double es0 = 0.0;  // secant modulus at y = EPS14, taken below EPS14; 0 when pu is 0
  bool cyclic = false;
};

// c cohesion, gamma average unit weight, e50 strain at 50 % (after its
// default), d diameter, zeq depth, j empirical J (0.5 for code 1), kstatic
// the loading (1 static, anything else cyclic).
SoftClayCurve softClayCurve(double c, double gamma, double e50, double d, double zeq, double j,
                            int kstatic);
// Single-precision constants of the curve: the cyclic reduction of pu and
// the exponent 1/3.
constexpr double SOFT_CYCLIC = f32(0.72);
constexpr double SOFT_THIRD = f32(1.0 / 3.0);

// p at deflection y >= EPS14, positive; 0 when pu is 0. Inline: the analysis
// reads it at every node of every iteration.
inline double softClayP(const SoftClayCurve& cv, double y) {
  if (!(cv.pu > 0.0)) return 0.0;
  const double y50 = cv.y50;
  if (y <= 3.0 * y50) return 0.5 * cv.pu * std::pow(y / y50, SOFT_THIRD);
  if (!cv.cyclic) return y <= 8.0 * y50 ? 0.5 * cv.pu * std::pow(y / y50, SOFT_THIRD) : cv.pu;
  const double pc = SOFT_CYCLIC * cv.pu;
  if (cv.zeq >= cv.zr) return pc;
  if (y > 15.0 * y50) return SOFT_CYCLIC * cv.pu * cv.zeq / cv.zr;
  return pc +
         (y - 3.0 * y50) * (SOFT_CYCLIC * cv.pu * cv.zeq / cv.zr - pc) / (15.0 * y50 - 3.0 * y50);
}
// The analysis point of node nd (soil movement set): the curve at the node's
// deflection, stored by pyStore's rule.
inline void softClayNode(const PyLayer& ly, const PyNode& nd, const SoftClayCurve& cv,
                         const NodeArray& Y, NodeArray& ES, NodeArray& FSM, NodeArray& P) {
  const double y = pyNodeDeflection(nd, Y);
  const double p = y < EPS14 ? y * cv.es0 : softClayP(cv, y);
  pyStore(ly, nd, y, p, cv.es0, Y, ES, FSM, P);
}
// Default ladder point i (1..17) of a generated curve; ye the previous point's
// emitted deflection.
double softClayLadder(int i, double ye, double y50);

// Equivalent depth of a soft-clay layer (EQDEPTH): the closed form of the
// shallow resistance to the transition depth, the deep 9 c D below it, both
// times 0.72 under cyclic loading. Soft clay takes J = 0.5 whatever J holds,
// the soft clay with the user's J (code 13) takes J.
bool eqDepthSoftClay(const EqDepthSoil& s, double S, double& zeq);
bool eqDepthSoftClayJ(const EqDepthSoil& s, double S, double& zeq);

void PYSOFT(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);
void PYSOFTJ(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
             const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);

}  // namespace korva
