// Fixture builder of the p-y tests: a soil profile, one pile and its nodes
// written straight into the working tables of the echo, the soil profile and
// the p-y state, so that PYEVAL and the models run without an input file.
// Pile slot 1, property 1, vertical, one section of uniform diameter; nodes
// laid out from the head in equal steps by the node set-up rule.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "io/files.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/pystate.h"
#include "model/reset.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/pyeval.h"
#include "soil/soilmodels.h"
#include "support/scratch.h"
#include "support/textfile.h"

namespace korva::pyfix {

// Values of a layer at its top or bottom (friction angle in radians; J in rqd;
// er the rock mass modulus, last so that the lists written without it hold).
struct Side {
  double gam = 0, c = 0, phi = 0, k = 0, e50 = 0, rqd = 0, er = 0;
};
struct Layer {
  int code;
  double xtop, xbot;
  Side top, bot;
};
// Uniform layer values.
inline Layer layer(int code, double xtop, double xbot, Side s) { return {code, xtop, xbot, s, s}; }

inline void setPoint(int i, double x, const Side& s) {
  SOILPT.SPX(i) = SOILPT.SPXG(i) = x;
  SOILPT.SPGAM(i) = s.gam;
  SOILPT.SPC(i) = s.c;
  SOILPT.SPPHI(i) = s.phi;
  SOILPT.SPK(i) = s.k;
  SOILPT.SPE50(i) = s.e50;
  SOILPT.SPRQD(i) = s.rqd;
  SOILPT.SPER(i) = s.er;
}

// Node layout of pile ip by the node set-up rule of the lateral analysis.
inline void layNodes(int ip, double xhead, double len, int ninc) {
  const double h = len / ninc;
  for (int k = 1; k <= ninc + 1; ++k) XNODE(ip, k) = xhead + (k - 1) * h;
  for (int L = 1; L <= NSLAY; ++L) {
    LAYNOD1(ip, L) = LAYNOD2(ip, L) = 0;
    for (int k = 1; k <= ninc + 1; ++k)
      if (XNODE(ip, k) >= XLTOP(L)) {
        LAYNOD1(ip, L) = k;
        break;
      }
  }
  for (int L = 1; L <= NSLAY; ++L) {
    if (LAYNOD1(ip, L) == 0) continue;
    LAYNOD2(ip, L) = (L < NSLAY && LAYNOD1(ip, L + 1) > 0) ? LAYNOD1(ip, L + 1) - 1 : ninc + 1;
  }
}

// Fresh run in the analysis mode, static loading: pile 1 with head at X =
// xhead, ground surface `ground` below the head, diameter d, length len in
// ninc increments, in the layers given.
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
  KSTATIC = 1;
  NCYCLE = 0.0;
  NPILES = 1;
  sizePileTables(NPILES);
  CorX(1) = XHEAD(1) = xhead;
  GROUND(1) = ground;
  IPROP(1) = 1;
  PFAC(1) = YFAC(1) = 1.0;
  NSECT(1) = 1;
  NINC(1) = ninc;
  PLENG(1) = len;
  PSECT.FROM(1, 1) = 0.0;
  PSECT.TO(1, 1) = len;
  PSECT.DIAT(1, 1) = PSECT.DIAB(1, 1) = d;
  NSLAY = 0;
  for (const Layer& l : layers) {
    ++NSLAY;
    KSOIL(NSLAY) = l.code;
    XLTOP(NSLAY) = l.xtop;
    XLBOT(NSLAY) = l.xbot;
    setPoint(2 * NSLAY - 1, l.xtop, l.top);
    setPoint(2 * NSLAY, l.xbot, l.bot);
  }
  NSOILPT = NGAMPT = 2 * NSLAY;
  layNodes(1, xhead, len, ninc);
}

// English: D = 24 in, head at the ground surface, nodes every 24 in down to
// X = 480 in.
inline void pile24(std::initializer_list<Layer> layers) {
  setUp(1, 0.0, 0.0, 24.0, 480.0, 20, layers);
}

// Node arrays of a solver: node k at element k + NODOFF.
struct Nodes {
  NodeArray Y{}, ES{}, SMY{}, SMZ{}, FSM{}, P{};
  double& y(int k) { return Y[k + NODOFF]; }
  double es(int k) const { return ES[k + NODOFF]; }
  double p(int k) const { return P[k + NODOFF]; }
  double fsm(int k) const { return FSM[k + NODOFF]; }
  // Every node of pile 1 deflected by y.
  void deflect(double y) {
    for (int k = 1; k <= NINC(1) + 1; ++k) this->y(k) = y;
  }
  // One model routine for layer L of pile 1, as PYEVAL calls it.
  void run(PyModel model, int L, int& istat) { model(1, L, istat, 1, 1, Y, ES, SMY, SMZ, FSM, P); }
  // PYEVAL for pile 1; returns the status.
  int eval(int ip = 1) {
    int istat = 0;
    PYEVAL(IPROP(ip), istat, ip, ip, Y, ES, SMY, SMZ, FSM, P);
    return istat;
  }
};

// Output echo (32), plot output (17), results (16) and runtime (10) files in
// a scratch directory, read back as text.
struct Reports {
  std::string dir;
  Reports() {
    dir = testing::makeScratchDir("pyclay");
    for (int iu : {32, 17, 16, 10}) openChannel(iu, name(iu));
  }
  std::string name(int iu) const { return dir + "/u" + std::to_string(iu) + ".txt"; }
  std::string read(int iu) {
    closeChannel(iu);
    return testing::readText(name(iu));
  }
  ~Reports() {
    for (int iu : {32, 17, 16, 10}) closeChannel(iu);
    std::filesystem::remove_all(dir);
  }
};

}  // namespace korva::pyfix
