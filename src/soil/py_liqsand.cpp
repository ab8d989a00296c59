/*
 * Builds the liquefied-sand p-y curve of one pile node, evaluates it, and stores its secant
 * modulus and reaction. PYLIQSND walks the nodes of a layer. At each node below ground it reads
 * the soil properties and measures the vertical stress from the top of the layer. liqSandCurve
 * then turns that stress and the diameter into curve constants. The node either gets its analysis
 * point through liqSandNode, or its 17-point curve is printed or kept for plotting. All steps
 * share the layer's running integral of pu with the layers below.
 */
#include "soil/py_liqsand.h"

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
#include "soil/pyframe.h"
#include "soil/sectprop.h"
#include "soil/soilprop.h"

namespace korva {

// In SI, sigma = 20 kPa gives s = 20 / 10 + 1 = 3. The English branch turns psi into the same
// equivalent depth, so both unit systems use one set of coefficients.
LiqSandCurve liqSandCurve(int iunits, double sigma, double d) {
  LiqSandCurve cv;
  cv.english = iunits == 1;
  // Equivalent depth below a 10 kN/m^3 (0.036 lb/in^3) column, in metres.
  if (cv.english)
    cv.s = sigma / f32(0.036) * f32(0.0254) + 1.0;
  else
    cv.s = sigma / 10.0 + 1.0;
  // As s grows, the exponent C falls and both B and A rise.
  cv.c = f32(2.85) * std::pow(cv.s, f32(-0.41));
  cv.b = f32(2.80) * std::pow(cv.s, f32(0.11));
  cv.a = f32(3.0E-7) * std::pow(cv.s, f32(6.05));
  if (cv.english) {
    // In English, D in inches is changed to metres inside the logarithm, so Pd does not depend on
    // the units.
    cv.pd = f32(3.81) * std::log(f32(0.0254) * d) + f32(5.6);
    // 12.7 D is D / 2 in mm; 5.7143 turns kN/m into lb/in.
    cv.pu = std::pow(f32(12.7) * cv.b * d, cv.c) * f32(5.7143) * cv.a * cv.pd;
    cv.plim = 85.0;
  } else {
    cv.pd = f32(3.81) * std::log(d) + f32(5.6);
    // pu is the power law read at y = D / 2. In mm that is 1000 D / 2 = 500 D, which is the same
    // term liqSandP builds from y.
    cv.pu = std::pow(500.0 * cv.b * d, cv.c) * cv.a * cv.pd;
    cv.plim = 15.0;
  }
  // These are the modulus point used for a zero deflection: ladder point 1 and p read there.
  cv.ystill = liqSandLadder(iunits, 1);
  cv.pstill = liqSandP(cv, cv.ystill);
  return cv;
}

double liqSandP(const LiqSandCurve& cv, double y) {
  const double ymm = cv.english ? f32(25.4) * y : 1000.0 * y;
  const double f = cv.english ? f32(5.7143) : 1.0;
  const double p = cv.a * std::pow(cv.b * ymm, cv.c) * cv.pd * f;
  // The result is the least of the power law, pu and plim.
  return std::min(std::min(cv.pu, cv.plim), p);
}

void liqSandStore(const PyLayer& ly, const PyNode& nd, double y, double p, bool still,
                  const NodeArray& Y, NodeArray& ES, NodeArray& FSM, NodeArray& P) {
  const int e = nd.k + NODOFF;
  // The secant is p over the deflection, scaled by PFAC / YFAC. A deflection of zero or less
  // stores no modulus.
  ES[e] = y > 0.0 ? p * ly.pfac / y / ly.yfac : 0.0;
  if (nd.j1) ES[e] = ES[e] * nd.pj1 / nd.yj1;
  if (nd.cap) CAPRES(ly.IPILE) = p;
  // FSM is kept only when TABLE J2 soil movement drives the curves (KPYGEN 0 with NJ2PT > 0). It
  // holds the modulus times the soil movement.
  if (KPYGEN == 0 && NJ2PT > 0) FSM[e] = ES[e] * nd.smov;
  if (still)
    P[e] = 0.0;
  else
    P[e] = Y[e] > nd.smov ? -p * ly.pfac : p * ly.pfac;
  if (nd.j1) P[e] = P[e] * nd.pj1;
}

double liqSandLadder(int iunits, int i) {
  // The single-precision value of log10(150) / 17.
  constexpr double g = 0.12800537049770355;
  // Since 17 g = log10(150), i = 17 gives 150 mm. Each step multiplies the deflection by 10^g.
  const double ymm = std::pow(10.0, g * i);
  return iunits == 1 ? ymm / f32(25.4) : ymm / 1000.0;
}

namespace {

void writeLiqSandHeading(double z, double d, double gamma, double pu, int m) {
  const std::string ufor3(UFOR3.view()), uslash(USLASH.view()), ulen2(ULEN2.view());
  const std::string lead = fX(7);
  writeLine(IUECHO, "");
  writeLine(IUECHO, "");
  writeLine(IUECHO, lead + "p-y Curve Computed Using Liquefied Sand Criteria");
  writeLine(IUECHO, lead + "Depth below ground surface       = " + fE(CVFT(z), 12, 3) + " " +
                        std::string(UDEP2.view()));
  writeLine(IUECHO, lead + "Diameter                         = " + fE(CVMM(d), 12, 3) + " " +
                        std::string(USML2.view()));
  writeLine(IUECHO, lead + "Gamma Avg                        = " + fE(CVPCF(gamma), 12, 5) + " " +
                        ufor3 + uslash + std::string(UDEP2.view()) + std::string(UPOW.view()) +
                        std::string(UTHREE.view()));
  writeLine(IUECHO, lead + "Pu                               = " + fE(pu, 12, 3) + " " + ufor3 +
                        uslash + ulen2);
  writeLine(IUECHO, lead + "p-multiplier                     = " + fE(PFAC(m), 12, 5));
  writeLine(IUECHO, lead + "y-multiplier                     = " + fE(YFAC(m), 12, 5));
  writeLine(IUECHO, "");
  writeLine(IUECHO, "         y, " + ulen2 + "            p, " + ufor3 + uslash + ulen2);
  writeLine(IUECHO, lead + "------------    -------------");
  // The plot file gets the node's depth ahead of its points.
  writeLine(IUPLOT, ldReal(z));
}

void writeLiqSandPoint(double y, double p) {
  WRBLNK(IUECHO, 1);
  WRREAL(IUECHO, 14, 5, y);
  WRREAL(IUECHO, 17, 5, p);
  WREOL(IUECHO);
  writeLine(IUPLOT, fX(7) + fG(y, 20, 8, 1) + fG(p, 20, 8, 1));
}

}  // namespace

void PYLIQSND(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
              const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  PyLayer ly = pyLayer(KPROP, L, IPILE, IPF);
  const int npt = pyPointCount(17);
  const int m = ly.m;
  double puprev = 0.0;
  PyWalk walk{{.plotType = SOIL_LIQUEFIED_SAND}};
  PyNode nd;
  while (pyNextNode(ly, walk, nd)) {
    if (!pyBelowGround(ly, walk, nd, ES)) continue;
    const double x = nd.X;
    const double z = nd.Z;
    const bool j1 = nd.j1;
    const double pj1 = nd.pj1, yj1 = nd.yj1;
    const double d = nd.D;
    // The diameter factor is a logarithm of D.
    if (!(d > 0.0)) {
      ISTAT = ST_LIQSNDDIA;
      return;
    }

    SOILC(x, ISTAT);
    if (ISTAT != 0) return;
    SOILCAVG(x, ISTAT);
    const double gamma = SOILGAVG(x, ISTAT);
    if (ISTAT != 0) return;
    SOILE50(x);

    // The stress that enters the curve is measured from the top of the
    // node's layer.
    double zr = x - XLTOP(L);
    // A first-layer bottom above zero by more than 1e-10 measures the depth from the pile's
    // reference ground instead.
    if (XLBOT(1) < -f32(1.0E-10)) zr = x - REFGROUND(IPILE);
    // Depths at or below 1e-7 take 1e-4, so the stress stays positive.
    if (zr <= 1.0E-7) zr = f32(1.0E-4);
    const LiqSandCurve cv = liqSandCurve(IUNITS, zr * gamma, d);

    // Trapezoid of pu over the node step from the previous node. The layer's first node adds
    // nothing. The last node adds its pu down to the layer bottom.
    if (nd.k != ly.first) ly.acc = ly.acc + ly.hstep * (puprev + cv.pu) / 2.0;
    if (nd.k == ly.last) ly.acc = ly.acc + (XLBOT(L) - x) * cv.pu;
    ULTACC(L, IPILE) = ly.acc;
    puprev = cv.pu;
    // A node handled as an analysis point skips the listing and plotting below.
    if (pyAnalysisNode<liqSandNode>(ly, nd, cv, Y, ES, SMY, SMZ, FSM, P)) continue;

    if (KPLPAS != PLPAS_PLOT) writeLiqSandHeading(z, d, gamma, cv.pu, m);
    pySoilMovement(nd, SMY, SMZ);
    for (int i = 1; i <= npt; ++i) {
      const double y = pyDeflection(nd, i, Y, liqSandLadder(IUNITS, i));
      const double p = liqSandP(cv, y);
      liqSandStore(ly, nd, y, p, false, Y, ES, FSM, P);
      // Own emit: this model's cap-pass points carry the multipliers, which pyMultiplied drops.
      double yemit = y * YFAC(m);
      double pemit = p * PFAC(m);
      if (j1) {
        yemit = yemit * yj1;
        pemit = pemit * pj1;
      }
      // A plot pass keeps the points in PLOTY and PLOTP. Otherwise they go to the echo and plot
      // files.
      if (KPLPAS != PLPAS_OFF) {
        PLOTY(i) = yemit;
        PLOTP(i) = pemit;
      } else {
        writeLiqSandPoint(yemit, pemit);
      }
    }
  }
}

}  // namespace korva
