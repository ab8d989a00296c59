#include "axial/plotcurves.h"

#include <cmath>

#include "axial/axtransfer.h"
#include "axial/sidefric.h"
#include "axial/tzshape.h"
#include "control/files.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/run.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/defaults.h"
#include "soil/plotdata.h"
#include "soil/sectprop.h"
#include "soil/soilprop.h"

namespace korva {

namespace {

// Soil code at X: that of the first layer whose bottom lies below X, else
// that of layer 1.
int stationSoil(double X) {
  for (int L = 1; L <= NSLAY; ++L)
    if (XLBOT(L) > X) return KSOIL(L);
  return KSOIL(1);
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

// q-w curve of the tip in compression: movement w (length), tip load q (force).
struct TipCurve {
  double w[NTZPT + 1] = {};
  double q[NTZPT + 1] = {};
};

// Tip load at movement z: linear between the points around z, the last
// segment extended beyond the last point.
double tipLoad(const TipCurve& c, double z) {
  int i = 2;
  while (i < NTZPT && c.w[i] < z) ++i;
  return lerpPts(z, c.w[i - 1], c.q[i - 1], c.w[i], c.q[i]);
}

// The tip of the load-settlement curve of a pile property, for the tip at
// tipX in soil code ktip of the station above it. The plot spring differs
// from the property's curve (tipCurve) on purpose in four places: the soil
// code of the last station's middle rather than that of the tip, the plain
// default E50, the bottom rather than the top diameter of the last section
// for a clay tip, and the friction angle of the last station (phid, deg) for
// the exponent of a sand tip. False when a look-up or a tip check set ISTAT.
bool buildTip(int IG, int p, double tipX, int ktip, double phid, TipCurve& c, int& ISTAT) {
  const int iptype = IPTYPE(p);
  const int nsect = NSECT(p);
  const double dhead = PSECT.DIAT(p, 1);
  const double dtip = PSECT.DIAB(p, nsect);
  const double atip = PSECT.AREAB(p, nsect);
  const double ztip = tipX - GROUND(IG);

  double e50 = SOILE50(tipX);
  const double ctip = SOILC(tipX, ISTAT);
  if (ISTAT != 0) return false;
  if (e50 <= 0.0) DEFE50(ctip, e50, ktip, IUNITS);
  double qult = SOILQT(tipX, ISTAT) * atip;
  if (ISTAT != 0) return false;
  const double phitip = SOILPHI(tipX, ISTAT);
  if (ISTAT != 0) return false;
  if (ctip > f32(0.1) && phitip < f32(1.0E-4)) ktip = 3;
  if (ktip < 4 || ktip == 10 || ktip == 13) {
    if (qult < f32(1.0E-10)) qult = 9.0 * ctip * atip;
  } else {
    const double nq = bearingNq(f32(57.296) * phitip);
    const double gtip = SOILGAVG(tipX, ISTAT);
    if (ISTAT != 0) return false;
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
      if (ISTAT != 0) return false;
      if (qult < f32(1.0E-10)) qult = 9.0 * ctip * atip;
    }
  }

  const bool sandTip =
      ktip == 4 || ktip == 7 || ktip == 8 || ktip == 9 || ktip == 11 || ktip == 12 || ktip > 13;
  static const double dShaftW[NTZPT] = {0.0,  0.005, 0.01, 0.015, 0.025,
                                        0.03, 0.04,  0.05, 0.07,  0.1};
  if (iptype == 1 && sandTip) {
    static const double w[NTZPT] = {0.0, 0.0001, 0.005, 0.01, 0.05, 0.1, 0.2, 0.4, 0.8, 5.0};
    const double wref = f32(0.05) * dhead;
    const double e = phid <= 31.0 ? 0.5 : (phid <= 38.0 ? f32(0.333) : 0.25);
    for (int i = 2; i <= NTZPT; ++i) {
      c.w[i] = IUNITS == 2 ? f32(w[i - 1]) * f32(0.0254) : f32(w[i - 1]);
      c.q[i] = qult * std::pow(c.w[i] / wref, e);
    }
  } else if (iptype == 1 && ktip != 5) {
    if (std::fabs(e50) < f32(1.0E-14)) {
      ISTAT = 32;
      axialWarning("THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE");
      return false;
    }
    if (std::fabs(qult) < f32(1.0E-14)) {
      ISTAT = 33;
      axialWarning("THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE");
      return false;
    }
    const double wmax = 8.0 * dtip * e50;
    for (int i = 2; i <= 9; ++i) {
      c.w[i] = (i - 1) / 8.0 * wmax;
      c.q[i] = qult * std::sqrt(c.w[i] / wmax);
    }
    c.w[10] = 10.0 * wmax;
    c.q[10] = qult;
  } else if (iptype == 1) {
    static const double w[NTZPT] = {0.0, 0.002, 0.013, 0.042, 0.073, 0.1, 0.12, 0.15, 0.18, 0.2};
    static const double q[NTZPT] = {0.0, 0.25, 0.5, 0.75, 0.9, 1.0, 1.0, 1.0, 1.0, 1.0};
    for (int i = 2; i <= NTZPT; ++i) {
      c.w[i] = f32(w[i - 1]) * dhead;
      c.q[i] = f32(q[i - 1]) * qult;
    }
  } else if (iptype == 2) {
    static const double qs[NTZPT] = {0.0,  0.175, 0.345, 0.485, 0.65,
                                     0.73, 0.88,  1.015, 1.195, 1.46};
    static const double qc[NTZPT] = {0.0, 0.395, 0.56, 0.7, 0.865, 0.9, 0.95, 0.97, 0.98, 0.99};
    for (int i = 2; i <= NTZPT; ++i) {
      c.w[i] = f32(dShaftW[i - 1]) * dhead;
      c.q[i] = f32(sandTip ? qs[i - 1] : qc[i - 1]) * qult;
    }
  } else {
    // A pile type the method does not know: no end bearing.
    for (int i = 2; i <= NTZPT; ++i) c.w[i] = f32(dShaftW[i - 1]) * dhead;
  }
  return true;
}

// Side transfer of the station at X, the middle of the segment below it:
// the t-z curve of the unit side friction there (shape diameter dshape), as
// movement over `scale` against transfer times `factor`. Friction estimated
// where the input gives none, with the overburden and the beta depth measured
// from the pile's ground. False when a look-up set ISTAT.
bool sideSpring(int IG, int p, double X, double dshape, double scale, double factor, PlotSpring& s,
                double& phid, int& ISTAT) {
  const int code = stationSoil(X);
  const double z = X - GROUND(IG);
  double tmax = SIDEFS(IPTYPE(p), code, X, z, z, false, ISTAT);
  if (ISTAT != 0) return false;
  phid = SOILBPHI(X, ISTAT) * 180.0 / f32(3.1416);
  if (ISTAT != 0) return false;
  TzCurve cv;
  TZBUILD(cv, IPTYPE(p), code, dshape, tmax, phid);
  s.n = NTZPT;
  for (int m = 1; m <= NTZPT; ++m) {
    s.a[m] = cv.z[m] / scale;
    s.f[m] = cv.t[m] * factor;
  }
  return true;
}

// The 19 points of a station spring: the pull-out half mirrored from the
// spring, the compression half with `tip` added when given.
void writeStationSpring(const PlotSpring& s, const TipCurve* tip) {
  plotInts({1, NLSPT});
  int k = 0;
  for (int m = s.n; m >= 2; --m) plotPoint(++k, -s.a[m], -s.f[m]);
  for (int m = 1; m <= s.n; ++m)
    plotPoint(++k, s.a[m], s.f[m] + (tip ? tipLoad(*tip, s.a[m]) : 0.0));
}

}  // namespace

void LSCURVPG(int IG, int& ISTAT) {
  const int p = IPROP(IG);
  const double step = PLENG(p) / NPLSEG;
  const double dhead = PSECT.DIAT(p, 1);
  const double groundTol = f32(1.0E-6);
  plotInts({IG, NPLSEG + 1, 2});
  KPLCUR = 0;
  PlotSpring held;
  TipCurve tip;
  bool haveTip = false;
  for (int i = 1; i <= NPLSEG + 1; ++i) {
    KPLPRV = KPLCUR;
    const double Xi = CorX(IG) + (i - 1) * step;
    plotStation(i, Xi, true);
    const double Xe = Xi + step / 2.0;
    KPLCUR = Xe - GROUND(IG) - XHEAD(IG) >= groundTol ? 1 : 0;
    if (KPLCUR == 0) {
      plotInts({0, 0});
      continue;
    }
    if (i == NPLSEG + 1) {
      // The tip station: the last side station's spring with the end bearing
      // in compression. Without that spring there is nothing to draw.
      if (KPLPRV == 0 || !haveTip) {
        plotInts({0, 0});
        continue;
      }
      PI = f32(3.1415927);
      writeStationSpring(held, &tip);
      continue;
    }
    const double De = SECDIA(IG, p, Xe);
    PlotSpring own;
    double phid = 0.0;
    // Half the side area of the segment.
    PLDZ = f32(3.1415927) * De * step / 2.0;
    if (!sideSpring(IG, p, Xe, dhead, 1.0, PLDZ, own, phid, ISTAT)) return;
    if (i == NPLSEG) {
      if (!buildTip(IG, p, Xi + step, stationSoil(Xe), phid, tip, ISTAT)) return;
      haveTip = true;
    }
    held = KPLPRV == 1 ? sumSprings(own, held) : own;
    PI = f32(3.1415927);
    writeStationSpring(held, nullptr);
  }
}

void TRCURVPG(int IG, int& ISTAT) {
  const int p = IPROP(IG);
  const double step = PLENG(p) / NPLSEG;
  const double dshape = PSECT.DIAT(p, 1);
  const double groundTol = f32(1.0E-6);
  NPLREC = NLSPT;
  plotInts({IG, NPLSEG + 1, 3});
  KPLCUR = 0;
  PlotSpring held;
  bool haveHeld = false;
  for (int st = 1; st <= NPLSEG + 1; ++st) {
    KPLPRV = KPLCUR;
    KPLCUR = 0;
    const double Xst = CorX(IG) + (st - 1) * step;
    plotStation(st, Xst, true);
    const double Xm = Xst + step / 2.0;
    if (Xm - GROUND(IG) - XHEAD(IG) < groundTol) {
      plotInts({0, 0});
      continue;
    }
    if (st == NPLSEG + 1) {
      // The tip offers no torque: the station above's spring again, if any.
      if (haveHeld) {
        writeStationSpring(held, nullptr);
      } else {
        plotInts({0, 0});
      }
      continue;
    }
    KPLCUR = 1;
    const double D = SECDIA(IG, p, Xm);
    const double R = D / 2.0;
    PlotSpring own;
    double phid = 0.0;
    // Movement over R is the rotation; transfer over half a segment of
    // surface at lever arm R is the torque.
    if (!sideSpring(IG, p, Xm, dshape, R, f32(3.1415927) * D * (step / 2.0) * R, own, phid, ISTAT))
      return;
    PI = f32(3.1415927);
    held = KPLPRV != 0 ? sumSprings(own, held) : own;
    haveHeld = true;
    writeStationSpring(held, nullptr);
  }
}

}  // namespace korva
