#include "cap/capmsg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/pilescope.h"
#include "io/status.h"
#include "io/writers.h"
#include "model/analysis.h"
#include "model/estimation.h"
#include "model/input.h"
#include "model/run.h"
#include "model/working.h"
#include "pile/axhead.h"

namespace korva {

namespace {

// Piles beyond one end of an axial or torsional curve in the last force
// evaluation: the heading with the failure mode (output results and runtime
// files) and the two lines that explain it (output results file). KFAIL
// becomes KF_AXWARN.
void pileFailWarning(const std::string& mode, const std::string& line2, const std::string& line3) {
  const std::string head = "     ** WARNING **  SOME PILES, MAY FAIL IN " + mode + "!";
  writeLine(IUOUT, "");
  writeLine(IUOUT, head);
  writeLine(IUOUT, fX(5) + fX(15) + line2);
  writeLine(IUOUT, fX(5) + fX(15) + line3);
  writeLine(IURUN, "");
  writeLine(IURUN, head);
  KFAIL = KF_AXWARN;
}

// The pile and the kind (PWBEAR, PWPULL, PWTORS) of a pile warning record
// from its heading line (io/pilescope.h: the failure text, then "PILE
// GROUP" and the pile in I5); pile 0 where the line is no such heading.
void recordPile(const std::string& heading, int& pile, int& kind) {
  pile = 0;
  const std::size_t at = heading.find("PILE GROUP");
  if (at == std::string::npos) return;
  kind = heading.find("IN BEARING") != std::string::npos    ? PWBEAR
         : heading.find("IN PULL OUT") != std::string::npos ? PWPULL
         : heading.find("LIFTS OFF") != std::string::npos   ? PWLIFT
                                                            : PWTORS;
  pile = std::atoi(heading.substr(at + 10, 5).c_str());
}

bool listsPile(const std::vector<int>& piles, int pile) {
  return std::find(piles.begin(), piles.end(), pile) != piles.end();
}

// Whether every record of the warnings scratch file agrees with the capacity
// ending that names the piles of ending: a bearing record of a pile it names
// in bearing, a pull-out or lift-off record of one it names in pull-out.
// That ending judges no twist: a torsion record is none of its piles.
bool recordsAgreeWith(const AxialFailure& ending) {
  if (!openChannel(IUWARN, FNWARN.view())) return true;
  const int n = 3 * (NFBEAR.load() + NFPULL.load() + NFTORS.load());
  std::string line;
  bool agree = true;
  for (int k = 0; agree && k < n && readLine(IUWARN, line); ++k) {
    if (k % 3 != 1) continue;
    int pile = 0, kind = 0;
    recordPile(line, pile, kind);
    agree = kind == PWBEAR   ? listsPile(ending.bearing, pile)
            : kind == PWTORS ? false
                             : listsPile(ending.pullOut, pile);
  }
  closeChannel(IUWARN);
  return agree;
}

// The movement of a record's value line (20 blanks, "AX. DISP.=" or
// "ROTATION =", then E12.4) shown as no number.
void movementAsDiverged(std::string& line) {
  constexpr std::size_t at = 30, width = 12;
  if (line.size() >= at + width) line.replace(at, width, fA("DIVERGED", static_cast<int>(width)));
}

}  // namespace

void capLogHeader() {
  writeLine(IURUN, "");
  writeLine(IURUN, "     GLOBAL ITERATIONS");
  flushChannel(IURUN);
}

void capStepLine(int ISTEP, double TCUR, double DTCUR) {
  writeLine(IURUN, "     STEP " + fI(ISTEP, 5) + ", TCUR " + fF(TCUR, 10, 4) + ", DTCUR " +
                       fF(DTCUR, 10, 4));
  flushChannel(IURUN);
}

void capDampedRetryLine(int ISTEP, double TCUR, double DTCUR) {
  writeLine(IURUN, "     THE CORRECTIONS CYCLED: THE STEP IS SOLVED AGAIN, ITS CORRECTIONS DAMPED");
  capStepLine(ISTEP, TCUR, DTCUR);
}

void capResolutionStandLine(int ITER, double RESOLUTION) {
  writeLine(IURUN, "     THE STEP STANDS AT ITERATION " + fI(ITER, 4) +
                       ", WITHIN THE RESOLUTION OF ITS PILE SOLUTIONS (" + fE(RESOLUTION, 12, 5) +
                       ") ABOVE TOLCAP");
  flushChannel(IURUN);
}

void capIterationLog(int ITER, const CapMeasures& m) {
  const std::string lead = fX(5) + fX(10) + fX(4);
  writeLine(IURUN, "     ITERATION " + fI(ITER, 4));
  writeLine(IURUN, lead + "- ErrDsp " + fE(m.errDsp, 13, 5) + ", IncDsp " + fE(m.incDsp, 13, 5) +
                       ", TotDsp " + fE(m.totDsp, 13, 5));
  writeLine(IURUN, lead + "- ErrRot " + fE(m.errRot, 13, 5) + ", IncRot " + fE(m.incRot, 13, 5) +
                       ", TotRot " + fE(m.totRot, 13, 5));
  if (KALTOL == 1)
    writeLine(IURUN, lead + "- MaxDsp " + fE(m.maxDsp, 13, 5) + ", MaxRot " + fE(m.maxRot, 13, 5));
  flushChannel(IURUN);
}

void traceVector(const char* label, const double* v, int n, int w, int d) {
  std::string line = label;
  for (int k = 0; k < n; ++k) line += fE(v[k], w, d);
  writeLine(IUTRC, line);
}

void traceIterationHead(int ITER) {
  writeLine(IUTRC, "");
  writeLine(IUTRC, ldInt(ITER));
}

void traceTangent(const double* K, int n, int w, int d) {
  for (int i = 0; i < n; ++i) {
    std::string line = "SS  " + fI(i + 1, 1);
    for (int j = 0; j < n; ++j) line += fE(K[i + n * j], w, d);
    writeLine(IUTRC, line);
  }
}

void traceUpdate(const double* DU, const double* R, const double* DUSTEP, const double* U,
                 const double* FV, const double* F, int n, int w, int d) {
  traceVector("DDV  ", DU, n, w, d);
  traceVector("DFV  ", R, n, w, d);
  traceVector("UDV  ", DUSTEP, n, w, d);
  traceVector("DV   ", U, n, w, d);
  traceVector("FV   ", FV, n, w, d);
  traceVector("RV   ", F, n, w, d);
}

void tracePointUpdate(const double* DDUV, const double* DFUV, const double* UDUV, const double* DUV,
                      const double* RUV, int n, int w, int d) {
  traceVector("DDUV ", DDUV, n, w, d);
  traceVector("DFUV ", DFUV, n, w, d);
  traceVector("UDUV ", UDUV, n, w, d);
  traceVector("DUV  ", DUV, n, w, d);
  traceVector("DFUV ", DFUV, n, w, d);
  traceVector("RUV  ", RUV, n, w, d);
}

void singularWarning() {
  const char* w = "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO";
  writeLine(IUOUT, w);
  writeLine(IURUN, "");
  writeLine(IURUN, "");
  writeLine(IURUN, w);
  flushChannel(IURUN);
}

void nonFiniteWarning() {
  const char* w = "     ** WARNING **  PILE FORCES OR CAP MOVEMENT ARE NOT FINITE NUMBERS";
  writeLine(IUOUT, w);
  writeLine(IURUN, "");
  writeLine(IURUN, "");
  writeLine(IURUN, w);
  flushChannel(IURUN);
}

const char* pileFailStatus(int code) {
  if (code == KF_NOCLOSE) return "    6 NO CONVERGENCE ON PILES   ";
  if (code == KF_SINGULAR) return "    7 SINGULAR STIFFNESS MATRIX ";
  return "    8 NON-FINITE SOLUTION       ";
}

void nonFiniteCheck(const double* U, const double* F, int n) {
  if (KFAIL == KF_NOCLOSE || KFAIL == KF_SINGULAR) return;
  if (allFinite(U, n) && allFinite(F, n)) return;
  nonFiniteWarning();
  KFAIL = KF_NONFINITE;
}

void noConvergenceWarning() {
  const std::string w = "     ** WARNING **  PILE CAP DISPL DOES NOT CONVERGE AFTER," +
                        fI(MAXITF, 5) + fX(2) + "ITERATIONS";
  for (int iu : {IUOUT, IURUN}) {
    writeLine(iu, "");
    writeLine(iu, "");
    writeLine(iu, w);
  }
  flushChannel(IURUN);
}

void pileClosureWarning(double level, const std::vector<int>& piles) {
  const std::string lead = fX(5) + fX(15);
  std::vector<std::string> lines = {
      "",
      "",
      "     ** WARNING **  THE LOAD STEPS ENDED ON PILES WHOSE LATERAL SOLUTION DOES NOT CLOSE",
      lead + "AT " + fF(100.0 * level, 8, 2) + "% OF THE LOAD, THE LAST LOAD TRIED:",
  };
  pileNumberLines(lines, lead, "PILE GROUP :", piles);
  lines.push_back(lead + "RESULTS ARE FOR THE FURTHEST LOAD AT WHICH EVERY PILE CLOSED");
  for (int iu : {IUOUT, IURUN})
    for (const std::string& l : lines) writeLine(iu, l);
  flushChannel(IURUN);
}

void attemptBoundWarning(int NATT, double DTCUR) {
  const std::string w1 = "     ** WARNING **  LOAD STEPPING STOPPED AFTER" + fI(NATT, 7) +
                         " STEP ATTEMPTS WITH AN INCREMENT OF" + fE(DTCUR, 12, 4) + " OF THE LOAD";
  const std::string w2 =
      fX(5) + fX(15) + "FEWER, LARGER STEPS: RAISE MAXITF, FACINC OR FACMIN OF THE CASE";
  for (int iu : {IUOUT, IURUN}) {
    writeLine(iu, "");
    writeLine(iu, "");
    writeLine(iu, w1);
    writeLine(iu, w2);
  }
  flushChannel(IURUN);
}

// The warnings scratch file stays open from one pass to the next: a pass
// that wrote no warning leaves it empty, and the next one has nothing to
// empty. The run's end closes it.
void beginWarningPass() {
  if (!channelOpen(IUWARN)) openChannel(IUWARN, FNWARN.view());
  emptyChannel(IUWARN);
  KWRNAX = 1;
}

void endWarningPass() {
  flushChannel(IUWARN);
  KWRNAX = 0;
}

bool capPileWarnings(const char* axialCurve, double TTRIED, bool diverged,
                     const AxialFailure* ending) {
  const bool bear = NFBEAR > 0, pull = NFPULL > 0, tors = NFTORS > 0;
  const std::string curve = axialCurve;
  // The last iterate of a step that did not converge says nothing of the
  // piles: where its records name what the capacity ending does not (a
  // pile pulled out under a push, a twist under no torque), they give way
  // to the ending, which judges the piles from the last converged state.
  if ((bear || pull || tors) && diverged && ending && !recordsAgreeWith(*ending)) {
    for (int iu : {IUOUT, IURUN}) {
      writeLine(iu, "");
      writeLine(iu, "     ** WARNING **  THE LAST STEP TRIED, AT " + fF(100.0 * TTRIED, 8, 2) +
                        "% OF THE LOAD, DID NOT CONVERGE: THE FAILURE IS NAMED BELOW");
    }
    KFAIL = KF_AXWARN;
    return true;
  }
  if ((bear || pull || tors) && TTRIED >= 0.0) {
    for (int iu : {IUOUT, IURUN}) {
      writeLine(iu, "");
      writeLine(
          iu, "     ** WARNING **  THE PILE WARNINGS THAT FOLLOW ARE OF THE LAST STEP TRIED, AT " +
                  fF(100.0 * TTRIED, 8, 2) + "% OF THE LOAD,");
      writeLine(iu, fX(5) + fX(15) + "WHICH IS NO SOLUTION: THEY DESCRIBE NO RESULTS PRINTED");
    }
  }
  if (bear)
    pileFailWarning("BEARING", "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
                    "MAXIMUM DISPLACEMENT DEFINED IN " + curve);
  if (pull)
    pileFailWarning("PULL OUT", "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
                    "MINIMUM DISPLACEMENT DEFINED IN " + curve);
  if (tors)
    pileFailWarning("TORSION", "TORSIONAL ROTATION ESTIMATED IS LARGER/SMALLER",
                    "THAN MAXIMUM/MINIMUM ROTATION DEFINED IN TORQUE-ROTATION CURVE");
  if (bear || pull || tors) copyPileWarnings(diverged);
  return bear || pull || tors;
}

void copyPileWarnings(bool diverged) {
  if (!openChannel(IUWARN, FNWARN.view())) return;
  const int n = 3 * (NFBEAR.load() + NFPULL.load() + NFTORS.load());
  std::string line;
  int pile = 0, kind = 0;
  // A file shorter than the counts announce ends the copy: every counted
  // warning writes its three lines, so only a damaged file can be short.
  for (int k = 0; k < n && readLine(IUWARN, line); ++k) {
    // Read and written as a record of 256 characters: the text from column
    // 1, blank-padded on the right.
    std::string rec = line.substr(0, 256);
    rec.resize(256, ' ');
    if (diverged && k % 3 == 1) recordPile(rec, pile, kind);
    if (diverged && k % 3 == 2 && pile > 0 && warnedBeyondUse(pile, kind)) movementAsDiverged(rec);
    writeLine(IUOUT, rec);
    writeLine(IURUN, rec);
  }
  closeChannel(IUWARN);
}

void summaryBlock(const char* title, const std::string& heading, const double* v, int n,
                  const std::string& note) {
  const int iu = IUSUMS;
  writeLine(iu, "");
  writeLine(iu, title);
  writeLine(iu, heading);
  WRBLNK(iu, 7);
  for (int k = 0; k < n; ++k) WRREAL(iu, 15, 5, v[k]);
  if (!note.empty()) putText(iu, note);
  WREOL(iu);
}

void tableLHeading(int iu) {
  for (int k = 0; k < 3; ++k) writeLine(iu, "");
  writeLine(iu, "     * TABLE L *   COMPUTATION ON PILE CAP");
}

void iterationCount(int ITER, bool plane) {
  const std::string global = fX(10) + "NUMBER OF GLOBAL ITERATIONS = " + fI(ITER, 4);
  writeLine(IUOUT, "");
  writeLine(IUOUT, "");
  writeLine(IUOUT, plane ? fX(10) + "NUMBER OF ITERATIONS = " + fI(ITER, 3) : global);
  writeLine(IURUN, "");
  writeLine(IURUN, global);
  writeLine(IURUN, "");
  flushChannel(IURUN);
}

void pileTableHeadings() {
  for (int iu : {IUOUT, IUSUM}) {
    for (int k = 0; k < 3; ++k) writeLine(iu, "");
    writeLine(iu, "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  }
}

void capResultsData(const double* LOADP, const double* U, int n) {
  const int iu = IUPTAB;
  writeLine(iu, "     * TABLE L *   COMPUTATION ON PILE CAP");
  writeLine(iu, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  for (int k = 0; k < n; ++k) {
    WRREAL(iu, 18, 8, LOADP[k]);
    WRBLNK(iu, 5);
  }
  WREOL(iu);
  writeLine(iu, "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  for (int k = 0; k < n; ++k) {
    WRREAL(iu, 18, 8, U[k]);
    WRBLNK(iu, 5);
  }
  WREOL(iu);
}

void loadReachedStatus(double TCONV) {
  if (TCONV < 1.0) {
    const std::string pct = fF(100.0 * TCONV, 8, 2);
    for (int iu : {IUOUT, IUSUM}) {
      writeLine(iu, "");
      writeLine(iu, "     ** WARNING **    GROUP COULD NOT GET SOLUTION FOR 100% OF THE LOAD");
      writeLine(iu, fX(5) + fX(15) + "  RESULTS ARE FOR " + pct + "% OF THE TOTAL LOAD");
      writeLine(iu, "");
    }
  }
  reachedStatusLine(TCONV);
}

bool targetTrial(double v) {
  SEVAL = v;
  const double err = std::fabs((v - SETGT) / SETGT);
  if (KTGTST == TGT_LAST || KTGTST == TGT_MORE) {
    writeLine(IURUN, "");
    writeLine(IURUN, std::string("     STIFFNESS ESTIMATION, ") +
                         (KTGTST == TGT_LAST ? " MAX. ITER. REACHED, " : "") +
                         " COMPUTED DEF.: " + fF(v, 11, 4) + " TARGET DEF.: " + fF(SETGT, 11, 4) +
                         " ERROR(%): " + fF(100.0 * err, 11, 4));
  }
  if (KTGTST == TGT_MORE) {
    // A NaN error (a target of 0 reached exactly) counts as a miss.
    if (!(err <= TGTTOL / 100.0)) {
      writeLine(IUSTAT, "    10 ANALYSIS COMPLETED");
      return false;
    }
    KTGTST = TGT_ACCEPTED;
  } else if (KTGTST == TGT_TOTAL) {
    KTGTST = TGT_ACCEPTED;
  }
  return true;
}

void reachedStatusLine(double TCONV) {
  if (TCONV < 1.0)
    writeLine(IUSTAT, "    2 SOLUTION AT " + fF(100.0 * TCONV, 8, 2) + " % OF THE TOTAL LOAD");
  else
    writeLine(IUSTAT, "    1 ANALYSIS COMPLETED");
}

}  // namespace korva
