#include "soil/pyprint.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/status.h"
#include "io/writers.h"
#include "model/depth.h"
#include "model/labels.h"
#include "model/pystate.h"
#include "model/run.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/plotdata.h"
#include "soil/pyeval.h"
#include "soil/pynode.h"
#include "soil/soilmodels.h"

namespace korva {

namespace {

constexpr int kDefaultPoints = 17;  // points of a model's default ladder

// Depth on the output echo file: E10.2 of the display value and the depth label.
std::string depthCell(double X) { return fE(CVFT(X), 10, 2) + " " + std::string(UDEP2.view()); }

void curveNumberLine(int r) {
  writeLine(IUECHO, "");
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(9) + "CURVE NUMBER              =" + fI(r, 5));
}

void groupLine(int pg) {
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(9) + "PILE GROUP NUMBER         =" + fI(pg, 5));
}

// The refusals of a request that name its pile group: the request's depth
// after `lead`, then the reason on a line of its own.
void refusal(int r, int pg, double X, const char* lead, const std::string& reason) {
  curveNumberLine(r);
  groupLine(pg);
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(9) + lead + depthCell(X) + ",");
  writeLine(IUECHO, fX(9) + reason);
}

const char* const kLead2 = "CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ";
const char* const kLead5 = "CURVE NOT GENERATED SINCE REQUIRED DEPTH,     ";

// Bottom of the soil profile. A deck without soil layers has an empty
// profile whose bottom is its top: every request below that top is refused as
// below the soil.
double soilBottom() { return NSLAY >= 1 ? XLBOT(NSLAY) : XLTOP(1); }

void requestLine(int r, int pg, int npt) { writeLine(IUPLOT, fI(r, 5) + fI(pg, 5) + fI(npt, 5)); }

// Names the refused item on the runtime file and the output echo file.
void refuse(int& ISTAT, int code, const std::string& text) {
  const std::string line = " *** INPUT DATA ERROR: " + text;
  writeLine(IURUN, line);
  flushChannel(IURUN);
  writeLine(IUECHO, line);
  ISTAT = code;
}

}  // namespace

void classifyPrintRequests(PyRequestCodes& code) {
  code.fill(0);
  const int n = std::min(NPYPRT, MXPYPRT);
  for (int r = 1; r <= n; ++r) {
    const int pg = PRGROUP(r);
    if (pg < 1 || pg > NPILES) continue;  // refused by the input echo
    const double X = PRDEPTH(r);
    const int s = IPROP(pg);
    // Later tests replace the code of earlier ones.
    if (X - GROUND(pg) - XHEAD(pg) <= PYGROUNDTOL) code[r] = 3;
    // The pile length is taken along X, also for a battered pile. The tip
    // and the cap top are sums of typed values: a request typed on them is
    // on them, within the round-off of the sum.
    const double mag = std::fabs(XHEAD(pg)) + std::fabs(PLENG(s)) + std::fabs(XX);
    if (depthBelow(X, XHEAD(pg) + PLENG(s), mag)) code[r] = 4;
    if (KCAPOPT > 0) {
      if (!depthBelow(X, XHEAD(pg) - XX, mag)) code[r] = 5;
    } else if (!depthBelow(X, XHEAD(pg), mag)) {
      code[r] = 6;
    }
  }
  if (KCAPOPT <= 0) return;
  // Only one curve can be printed within the thickness of the embedded cap.
  bool taken = false;
  for (int r = 1; r <= n; ++r) {
    const int pg = PRGROUP(r);
    if (code[r] != 0 || pg < 1 || pg > NPILES) continue;
    const double X = PRDEPTH(r);
    const double mag = std::fabs(XHEAD(pg)) + std::fabs(XX);
    if (!depthAbove(X, XHEAD(pg) - XX, mag) && !depthBelow(X, XHEAD(pg), mag)) {
      code[r] = taken ? 2 : 1;
      taken = true;
    }
  }
}

void GENPYC(int& ISTAT) {
  NSLAY = NLAYER;
  KPYMODE = PYMODE_PRINT;
  PyRequestCodes code;
  classifyPrintRequests(code);

  writeLine(IUECHO, "");
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(5) + "* GENERATED P-Y CURVES *");
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(5) + "NUMBER OF CURVES  :" + fI(NPYPRT, 5));
  writeLine(IUPLOT, fX(5) + "* GENERATED P-Y CURVES *");
  writeLine(IUPLOT, fX(5) + fI(NPYPRT, 5));

  // The dispatcher's node arrays: no deflection and no soil movement; the
  // moduli and reactions it returns are not needed.
  static NodeArray Y, ES, SMY, SMZ, FSM, P;
  const int n = std::min(NPYPRT, MXPYPRT);
  for (int r = 1; r <= n; ++r) {
    const int pg = PRGROUP(r);
    if (pg < 1 || pg > NPILES) {  // refused by the input echo
      requestLine(r, pg, 0);
      continue;
    }
    const double X = PRDEPTH(r);
    const int s = IPROP(pg);
    IPYPRT = r;
    KPYOUT = PRNDEF(r);
    const int npt = PRNDEF(r) > 0 ? PRNDEF(r) : kDefaultPoints;

    // The node's own layer decides: a request at the bottom of a layer lies
    // in the layer below, whose model is the one that would be called.
    const int L = pyOneNode(pg, X);
    const bool userLayer = L > 0 && soilModel(KSOIL(L)).userCurves;

    switch (code[r]) {
      case 2:
        curveNumberLine(r);
        writeLine(IUECHO, "");
        writeLine(IUECHO, fX(9) + "AT PILE CAP LEVEL, DEPTH  =" + depthCell(X));
        writeLine(IUECHO, "");
        writeLine(IUECHO, fX(9) + "CURVE NOT GENERATED SINCE ONLY ONE CURVE ");
        writeLine(IUECHO, fX(9) + "AT PILE CAP LEVEL CAN BE PRINTED ");
        break;
      case 3:
        refusal(r, pg, X, kLead2,
                "IS ABOVE OR EQUAL TO THE SOIL GROUND FOR REQUIRED PILE, " +
                    depthCell(XHEAD(pg) + GROUND(pg)));
        break;
      case 4:
        refusal(r, pg, X, kLead2,
                "IS BELOW TIP OF REQUIRED PILE, " + depthCell(XHEAD(pg) + PLENG(s)));
        break;
      case 5:
        refusal(r, pg, X, kLead2, "IS ABOVE TOP OF PILE CAP, " + depthCell(XHEAD(pg) - XX));
        break;
      case 6:
        refusal(r, pg, X, kLead2, "IS ABOVE TOP OF REQUIRED PILE, " + depthCell(XHEAD(pg)));
        break;
      default:
        if (X <= XLTOP(1)) {
          refusal(r, pg, X, kLead2,
                  "IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP, " + depthCell(XLTOP(1)));
        } else if (X >= soilBottom()) {
          refusal(r, pg, X, kLead5,
                  "IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM, " + depthCell(soilBottom()));
        } else if (userLayer) {
          refusal(r, pg, X, kLead5,
                  "IS WITHIN LAYER " + fI(L, 3) + ", WHICH IS SET AS USER DEFINED P-Y CURVES");
        } else {
          curveNumberLine(r);
          if (code[r] == 1) {
            writeLine(IUECHO, "");
            writeLine(IUECHO, fX(9) + "AT PILE CAP LEVEL, DEPTH  =" + depthCell(X));
          } else {
            groupLine(pg);
            writeLine(IUECHO, "");
            writeLine(IUECHO, fX(9) + "DEPTH                     =" + depthCell(X));
          }
          writeLine(IUECHO, "");
          writeLine(IUECHO, fX(9) + "NUMBER OF POINTS ON CURVE =" + fI(npt, 5));
          requestLine(r, pg, npt);
          Y.fill(0.0);
          SMY.fill(0.0);
          SMZ.fill(0.0);
          PYEVAL(s, ISTAT, pg, pg, Y, ES, SMY, SMZ, FSM, P);
          continue;
        }
        break;
    }
    requestLine(r, pg, 0);
  }
}

void PYPRTCHK(int& ISTAT) {
  const int ngroups = planeAnalysis() ? NPG2D : NPG;
  const int n = KPYGEN == 1 ? NPYPRT : 0;
  for (int r = 1; r <= std::min(n, MXPYPRT); ++r) {
    if (PRGROUP(r) < 1 || PRGROUP(r) > ngroups)
      return refuse(ISTAT, ST_PRGROUP,
                    "P-Y PRINT REQUEST " + std::to_string(r) + ": PILE GROUP " +
                        std::to_string(PRGROUP(r)) + " IS NOT DEFINED (1 TO " +
                        std::to_string(ngroups) + ")");
    if (PRNDEF(r) < 0 || PRNDEF(r) > MXPRDEF)
      return refuse(ISTAT, ST_PRNDEF,
                    "P-Y PRINT REQUEST " + std::to_string(r) + ": " + std::to_string(PRNDEF(r)) +
                        " DEFLECTIONS, AT MOST " + std::to_string(MXPRDEF));
  }
  if (KPLOT != 1) return;
  if (KPYDEF > 0 && (NPYDEF < 0 || NPYDEF > MXPRDEF))
    return refuse(ISTAT, ST_PLNDEF,
                  "PLOT OPTIONS: " + std::to_string(NPYDEF) + " P-Y DEFLECTIONS, AT MOST " +
                      std::to_string(MXPRDEF));
  // The springs of the plot data file stand at the NPLSEG + 1 ends of equal
  // segments of every pile.
  if (NPLSEG <= 0)
    return refuse(ISTAT, ST_PLNSEG,
                  "PLOT OPTIONS: " + std::to_string(NPLSEG) + " PILE SEGMENTS, AT LEAST 1");
  if (NPLSEG > MXPLSEG)
    return refuse(ISTAT, ST_PLNSEGMAX,
                  "PLOT OPTIONS: " + std::to_string(NPLSEG) + " PILE SEGMENTS, AT MOST " +
                      std::to_string(MXPLSEG));
}

}  // namespace korva
