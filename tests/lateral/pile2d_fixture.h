// A plane pile group for the lateral and foundation tests: identical piles of
// one uniform elastic section in one soil layer, every table set as the
// input echo would leave it, and test springs that stand in for the p-y
// curves (a linear spring Es = k over the soil, and a softening one).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "control/files.h"
#include "foundation/node2d.h"
#include "lateral/llpsol2d.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/soil.h"
#include "model/working.h"

namespace korvatest {

struct PlanePile {
  int npiles = 1;
  double length = 1000.0;  // in
  int ninc = 100;
  double dia = 24.0;   // in
  double ei = 1.0E10;  // lb-in^2
  double e = 29.0E6;   // psi
  double mn = 5.0E6;   // lb-in
  double vn = 2.0E5;   // lb
  int connect = 2;     // fixed head
  double layerBottom = 5000.0;
};

// Secant modulus of the test springs, force/length per length.
inline double springK = 1000.0;
// Linear spring: Es = springK at every node at or below the ground surface.
inline void linearSpring(int KPROP, int& ISTAT, int IPILE, int IPF, const korva::NodeArray& Y,
                         korva::NodeArray& ES, const korva::NodeArray& SMY,
                         const korva::NodeArray& SMZ, korva::NodeArray& FSM, korva::NodeArray& P) {
  using namespace korva;
  const int n = NINC(KPROP) + 1;
  for (int k = 1; k <= n; ++k) {
    const int p = k + 3;
    ES[p] = XNODE(IPILE, k) >= XLTOP(1) ? springK : 0.0;
    P[p] = ES[p] * Y[p];
  }
}
// Softening spring p = k y / (1 + |y| / 0.5 in): needs several solves.
inline void softSpring(int KPROP, int& ISTAT, int IPILE, int IPF, const korva::NodeArray& Y,
                       korva::NodeArray& ES, const korva::NodeArray& SMY,
                       const korva::NodeArray& SMZ, korva::NodeArray& FSM, korva::NodeArray& P) {
  using namespace korva;
  const int n = NINC(KPROP) + 1;
  for (int k = 1; k <= n; ++k) {
    const int p = k + 3;
    ES[p] = XNODE(IPILE, k) >= XLTOP(1) ? springK / (1.0 + std::fabs(Y[p]) / 0.5) : 0.0;
    P[p] = ES[p] * Y[p];
  }
}

// Fresh tables with the piles of g, vertical heads at X = 0 along Y = 0, one
// soil layer from X = 0, the linear spring in place of the p-y curves.
inline void setUpPlanePiles(const PlanePile& g) {
  using namespace korva;
  resetRunState();
  IANTYP = 2;
  IUNITS = 1;
  NPILES = g.npiles;
  NINC(1) = g.ninc;
  PLENG(1) = g.length;
  NSECT(1) = 1;
  PSECT.FROM(1, 1) = 0.0;
  PSECT.TO(1, 1) = g.length;
  const double iz = g.ei / g.e;
  PSECT.E(1, 1) = g.e;
  PSECT.DIAT(1, 1) = PSECT.DIAB(1, 1) = g.dia;
  PSECT.IZT(1, 1) = PSECT.IZB(1, 1) = iz;
  PSECT.EIZT(1, 1) = PSECT.EIZB(1, 1) = g.ei;
  PSECT.AREAT(1, 1) = PSECT.AREAB(1, 1) = 100.0;
  PSECT.MNT(1, 1) = PSECT.MNB(1, 1) = g.mn;
  PSECT.VNT(1, 1) = PSECT.VNB(1, 1) = g.vn;
  for (int p = 1; p <= g.npiles; ++p) {
    IPROP(p) = 1;
    CONNECTY(p) = g.connect;
    NOPILE(p) = 1.0;
    FACTAX(p) = 1.0;
    PFAC(p) = YFAC(p) = 1.0;
    ILSCRV(p) = -1;
  }
  NSLAY = 1;
  KSOIL(1) = 12;
  XLTOP(1) = 0.0;
  XLBOT(1) = g.layerBottom;
  TOLPIL = 1.0E-7;
  MAXITLLP = 100;
  BENDRF = SHEARRF = 1.0;
  KPASS = 0;
  NTHREQ = 1;
  springK = 1000.0;
  lateralSoil = &linearSpring;
}

// The layer of setUpPlanePiles as soft clay for the p-y dispatcher: c 3 to
// 10 psi over the layer, effective unit weight 0.02 pci, E50 0.02.
inline void softClayLayer() {
  using namespace korva;
  EPS6 = 1.0E-6;
  EPS14 = 1.0E-14;
  KSOIL(1) = 1;
  SOILPT.SPX(1) = SOILPT.SPXG(1) = XLTOP(1);
  SOILPT.SPX(2) = SOILPT.SPXG(2) = XLBOT(1);
  SOILPT.SPGAM(1) = SOILPT.SPGAM(2) = 0.02;
  SOILPT.SPC(1) = 3.0;
  SOILPT.SPC(2) = 10.0;
  SOILPT.SPE50(1) = SOILPT.SPE50(2) = 0.02;
  NSOILPT = NGAMPT = 2;
  lateralSoil = &PYEVAL;
}

// Node set-up and lateral solution of pile ip alone, as the force sum would
// make them for a head deflection y0 and slope r0.
struct HeadForce {
  double v = 0.0, m = 0.0;
  int status = 0;
};
inline HeadForce solveLateral(int ip, double y0, double r0, double pax = 0.0) {
  using namespace korva;
  HeadForce r;
  setNodeIncrements();
  NODE2D(ip, r.status);
  NodeArray ux{}, px{};
  const Mat3 T{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
  const Vec3 uh{0.0, y0, r0};
  LLPSOL2D(ip, y0, r0, pax, r.v, r.m, r.status, uh, T, ux, px);
  return r;
}

// A scratch file on a channel, and its text once closed.
struct ChannelFile {
  int iu;
  std::string path;
  ChannelFile(int channel, const std::string& name) : iu(channel) {
    path = ::testing::TempDir() + name;
    std::remove(path.c_str());
    korva::openChannel(iu, path);
  }
  std::string text() {
    korva::closeChannel(iu);
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

}  // namespace korvatest
