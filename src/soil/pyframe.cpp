/*
 * Implements the frame shared by the soil p-y models: property look-ups that send any KPROP
 * outside 1..MXPPROP to the embedded cap, a PyLayer built from the pile's layer nodes and
 * multiplier pile, the walk through an optional cap pass and the pile pass, and per-node helpers
 * for J1 factors, plot marks, cap rules, diameter, equivalent depth and the pu integral. Later
 * helpers choose the point count and deflection of each point, apply multipliers, and route points
 * to the plot arrays or the echo and plot files. Messages pass through a named critical section so
 * concurrent pile loops never interleave a block's lines.
 */
#include "soil/pyframe.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/pilescope.h"
#include "io/status.h"
#include "io/writers.h"
#include "model/analysis.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/pystate.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/eqdepth.h"
#include "soil/sectprop.h"

namespace korva {

namespace {

// KPROP 0 or anything above MXPPROP selects the cap, so the three look-ups below read CAPTHK and
// NCAPINC instead of the pile tables.
bool capProperty(int KPROP) { return KPROP < 1 || KPROP > MXPPROP; }

}  // namespace

double pyPropLength(int KPROP) { return capProperty(KPROP) ? CAPTHK : PLENG(KPROP); }

int pyPropIncrements(int KPROP) { return capProperty(KPROP) ? NCAPINC : NINC(KPROP); }

double pyPropStep(int KPROP) {
  // E.g. a cap 2.0 thick in 4 increments steps 0.5.
  return capProperty(KPROP) ? CAPTHK / static_cast<double>(NCAPINC) : HINC(KPROP);
}

// ---- Frame -----------------------------------------------------------------

PyLayer pyLayer(int KPROP, int L, int IPILE, int IPF) {
  PyLayer ly;
  ly.KPROP = KPROP;
  ly.L = L;
  ly.IPILE = IPILE;
  ly.first = LAYNOD1(IPILE, L);
  ly.last = LAYNOD2(IPILE, L);
  // Spacing is read from the first node and the one below it.
  ly.hstep = XNODE(IPILE, ly.first + 1) - XNODE(IPILE, ly.first);
  // KPYGEN 0 uses the pile's own multipliers; curve generation uses those of IPF.
  ly.m = KPYGEN == 0 ? IPILE : IPF;
  ly.pfac = PFAC(ly.m);
  ly.yfac = YFAC(ly.m);
  // Exact equality lets pyStoreWith skip the multiply and divide entirely.
  ly.unit = ly.pfac == 1.0 && ly.yfac == 1.0;
  return ly;
}

bool pyNextPass(const PyLayer& ly, PyWalk& w) {
  // k is set one before the first node because pyNextNode pre-increments it; a pile pass with
  // first > last leaves pass at 2 and the loop returns false.
  while (w.pass < 2) {
    // The cap pass holds node 1 alone, when it lies in the layer.
    if (w.pass == 0 && w.frame.capPass && KCAPOPT > 0 && ly.first == 1) {
      w.pass = 1;
      w.k = 0;
      w.kend = 1;
      return true;
    }
    w.pass = 2;
    w.k = ly.first - 1;
    w.kend = ly.last;
    if (ly.first <= ly.last) return true;
  }
  return false;
}

void pyDepthFactors(const PyLayer& ly, PyNode& nd) {
  int iset = 0;
  // J1MULT reports through iset whether a set applied; otherwise the factors fall back to 1 so
  // later products are unchanged.
  J1MULT(ly.IPILE, iset, nd.X, nd.pj1, nd.yj1);
  nd.j1 = iset > 0;
  if (!nd.j1) nd.pj1 = nd.yj1 = 1.0;
}

void pyPlotMarks(const PyFrame& f, const PyNode& nd) {
  KPYTYP = f.plotType;
  // KPLCUR is 1 for a node below the ground tolerance, 0 at or above it.
  KPLCUR = nd.Z >= PYGROUNDTOL ? 1 : 0;
  PYLAST = nd.Z;
}

bool pyCapRules(const PyLayer& ly, const PyNode& nd) {
  const double xh = XHEAD(ly.IPILE);
  // The node counts as in the cap when X lies from XX above the head down to the head itself.
  const bool inCap = xh - XX <= nd.X && nd.X <= xh;
  // The cap pass (the head node alone) serves a head within the cap's
  // thickness; the pile pass then skips the nodes it served with the cap
  // width.
  if (nd.cap) return inCap;
  // Only KCAPOPT 1 makes the pile pass drop the cap nodes; other options keep them.
  return !(KCAPOPT == 1 && inCap);
}

double pyFrameDiameter(const PyLayer& ly, const PyFrame& f, const PyNode& nd) {
  // ZZ replaces the section diameter for the cap pseudo-pile, or for the cap-pass node when
  // KCAPOPT is 1.
  if (f.capPass && (KCAPPY == 1 || (nd.cap && KCAPOPT == 1))) return ZZ;
  return SECDIA(ly.IPILE, ly.KPROP, nd.X);
}

bool pyNeedEqDepth(const PyLayer& ly, const PyNode& nd) {
  return ly.L >= 2 && nd.k == ly.first && KPYGEN == 0 && ZEQ0(ly.L, ly.IPILE) < PYGROUNDTOL;
}

double pyZeq(const PyLayer& ly, const PyNode& nd, bool groundShift) {
  if (ly.L == 1) return nd.Z;
  // Below ground, the depth under the layer top is added to the layer's stored ZEQ0; above ground
  // it is 0.
  double zeq = nd.Z >= PYGROUNDTOL ? nd.X - XLTOP(ly.L) + ZEQ0(ly.L, ly.IPILE) : 0.0;
  if (groundShift && XLBOT(1) < 1.0E-10) zeq -= REFGROUND(ly.IPILE);
  return zeq;
}

void pyUltAcc(PyLayer& ly, const PyNode& nd, double pu0, double term, double extra) {
  if (ly.L >= 2 && nd.k == ly.first) return;
  // The start value is added once per layer: e.g. REFGROUND −2 and pu0 10 give acc = 0.5·10·2 =
  // 10.
  if (ly.L == 1 && REFGROUND(ly.IPILE) <= 0.0 && ly.acc <= 0.0)
    ly.acc = 0.5 * pu0 * (-REFGROUND(ly.IPILE));
  ly.acc += term;
  ly.acc += extra;
  ULTACC(ly.L, ly.IPILE) = ly.acc;
}

int pyPointCount(int ndefault) {
  if (KPYMODE == PYMODE_ANALYSIS) return 1;
  const int n = KPYOUT == 0 ? ndefault : KPYOUT;
  // E.g. KPYOUT 0 with ndefault 30 gives 30, cut to MXPYPTS if larger.
  return std::min(n, MXPYPTS);
}

double pyDeflection(const PyNode& nd, int i, const NodeArray& Y, double ladder) {
  if (KPYMODE == PYMODE_ANALYSIS) return pyNodeDeflection(nd, Y);
  // Without user deflections the model's own ladder value is used.
  if (KPYOUT < 1) return ladder;
  return KPLPAS == PLPAS_OFF ? PRDEFL(IPYPRT, i) : PLTDEFL(i);
}

void pyMultiplied(const PyLayer& ly, const PyNode& nd, double y, double p, double& ye, double& pe) {
  // A cap-width node emits its raw curve, untouched by group or J1 multipliers.
  if (nd.cap && KCAPOPT == 1) {
    ye = y;
    pe = p;
    return;
  }
  ye = y * YFAC(ly.m);
  pe = p * PFAC(ly.m);
  if (nd.j1) {
    ye *= nd.yj1;
    pe *= nd.pj1;
  }
}

double pyEmit(const PyLayer& ly, const PyNode& nd, int i, double y, double p, bool rawPlot) {
  double ye, pe;
  pyMultiplied(ly, nd, y, p, ye, pe);
  if (KPLPAS != PLPAS_OFF) {
    PLOTY(i) = rawPlot ? y : ye;
    PLOTP(i) = rawPlot ? p : pe;
  } else {
    pyPrintPoint(ye, pe, rawPlot);
  }
  return ye;
}

void pyPrintPoint(double ye, double pe, bool wide17) {
  WRBLNK(IUECHO, 21);
  WRREAL(IUECHO, 20, 5, ye);
  WRREAL(IUECHO, 20, 5, pe);
  WREOL(IUECHO);
  // Two blanks per field when wide17, else one.
  const std::string sep = wide17 ? "  " : " ";
  writeLine(IUPLOT, sep + fG(ye, 15, 8, 1) + sep + fG(pe, 15, 8, 1));
}

void pyColumnRow() {
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(37) + "Y," + std::string(ULEN2.view()) + fX(13) + "P," +
                        std::string(UFOR3.view()) + std::string(USLASH.view()) +
                        std::string(ULEN2.view()));
}

void pyPlotDepth(double Z) { writeLine(IUPLOT, ldReal(Z)); }

void pyTinyWarning(double es0) {
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(29) + "**** WARNING ****");
  writeLine(IUECHO, fX(5) + "DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM");
  writeLine(IUECHO, fX(5) + "USED A SOIL MODULUS OF " + fF(es0, 12, 4));
}

// Inside the parallel pile loops the lines are kept with the pile and
// written after the loop in pile order; without a pile scope the block is
// written at once, whole.
void pyMessage(int iu, std::string_view text) {
#pragma omp critical(korva_report_files)
  {
    // Each newline ends one record; a leading newline gives an empty first record.
    std::size_t b = 0;
    while (true) {
      const std::size_t e = text.find('\n', b);
      pileLine(iu, text.substr(b, e == std::string_view::npos ? text.npos : e - b));
      if (e == std::string_view::npos) break;
      b = e + 1;
    }
  }
}

void pyNoFrictionAngle(int& ISTAT) {
  const char* text =
      "\n       --------------------WARNING----------------------\n"
      "       THE FRICTION ANGLE IS 0 FOR SAND ACCORING TO THE INPUT\n"
      "       DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.";
  pyMessage(10, text);
  pyMessage(32, text);
  ISTAT = ST_SANDPHI;
}

}  // namespace korva
