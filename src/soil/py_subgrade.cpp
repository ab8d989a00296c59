#include "soil/py_subgrade.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/writers.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/pystate.h"
#include "model/run.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/pyframe.h"
#include "soil/sectprop.h"
#include "soil/soilprop.h"

namespace korva {

double elasticSubgradeP(double k, double d, double c, double y) {
  if (c > 0.0 && y >= c / k) return c * d;
  return k * d * y;
}

double elasticSubgradeStep(double k, double d, double c) {
  if (c > 0.0 && k > 0.0) return c / k / 15.0;
  return d / 160.0;
}

VuggyCurve vuggyCurve(double c, double d) {
  VuggyCurve v;
  v.su = 0.5 * c;
  v.d = d;
  v.ya = f32(0.0004) * d;
  v.pa = 2000.0 * v.su * v.ya;
  // yb = (su D - pa) / (100 su) + ya; su cancels, and without strength the
  // limit keeps the default ladder's steps finite.
  if (v.su > 0.0)
    v.yb = (v.su * d - v.pa) / (100.0 * v.su) + v.ya;
  else
    v.yb = (d - 2000.0 * v.ya) / 100.0 + v.ya;
  return v;
}

double vuggyP(const VuggyCurve& v, double y) {
  if (!(v.su > 0.0)) return 0.0;
  if (y < v.ya) return 2000.0 * v.su * y;
  if (y < v.yb) return v.pa + 100.0 * v.su * (y - v.ya);
  return v.su * v.d;
}

double subgradePoint(const SubgradeCurve& sc, double y) {
  return sc.vuggy ? vuggyP(sc.vc, y) : elasticSubgradeP(sc.k, sc.vc.d, sc.c, y);
}

void subgradeStore(const PyLayer& ly, const PyNode& nd, const SubgradeCurve& sc, double y, double p,
                   const NodeArray& Y, NodeArray& ES, NodeArray& FSM, NodeArray& P) {
  // The limestone leaves the node arrays alone while curves are generated.
  if (sc.vuggy && KPYGEN != 0) return;
  const bool initial = sc.vuggy ? y < EPS14 : y == 0.0;
  const double es0 = sc.vuggy ? 2000.0 * sc.vc.su : sc.k * sc.vc.d;
  // The initial slope is the straight line's own secant, so it takes the
  // depth factors as the secant beside it does: no jump at rest.
  double es = es0 / ly.yfac;
  if (nd.j1) es = es * nd.pj1 / nd.yj1;
  pyStoreWith(ly, nd, initial, y, p, es, Y, ES, FSM, P);
}

namespace {

// Heading block of a printed curve on the output echo file, then the depth on
// the plot output file. STRENGTH is C (subgrade) or su (limestone), printed
// unconverted.
void writeSubgradeHeading(double z, double d, double strength) {
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(10) + "DEPTH BELOW GS" + fX(5) + "DIAM" + fX(8) + "C");
  writeLine(IUECHO, fX(16) + std::string(UDEP2.view()) + fX(12) + std::string(USML2.view()) +
                        fX(5) + std::string(UFOR3.view()) + std::string(USLASH.view()) +
                        std::string(ULEN2.view()) + std::string(UPOW.view()) +
                        std::string(UTWO.view()));
  writeLine(IUECHO, fX(10) + fE(CVFT(z), 10, 2) + fX(5) + fE(CVMM(d), 10, 3) + fF(strength, 10, 1));
  writeLine(IUECHO, fX(38) + "Y" + fX(19) + "P");
  writeLine(IUECHO, fX(38) + std::string(ULEN2.view()) + fX(15) + std::string(UFOR3.view()) +
                        std::string(USLASH.view()) + std::string(ULEN2.view()));
  writeLine(IUPLOT, ldReal(z));
}

void writeSubgradePoint(double y, double p) {
  WRBLNK(IUECHO, 21);
  WRREAL(IUECHO, 20, 5, y);
  WRREAL(IUECHO, 20, 5, p);
  WREOL(IUECHO);
  // The format's closing 2X writes nothing at the end of the record.
  writeLine(IUPLOT, " " + fG(y, 15, 8, 1) + "  " + fG(p, 15, 8, 1));
}

// The layer routine shared by both models; VUGGY selects the limestone curve. They
// differ in the look-ups, the curve, the modulus at zero deflection (the
// subgrade's k D y has no tiny-deflection branch, so only y = 0 takes the
// initial slope), the ladder, and the limestone's leaving ES, P and FSM alone
// while curves are generated.
void subgradeLayer(bool vuggy, int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y,
                   NodeArray& ES, const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM,
                   NodeArray& P) {
  PyLayer ly = pyLayer(KPROP, L, IPILE, IPF);
  const int npt = pyPointCount(17);
  // The plot data file knows both curves by the limestone's type.
  PyWalk walk{{.plotType = SOIL_VUGGY_LIMESTONE, .capPass = false, .leavesArrays = vuggy}};
  PyNode nd;
  while (pyNextNode(ly, walk, nd)) {
    ULTACC(L, IPILE) = 0.0;
    if (!pyBelowGround(ly, walk, nd, ES)) continue;
    const double x = nd.X;
    const double z = nd.Z;
    const double d = nd.D;

    double c, ksub = 0.0;
    if (vuggy) {
      c = SOILC(x, ISTAT);
      if (ISTAT != 0) return;
      SOILCAVG(x, ISTAT);
      SOILGAVG(x, ISTAT);
      if (ISTAT != 0) return;
      SOILE50(x);
    } else {
      c = SOILC(x, ISTAT);
      ksub = SOILK(x);
      if (ISTAT != 0) return;
      SOILGAVG(x, ISTAT);
      if (ISTAT != 0) return;
    }
    SubgradeCurve sc;
    sc.vuggy = vuggy;
    sc.vc = vuggyCurve(c, d);
    sc.k = ksub;
    sc.c = c;
    if (pyAnalysisNode<subgradeNode>(ly, nd, sc, Y, ES, SMY, SMZ, FSM, P)) continue;

    if (KPLPAS != PLPAS_PLOT) writeSubgradeHeading(z, d, vuggy ? sc.vc.su : c);
    const double step = vuggy ? sc.vc.yb / 15.0 : elasticSubgradeStep(ksub, d, c);
    pySoilMovement(nd, SMY, SMZ);

    double yemit = 0.0;
    for (int i = 1; i <= npt; ++i) {
      // The ladder steps from the previous point's emitted deflection.
      const double y = pyDeflection(nd, i, Y, i == 1 ? 0.0 : yemit + step);
      const double p = subgradePoint(sc, y);
      subgradeStore(ly, nd, sc, y, p, Y, ES, FSM, P);
      double pemit;
      pyMultiplied(ly, nd, y, p, yemit, pemit);
      if (KPLPAS != PLPAS_OFF) {
        PLOTY(i) = yemit;
        PLOTP(i) = pemit;
      } else {
        writeSubgradePoint(yemit, pemit);
      }
    }
  }
}

}  // namespace

void PYELAST(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
             const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  subgradeLayer(false, KPROP, L, ISTAT, IPILE, IPF, Y, ES, SMY, SMZ, FSM, P);
}

void PYVUGGY(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
             const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  subgradeLayer(true, KPROP, L, ISTAT, IPILE, IPF, Y, ES, SMY, SMZ, FSM, P);
}

}  // namespace korva
