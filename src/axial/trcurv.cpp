#include "axial/trcurv.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "axial/axtransfer.h"
#include "axial/sidefric.h"
#include "axial/tzshape.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/status.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/run.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/defaults.h"
#include "soil/soilprop.h"

namespace korva {

namespace {

constexpr int MXTQDEP = 3 * MXSLAY;  // depth points: three per layer
constexpr double kNoGJ = 1.0E-6;     // torsional rigidity taken as none, force x length^2

// GJ at depth d below the head: linear within the first section whose TO is
// at or below d; below the last section the last value holds.
double gjAt(int p, int nsect, double d) {
  double top = 0.0;
  for (int s = 1; s <= nsect; ++s) {
    const double to = PSECT.TO(p, s);
    if (to >= d) return lerpPts(d, top, PSECT.GJT(p, s), to, PSECT.GJB(p, s));
    top = to;
  }
  return PSECT.GJB(p, nsect);
}

std::string eRow(double v, int w) { return fE(v, w, 4); }

}  // namespace

void TRCURV(int KPROP, int ITYPE, int IG, int& ISTAT, int& N, BranchPts& A, BranchPts& B) {
  const int p = KPROP;
  const int nsect = NSECT(p);
  const int ninc = NINC(p);
  const int iptype = IPTYPE(p);
  const double pleng = PLENG(p);
  const double sgn = ITYPE == 1 ? -1.0 : 1.0;
  flushChannel(IURUN);

  // One diameter for the whole pile: shapes, lever arm and surface.
  const double D = nsect >= 1 ? PSECT.DIAT(p, 1) : 0.0;
  const double R = D / 2.0;
  if (!(R > 0.0)) {
    // Rotations are surface movements over the radius.
    axialWarning("THE DIAMETER OF PILE PROPERTY" + fI(p, 3) + " IS ZERO, TR CURVE");
    ISTAT = ST_ZERODIA;
    return;
  }

  // Depth points on the layer axis: the top, the middle and just above the
  // bottom of every layer (offset in the input's length unit; in a layer
  // thinner than that, the third point stands at the middle).
  const int np = 3 * NSLAY;
  double XDEP[MXTQDEP + 1] = {}, TMAX[MXTQDEP + 1] = {}, PHID[MXTQDEP + 1] = {};
  int KDEP[MXTQDEP + 1] = {};
  TzCurve CV[MXTQDEP + 1];
  for (int i = 1; i <= NSLAY; ++i) {
    XDEP[3 * i - 2] = XLTOP(i);
    XDEP[3 * i - 1] = (XLTOP(i) + XLBOT(i)) / 2.0;
    XDEP[3 * i] = pointAboveBottom(i, XDEP[3 * i - 1]);
    KDEP[3 * i - 2] = KDEP[3 * i - 1] = KDEP[3 * i] = KSOIL(i);
  }
  flushChannel(IURUN);

  for (int j = 1; j <= np; ++j) {
    const double X = XDEP[j];
    const double z = X - GROUND(IG);
    // The top of the profile carries a token friction only.
    const bool forced = j == 1;
    TMAX[j] = SIDEFS(iptype, KDEP[j], X, z, X - XLTOP(1), forced, ISTAT);
    if (ISTAT != 0) return;
    if (forced) TMAX[j] = f32(1.0E-6);
    PHID[j] = SOILBPHI(X, ISTAT) * 180.0 / f32(3.1416);
    if (ISTAT != 0) return;
    TZBUILD(CV[j], iptype, KDEP[j], D, TMAX[j], PHID[j]);
  }
  flushChannel(IURUN);
  if (!curvesFinite("TR CURVE", p, XDEP, CV, np, nullptr, nullptr, ISTAT)) return;

  const std::string ulen(ULEN3.view()), ufor(UFOR3.view());
  if (ITYPE == 1) {
    writeLine(IUTZQ, "");
    writeLine(IUTZQ, "");
    writeLine(IUTZQ, fX(5) + "T-q CURVES, PILE PROPERTY:" + fI(p, 3));
    writeLine(IUTZQ, "");
    writeLine(IUTZQ, fX(10) + "CURVE" + fX(3) + "N. POINTS" + fX(5) + "DEPTH" + fX(11) + "T Value" +
                         fX(9) + "q Value");
    writeLine(IUTZQ,
              fX(32) + "(" + ulen + ")" + fX(10) + "(" + ufor + "/" + ulen + ")" + fX(9) + "(RAD)");
    listSideCurves(XDEP, CV, np, R);
  }
  flushChannel(IURUN);

  // From here on the depth points are measured down the pile from its head.
  for (int j = 1; j <= np; ++j) XDEP[j] -= XHEAD(IG);

  for (int s = 1; s <= nsect; ++s) {
    // Compared with the double 1.0E-6, so that a rigidity given as 1.0E-6
    // counts as zero.
    if (PSECT.GJT(p, s) <= kNoGJ) {
      for (int iu : {IUOUT, IURUN}) {
        writeLine(iu, "");
        writeLine(iu, "");
        writeLine(iu, "       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO");
        writeLine(iu, "");
        writeLine(iu, "");
      }
    }
  }
  flushChannel(IURUN);

  // Tip checks: the tip offers no torque, but a clay tip without strength
  // data cannot carry the pile.
  const double tipX = XHEAD(IG) + pleng;
  const double ztip = tipX - GROUND(IG);
  const int ktip = tipSoilCode(tipX);
  const double atip = ITYPE == 1 ? f32(1.0E-4) : (nsect >= 1 ? PSECT.AREAB(p, nsect) : 0.0);
  double e50 = SOILE50(tipX);
  const double ctip = SOILC(tipX, ISTAT);
  if (ISTAT != 0) return;
  if (e50 <= 0.0) DEFE50(ctip, e50, ktip, IUNITS);
  double qtip;
  if (ktip < 4 || ktip == 10 || ktip == 13) {
    qtip = 9.0 * ctip * atip;
  } else {
    const double phi = SOILPHI(tipX, ISTAT);
    if (ISTAT != 0) return;
    const double gam = SOILGAVG(tipX, ISTAT);
    if (ISTAT != 0) return;
    const double tq = std::tan(f32(0.7854) + phi / 2.0);
    const double nq = tq * tq * std::exp(f32(3.1416) * std::tan(phi));
    qtip = nq * gam * ztip * atip;
    if (ktip == 6 || ktip == 9) {
      qtip = SOILQT(tipX, ISTAT) * atip;
      if (ISTAT != 0) return;
      if (qtip < f32(1.0E-10)) qtip = 9.0 * ctip * atip;
    }
  }
  // The tip codes that take the cohesive tip of the torque-rotation curve:
  // those of the ultimate tip estimate's cohesive tip but the weak rock and
  // the liquefied sand.
  const bool clayTip = ktip <= SOIL_STIFF_CLAY || ktip == SOIL_USER ||
                       ktip == SOIL_VUGGY_LIMESTONE || ktip == SOIL_STIFF_CLAY_K ||
                       ktip == SOIL_SOFT_CLAY_J;
  if (iptype == 1 && clayTip) {
    if (std::fabs(e50) < EPS14F) {
      ISTAT = ST_TQE50;
      axialWarning("THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE");
      return;
    }
    if (std::fabs(qtip) < EPS14F) {
      ISTAT = ST_TQCOH;
      axialWarning("THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE");
      return;
    }
  }

  // Assumed tip rotations: surface movements (in; m in SI) over the radius.
  double TH[NLSPTS + 1] = {};
  for (int k = 1; k <= NLSPTS; ++k) {
    TH[k] = f32(kBranchMovesIn[k - 1]) / R;
    if (IUNITS == 2) TH[k] *= f32(0.0254);
  }

  const double h = pleng / ninc;
  const double W = f32(3.1416) * R * D * h;

  // Torsional rigidity of every segment; a pile without one cannot carry a
  // torque: the curve is zero moment at the tip rotations.
  double GJSEG[MXINC + 2] = {};
  bool noGJ = nsect < 1;
  for (int n = 2; n <= ninc + 1 && !noGJ; ++n) {
    GJSEG[n] = gjAt(p, nsect, pleng - h / 2.0 - (n - 2) * h);
    if (!(GJSEG[n] > kNoGJ)) noGJ = true;
  }
  if (noGJ) {
    N = NLSPTS;
    for (int k = 1; k <= NLSPTS; ++k) {
      A[k] = 0.0;
      B[k] = TH[k];
    }
    axialWarning("THE TORSIONAL RIGIDITY GJ OF PILE PROPERTY" + fI(p, 3) + " IS ZERO, TR CURVE");
    ISTAT = ST_ZEROGJ;
    return;
  }

  // The tip offers no torque.
  double T[MXINC + 2] = {}, TT[MXINC + 2] = {};
  bool unsettled = false;
  for (int k = 1; k <= NLSPTS; ++k) {
    T[1] = 0.0;
    TT[1] = TH[k];
    if (!segmentMarch(XDEP, CV, np, ninc, pleng, GJSEG, W, 1.0, R, T, TT)) unsettled = true;
    A[k] = T[ninc + 1];
    B[k] = TT[ninc + 1];
  }
  if (unsettled) unsettledWarning("TR CURVE", p);

  // Not the LS curve's table: moments and rotations in their own columns, no tip moment.
  writeLine(IUTZQ, "");
  writeLine(IUTZQ, "");
  writeLine(IUTZQ, "");
  writeLine(IUTZQ, fX(8) + "TOP  MOM.     TOP MOVEMENT     TIP MOVEMENT" + fX(5) + "TIP  MOM.");
  writeLine(IUTZQ, fX(9) + ufor + "-" + ulen + fX(11) + "RAD" + fX(14) + "RAD" + fX(9) + ulen +
                       "-" + ufor);
  for (int k = 1; k <= NLSPTS; ++k)
    writeLine(IUTZQ, eRow(sgn * A[k], 17) + eRow(sgn * B[k], 16) + eRow(sgn * TH[k], 16) +
                         eRow(sgn * 0.0, 16));
  N = NLSPTS;
}

}  // namespace korva
