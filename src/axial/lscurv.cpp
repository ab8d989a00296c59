#include "axial/lscurv.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "axial/sidefric.h"
#include "axial/tzshape.h"
#include "control/files.h"
#include "control/fmt.h"
#include "control/status.h"
#include "model/curves.h"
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

constexpr int MXDEP = 3 * MXSLAY + 2;  // depth points: two above the profile, three per layer
constexpr int MXITER = 100;            // passes of the segment iteration

// Warning block of the results and runtime files: a blank line, the title,
// the message.
void warnBlock(const std::string& msg) {
  for (int iu : {IUOUT, IURUN}) {
    writeLine(iu, "");
    writeLine(iu, fX(29) + "**** WARNING ****");
    writeLine(iu, fX(5) + msg);
  }
}

// Bearing factor Nq of a cohesionless tip by friction angle (deg).
double bearingNq(double phid) {
  if (phid <= 20.0) return 8.0;
  if (phid <= 25.0) return 8.0 + (phid - 20.0) * 4.0 / 5.0;
  if (phid <= 30.0) return 12.0 + (phid - 25.0) * 8.0 / 5.0;
  if (phid <= 35.0) return 20.0 + (phid - 30.0) * 20.0 / 5.0;
  if (phid <= 40.0) return 40.0 + (phid - 35.0) * 10.0 / 5.0;
  return 50.0;
}

// Value of a profile of NPT points (depths XP, values VP) at depth d: linear
// between the points around d, searched from point 3 on (point 2 when it is
// already as deep); below the last point the last value holds.
double profileValue(const double* XP, const double* VP, int NPT, double d) {
  int m = 0;
  if (NPT >= 2 && XP[2] >= d) {
    m = 2;
  } else {
    for (int i = 3; i <= NPT; ++i)
      if (XP[i] >= d) {
        m = i;
        break;
      }
  }
  if (m == 0) return VP[NPT];
  return lerpPts(d, XP[m - 1], VP[m - 1], XP[m], VP[m]);
}

std::string eRow(double v) { return fE(v, 15, 7); }

}  // namespace

void LSCURV(int IPROP, int ITYPE, int IG, int& ISTAT, int& N, BranchPts& A, BranchPts& B) {
  const int p = IPROP;
  const int nsect = NSECT(p);
  const int ninc = NINC(p);
  const int iptype = IPTYPE(p);
  const double pleng = PLENG(p);
  const double sgn = ITYPE == 1 ? -1.0 : 1.0;
  if (nsect < 1) {
    // No section: the pile has no axial stiffness.
    warnBlock("THE AXIAL STIFFNESS AE OF PILE PROPERTY" + fI(p, 3) + " IS ZERO, LS CURVE");
    ISTAT = ST_ZEROAE;
    return;
  }

  // Axial stiffness AE along the pile, by depth below the head; a section
  // boundary is two points at one depth.
  double XAE[2 * MXPSEC + 1] = {}, EAPROF[2 * MXPSEC + 1] = {};
  XAE[1] = 0.0;
  EAPROF[1] = PSECT.AREAT(p, 1) * PSECT.E(p, 1);
  for (int s = 1; s <= nsect; ++s) {
    XAE[2 * s] = PSECT.TO(p, s);
    EAPROF[2 * s] = PSECT.AREAB(p, s) * PSECT.E(p, s);
    if (s < nsect) {
      XAE[2 * s + 1] = PSECT.TO(p, s);
      EAPROF[2 * s + 1] = PSECT.AREAT(p, s + 1) * PSECT.E(p, s + 1);
    }
  }
  const int nae = 2 * nsect;

  const double dhead = PSECT.DIAT(p, 1);
  const double perim = f32(3.1416) * dhead;
  if (!(dhead > 0.0)) {
    // The diameter scales the side and tip movements: without one the
    // curves have no meaning.
    warnBlock("THE DIAMETER OF PILE PROPERTY" + fI(p, 3) + " IS ZERO, LS CURVE");
    ISTAT = ST_ZERODIA;
    return;
  }

  // Depth points on the layer axis: the top of the coordinate system, the
  // ground surface, then just below the top, the middle and just above the
  // bottom of every layer (offsets in the input's length unit).
  const int np = 3 * NSLAY + 2;
  double XDEP[MXDEP + 1] = {}, TMAX[MXDEP + 1] = {}, PHID[MXDEP + 1] = {};
  int KDEP[MXDEP + 1] = {};
  TzCurve CV[MXDEP + 1];
  XDEP[1] = 0.0;
  XDEP[2] = XLTOP(1);
  KDEP[1] = KDEP[2] = KSOIL(1);
  for (int i = 1; i <= NSLAY; ++i) {
    XDEP[3 * i] = XLTOP(i) + f32(0.1);
    XDEP[3 * i + 1] = (XDEP[3 * i] + XLBOT(i)) / 2.0;
    XDEP[3 * i + 2] = XLBOT(i) - 1.0;
    KDEP[3 * i] = KDEP[3 * i + 1] = KDEP[3 * i + 2] = KSOIL(i);
  }

  for (int j = 1; j <= np; ++j) {
    const double X = XDEP[j];
    const double z = X - GROUND(IG);
    // The two points above the profile carry a token friction only.
    const bool forced = j <= 2;
    TMAX[j] = SIDEFS(iptype, KDEP[j], X, z, X, forced, ISTAT);
    if (ISTAT != 0) return;
    if (forced) TMAX[j] = f32(1.0E-6);
    PHID[j] = SOILBPHI(X, ISTAT) * 180.0 / f32(3.1416);
    if (ISTAT != 0) return;
    TZBUILD(CV[j], iptype, KDEP[j], dhead, TMAX[j], PHID[j]);
  }

  const std::string ulen(ULEN3.view()), ufor(UFOR3.view()), ustr(USTR5.view());
  if (ITYPE == 1) {
    writeLine(IUTZQ, "");
    writeLine(IUTZQ, "");
    writeLine(IUTZQ, fX(5) + "T-Z CURVES, PILE PROPERTY:" + fI(p, 3));
    writeLine(IUTZQ, "");
    writeLine(IUTZQ, fX(10) + "CURVE" + fX(3) + "N. POINTS" + fX(5) + "DEPTH" + fX(11) + "T Value" +
                         fX(9) + "Z Value");
    writeLine(IUTZQ,
              fX(32) + "(" + ulen + ")" + fX(11) + "(" + ustr + ")" + fX(10) + "(" + ulen + ")");
    for (int j = 1; j <= np; ++j) {
      writeLine(IUTZQ, fX(8) + fI(j, 5) + fI(NTZPT, 11) + fE(XDEP[j], 16, 4));
      for (int i = 1; i <= NTZPT; ++i)
        writeLine(IUTZQ, fX(40) + fE(CV[j].t[i], 17, 4) + fE(CV[j].z[i], 16, 4));
    }
  }

  // Tip: X, overburden, soil code of the layer that holds it (a tip at a
  // layer bottom belongs to the layer below), area and diameter.
  const double tipX = XHEAD(IG) + pleng;
  const double ztip = tipX - GROUND(IG);
  int ktip = KSOIL(NSLAY);
  for (int i = 1; i <= NSLAY; ++i)
    if (XLBOT(i) > tipX) {
      ktip = KSOIL(i);
      break;
    }
  // The pull-out branch has practically no end bearing.
  const double atip = ITYPE == 1 ? f32(1.0E-4) : PSECT.AREAB(p, nsect);
  const double dtip = PSECT.DIAT(p, nsect);

  double e50 = SOILE50(tipX);
  const double ctip = SOILC(tipX, ISTAT);
  if (ISTAT != 0) return;
  if (e50 <= 0.0) DEFE50T(ctip, e50, ktip, IUNITS);
  double qult = SOILQT(tipX, ISTAT) * atip;
  if (ISTAT != 0) return;
  const double phitip = SOILPHI(tipX, ISTAT);
  if (ISTAT != 0) return;
  if (ctip > f32(0.1) && phitip < f32(1.0E-4)) ktip = 3;
  const bool clayTip = ktip < 4 || ktip == 10 || ktip == 13;
  if (clayTip) {
    if (qult < f32(1.0E-10)) qult = 9.0 * ctip * atip;
  } else {
    const double phideg = f32(57.296) * phitip;
    const double nq = bearingNq(phideg);
    const double gtip = SOILGAVG(tipX, ISTAT);
    if (ISTAT != 0) return;
    if (qult < f32(1.0E-10)) {
      if (iptype == 1) {
        qult = nq * gtip * ztip * atip;
      } else if (phitip < f32(0.5236)) {
        qult = f32(0.1);
      } else if (phitip < f32(0.628)) {
        if (IUNITS == 1) qult = atip * f32(222.2);
        if (IUNITS == 2) qult = atip * 1530.0;
      } else {
        if (IUNITS == 1) qult = atip * f32(555.56);
        if (IUNITS == 2) qult = atip * 3830.0;
      }
    }
    if (ktip == 5 || ktip == 6 || ktip == 9 || ktip == 11) {
      qult = SOILQT(tipX, ISTAT) * atip;
      if (ISTAT != 0) return;
      if (qult < f32(1.0E-10)) qult = 9.0 * ctip * atip;
    }
  }

  // q-w curve of the tip (w, q), point 1 the origin.
  double WTIP[NTZPT + 1] = {}, QTIP[NTZPT + 1] = {};
  const double inch = IUNITS == 2 ? f32(0.0254) : 1.0;
  const bool sandTip =
      ktip == 4 || ktip == 7 || ktip == 8 || ktip == 9 || ktip == 11 || ktip == 12 || ktip > 13;
  static const double dShaftW[NTZPT] = {0.0,  0.005, 0.01, 0.015, 0.025,
                                        0.03, 0.04,  0.05, 0.07,  0.1};
  if (iptype == 1 && sandTip) {
    static const double w[NTZPT] = {0.0, 0.0001, 0.005, 0.01, 0.05, 0.1, 0.2, 0.4, 0.8, 5.0};
    const double wref = f32(0.05) * dhead;
    const double phiLast = PHID[np];
    const double e = phiLast <= 31.0 ? 0.5 : (phiLast <= 38.0 ? f32(0.333) : 0.25);
    for (int i = 2; i <= NTZPT; ++i) {
      WTIP[i] = IUNITS == 2 ? f32(w[i - 1]) * inch : f32(w[i - 1]);
      QTIP[i] = qult * std::pow(WTIP[i] / wref, e);
    }
  } else if (iptype == 1 && ktip != 5) {
    if (std::fabs(e50) < f32(1.0E-14)) {
      ISTAT = 32;
      warnBlock("THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE");
      return;
    }
    if (std::fabs(qult) < f32(1.0E-14)) {
      ISTAT = 33;
      warnBlock("THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE");
      return;
    }
    const double wmax = 8.0 * dtip * e50;
    for (int i = 2; i <= 9; ++i) {
      WTIP[i] = (i - 1) / 8.0 * wmax;
      QTIP[i] = qult * std::sqrt(WTIP[i] / wmax);
    }
    WTIP[10] = 10.0 * wmax;
    QTIP[10] = qult;
  } else if (iptype == 1) {
    static const double w[NTZPT] = {0.0, 0.002, 0.013, 0.042, 0.073, 0.1, 0.12, 0.15, 0.18, 0.2};
    static const double q[NTZPT] = {0.0, 0.25, 0.5, 0.75, 0.9, 1.0, 1.0, 1.0, 1.0, 1.0};
    for (int i = 2; i <= NTZPT; ++i) {
      WTIP[i] = f32(w[i - 1]) * dhead;
      QTIP[i] = f32(q[i - 1]) * qult;
    }
  } else if (iptype == 2) {
    static const double qs[NTZPT] = {0.0,  0.175, 0.345, 0.485, 0.65,
                                     0.73, 0.88,  1.015, 1.195, 1.46};
    static const double qc[NTZPT] = {0.0, 0.395, 0.56, 0.7, 0.865, 0.9, 0.95, 0.97, 0.98, 0.99};
    for (int i = 2; i <= NTZPT; ++i) {
      WTIP[i] = f32(dShaftW[i - 1]) * dhead;
      QTIP[i] = f32(sandTip ? qs[i - 1] : qc[i - 1]) * qult;
    }
  } else {
    // A pile type the method does not know: no end bearing.
    for (int i = 2; i <= NTZPT; ++i) WTIP[i] = f32(dShaftW[i - 1]) * dhead;
  }

  if (ITYPE == 2) {
    writeLine(IUTZQ, "");
    writeLine(IUTZQ, fX(5) + "Q-W CURVE, PILE PROPERTY:" + fI(p, 3));
    writeLine(IUTZQ, "");
    writeLine(IUTZQ, fX(9) + "Q Value" + fX(12) + "W Value");
    writeLine(IUTZQ, fX(10) + "(" + ufor + ")" + fX(14) + "(" + ulen + ")");
    for (int i = 1; i <= NTZPT; ++i) writeLine(IUTZQ, fE(QTIP[i], 18, 4) + fE(WTIP[i], 19, 4));
  }

  // Assumed tip movements: inches, or metres in SI.
  static const double wtIn[NLSPTS] = {0.0001, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0, 2.0};
  double WT[NLSPTS + 1] = {};
  for (int k = 1; k <= NLSPTS; ++k)
    WT[k] = IUNITS == 2 ? f32(wtIn[k - 1]) * inch : f32(wtIn[k - 1]);
  WT[NLSPTS] = std::max(WT[NLSPTS], f32(0.05) * dhead);

  // From here on the depth points are measured down the pile from its head.
  for (int j = 1; j <= np; ++j) XDEP[j] -= XHEAD(IG);
  const double h = pleng / ninc;

  // Axial stiffness of every segment; a pile without one cannot settle.
  double AESEG[MXINC + 2] = {};
  for (int n = 2; n <= ninc + 1; ++n) {
    const double d = pleng - h / 2.0 - (n - 2) * h;
    AESEG[n] = profileValue(XAE, EAPROF, nae, d);
    if (!(AESEG[n] > f32(1.0E-6))) {
      warnBlock("THE AXIAL STIFFNESS AE OF PILE PROPERTY" + fI(p, 3) + " IS ZERO, LS CURVE");
      ISTAT = ST_ZEROAE;
      return;
    }
  }

  if (ITYPE == 1) {
    writeLine(IUTZPL, "");
    writeLine(IUTZPL, fX(5) + "T-Z CURVES, PILE PROPERTY:" + fI(p, 5));
    writeLine(IUTZPL, "");
    writeLine(IUTZPL, ldInt(9) + ldInt(1) + ldInt(9) + ldInt(ninc) + ldReal(h));
  }

  double QT[NLSPTS + 1] = {};
  double Q[MXINC + 2] = {}, U[MXINC + 2] = {};
  bool unsettled = false;
  const double tol = f32(1.0E-4);
  for (int k = 1; k <= NLSPTS; ++k) {
    int i = 2;
    while (i < NTZPT && WTIP[i] < WT[k]) ++i;
    QT[k] = lerpPts(WT[k], WTIP[i - 1], QTIP[i - 1], WTIP[i], QTIP[i]);

    writeLine(IUTZPL, "");
    writeLine(IUTZPL, fX(5) + "  N  " + "  DEPTH " + fX(5) + "AXIAL LOAD" + fX(11) + "MOVEMENT");
    writeLine(IUTZPL, fX(13) + ulen + fX(12) + ufor + fX(16) + ulen);

    Q[1] = QT[k];
    U[1] = WT[k];
    for (int n = 2; n <= ninc + 1; ++n) {
      const double d = pleng - h / 2.0 - (n - 2) * h;
      const double ae = AESEG[n];
      double umid = U[n - 1];
      bool settled = false;
      for (int pass = 1; pass <= MXITER && !settled; ++pass) {
        const double t = sideTransfer(XDEP, CV, np, d, umid);
        const double F = t * perim * h;
        Q[n] = Q[n - 1] + F;
        U[n] = U[n - 1] + (Q[n - 1] + F / 2.0) * h / ae;
        const double unew = U[n - 1] + (h / 4.0) * (Q[n - 1] + (Q[n - 1] + Q[n]) / 2.0) / ae;
        settled = std::fabs(unew - umid) <= tol;
        umid = unew;
      }
      if (!settled) unsettled = true;
      writeLine(IUTZPL, fX(3) + fI(n - 1, 5) + fF(pleng - (n - 2) * h, 10, 3) + fX(2) +
                            eRow(sgn * Q[n - 1]) + fX(5) + eRow(sgn * U[n - 1]));
    }
    writeLine(IUTZPL, fX(3) + fI(ninc + 1, 5) + fF(pleng - ninc * h, 10, 3) + fX(2) +
                          eRow(sgn * Q[ninc + 1]) + fX(5) + eRow(sgn * U[ninc + 1]));
    A[k] = Q[ninc + 1];
    B[k] = U[ninc + 1];
  }
  if (unsettled)
    warnBlock("LS CURVE OF PILE PROPERTY" + fI(p, 3) + ": SEGMENT ITERATION NOT SETTLED IN " +
              std::to_string(MXITER) + " PASSES, LAST PASS KEPT");

  writeLine(IUTZQ, "");
  writeLine(IUTZQ, "");
  writeLine(IUTZQ, "");
  writeLine(IUTZQ, fX(8) + "TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT" + fX(5) + "TIP  LOAD");
  writeLine(IUTZQ, fX(11) + ufor + fX(13) + ulen + fX(14) + ulen + fX(12) + ufor);
  for (int k = 1; k <= NLSPTS; ++k)
    writeLine(IUTZQ,
              fX(5) + eRow(sgn * A[k]) + eRow(sgn * B[k]) + eRow(sgn * WT[k]) + eRow(sgn * QT[k]));

  N = NLSPTS;
  for (int k = 1; k <= NLSPTS; ++k) {
    const int col = ITYPE == 1 ? 10 - k : 10 + k;
    LSTOPM(p, col) = sgn * B[k];
    LSTIPM(p, col) = sgn * WT[k];
  }
}

}  // namespace korva
