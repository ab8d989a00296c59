// The pile group of the three-dimensional benchmarks: npiles vertical piles
// of 24 in diameter, 1000 in long in ninc increments, fixed heads, linear
// axial (1.0E6 lb/in) and torsion (1.0E9 lb-in/rad) springs, in soft clay
// (softclay_support.h), heads at cap level on a square grid of 60 in. A cap
// movement without rotation gives every pile the same work.
#pragma once

#include <cmath>

#include "model/analysis.h"
#include "model/curves.h"
#include "model/input.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "softclay_support.h"
#include "soil/pysetup.h"

namespace korva::bench {

inline void softClayGroup3D(int npiles, int ninc) {
  resetRunState();
  IANTYP = 3;
  IUNITS = 1;
  EPS6 = 1.0E-6;
  EPS14 = 1.0E-14;
  NPILES = npiles;
  sizePileTables(NPILES);
  uniformPile(1000.0, ninc);
  NAXGPT(1) = NTQGPT(1) = 2;
  AXGD(1, 1) = TQGR(1, 1) = -2.0;
  AXGD(1, 2) = TQGR(1, 2) = 2.0;
  AXGL(1, 1) = -2.0E6;
  AXGL(1, 2) = 2.0E6;
  TQGT(1, 1) = -2.0E9;
  TQGT(1, 2) = 2.0E9;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(npiles))));
  const double vertical = 2.0 * std::atan(1.0);
  for (int p = 1; p <= npiles + 1; ++p) {
    ALPHA(p) = 0.0;
    BETA(p) = vertical;
  }
  for (int p = 1; p <= npiles; ++p) {
    IPROP(p) = 1;
    CorX(p) = XHEAD(p) = 0.0;
    CorY(p) = 60.0 * ((p - 1) % side);
    CorZ(p) = 60.0 * ((p - 1) / side);
    CONNECTY(p) = CONNECTZ(p) = 2;
    NOPILE(p) = FACTAX(p) = 1.0;
    PFAC(p) = YFAC(p) = PFACY(p) = YFACY(p) = PFACZ(p) = YFACZ(p) = 1.0;
    ILSCRV(p) = ITRCRV(p) = -1;
  }
  softClayLayer(5000.0);
  KPASS = 0;
  KWRNAX = 0;
  // One case, as the analysis driver opens it: each pile's nodes and p-y
  // set-up are made at its first solution and kept for the later ones.
  pyNewCase();
}

}  // namespace korva::bench
