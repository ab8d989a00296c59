// Sand (soil code 4) and sand by the API criteria (soil code 8). Both take
// the ultimate resistance as the lesser of a wedge (shallow) and a
// flow-around (deep) mechanism in closed form of the friction angle; code 4
// builds a four-segment curve (initial line, parabola, straight line, pu),
// code 8 a hyperbolic tangent. Lengths in in or m, forces in lbs or kN, unit
// weights and subgrade moduli in pci or kN/m^3, angles in radians.
#pragma once

#include <algorithm>
#include <cmath>

#include "soil/pyframe.h"
#include "soil/pynode.h"

namespace korva {

struct SandCurve {
  double pst = 0.0, psd = 0.0;       // wedge and flow-around resistances, force/length
  double pu = 0.0, pm = 0.0;         // A ps and B ps
  double kz = 0.0;                   // slope of the initial line, k Zeq
  double yu = 0.0, ym = 0.0;         // 3D/80 and D/60
  double m = 0.0, n = 0.0, c = 0.0;  // straight segment slope; parabola p = c y^(1/n)
  double rn = 0.0;                   // 1 / n
  double yk = 0.0;                   // deflection where the parabola meets the initial line
  bool none = true;                  // no resistance at any deflection
};

// Wedge and flow-around resistances of sand at depth zeq (wedge) and z
// (flow-around) for diameter d, unit weight gamma and friction angle phi.
void sandResistance(double d, double gamma, double phi, double z, double zeq, double& pst,
                    double& psd);
// The curve from the resistances and the factors a, b of the loading; k the
// subgrade modulus (after its default).
SandCurve sandCurve(double d, double pst, double psd, double a, double b, double k, double zeq);
// p at deflection y >= 0, positive. Inline, as the other steps of the
// node's analysis point below: read at every node of every iteration.
inline double sandP(const SandCurve& cv, double y) {
  if (cv.none) return 0.0;
  const double line = cv.kz * y;
  if (y <= cv.yk && y < cv.ym) return line;
  if (y < cv.ym) return std::min(cv.c * std::pow(y, cv.rn), line);
  if (y < cv.yu) return std::min(cv.pm + cv.m * (y - cv.ym), line);
  return std::min(cv.pu, line);
}
// Secant modulus taken below EPS14: k Zeq, 0 for a curve without resistance
// either.
inline double sandEs0(const SandCurve& cv) { return cv.none ? 0.0 : cv.kz; }
// The analysis point of node nd (soil movement set), stored by pyStore's rule.
inline void sandNode(const PyLayer& ly, const PyNode& nd, const SandCurve& cv, const NodeArray& Y,
                     NodeArray& ES, NodeArray& FSM, NodeArray& P) {
  const double y = pyNodeDeflection(nd, Y);
  pyStore(ly, nd, y, sandP(cv, y), sandEs0(cv), Y, ES, FSM, P);
}
// Default ladder point i (1..17); ye the previous point's emitted deflection.
double sandLadder(int i, double ye, const SandCurve& cv, double d);

struct ApiSandCurve {
  double pus = 0.0, pud = 0.0;  // printed wedge and flow-around resistances
  double pu = 0.0;              // governing ultimate resistance
  double a = 0.0;               // factor A of the loading
  double apu = 0.0;             // A pu
  double s = 0.0;               // deflection scale of the tanh curve
  double es0 = 0.0;             // initial slope k Zeq
  bool none = true;
};
// API sand at depth z below the ground and zeq of the formulas; k as given.
ApiSandCurve apiSandCurve(double d, double gamma, double phi, double k, double z, double zeq,
                          int kstatic);
// Inline, as the node's analysis point below: read at every node of every
// iteration.
inline double apiSandP(const ApiSandCurve& cv, double y) {
  if (cv.none) return 0.0;
  return cv.apu * std::tanh(y / cv.s);
}
// The analysis point of node nd (soil movement set), stored by pyStore's rule.
inline void apiSandNode(const PyLayer& ly, const PyNode& nd, const ApiSandCurve& cv,
                        const NodeArray& Y, NodeArray& ES, NodeArray& FSM, NodeArray& P) {
  const double y = pyNodeDeflection(nd, Y);
  pyStore(ly, nd, y, apiSandP(cv, y), cv.es0, Y, ES, FSM, P);
}

void PYSAND(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);
void PYAPISND(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
              const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);

}  // namespace korva
