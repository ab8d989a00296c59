// One pile as the pile-head condensation reads it: a uniform elastic section
// (EIz, EIy) of nodes along X from the head at X = 0, the node springs of a
// uniform subgrade of modulus Es (force/length per unit length: Es h at a
// node, Es h / 2 at the head and the tip), head connections and the head
// values of PTRD, set straight into the tables as a stiffness estimation
// leaves them after reading the stiffness output file.
#pragma once

#include <cmath>

#include "model/analysis.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/reset.h"
#include "model/working.h"

namespace korvatest {

struct ChainPile {
  double length = 1000.0;  // in
  int ninc = 100;
  double eiz = 1.0E10, eiy = 1.0E10;  // lb-in^2
  double es = 1000.0;                 // lb/in^2 (subgrade modulus times diameter)
  int connectY = 2, connectZ = 2;     // fixed heads
  double spY = 0.0, spZ = 0.0;        // rotational head springs, lb-in/rad
  double kax = 5.0E5, ktor = 3.0E8;   // head stiffnesses of the solution
  double pax = 0.0;                   // axial head force, lb, compression positive
};

// Fresh tables holding pile 1 of g in an analysis of type iantyp.
inline void setUpChain(const ChainPile& g, int iantyp) {
  using namespace korva;
  resetRunState();
  IANTYP = iantyp;
  IUNITS = 1;
  NPILES = 1;
  sizePileTables(NPILES);
  IPROP(1) = 1;
  NINC(1) = g.ninc;
  PLENG(1) = g.length;
  const double h = g.length / g.ninc;
  HINC(1) = h;
  NSECT(1) = 1;
  PSECT.FROM(1, 1) = 0.0;
  PSECT.TO(1, 1) = g.length;
  PSECT.EIZT(1, 1) = PSECT.EIZB(1, 1) = g.eiz;
  PSECT.EIYT(1, 1) = PSECT.EIYB(1, 1) = g.eiy;
  XHEAD(1) = CorX(1) = 0.0;
  NOPILE(1) = 1.0;
  for (int k = 1; k <= g.ninc + 1; ++k) {
    XNODE(1, k) = (k - 1) * h;
    SPRNR(1, k) = g.es * h * ((k == 1 || k == g.ninc + 1) ? 0.5 : 1.0);
  }
  CONNECTY(1) = g.connectY;
  CONNECTZ(1) = g.connectZ;
  SPy(1) = g.spY;
  SPz(1) = g.spZ;
  PTRD(1, PTRDKAX) = g.kax;
  PTRD(1, PTRDKTOR) = g.ktor;
  PTRD(1, PTRDFAX) = g.pax;
}

// Piles 2..n as copies of pile 1 (property, nodes, springs, connections,
// head values); every pile vertical with its head at the cap origin until
// the caller places it.
inline void copyPile(int n) {
  using namespace korva;
  NPILES = n;
  sizePileTables(NPILES);
  for (int p = 1; p <= n; ++p) {
    ALPHA(p) = 0.0;
    BETA(p) = 2.0 * std::atan(1.0);
    CorX(p) = CorY(p) = CorZ(p) = 0.0;
    XHEAD(p) = YHEAD(p) = BATTER(p) = 0.0;
    if (p == 1) continue;
    IPROP(p) = IPROP(1);
    NOPILE(p) = NOPILE(1);
    CONNECTY(p) = CONNECTY(1);
    CONNECTZ(p) = CONNECTZ(1);
    SPy(p) = SPy(1);
    SPz(p) = SPz(1);
    for (int c = 1; c <= 3; ++c) PTRD(p, c) = PTRD(1, c);
    for (int k = 1; k <= NINC(1) + 1; ++k) {
      XNODE(p, k) = XNODE(1, k);
      SPRNR(p, k) = SPRNR(1, k);
    }
  }
}

// Head stiffness of a semi-infinite beam on an elastic foundation, in the
// plane of one lateral displacement v and its rotation dv/dx (x down the
// pile): shear 4 EI b^3, coupling 2 EI b^2, rotation 2 EI b with
// b = (Es / 4 EI)^(1/4).
struct BeamOnFoundation {
  double kvv, kvt, ktt;
};
inline BeamOnFoundation beamOnFoundation(double ei, double es) {
  const double b = std::pow(es / (4.0 * ei), 0.25);
  return {4.0 * ei * b * b * b, 2.0 * ei * b * b, 2.0 * ei * b};
}

}  // namespace korvatest
