// Stiff clays: with free water (soil code 2), without free water (code 3)
// and without free water bounded by the initial-modulus line (code 10).
// Lengths in in or m, forces in lbs or kN, stresses in psi or kPa, unit
// weights and subgrade moduli in pci or kN/m^3.
#pragma once

#include "soil/eqdepth.h"
#include "soil/pyframe.h"
#include "soil/pynode.h"

namespace korva {

// Stiff clay with free water: the wedge resistance pct, capped by the
// flow-around value 11 c D, shaped by the empirical AS (static) or AC
// (cyclic) and bounded by k Z y throughout.
struct StiffWaterCurve {
  double pct = 0.0, pcd = 0.0, pc = 0.0;  // force/length
  double y50 = 0.0;                       // E50 D
  double kz = 0.0;                        // k Z, force/length^2
  double as = 0.0, ac = 0.0;              // empirical factors at Zeq / D
  double yp = 0.0;                        // 4.1 AC y50 (cyclic)
  bool cyclic = false;
};
// c cohesion, cavg average cohesion, gamma unit weight, e50 (> 0), k
// subgrade modulus (after their defaults), d diameter, z depth below the
// ground.
StiffWaterCurve stiffWaterCurve(double c, double cavg, double gamma, double e50, double k, double d,
                                double z, double as, double ac, int kstatic);
double stiffWaterP(const StiffWaterCurve& cv, double y);
// p at any deflection y >= 0: the initial line k Z y below EPS14.
double stiffWaterPoint(const StiffWaterCurve& cv, double y);
// The analysis point of node nd (soil movement set), stored by pyStore's rule.
inline void stiffWaterNode(const PyLayer& ly, const PyNode& nd, const StiffWaterCurve& cv,
                           const NodeArray& Y, NodeArray& ES, NodeArray& FSM, NodeArray& P) {
  const double y = pyNodeDeflection(nd, Y);
  pyStore(ly, nd, y, stiffWaterPoint(cv, y), cv.kz, Y, ES, FSM, P);
}
double stiffWaterLadder(int i, double ye, const StiffWaterCurve& cv);

// Stiff clay without free water: p = 0.5 pu (y / y50)^0.25 up to 16 y50,
// the deflections stretched by 1 + 0.6 log10 N under cyclic loading; with
// initial k (code 10) never above k Zeq y.
struct StiffClayCurve {
  double pu = 0.0;    // min((gamma D + 0.5 ca) Zeq + 3 ca D, 9 c D)
  double y50 = 0.0;   // 2.5 E50 D
  double ncyc = 1.0;  // number of cycles N
  double f = 16.0;    // 16 + 9.6 log10 N: pu is reached at f y50
  double ys = 0.0;    // (1 + 0.6 log10 N) y50, the deflection scale of the cyclic curve
  double es0 = 0.0;   // secant modulus at EPS14 (code 3), k Zeq (code 10)
  double kz = 0.0;    // initial line of code 10
  bool cyclic = false;
  bool initialK = false;
};
// ca the average cohesion of the wedge, c the cohesion at the node; with
// initialK the curve of code 10, bounded by the initial line k zeq.
StiffClayCurve stiffClayCurve(double c, double ca, double gamma, double e50, double d, double zeq,
                              double ncyc, int kstatic, bool initialK = false, double k = 0.0);
double stiffClayP(const StiffClayCurve& cv, double y);
// The analysis point of node nd (soil movement set), stored by pyStore's rule.
inline void stiffClayNode(const PyLayer& ly, const PyNode& nd, const StiffClayCurve& cv,
                          const NodeArray& Y, NodeArray& ES, NodeArray& FSM, NodeArray& P) {
  const double y = pyNodeDeflection(nd, Y);
  pyStore(ly, nd, y, stiffClayP(cv, y), cv.es0, Y, ES, FSM, P);
}
double stiffClayLadder(int i, double ye, const StiffClayCurve& cv);

// Number of cycles of the stiff clays without free water: 1 under static
// loading, else NCYCLE, never below 1. The shared NCYCLE is only read here:
// PYNCYCLE (soil/pyeval.h) sets it before the parallel pile loops.
double stiffClayCycles();

// Equivalent depth of a layer of stiff clay with free water (EQDEPTH): the A
// factors vary with z/D, so the integral is stepped (40 steps) down to the
// transition depth, the deep 11 c F D below it.
bool eqDepthStiffWater(const EqDepthSoil& s, double S, double& zeq);
// Equivalent depth of a layer of stiff clay without free water, with and
// without the initial modulus: the closed form of the shallow resistance
// to the transition depth, the deep 9 c D below it.
bool eqDepthStiffClay(const EqDepthSoil& s, double S, double& zeq);

void PYSTFW(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);
void PYSTF(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
           const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);
void PYSTFK(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);

}  // namespace korva
