/*
 * Computes p-y curves for sand (code 4) and API sand (code 8). The ultimate resistance comes from
 * wedge closed forms of the friction angle. PYSAND and PYAPISND walk the nodes of a layer and read
 * unit weight, friction angle and subgrade modulus at each one. They refuse the layer when
 * friction is absent, then find the equivalent depth and build the node's curve. Both add the
 * curve's ultimate resistance to ULTACC, the running integral read for the equivalent depth of
 * lower layers. After that, each node either returns its analysis point or emits a 17-point curve
 * through pyStore and pyEmit.
 */
#include "soil/py_sand.h"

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
#include "soil/wedge.h"

namespace korva {

namespace {

// Copies a label view into a string so it can be concatenated.
std::string s(std::string_view v) { return std::string(v); }

// Below this friction angle the wedge has no strength and the curves divide
// by zero: the layer is refused.
constexpr double kMinPhi = 1.0E-10;

void sandHeading(double Z, double D, double phi, double gamma, double a, double b, double pst,
                 double psd) {
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(11) + "DEPTH BELOW GS" + fX(6) + "DIAM" + fX(6) + "PHI" + fX(5) + "GAMMA" +
                        fX(10) + "A" + fX(9) + "B" + fX(15) + "PCT" + fX(7) + "PCD");
  writeLine(IUECHO, fX(17) + s(UDEP2.view()) + fX(13) + s(USML2.view()) + fX(13) + s(UFOR3.view()) +
                        s(USLASH.view()) + s(UDEP2.view()) + s(UPOW.view()) + s(UTHREE.view()));
  writeLine(IUECHO, fX(10) + fE(CVFT(Z), 10, 2) + fX(5) + fE(CVMM(D), 10, 2) +
                        fE(phi * 180.0 / PI, 10, 2) + fF(CVPCF(gamma), 10, 2) + fE(a, 10, 2) +
                        fE(b, 10, 2) + fX(10) + fF(pst, 10, 2) + fF(psd, 10, 2));
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(38) + "Y" + fX(19) + "P");
  writeLine(
      32, fX(38) + s(ULEN2.view()) + fX(15) + s(UFOR3.view()) + s(USLASH.view()) + s(ULEN2.view()));
}

void apiSandHeading(double Z, double D, double phi, double gamma, double a, double pus,
                    double pud) {
  writeLine(IUECHO, "");
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(5) + "DEPTH" + fX(6) + "DIAM" + fX(6) + "PHI" + fX(2) + "GAMMA AVG" + fX(8) +
                        "A" + fX(9) + "B" + fX(5) + "PCT" + fX(7) + "PCD");
  writeLine(IUECHO, fX(7) + s(UDEP2.view()) + fX(8) + s(USML2.view()) + fX(12) + s(UFOR3.view()) +
                        s(USLASH.view()) + s(UDEP2.view()) + s(UPOW.view()) + s(UTHREE.view()));
  // The B column prints 0, because the API curve has no B factor.
  writeLine(IUECHO, fE(CVFT(Z), 10, 2) + fE(CVMM(D), 10, 2) + fE(phi * 180.0 / PI, 10, 1) +
                        fF(CVPCF(gamma), 10, 3) + fE(a, 10, 2) + fE(0.0, 10, 2) + fF(pus, 10, 3) +
                        fF(pud, 10, 3));
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(37) + "Y" + fX(19) + "P");
  writeLine(
      32, fX(37) + s(ULEN2.view()) + fX(16) + s(UFOR3.view()) + s(USLASH.view()) + s(ULEN2.view()));
}

}  // namespace

// The wedge term pst uses the equivalent depth zeq. The flow-around term psd uses the depth z
// below the ground.
void sandResistance(double d, double gamma, double phi, double z, double zeq, double& pst,
                    double& psd) {
  const Wedge w = wedge(phi, PI);
  const double tphi = std::tan(phi), sb = std::sin(w.beta), tb = std::tan(w.beta);
  const double ta = std::tan(w.alpha), ca = std::cos(w.alpha);
  const double tbp = std::tan(w.beta - phi);
  pst = gamma * zeq *
        (SAND_K0 * zeq * tphi * sb / (tbp * ca) + tb / tbp * (d + zeq * tb * ta) +
         SAND_K0 * zeq * tb * (tphi * sb - ta) - w.ka * d);
  const double tb2 = tb * tb, tb4 = tb2 * tb2, tb8 = tb4 * tb4;
  psd = w.ka * d * gamma * z * (tb8 - 1.0) + SAND_K0 * d * gamma * z * tphi * tb4;
}

SandCurve sandCurve(double d, double pst, double psd, double a, double b, double k, double zeq) {
  SandCurve cv;
  cv.pst = pst;
  cv.psd = psd;
  // The smaller mechanism governs. pu and pm scale it by the loading factors A and B.
  const double ps = std::min(pst, psd);
  cv.pu = a * ps;
  cv.pm = b * ps;
  cv.kz = k * zeq;
  cv.yu = 3.0 * d / 80.0;
  cv.ym = d / 60.0;
  // yk = 2D holds only for a curve without resistance. Otherwise the intersection below replaces
  // it.
  cv.yk = 2.0 * d;
  // No depth or no wedge strength: no resistance, and the parabola would be
  // undefined.
  if (!(zeq > 0.0) || !(ps > 0.0)) return cv;
  // m is the slope from (ym, pm) to (yu, pu). n makes the parabola c y^(1/n) pass through (ym, pm)
  // with slope m there. For example, pm = 100, pu = 150, ym = 0.01 and yu = 0.0225 give m = 4000,
  // n = 2.5 and rn = 0.4.
  cv.m = (cv.pu - cv.pm) / (cv.yu - cv.ym);
  cv.n = cv.pm / (cv.m * cv.ym);
  cv.rn = 1.0 / cv.n;
  cv.c = cv.pm / std::pow(cv.ym, cv.rn);
  // yk solves c y^(1/n) = kz y, giving y = (c / kz)^(n / (n - 1)).
  cv.yk = std::pow(cv.c / cv.kz, cv.n / (cv.n - 1.0));
  cv.none = false;
  return cv;
}

double sandLadder(int i, double ye, const SandCurve& cv, double d) {
  if (i == 1) return 0.0;
  // Since ym / 12 = D / 720, points 2 to 13 step from the previous emitted deflection. From zero
  // they reach ym at point 13.
  if (i <= 13) return ye + cv.ym / 12.0;
  if (i == 14) return cv.yu;
  // Past point 14 (yu), each point adds one diameter.
  return ye + d;
}

ApiSandCurve apiSandCurve(double d, double gamma, double phi, double k, double z, double zeq,
                          int kstatic) {
  ApiSandCurve cv;
  const Wedge w = wedge(phi, PI);
  const double tb = std::tan(w.beta), ta = std::tan(w.alpha), tphi = std::tan(phi);
  const double k0 = SAND_K0;
  const double c1 =
      tb * (k0 * (std::sin(w.beta) * (1.0 / std::cos(w.alpha) + 1.0) * tphi - ta) + ta * w.t);
  const double c2 = w.t - w.ka;
  const double c3 = w.t * w.t * (k0 * tphi + w.t) - w.ka;
  // pus is the shallow resistance at zeq. c3 d gamma gives the deep resistance per unit depth.
  cv.pus = (c1 * zeq + c2 * d) * zeq * gamma;
  // A tie is shallow; a transition depth that is not a number counts as deep.
  if (zeq <= (c3 - c2) * d / c1) {
    cv.pu = cv.pus;
    cv.pud = c3 * d * gamma * zeq;
  } else {
    // A deep node reads the flow-around form at its actual depth z.
    cv.pu = cv.pud = c3 * d * gamma * z;
  }
  // Static loading gives A = 3 - 0.8 zeq / D, but never less than 0.9. For example, zeq / D = 2
  // gives 1.4 and zeq / D = 3 gives 0.9. Cyclic loading is always 0.9.
  cv.a = kstatic == 1 ? std::max(f32(0.9), 3.0 - f32(0.8) * zeq / d) : f32(0.9);
  cv.apu = cv.a * cv.pu;
  cv.es0 = k * zeq;
  // With s = A pu / (k zeq), the tanh curve starts with slope k zeq, which equals es0. A curve
  // with no depth or no resistance stays none and returns 0.
  if (zeq >= 1.0E-10 && cv.apu > 0.0) {
    cv.s = cv.apu / k / zeq;
    cv.none = false;
  }
  return cv;
}

void PYSAND(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  PyLayer ly = pyLayer(KPROP, L, IPILE, IPF);
  PyWalk walk{{.plotType = SOIL_SAND}};
  PyNode nd;
  while (pyNextNode(ly, walk, nd)) {
    // Read above the ground too: a sand without friction is refused there.
    const double gamma = SOILGAVG(nd.X, ISTAT);
    if (ISTAT != 0) return;
    const double phi = SOILPHI(nd.X, ISTAT);
    if (ISTAT != 0) return;
    if (phi < kMinPhi) {
      pyNoFrictionAngle(ISTAT);
      return;
    }
    const Wedge w = wedge(phi, PI);
    if (!pyBelowGround(ly, walk, nd, ES)) continue;

    if (pyNeedEqDepth(ly, nd))
      EQDEPTH(eqDepthSand, IPILE, L, KPROP, nd.D, 0.0, 0.0, gamma, phi, w.alpha, w.beta, SAND_K0,
              w.ka, w.t, nd.Z, 0.0, SAND_ZD);
    const double zeq = pyZeq(ly, nd, false);
    double ksub = SOILK(nd.X);
    if (ksub <= 0.0) ksub = sandSubgradeModulus(phi, gamma, IUNITS);
    double pst, psd;
    sandResistance(nd.D, gamma, phi, nd.Z, zeq, pst, psd);
    // The A and B factors are looked up at the elevation of the equivalent depth below the pile's
    // reference ground.
    const double xf = REFGROUND(IPILE) + zeq;
    const bool stat = KSTATIC == 1;
    const double a = FACZD(IPILE, KPROP, xf, stat ? SAND_AS : SAND_AC, SAND_ZD);
    const double b = FACZD(IPILE, KPROP, xf, stat ? SAND_BS : SAND_BC, SAND_ZD);
    const SandCurve cv = sandCurve(nd.D, pst, psd, a, b, ksub, zeq);
    const double extra = nd.k == ly.last ? (XLBOT(L) - nd.X) * cv.pu : 0.0;
    // The node adds one step of pu to the layer integral. The last node also adds its share down
    // to the layer bottom.
    pyUltAcc(ly, nd, cv.pu, ly.hstep * cv.pu, extra);
    // The heading is written only outside analysis mode and outside the plot-only pass.
    if (KPYMODE != PYMODE_ANALYSIS && KPLPAS != PLPAS_PLOT) {
      sandHeading(nd.Z, nd.D, phi, gamma, a, b, pst, psd);
      pyPlotDepth(nd.Z);
    }
    if (pyAnalysisNode<sandNode>(ly, nd, cv, Y, ES, SMY, SMZ, FSM, P)) continue;

    pySoilMovement(nd, SMY, SMZ);
    const int npt = pyPointCount(17);
    double ye = 0.0;
    for (int i = 1; i <= npt; ++i) {
      const double y = pyDeflection(nd, i, Y, sandLadder(i, ye, cv, nd.D));
      const double p = sandP(cv, y);
      pyStore(ly, nd, y, p, sandEs0(cv), Y, ES, FSM, P);
      // The ladder's next point steps from the deflection that pyEmit returns.
      ye = pyEmit(ly, nd, i, y, p);
    }
  }
}

void PYAPISND(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
              const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  PyLayer ly = pyLayer(KPROP, L, IPILE, IPF);
  PyWalk walk{{.plotType = SOIL_API_SAND}};
  PyNode nd;
  while (pyNextNode(ly, walk, nd)) {
    // Read above the ground too: a sand without friction is refused there.
    const double gamma = SOILGAVG(nd.X, ISTAT);
    if (ISTAT != 0) return;
    const double c = SOILC(nd.X, ISTAT);
    if (ISTAT != 0) return;
    const double phi = SOILPHI(nd.X, ISTAT);
    if (ISTAT != 0) return;
    double ksub = SOILK(nd.X);
    // Checked at every node, the layer's first included: without friction
    // the shallow/deep test divides by zero.
    if (phi < kMinPhi) {
      pyNoFrictionAngle(ISTAT);
      return;
    }
    // A modulus left at 0 takes the sand estimate that the echo prints, as
    // the sand of code 4 does; left at 0 the tanh curve would have no slope
    // and the layer no lateral support.
    if (ksub <= 0.0) ksub = sandSubgradeModulus(phi, gamma, IUNITS);
    const Wedge w = wedge(phi, PI);
    if (!pyBelowGround(ly, walk, nd, ES)) continue;

    const double zeq = wedgeZeq(ly, nd, nd.D, c, gamma, phi, w, eqDepthApiSand);
    const ApiSandCurve cv = apiSandCurve(nd.D, gamma, phi, ksub, nd.Z, zeq, KSTATIC);

    // Integral of A pu over the layer, carried to the layer bottom.
    if (!(L > 1 && nd.k == ly.first)) {
      const double rg = REFGROUND(IPILE);
      // In the first layer with a reference ground at or below zero, an empty integral starts at
      // -0.5 A pu rg. For example, rg = -2 and A pu = 10 give 10.
      if (L == 1 && rg <= 0.0 && ly.acc <= 0.0) ly.acc = -0.5 * cv.apu * rg;
      ly.acc += ly.hstep * cv.apu;
      if (nd.k == ly.last) ly.acc += (XLBOT(L) - nd.X) * cv.apu;
      // A reference ground below -1e-5 replaces the first layer's integral. It becomes half this
      // node's A pu times the layer thickness.
      if (L == 1 && rg < -1.0E-5) ly.acc = 0.5 * cv.apu * (XLBOT(1) - XLTOP(1));
    }
    ULTACC(L, IPILE) = ly.acc;

    if (pyAnalysisNode<apiSandNode>(ly, nd, cv, Y, ES, SMY, SMZ, FSM, P)) continue;

    if (KPLPAS == PLPAS_OFF) {
      apiSandHeading(nd.Z, nd.D, phi, gamma, cv.a, cv.pus, cv.pud);
      if (KPYGEN == 1) pyPlotDepth(nd.Z);
    }
    pySoilMovement(nd, SMY, SMZ);
    const int npt = pyPointCount(17);
    const double delta = nd.D / 720.0;
    double yl = 0.0;  // the ladder runs on the unmultiplied deflection
    // The steps are the same as sandLadder's with ym = D / 60: 0, twelve steps of D / 720, then 3D
    // / 80, then one diameter per point.
    for (int i = 1; i <= npt; ++i) {
      if (i == 1)
        yl = 0.0;
      else if (i <= 13)
        yl += delta;
      else if (i == 14)
        yl = 3.0 * nd.D / 80.0;
      else
        yl += nd.D;
      const double y = pyDeflection(nd, i, Y, yl);
      const double p = apiSandP(cv, y);
      pyStore(ly, nd, y, p, cv.es0, Y, ES, FSM, P);
      pyEmit(ly, nd, i, y, p, true);
    }
  }
}

}  // namespace korva
