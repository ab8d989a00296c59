// A three-dimensional group of three piles with known results, stored and
// folded as the print pass of the cap solution stores them (ENVCAP for the
// cap, ENVTOP and ENVNOD for every pile), then written by ENVEWR.
//
// Every value of solution c is its factor s(c) times a base value of its
// own, so the envelopes are known in closed form: over the factors s, the
// minimum of s v is min(s) v for v > 0 and max(s) v for v < 0.
// Piles 1 and 2 have property 1 (10 increments of 24 in), pile 3 property 2
// (6 increments of 40 in); pile 2 follows a user load-settlement curve.
#pragma once

#include <cmath>

#include "lateral/envnod.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "results/envewr.h"

namespace korvatest {

constexpr int kSpacePiles = 3;

// Base values of pile p: structural displacements and rotations, forces and
// moments, pile-axes sets, head stress, along-pile quantity q at node j.
inline double baseUG(int p, int k) { return (k < 3 ? 0.01 : 0.001) * (p + 0.5 * k - 1.2); }
inline double baseFG(int p, int k) { return (k < 3 ? 100.0 : 1.0E4) * (2.0 * k - p - 1.5); }
inline double baseUL(int p, int k) { return (k < 3 ? 0.02 : 0.002) * (1.7 - p + 0.25 * k); }
inline double baseFL(int p, int k) { return (k < 3 ? 250.0 : 2.0E4) * (p - 0.4 * k + 0.1); }
inline double baseStress(int p) { return 1500.0 * p + 250.0; }
inline double baseNode(int p, int j, int q) {
  return std::sin(0.4 * j + 0.7 * q + p) * std::pow(10.0, q % 5 - 1);
}

inline void setUpSpacePiles() {
  using namespace korva;
  resetRunState();
  IANTYP = 3;
  IUNITS = 1;
  int units = 1, antyp = 3;
  UNITLBL(units);
  PNHEAD(antyp);
  NPILES = kSpacePiles;
  sizePileTables(NPILES);
  NINC(1) = 10;
  HINC(1) = 24.0;
  NINC(2) = 6;
  HINC(2) = 40.0;
  for (int p = 1; p <= kSpacePiles; ++p) {
    IPROP(p) = p == 3 ? 2 : 1;
    ILSCRV(p) = p == 2 ? 1 : -p;
  }
  KAXVAR = 1;
  for (int c = 1; c <= 3; ++c)
    for (int q = 1; q <= NQUANT; ++q) LCPRINT(c, q) = CBPRINT(c, q) = 1;
  for (int q = 1; q <= NQUANT; ++q) IPENVC(q) = IPENVM(q) = 1;
  NTHUSE(1) = NTHUSE(2) = 1;
}

// The print pass of a solution with factor s: the cap and every pile folded
// into the stores and stored in PTOP and PNVAL, as the cap solution and the
// pile solver make them.
inline void storeSpaceSolution(double s) {
  using namespace korva;
  double capl[6], capd[6];
  for (int k = 0; k < 6; ++k) {
    capl[k] = s * (k < 3 ? 1000.0 * (k + 1) - 2500.0 : 5.0E4 * (2 - k));
    capd[k] = s * (k < 3 ? 0.1 * (k - 1) + 0.05 : 1.0E-3 * (k - 4.5));
  }
  ENVCAP(capl, capd);
  for (int p = 1; p <= NPILES; ++p) {
    double ug[6], fg[6], ul[6], fl[6];
    for (int k = 0; k < 6; ++k) {
      ug[k] = s * baseUG(p, k);
      fg[k] = s * baseFG(p, k);
      ul[k] = s * baseUL(p, k);
      fl[k] = s * baseFL(p, k);
    }
    ENVTOP(p, std::fabs(s) * baseStress(p), ug, ul, fg, fl);
    PileBlock block{};
    const int last = NINC(IPROP(p)) + 1 + NODOFF;
    for (int q = 1; q <= NQUANT; ++q)
      for (int k = 1 + NODOFF; k <= last; ++k)
        block[packIndex(k, q)] = s * baseNode(p, k - 1 - NODOFF, q);
    ENVNOD(p, last, IANTYP, HINC(IPROP(p)), block);
  }
}

// One solved load case (icomb 0) or combination: stored, folded and written
// with its print level and node step, as the cap solution has it written.
inline void writeSpaceSolution(int icase, int icomb, double s, int iprint, int iprnod) {
  using namespace korva;
  ICASE = icase;
  ICOMB = icomb;
  if (NENVCAS == 0) NENVCAS = 1;
  storeSpaceSolution(s);
  KPRTNOD = iprint;
  KPRTSTP = iprnod;
  ENVEWR(0, 0);
  ++NENVCAS;
}

}  // namespace korvatest
