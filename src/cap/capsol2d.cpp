#include "cap/capsol2d.h"

#include <cmath>
#include <string>

#include "cap/capmsg.h"
#include "cap/capnum.h"
#include "cap/capwork.h"
#include "cap/eqstwr.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/progress.h"
#include "io/status.h"
#include "io/writers.h"
#include "model/algebra.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/estimation.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/pystate.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "pile/fvec2d.h"
#include "results/envewr2d.h"

namespace korva {

double CAPGRND = 0.0;
double CAPPRES = 0.0;

namespace {

void resetCapState() {
  CAPGRND = 0.0;
  CAPPRES = 0.0;
}

const ResetHook hook(&resetCapState);

// Working values of one call; nothing survives it.
struct Cap2D {
  int kind = 0;
  bool pointMode = false;
  Vec3 load{}, fpt{}, dpt{};
  double xyz[2] = {0.0, 0.0};
  int kode[3] = {1, 1, 1};

  double tcur = 0.0, dtcur = 0.0, tlast = 0.0;
  Vec3 U{}, UCONV{}, UD{}, LOADT{}, F{};
  Mat3 KRAW{};
  int nstep = 0, iter = 0;
  int endFlag = 0;  // +1 last attempt converged, -1 failed, 0 no step run
  double h = 0.0, hr = f32(1.0E-8);
  double passH = 0.0, passX = 0.0;
  double ruv[6] = {};  // point vector of the last iteration (point mode)
  double udv[6] = {};  // point mode: increments since the step attempt began
  double dv[6] = {};   // point mode: increments since the call began
};

// ---- Report records ----------------------------------------------------------

void runtimeLine(const std::string& s) { writeLine(IURUN, s); }

void statusLine(const char* s) { writeLine(IUSTAT, s); }

std::string lbl(std::string_view s) { return std::string(s); }

void progress(const Cap2D& s) {
  const std::string r1 = capProgressHead(s.kind);
  std::string r2;
  if (NESTPT == 1 || IDOF == NESTPT)
    r2 = " STEP:" + fI(s.nstep, 5) + " TCUR:" + fF(s.tcur, 10, 4) + " ITERATION:" + fI(s.iter, 5);
  else if (KTGT == 1)
    r2 = " POINT:" + fI(IDOF, 3) + "/" + fI(NREC, 3) + " STEP:" + fI(s.nstep, 5) +
         " TCUR:" + fF(s.tcur, 9, 3) + " ITERATION:" + fI(s.iter, 5);
  else
    r2 = " DOF:" + fI(IDOF, 3) + "/" + fI(NREC, 3) + " STEP:" + fI(s.nstep, 5) +
         " TCUR:" + fF(s.tcur, 10, 4) + " ITERATION:" + fI(s.iter, 5);
  writeProgress({r1, r2, ""});
}

// Iteration trace lines of the plane solution: (label,7E18.10).
void trace(const char* label, const double* v, int n) { traceVector(label, v, n, 18, 10); }

// ---- Newton iteration of one step attempt -------------------------------------

// Passive resistance of the embedded cap at the displacement U: the signed
// pair changes the applied load; the Jacobian of Q(U) = (0, -Hs, Ms) by the
// differences of the tangent. Only the sign of U2 enters Q, so only column 2
// can be nonzero.
void passiveLoad(Cap2D& s, Mat3& Pj) {
  Pj = Mat3{};
  if (KCAPOPT != 1) return;
  CAPGRND = pileMean(REFGROUND);
  CAPPRES = pileMean(CAPRES);
  const double X0 = NPILES > 0 ? XHEAD(NPILES) : 0.0;
  const CapPassive c = capPassive(CAPGRND, CAPPRES, XX, X0, s.U[1]);
  s.LOADT[1] -= c.Hs;
  s.LOADT[2] += c.Ms;
  s.passH = c.Hs;
  s.passX = c.PASSX;
  const CapPassive cp = capPassive(CAPGRND, CAPPRES, XX, X0, s.U[1] + s.h);
  const CapPassive cm = capPassive(CAPGRND, CAPPRES, XX, X0, s.U[1] - s.h);
  Pj[1][1] = (-cp.Hs + cm.Hs) * 0.5 / s.h;
  Pj[2][1] = (cp.Ms - cm.Ms) * 0.5 / s.h;
}

enum class Attempt { Converged, Failed, Stop };

Attempt failAtOnce(Cap2D& s) {
  s.iter = pastIterationLimit();
  return Attempt::Failed;
}

Attempt nonFiniteAtOnce(Cap2D& s) {
  nonFiniteWarning();
  KFAIL = KF_NONFINITE;
  return failAtOnce(s);
}

Attempt newtonAttempt(Cap2D& s, int& ISTAT) {
  for (;;) {
    ++s.iter;
    NFBEAR = 0;
    NFPULL = 0;
    KFAIL = 0;
    progress(s);
    if (pollStopRequest() == STOPREQ) {
      ISTAT = ST_STOP;
      return Attempt::Stop;
    }

    // Residual: the only evaluation that writes pile warnings and counts
    // the piles in axial failure.
    openChannel(IUWARN, FNWARN.view());
    emptyChannel(IUWARN);
    KWRNAX = 1;
    FVEC2D(s.F, s.U, ISTAT);
    closeChannel(IUWARN);
    KWRNAX = 0;
    if (ISTAT != 0) return Attempt::Stop;
    if (KFAIL == KF_NOCLOSE) return failAtOnce(s);

    for (int i = 0; i < 3; ++i) s.LOADT[i] = s.tcur * s.load[i];
    Mat3 Pj;
    passiveLoad(s, Pj);
    Vec3 R;
    for (int i = 0; i < 3; ++i) R[i] = s.LOADT[i] - s.F[i];
    // A residual that is not a number cannot be iterated on: the attempt
    // fails as it does on a singular tangent.
    if (!allFinite(R.data(), 3)) return nonFiniteAtOnce(s);
    writeLine(IUTRC, "");
    writeLine(IUTRC, ldInt(s.iter));

    // Tangent by central differences: u1 - h, u2 - h, u3 - hr, then the
    // plus shifts, each from U with the other components restored.
    const double step[3] = {s.h, s.h, s.hr};
    Vec3 Fm[3], Fp[3];
    for (int j = 0; j < 3; ++j) {
      Vec3 u = s.U;
      u[j] -= step[j];
      FVEC2D(Fm[j], u, ISTAT);
    }
    for (int j = 0; j < 3; ++j) {
      Vec3 u = s.U;
      u[j] += step[j];
      FVEC2D(Fp[j], u, ISTAT);
    }
    if (KFAIL == KF_NOCLOSE) return failAtOnce(s);
    Mat3 KT;
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) KT[i][j] = (Fp[j][i] - Fm[j][i]) * 0.5 / step[j] - Pj[i][j];
    s.KRAW = KT;
    for (int i = 0; i < 3; ++i)
      writeLine(IUTRC, "SS  " + fI(i + 1, 1) + fE(KT[i][0], 18, 10) + fE(KT[i][1], 18, 10) +
                           fE(KT[i][2], 18, 10));
    if (s.iter == 1) {
      for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) KT[i][j] = KT[j][i] = 0.5 * (KT[i][j] + KT[j][i]);
    }

    Vec3 dU;
    double B[6], dUV[6];
    if (s.pointMode) {
      double A[36];
      MIXMAT(A, KT, s.xyz, s.kode);
      int ierr = 0;
      MATINV(A, 6, 6, ierr);
      if (ierr == 1) {
        singularWarning();
        KFAIL = KF_SINGULAR;
        return failAtOnce(s);
      }
      MIXRHS(B, s.ruv, R, s.F, s.dpt.data(), s.U, s.xyz, s.kode);
      MMUL6(dUV, A, B, 1);
      dU = {dUV[0], dUV[1], dUV[2]};
    } else {
      if (!invert3(KT)) {
        singularWarning();
        KFAIL = KF_SINGULAR;
        return failAtOnce(s);
      }
      MATVEC3(dU, KT, R);
    }
    if (!allFinite(dU.data(), 3) || (s.pointMode && !allFinite(dUV, 6))) return nonFiniteAtOnce(s);

    for (int i = 0; i < 3; ++i) {
      s.U[i] += dU[i];
      s.UD[i] += dU[i];
    }
    if (s.pointMode) {
      for (int i = 0; i < 3; ++i) {
        s.udv[i] += dU[i];
        s.dv[i] += dU[i];
      }
      for (int i = 3; i < 6; ++i) s.udv[i] = s.dv[i] = dUV[i];
      trace("DDUV ", dUV, 6);
      trace("DFUV ", B, 6);
      trace("UDUV ", s.udv, 6);
      trace("DUV  ", s.dv, 6);
      trace("DFUV ", B, 6);
      trace("RUV  ", s.ruv, 6);
    } else {
      trace("DDV  ", dU.data(), 3);
      trace("DFV  ", R.data(), 3);
      trace("UDV  ", s.UD.data(), 3);
      trace("DV   ", s.U.data(), 3);
      trace("FV   ", s.LOADT.data(), 3);
      trace("RV   ", s.F.data(), 3);
    }

    CapMeasures m;
    CAPNORM(m, dU, s.UD);
    CAPMAXN(m, dU);
    capIterationLog(s.iter, m);

    // The first iteration of a step never counts as converged.
    if (s.iter > 1) {
      const double tiny = f32(1.0E-10);
      const bool dsp = m.errDsp <= TOLCAP || m.incDsp <= tiny || m.totDsp <= tiny ||
                       (KALTOL == 1 && m.maxDsp <= TOLDEF);
      const bool rot = m.errRot <= TOLCAP || m.incRot <= tiny || m.totRot <= tiny ||
                       (KALTOL == 1 && m.maxRot <= TOLROT);
      if (dsp && rot) return Attempt::Converged;
    }
    if (s.iter > MAXITF) return Attempt::Failed;
  }
}

// ---- Ending ---------------------------------------------------------------------

// The warning of piles whose axial displacement ran past one end of their
// load-settlement curve: mode names the failure, beyond says which end
// ("LARGER", "MAXIMUM" or "SMALLER", "MINIMUM").
void axialFailWarning(const std::string& mode, const std::string& beyond,
                      const std::string& bound) {
  pileFailWarning(mode, "AXIAL DISPLACEMENT ESTIMATED IS " + beyond + " THAN",
                  bound + " DISPLACEMENT DEFINED IN LOAD-SETTLEMENT CURVE");
}

void axialWarnings() {
  if (NFBEAR > 0) axialFailWarning("BEARING", "LARGER", "MAXIMUM");
  if (NFPULL > 0) axialFailWarning("PULL OUT", "SMALLER", "MINIMUM");
}

void originTables(int iu, const Vec3& LOADP, const Vec3& U) {
  const std::string f4 = lbl(UFOR4.view()), l2 = lbl(ULEN2.view());
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  writeLine(iu, "");
  writeLine(iu, fX(13) + "VERT. LOAD," + f4 + fX(4) + "HORI. LOAD," + f4 + fX(4) + "MOMENT," + l2 +
                    lbl(UDASH.view()) + lbl(UFOR3.view()));
  WRBLNK(iu, 10);
  for (int k = 0; k < 3; ++k) WRREAL(iu, 18, 5, LOADP[k]);
  WREOL(iu);
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *");
  writeLine(iu, "");
  writeLine(iu, fX(16) + "VERTICAL," + l2 + fX(6) + "HORIZONTAL," + l2 + fX(5) + "ROTATION," +
                    lbl(URAD.view()));
  WRBLNK(iu, 10);
  for (int k = 0; k < 3; ++k) WRREAL(iu, 18, 5, U[k]);
  WREOL(iu);
}

void summaryScratch(const Vec3& LOADP, const Vec3& U) {
  const std::string f3 = lbl(UFOR3.view()), l2 = lbl(ULEN2.view());
  summaryBlock("     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
               fX(8) + fX(3) + "LOAD X," + f3 + fX(2) + fX(3) + "LOAD Y," + f3 + fX(2) + fX(1) +
                   " MOM Z," + l2 + lbl(UDASH.view()) + f3,
               LOADP.data(), 3);
  summaryBlock("     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *",
               fX(8) + fX(4) + "DISP X," + l2 + fX(2) + fX(4) + "DISP Y," + l2 + fX(2) + fX(3) +
                   " ROT Z," + lbl(URAD.view()),
               U.data(), 3);
}

void passiveTable(const Cap2D& s) {
  for (int iu : {IUOUT, IUSUM}) {
    writeLine(iu, "");
    writeLine(iu, "");
    writeLine(iu, "     * PASIVE RESISTANCE IN PILE CAP *");
  }
  for (int iu : {IUOUT, IUSUM}) {
    writeLine(iu, "");
    writeLine(iu, fX(5) + fX(9) + "HORI. LOAD," + lbl(UFOR3.view()) + fX(6) + "POSITION," +
                      lbl(ULEN3.view()));
  }
  for (int iu : {IUOUT, IUSUM}) {
    WRBLNK(iu, 10);
    WRREAL(iu, 18, 5, s.passH);
    WRREAL(iu, 18, 5, s.passX);
    WREOL(iu);
  }
}

// The piles solved at the cap's state with the envelope scratch file open;
// the result tables then follow the case's print levels. False when a pile
// solution set ISTAT.
bool pileRecordPass(Cap2D& s, int& ISTAT) {
  openChannel(IUENVS, FNENVS.view());
  FVEC2D(s.F, s.U, ISTAT);
  closeChannel(IUENVS);
  if (ISTAT != 0) return false;
  KPRTNOD = IPRINT;
  KPRTSTP = IPRNOD;
  return true;
}

// Final pass over the piles at the last converged state: Table L, the cap
// envelopes, the pile results stored by the pile solutions, the case tables.
void printPass(Cap2D& s, int& ISTAT) {
  Vec3 LOADP;
  for (int k = 0; k < 3; ++k) LOADP[k] = s.tlast * s.load[k];
  SMFAC = s.tlast;
  Vec3 FPTT{};
  if (s.pointMode)
    for (int k = 0; k < 3; ++k) FPTT[k] = s.tlast * s.fpt[k];

  tableLHeading(IUOUT);
  if (s.pointMode) {
    // The origin tables show the pile-force sum of the last iteration.
    for (int k = 0; k < 3; ++k) LOADP[k] = s.ruv[k];
    Vec3 UP{}, FP{};
    int ipt = 0;
    PTXFER(s.U, LOADP, s.xyz, UP, FP, FPTT, s.kode, ipt);
    if (ipt > 0) {
      char cl[3], cd[3];
      PTFLAGS(s.kode, cl, cd);
      pointTables(IUOUT, s.xyz, FP, UP, cl, cd);
      pointTables(IUSUM, s.xyz, FP, UP, cl, cd);
    }
  }
  originTables(IUOUT, LOADP, s.U);
  writeLine(IUOUT, "");
  writeLine(IUOUT, "");
  writeLine(IUOUT, fX(10) + "NUMBER OF ITERATIONS = " + fI(s.iter, 3));
  runtimeLine("");
  runtimeLine(fX(10) + "NUMBER OF GLOBAL ITERATIONS = " + fI(s.iter, 4));
  runtimeLine("");
  flushChannel(IURUN);
  summaryScratch(LOADP, s.U);
  tableLHeading(IUSUM);
  originTables(IUSUM, LOADP, s.U);
  capResultsData(LOADP.data(), s.U.data(), 3);

  if (KTGTDOF >= 1 && KTGTDOF <= 3) SEVAL = s.U[KTGTDOF - 1];
  // A trial of the target search that failed prints its results but is no
  // result of the case: it neither folds into the envelopes nor counts.
  const int nenvcas = NENVCAS;
  const bool fold = !(KTGT == 1 && KTGTST == TGT_FAILED);
  if (!fold) NENVCAS = 0;
  CAPENV2D(LOADP, s.U);
  loadReachedStatus(s.tlast);

  KPASS = PASS_PRINT;
  if (IPRINT > 0) {
    if (KCAPOPT == 1) passiveTable(s);
    for (int iu : {IUOUT, IUSUM}) {
      for (int k = 0; k < 3; ++k) writeLine(iu, "");
      writeLine(iu, "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
    }
  }
  const bool stored = pileRecordPass(s, ISTAT);
  NENVCAS = nenvcas;
  if (!stored) return;
  ENVEWR2D(0, 0);
  if (fold) ++NENVCAS;
}

// Pass that stores the equivalent stiffnesses of the piles at a settled
// target-search trial, with the cap tangent on the stiffness output file. A
// pile that does not close there is written as zeros and named, never with
// the stiffnesses of an earlier level.
void stiffnessPass(Cap2D& s, int& ISTAT) {
  double K[9];
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) K[i + 3 * j] = s.KRAW[i][j];
  capStiffnessMatrix(K, 3);
  KPASS = PASS_STIFF;
  markEquivalentStiffnesses();
  if (!pileRecordPass(s, ISTAT)) return;
  zeroUnstoredStiffnesses();
  EQSTWR();
  ENVEWR2D(0, 0);
  KPASS = PASS_ITER;
  statusLine("    1 ANALYSIS COMPLETED");
}

void ending(Cap2D& s, int& ISTAT, double FCAP[], double UCAP[]) {
  axialWarnings();
  if (KFAIL == KF_AXWARN) {
    copyPileWarnings();
    if (KTGT == 1) KTGTST = TGT_FAILED;
  }
  const bool noStep = s.endFlag == -1 && s.nstep == 1;
  nonFiniteCheck(s.U.data(), s.F.data(), 3);
  if (KFAIL == KF_NOCLOSE || KFAIL == KF_SINGULAR || KFAIL == KF_NONFINITE) {
    statusLine(pileFailStatus(KFAIL));
    // Every level of a flexibility point leaves its records, also one that
    // failed after some steps had converged: the readers take the levels
    // record by record.
    if (ESTMODE == EST_FLEX) flexibilityFailure(3);
    if (KTGT == 1) KTGTST = TGT_FAILED;
    return;
  }
  if (noStep) {
    if (ESTMODE == EST_FLEX) flexibilityFailure(3);
    statusLine("    3 NO CONVERGENCE ON PILE CAP");
    if (KTGT == 1) KTGTST = TGT_FAILED;
    return;
  }
  if (ESTMODE == EST_FLEX) {
    // The displacement of the last converged step with the load it carried;
    // a level that stopped short of its load says how far it got.
    const int k = IDOF >= 1 && IDOF <= 3 ? IDOF - 1 : 0;
    flexibilityRecords(3, s.tlast * s.load[k], s.U.data());
    reachedStatusLine(s.tlast);
    return;
  }
  if (KTGT == 1) {
    for (int k = 0; k < 3; ++k) {
      FCAP[k] = s.LOADT[k];
      UCAP[k] = s.U[k];
    }
    if (KTGTST == TGT_LAST || KTGTST == TGT_MORE || KTGTST == TGT_TOTAL) {
      if (targetTrial(KTGTDOF >= 1 && KTGTDOF <= 3 ? s.U[KTGTDOF - 1] : 0.0))
        stiffnessPass(s, ISTAT);
      return;
    }
  }
  printPass(s, ISTAT);
}

}  // namespace

void CAPSOL2D(int KIND, int& PYFLAG, int& ISTAT, double FCAP[], double UCAP[], const double LOAD[],
              const double FPT[], const double DPT[], const double XYZ[], const int KODE[]) {
  PYFLAG = KPYGEN;
  KPYGEN = 0;
  KPASS = PASS_ITER;
  NFBEAR = 0;
  NFPULL = 0;
  NFTORS = 0;
  KWRNAX = 0;
  // The outcome is decided by the failure code of this solution alone, never
  // by one left from an earlier case.
  KFAIL = 0;

  Cap2D s;
  s.kind = KIND;
  for (int k = 0; k < 3; ++k) s.load[k] = LOAD[k];
  s.pointMode = specifiedPoint(KIND);
  if (s.pointMode) {
    for (int k = 0; k < 3; ++k) {
      s.fpt[k] = FPT[k];
      s.dpt[k] = DPT[k];
      s.kode[k] = KODE[k];
    }
    s.xyz[0] = XYZ[0];
    s.xyz[1] = XYZ[1];
  }

  capLogHeader();

  if (!firstIncrement(s.dtcur, ISTAT)) return;
  s.tcur = s.dtcur;
  s.h = IUNITS == 2 ? f32(2.54E-7) : f32(1.0E-5);
  while (s.tcur <= 1.0) {
    ++s.nstep;
    SMFAC = s.tcur;
    capStepLine(s.nstep, s.tcur, s.dtcur);
    s.UD = {0.0, 0.0, 0.0};
    for (int k = 0; k < 6; ++k) s.udv[k] = 0.0;
    KPYMODE = PYMODE_ANALYSIS;
    s.iter = 0;

    const Attempt a = newtonAttempt(s, ISTAT);
    if (a == Attempt::Stop) return;
    if (a == Attempt::Converged) {
      s.tlast = s.tcur;
      for (int k = 0; k < 3; ++k) s.UCONV[k] += s.UD[k];
      s.U = s.UCONV;
      s.endFlag = 1;
      s.tcur += s.dtcur;
      // The last step lands exactly on the full load.
      if (s.tcur > 1.0 && s.tlast < 1.0) s.tcur = 1.0;
      // An increment below the resolution of the load factor would solve
      // the same step for ever: the results of TLAST stand.
      if (!(s.tcur > s.tlast)) break;
    } else {
      s.dtcur *= 0.5;
      s.U = s.UCONV;
      s.endFlag = -1;
      // The same holds for a halved increment that no longer moves the
      // load factor (a FACMIN far below the precision of the factor).
      if (s.dtcur < FACMIN || !(s.tlast + s.dtcur > s.tlast)) {
        if (KFAIL != KF_SINGULAR && KFAIL != KF_NONFINITE) noConvergenceWarning();
        break;
      }
      // Retry from the last converged state with the halved increment;
      // the retried step keeps its number.
      s.tcur -= s.dtcur;
      --s.nstep;
    }
  }
  ending(s, ISTAT, FCAP, UCAP);
}

}  // namespace korva
