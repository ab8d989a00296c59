// Elastic subgrade (soil code 12) and vuggy limestone (soil code 6): two
// short p-y curves with no embedded-cap pass, no equivalent depth and no
// contribution to the accumulated ultimate resistance. Deflections y in in or
// m, reactions p per unit length of pile (lb/in or kN/m), positive.
#pragma once

namespace korva {

// Linear subgrade: p = k D y, capped at C D when the maximum soil stress
// C > 0 (k subgrade modulus, force/length^3; D diameter, length). With k = 0
// and C > 0 the breakpoint C / k is infinite and p = 0 everywhere.
double elasticSubgradeP(double k, double d, double c, double y);

// Step of the default ladder of a generated elastic-subgrade curve: 16 steps
// put point 16 on the breakpoint C / k and point 17 one step onto the flat
// part; a curve without a breakpoint runs to D / 10.
double elasticSubgradeStep(double k, double d, double c);

// Bilinear vuggy-limestone curve from the rock strength C (su = C / 2).
struct VuggyCurve {
  double su;  // shear strength, force/length^2
  double d;   // diameter, length
  double ya;  // end of the stiff branch, 0.0004 D
  double pa;  // reaction at ya, 0.8 su D
  double yb;  // deflection at which the soft branch reaches su D
};
VuggyCurve vuggyCurve(double c, double d);
// p at deflection y >= 0: 2000 su y up to ya, then pa + 100 su (y - ya) up to
// yb, and su D beyond yb (the bilinear curve's cap). No strength, no
// resistance.
double vuggyP(const VuggyCurve& v, double y);

// The curve of a node of either model: the limestone's, or the subgrade's
// k D y capped at C D (the diameter is vc.d).
struct SubgradeCurve {
  VuggyCurve vc;
  double k;  // subgrade modulus of code 12, force/length^3
  double c;  // maximum soil stress of code 12
  bool vuggy;
};
double subgradePoint(const SubgradeCurve& sc, double y);

}  // namespace korva

#include "soil/pyframe.h"
#include "soil/pynode.h"

namespace korva {

// Stores point (y, p) of node nd: the initial modulus (2000 su, or k D) over
// YFAC, times the TABLE J1 factors PJ1 / YJ1, where the deflection is below
// EPS14 (limestone) or 0 (subgrade).
void subgradeStore(const PyLayer& ly, const PyNode& nd, const SubgradeCurve& sc, double y, double p,
                   const NodeArray& Y, NodeArray& ES, NodeArray& FSM, NodeArray& P);
// The analysis point of node nd (soil movement set).
inline void subgradeNode(const PyLayer& ly, const PyNode& nd, const SubgradeCurve& sc,
                         const NodeArray& Y, NodeArray& ES, NodeArray& FSM, NodeArray& P) {
  const double y = pyNodeDeflection(nd, Y);
  subgradeStore(ly, nd, sc, y, subgradePoint(sc, y), Y, ES, FSM, P);
}

// The p-y models of soil codes 12 and 6 for the nodes of layer L of pile
// IPILE (model call of the p-y dispatcher). One pass over the layer's nodes:
// no embedded-cap pass, no cap width, ULTACC(L, IPILE) held at 0, and
// KPYTYP = 6 for both in the plot pass.
void PYELAST(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
             const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);
void PYVUGGY(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
             const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);

}  // namespace korva
