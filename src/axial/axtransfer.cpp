/*
 * Builds the axial load-transfer pieces of one pile in a caller's AxialWork and marches the pile
 * from tip to head. sideCurves must run first: it fills the depth points, their t-z curves and the
 * AE profile, and sets w.dhead and w.PHID, which tipCurve then reads. tipCurve turns the tip soil
 * into a q-w curve through tipQW. marchUp measures depth below the head, so the depth points must
 * already be shifted by toHeadDepths. It starts at the tip with tipLoad, samples AE through aeAt,
 * and leaves the segment-by-segment iteration to segmentMarch.
 */
#include "axial/axtransfer.h"

#include <cmath>
#include <string>

#include "axial/sidefric.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/pilescope.h"
#include "io/status.h"
#include "model/depth.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/run.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/defaults.h"
#include "soil/soilprop.h"

namespace korva {

namespace {

// Bearing factor Nq of a cohesionless tip by friction angle (deg).
double bearingNq(double phid) {
  // Nq is piecewise linear in the friction angle and continuous at each break (25 gives 12, 30
  // gives 20, 35 gives 40); for example, 32 degrees gives 20 + 2 x 4 = 28, and the value is capped
  // at 50 above 40 degrees.
  if (phid <= 20.0) return 8.0;
  if (phid <= 25.0) return 8.0 + (phid - 20.0) * 4.0 / 5.0;
  if (phid <= 30.0) return 12.0 + (phid - 25.0) * 8.0 / 5.0;
  if (phid <= 35.0) return 20.0 + (phid - 30.0) * 20.0 / 5.0;
  if (phid <= 40.0) return 40.0 + (phid - 35.0) * 10.0 / 5.0;
  return 50.0;
}

}  // namespace

void axialWarning(std::string_view msg) {
  for (int iu : {IUOUT, IURUN}) {
    pileLine(iu, "");
    pileLine(iu, fX(29) + "**** WARNING ****");
    pileLine(iu, fX(5) + std::string(msg));
  }
}

double pointAboveBottom(int i, double middle) {
  const double x = XLBOT(i) - 1.0;
  if (x >= XLTOP(i)) return x;
  return depthsMeet(x, XLTOP(i), XLBOT(i)) ? XLTOP(i) : middle;
}

void sideCurves(int p, int ip, AxialWork& w, int& ISTAT) {
  const int nsect = NSECT(p);
  const int iptype = IPTYPE(p);
  // AE profile: a section boundary is two points at one depth.
  w.nae = nsect >= 1 ? 2 * nsect : 0;
  if (nsect >= 1) {
    w.XAE[1] = 0.0;
    w.EAPROF[1] = PSECT.AREAT(p, 1) * PSECT.E(p, 1);
    for (int s = 1; s <= nsect; ++s) {
      w.XAE[2 * s] = PSECT.TO(p, s);
      w.EAPROF[2 * s] = PSECT.AREAB(p, s) * PSECT.E(p, s);
      if (s < nsect) {
        w.XAE[2 * s + 1] = PSECT.TO(p, s);
        w.EAPROF[2 * s + 1] = PSECT.AREAT(p, s + 1) * PSECT.E(p, s + 1);
      }
    }
  }
  w.dhead = nsect >= 1 ? PSECT.DIAT(p, 1) : 0.0;

  // Depth points on the layer axis: the top of the coordinate system, the
  // ground surface, then just below the top, the middle and just above the
  // bottom of every layer (offsets in the input's length unit). Each point
  // stays in its layer: in a layer no thicker than the offset below its top
  // the first point stands at the layer's middle.
  w.np = 3 * NSLAY + 2;
  // With two layers, np is 8: the two fixed points, then three points for each layer starting at
  // index 3.
  w.XDEP[1] = 0.0;
  w.XDEP[2] = XLTOP(1);
  w.KDEP[1] = w.KDEP[2] = KSOIL(1);
  for (int i = 1; i <= NSLAY; ++i) {
    const double belowTop = XLTOP(i) + f32(0.1);
    // In a layer from 10.0 to 10.05, the point 0.1 below the top (10.1) would fall below the
    // bottom, so it takes the middle, 10.025.
    w.XDEP[3 * i] = belowTop < XLBOT(i) ? belowTop : (XLTOP(i) + XLBOT(i)) / 2.0;
    // This point lies midway between the layer's first point and its bottom, not at the layer's
    // middle.
    w.XDEP[3 * i + 1] = (w.XDEP[3 * i] + XLBOT(i)) / 2.0;
    w.XDEP[3 * i + 2] = pointAboveBottom(i, w.XDEP[3 * i + 1]);
    w.KDEP[3 * i] = w.KDEP[3 * i + 1] = w.KDEP[3 * i + 2] = KSOIL(i);
  }

  for (int j = 1; j <= w.np; ++j) {
    const double X = w.XDEP[j];
    const double z = X - GROUND(ip);
    // The two points above the profile carry a token friction only.
    const bool forced = j <= 2;
    // SIDEFS is still called for the two forced points so that a failing look-up reports its
    // status; its value is then replaced.
    w.TMAX[j] = SIDEFS(iptype, w.KDEP[j], X, z, X, forced, ISTAT);
    if (ISTAT != 0) return;
    if (forced) w.TMAX[j] = f32(1.0E-6);
    // The friction angle comes back in radians and is stored in degrees, which TZBUILD and the
    // sand-tip exponent use.
    w.PHID[j] = SOILBPHI(X, ISTAT) * 180.0 / f32(3.1416);
    if (ISTAT != 0) return;
    TZBUILD(w.CV[j], iptype, w.KDEP[j], w.dhead, w.TMAX[j], w.PHID[j]);
  }
}

bool tipQW(int p, int ip, double tipX, int ktip, double dhead, double dtip, double atip,
           double phiExp, bool PROPCURVE, double (&W)[NTZPT + 1], double (&Q)[NTZPT + 1],
           int& ISTAT) {
  const int iptype = IPTYPE(p);
  const double ztip = tipX - GROUND(ip);

  double e50 = SOILE50(tipX);
  const double ctip = SOILC(tipX, ISTAT);
  if (ISTAT != 0) return false;
  if (e50 <= 0.0) {
    if (PROPCURVE)
      DEFE50T(ctip, e50, ktip, IUNITS);
    else
      DEFE50(ctip, e50, ktip, IUNITS);
  }
  double qult = SOILQT(tipX, ISTAT) * atip;
  if (ISTAT != 0) return false;
  const double phitip = SOILPHI(tipX, ISTAT);
  if (ISTAT != 0) return false;
  // A point with strength but no friction is handled as soil code 3 for the rest of the curve,
  // whatever its layer code.
  if (ctip > f32(0.1) && phitip < f32(1.0E-4)) ktip = 3;
  const bool clayTip = ktip < 4 || ktip == 10 || ktip == 13;
  if (clayTip) {
    // The input tip resistance takes precedence; only a zero value falls back to 9 c times the
    // area.
    if (qult < f32(1.0E-10)) qult = 9.0 * ctip * atip;
  } else {
    const double phideg = f32(57.296) * phitip;
    const double nq = bearingNq(phideg);
    const double gtip = SOILGAVG(tipX, ISTAT);
    if (ISTAT != 0) return false;
    if (qult < f32(1.0E-10)) {
      // Driven piles (type 1) get Nq x unit weight x depth below ground x area. Other types take
      // fixed unit values chosen by bands of the friction angle in radians, in psi or kPa.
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
    // These codes replace the sand estimate with the input tip resistance, or with 9 c A when that
    // is zero.
    if (ktip == 5 || ktip == 6 || ktip == 9 || ktip == 11) {
      qult = SOILQT(tipX, ISTAT) * atip;
      if (ISTAT != 0) return false;
      if (qult < f32(1.0E-10)) qult = 9.0 * ctip * atip;
    }
  }

  // q-w curve (w, q), point 1 the origin.
  for (int i = 1; i <= NTZPT; ++i) W[i] = Q[i] = 0.0;
  const bool sandTip =
      ktip == 4 || ktip == 7 || ktip == 8 || ktip == 9 || ktip == 11 || ktip == 12 || ktip > 13;
  static const double dShaftW[NTZPT] = {0.0,  0.005, 0.01, 0.015, 0.025,
                                        0.03, 0.04,  0.05, 0.07,  0.1};
  // A driven pile on sand follows q = qult (w / wref)^e with wref = 5% of the head diameter, so w
  // = wref gives qult exactly. The tabulated movements are inches, converted to metres for IUNITS
  // 2.
  if (iptype == 1 && sandTip) {
    static const double wi[NTZPT] = {0.0, 0.0001, 0.005, 0.01, 0.05, 0.1, 0.2, 0.4, 0.8, 5.0};
    const double wref = f32(0.05) * dhead;
    const double e = phiExp <= 31.0 ? 0.5 : (phiExp <= 38.0 ? f32(0.333) : 0.25);
    for (int i = 2; i <= NTZPT; ++i) {
      W[i] = IUNITS == 2 ? f32(wi[i - 1]) * f32(0.0254) : f32(wi[i - 1]);
      Q[i] = qult * std::pow(W[i] / wref, e);
    }
  } else if (iptype == 1 && ktip != 5) {
    if (std::fabs(e50) < EPS14F) {
      ISTAT = ST_LSE50;
      axialWarning("THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE");
      return false;
    }
    if (std::fabs(qult) < EPS14F) {
      ISTAT = ST_LSCOH;
      axialWarning("THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE");
      return false;
    }
    // Points 2 to 9 sit at eighths of wmax on a square-root curve; point 3 is at w = wmax/4 with q
    // = qult/2. Point 10, at 10 wmax, holds qult.
    const double wmax = 8.0 * dtip * e50;
    for (int i = 2; i <= 9; ++i) {
      W[i] = (i - 1) / 8.0 * wmax;
      Q[i] = qult * std::sqrt(W[i] / wmax);
    }
    W[10] = 10.0 * wmax;
    Q[10] = qult;
  } else if (iptype == 1) {
    static const double wi[NTZPT] = {0.0, 0.002, 0.013, 0.042, 0.073, 0.1, 0.12, 0.15, 0.18, 0.2};
    static const double qi[NTZPT] = {0.0, 0.25, 0.5, 0.75, 0.9, 1.0, 1.0, 1.0, 1.0, 1.0};
    for (int i = 2; i <= NTZPT; ++i) {
      W[i] = f32(wi[i - 1]) * dhead;
      Q[i] = f32(qi[i - 1]) * qult;
    }
  } else if (iptype == 2) {
    static const double qs[NTZPT] = {0.0,  0.175, 0.345, 0.485, 0.65,
                                     0.73, 0.88,  1.015, 1.195, 1.46};
    static const double qc[NTZPT] = {0.0, 0.395, 0.56, 0.7, 0.865, 0.9, 0.95, 0.97, 0.98, 0.99};
    for (int i = 2; i <= NTZPT; ++i) {
      W[i] = f32(dShaftW[i - 1]) * dhead;
      Q[i] = f32(sandTip ? qs[i - 1] : qc[i - 1]) * qult;
    }
  } else {
    // A pile type the method does not know: no end bearing.
    for (int i = 2; i <= NTZPT; ++i) W[i] = f32(dShaftW[i - 1]) * dhead;
  }
  return true;
}

void tipCurve(int p, int ip, double ATIP, bool PROPCURVE, AxialWork& w, int& ISTAT) {
  const int nsect = NSECT(p);
  // Tip: X, soil code of the layer that holds it (a tip at a layer bottom
  // belongs to the layer below), diameter.
  const double tipX = XHEAD(ip) + PLENG(p);
  const int ktip = tipSoilCode(tipX);
  const double dtip = nsect >= 1 ? PSECT.DIAT(p, nsect) : 0.0;
  tipQW(p, ip, tipX, ktip, w.dhead, dtip, ATIP, w.PHID[w.np], PROPCURVE, w.WTIP, w.QTIP, ISTAT);
}

void toHeadDepths(int ip, AxialWork& w) {
  for (int j = 1; j <= w.np; ++j) w.XDEP[j] -= XHEAD(ip);
}

double aeAt(const AxialWork& w, double d) {
  int m = 0;
  // The search finds the first profile point at or below d, starting with point 2. For depths 0,
  // 10, 10, 20 and d = 10, m is 2, so a boundary depth reads the upper section's bottom value.
  if (w.nae >= 2 && w.XAE[2] >= d) {
    m = 2;
  } else {
    for (int i = 3; i <= w.nae; ++i)
      if (w.XAE[i] >= d) {
        m = i;
        break;
      }
  }
  if (m == 0) return w.EAPROF[w.nae];
  return lerpPts(d, w.XAE[m - 1], w.EAPROF[m - 1], w.XAE[m], w.EAPROF[m]);
}

double tipLoad(const AxialWork& w, double wt) {
  int i = 2;
  while (i < NTZPT && w.WTIP[i] < wt) ++i;
  return lerpPts(wt, w.WTIP[i - 1], w.QTIP[i - 1], w.WTIP[i], w.QTIP[i]);
}

bool segmentMarch(const double* XDEP, const TzCurve* CV, int NP, int NSEG, double PLEN,
                  const double* STIFF, double CF, double CH, double SCALE, double* Q, double* U) {
  const double h = PLEN / NSEG;
  const double tol = f32(1.0E-4);
  bool all = true;
  for (int n = 2; n <= NSEG + 1; ++n) {
    // For n = 2 the segment is the one at the tip, with its mid depth h/2 above the pile length.
    const double d = PLEN - h / 2.0 - (n - 2) * h;
    const double k = STIFF[n];
    // The first guess for the segment's mid movement is the movement of the node below it.
    double umid = U[n - 1];
    bool settled = false;
    for (int pass = 1; pass <= MXSEGIT && !settled; ++pass) {
      const double t = sideTransfer(XDEP, CV, NP, d, umid * SCALE);
      const double F = t * CF * CH;
      Q[n] = Q[n - 1] + F;
      // The node movement uses the force at the node below plus half the segment's side force,
      // spread over the segment length and its stiffness.
      U[n] = U[n - 1] + (Q[n - 1] + F / 2.0) * h / k;
      // The new mid-movement estimate is the movement over half a segment under the mean of the
      // lower node force and the mid-segment force, (Q[n-1] + Q[n]) / 2.
      const double unew = U[n - 1] + (h / 4.0) * (Q[n - 1] + (Q[n - 1] + Q[n]) / 2.0) / k;
      // Convergence is judged in absolute movement units, not relative to the movement.
      settled = std::fabs(unew - umid) <= tol;
      umid = unew;
    }
    if (!settled) all = false;
  }
  return all;
}

bool marchUp(const AxialWork& w, int p, double WT, double* Q, double* U) {
  const int ninc = NINC(p);
  const double pleng = PLENG(p);
  const double h = pleng / ninc;
  double ae[MXINC + 2];
  // AE is sampled at each segment's mid depth, the same depths that segmentMarch reads the side
  // curves at.
  for (int n = 2; n <= ninc + 1; ++n) ae[n] = aeAt(w, pleng - h / 2.0 - (n - 2) * h);
  Q[1] = tipLoad(w, WT);
  U[1] = WT;
  return segmentMarch(w.XDEP, w.CV, w.np, ninc, pleng, ae, f32(3.1416) * w.dhead, h, 1.0, Q, U);
}

int tipSoilCode(double tipX) {
  // The tip is the head plus the length: on a typed layer bottom within the
  // round-off of that sum, it lies on it, and so in the layer below.
  for (int i = 1; i <= NSLAY; ++i)
    if (depthBelow(XLBOT(i), tipX)) return KSOIL(i);
  // A tip below every layer bottom takes the last layer's code; an empty profile gives 0.
  return NSLAY >= 1 ? KSOIL(NSLAY) : 0;
}

void listSideCurves(const double* XDEP, const TzCurve* CV, int NP, double R) {
  std::string row;  // kept from line to line
  for (int j = 1; j <= NP; ++j) {
    writeLine(IUTZQ, fX(8) + fI(j, 5) + fI(NTZPT, 11) + fE(XDEP[j], 16, 4));
    for (int i = 1; i <= NTZPT; ++i) {
      // Each curve row is reset to 40 blanks before its transfer and movement fields are appended,
      // so no text carries over from the previous row.
      row.assign(40, ' ');
      appendE(row, CV[j].t[i] * R, 17, 4);
      appendE(row, CV[j].z[i] / R, 16, 4);
      writeLine(IUTZQ, row);
    }
  }
}

bool curvesFinite(std::string_view what, int p, const double* XDEP, const TzCurve* CV, int NP,
                  const double* W, const double* Q, int& ISTAT) {
  // The first non-finite value found issues one warning, sets ST_NONFINITE and ends the check.
  auto refuse = [&](const std::string& curve) {
    axialWarning(curve + " OF PILE PROPERTY" + fI(p, 3) + " HOLDS A NUMBER THAT IS NOT FINITE, " +
                 std::string(what));
    ISTAT = ST_NONFINITE;
    return false;
  };
  for (int j = 1; j <= NP; ++j)
    for (int i = 1; i <= NTZPT; ++i)
      if (!std::isfinite(CV[j].t[i]) || !std::isfinite(CV[j].z[i]))
        return refuse("THE SIDE CURVE" + fI(j, 3) + " AT X =" + fE(XDEP[j], 12, 4));
  // A null W skips the tip-curve check, so Q is never read.
  for (int i = 1; W && i <= NTZPT; ++i)
    if (!std::isfinite(W[i]) || !std::isfinite(Q[i])) return refuse("THE TIP CURVE");
  return true;
}

void unsettledWarning(std::string_view what, int p) {
  axialWarning(std::string(what) + " OF PILE PROPERTY" + fI(p, 3) +
               ": SEGMENT ITERATION NOT SETTLED IN " + std::to_string(MXSEGIT) +
               " PASSES, LAST PASS KEPT");
}

}  // namespace korva
