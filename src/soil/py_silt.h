// Silt (soil code 7), a soil with cohesion c and friction angle phi: the
// ultimate resistance adds a frictional part (the smaller of the sand wedge
// and flow-around resistances, times the factor A) to a cohesive part of the
// soft-clay form; the curve is an initial line of slope k Zeq, a parabola, a
// straight line and a constant, all capped by the initial line. Lengths in
// in or m, forces in lbs or kN, angles in radians.
#pragma once

namespace korva {

struct SiltCurve {
  double d;       // diameter
  double zeq;     // depth of the formulas
  double kz;      // initial slope k Zeq, force/length^2
  double pct;     // sand wedge resistance, force/length
  double pcd;     // flow-around resistance
  double pphi;    // frictional part: the smaller of pcd and pct (pct on a tie)
  double pc;      // cohesive part ("Puc")
  double pu;      // A pphi + pc
  double pm;      // 1.5 (pphi + pc)
  double ym;      // D / 60
  double yu;      // 3 D / 80
  double m;       // slope of the straight segment between ym and yu
  double n;       // exponent of the parabola p = C y^(1/n)
  double rn;      // 1 / n
  double cpar;    // coefficient C of the parabola
  double yk;      // end of the initial line
  bool parabola;  // false when pm = pu: the curve is min(pm, k Zeq y) up to yu
};

// gamma: average unit weight; c: cohesion; phi: friction angle (rad); k:
// subgrade modulus (already defaulted when the profile gives none); a: the
// factor A at Zeq / D.
SiltCurve siltCurve(double d, double gamma, double c, double phi, double k, double zeq, double a);
// p at deflection y >= 0, positive.
double siltP(const SiltCurve& s, double y);
// The 17 deflections of the default ladder, unmultiplied: 0, steps of
// D / 720 up to 12 D / 720, then 3D/80, 3D/80 + D, + 2D, + 3D; each step adds
// to the previous deflection.
void siltLadder(double d, double (&y)[17]);

}  // namespace korva

#include "soil/pyframe.h"
#include "soil/pynode.h"

namespace korva {

// p at any deflection y >= 0: the initial line k Zeq y below EPS14.
double siltPoint(const SiltCurve& s, double y);
// The analysis point of node nd (soil movement set), stored by pyStore's rule.
inline void siltNode(const PyLayer& ly, const PyNode& nd, const SiltCurve& s, const NodeArray& Y,
                     NodeArray& ES, NodeArray& FSM, NodeArray& P) {
  const double y = pyNodeDeflection(nd, Y);
  pyStore(ly, nd, y, siltPoint(s, y), s.kz, Y, ES, FSM, P);
}

// The p-y model of soil code 7 for the nodes of layer L of pile IPILE (model
// call of the p-y dispatcher): an embedded-cap pass when KCAPOPT > 0, then
// every node of the layer. A friction angle of 0 sets ISTAT = ST_SILTPHI after
// the layer's first node and ST_SILTSLOPE at it.
void PYSILT(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);

}  // namespace korva
