/*
 * Builds the stiff-clay p-y curves for one layer per call. PYSTFW handles clay with free water;
 * PYSTF and PYSTFK go through stiffClay for clay without free water, plain or bounded by the
 * initial line k Zeq y. Each walks the layer's nodes, reads the soil values with their defaults,
 * keeps a running average cohesion of the layer, fixes the equivalent depth through EQDEPTH and
 * builds a curve struct. In analysis mode the node goes to pyAnalysisNode; in the other modes a
 * 17-point ladder whose steps land on the curve's breaks is evaluated and emitted.
 */
#include "soil/py_stiffclay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/status.h"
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

std::string s(std::string_view v) { return std::string(v); }

// A strain at 50 % that stays 0 after the defaults (a unit system without
// default tables) leaves y50 = 0 and the curve undefined: the layer is refused.
bool refuseZeroStrain(double e50, int& ISTAT) {
  if (e50 > 0.0) return false;
  const char* text =
      "\n       --------------------WARNING----------------------\n"
      "       THE STRAIN AT 50% STRESS IS 0 FOR STIFF CLAY ACCORDING TO\n"
      "       THE INPUT DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.";
  pyMessage(10, text);
  pyMessage(32, text);
  ISTAT = ST_PYE50;
  return true;
}

std::string stressLabel() {
  return s(UFOR3.view()) + s(USLASH.view()) + s(UDEP2.view()) + s(UPOW.view()) + s(UTWO.view());
}
std::string weightLabel() {
  return s(UFOR3.view()) + s(USLASH.view()) + s(UDEP2.view()) + s(UPOW.view()) + s(UTHREE.view());
}

void stiffWaterHeading(const StiffWaterCurve& cv, double Z, double D, double c, double cavg,
                       double gamma, double e50) {
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(9) + "DEPTH BELOW GS" + fX(6) + "DIAM" + fX(8) + "C" + fX(9) + "CAVG" +
                        fX(6) + "GAMMA" + fX(8) + "E50");
  writeLine(IUECHO, fX(15) + s(UDEP2.view()) + fX(13) + s(USML2.view()) + fX(5) + stressLabel() +
                        fX(2) + stressLabel() + fX(2) + weightLabel());
  writeLine(IUECHO, fX(9) + fE(CVFT(Z), 10, 2) + fX(5) + fE(CVMM(D), 10, 3) + fX(1) +
                        fF(CVPSF(c), 10, 2) + fX(1) + fF(CVPSF(cavg), 10, 2) + fX(1) +
                        fF(CVPCF(gamma), 10, 2) + fF(e50, 12, 4));
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(13) + "AS =" + fE(cv.as, 5, 2) + fX(5) + "AC =" + fE(cv.ac, 5, 2) + fX(5) +
                        "Y," + s(ULEN2.view()) + fX(13) + "P," + s(UFOR3.view()) +
                        s(USLASH.view()) + s(ULEN2.view()));
}

// Sets the plot depth first, then echoes the node's inputs on IUECHO. The units row of the Y and P
// columns goes to channel 32.
void stiffClayHeading(double Z, double D, double c, double ca, double gamma, double e50) {
  pyPlotDepth(Z);
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(10) + "DEPTH BELOW GS" + fX(5) + "DIAM" + fX(8) + "C" + fX(7) + "CAVG" +
                        fX(6) + "GAMMA" + fX(7) + "E50");
  writeLine(IUECHO, fX(16) + s(UDEP2.view()) + fX(12) + s(USML2.view()) + fX(5) + stressLabel() +
                        fX(1) + stressLabel() + fX(1) + weightLabel());
  writeLine(IUECHO, fX(10) + fE(CVFT(Z), 10, 2) + fX(5) + fE(CVMM(D), 10, 3) + fF(CVPSF(c), 10, 2) +
                        fF(CVPSF(ca), 10, 2) + fF(CVPCF(gamma), 10, 2) + fF(e50, 12, 4));
  writeLine(IUECHO, fX(38) + "Y" + fX(19) + "P");
  writeLine(
      32, fX(38) + s(ULEN2.view()) + fX(15) + s(UFOR3.view()) + s(USLASH.view()) + s(ULEN2.view()));
}

// Stiff clay without free water, codes 3 and 10.
void stiffClay(bool initialK, int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y,
               NodeArray& ES, const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM,
               NodeArray& P) {
  PyLayer ly = pyLayer(KPROP, L, IPILE, IPF);
  double sumc = 0.0, cprev = 0.0;  // strength integral of the layer, previous cohesion
  PyWalk walk{{.plotType = initialK ? SOIL_STIFF_CLAY_K : SOIL_STIFF_CLAY}};
  PyNode nd;
  while (pyNextNode(ly, walk, nd)) {
    if (!pyBelowGround(ly, walk, nd, ES)) continue;
    const double c = SOILC(nd.X, ISTAT);
    if (ISTAT != 0) return;
    const double cavg = SOILCAVG(nd.X, ISTAT);
    const double gamma = SOILGAVG(nd.X, ISTAT);
    if (ISTAT != 0) return;
    double e50 = SOILE50(nd.X);
    double ctop = 0.0;
    if (KPYMODE != PYMODE_ANALYSIS) {
      // Outside analysis mode, the cohesion at the layer top replaces the running average further
      // down: cl = (c + ctop) / 2.
      ctop = SOILC(XLTOP(L), ISTAT);
      if (ISTAT != 0) return;
    }
    if (e50 <= 0.0) STFCE50(c, e50, IUNITS);
    if (refuseZeroStrain(e50, ISTAT)) return;

    // Average cohesion of the layer from its first node down to this one.
    double cl;
    // This is a trapezoid integral of cohesion from the layer's first node, divided by the depth
    // covered. Example with the first node at X = 0 and c = 2: X = 10, c = 4 gives sumc = 30 and
    // cl = 3; then X = 20, c = 6 adds 50, for cl = 4.
    if (nd.k == ly.first) {
      cl = c;
      sumc = 0.0;
    } else {
      sumc += (cprev + c) / 2.0 * (nd.X - XNODE(IPILE, nd.k - 1));
      cl = sumc / (nd.X - XNODE(IPILE, ly.first));
    }
    cprev = c;
    if (KPYMODE != PYMODE_ANALYSIS) cl = (c + ctop) / 2.0;
    const double ca = L == 1 ? cavg : cl;

    if (pyNeedEqDepth(ly, nd))
      EQDEPTH(eqDepthStiffClay, IPILE, L, KPROP, nd.D, c, cl, gamma, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0, nullptr);
    const double zeq = pyZeq(ly, nd, true);
    if (KPYMODE != PYMODE_ANALYSIS && KPLPAS != PLPAS_PLOT)
      stiffClayHeading(nd.Z, nd.D, c, ca, gamma, e50);

    // Only code 10 needs ksub. A zero or negative profile value goes to STFCK for its default.
    double ksub = 0.0;
    if (initialK) {
      ksub = SOILK(nd.X);
      if (ksub <= 0.0) STFCK(c, ksub, IUNITS, KSTATIC);
    }
    const StiffClayCurve cv =
        stiffClayCurve(c, ca, gamma, e50, nd.D, zeq, stiffClayCycles(), KSTATIC, initialK, ksub);
    // The increment is the step times pu under every loading, with no cyclic reduction.
    pyUltAcc(ly, nd, cv.pu, ly.hstep * cv.pu);
    if (pyAnalysisNode<stiffClayNode>(ly, nd, cv, Y, ES, SMY, SMZ, FSM, P)) continue;

    pySoilMovement(nd, SMY, SMZ);
    const int npt = pyPointCount(17);
    double ye = 0.0;
    for (int i = 1; i <= npt; ++i) {
      const double y = pyDeflection(nd, i, Y, stiffClayLadder(i, ye, cv));
      const double p = stiffClayP(cv, y);
      pyStore(ly, nd, y, p, cv.es0, Y, ES, FSM, P);
      ye = pyEmit(ly, nd, i, y, p);
    }
  }
}

}  // namespace

StiffWaterCurve stiffWaterCurve(double c, double cavg, double gamma, double e50, double k, double d,
                                double z, double as, double ac, int kstatic) {
  StiffWaterCurve cv;
  // Example: cavg = c = 1, gamma = 0.04, d = 20 and z = 10 give pct = 40 + 8 + 28.3 = 76.3 against
  // pcd = 220, so pc = 76.3.
  cv.pct = 2.0 * cavg * d + gamma * d * z + f32(2.83) * cavg * z;
  cv.pcd = 11.0 * c * d;
  cv.pc = std::min(cv.pct, cv.pcd);
  // Here y50 is E50 D, without the factor 2.5 used by the clays without free water.
  cv.y50 = e50 * d;
  cv.kz = k * z;
  cv.as = as;
  cv.ac = ac;
  cv.yp = f32(4.1) * ac * cv.y50;
  cv.cyclic = kstatic != 1;
  return cv;
}

double stiffWaterP(const StiffWaterCurve& cv, double y) {
  const double pc = cv.pc, y50 = cv.y50;
  double p;
  if (!cv.cyclic) {
    // Static shape: a square-root rise to AS y50, a power-law softening to 6 AS y50, a linear drop
    // to 18 AS y50, then a constant. The pieces join because 0.055 x 5^1.25 ≈ 0.411 and 0.0625 x
    // 12 = 0.75.
    const double asy = cv.as * y50;
    if (y <= asy)
      p = 0.5 * pc * std::sqrt(y / y50);
    else if (y <= 6.0 * asy)
      p = 0.5 * pc * std::sqrt(y / y50) - f32(0.055) * pc * std::pow((y - asy) / asy, 1.25);
    else if (y <= 18.0 * asy)
      p = 0.5 * pc * std::sqrt(6.0 * cv.as) - f32(0.411) * pc - 0.0625 * pc * (y - 6.0 * asy) / y50;
    else
      p = 0.5 * pc * std::sqrt(6.0 * cv.as) - f32(0.411) * pc - 0.75 * cv.as * pc;
  } else {
    const double yp = cv.yp;
    // Cyclic shape: a bell that is 0 at y = 0 and peaks at AC pc for y = 0.45 yp. At 0.6 yp, r =
    // 1/3 and 1 - (1/3)^2.5 ≈ 0.936, where the linear drop starts. Since 0.085 x 1.2 = 0.102, the
    // drop meets the residual constant at 1.8 yp.
    if (y <= f32(0.6) * yp) {
      const double r = std::fabs((y - f32(0.45) * yp) / (f32(0.45) * yp));
      p = cv.ac * pc * (1.0 - std::pow(r, 2.5));
    } else if (y <= f32(1.8) * yp) {
      p = f32(0.936) * cv.ac * pc - f32(0.085) * pc * (y - f32(0.6) * yp) / y50;
    } else {
      p = f32(0.936) * cv.ac * pc - f32(0.102) * pc * yp / y50;
    }
  }
  return std::min(p, cv.kz * y);
}

double stiffWaterPoint(const StiffWaterCurve& cv, double y) {
  return y < EPS14 ? y * cv.kz : stiffWaterP(cv, y);
}

// When each emitted deflection follows its ladder value, the static points 2 to 13 step 0.5 AS y50
// up to 6 AS y50 and points 14 to 16 step 4 AS y50 up to 18 AS y50. The cyclic steps of 0.05 yp
// and 0.4 yp reach 0.6 yp and 1.8 yp.
double stiffWaterLadder(int i, double ye, const StiffWaterCurve& cv) {
  if (i == 1) return 0.0;
  if (!cv.cyclic) {
    const double asy = cv.as * cv.y50;
    if (i <= 13) return ye + 0.5 * asy;
    if (i <= 16) return ye + 4.0 * asy;
    return 200.0 * asy;
  }
  if (i <= 13) return ye + f32(0.05) * cv.yp;
  if (i <= 16) return ye + f32(0.4) * cv.yp;
  return 20.0 * cv.yp;
}

StiffClayCurve stiffClayCurve(double c, double ca, double gamma, double e50, double d, double zeq,
                              double ncyc, int kstatic, bool initialK, double k) {
  StiffClayCurve cv;
  cv.pu = std::min((gamma * d + 0.5 * ca) * zeq + 3.0 * ca * d, 9.0 * c * d);
  cv.y50 = 2.5 * e50 * d;
  cv.cyclic = kstatic == 0;
  cv.ncyc = ncyc < 1.0 ? 1.0 : ncyc;
  // Example with N = 10: f = 25.6 and ys = 1.6 y50. The cyclic curve 0.5 pu (y / ys)^0.25 reaches
  // pu at y = 16 ys = 25.6 y50 = f y50.
  cv.f = 16.0 + f32(9.6) * std::log10(cv.ncyc);
  cv.ys = (1.0 + f32(0.6) * std::log10(cv.ncyc)) * cv.y50;
  cv.initialK = initialK;
  if (cv.initialK) {
    cv.kz = k * zeq;
    cv.es0 = cv.kz;
  } else if (cv.y50 > 0.0) {
    // This is the secant of the quarter-power curve at EPS14, 0.5 pu (EPS14 / y50)^0.25 / EPS14.
    // It stays 0 when y50 is 0.
    cv.es0 = 0.5 * cv.pu * std::pow(cv.y50 / EPS14, 0.75) / cv.y50;
  }
  return cv;
}

double stiffClayP(const StiffClayCurve& cv, double y) {
  if (!(cv.y50 > 0.0)) return 0.0;
  double p;
  // Only KSTATIC 0 is cyclic here. At 16 y50 the power term equals pu, since 16^0.25 = 2, so the
  // static constant joins without a step.
  if (!cv.cyclic)
    p = y <= 16.0 * cv.y50 ? 0.5 * cv.pu * std::pow(y / cv.y50, 0.25) : cv.pu;
  else
    p = std::min(cv.pu, 0.5 * cv.pu * std::pow(y / cv.ys, 0.25));
  if (cv.initialK) p = std::min(p, cv.kz * y);
  return p;
}

// Points 2 to 16 take 15 equal steps of f y50 / 15 and end at f y50, where the curve reaches pu.
// Point 17 lies at 1.25 f y50.
double stiffClayLadder(int i, double ye, const StiffClayCurve& cv) {
  if (i == 1) return 0.0;
  if (i <= 16) return ye + cv.y50 * cv.f / 15.0;
  return 1.25 * cv.y50 * cv.f;
}

void PYSTFW(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  PyLayer ly = pyLayer(KPROP, L, IPILE, IPF);
  double sumc = 0.0, cprev = 0.0, xprev = 0.0;  // running cohesion integral of the layer
  double pcprev = 0.0, fprev = 0.0;             // previous node's pc and integral factor
  PyWalk walk{{.plotType = SOIL_STIFF_CLAY_WATER}};
  PyNode nd;
  while (pyNextNode(ly, walk, nd)) {
    // This is set from ly.acc on every pass before any continue, so nodes above the ground update
    // it too.
    ULTACC(L, IPILE) = ly.acc;
    // The soil values are read above the ground too, their status with them.
    const double c = SOILC(nd.X, ISTAT);
    if (ISTAT != 0) return;
    double cavg;
    // The running average is built at every node, above the ground too, so xprev and cprev always
    // belong to the previous node of the walk.
    if (nd.k == ly.first) {
      cavg = c;
      sumc = 0.0;
    } else {
      sumc += 0.5 * (cprev + c) * (nd.X - xprev);
      cavg = sumc / (nd.X - XNODE(IPILE, ly.first));
    }
    cprev = c;
    xprev = nd.X;
    if (KPYMODE != PYMODE_ANALYSIS) {
      const double ctop = SOILC(XLTOP(L), ISTAT);
      if (ISTAT != 0) return;
      // Outside analysis mode, the mean of the node's and the layer top's cohesion replaces the
      // running average; in layer 1 the profile average then overrides both.
      cavg = (c + ctop) / 2.0;
    }
    // A status of the profile average is caught by the test after the
    // unit weight.
    if (L == 1) cavg = SOILCAVG(nd.X, ISTAT);
    const double gamma = SOILGAVG(nd.X, ISTAT);
    if (ISTAT != 0) return;
    double e50 = SOILE50(nd.X);
    if (e50 <= 0.0) STFCE50(c, e50, IUNITS);
    double ksub = SOILK(nd.X);
    if (ksub <= 0.0) STFCK(c, ksub, IUNITS, KSTATIC);

    if (!pyBelowGround(ly, walk, nd, ES)) continue;
    // A zero strain is refused only at nodes below the ground.
    if (refuseZeroStrain(e50, ISTAT)) return;

    if (pyNeedEqDepth(ly, nd))
      EQDEPTH(eqDepthStiffWater, IPILE, L, KPROP, nd.D, c, cavg, gamma, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0, 0.0, nullptr);
    const double zeq = pyZeq(ly, nd, true);
    // AS and AC are looked up at zeq measured from REFGROUND, while the curve's pct and k Z use
    // the node depth nd.Z.
    const double xf = zeq + REFGROUND(IPILE);
    const double as = ASZD(IPILE, KPROP, xf);
    const double ac = ACZD(IPILE, KPROP, xf);
    const StiffWaterCurve cv =
        stiffWaterCurve(c, cavg, gamma, e50, ksub, nd.D, nd.Z, as, ac, KSTATIC);
    if (KPYMODE != PYMODE_ANALYSIS && KPLPAS != PLPAS_PLOT) {
      stiffWaterHeading(cv, nd.Z, nd.D, c, cavg, gamma, e50);
      pyPlotDepth(nd.Z);
    }

    double f = fprev;
    // Under static loading F is the residual plateau of stiffWaterP divided by pc, because 0.5
    // sqrt(6 AS) = 1.225 sqrt(AS). Under cyclic loading it is 0.936 AC - 0.418 AS. Any other
    // KSTATIC keeps the previous node's F, which is 0 at the first node.
    if (KSTATIC == 1)
      f = f32(1.225) * std::sqrt(as) - f32(0.411) - 0.75 * as;
    else if (KSTATIC == 0)
      f = f32(0.936) * ac - f32(0.418) * as;
    fprev = f;
    // Layer-1 start value: the soft-clay resistance above a buried head.
    double pus = 0.0;
    if (c > 0.0) pus = std::min(3.0 + gamma * nd.Z / c + 0.5 * nd.Z / nd.D, 9.0) * c * nd.D;
    // The increment adds the mean of the previous and current pc to the current pc, then scales
    // the sum by F and the step.
    pyUltAcc(ly, nd, pus, ((pcprev + cv.pc) / 2.0 + cv.pc) * f * ly.hstep);
    pcprev = cv.pc;
    if (pyAnalysisNode<stiffWaterNode>(ly, nd, cv, Y, ES, SMY, SMZ, FSM, P)) continue;

    pySoilMovement(nd, SMY, SMZ);
    const int npt = pyPointCount(17);
    double ye = 0.0;
    for (int i = 1; i <= npt; ++i) {
      const double y = pyDeflection(nd, i, Y, stiffWaterLadder(i, ye, cv));
      const double p = stiffWaterPoint(cv, y);
      pyStore(ly, nd, y, p, cv.kz, Y, ES, FSM, P);
      ye = pyEmit(ly, nd, i, y, p);
    }
  }
}

void PYSTF(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
           const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  stiffClay(false, KPROP, L, ISTAT, IPILE, IPF, Y, ES, SMY, SMZ, FSM, P);
}

void PYSTFK(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  stiffClay(true, KPROP, L, ISTAT, IPILE, IPF, Y, ES, SMY, SMZ, FSM, P);
}

double stiffClayCycles() {
  if (KSTATIC == 1) return 1.0;
  return NCYCLE >= 1.0 ? NCYCLE : 1.0;
}

bool eqDepthStiffWater(const EqDepthSoil& s, double S, double& zeq) {
  // The A factors vary with z/D, so the integral is stepped.
  const double D = s.D, C = s.C, CAVG = s.CAVG;
  // zr is the depth where pct meets the flow-around value: 2 CAVG D + den z = 11 C D.
  const double den = s.GAMMA * D + f32(2.83) * CAVG;
  if (!eqDepthUsable(den)) return false;
  const double zr = (11.0 * C - 2.0 * CAVG) * D / den;
  double F = 0.0;
  // F is captured by reference. Each resistance call refreshes it from AS and AC at depth z, and
  // the deep lambda reads the F left by the latest call. For a KSTATIC other than 0 or 1, F stays
  // 0.
  auto resistance = [&](double z) {
    const double X = REFGROUND(s.IPILE) + z;
    const double AS = ASZD(s.IPILE, s.KPROP, X);
    const double AC = ACZD(s.IPILE, s.KPROP, X);
    if (KSTATIC == 1)
      F = f32(1.225) * std::sqrt(AS) - f32(0.411) - f32(0.75) * AS;
    else if (KSTATIC == 0)
      F = f32(0.936) * AC - f32(0.418) * AS;
    return F * (den * z + 2.0 * CAVG * D);
  };
  return eqDepthSteppedForm(
      S, zr, 40, resistance, [&] { return 11.0 * C * F * D; }, zeq);
}

bool eqDepthStiffClay(const EqDepthSoil& s, double S, double& zeq) {
  const double D = s.D, C = s.C;
  const double den = 0.5 * C + s.GAMMA * D;
  if (!eqDepthUsable(den)) return false;
  const double zr = (9.0 * C - 3.0 * s.CAVG) * D / den;
  const double a = 0.25 * C + 0.5 * s.GAMMA * D, b = 3.0 * C * D;
  // zr is where (GAMMA D + 0.5 C) z + 3 CAVG D reaches 9 C D. fzr = a zr^2 + b zr integrates that
  // line with the intercept 3 C D, and the factor 1 leaves every loading unreduced.
  return eqDepthClosedForm(S, a, b, zr, a * zr * zr + b * zr, 9.0 * C * D, 1.0, zeq);
}

}  // namespace korva
