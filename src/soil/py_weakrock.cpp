/*
 * Builds the weak-rock p-y curves of one soil layer of a pile, node by node. For each node below
 * ground, PYWROCK reads half the uniaxial strength, the RQD reduction, the modulus and the strain
 * factor, and averages the strength by trapezoids from the layer's first node. It then forms a
 * WeakRockCurve and adds its pur to the running ULTACC total before pyAnalysisNode may take the
 * node. Otherwise the curve is sampled at weakRockLadder multiples of yrm and printed or stored
 * for plotting, with weakRockStore filling ES, FSM and P at each point.
 */
#include "soil/py_weakrock.h"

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

// Example: RQD 75 gives 1 - 75/150 = 0.5, and RQD 0 leaves the full strength.
double weakRockAlpha(double rqd) { return 1.0 - rqd * f32(1.0 / 150.0); }

WeakRockCurve weakRockCurve(double d, double alphar, double savg, double xr, double er,
                            double krm) {
  WeakRockCurve w;
  // With qu = 2 savg: pur = alphar qu D (1 + 1.4 xr / D) near the surface,
  // 5.2 alphar qu D below three diameters, where both branches meet.
  if (xr <= 3.0 * d) {
    w.pur = alphar * 2.0 * savg * (d + 1.4 * xr);
    // Kir rises linearly from 100 er at the rock top to 100 + 400 = 500 er at xr = 3D, matching
    // the deep branch.
    w.kir = er * (100.0 + 400.0 * xr / (3.0 * d));
  } else {
    w.pur = 10.4 * alphar * savg * d;
    w.kir = 500.0 * er;
  }
  w.yrm = krm * d;
  // ya is where Kir y meets pur/2 (y/yrm)^0.25: Kir y^0.75 = pur / (2 yrm^0.25), hence the 4/3
  // power.
  w.ya = std::pow(w.pur / 2.0 / std::pow(w.yrm, 0.25) / w.kir, 4.0 / 3.0);
  return w;
}

double weakRockP(const WeakRockCurve& w, double y) {
  if (y < w.ya) return w.kir * y;
  // The quarter-power branch reaches pur at (y/yrm)^0.25 = 2, i.e. y = 16 yrm, and stays flat
  // beyond it.
  return std::min(w.pur, w.pur / 2.0 * std::pow(y / w.yrm, 0.25));
}

// Stored here rather than by pyStoreWith: past the initial line the secant
// is guarded against y = 0, which pyStoreWith never meets.
void weakRockStore(const PyLayer& ly, const PyNode& nd, const WeakRockCurve& w, double y, double p,
                   const NodeArray& Y, NodeArray& ES, NodeArray& FSM, NodeArray& P) {
  const int e = nd.k + NODOFF;
  if (y < w.ya) {
    // The initial slope is stored as Kir itself, without the pfac, yfac or TABLE J1 factors that
    // the secant takes.
    ES[e] = w.kir;
  } else {
    // y = 0 reaches this branch only on a curve without resistance.
    ES[e] = y > 0.0 ? p * ly.pfac / y / ly.yfac : 0.0;
    if (nd.j1) ES[e] = ES[e] * nd.pj1 / nd.yj1;
  }
  // FSM is written only during the analysis (KPYGEN 0) with NJ2PT > 0; otherwise it keeps the
  // caller's value.
  if (KPYGEN == 0 && NJ2PT > 0) FSM[e] = ES[e] * nd.smov;
  // The reaction turns negative where the node's deflection exceeds its soil movement.
  P[e] = Y[e] > nd.smov ? -p * ly.pfac : p * ly.pfac;
  if (nd.j1) P[e] = P[e] * nd.pj1;
}

double weakRockLadder(int i) {
  static const double factor[17] = {f32(0.0005), f32(0.001), f32(0.003), f32(0.006), f32(0.009),
                                    f32(0.02),   f32(0.04),  f32(0.06),  f32(0.08),  f32(0.1),
                                    f32(0.25),   f32(0.5),   f32(0.75),  1.0,        4.0,
                                    8.0,         12.0};
  // i must lie in 1..17. The ladder ends at 12 yrm, short of the 16 yrm where p reaches pur.
  return factor[i - 1];
}

namespace {

void writeWeakRockHeading(double z, double d, double s, double pur, double gamma, double krm) {
  const std::string ufor3(UFOR3.view()), uslash(USLASH.view()), ulen2(ULEN2.view()),
      upow(UPOW.view()), udep2(UDEP2.view());
  writeLine(IUECHO, "");
  writeLine(IUECHO, "");
  // The C column prints s, half the local strength, not the averaged savg the curve uses.
  writeLine(IUECHO, fX(14) + "DEPTH" + fX(5) + "DIAM" + fX(7) + "C" + fX(8) + " PU " + fX(3) +
                        "GAMMA AVG" + fX(6) + "E50");
  writeLine(IUECHO, fX(16) + udep2 + fX(7) + std::string(USML2.view()) + fX(4) + ufor3 + uslash +
                        ulen2 + upow + std::string(UTWO.view()) + " " + ufor3 + uslash + ulen2 +
                        upow + std::string(UTHREE.view()) + " " + ufor3 + uslash + udep2 + upow +
                        std::string(UTHREE.view()));
  writeLine(IUECHO, fX(10) + fE(CVFT(z), 10, 2) + fE(CVMM(d), 10, 3) + fF(s, 10, 2) +
                        fF(pur, 10, 2) + fF(CVPCF(gamma), 10, 2) + fF(krm, 12, 3));
  writeLine(IUECHO, fX(37) + "Y" + fX(19) + "P");
  writeLine(IUECHO, fX(37) + ulen2 + fX(16) + ufor3 + uslash + ulen2);
}

}  // namespace

void PYWROCK(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
             const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  PyLayer ly = pyLayer(KPROP, L, IPILE, IPF);
  const int npt = pyPointCount(17);
  // In any mode other than the analysis, the accumulator is not restarted and savg comes from the
  // layer-top strength.
  const bool printModes = KPYMODE != PYMODE_ANALYSIS;
  const int first = ly.first;
  const int last = ly.last;
  // Running values of the layer: the integral of pu for the equivalent depth
  // of the layers below (kept from the last call while curves are printed),
  // and the integral of the strength from the layer's first node for its
  // average.
  double acc = ULTACC(L, IPILE);
  double sint = 0.0, sprev = 0.0;
  PyWalk walk{{.plotType = SOIL_WEAK_ROCK, .capPass = false}};
  PyNode nd;
  while (pyNextNode(ly, walk, nd)) {
    const int k = nd.k;
    // Within the analysis, the pu integral restarts at the layer's first node; otherwise it
    // carries on from the last call's ULTACC.
    if (k == first && !printModes) acc = 0.0;
    // Written before the ground check, so nodes above ground still publish the running total.
    ULTACC(L, IPILE) = acc;
    if (!pyBelowGround(ly, walk, nd, ES)) continue;
    const double x = nd.X;
    const double z = nd.Z;
    const double d = nd.D;
    const double s = 0.5 * SOILC(x, ISTAT);
    if (ISTAT != 0) return;
    const double rqd = SOILRQDJ(x);
    const double alphar = weakRockAlpha(rqd);
    // Every node needs a strength: without one the resistance and the end of
    // the initial line are 0 and the modulus at zero deflection has no value.
    if (s < 1.0E-10) {
      const char* text =
          "\n       --------------------WARNING----------------------\n"
          "       THE UNIAXIAL COMPRESION STRENGTH IS 0 FOR WEAK ROCK \n"
          "       ACCORDING TO THE INPUT DATA.\n"
          "       PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.";
      pyMessage(IUECHO, text);
      pyMessage(IURUN, text);
      ISTAT = ST_ROCKCOH;
      return;
    }

    double savg;
    if (k == first) {
      savg = s;
      sint = 0.0;
      sprev = s;
    } else {
      // Trapezoid rule, e.g. s = 10 at the previous node and 20 here, 2 apart, adds 30; savg
      // divides by the distance from the first node.
      sint = sint + (sprev + s) / 2.0 * (x - XNODE(IPILE, k - 1));
      sprev = s;
      savg = sint / (x - XNODE(IPILE, first));
    }
    if (printModes) {
      const double stop = 0.5 * SOILC(XLTOP(L), ISTAT);
      if (ISTAT != 0) return;
      // In print modes savg is the mean of half the strength at the layer top and at the node.
      savg = (stop + s) / 2.0;
    }
    const double cavg = SOILCAVG(x, ISTAT);
    // The top layer replaces savg with half of SOILCAVG.
    if (L == 1) savg = 0.5 * cavg;
    const double gamma = SOILGAVG(x, ISTAT);
    if (ISTAT != 0) return;
    const double krm = SOILE50(x);
    const double er = SOILER(x);
    const double xr = x + 1.0E-8 - XLTOP(L);
    const WeakRockCurve w = weakRockCurve(d, alphar, savg, xr, er, krm);

    // Each later node adds pur over the spacing of nodes 1 and 2; the last also adds the stretch
    // down to the layer bottom.
    if (k != first) acc = acc + (XNODE(IPILE, 2) - XNODE(IPILE, 1)) * w.pur;
    if (k == last) acc = acc + (XLBOT(L) - x) * w.pur;
    ULTACC(L, IPILE) = acc;

    if (pyAnalysisNode<weakRockNode>(ly, nd, w, Y, ES, SMY, SMZ, FSM, P)) continue;

    if (KPLPAS == PLPAS_OFF) {
      writeLine(IUPLOT, ldReal(z));
      writeWeakRockHeading(z, d, s, w.pur, gamma, krm);
    }
    pySoilMovement(nd, SMY, SMZ);

    for (int i = 1; i <= npt; ++i) {
      // Points past the 17th pass a base deflection of 0 to pyDeflection.
      const double y = pyDeflection(nd, i, Y, i <= 17 ? weakRockLadder(i) * w.yrm : 0.0);
      const double p = weakRockP(w, y);
      weakRockStore(ly, nd, w, y, p, Y, ES, FSM, P);
      double yemit, pemit;
      pyMultiplied(ly, nd, y, p, yemit, pemit);
      if (KPLPAS != PLPAS_OFF) {
        PLOTY(i) = yemit;
        PLOTP(i) = pemit;
      } else {
        writeLine(IUECHO, fX(21) + fF(yemit, 20, 3) + fF(pemit, 20, 3));
        writeLine(IUPLOT, "  " + fG(yemit, 15, 8, 1) + "  " + fG(pemit, 15, 8, 1));
      }
    }
  }
}

}  // namespace korva
