#include "driver/anldrv.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cap/capnum.h"
#include "cap/capsol.h"
#include "cap/capsol2d.h"
#include "cap/eqstrd.h"
#include "driver/curveout.h"
#include "driver/loads.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/progress.h"
#include "io/runnames.h"
#include "io/status.h"
#include "model/envelope.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "plate/planal.h"
#include "plate/pldata.h"
#include "plate/pldeck.h"
#include "results/envewr.h"
#include "results/envewr2d.h"
#include "results/resultset.h"
#include "soil/pyeval.h"
#include "soil/pysetup.h"
#include "stiffness/captstf.h"
#include "stiffness/flxcurv.h"
#include "stiffness/stfhead.h"
#include "stiffness/stftab.h"

namespace korva {

void TRIALF() {
  const int n = std::min(NTGTH, MXTGTH);
  if (n <= 0) {
    TGTFAC = 0.0;
    return;
  }
  if (n == 1) {
    // One pair: the factor scaled to the target, linear through the origin.
    const double v = TGTHVAL(1);
    TGTFAC = std::fabs(v) <= f32(1.0E-4) ? 1.0 : SETGT * TGTHFAC(1) / v;
    return;
  }
  // The newest pair into its place by factor; an equal factor stays behind.
  for (int p = 1; p < n; ++p) {
    if (TGTHFAC(p) > TGTHFAC(n)) {
      const double v = TGTHVAL(n), f = TGTHFAC(n);
      for (int k = n; k > p; --k) {
        TGTHVAL(k) = TGTHVAL(k - 1);
        TGTHFAC(k) = TGTHFAC(k - 1);
      }
      TGTHVAL(p) = v;
      TGTHFAC(p) = f;
      break;
    }
  }
  // Bracket of the target in the order of the factors, or the two pairs at
  // the nearer end for an extrapolation.
  int a = 1, b = 2;
  if (TGTHVAL(1) >= SETGT) {
    a = 1;
    b = 2;
  } else if (SETGT >= TGTHVAL(n)) {
    a = n - 1;
    b = n;
  } else {
    for (int k = 2; k <= n; ++k)
      if (TGTHVAL(k) >= SETGT) {
        a = k - 1;
        b = k;
        break;
      }
  }
  const double dv = TGTHVAL(b) - TGTHVAL(a);
  // Two trials that ended at one value give no slope: the middle of their
  // factors, in place of a division by zero.
  if (dv == 0.0) {
    TGTFAC = 0.5 * (TGTHFAC(a) + TGTHFAC(b));
    return;
  }
  TGTFAC = TGTHFAC(a) + (SETGT - TGTHVAL(a)) * (TGTHFAC(b) - TGTHFAC(a)) / dv;
}

namespace {

// Vectors of one call of the driver. The point vectors keep their contents
// from one load case to the next; only a case with LCSPEC = 1 fills them.
struct Driver {
  bool plane = false;
  int ndof = 6;
  double FCASE[6] = {}, FSAVE[6] = {}, FPT[6] = {}, DPT[6] = {}, DPTS[6] = {}, XYZ[3] = {};
  int KODE[6] = {1, 1, 1, 1, 1, 1};
  double FCAP[6] = {}, UCAP[6] = {};
  int KOPENIL = 0;
  int lcopt3 = 0, lcopt4 = 0;  // options of the final stiffness tables
  int kstmeth = 0, kstfax = 0, nlevst = 0;
};

void blank(int iu, int n) {
  for (int k = 0; k < n; ++k) writeLine(iu, "");
}

// The plane solution takes (vertical, horizontal, rotation): component 6
// goes to position 3.
void pack(const Driver& d, double v[6]) {
  if (d.plane) v[2] = v[5];
}

void copy6(double to[6], const double from[6]) { std::copy(from, from + 6, to); }

void progressMessage(const char* what, int j, int n, const char* state) {
  writeProgress({std::string(what) + fI(j, 3) + "/" + fI(n, 3) + state, "", ""});
}

// One poll of the stop-request file; a stop request ends the run with ST_STOP.
// A report or work file that lost records ends it as well, with its status:
// the cases that follow could not be reported.
bool stopRequested(Driver& d, int& ISTAT, bool caseLoop) {
  if (!RUNFILECHK(ISTAT)) {
    if (pollStopRequest() != STOPREQ) return false;
    ISTAT = ST_STOP;
  }
  if (caseLoop) closeChannel(IUSLOG);
  if (d.KOPENIL == 1) {
    closeChannel(IUSTF2);
    d.KOPENIL = 0;
  }
  return true;
}

void stepTiming() {
  const double e = omp_get_wtime() - TTOTAL;
  TSTEP = e - TLAST;
  int mode = 0;
  EXETIME(mode);
  TLAST = e;
  TPAR = TSER = TPRINT = 0.0;
}

// One solution of the rigid cap under FCASE. False when it left a status:
// the driver then ends.
bool solve(Driver& d, int kind, int& ISTAT) {
  if (kind == 0) {
    if (LCSPEC(ICASE) == 1) std::copy(d.DPTS, d.DPTS + d.ndof, d.DPT);
    openChannel(IUEQST, FNEQST.view());
    writeLine(IUEQST, "LOAD CASE : " + fI(ICASE, 5));
  }
  ISTAT = 0;
  int scratch = 0;
  if (d.plane) {
    CAPSOL2D(kind, scratch, ISTAT, d.FCAP, d.UCAP, d.FCASE, d.FPT, d.DPT, d.XYZ, d.KODE);
    flushChannel(IURUN);
  } else {
    CAPSOL(kind, scratch, ISTAT, d.FCAP, d.UCAP, d.FCASE, d.FPT, d.DPT, d.XYZ, d.KODE);
  }
  if (kind == 0) closeChannel(IUEQST);
  if (ISTAT == 0) return true;
  if (d.KOPENIL == 1) {
    closeChannel(IUSTF2);
    d.KOPENIL = 0;
  }
  if (kind == 0) closeChannel(IUSLOG);
  return false;
}

// Load of case i at the origin; with the distributed loads of the case
// (lumped axial loads added) or, for the flexibility points, without any.
void caseLoad(Driver& d, int i, bool distributed, bool lumped) {
  EQLCASE(i, d.FCASE);
  if (LCSPEC(i) == 1) SPECDL(i, d.FCASE, d.FPT, d.DPT, d.XYZ, d.KODE);
  if (distributed)
    DISTCASE(i);
  else
    DISTZERO();
  if (lumped) EQLDIST(d.FCASE);
}

// FSAVE, DPTS and KODE from the load just formed, packed for the plane.
void saveLoad(Driver& d, int i) {
  copy6(d.FSAVE, d.FCASE);
  pack(d, d.FSAVE);
  if (LCSPEC(i) == 1) {
    copy6(d.DPTS, d.DPT);
    pack(d, d.DPTS);
    if (d.plane) d.KODE[2] = d.KODE[5];
  }
}

void totalLoadHeading() {
  writeLine(IURUN, "");
  writeLine(IURUN, "     ANALYSIS DUE TO TOTAL LOAD");
  flushChannel(IURUN);
}

// ---- Stiffness estimation -----------------------------------------------------

// A control value of the estimation record as an integer, truncated; a
// value beyond the integers (or NaN) counts as 0, which the checks refuse.
int truncated(double v) { return std::fabs(v) < 2.0E9 ? static_cast<int>(v) : 0; }

// Values after the levels of a code above 10: k = 1 method, 2 controlled
// component, 3-8 targets, 9 tolerance %, 10 trials, 11 axial loads, 12
// trial factor on the controlled component only.
double levelValue(const Driver& d, int k) { return STFVAL(d.nlevst + k); }

// Position, among the twelve values after the levels, of the target of the
// controlled component c (after a plane code 6 became 3): a plane rotation's
// target stands in the sixth target position, as the input echo prints it.
int targetPosition(bool plane, int c) { return plane && c == 3 ? 8 : 2 + c; }

// The stiffness record of case i as the level points read it (levels, then
// the twelve values), checked before the first case is analysed: levels
// without their record, a target search on a component the analysis does
// not have, more trials than the search history holds, or a target that is
// zero at some level, which the search divides the error by. False with a
// status and a runtime line naming the case.
bool estimationRecordValid(bool plane, int i, int& ISTAT) {
  const int kfstif = LCOPT(i, 2), nstlev = NLCSTF(i);
  if (kfstif <= 10) return true;
  const int nlev = nstlev > 12 ? nstlev - 12 : nstlev;
  auto value = [&](int k) { return LCSTIF(i, nlev + k); };
  char text[200] = "";
  if (nstlev <= 12 || nstlev > MXSTFVAL) {
    ISTAT = ST_STFRECORD;
    std::snprintf(text, sizeof text, "%d STIFFNESS VALUES, EXPECTED 13 TO %d", nstlev, MXSTFVAL);
  } else if (truncated(value(1)) == 1) {
    int c = truncated(value(2));
    const bool planeDof = c == 1 || c == 2 || c == 3 || c == 6;
    // The history holds 20 pairs: the seed of the first level and 19 trials.
    const int trials = truncated(value(10));
    if (c < 1 || c > 6 || (plane && !planeDof)) {
      ISTAT = ST_STFDOF;
      std::snprintf(text, sizeof text, "CONTROLLED COMPONENT %d, EXPECTED %s", c,
                    plane ? "1, 2, 3 OR 6" : "1 TO 6");
    } else if (trials < 1 || trials > MXTGTH - 1) {
      ISTAT = ST_STFTRIALS;
      std::snprintf(text, sizeof text, "%d TRIALS FOR THE TARGET DEFLECTION, EXPECTED 1 TO %d",
                    trials, MXTGTH - 1);
    } else {
      const int code = c;
      if (plane && c == 6) c = 3;
      const double target = value(targetPosition(plane, c));
      if (!(std::fabs(target) > 0.0)) {
        ISTAT = ST_STFTARGET;
        std::snprintf(text, sizeof text, "TARGET DEFLECTION OF COMPONENT %d IS %.6G", code, target);
      }
      for (int L = 1; L <= nlev && ISTAT == 0; ++L) {
        const double setgt = LCSTIF(i, L) * target;
        if (std::fabs(setgt) > 0.0 && std::isfinite(setgt)) continue;
        ISTAT = ST_STFTARGET;
        std::snprintf(text, sizeof text,
                      "LEVEL %d FACTOR %.6G TIMES THE TARGET DEFLECTION %.6G OF COMPONENT %d IS "
                      "%.6G",
                      L, LCSTIF(i, L), target, code, setgt);
      }
    }
  }
  if (ISTAT == 0) return true;
  writeLine(IURUN, " *** INPUT DATA ERROR: LOAD CASE " + fI(i, 5) + ": " + text);
  flushChannel(IURUN);
  return false;
}

// Set-up of a case's estimation, whose record was checked before the first
// case.
void estimationSetUp(Driver& d, int i) {
  for (int k = 1; k <= MXSTFVAL; ++k) STFVAL(k) = 0.0;
  const int n = std::min(NSTLEV, MXSTFVAL);
  for (int k = 1; k <= n; ++k) STFVAL(k) = LCSTIF(i, k);
  d.nlevst = NSTLEV > 12 ? NSTLEV - 12 : NSTLEV;
  if (KFSTIF <= 10) {
    NESTPT = d.ndof + 1;
    return;
  }
  NESTPT = d.nlevst + 1;
  d.kstmeth = truncated(levelValue(d, 1));
}

void estimationHeadings(Driver& d) {
  if (KFSTIF <= 10 && NESTPT > 1) {
    for (int iu : {IUOUT, IUSUM}) {
      blank(iu, 2);
      writeLine(iu, "     * PILE CAP FLEXIBILITY ESTIMATION *");
    }
    writeLine(IUPTAB, "     * PILE CAP FLEXIBILITY ESTIMATION *");
    writeLine(IURUN, "     * PILE CAP FLEXIBILITY ESTIMATION *");
    flushChannel(IURUN);
    // Opened afresh, also when an earlier estimation left it open without
    // its tables: the stiffness tables read this estimation's records from
    // the first record on.
    openChannel(IUSTF1, FNSTF1.view());
  }
  if (KFSTIF > 10) {
    d.kstfax = levelValue(d, 11) > 0.0 ? 1 : 0;
    writeLine(IUPDMP, "     LOAD CASE=" + fI(ICASE, 5) + "     NPOINTS=" + fI(NESTPT - 1, 5));
  } else {
    d.kstfax = 0;
  }
}

// One point of the flexibility estimation: the cap DOF IDOF loaded alone
// at every level. False when a solution left a status.
bool flexibilityPoint(Driver& d, int& ISTAT) {
  ESTMODE = EST_NONE;
  DISTZERO();
  ESTMODE = EST_FLEX;
  int iskip = 0;
  STFDOF(EST_FLEX, IDOF, IANTYP, NSTLEV, d.ndof, d.FSAVE, iskip);
  if (iskip == 1) return true;
  openChannel(IUSTF2, FNSTF2.view());
  d.KOPENIL = 1;
  NTGTH = 0;
  for (int k = 1; k <= NSTLEV && k <= MXSTFVAL; ++k) {
    NREC = k;
    std::fill(d.FCASE, d.FCASE + d.ndof, 0.0);
    d.FCASE[IDOF - 1] = STFVAL(k) * d.FSAVE[IDOF - 1];
    writeLine(IURUN, "     DOF : " + fI(IDOF, 5) + " POINT : " + fI(k, 5));
    flushChannel(IURUN);
    writeLine(IUSTAT, "      DOF : " + fI(IDOF, 5) + " POINT : " + fI(k, 5));
    if (!solve(d, 0, ISTAT)) return false;
  }
  FLXCURV(ESTMODE, IDOF, NSTLEV, IANTYP, d.ndof, d.KOPENIL);
  return true;
}

std::string factorText(const char* what, int a, int b, double f) {
  return std::string("STIFFNESS ESTIMATION, ") + what + fI(a, 4) + "/" + fI(b, 4) +
         " FACTOR : " + fF(f, 12, 5);
}

// Trial load: the factor on the whole saved load, or on its controlled
// component c only.
void trialLoad(Driver& d, int c, double f) {
  std::copy(d.FSAVE, d.FSAVE + d.ndof, d.FCASE);
  if (KTGTONE == 0)
    for (int k = 0; k < d.ndof; ++k) d.FCASE[k] = f * d.FSAVE[k];
  else
    d.FCASE[c - 1] = f * d.FSAVE[c - 1];
}

// Level point L of a code above 10. False when a solution left a status.
bool levelPoint(Driver& d, int L, int& ISTAT) {
  const double v = STFVAL(L);
  int maxTrials = 1;
  if (L == 1) {
    KTGT = 0;
    STFHEAD(d.kstmeth);
  }
  KTGT = 1;
  if (d.kstmeth == 1) {
    maxTrials = truncated(levelValue(d, 10));
    TGTTOL = levelValue(d, 9);
  } else {
    TGTTOL = 1.0;
  }
  if (L > 1) {
    NTGTH = 1;
    TGTHVAL(1) = TGTV1;
    TGTHFAC(1) = TGTF1;
  } else {
    NTGTH = 0;
  }
  const int c0 = truncated(levelValue(d, 2));
  int c = c0;
  if (d.plane && c == 6) c = 3;
  KTGTDOF = c;
  KTGTONE = d.kstmeth != 0 ? truncated(levelValue(d, 12)) : 0;
  TGTFAC = v;
  SETGT = c >= 1 && c <= 6 ? v * levelValue(d, targetPosition(d.plane, c)) : 0.0;
  // Without a valid component (total-load method) the whole load is scaled.
  if (c < 1 || c > d.ndof) KTGTONE = 0;

  double P[6];
  copy6(P, d.FCASE);
  pack(d, P);
  std::copy(P, P + 6, d.FSAVE);
  if (KTGTONE == 0)
    for (int k = 0; k < d.ndof; ++k) d.FSAVE[k] = v * P[k];
  else
    d.FSAVE[c - 1] = v * P[c - 1];

  writeLine(IURUN, "");
  writeLine(IURUN, "     " + factorText("POINT : ", L, NESTPT - 1, v));
  flushChannel(IURUN);
  writeLine(IUSTAT, "      " + factorText("POINT : ", L, NESTPT - 1, v));
  writeLine(IUOUT, "");
  writeLine(IUOUT, "       N:" + fI(L, 5) + "  FACTOR :" + fF(v, 10, 4));

  for (NREC = 1; NREC <= maxTrials; ++NREC) {
    if (d.kstmeth != 1) {
      std::copy(d.FSAVE, d.FSAVE + d.ndof, d.FCASE);
    } else if (NTGTH == 1) {
      TGTFAC = 1.0;
      std::copy(d.FSAVE, d.FSAVE + d.ndof, d.FCASE);
    } else {
      TGTFAC = 1.0;
      TRIALF();
      trialLoad(d, c, TGTFAC);
    }
    const std::string iter =
        "STIFFNESS ESTIMATION, ITER : " + fI(NTGTH, 5) + " FACTOR : " + fF(TGTFAC, 12, 5);
    if (d.kstmeth == 1) {
      writeLine(IURUN, "");
      writeLine(IURUN, "     " + iter);
      std::string load = "     LOAD : ";
      for (int k = 0; k < 6; ++k) load += fE(d.FCASE[k], 13, 5);
      writeLine(IURUN, "");
      writeLine(IURUN, load);
      flushChannel(IURUN);
      writeLine(IUTRC, "     " + iter);
      flushChannel(IUTRC);
    }
    writeLine(IUSTAT, "      " + iter);
    // A trial whose pair the full history could not take is the last one
    // the search can make: it is taken as at the trial limit.
    if (maxTrials > 1)
      KTGTST = NREC < maxTrials && NTGTH < MXTGTH ? TGT_MORE : TGT_LAST;
    else
      KTGTST = d.kstmeth == 0 ? TGT_TOTAL : TGT_SINGLE;
    if (!solve(d, 0, ISTAT)) return false;
    // A single trial (TGT_SINGLE, the word of a taken trial) ends the search
    // after its solution as a taken one does.
    if (KTGTST == TGT_ACCEPTED || KTGTST == TGT_FAILED || NTGTH >= MXTGTH) break;
    if (NTGTH == 0) {
      TGTV1 = SEVAL;
      TGTF1 = TGTFAC;
    }
    ++NTGTH;
    TGTHVAL(NTGTH) = SEVAL;
    TGTHFAC(NTGTH) = TGTFAC;
  }

  if (KTGTST == TGT_FAILED) {
    writeLine(IUPTAB, "       -1   N:" + fI(L, 5) + "  FACTOR :" + fF(v, 10, 4));
    return true;
  }
  EQSTRD();
  writeLine(IUPDMP, "     POINT=" + fI(L, 5));
  double K[36];
  CAPTSTF(ISTAT, d.kstfax, d.nlevst, L, v, d.FCAP, d.UCAP, K);
  return true;
}

// ---- Load cases -----------------------------------------------------------------

void setCaseVariables(Driver& d, int i) {
  ICASE = i;
  ICOMB = 0;
  NTHREQ = LCCTRL(i, 3);
  KSTATIC = LCCTRL(i, 4);
  NCYCLE = LCCTRL(i, 5);
  MAXITF = LCCTRL(i, 6);
  MAXITLLP = LCCTRL(i, 7);
  TOLCAP = LCRCTL(i, 1);
  TOLPIL = LCRCTL(i, 2);
  FACINC = LCRCTL(i, 3);
  FACMIN = LCRCTL(i, 4);
  IPRINT = LCIPRT(i);
  IPRNOD = LCIPRN(i);
  KALTOL = LCKALT(i);
  TOLDEF = LCTDEF(i);
  TOLROT = LCTROT(i);
  KAXVAR = LCKAXV(i);
  BENDRF = 1.0;
  SHEARRF = 1.0;
  KFSTIF = LCOPT(i, 2);
  d.lcopt3 = LCOPT(i, 3);
  d.lcopt4 = LCOPT(i, 4);
  NSTLEV = NLCSTF(i);
}

// What case or combination n of group kind left in the envelope stores: its
// solution folded when the count of folded solutions passed the count
// before its analysis; the print pass runs at the load factor its results
// stand for (SMFAC), below 1 where the steps reached only part of the load.
void noteEntry(int kind, int n, int before) {
  if (NENVCAS <= before)
    noteEnvelopeEntry(kind, n, ENV_UNSOLVED, 0.0);
  else if (SMFAC < 1.0)
    noteEnvelopeEntry(kind, n, ENV_PART, SMFAC);
  else
    noteEnvelopeEntry(kind, n, ENV_WHOLE, 1.0);
}

void resultsBanner(const char* what) {
  for (int iu : {IUOUT, IUSUM}) {
    blank(iu, 4);
    writeLine(iu, fX(17) + "*****" + fX(5) + what + fX(5) + "*****");
  }
  writeLine(IUPTAB, what);
  writeLine(IUSTAT, what);
}

void skipNote(const char* note) {
  for (int iu : {IUOUT, IUSUM, IURUN}) writeLine(iu, note);
  writeLine(IUSTAT, "       ANALYSIS TO NOT RUN   ");
  writeLine(IUSTAT, "     9 ANALYSIS NOT PERFORMED");
}

// Load case i. False when the driver must end (a stop request or a failed
// solution; ISTAT tells which).
bool loadCase(Driver& d, int i, int& ISTAT) {
  progressMessage("- ANALYSIS FOR LOAD CASE ", i, NLCASE, " STARTED");
  if (stopRequested(d, ISTAT, true)) return false;
  ICOMB = 0;
  KFSTIF = 0;
  d.lcopt3 = d.lcopt4 = 0;
  if (i == 1) {
    writeLine(IUSUMS, "");
    writeLine(IUSUMS, "");
    writeLine(IUSUMS, "     * TABLE L *   COMPUTATION ON PILE CAP");
    writeLine(IUSUMS, "");
    writeLine(IUSUMS, "");
    writeLine(IUSUMS, fX(17) + "*****" + fX(5) + "LOAD CASES RESULTS " + fX(5) + "*****");
    resultsBanner("LOAD CASES RESULTS ");
    NENVCAS = 1;
    if (d.plane)
      ENVCLR2D();
    else
      ENVCLR();
  }

  Text<32> ltype;
  LTYPNAME(LCOPT(i, 1), ltype);
  const std::string head = "     LOAD CASE : " + fI(i, 5);
  const std::string name = "     CASE NAME : " + fA(LCNAME(i).view(), 80);
  for (int iu : {IUOUT, IUSUM}) {
    blank(iu, 3);
    writeLine(iu, head);
    writeLine(iu, name);
    writeLine(iu, "     LOAD TYPE : " + fA(ltype.view(), 32));
  }
  blank(IURUN, 3);
  writeLine(IURUN, head);
  writeLine(IURUN, name);
  flushChannel(IURUN);
  writeLine(IUPTAB, "LOAD CASE : " + fI(i, 5));
  writeLine(IUSTAT, "LOAD CASE : " + fI(i, 5));
  if (LCSKIP(i) == 1) {
    skipNote("     NOTE: LOAD CASE WILL NOT BE ANALYZED");
    noteEnvelopeEntry(1, i, ENV_SKIPPED, 0.0);
    return true;
  }
  const int folded = NENVCAS;
  writeLine(IUSUMS, "");
  writeLine(IUSUMS, "     LOAD CASE : " + fI(i, 5));
  writeLine(IUTRC, "LOAD CASE : " + fI(i, 5));

  setCaseVariables(d, i);
  // The cycle count the p-y models read, fixed before any pile loop; the
  // piles' p-y set-up follows the case's loading.
  PYNCYCLE();
  pyNewCase();
  NESTPT = 1;
  if (KFSTIF > 0) estimationSetUp(d, i);

  caseLoad(d, i, KFSTIF <= 0, false);
  saveLoad(d, i);
  if (KFSTIF > 0) estimationHeadings(d);

  for (IDOF = 1; IDOF <= NESTPT; ++IDOF) {
    if (KFSTIF > 10) {
      ESTMODE = EST_NONE;
      caseLoad(d, i, true, true);
      if (IDOF < NESTPT) {
        if (!levelPoint(d, IDOF, ISTAT)) return false;
        continue;
      }
      KTGT = 0;
      saveLoad(d, i);
      totalLoadHeading();
      writeLine(IUSTAT, "      ANALYSIS DUE TO TOTAL LOAD");
      NREC = 1;
      std::copy(d.FSAVE, d.FSAVE + d.ndof, d.FCASE);
      if (!solve(d, 0, ISTAT)) return false;
      continue;
    }
    if (IDOF < NESTPT) {
      if (!flexibilityPoint(d, ISTAT)) return false;
      continue;
    }
    // The analysis under the total load.
    if (KFSTIF > 0 && NESTPT > 1) STFTAB(d.lcopt3, d.lcopt4, NSTLEV, d.ndof, 6, STFVAL);
    ESTMODE = EST_NONE;
    caseLoad(d, i, true, true);
    saveLoad(d, i);
    NTGTH = 0;
    NREC = 1;
    std::copy(d.FSAVE, d.FSAVE + d.ndof, d.FCASE);
    if (IDOF > 1) {
      totalLoadHeading();
      writeLine(IUTRC, "     ANALYSIS DUE TO TOTAL LOAD");
      flushChannel(IUTRC);
    }
    writeLine(IUSTAT, "      ANALYSIS DUE TO TOTAL LOAD");
    if (!solve(d, 0, ISTAT)) return false;
  }
  noteEntry(1, i, folded);

  progressMessage("- ANALYSIS FOR LOAD CASE ", i, NLCASE, " FINISHED");
  writeLine(IURUN, "     ANALYSIS FOR LOAD CASE " + fI(i, 3) + "/" + fI(NLCASE, 3) + " FINISHED");
  writeLine(IURUN, "");
  flushChannel(IURUN);
  stepTiming();
  return !stopRequested(d, ISTAT, true);
}

// ---- Load combinations ----------------------------------------------------------

void setCombVariables(int j) {
  ICASE = j;
  ICOMB = j;
  NTHREQ = CBCTRL(j, 3);
  KSTATIC = CBCTRL(j, 4);
  NCYCLE = CBCTRL(j, 5);
  MAXITF = CBCTRL(j, 6);
  MAXITLLP = CBCTRL(j, 7);
  TOLCAP = CBRCTL(j, 1);
  TOLPIL = CBRCTL(j, 2);
  FACINC = CBRCTL(j, 3);
  FACMIN = CBRCTL(j, 4);
  IPRINT = CBOPT(j, 1);
  IPRNOD = CBOPT(j, 2);
  KALTOL = CBOPT(j, 3);
  TOLDEF = CBTDEF(j);
  TOLROT = CBTROT(j);
  KAXVAR = CBKAXV(j);
  BENDRF = CBRF(j, 1);
  SHEARRF = CBRF(j, 2);
  KFSTIF = 0;
  NESTPT = 1;
}

bool combination(Driver& d, int j, int& ISTAT) {
  progressMessage("- ANALYSIS FOR LOAD COMB. ", j, NCOMB, " STARTED");
  if (stopRequested(d, ISTAT, false)) return false;
  ICOMB = j;
  KFSTIF = 0;
  d.lcopt3 = d.lcopt4 = 0;
  if (j == 1) {
    writeLine(IUSUMS, "");
    writeLine(IUSUMS, "");
    writeLine(IUSUMS, fX(17) + "*****" + fX(5) + "LOAD COMBINATIONS RESULTS " + fX(5) + "*****");
    resultsBanner("LOAD COMBINATIONS RESULTS ");
    NENVCAS = 1;
    if (d.plane)
      ENVCLR2D();
    else
      ENVCLR();
  }
  for (int iu : {IUOUT, IUSUM, IURUN}) {
    blank(iu, 3);
    writeLine(iu, "     LOAD COMB. : " + fI(j, 5));
    writeLine(iu, "     COMB. NAME : " + fA(CBNAME(j).view(), 80));
  }
  flushChannel(IURUN);
  writeLine(IUPTAB, "LOAD COMB. : " + fI(j, 5));
  writeLine(IUSTAT, "LOAD COMB. : " + fI(j, 5));
  if (CBSKIP(j) == 1) {
    skipNote("     NOTE: LOAD COMB WILL NOT BE ANALYZED");
    noteEnvelopeEntry(2, j, ENV_SKIPPED, 0.0);
    return true;
  }
  const int folded = NENVCAS;
  writeLine(IUSUMS, "");
  writeLine(IUSUMS, "     LOAD COMB : " + fI(j, 5));

  setCombVariables(j);
  PYNCYCLE();
  pyNewCase();
  EQLCOMB(ICOMB, d.FCASE);
  DISTCOMB(ICOMB);
  copy6(d.FSAVE, d.FCASE);
  pack(d, d.FSAVE);

  IDOF = 1;
  ESTMODE = EST_NONE;
  EQLCOMB(ICOMB, d.FCASE);
  DISTCOMB(ICOMB);
  EQLDIST(d.FCASE);
  copy6(d.FSAVE, d.FCASE);
  pack(d, d.FSAVE);
  NREC = 1;
  std::copy(d.FSAVE, d.FSAVE + d.ndof, d.FCASE);
  writeLine(IUSTAT, "      ANALYSIS DUE TO TOTAL LOAD");
  if (!solve(d, 1, ISTAT)) return false;
  noteEntry(2, j, folded);

  progressMessage("- ANALYSIS FOR LOAD COMB. ", j, NCOMB, " FINISHED");
  writeLine(IURUN, "     ANALYSIS FOR LOAD COMB. " + fI(j, 3) + "/" + fI(NCOMB, 3) + " FINISHED");
  writeLine(IURUN, "");
  flushChannel(IURUN);
  stepTiming();
  return !stopRequested(d, ISTAT, false);
}

// ---- Increment factors ------------------------------------------------------------

// A load-increment factor of 0 or less never advances the load, and a tiny
// one takes steps without end in practice; a minimum factor of 0 or less
// never ends the halving of a step that keeps failing. Refused before the
// first case is analysed, naming the case or combination on the runtime file.
bool factorsValid(const char* what, int n, double facinc, double facmin, int& ISTAT) {
  const char* refused = nullptr;
  if (!(facinc >= FACINCMIN)) {
    refused = "FACTOR TO APPLY THE LOAD IN INCREMENTS IS BELOW 1.0E-4 (AT MOST 10000 LOAD STEPS)";
    ISTAT = ST_FACINC;
  } else if (!(facmin > 0.0)) {
    refused = "MINIMUM FACTOR FOR LOAD INCREMENTS IS ZERO OR NEGATIVE";
    ISTAT = ST_FACMIN;
  }
  if (!refused) return true;
  writeLine(IURUN, std::string(" *** INPUT DATA ERROR: ") + what + fI(n, 5) + ": " + refused);
  flushChannel(IURUN);
  return false;
}

// A pile tolerance of 0 or less is met by no pile solution, and a cap
// tolerance of 0 or less only by a cap that stops moving exactly: the case
// would iterate to its limits and end unconverged. The cap converges on
// either measure, TOLCAP's relative one or, with KALTOL 1, the absolute
// TOLDEF and TOLROT: a TOLCAP of 0 or less stands where both of those
// carry the case, and a TOLDEF or TOLROT of 0 or less merely switches that
// alternative off where TOLCAP carries it.
bool tolerancesValid(const char* what, int n, double tolcap, double tolpil, int kaltol, double tdef,
                     double trot, int& ISTAT) {
  const char* refused = nullptr;
  const bool alternative = kaltol == 1;
  if (!(tolpil > 0.0)) {
    refused = "TOLERANCE ON DETERMINATION OF PILE DEFLECTIONS (TOLPIL) IS ZERO OR NEGATIVE";
    ISTAT = ST_TOLPIL;
  } else if (!(tolcap > 0.0) && !alternative) {
    refused = "TOLERANCE ON CONVERGENCE OF PILE CAP MOVEMENT (TOLCAP) IS ZERO OR NEGATIVE";
    ISTAT = ST_TOLCAP;
  } else if (!(tolcap > 0.0) && !(tdef > 0.0)) {
    refused =
        "ALTER. TOLERANCE CONVERGENCE PILE CAP DEFLECTION (TOLDEF) IS ZERO OR NEGATIVE, "
        "AND SO IS TOLCAP";
    ISTAT = ST_TOLALT;
  } else if (!(tolcap > 0.0) && !(trot > 0.0)) {
    refused =
        "ALTER. TOLERANCE CONVERGENCE PILE CAP ROTATION (TOLROT) IS ZERO OR NEGATIVE, AND "
        "SO IS TOLCAP";
    ISTAT = ST_TOLALT;
  }
  if (!refused) return true;
  writeLine(IURUN, std::string(" *** INPUT DATA ERROR: ") + what + fI(n, 5) + ": " + refused);
  flushChannel(IURUN);
  return false;
}

// The plate decks of a flexible cap (KPLATE = 2) carry the case's TOLDEF as
// the plate's load increment and TOLROT as its smallest increment, each as
// given (in F10.4, in exponent form where that field would not give it
// back), with the load raised from 0.0 to 1.0: an increment of 0 or less
// would never raise the load, one above 1.0 takes no step and one below
// 1.0E-4 more steps than the plate analysis takes; a smallest increment of
// 0 or less would halve a failing step without end.
bool plateStepValid(const char* what, int n, double tdef, double trot, int& ISTAT) {
  constexpr double kFinalLevel = 1.0;  // the decks' TEND
  const char* refused = nullptr;
  int status = ST_PLSTEP;
  if (!(tdef > 0.0))
    refused = "PLATE LOAD INCREMENT (TOLDEF) IS ZERO OR NEGATIVE";
  else if (!(tdef <= kFinalLevel)) {
    refused = "PLATE LOAD INCREMENT (TOLDEF) IS ABOVE 1.0, THE FINAL PLATE LOAD LEVEL: NO STEP";
    status = ST_PLSTEPMAX;
  } else if (!(kFinalLevel / tdef <= PLMAXSTEP)) {
    refused =
        "PLATE LOAD INCREMENT (TOLDEF) IS BELOW 1.0E-4: MORE THAN 10000 PLATE LOAD STEPS TO 1.0";
    status = ST_PLSTEPS;
  } else if (!(trot > 0.0))
    refused = "PLATE SMALLEST INCREMENT (TOLROT) IS ZERO OR NEGATIVE";
  if (!refused) return true;
  ISTAT = status;
  writeLine(IURUN, std::string(" *** INPUT DATA ERROR: ") + what + fI(n, 5) + ": " + refused);
  flushChannel(IURUN);
  return false;
}

// The control values of every analysed case and combination that no
// solution could run on, refused before the first case is analysed.
bool casesValid(int nlcase, int ncomb, int& ISTAT) {
  const bool decks = !planeAnalysis() && KPLATE == 2;
  for (int i = 1; i <= nlcase; ++i) {
    if (LCSKIP(i) == 1) continue;
    if (!factorsValid("LOAD CASE ", i, LCRCTL(i, 3), LCRCTL(i, 4), ISTAT)) return false;
    if (!tolerancesValid("LOAD CASE ", i, LCRCTL(i, 1), LCRCTL(i, 2), LCKALT(i), LCTDEF(i),
                         LCTROT(i), ISTAT))
      return false;
    if (decks && !plateStepValid("LOAD CASE ", i, LCTDEF(i), LCTROT(i), ISTAT)) return false;
    if (!estimationRecordValid(planeAnalysis(), i, ISTAT)) return false;
  }
  for (int j = 1; j <= ncomb; ++j) {
    if (CBSKIP(j) == 1) continue;
    if (!factorsValid("LOAD COMB. ", j, CBRCTL(j, 3), CBRCTL(j, 4), ISTAT)) return false;
    if (!tolerancesValid("LOAD COMB. ", j, CBRCTL(j, 1), CBRCTL(j, 2), CBOPT(j, 3), CBTDEF(j),
                         CBTROT(j), ISTAT))
      return false;
    if (decks && !plateStepValid("LOAD COMB. ", j, CBTDEF(j), CBTROT(j), ISTAT)) return false;
  }
  return true;
}

// The flexible cap's files and plate decks are input of the run: refused
// before the first case, saying on the runtime file what is wrong. Every
// plate file is a file of its own; a run that writes the decks (KPLATE = 2)
// needs a cap that they can write; a run that analyses the plate input deck
// reads and checks it here once, as the plate run of every case will read
// it (the diagnosis stays on the plate listing too).
bool plateInputValid(int& ISTAT) {
  if (planeAnalysis() || KPLATE <= 0) return true;
  auto refused = [&](int status, const std::string& head, const std::vector<std::string>& why) {
    for (const std::string& w : why) writeLine(IURUN, " *** INPUT DATA ERROR: " + head + w);
    flushChannel(IURUN);
    ISTAT = status;
    return false;
  };
  std::string why;
  if (!PLFILECHK(why)) return refused(ST_PLFILE, "", {why});
  if (KPLATE == 2) {
    if (!PLDECKFITS(why)) return refused(ST_PLCAP, "", {why});
    // A plate the analysing run would refuse is refused by the run that
    // writes its deck, in the same words.
    std::string deck;
    if (!PLDECKMATERIAL(deck, why))
      return refused(ST_PLDECK, "PLATE INPUT DECK \"" + deck + "\": ", {why});
    return true;
  }
  const PlateOutcome o = PLDECKCHK();
  if (o.status == 0) return true;
  // A plate file the run writes that did not take its records: the write
  // failure's status, whose end-of-run lines name the file.
  if (o.status == PLST_FILES && RUNFILECHK(ISTAT)) return false;
  // The deck is written by a run of the same input with KPLATE = 2; a user
  // who begins with an analysing run has none yet.
  if (o.status == PLST_FILES && o.missing)
    return refused(ST_PLFILE, "PLATE FILE CANNOT BE USED: ",
                   {o.file + " DOES NOT EXIST; A RUN OF THIS INPUT WITH KPLATE = 2 (THE FOURTH "
                             "VALUE OF THE CONTROL LINE) WRITES IT"});
  if (o.status == PLST_FILES) return refused(ST_PLFILE, "PLATE FILE CANNOT BE USED: ", {o.file});
  std::vector<std::string> diag = o.diag;
  if (diag.empty()) diag.push_back("SEE THE PLATE LISTING");
  return refused(ST_PLDECK, "PLATE INPUT DECK \"" + o.file + "\": ", diag);
}

// The minimum and maximum envelopes of the group just analysed. When none of
// its cases or combinations folded a solution into the stores (all skipped,
// failed, or written as plate decks), they hold only the zeros of their
// clearing: the envelopes then say so instead of printing them as results.
void envelopes(const Driver& d, int kind) {
  const bool solved = NENVCAS > 1;
  for (int env = 1; env <= 2; ++env) {
    if (!solved)
      writeUnsolvedEnvelope(kind, env);
    else if (d.plane)
      ENVEWR2D(kind, env);
    else
      ENVEWR(kind, env);
  }
}

}  // namespace

void ANLDRV(int& PYFLAG, int& ISTAT) {
  Driver d;
  d.plane = planeAnalysis();
  d.ndof = d.plane ? 3 : 6;
  const int nlcase = std::clamp(NLCASE, 0, MXLCASE);
  const int ncomb = std::clamp(NCOMB, 0, MXLCOMB);
  if (!casesValid(nlcase, ncomb, ISTAT)) return;
  if (!plateInputValid(ISTAT)) return;

  blank(IURUN, 3);
  writeLine(IURUN, "     COMPUTATION IS PROCEEDING......");
  d.KOPENIL = 0;
  const std::string title = fA(TITLE1.view(), 80);
  for (int iu : {IUOUT, IUSUM}) {
    blank(iu, 4);
    writeLine(iu, fX(17) + "*****" + fX(5) + "COMPUTATION RESULTS" + fX(5) + "*****");
    writeLine(iu, "");
    blank(iu, 2);
    writeLine(iu, "     " + title);
  }
  writeLine(IUPTAB, "** COMPUTATION RESULTS **");
  writeLine(IUPTAB, title);
  writeLine(IUSTAT, "COMPUTATION RESULTS");
  writeLine(IUSTAT, title);
  NENVCAS = 0;
  openChannel(IUSLOG, FNSLOG.view());

  // Pile values fold into the envelopes only for a group whose envelopes
  // are printed.
  KENVPILE = KENVLC > 0 ? 1 : 0;
  for (ICASE = 1; ICASE <= nlcase; ++ICASE)
    if (!loadCase(d, ICASE, ISTAT)) return;
  closeChannel(IUSLOG);

  if (KENVLC > 0) envelopes(d, 1);
  KENVPILE = KENVCB > 0 ? 1 : 0;
  for (ICASE = 1; ICASE <= ncomb; ++ICASE)
    if (!combination(d, ICASE, ISTAT)) return;
  // Without combinations there is nothing to envelope: the stores still hold
  // the load cases' cap values, and their pile values only where the
  // load-case envelopes were asked for.
  if (KENVCB > 0 && ncomb > 0) envelopes(d, 2);

  // The requested p-y curves and the plot data file of the pile groups, with
  // KPYGEN set back from PYFLAG; their status is the driver's.
  CURVEOUT(PYFLAG, ISTAT);
}

}  // namespace korva
