// The plane rigid-cap solution. It runs the same algorithm as the
// three-dimensional one (cap/capsol.cpp), under the same names and in the
// same order: load steps with halving (cap/capstep.h), the Newton attempt of
// a step, the ending, then the print pass or the stiffness pass. It differs
// in these, each kept on purpose:
// - three cap components (vertical, horizontal, rotation) in place of six;
// - the tangent by central differences of the pile-force sum FVEC2D (six
//   more force sums per iteration, minus shifts first) in place of the
//   tangent the piles assemble (STIFF); the trace head is written before
//   those six sums, the trace in E18.10;
// - the residual is the applied load less the pile forces, and the passive
//   resistance of an embedded cap enters the applied load (the 3-D solution
//   adds its resistance to the pile forces);
// - the point of prescribed values is solved by the 6 x 6 mixed system
//   (MIXMAT, MIXRHS), whose running total DUV of the cap increments is not
//   restored when a step is retried;
// - a converged step keeps USAVE + DUSTEP as its state, the p-y models are
//   set to the analysis mode at every step, the absolute limit of the
//   convergence test is 1.0E-10 and never relaxes, and the iteration limit
//   is tested from the first iteration on;
// - an attempt that fails at once on a pile without closure counts as past
//   the iteration limit; corrections that cycle between a few states are
//   damped in every step (a step that still fails so, where its halving can
//   no longer take it up, where its attempt at twice its increment failed so
//   too, or once a step of the case was, is solved again as the
//   three-dimensional cap solves one, with its tangent differenced over its
//   damped corrections), and an attempt that reaches the limit
//   wandering within the piles' noise (twice as far once damped) converges
//   there at every attempt, where the three-dimensional solution has no
//   such acceptance but at a last chance; an attempt whose failure would end
//   the stepping stands at its best iterate where that lies within twice
//   the noise or the resolution of the pile solutions, as the
//   three-dimensional one's (cap/capcycle.h), before any retry of the step
//   (the three-dimensional one retries first); a correction that runs away
//   from the step's and the last step's movement takes a backtracking line
//   search on the residual (outside point mode);
// - no reduction factors of closely spaced piles, no flexible cap, no
//   torsion warnings; the target search gets the applied load of the last
//   iteration, the stiffness pass also writes the case's pile tables, and
//   after the print pass KPASS stays PASS_PRINT.
#include "cap/capsol2d.h"

#include <algorithm>
#include <cmath>

#include "cap/capcycle.h"
#include "cap/capmsg.h"
#include "cap/capnum.h"
#include "cap/capout.h"
#include "cap/capstep.h"
#include "cap/capwork.h"
#include "cap/eqstwr.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/progress.h"
#include "io/status.h"
#include "model/algebra.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/estimation.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "pile/closure.h"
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

// The plane iteration trace keeps ten digits of every value.
constexpr int TRCW = 18, TRCD = 10;

// Working values of one call; nothing survives it (every call starts from a
// cap at rest).
struct Cap2D {
  int kind = 0;
  bool pointMode = false;
  Vec3 LOAD0{};  // the load of the case at the origin
  Vec3 FPT{}, DPT{};
  double XYZ[2] = {0.0, 0.0};
  int KODE[3] = {1, 1, 1};

  CapSteps steps;
  Vec3 U{}, USAVE{}, DU{}, DUSTEP{}, F{}, R{};
  Vec3 DUFIRST{};  // the attempt's first Newton correction, whole
  // The applied load of the iteration: TCUR times the load, less the
  // passive resistance of an embedded cap.
  Vec3 LOADT{};
  // Tangent of the iteration (symmetrised in the first, then inverted), and
  // the same as assembled, by columns, for the trace and the stiffness pass.
  Mat3 K{};
  double K0[9] = {};
  // Difference steps of the tangent: translations, rotation.
  double h = 0.0, hr = f32(1.0E-8);
  // Passive resistance of the embedded cap in the last iteration: the signed
  // force and the X of its line of action.
  double PASSH = 0.0, PASSX = 0.0;
  // Mixed system of the prescribed point (point mode only): its right side,
  // its solution, the companion vector, the sum of the solutions of the
  // step and their running total since the call began.
  double DFUV[6] = {}, DDUV[6] = {}, RUV[6] = {}, UDUV[6] = {}, DUV[6] = {};
  // The farthest pile head from the origin (length), and the closure of the
  // piles' lateral solutions of the present iteration and of the last
  // converged step (length, 0: TOLPIL).
  double LARM = 0.0;
  double TOLFINE = 0.0, TOLKEEP = 0.0;
  // The farthest head's movement in the last converged step (length, 0
  // before the first).
  double LASTMOVE = 0.0;
  CapStepClosure closure;    // the closure chosen iteration by iteration
  CapCycleDamping damping;   // the step's damping of corrections that cycle
  CapRetries retries;        // what the case's steps were solved again with
  bool halvedCycle = false;  // the step's attempt at a larger load cycled and failed
  // The step's best iterate so far (outside point mode), and where it lay.
  CapBestIterate best;
  Vec3 UBEST{}, DUSTEPBEST{};
  // Whether a failure of the attempt would end the stepping (outside point
  // mode), and from where its corrections stopped falling (measured): the
  // spread of the tangent over its difference steps (as K) and the
  // resolution of the pile solutions it gives at the iterate (length at the
  // farthest head); 0 where not measured.
  bool atLastChance = false, measured = false;
  Mat3 SPREAD{};
  double RESOLUTION = 0.0;
  // The head movement of the last Newton correction, whole (length), and the
  // fraction of the difference steps the last tangent was taken over.
  double WHOLEMOVE = 0.0, TSTEPS = 1.0;
};

// ---- Newton iteration -----------------------------------------------------------

// The pile forces F at U: the only evaluation of the iteration that writes
// the pile warnings and counts the piles beyond their curves.
void pileForces(Cap2D& s, int& ISTAT) {
  beginWarningPass();
  FVEC2D(s.F, s.U, ISTAT, s.TOLFINE);
  endWarningPass();
}

// Passive resistance of the embedded cap at the horizontal displacement U2
// of the cap, from the ground and the reaction at the cap bottom that the
// piles left (CAPGRND, CAPPRES); the cap bottom lies at the head of the
// last pile.
CapPassive passiveAt(double U2) {
  const double X0 = NPILES > 0 ? XHEAD(NPILES) : 0.0;
  return capPassive(CAPGRND, CAPPRES, XX, X0, U2);
}

// Passive resistance of the embedded cap at the displacement U: the signed
// pair changes the applied load; the Jacobian P of Q(U) = (0, -Hs, Ms) by
// central differences over the cap's whole difference step h (also where a
// step solved again differences the pile forces over a part of it). Only
// the sign of U2 enters Q, so only column 2 can be nonzero.
void passiveLoad(Cap2D& s, Mat3& P) {
  P = Mat3{};
  if (KCAPOPT != 1) return;
  CAPGRND = pileMean(REFGROUND);
  CAPPRES = pileMean(CAPRES);
  const CapPassive c = passiveAt(s.U[1]);
  s.LOADT[1] -= c.Hs;
  s.LOADT[2] += c.Ms;
  s.PASSH = c.Hs;
  s.PASSX = c.PASSX;
  const CapPassive cp = passiveAt(s.U[1] + s.h);
  const CapPassive cm = passiveAt(s.U[1] - s.h);
  P[1][1] = (-cp.Hs + cm.Hs) * 0.5 / s.h;
  P[2][1] = (cp.Ms - cm.Ms) * 0.5 / s.h;
}

// The applied load LOADT of the iteration and the residual R = LOADT - F;
// P the passive Jacobian.
void residual(Cap2D& s, Mat3& P) {
  for (int i = 0; i < 3; ++i) s.LOADT[i] = s.steps.TCUR * s.LOAD0[i];
  passiveLoad(s, P);
  for (int i = 0; i < 3; ++i) s.R[i] = s.LOADT[i] - s.F[i];
}

// Tangent by central differences of the pile-force sum less the passive
// Jacobian P: u1 - h, u2 - h, u3 - hr, then the plus shifts, each from U
// with the other components restored (a force sum that remembers its
// previous call sees the same sequence every time), and where the attempt
// measures the piles' resolution the spread of the one-sided slopes about
// it. False, with K and K0 as they were, when a pile did not close in a
// shifted state; a fatal status of these sums is in ISTAT.
bool tangent(Cap2D& s, const Mat3& P, int& ISTAT) {
  // A step solved again differences over its corrections once they are
  // damped (cap/capcycle.h, tangentStepScale).
  const double q = s.damping.again && s.damping.relax < 1.0
                       ? tangentStepScale(s.WHOLEMOVE, s.h, s.TOLFINE > 0.0 ? s.TOLFINE : TOLPIL)
                       : 1.0;
  const double step[3] = {s.h * q, s.h * q, s.hr * q};
  s.TSTEPS = q;
  Vec3 Fm[3], Fp[3];
  for (int j = 0; j < 3; ++j) {
    Vec3 u = s.U;
    u[j] -= step[j];
    FVEC2D(Fm[j], u, ISTAT, s.TOLFINE);
  }
  for (int j = 0; j < 3; ++j) {
    Vec3 u = s.U;
    u[j] += step[j];
    FVEC2D(Fp[j], u, ISTAT, s.TOLFINE);
  }
  if (KFAIL == KF_NOCLOSE) return false;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      s.K[i][j] = (Fp[j][i] - Fm[j][i]) * 0.5 / step[j] - P[i][j];
      s.K0[i + 3 * j] = s.K[i][j];
      if (s.measured) s.SPREAD[i][j] = (Fp[j][i] + Fm[j][i] - 2.0 * s.F[i]) * 0.5 / step[j];
    }
  return true;
}

// The first iteration of a step solves with the symmetric part of the
// tangent; later ones with the tangent as differenced.
void symmetrise(Mat3& K) {
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) K[i][j] = K[j][i] = 0.5 * (K[i][j] + K[j][i]);
}

// The Newton increment DU from the tangent K and the residual R (Cramer's
// rule), or in point mode from the mixed system. False for a system that
// cannot be inverted.
bool newtonIncrement(Cap2D& s) {
  if (!s.pointMode) {
    if (!invert3(s.K)) return false;
    MATVEC3(s.DU, s.K, s.R);
    return true;
  }
  double A[36];
  MIXMAT(A, s.K, s.XYZ, s.KODE);
  int ierr = 0;
  MATINV(A, 6, 6, ierr);
  if (ierr == 1) return false;
  MIXRHS(s.DFUV, s.RUV, s.R, s.F, s.DPT.data(), s.U, s.XYZ, s.KODE);
  MMUL6(s.DDUV, A, s.DFUV, 1);
  s.DU = {s.DDUV[0], s.DDUV[1], s.DDUV[2]};
  return true;
}

bool incrementFinite(const Cap2D& s) {
  return allFinite(s.DU.data(), 3) && (!s.pointMode || allFinite(s.DDUV, 6));
}

void update(Cap2D& s) {
  for (int i = 0; i < 3; ++i) {
    s.U[i] += s.DU[i];
    s.DUSTEP[i] += s.DU[i];
  }
  if (!s.pointMode) return;
  // The multipliers of the constraints (4-6) are the solution itself, not a
  // sum.
  for (int i = 0; i < 3; ++i) {
    s.UDUV[i] += s.DU[i];
    s.DUV[i] += s.DU[i];
  }
  for (int i = 3; i < 6; ++i) s.UDUV[i] = s.DUV[i] = s.DDUV[i];
}

void traceIncrement(const Cap2D& s) {
  if (s.pointMode)
    tracePointUpdate(s.DDUV, s.DFUV, s.UDUV, s.DUV, s.RUV, 6, TRCW, TRCD);
  else
    traceUpdate(s.DU.data(), s.R.data(), s.DUSTEP.data(), s.U.data(), s.LOADT.data(), s.F.data(), 3,
                TRCW, TRCD);
}

// The measures of the Newton correction DU against the step's movement.
CapMeasures measures(const Cap2D& s, const Vec3& DU) {
  CapMeasures m;
  CAPNORM(m, DU, s.DUSTEP);
  CAPMAXN(m, DU);
  return m;
}

// The cap takes the fraction of the Newton correction that the step's cycle
// damping gives (cap/capcycle.h); in point mode the mixed system's cap part
// with it.
void relaxCycle(Cap2D& s) {
  relaxCorrection(s.damping.next(s.DU, s.LARM, s.steps.ITER, s.closure.fine, TOLPIL), s.DU.data(),
                  s.pointMode ? s.DDUV : nullptr, 3);
}

// The size of a residual R (force): the moment enters as the pair of forces
// it makes at the farthest head.
double residualSize(const Cap2D& s, const Vec3& R) {
  const double m = s.LARM > 0.0 ? R[2] / s.LARM : R[2];
  return std::sqrt(R[0] * R[0] + R[1] * R[1] + m * m);
}

// Backtracking line search on the residual (Dennis & Schnabel, 6.3) for a
// Newton correction DU that runs away (cap/capcycle.h, CapRunaway): the
// cap takes the largest of DU, DU/2, DU/4 ... whose residual falls enough
// below the residual R at U; failing that, the smallest tried. A state
// where a pile does not close counts as no fall. Stop: a fatal status of a
// force sum in ISTAT.
bool searchLine(Cap2D& s, int& ISTAT) {
  const double R0 = residualSize(s, s.R);
  double lambda = 1.0;
  for (int k = 0; k < CapRunaway::kMostHalvings; ++k, lambda *= 0.5) {
    Vec3 u, f;
    for (int i = 0; i < 3; ++i) u[i] = s.U[i] + lambda * s.DU[i];
    KFAIL = 0;
    FVEC2D(f, u, ISTAT, s.TOLFINE);
    if (ISTAT != 0) return false;
    const bool closed = KFAIL != KF_NOCLOSE;
    KFAIL = 0;
    Vec3 r;
    for (int i = 0; i < 3; ++i) r[i] = s.steps.TCUR * s.LOAD0[i] - f[i];
    if (KCAPOPT == 1) {
      const CapPassive c = passiveAt(u[1]);
      r[1] -= c.Hs;
      r[2] += c.Ms;
    }
    if (residualFalls(residualSize(s, r), R0, lambda, closed)) break;
    if (k + 1 == CapRunaway::kMostHalvings) break;
  }
  for (int i = 0; i < 3; ++i) s.DU[i] *= lambda;
  return true;
}

// The iterate in hand as the step's best where the Newton correction
// computed there moves the farthest head by MOVE, less than at any before.
void keepBestIterate(Cap2D& s, double MOVE) {
  if (!s.best.keep(MOVE, s.RESOLUTION, s.steps.ITER)) return;
  s.UBEST = s.U;
  s.DUSTEPBEST = s.DUSTEP;
}

// Whether a step at its iteration limit stands (cap/capcycle.h,
// limitStand): at its last iterate, within the piles' noise or a damped
// wander within it; or, where its failure would end the stepping, at its
// best iterate, within the noise or the resolution of the pile solutions
// (s holds that state then, and the runtime file names a stand that only
// the resolution allows).
bool standsAtTheLimit(Cap2D& s) {
  const LimitStand at = limitStand(s.closure, s.damping.relax, s.best, TOLPIL, TOLCAP,
                                   rigidCapMove(s.U, s.LARM), lastChance(s.steps));
  if (at == LimitStand::Fails) return false;
  if (at == LimitStand::LastIterate) return true;
  s.U = s.UBEST;
  s.DUSTEP = s.DUSTEPBEST;
  if (at == LimitStand::Resolution) capResolutionStandLine(s.best.iteration, s.best.resolution);
  return true;
}

// Iterations of one step attempt from the state in s. Stop: a stop request
// or a fatal status in ISTAT.
Attempt newtonAttempt(Cap2D& s, int& ISTAT) {
  int& ITER = s.steps.ITER;
  for (;;) {
    ++ITER;
    KFAIL = 0;
    NFBEAR = 0;
    NFPULL = 0;
    NFTORS = 0;
    capProgress(s.kind, s.steps.ISTEP, s.steps.TCUR, ITER, true);
    if (pollStopRequest() == STOPREQ) {
      ISTAT = ST_STOP;
      return Attempt::Stop;
    }

    s.measured = s.measured || (s.atLastChance && correctionsStoppedFalling(s.closure));
    s.TOLFINE = s.closure.next(rigidCapMove(s.DUSTEP, s.LARM), TOLCAP, TOLPIL);
    pileForces(s, ISTAT);
    if (ISTAT != 0) return Attempt::Stop;
    if (KFAIL == KF_NOCLOSE) return failAtOnce(s.steps);
    Mat3 P;
    residual(s, P);
    // A residual that is not a number cannot be iterated on: the attempt
    // fails as it does on a singular tangent.
    if (!allFinite(s.R.data(), 3)) return nonFiniteAtOnce(s.steps);

    traceIterationHead(ITER);
    const bool differenced = tangent(s, P, ISTAT);
    if (ISTAT != 0) return Attempt::Stop;
    if (!differenced) return failAtOnce(s.steps);
    traceTangent(s.K0, 3, TRCW, TRCD);
    if (ITER == 1) symmetrise(s.K);
    if (!newtonIncrement(s)) {
      singularWarning();
      KFAIL = KF_SINGULAR;
      return failAtOnce(s.steps);
    }
    if (!incrementFinite(s)) return nonFiniteAtOnce(s.steps);
    if (s.measured)
      s.RESOLUTION = pileResolution(s.K, s.SPREAD, s.h * s.TSTEPS, s.hr * s.TSTEPS, s.LARM);
    // The test measures the whole correction; the cap takes the relaxed one
    // (a power of two: the whole is its exact multiple).
    const Vec3 whole = s.DU;
    s.WHOLEMOVE = rigidCapMove(whole, s.LARM);
    if (ITER == 1) s.DUFIRST = whole;
    if (ITER > 1 && !s.pointMode) keepBestIterate(s, rigidCapMove(whole, s.LARM));
    relaxCycle(s);
    if (!s.pointMode &&
        runsAway(rigidCapMove(s.DU, s.LARM), rigidCapMove(s.DUSTEP, s.LARM), s.LASTMOVE) &&
        !searchLine(s, ISTAT))
      return Attempt::Stop;
    update(s);
    s.closure.increment(rigidCapMove(whole, s.LARM));
    traceIncrement(s);
    const CapMeasures m = measures(s, whole);
    capIterationLog(ITER, m);

    // The first iteration of a step never counts as converged; the limit is
    // tested from it on, so a MAXITF below 1 ends the attempt there.
    if (ITER > 1 && capConverged(m, f32(1.0E-10))) return Attempt::Converged;
    if (ITER > MAXITF) return standsAtTheLimit(s) ? Attempt::Converged : Attempt::Failed;
  }
}

// ---- Load steps ------------------------------------------------------------------

Cap2D& solution(void* state) { return *static_cast<Cap2D*>(state); }

// Every step sums its increments afresh and sets the p-y models to the
// analysis mode; an attempt whose failure would end the stepping measures
// the piles' resolution.
void startStep(void* state) {
  Cap2D& s = solution(state);
  s.DUSTEP = s.DUFIRST = Vec3{};
  s.damping.startStep(true, s.retries.solvedAgain, s.retries.alternating);
  s.best = CapBestIterate{};
  s.atLastChance = !s.pointMode && lastChance(s.steps);
  s.measured = false;
  s.RESOLUTION = 0.0;
  std::fill_n(s.UDUV, 6, 0.0);
  s.closure.startStep();
  KPYMODE = PYMODE_ANALYSIS;
}

// The converged state is the last one plus the step's sum of increments (a
// sum rounded apart from U), and the next step starts from it.
void keepStep(void* state) {
  Cap2D& s = solution(state);
  for (int k = 0; k < 3; ++k) s.USAVE[k] += s.DUSTEP[k];
  s.U = s.USAVE;
  s.TOLKEEP = s.TOLFINE;
  s.LASTMOVE = rigidCapMove(s.DUSTEP, s.LARM);
  s.halvedCycle = false;
}

void restoreStep(void* state) {
  Cap2D& s = solution(state);
  s.U = s.USAVE;
}

// A step whose corrections cycled or swung (cap/capcycle.h) and then
// failed, at its iteration limit or on what they ran into, is solved again
// from the same state at the same load, as the three-dimensional cap solves
// such a step (cap/capsol.cpp), before its load is halved: there the turns
// are judged afresh after every halving, a swing halves the fraction as a
// turn does, and the tangent is differenced over the damped corrections
// (tangentStepScale). A step that converges, or fails without a cycle or a
// swing, is as it was.
Attempt attemptStep(void* state, int& ISTAT) {
  Cap2D& s = solution(state);
  Attempt a = newtonAttempt(s, ISTAT);
  // A step that its halving can still take up is halved, as the plane cap
  // always did; a step whose failure would end the case, a step whose
  // attempt at twice its increment cycled and failed as well (the halving
  // did not undo the cycle: a pile moving with its soft clay, whose damped
  // corrections creep at a fraction halved to 1/128 by the turns counted
  // across it, fails so at every halving), or any step of a case one of
  // whose steps was solved again, is solved again first.
  const bool again = s.retries.solvedAgain || lastChance(s.steps) || s.halvedCycle;
  if (a == Attempt::Failed && !again && s.damping.seen) s.halvedCycle = true;
  while (solveAgainAfterCycle(a == Attempt::Failed && again, s.damping, s.retries, s.steps, state,
                              restoreStep, startStep))
    a = newtonAttempt(s, ISTAT);
  return a;
}

// The state keepStep would keep.
bool pastAxialCurve(void* state, AxialFailure& failure) {
  const Cap2D& s = solution(state);
  double u[3];
  for (int k = 0; k < 3; ++k) u[k] = s.USAVE[k] + s.DUSTEP[k];
  return pilesPastAxialCurve(u, 3, failure);
}

bool drivenPastAxialCurve(void* state, AxialFailure& failure) {
  const Cap2D& s = solution(state);
  return pilesDrivenPastAxialCurve(s.USAVE.data(), s.DUFIRST.data(), 3, failure);
}

// ---- Results ---------------------------------------------------------------------

// The piles solved at the cap's state with the envelope scratch file open;
// the result tables then follow the case's print levels. False when a pile
// solution set ISTAT.
bool pileRecordPass(Cap2D& s, int& ISTAT) {
  openChannel(IUENVS, FNENVS.view());
  // The piles close as in the iteration that settled the cap.
  FVEC2D(s.F, s.U, ISTAT, s.TOLKEEP);
  closeChannel(IUENVS);
  if (ISTAT != 0) return false;
  KPRTNOD = IPRINT;
  KPRTSTP = IPRNOD;
  return true;
}

// The point tables of a case with prescribed point values. The origin tables
// show the pile-force sum of the last iteration (LOADP replaced), with the
// given point forces where they are given.
void pointResults(Cap2D& s, Vec3& LOADP) {
  Vec3 FPTT;
  for (int k = 0; k < 3; ++k) {
    FPTT[k] = s.steps.TCONV * s.FPT[k];
    LOADP[k] = s.RUV[k];
  }
  Vec3 UP{}, FP{};
  int ipt = 0;
  PTXFER(s.U, LOADP, s.XYZ, UP, FP, FPTT, s.KODE, ipt);
  if (ipt == 0) return;
  char cl[3], cd[3];
  PTFLAGS(s.KODE, cl, cd);
  pointTables(IUOUT, s.XYZ, FP, UP, cl, cd);
  pointTables(IUSUM, s.XYZ, FP, UP, cl, cd);
}

// Table L of the case at the load factor reached, the cap envelopes, the
// status line, then the print pass over the piles at the last converged
// state: the pile results stored by the pile solutions and the case tables.
void printPass(Cap2D& s, int& ISTAT, bool fold) {
  const double TCONV = s.steps.TCONV;
  Vec3 LOADP;
  for (int k = 0; k < 3; ++k) LOADP[k] = TCONV * s.LOAD0[k];
  SMFAC = TCONV;
  tableLHeading(IUOUT);
  if (s.pointMode) pointResults(s, LOADP);
  originTables2D(IUOUT, LOADP.data(), s.U.data());
  iterationCount(s.steps.ITER, true);
  summaryScratch2D(LOADP.data(), s.U.data(), TCONV);
  tableLHeading(IUSUM);
  originTables2D(IUSUM, LOADP.data(), s.U.data());
  capResultsData(LOADP.data(), s.U.data(), 3);
  if (KTGTDOF >= 1 && KTGTDOF <= 3) SEVAL = s.U[KTGTDOF - 1];
  if (fold) CAPENV2D(LOADP, s.U);
  loadReachedStatus(TCONV);

  KPASS = PASS_PRINT;
  if (IPRINT > 0) {
    if (KCAPOPT == 1) passiveTable2D(s.PASSH, s.PASSX);
    pileTableHeadings();
  }
  const int nenvcas = NENVCAS;
  if (!fold) NENVCAS = 0;
  const bool stored = pileRecordPass(s, ISTAT);
  NENVCAS = nenvcas;
  if (!stored) return;
  ENVEWR2D(0, 0);
  if (fold) ++NENVCAS;
}

// Pass that stores the equivalent stiffnesses of the piles at a settled
// target-search trial, with the cap tangent as assembled on the stiffness
// output file. A pile that does not close there is written as zeros and
// named, never with the stiffnesses of an earlier level.
void stiffnessPass(Cap2D& s, int& ISTAT) {
  capStiffnessMatrix(s.K0, 3);
  KPASS = PASS_STIFF;
  markEquivalentStiffnesses();
  if (!pileRecordPass(s, ISTAT)) return;
  zeroUnstoredStiffnesses();
  EQSTWR();
  ENVEWR2D(0, 0);
  KPASS = PASS_ITER;
  writeLine(IUSTAT, "    1 ANALYSIS COMPLETED");
}

// Warnings and the outcome of the stepping. The target search gets the
// applied load of the last iteration (with the passive resistance).
void ending(Cap2D& s, int& ISTAT, double FCAP[], double UCAP[]) {
  const CapNext next = capEnding(s.steps, 3, s.U.data(), s.F.data(), s.LOAD0.data(), s.LOADT.data(),
                                 "LOAD-SETTLEMENT CURVE", FCAP, UCAP);
  if (next == CapNext::StiffnessPass) stiffnessPass(s, ISTAT);
  if (next == CapNext::PrintPass) printPass(s, ISTAT, printPassFolds());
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
  for (int k = 0; k < 3; ++k) s.LOAD0[k] = LOAD[k];
  s.pointMode = specifiedPoint(KIND);
  for (int i = 1; i <= NPILES; ++i) s.LARM = std::max(s.LARM, std::hypot(XHEAD(i), YHEAD(i)));
  if (s.pointMode) {
    for (int k = 0; k < 3; ++k) {
      s.FPT[k] = FPT[k];
      s.DPT[k] = DPT[k];
      s.KODE[k] = KODE[k];
    }
    s.XYZ[0] = XYZ[0];
    s.XYZ[1] = XYZ[1];
  }
  s.h = IUNITS == 2 ? f32(2.54E-7) : f32(1.0E-5);
  capLogHeader();

  CapStepActions act{
      &s,       startStep,   attemptStep,
      keepStep, restoreStep, judgesAxialCurves(s.pointMode, s.KODE, 3) ? pastAxialCurve : nullptr};
  act.drivenPastAxialCurve = drivenPastAxialCurve;
  if (!loadSteps(s.steps, act, ISTAT)) return;
  ending(s, ISTAT, FCAP, UCAP);
  // KPASS stays PASS_PRINT after the print pass.
}

}  // namespace korva
