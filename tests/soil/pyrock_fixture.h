// A small soil profile and one pile for the tests of the p-y models of
// elastic subgrade, vuggy limestone, liquefied sand, silt and weak rock: a
// vertical pile of uniform diameter in pile slot 1 (property 1), its nodes
// laid out from the head by the node set-up rule, and the layers given.
#pragma once

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "control/banner.h"
#include "control/files.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/reset.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/pyeval.h"

namespace korva::pyrock {

// Values of one layer at its top and bottom (angles in radians).
struct Side {
  double gam = 0, c = 0, phi = 0, k = 0, er = 0, e50 = 0, rqd = 0;
};
struct Layer {
  int code;
  double xtop, xbot;
  Side top, bot;
};

inline void setPoint(int i, double x, const Side& s) {
  SOILPT.SPX(i) = x;
  SOILPT.SPXG(i) = x;
  SOILPT.SPGAM(i) = s.gam;
  SOILPT.SPC(i) = s.c;
  SOILPT.SPPHI(i) = s.phi;
  SOILPT.SPK(i) = s.k;
  SOILPT.SPER(i) = s.er;
  SOILPT.SPE50(i) = s.e50;
  SOILPT.SPRQD(i) = s.rqd;
}

// Fresh state, run defaults and flags of the analysis; one pile with its head
// at X = xhead, the ground surface `ground` below the head, diameter d,
// length len in ninc increments, in the layers given.
inline void setUp(int iunits, double xhead, double ground, double d, double len, int ninc,
                  std::initializer_list<Layer> layers) {
  resetRunState();
  IUNITS = iunits;
  int ksys = iunits == 1 ? 1 : (iunits == 2 ? -1 : 0);
  UNITLBL(ksys);
  EPS5 = 1.0E-5;
  EPS6 = 1.0E-6;
  EPS14 = 1.0E-14;
  PI = 3.141592653589793;
  KPYGEN = 0;
  KPYMODE = 0;
  KPLPAS = 0;
  KPYOUT = 0;
  KJ1 = 0;
  NJ2PT = 0;
  KCAPOPT = 0;
  KSTATIC = 1;
  NCYCLE = 0.0;

  NPILES = 1;
  CorX(1) = xhead;
  XHEAD(1) = xhead;
  GROUND(1) = ground;
  IPROP(1) = 1;
  PFAC(1) = 1.0;
  YFAC(1) = 1.0;
  IRFLSET(1) = 0;
  NSECT(1) = 1;
  NINC(1) = ninc;
  PLENG(1) = len;
  PSECT.FROM(1, 1) = 0.0;
  PSECT.TO(1, 1) = len;
  PSECT.DIAT(1, 1) = d;
  PSECT.DIAB(1, 1) = d;

  NSLAY = 0;
  for (const Layer& l : layers) {
    ++NSLAY;
    KSOIL(NSLAY) = l.code;
    XLTOP(NSLAY) = l.xtop;
    XLBOT(NSLAY) = l.xbot;
    setPoint(2 * NSLAY - 1, l.xtop, l.top);
    setPoint(2 * NSLAY, l.xbot, l.bot);
  }
  NSOILPT = 2 * NSLAY;
  NGAMPT = 2 * NSLAY;

  const double h = len / ninc;
  for (int k = 1; k <= ninc + 1; ++k) XNODE(1, k) = xhead + (k - 1) * h;
  for (int L = 1; L <= NSLAY; ++L) {
    for (int k = 1; k <= ninc + 1; ++k)
      if (XNODE(1, k) >= XLTOP(L)) {
        LAYNOD1(1, L) = k;
        break;
      }
  }
  for (int L = 1; L <= NSLAY; ++L)
    LAYNOD2(1, L) = (L < NSLAY && LAYNOD1(1, L + 1) > 0) ? LAYNOD1(1, L + 1) - 1 : ninc + 1;
}

// Node arrays of a solver: node k at element k + PYOFF.
struct Nodes {
  NodeArray Y{}, ES{}, SMY{}, SMZ{}, FSM{}, P{};
  double& y(int k) { return Y[k + PYOFF]; }
  double es(int k) const { return ES[k + PYOFF]; }
  double p(int k) const { return P[k + PYOFF]; }
  double fsm(int k) const { return FSM[k + PYOFF]; }
};

// Output echo (32), plot output (17) and runtime (10) files in a scratch
// directory, read back as text.
struct Reports {
  std::string dir;
  Reports() {
    char tmpl[] = "/tmp/korva_pyrockXXXXXX";
    dir = mkdtemp(tmpl);
    openChannel(32, dir + "/echo.txt");
    openChannel(17, dir + "/plot.txt");
    openChannel(10, dir + "/run.txt");
    openChannel(16, dir + "/out.txt");
  }
  std::string read(int iu) {
    closeChannel(iu);
    const char* name = iu == 32   ? "/echo.txt"
                       : iu == 17 ? "/plot.txt"
                       : iu == 10 ? "/run.txt"
                                  : "/out.txt";
    std::ifstream f(dir + name);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  ~Reports() {
    for (int iu : {32, 17, 10, 16}) closeChannel(iu);
    std::string cmd = "rm -rf " + dir;
    std::system(cmd.c_str());
  }
};

}  // namespace korva::pyrock
