// A plane pile group for the lateral and foundation tests: identical piles of
// one uniform elastic section in one soil layer of elastic subgrade (soil
// code 12, Es = k D = 1000 psi) or of soft clay, every table set as the input
// echo would leave it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "io/files.h"
#include "lateral/llpplane.h"
#include "lateral/llpsol2d.h"
#include "model/analysis.h"
#include "model/curves.h"
#include "model/envelope.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/soil.h"
#include "model/working.h"
#include "pile/node2d.h"
#include "soil/pyeval.h"
#include "support/scratch.h"
#include "support/textfile.h"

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

// Fresh tables with the piles of g, vertical heads at X = 0 along Y = 0, and
// one layer of elastic subgrade from X = -1 in: the ground lies 1 in above
// the heads, so every node, the head included, has its soil spring and a
// long pile is the semi-infinite beam on an elastic foundation.
inline void setUpPlanePiles(const PlanePile& g) {
  using namespace korva;
  resetRunState();
  IANTYP = 2;
  IUNITS = 1;
  NPILES = g.npiles;
  sizePileTables(NPILES);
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
  for (int p = 1; p <= g.npiles; ++p) GROUND(p) = -1.0;
  EPS6 = 1.0E-6;
  EPS14 = 1.0E-14;
  NSLAY = 1;
  KSOIL(1) = 12;
  XLTOP(1) = -1.0;
  XLBOT(1) = g.layerBottom;
  SOILPT.SPX(1) = SOILPT.SPXG(1) = XLTOP(1);
  SOILPT.SPX(2) = SOILPT.SPXG(2) = XLBOT(1);
  SOILPT.SPGAM(1) = SOILPT.SPGAM(2) = 0.03;
  SOILPT.SPK(1) = SOILPT.SPK(2) = 1000.0 / g.dia;  // no strength: no cap on p
  NSOILPT = NGAMPT = 2;
  TOLPIL = 1.0E-7;
  MAXITLLP = 100;
  BENDRF = SHEARRF = 1.0;
  KPASS = 0;
  NTHREQ = 1;
}

// A linear axial curve of 1.0E6 lb/in on property 1 from -2 to 2 in.
inline void linearAxialSpring() {
  using namespace korva;
  NAXGPT(1) = 3;
  AXGD(1, 1) = -2.0;
  AXGD(1, 2) = 0.0;
  AXGD(1, 3) = 2.0;
  AXGL(1, 1) = -2.0E6;
  AXGL(1, 2) = 0.0;
  AXGL(1, 3) = 2.0E6;
}

// The layer of setUpPlanePiles as soft clay for the p-y dispatcher: c 3 to
// 10 psi over the layer, effective unit weight 0.02 pci, E50 0.02.
inline void softClayLayer() {
  using namespace korva;
  KSOIL(1) = 1;
  SOILPT.SPX(1) = SOILPT.SPXG(1) = XLTOP(1);
  SOILPT.SPX(2) = SOILPT.SPXG(2) = XLBOT(1);
  SOILPT.SPGAM(1) = SOILPT.SPGAM(2) = 0.02;
  SOILPT.SPC(1) = 3.0;
  SOILPT.SPC(2) = 10.0;
  SOILPT.SPE50(1) = SOILPT.SPE50(2) = 0.02;
  SOILPT.SPK(1) = SOILPT.SPK(2) = 0.0;
  NSOILPT = NGAMPT = 2;
}

// Node set-up and lateral solution of pile ip alone, as the force sum would
// make them for a head deflection y0 and slope r0 of a vertical pile.
struct HeadForce {
  double v = 0.0, m = 0.0;
  int status = 0;
};
struct LateralCall {
  double y0 = 0.0, r0 = 0.0;    // head deflection and slope
  double pax = 0.0;             // axial head force
  double u = 0.0;               // axial head displacement UHEAD(1)
  korva::NodeArray ux{}, px{};  // axial movement and force along the pile
  double before = 0.0;          // VHEAD and MHEAD as the caller hands them in
  double tolfine = 0.0;         // finer closure asked of the solution
};
inline HeadForce solveLateral(int ip, const LateralCall& c) {
  using namespace korva;
  HeadForce r;
  r.v = r.m = c.before;
  setNodeIncrements();
  NODE2D(ip, r.status);
  const Mat3 T{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
  const Vec3 uh{c.u, c.y0, c.r0};
  LLPSOL2D(ip, c.y0, c.r0, c.pax, r.v, r.m, r.status, uh, T, c.ux, c.px, c.tolfine);
  return r;
}
inline HeadForce solveLateral(int ip, double y0, double r0, double pax = 0.0) {
  LateralCall c;
  c.y0 = y0;
  c.r0 = r0;
  c.pax = pax;
  return solveLateral(ip, c);
}

// A scratch file on a channel, and its text once closed. The file lies in a
// scratch directory of its own, removed with it, so test programs of several
// builds running at once never write into each other's files.
struct ChannelFile {
  int iu;
  korva::testing::ScratchDir dir{"channel"};
  std::string path;
  ChannelFile(int channel, const std::string& name) : iu(channel), path(dir.path + "/" + name) {
    korva::openChannel(iu, path);
  }
  std::string text() {
    korva::closeChannel(iu);
    return korva::testing::readText(path);
  }
};

}  // namespace korvatest
