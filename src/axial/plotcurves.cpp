#include "axial/plotcurves.h"

#include <cmath>

#include "axial/axtransfer.h"
#include "axial/sidefric.h"
#include "axial/tzshape.h"
#include "io/files.h"
#include "model/depth.h"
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

// Soil code at X: that of the first layer whose bottom lies below X (by more
// than round-off: a station on a bottom lies in the layer below), else that
// of layer 1.
int stationSoil(double X) {
  for (int L = 1; L <= NSLAY; ++L)
    if (depthBelow(XLBOT(L), X)) return KSOIL(L);
  return KSOIL(1);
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
// from the property's curve (tipCurve) on purpose in four places, all of
// them inputs it hands tipQW: the soil code of the last station's middle
// rather than that of the tip, the plain default E50, the bottom rather than
// the top diameter of the last section for a clay tip, and the friction
// angle of the last station (phid, deg) for the exponent of a sand tip.
// False when a look-up or a tip check set ISTAT.
bool buildTip(int IG, int p, double tipX, int ktip, double phid, TipCurve& c, int& ISTAT) {
  const int nsect = NSECT(p);
  return tipQW(p, IG, tipX, ktip, PSECT.DIAT(p, 1), PSECT.DIAB(p, nsect), PSECT.AREAB(p, nsect),
               phid, false, c.w, c.q, ISTAT);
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
