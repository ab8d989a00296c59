/*
 * Builds the soft-clay p-y curves of soil codes 1 and 13 for one layer per call. softClay walks
 * the layer's nodes below the ground, reads cohesion, unit weight, E50 and J, fixes the equivalent
 * depth through EQDEPTH and builds a SoftClayCurve with softClayCurve. In analysis mode the node
 * goes to pyAnalysisNode with softClayNode; otherwise the 17 ladder points of softClayLadder are
 * evaluated, stored and emitted. PYSOFT and PYSOFTJ differ only in using J = 0.5 or the user's J,
 * as do the two eqDepth functions given to EQDEPTH.
 */
#include "soil/py_softclay.h"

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
#include "model/soil.h"
#include "model/working.h"
#include "soil/eqdepth.h"
#include "soil/estimates.h"
#include "soil/pyframe.h"
#include "soil/soilprop.h"

namespace korva {

namespace {

const double kTwoThirds = f32(2.0 / 3.0);

std::string s(std::string_view v) { return std::string(v); }

void softClayHeading(bool userJ, double Z, double D, double c, double gamma, double e50, double j) {
  writeLine(IUECHO, "");
  std::string h =
      fX(9) + "DEPTH BELOW GS" + fX(6) + "DIAM" + fX(9) + "C" + fX(9) + "GAMMA" + fX(9) + "E50";
  if (userJ) h += fX(11) + "J";
  writeLine(IUECHO, h);
  writeLine(IUECHO, fX(15) + s(UDEP2.view()) + fX(13) + s(USML2.view()) + fX(7) + s(UFOR3.view()) +
                        s(USLASH.view()) + s(UDEP2.view()) + s(UPOW.view()) + s(UTWO.view()) +
                        fX(4) + s(UFOR3.view()) + s(USLASH.view()) + s(UDEP2.view()) +
                        s(UPOW.view()) + s(UTHREE.view()));
  std::string v = fX(8) + fE(CVFT(Z), 10, 2) + fX(6) + fE(CVMM(D), 10, 3) + fX(3) +
                  fF(CVPSF(c), 11, 4) + fX(2) + fF(CVPCF(gamma), 11, 4) + fX(1) + fF(e50, 12, 4);
  if (userJ) v += fF(j, 12, 4);
  writeLine(IUECHO, v);
}

void softClay(bool userJ, int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y,
              NodeArray& ES, const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM,
              NodeArray& P) {
  PyLayer ly = pyLayer(KPROP, L, IPILE, IPF);
  PyWalk walk{{.plotType = SOIL_SOFT_CLAY}};
  PyNode nd;
  while (pyNextNode(ly, walk, nd)) {
    if (!pyBelowGround(ly, walk, nd, ES)) continue;
    const double c = SOILC(nd.X, ISTAT);
    if (ISTAT != 0) return;
    const double gamma = SOILGAVG(nd.X, ISTAT);
    if (ISTAT != 0) return;
    double e50 = SOILE50(nd.X);
    // A zero or negative E50 from the profile is handed to SILTE50 for its default.
    if (e50 <= 0.0) SILTE50(c, e50, IUNITS);
    const double j = userJ ? SOILRQDJ(nd.X) : 0.5;
    if (pyNeedEqDepth(ly, nd))
      EQDEPTH(userJ ? eqDepthSoftClayJ : eqDepthSoftClay, IPILE, L, KPROP, nd.D, c, 0.0, gamma, 0.0,
              0.0, 0.0, 0.0, 0.0, 0.0, 0.0, j, nullptr);
    const double zeq = pyZeq(ly, nd, true);
    if (KPYMODE != PYMODE_ANALYSIS && KPLPAS != PLPAS_PLOT) {
      softClayHeading(userJ, nd.Z, nd.D, c, gamma, e50, j);
      pyColumnRow();
      pyPlotDepth(nd.Z);
    }
    const SoftClayCurve cv = softClayCurve(c, gamma, e50, nd.D, zeq, j, KSTATIC);
    // This node's increment of ultimate resistance is the step times pu under static loading and
    // times 0.72 pu under cyclic loading (KSTATIC 0); any other KSTATIC adds nothing.
    const double term = KSTATIC == 1   ? ly.hstep * cv.pu
                        : KSTATIC == 0 ? ly.hstep * SOFT_CYCLIC * cv.pu
                                       : 0.0;
    pyUltAcc(ly, nd, cv.pu, term);
    if (pyAnalysisNode<softClayNode>(ly, nd, cv, Y, ES, SMY, SMZ, FSM, P)) continue;

    pySoilMovement(nd, SMY, SMZ);
    const double es0 = cv.es0;
    const int npt = pyPointCount(17);
    // ye carries the previous point's emitted deflection, because softClayLadder builds points 4
    // to 14 by adding 0.25 y50 to it. When each emitted deflection equals its ladder value, those
    // points run from 0.5 y50 to 3 y50, so the ladder lands on the curve's breaks at 3, 8 and 15
    // y50.
    double ye = 0.0;
    for (int i = 1; i <= npt; ++i) {
      const double y = pyDeflection(nd, i, Y, softClayLadder(i, ye, cv.y50));
      // Below EPS14 the point lies on the es0 secant line, so the power law is never read at a
      // vanishing y / y50.
      const double p = y < EPS14 ? y * es0 : softClayP(cv, y);
      pyStore(ly, nd, y, p, es0, Y, ES, FSM, P);
      ye = pyEmit(ly, nd, i, y, p);
      if (KPLPAS == PLPAS_OFF && ye < EPS14 && i >= 2) pyTinyWarning(es0);
    }
  }
}

// Soft clay with the empirical J: the user's (code 13) or 0.5. The
// integral to the transition depth takes J D GAMMA where the quadratic
// takes 0.5 GAMMA D; the two agree for J = 0.5.
bool softClayForm(const EqDepthSoil& s, double S, double J, double& zeq) {
  const double D = s.D, C = s.C, GAMMA = s.GAMMA;
  const double den = J * C + GAMMA * D;
  if (!eqDepthUsable(den)) return false;
  // This is the depth where the shallow Np reaches 9. For example, C = 2, D = 20, GAMMA = 0.04 and
  // J = 0.5 give den = 1.8 and zr = 240 / 1.8 = 133.3.
  const double zr = 6.0 * C * D / den;
  const double a = 0.25 * C + 0.5 * GAMMA * D, b = 3.0 * C * D;
  const double fzr = (J * D * GAMMA + 0.25 * C) * zr * zr + b * zr;
  // Below zr the resistance is the deep 9 C D. Both parts are scaled by 1 under static loading and
  // by 0.72 for every other KSTATIC.
  return eqDepthClosedForm(S, a, b, zr, fzr, 9.0 * C * D, KSTATIC == 1 ? 1.0 : SOFT_CYCLIC, zeq);
}

}  // namespace

SoftClayCurve softClayCurve(double c, double gamma, double e50, double d, double zeq, double j,
                            int kstatic) {
  SoftClayCurve cv;
  cv.zeq = zeq;
  cv.cyclic = kstatic != 1;
  cv.y50 = 2.5 * e50 * d;
  // Without cohesion there is no resistance: pu, p and ES0 are 0.
  if (!(c > 0.0)) return cv;
  // For example, c = 2, gamma = 0.04, d = 20, zeq = 40 and j = 0.5 give Np = 3 + 0.8 + 1 = 4.8 and
  // pu = 4.8 x 2 x 20 = 192. Np never exceeds 9.
  const double np = 3.0 + gamma * zeq / c + j * zeq / d;
  cv.pu = (np > 9.0 ? 9.0 : np) * c * d;
  cv.zr = 6.0 * c * d / (j * c + gamma * d);
  // A transition depth below EPS6, or a NaN one, falls back to the diameter, so the cyclic ratio
  // zeq / zr never divides by a vanishing depth.
  if (!(cv.zr >= EPS6)) cv.zr = d;
  // A zero strain leaves y50 = 0 and the curve without a shape. Zeroing pu makes softClayP return
  // 0 and leaves es0 at 0.
  if (!(cv.y50 > 0.0 && cv.pu > 0.0)) {
    cv.pu = 0.0;
    return cv;
  }
  // Every pile solution starts from y = 0, where the curve is read through
  // this modulus: worked out once with the curve, not at every reading.
  cv.es0 = 0.5 * cv.pu * std::pow(cv.y50 / EPS14, kTwoThirds) / cv.y50;
  return cv;
}

double softClayLadder(int i, double ye, double y50) {
  switch (i) {
    case 1:
      return 0.0;
    case 2:
      return f32(0.008) * y50;
    case 3:
      return 0.25 * y50;
    case 15:
      return 8.0 * y50;
    case 16:
      return 15.0 * y50;
    case 17:
      return 20.0 * y50;
    default:
      return ye + 0.25 * y50;
  }
}

void PYSOFT(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  softClay(false, KPROP, L, ISTAT, IPILE, IPF, Y, ES, SMY, SMZ, FSM, P);
}

void PYSOFTJ(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
             const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  softClay(true, KPROP, L, ISTAT, IPILE, IPF, Y, ES, SMY, SMZ, FSM, P);
}

bool eqDepthSoftClay(const EqDepthSoil& s, double S, double& zeq) {
  return softClayForm(s, S, 0.5, zeq);
}

bool eqDepthSoftClayJ(const EqDepthSoil& s, double S, double& zeq) {
  return softClayForm(s, S, s.J, zeq);
}

}  // namespace korva
