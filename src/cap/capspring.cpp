#include "cap/capspring.h"

#include <cmath>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/status.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/sizes.h"
#include "model/soil.h"
#include "model/working.h"
#include "pile/node2d.h"
#include "pile/ptrans.h"
#include "soil/pyeval.h"

namespace korva {

namespace {

int capSlot() { return NPILES + 1; }

bool validCapIncrements() { return NCAPINC >= 1 && NCAPINC <= MXINC; }

// The cap's nodes in one evaluation: deflections, moduli, reactions, and
// the running trapezoid sums before each node's share (slot N + 1 holds the
// totals), so the listing shows what the sums were when the node came.
struct CapNodes {
  int n = 0;
  double h = 0.0;
  double es[MXNODE + 1] = {}, y[MXNODE + 1] = {}, z[MXNODE + 1] = {};
  double py[MXNODE + 1] = {}, pz[MXNODE + 1] = {};
  double sy[MXNODE + 2] = {}, sz[MXNODE + 2] = {}, smz[MXNODE + 2] = {}, smy[MXNODE + 2] = {};
};

// Trapezoid sums over the thickness: weight w and lever arm a below the cap
// top of the centroid of the node's tributary length; the end nodes carry
// half an increment whose centroid lies a quarter increment inside.
void trapezoidSums(CapNodes& c) {
  const double h = c.h;
  const int n = c.n;
  double SY = 0.0, SZ = 0.0, SMZ = 0.0, SMY = 0.0;
  for (int i = 1; i <= n; ++i) {
    c.sy[i] = SY;
    c.sz[i] = SZ;
    c.smz[i] = SMZ;
    c.smy[i] = SMY;
    double w = h, a = (i - 1) * h;
    if (i == 1) {
      w = h / 2.0;
      a = h / 4.0;
    } else if (i == n) {
      w = h / 2.0;
      a = (n - 1) * h - h / 4.0;
    }
    SY += w * c.py[i];
    SZ += w * c.pz[i];
    SMZ += w * c.py[i] * a;
    SMY -= w * c.pz[i] * a;
  }
  c.sy[n + 1] = SY;
  c.sz[n + 1] = SZ;
  c.smz[n + 1] = SMZ;
  c.smy[n + 1] = SMY;
}

// "REACTIONS CAP" listing on the output results file, free format: per node
// its position in the node arrays, modulus and spacing, deflections,
// reactions and the sums before its share; then the totals.
void reactionListing(const CapNodes& c) {
  writeLine(IUOUT, "");
  writeLine(IUOUT, ldText("REACTIONS CAP"));
  auto sums = [&](int i) {
    writeLine(IUOUT, ldText("FORCE ") + ldReal(c.sy[i]) + ldReal(c.sz[i]));
    writeLine(IUOUT, ldText("MOMENT") + ldReal(c.smz[i]) + ldReal(c.smy[i]));
  };
  for (int i = 1; i <= c.n; ++i) {
    writeLine(IUOUT, ldInt(i + NODOFF) + ldReal(c.es[i]) + ldReal(c.h));
    writeLine(IUOUT, ldText("DISP  ") + ldReal(c.y[i]) + ldReal(c.z[i]));
    writeLine(IUOUT, ldText("RES   ") + ldReal(c.py[i]) + ldReal(c.pz[i]));
    sums(i);
  }
  sums(c.n + 1);
}

}  // namespace

void CAPNODE(int& ISTAT) {
  ISTAT = 0;
  if (!validCapIncrements()) {
    nodeFatalMessage("     THE EMBEDDED CAP HAS NO VALID NUMBER OF INCREMENTS (1 TO 100).", "");
    ISTAT = ST_PILENODES;
    return;
  }
  if (NSLAY >= 1 && NSLAY <= MXSLAY) XLTOP(NSLAY + 1) = XLBOT(NSLAY);
  const int IC = capSlot();
  marchNodes(IC, CorX(IC), NCAPINC, CAPTHK, KPYIN == 1, ISTAT, ST_NODEDEEP);
}

void CAPREAC(double Y, double RZ, double Z, double RY, double& FY, double& FZ, double& MZ,
             double& MY, int& ISTAT) {
  FY = FZ = MZ = MY = 0.0;
  // A cap whose node set-up failed has no layer map to evaluate.
  if (ISTAT != 0) return;
  if (!validCapIncrements()) {
    ISTAT = ST_PILENODES;
    return;
  }
  const int IC = capSlot();
  CapNodes c;
  c.h = CAPTHK / static_cast<double>(NCAPINC);
  c.n = NCAPINC + 1;
  // The cap moves as a rigid body; the soil sees the resultant deflection.
  NodeArray r{}, ES{}, SMY{}, SMZ{}, FSM{}, P{};
  for (int i = 1; i <= c.n; ++i) {
    const double d = (i - 1) * c.h;
    c.y[i] = Y + d * RZ;
    c.z[i] = Z - d * RY;
    r[i + NODOFF] = std::sqrt(c.y[i] * c.y[i] + c.z[i] * c.z[i]);
  }
  // The cap has no pile property: the models take its width as diameter.
  // No soil movement acts on the cap.
  KCAPPY = 1;
  PYEVAL(0, ISTAT, IC, IC, r, ES, SMY, SMZ, FSM, P);
  KCAPPY = 0;
  if (ISTAT != 0) return;

  for (int i = 1; i <= c.n; ++i) {
    c.es[i] = ES[i + NODOFF];
    c.py[i] = c.es[i] * c.y[i];
    c.pz[i] = c.es[i] * c.z[i];
  }
  trapezoidSums(c);
  reactionListing(c);
  FY = -c.sy[c.n + 1];
  FZ = -c.sz[c.n + 1];
  MZ = -c.smz[c.n + 1];
  MY = -c.smy[c.n + 1];
}

void CAPRESP(Vec6& F, const Vec6& U, int& ISTAT) {
  const int IC = capSlot();
  Mat6 TT, T, R, RT;
  PTRANS(IC, TT, T, R, RT);
  // The displacement is read before the force is cleared: one array may
  // serve for both.
  Vec6 uh, ul;
  MATVEC6(uh, T, U);
  MATVEC6(ul, RT, uh);
  F.fill(0.0);
  CAPNODE(ISTAT);
  double fy = 0.0, fz = 0.0, mz = 0.0, my = 0.0;
  CAPREAC(ul[1], ul[5], ul[2], ul[4], fy, fz, mz, my, ISTAT);
  if (ISTAT != 0) return;
  const double n = NOPILE(IC);
  const Vec6 fl{n * 0.0, n * fy, n * fz, n * 0.0, n * my, n * mz};
  Vec6 fg;
  MATVEC6(fg, R, fl);
  MATVEC6(F, TT, fg);
}

void CAPFORCE(Vec6& F, const Vec6& U, int& ISTAT) {
  int st = 0;
  Vec6 fm;
  CAPRESP(fm, U, st);
  F.fill(0.0);
  if (st != 0) {
    if (ISTAT == 0) ISTAT = st;
    return;
  }
  for (int k = 0; k < 6; ++k) F[k] += fm[k];
}

void CAPTANG(Mat6& K, const Vec6& U) {
  int st = 0;
  centralDiff6(K, U, f32(1.0E-7), f32(1.0E-13),
               [&](Vec6& F, const Vec6& W) { CAPFORCE(F, W, st); });
}

}  // namespace korva
