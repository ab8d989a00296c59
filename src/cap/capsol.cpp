#include "cap/capsol.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cap/capmsg.h"
#include "cap/capnum.h"
#include "cap/capout.h"
#include "cap/cappass.h"
#include "cap/capsol2d.h"
#include "cap/capspring.h"
#include "cap/capwork.h"
#include "cap/eqstwr.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/pileloop.h"
#include "io/progress.h"
#include "io/status.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/estimation.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/run.h"
#include "model/working.h"
#include "pile/fvec.h"
#include "plate/flexcap.h"
#include "results/envewr.h"
#include "soil/pmult.h"

namespace korva {

namespace {

// Working values of one call; nothing survives it (every call starts from a
// cap at rest).
struct Cap3D {
  int kind = 0;
  bool pointMode = false;
  double* load = nullptr;  // the caller's LOAD: the step load, then the reported load
  Vec6 LOAD0{}, FT{};
  double fpt[6] = {}, dpt[6] = {}, xyz[3] = {};
  int kode[6] = {1, 1, 1, 1, 1, 1};

  double TCUR = 0.0, DTCUR = 0.0, TCONV = 0.0;
  int ISTEP = 0, ITER = 0;
  bool failed = false;  // the stepping ended on a step that could not be halved
  Vec6 U{}, USAVE{}, DU{}, DUSTEP{}, F{}, R{};
  Mat6 K{}, K0{};
  // Bordered system of the specified point (zero outside point mode).
  double M[144] = {};
  double DFUV[12] = {}, DDUV[12] = {}, RUV[12] = {}, UDUV[12] = {}, DUV[12] = {}, DUVSAVE[12] = {};
  // Passive resistance of the embedded cap in the last iteration: the forces
  // along Y and Z (magnitudes) and the X of their line of action.
  double passY = 0.0, passZ = 0.0, passX = 0.0;
};

// ---- Newton iteration -------------------------------------------------------------

// p-multipliers of closely spaced piles for the direction in which the cap
// moves now: the factors for movement along Y and along Z combined by the
// direction cosines of the horizontal movement (or of the horizontal load
// before the cap has moved, or of the direction given in the input).
void reestimateFactors(const Cap3D& s) {
  if (KRFMODE == 1) {
    REDFACY(s.U[1] < 0.0 ? -1.0 : 1.0);
    REDFACZ(s.U[2] < 0.0 ? -1.0 : 1.0);
    for (int i = 1; i <= NPILES; ++i) {
      PFACY(i) = PFAC(i);
      YFACY(i) = YFAC(i);
    }
  }
  double a = std::fabs(s.U[1]), b = std::fabs(s.U[2]);
  if (a == 0.0 && b == 0.0) {
    a = std::fabs(s.load[1]);
    b = std::fabs(s.load[2]);
    if (a == 0.0 && b == 0.0) a = 1.0;
  }
  // A given direction of nothing takes the diagonal.
  if (KRFMODE == 3) {
    a = std::fabs(RFDIRY);
    b = std::fabs(RFDIRZ);
  }
  PMCOMBINE(a, b);
}

// Resistance of the embedded cap added to the pile forces and the tangent.
// The cap routines work on a status of their own; a code from them ends the
// solution with that code. False then.
bool addEmbeddedCap(Cap3D& s, int& ISTAT) {
  Vec6 P{};
  Mat6 J{};
  int st = 0;
  if (KCAPEMB == 0) {
    CAPPASF(P, s.U, st);
    if (st == 0) {
      s.passY = std::fabs(P[1]);
      s.passZ = std::fabs(P[2]);
      // The line of action of the resistance, X = P6 / P2 = -P5 / P3; without
      // a horizontal force there is none, and the cap bottom, taken at the
      // last pile's head, stands in for it.
      if (s.passY > 0.0)
        s.passX = P[5] / P[1];
      else if (s.passZ > 0.0)
        s.passX = -P[4] / P[2];
      else
        s.passX = NPILES > 0 ? CorX(NPILES) : 0.0;
      CAPPASK(J, s.U, st);
    }
  } else if (KCAPEMB == 1) {
    CAPFORCE(P, s.U, st);
    if (st == 0) CAPTANG(J, s.U);
  } else {
    return true;
  }
  if (st != 0) {
    ISTAT = st;
    return false;
  }
  for (int k = 0; k < 36; ++k) s.K[k] += J[k];
  for (int k = 0; k < 6; ++k) s.F[k] += P[k];
  return true;
}

// The Newton increment DU from the tangent K and the residual R, or in point
// mode from the bordered system. False for a tangent that cannot be inverted.
bool newtonIncrement(Cap3D& s) {
  int ierr = 0;
  if (!s.pointMode) {
    MATINV(s.K.data(), 6, 6, ierr);
    if (ierr == 1) return false;
    MATVEC6(s.DU, s.K, s.R);
    return true;
  }
  SPECMAT(s.M, s.K, s.xyz, s.kode);
  MATINV(s.M, 12, 12, ierr);
  if (ierr == 1) return false;
  SPECRHS(s.DFUV, s.RUV, s.R, s.F, s.dpt, s.U, s.xyz, s.kode);
  MATVEC12(s.DDUV, s.M, s.DFUV);
  for (int k = 0; k < 6; ++k) s.DU[k] = s.DDUV[k];
  return true;
}

void update(Cap3D& s) {
  for (int k = 0; k < 6; ++k) {
    s.U[k] += s.DU[k];
    s.DUSTEP[k] += s.DU[k];
  }
  if (!s.pointMode) return;
  // The constraint reactions (7-12) are the solution itself, not a sum:
  // the step's vector holds the last, the running total the last added to
  // what the step started from.
  for (int k = 0; k < 6; ++k) {
    s.UDUV[k] += s.DDUV[k];
    s.UDUV[6 + k] = s.DDUV[6 + k];
    s.DUV[k] += s.DDUV[k];
    s.DUV[6 + k] = s.DUVSAVE[6 + k] + s.DDUV[6 + k];
  }
}

void traceUpdate(const Cap3D& s) {
  if (s.pointMode) {
    traceVector("DDUV ", s.DDUV, 12, 13, 5);
    traceVector("DFUV ", s.DFUV, 12, 13, 5);
    traceVector("UDUV ", s.UDUV, 12, 13, 5);
    traceVector("DUV  ", s.DUV, 12, 13, 5);
    traceVector("DFUV ", s.DFUV, 12, 13, 5);
    traceVector("RUV  ", s.RUV, 12, 13, 5);
    return;
  }
  traceVector("DDV  ", s.DU.data(), 6, 13, 5);
  traceVector("DFV  ", s.R.data(), 6, 13, 5);
  traceVector("UDV  ", s.DUSTEP.data(), 6, 13, 5);
  traceVector("DV   ", s.U.data(), 6, 13, 5);
  traceVector("FV   ", s.load, 6, 13, 5);
  traceVector("RV   ", s.F.data(), 6, 13, 5);
}

CapMeasures measures(const Cap3D& s) {
  CapMeasures m;
  VNORM6(s.DU, m.incDsp, m.incRot);
  VNORM6(s.DUSTEP, m.totDsp, m.totRot);
  VMAX6(s.DU, m.maxDsp, m.maxRot);
  m.errDsp = m.totDsp != 0.0 ? m.incDsp / m.totDsp : m.incDsp;
  m.errRot = m.totRot != 0.0 ? m.incRot / m.totRot : m.incRot;
  return m;
}

// Translations and rotations each pass one of their tests: the change
// relative to the step's movement, an absolute limit (relaxed after 40
// iterations), or with KALTOL = 1 the largest component against TOLDEF or
// TOLROT. A NaN measure passes none.
bool converged(int ITER, const CapMeasures& m) {
  const double tiny = f32(1.0E-12), relaxed = f32(1.0E-8);
  const auto passes = [&](double err, double inc, double tot, double mx, double tolAlt) {
    return err <= TOLCAP || inc <= tiny || tot <= tiny ||
           (ITER > 40 && (inc <= relaxed || tot <= relaxed)) || (KALTOL == 1 && mx <= tolAlt);
  };
  return passes(m.errDsp, m.incDsp, m.totDsp, m.maxDsp, TOLDEF) &&
         passes(m.errRot, m.incRot, m.totRot, m.maxRot, TOLROT);
}

enum class Attempt { Converged, Failed, Stop };

Attempt nonFiniteAtOnce(Cap3D& s) {
  nonFiniteWarning();
  KFAIL = KF_NONFINITE;
  s.ITER = pastIterationLimit();
  return Attempt::Failed;
}

// Iterations of one step attempt from the state in s. Stop: a stop request
// or a fatal status in ISTAT.
Attempt newtonAttempt(Cap3D& s, int& ISTAT) {
  for (;;) {
    ++s.ITER;
    KFAIL = 0;
    NFBEAR = 0;
    NFPULL = 0;
    NFTORS = 0;
    capProgress3D(s.kind, s.ISTEP, s.TCUR, s.ITER);
    if (pollStopRequest() == STOPREQ) {
      ISTAT = ST_STOP;
      return Attempt::Stop;
    }
    if (KRFMODE > 0) reestimateFactors(s);

    // The pile forces: the only evaluation of the iteration that writes the
    // pile warnings and counts the piles beyond their curves.
    openChannel(IUWARN, FNWARN.view());
    emptyChannel(IUWARN);
    KWRNAX = 1;
    FVEC(s.F, s.U, ISTAT);
    KWRNAX = 0;
    closeChannel(IUWARN);
    if (ISTAT != 0) return Attempt::Stop;
    if (KFAIL == KF_NOCLOSE) return Attempt::Failed;
    for (int k = 0; k < 6; ++k) s.load[k] = s.FT[k];

    STIFF(s.K, s.U, ISTAT);
    if (ISTAT != 0) return Attempt::Stop;
    if (KCAPOPT > 0 && !addEmbeddedCap(s, ISTAT)) return Attempt::Stop;
    for (int k = 0; k < 6; ++k) s.R[k] = -(s.load[k] + s.F[k]);
    KCAPPY = 0;
    if (KFAIL == KF_NOCLOSE) return Attempt::Failed;
    // A residual that is not a number cannot be iterated on: the attempt
    // fails as it does on a singular tangent.
    if (!allFinite(s.R.data(), 6)) return nonFiniteAtOnce(s);

    traceTangent3D(s.ITER, s.K.data());
    s.K0 = s.K;
    // The first iteration of a step solves with the symmetric part of the
    // tangent; later ones with the tangent as the piles give it.
    if (s.ITER == 1)
      for (int j = 1; j <= 6; ++j)
        for (int i = j + 1; i <= 6; ++i)
          s.K[ix6(i, j)] = s.K[ix6(j, i)] = (s.K[ix6(i, j)] + s.K[ix6(j, i)]) * 0.5;
    if (!newtonIncrement(s)) {
      singularWarning();
      KFAIL = KF_SINGULAR;
      s.ITER = pastIterationLimit();
      return Attempt::Failed;
    }
    if (!allFinite(s.DU.data(), 6) || (s.pointMode && !allFinite(s.DDUV, 12)))
      return nonFiniteAtOnce(s);
    update(s);
    traceUpdate(s);
    const CapMeasures m = measures(s);
    capIterationLog(s.ITER, m);

    // The first iteration of a step never counts as converged.
    if (s.ITER == 1) continue;
    if (converged(s.ITER, m)) return Attempt::Converged;
    if (s.ITER > MAXITF) return Attempt::Failed;
  }
}

// ---- Load steps ---------------------------------------------------------------------

// The load raised step by step to the full load. Returns with ISTAT set on
// a stop request or a fatal status; otherwise s holds the last converged
// state (TCONV, U) and whether the last step failed.
void loadSteps(Cap3D& s, int& ISTAT) {
  s.ISTEP = 0;
  for (;;) {
    ++s.ISTEP;
    SMFAC = s.TCUR;
    capStepLine(s.ISTEP, s.TCUR, s.DTCUR);
    s.DU = Vec6{};
    std::fill_n(s.DDUV, 12, 0.0);
    // The first step (also when it is retried) starts from the cap at rest;
    // later steps from the last converged state.
    if (s.ISTEP == 1) {
      s.U = Vec6{};
      std::fill_n(s.DUV, 12, 0.0);
    }
    s.DUSTEP = Vec6{};
    std::fill_n(s.UDUV, 12, 0.0);
    for (int k = 0; k < 6; ++k) s.FT[k] = s.TCUR * s.LOAD0[k];
    s.ITER = 0;

    const Attempt a = newtonAttempt(s, ISTAT);
    if (a == Attempt::Stop) return;
    if (a == Attempt::Converged) {
      s.USAVE = s.U;
      std::copy_n(s.DUV, 12, s.DUVSAVE);
      s.TCONV = s.TCUR;
      s.TCUR += s.DTCUR;
      // The last step lands exactly on the full load.
      if (s.TCUR > 1.0 && s.TCONV < 1.0) s.TCUR = 1.0;
      // An increment below the resolution of the load factor would solve
      // the same step for ever: the results of TCONV stand.
      if (s.TCUR <= 1.0 && s.TCUR > s.TCONV) continue;
      return;
    }
    s.U = s.USAVE;
    std::copy_n(s.DUVSAVE, 12, s.DUV);
    // Retry from the last converged state with half the increment, under
    // the same step number; the halved increment serves the later steps too.
    // A half that no longer moves the load factor ends the stepping as the
    // minimum increment does.
    const double h = s.DTCUR * 0.5;
    if (FACMIN <= h && s.TCONV + h > s.TCONV) {
      s.TCUR -= h;
      s.DTCUR = h;
      --s.ISTEP;
      continue;
    }
    if (KFAIL != KF_SINGULAR && KFAIL != KF_NONFINITE) noConvergenceWarning();
    s.failed = true;
    return;
  }
}

// ---- Results ------------------------------------------------------------------------

// The print pass at the converged cap displacement, which no iteration has
// evaluated. Every pile's stored rows are cleared first, and its pile-top
// stress marked as not stored (NaN): a pile whose lateral solution does not
// close there stores nothing, so it keeps the mark, and its tables show
// zeros with a warning naming it, never the rows of an earlier case. A fatal
// status ends the solution before the tables are written.
void printPass(Cap3D& s, int& ISTAT, bool fold) {
  const int np = std::clamp(NPILES, 0, pileSlots());
  const double notStored = std::numeric_limits<double>::quiet_NaN();
  // The along-pile rows of a large group are tens of megabytes: every pile
  // clears its own in a loop of their own, not one thread while the others
  // wait.
  int clearing = 0;
  PILELOOP(
      np, clearing, TPRINT,
      [&](int p, int&) {
        PTOP.fillPile(p, 0.0);
        PNVAL.fillPile(p, 0.0);
        PTOP(p, PTOPCAP + TOP3S) = notStored;
      },
      [](int, int) {});
  const int nenvcas = NENVCAS;
  if (!fold) NENVCAS = 0;
  openChannel(IUENVS, FNENVS.view());
  FVEC(s.F, s.U, ISTAT);
  closeChannel(IUENVS);
  NENVCAS = nenvcas;
  if (ISTAT != 0) return;
  for (int p = 1; p <= np; ++p)
    if (std::isnan(PTOP(p, PTOPCAP + TOP3S))) {
      PTOP(p, PTOPCAP + TOP3S) = 0.0;
      printPassWarning(p, false);
    }
  KPRTNOD = IPRINT;
  KPRTSTP = IPRNOD;
  ENVEWR(0, 0);
  if (fold) ++NENVCAS;
}

// ---- Stiffness estimation -------------------------------------------------------------

// Level NREC of the flexibility point of DOF IDOF: the displacement of the
// last converged step with the load it carried in IDOF (when the last steps
// failed, less than the level's load, and the status line says how much).
void levelRecords(const Cap3D& s) {
  const int k = IDOF >= 1 && IDOF <= 6 ? IDOF - 1 : 0;
  flexibilityRecords(6, s.TCONV * s.LOAD0[k], s.U.data());
  reachedStatusLine(s.TCONV);
}

// Stiffness pass of a trial the target search has taken: the tangent of the
// last iteration (with the cap resistance, unsymmetrised) as the foundation's
// stiffness at the origin, then the piles solved once more at the cap
// displacement, storing their equivalent stiffnesses, and their blocks on
// the stiffness output file. Every pile's stored row is cleared first and
// marked: a pile whose lateral solution does not close there stores
// nothing, its stiffnesses are written as zeros and it is named, never the
// values of an earlier level.
void stiffnessPass(Cap3D& s, int& ISTAT) {
  capStiffnessMatrix(s.K0.data(), 6);
  KPASS = PASS_STIFF;
  markEquivalentStiffnesses();
  openChannel(IUENVS, FNENVS.view());
  FVEC(s.F, s.U, ISTAT);
  closeChannel(IUENVS);
  if (ISTAT != 0) return;
  zeroUnstoredStiffnesses();
  KPRTNOD = IPRINT;
  KPRTSTP = IPRNOD;
  EQSTWR();
  KPASS = PASS_ITER;
  writeLine(IUSTAT, "    1 ANALYSIS COMPLETED");
}

// Table L of the solved case at the load factor reached, the cap envelopes,
// the status line and the print pass.
void caseResults(Cap3D& s, int& ISTAT, bool fold) {
  if (KRFMODE > 0) reductionFactorTable();
  SMFAC = s.TCONV;
  for (int k = 0; k < 6; ++k) s.load[k] = s.TCONV * s.LOAD0[k];
  tableLHeading(IUOUT);
  if (s.pointMode) {
    // The load at the origin is the pile-group force of the last iteration;
    // where a force is given at the point, the given force.
    double fpts[6];
    for (int k = 0; k < 6; ++k) fpts[k] = s.TCONV * s.fpt[k];
    Vec6 L{}, UD{}, FD{};
    VNEG6(Vec6{s.RUV[0], s.RUV[1], s.RUV[2], s.RUV[3], s.RUV[4], s.RUV[5]}, L);
    int iflag = 0;
    SPECPT(s.U, L, s.xyz, UD, FD, fpts, s.kode, iflag);
    std::copy_n(L.data(), 6, s.load);
    if (iflag == 1) {
      Text<1> t1[6], t2[6];
      SPECMARK(s.kode, t1, t2);
      char c1[6], c2[6];
      for (int k = 0; k < 6; ++k) {
        c1[k] = t1[k].view()[0];
        c2[k] = t2[k].view()[0];
      }
      pointTables3D(IUOUT, s.xyz, FD.data(), UD.data(), c1, c2);
      pointTables3D(IUSUM, s.xyz, FD.data(), UD.data(), nullptr, nullptr);
    }
  }
  originTables3D(IUOUT, s.load, s.U.data());
  iterationCount3D(s.ITER);
  summaryScratch3D(s.load, s.U.data());
  if (KTGTDOF >= 1 && KTGTDOF <= 6) SEVAL = s.U[KTGTDOF - 1];
  tableLHeading(IUSUM);
  originTables3D(IUSUM, s.load, s.U.data());
  capResultsData(s.load, s.U.data(), 6);
  if (fold) ENVCAP(s.load, s.U.data());
  loadReachedStatus(s.TCONV);

  KPASS = PASS_PRINT;
  if (IPRINT > 0) {
    if (KCAPOPT > 0 && KCAPEMB == 0) passiveTable3D(s.passY, s.passZ, s.passX);
    for (int iu : {IUOUT, IUSUM}) {
      for (int k = 0; k < 3; ++k) writeLine(iu, "");
      writeLine(iu, "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
    }
  }
  printPass(s, ISTAT, fold);
}

// Warnings and the outcome of the stepping.
void ending(Cap3D& s, int& ISTAT, double FCAP[6], double UCAP[6]) {
  if (capWarnings3D() && KTGT == 1) KTGTST = TGT_FAILED;
  const bool noStep = s.failed && s.ISTEP == 1;
  nonFiniteCheck(s.U.data(), s.F.data(), 6);
  if (KFAIL == KF_NOCLOSE || KFAIL == KF_SINGULAR || KFAIL == KF_NONFINITE) {
    writeLine(IUSTAT, pileFailStatus(KFAIL));
    // Every level of a flexibility point leaves its records, also one that
    // failed after some steps had converged: the readers take the levels
    // record by record.
    if (ESTMODE == EST_FLEX) flexibilityFailure(6);
    if (KTGT == 1) KTGTST = TGT_FAILED;
    return;
  }
  if (noStep) {
    if (ESTMODE == EST_FLEX) flexibilityFailure(6);
    writeLine(IUSTAT, "    3 NO CONVERGENCE ON PILE CAP");
    if (KTGT == 1) KTGTST = TGT_FAILED;
    return;
  }
  if (ESTMODE == EST_FLEX) {
    levelRecords(s);
    return;
  }
  if (KTGT == 1) {
    // The load that goes with the displacement: that of the last converged
    // step.
    for (int k = 0; k < 6; ++k) {
      FCAP[k] = s.TCONV * s.LOAD0[k];
      UCAP[k] = s.U[k];
    }
    if (KTGTST == TGT_LAST || KTGTST == TGT_MORE || KTGTST == TGT_TOTAL) {
      if (targetTrial(KTGTDOF >= 1 && KTGTDOF <= 6 ? s.U[KTGTDOF - 1] : 0.0))
        stiffnessPass(s, ISTAT);
      return;
    }
  }
  // A trial of the search that failed (piles beyond their curves) prints its
  // results, but they are no result of the case: no envelope fold, no count.
  caseResults(s, ISTAT, !(KTGT == 1 && KTGTST == TGT_FAILED));
}

}  // namespace

void CAPSOL(int KIND, int& PYFLAG, int& ISTAT, double FCAP[6], double UCAP[6], double LOAD[6],
            double FPT[6], double DPT[6], double XYZ[3], int KODE[6]) {
  NFBEAR = 0;
  NFPULL = 0;
  NFTORS = 0;
  KWRNAX = 0;
  KCAPPY = 0;
  if (KPLATE > 0) {
    FLEXCAP(LOAD, ISTAT);
    KPASS = PASS_ITER;
    return;
  }

  Cap3D s;
  s.kind = KIND;
  s.load = LOAD;
  std::copy_n(LOAD, 6, s.LOAD0.data());
  s.pointMode = specifiedPoint(KIND);
  if (s.pointMode) {
    std::copy_n(FPT, 6, s.fpt);
    std::copy_n(DPT, 6, s.dpt);
    std::copy_n(XYZ, 3, s.xyz);
    std::copy_n(KODE, 6, s.kode);
  }
  KPASS = PASS_ITER;
  // The outcome is decided by the failure code of this solution alone.
  KFAIL = 0;
  KPYMODE = PYMODE_ANALYSIS;
  capLogHeader();

  if (!firstIncrement(s.DTCUR, ISTAT)) return;
  s.TCUR = s.DTCUR;

  loadSteps(s, ISTAT);
  if (ISTAT != 0) return;
  ending(s, ISTAT, FCAP, UCAP);
  KPASS = PASS_ITER;
}

}  // namespace korva
