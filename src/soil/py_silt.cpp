/*
 * Computes p-y curves for silt (soil code 5 family of PYSILT). The frictional resistance (the
 * lesser of the wedge and flow-around forms at the equivalent depth) is combined with a cohesive
 * part capped at 9 c D. siltCurve then builds an initial line, parabola, straight line and pu, in
 * the manner of sand. PYSILT reads the soil at each node below ground and refuses zero friction.
 * It finds zeq and the modulus, updates the layer's pu integral, and then returns the analysis
 * point or stores and emits the fixed 17-point ladder from siltLadder.
 */
#include "soil/py_silt.h"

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
#include "model/run.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/estimates.h"
#include "soil/pyframe.h"
#include "soil/sectprop.h"
#include "soil/soilprop.h"
#include "soil/wedge.h"

namespace korva {

namespace {
const double PI_D = 3.141592653589793;
}  // namespace

SiltCurve siltCurve(double d, double gamma, double c, double phi, double k, double zeq, double a) {
  SiltCurve s{};
  s.d = d;
  s.zeq = zeq;
  s.kz = k * zeq;
  const Wedge w = wedge(phi, PI_D);
  const double alpha = w.alpha, beta = w.beta, ka = w.ka;
  const double k0 = f32(0.4);
  const double tb = std::tan(beta);
  const double tphi = std::tan(phi);
  const double ta = std::tan(alpha);
  const double tbp = std::tan(beta - phi);
  const double sb = std::sin(beta);
  // Unlike code-4 sand, both the wedge and the flow-around forms use zeq.
  s.pct = gamma * zeq *
          (k0 * zeq * tphi * sb / (std::cos(alpha) * tbp) - ka * d +
           tb * (d + zeq * tb * ta) / tbp + k0 * zeq * tb * (tphi * sb - ta));
  const double tb2 = tb * tb;
  const double tb4 = tb2 * tb2;
  const double tb8 = tb4 * tb4;
  s.pcd = ((tb8 - 1.0) * ka + k0 * tphi * tb4) * d * gamma * zeq;
  s.pphi = s.pcd < s.pct ? s.pcd : s.pct;
  // No cohesion, no cohesive part (Nc would divide by c).
  if (c > 0.0) {
    // Nc rises with depth and is capped at 9. For example, c = 20, gamma = 10, zeq = 2 and d = 0.5
    // give Nc = 3 + 1 + 2 = 6 and pc = 60.
    const double nc = 3.0 + gamma * zeq / c + 0.5 * zeq / d;
    s.pc = nc < 9.0 ? nc * c * d : 9.0 * c * d;
  } else {
    s.pc = 0.0;
  }
  // Only A enters the curve: pm is 1.5 times the total unfactored resistance. B is used only in
  // the heading.
  s.pu = a * s.pphi + s.pc;
  s.pm = 1.5 * (s.pphi + s.pc);
  s.ym = d / 60.0;
  s.yu = 3.0 * d / 80.0;
  if (zeq > 0.0) {
    // The slope runs from (ym, pm) to (yu, pu). n then makes the parabola tangent to that line at
    // ym.
    s.m = (s.pm - s.pu) / (s.yu - s.ym);
    // With pm = pu the straight segment is flat and the parabola's exponent
    // infinite: the curve is the initial line up to pm.
    s.parabola = s.m != 0.0;
    if (s.parabola) {
      s.n = s.pm / (s.m * s.ym);
      s.rn = 1.0 / s.n;
      s.cpar = s.pm / std::pow(s.ym, s.rn);
      s.yk = std::pow(s.cpar / s.kz, s.n / (s.n - 1.0));
    } else {
      s.yk = s.ym;
    }
  } else {
    // k Zeq = 0 caps the curve at 0 everywhere.
    s.parabola = true;
    s.yk = 2.0 * d;
  }
  return s;
}

// The branches follow the deflection: the initial line up to yk, the parabola up to ym, the
// straight line up to yu, then pu. Without a parabola, the curve is pm up to yu.
double siltP(const SiltCurve& s, double y) {
  double p;
  if (!s.parabola && y <= s.yu)
    p = s.pm;
  else if (y <= s.yk)
    p = s.kz * y;
  else if (y <= s.ym)
    p = s.cpar * std::pow(y, s.rn);
  else if (y <= s.yu)
    p = s.pm + s.m * (y - s.ym);
  else
    p = s.pu;
  // The initial line k zeq y bounds every branch. With zeq = 0 this gives p = 0.
  return std::min(p, s.kz * y);
}

// Deflections below EPS14 read the initial line only.
double siltPoint(const SiltCurve& s, double y) { return y < EPS14 ? y * s.kz : siltP(s, y); }

// For D = 0.72, the ladder is 0, then 0.001 to 0.012 in twelve steps, then 0.027, 0.747, 1.467 and
// 2.187.
void siltLadder(double d, double (&y)[17]) {
  const double step = d / 720.0;
  y[0] = 0.0;
  for (int i = 1; i < 13; ++i) y[i] = y[i - 1] + step;
  y[13] = 3.0 * d / 80.0;
  for (int i = 14; i < 17; ++i) y[i] = y[i - 1] + d;
}

namespace {

void writeSiltHeading(double z, double d, double phi, double gamma, double a, double b, double pc,
                      double pphi) {
  const std::string ufor3(UFOR3.view()), uslash(USLASH.view()), ulen2(ULEN2.view());
  writeLine(IUECHO, "");
  writeLine(IUECHO, "");
  // The last heading is "Pu" and the Greek phi of code page 437.
  writeLine(IUECHO, fX(5) + "DEPTH" + fX(6) + "DIAM" + fX(6) + "PHI" + fX(2) + "GAMMA AVG" + fX(8) +
                        "A" + fX(9) + "B" + fX(5) + "Puc" + fX(7) + "Pu\xED");
  writeLine(IUECHO, fX(7) + std::string(UDEP2.view()) + fX(8) + std::string(USML2.view()) + fX(12) +
                        ufor3 + uslash + std::string(UDEP2.view()) + std::string(UPOW.view()) +
                        std::string(UTHREE.view()));
  writeLine(IUECHO, fE(CVFT(z), 10, 2) + fE(CVMM(d), 10, 2) + fE(phi * 180.0 / PI_D, 10, 1) +
                        fF(CVPCF(gamma), 10, 3) + fE(a, 10, 2) + fE(b, 10, 2) + fF(pc, 10, 3) +
                        fF(pphi, 10, 3));
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(37) + "Y" + fX(19) + "P");
  writeLine(IUECHO, fX(37) + ulen2 + fX(16) + ufor3 + uslash + ulen2);
}

}  // namespace

void PYSILT(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  PyLayer ly = pyLayer(KPROP, L, IPILE, IPF);
  const int npt = pyPointCount(17);
  double puprev = 0.0;
  PyWalk walk{{.plotType = SOIL_SILT}};
  PyNode nd;
  while (pyNextNode(ly, walk, nd)) {
    if (!pyBelowGround(ly, walk, nd, ES)) continue;
    const double x = nd.X;
    const double d = nd.D;

    const double gamma = SOILGAVG(x, ISTAT);
    if (ISTAT != 0) return;
    const double c = SOILC(x, ISTAT);
    if (ISTAT != 0) return;
    const double phi = SOILPHI(x, ISTAT);
    if (ISTAT != 0) return;

    // The layer's first node is exempt from this check.
    if (nd.k != ly.first && phi < 1.0E-10) {
      const char* text =
          "\n       --------------------WARNING----------------------\n"
          "       THE FRICTION ANGLE IS 0 FOR SILT ACCORING TO THE INPUT\n"
          "       DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.";
      pyMessage(IUECHO, text);
      pyMessage(IURUN, text);
      ISTAT = ST_SILTPHI;
      return;
    }
    // Horizontal ground: the slope angle's cos^2 is 1, and the ground may
    // not slope more steeply than the friction angle.
    const double cphi = std::cos(phi);
    // sin^2 phi below 1e-10 stops the run with ST_SILTSLOPE, at the first node as well.
    if (1.0 - cphi * cphi < 1.0E-10) {
      const char* text =
          "\n\n       WARNING-------The Angle of the slope can not\n"
          "                     be greater than the internal  \n"
          "                     friction angle of the silt.   \n";
      pyMessage(IURUN, text);
      pyMessage(IUECHO, text);
      ISTAT = ST_SILTSLOPE;
      return;
    }

    const double zeq = wedgeZeq(ly, nd, d, c, gamma, phi, wedge(phi, PI_D), eqDepthSilt);

    double ksub = SOILK(x);
    // SILTK writes the estimated modulus into ksub.
    if (ksub <= 0.0) SILTK(gamma, c, phi, ksub, IUNITS, KSTATIC);

    const bool stat = KSTATIC == 1;
    const double xf = zeq + REFGROUND(IPILE);
    const double a = FACZD(IPILE, KPROP, xf, stat ? SAND_AS : SAND_AC, SAND_ZD);
    const double b = FACZD(IPILE, KPROP, xf, stat ? SAND_BS : SAND_BC, SAND_ZD);
    const SiltCurve sc = siltCurve(d, gamma, c, phi, ksub, zeq, a);

    // Running integral of pu for the equivalent depth of the layers below:
    // the trapezoid over each node increment of the pile property.
    if (L == 1 && REFGROUND(IPILE) <= 0.0 && ly.acc <= 0.0)
      ly.acc = -0.5 * sc.pu * REFGROUND(IPILE);
    // The first node of a lower layer adds nothing, not even the share down
    // to the layer bottom when it is the layer's only node.
    if (!(L > 1 && nd.k == ly.first)) {
      // The trapezoid spans one increment of the pile property, which is its length over its
      // increment count.
      ly.acc = ly.acc + (puprev + sc.pu) / 2.0 * pyPropLength(KPROP) / pyPropIncrements(KPROP);
      if (nd.k == ly.last) ly.acc = ly.acc + (XLBOT(L) - x) * sc.pu;
    }
    // A reference ground below -1e-5 replaces the first layer's integral with half of (3 c D + pu)
    // over the layer thickness.
    if (L == 1 && REFGROUND(IPILE) < -1.0E-5)
      ly.acc = 0.5 * (3.0 * c * d + sc.pu) * (XLBOT(1) - XLTOP(1));
    ULTACC(L, IPILE) = ly.acc;
    puprev = sc.pu;
    if (pyAnalysisNode<siltNode>(ly, nd, sc, Y, ES, SMY, SMZ, FSM, P)) continue;

    if (KPLPAS == PLPAS_OFF) {
      writeSiltHeading(nd.Z, d, phi, gamma, a, b, sc.pc, sc.pphi);
      if (KPYGEN == 1) pyPlotDepth(nd.Z);
    }
    pySoilMovement(nd, SMY, SMZ);
    double ladder[17];
    siltLadder(d, ladder);

    for (int i = 1; i <= npt; ++i) {
      // Points past the ladder's 17 read a deflection of zero.
      const double y = pyDeflection(nd, i, Y, i <= 17 ? ladder[i - 1] : 0.0);
      const double p = siltPoint(sc, y);
      // Deflections too small for a secant take k zeq as their modulus.
      pyStore(ly, nd, y, p, sc.kz, Y, ES, FSM, P);
      // The plot data file takes the curve without multipliers.
      pyEmit(ly, nd, i, y, p, true);
    }
  }
}

}  // namespace korva
