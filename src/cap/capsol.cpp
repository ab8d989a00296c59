// The three-dimensional rigid-cap solution. It runs the same algorithm as
// the plane one (cap/capsol2d.cpp), under the same names and in the same
// order: load steps with halving (cap/capstep.h), the Newton attempt of a
// step, the ending, then the print pass or the stiffness pass. It differs in
// these, each kept on purpose:
// - six cap components (translations along and rotations about X, Y, Z) in
//   place of three;
// - the tangent the piles assemble (STIFF, thirteen pile solutions per pile)
//   in place of central differences of the force sum; the trace head and
//   rows are written together after it, the trace in E13.5;
// - the residual is -(load + pile forces), and an embedded cap's resistance
//   (passive, or a lateral spring) joins the pile forces and the tangent;
// - the p-multipliers of closely spaced piles are re-estimated from the cap
//   movement in every iteration, and their table heads the case results;
// - the point of prescribed values is solved by the 12 x 12 bordered system
//   (SPECMAT, SPECRHS), whose running total DUV is restored with the cap
//   when a step is retried;
// - a converged step keeps U itself, the p-y models are set to the analysis
//   mode once per call, the absolute limit of the convergence test is
//   1.0E-12 and relaxes to 1.0E-8 after 40 iterations, and the iteration
//   limit is tested from the second iteration on;
// - an attempt that fails on a pile without closure keeps its iteration
//   count; a step whose corrections cycle or swing to the iteration limit
//   (or whose undamped cycle holds its amplitude) is solved again at the
//   same load with them damped as the plane cap damps them from the first
//   cycle seen (cap/capcycle.h) (the plane cap solves again only a step its
//   damping did not save and its halving can no longer take up, or did not
//   take up at twice its increment, or once one of the case was); only the
//   last attempt at a load whose failure would end the stepping may stand
//   at the iteration limit, by the plane cap's rules of such an attempt
//   (cap/capcycle.h), and not where a first attempt's cycle was seen (it is
//   solved again first, where the plane cap stands first); there is no line
//   search;
// - a flexible cap (KPLATE > 0) is handed to the plate model; torsion
//   warnings; the target search gets the load of the last converged step;
//   the print pass clears every pile's stored rows first and names a pile
//   left without them; every normal return leaves KPASS at PASS_ITER.
#include "cap/capsol.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cap/capcycle.h"
#include "cap/capmsg.h"
#include "cap/capnum.h"
#include "cap/capout.h"
#include "cap/cappass.h"
#include "cap/capspring.h"
#include "cap/capstep.h"
#include "cap/eqstwr.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/pileloop.h"
#include "io/pilescope.h"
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
#include "pile/closure.h"
#include "pile/fvec.h"
#include "pile/pileresp.h"
#include "plate/flexcap.h"
#include "results/envewr.h"
#include "soil/pmult.h"

namespace korva {

namespace {

// The three-dimensional iteration trace keeps five digits of every value.
constexpr int TRCW = 13, TRCD = 5;

// Working values of one call; nothing survives it (every call starts from a
// cap at rest).
struct Cap3D {
  int kind = 0;
  bool pointMode = false;
  double* load = nullptr;  // the caller's LOAD: the step load, then the reported load
  Vec6 LOAD0{};            // the load of the case at the origin
  Vec6 FT{};               // the load of the step, TCUR times LOAD0
  double FPT[6] = {}, DPT[6] = {}, XYZ[3] = {};
  int KODE[6] = {1, 1, 1, 1, 1, 1};

  CapSteps steps;
  Vec6 U{}, USAVE{}, DU{}, DUSTEP{}, F{}, R{};
  Vec6 DUFIRST{};  // the attempt's first Newton correction
  Mat6 K{}, K0{};
  // Bordered system of the specified point (zero outside point mode).
  double M[144] = {};
  double DFUV[12] = {}, DDUV[12] = {}, RUV[12] = {}, UDUV[12] = {}, DUV[12] = {}, DUVSAVE[12] = {};
  // Passive resistance of the embedded cap in the last iteration: the forces
  // along Y and Z (magnitudes) and the X of their line of action.
  double PASSY = 0.0, PASSZ = 0.0, PASSX = 0.0;
  // The farthest pile head from the origin (length), which carries a cap
  // rotation into the largest pile-head movement, and the closure of the
  // piles' lateral solutions of the present iteration (length, 0: TOLPIL).
  double LARM = 0.0;
  double TOLFINE = 0.0, TOLKEEP = 0.0;  // ... and that of the last converged step
  CapStepClosure closure;               // ... chosen iteration by iteration
  CapCycleDamping damping;              // the step's damping of corrections that cycle
  CapRetries retries;                   // what the case's steps were solved again with
  double WHOLEMOVE = 0.0;               // head movement of the last correction, whole (length)
  double TSTEPS = 1.0;                  // fraction of the difference steps of the last tangent
  // The sense of the cap's movement along Y and along Z over the
  // re-estimations of the reduction factors (cap/capnum.h).
  FactorSenses senses;
  // The step's best iterate so far (outside point mode), and where it lay.
  CapBestIterate best;
  Vec6 UBEST{}, DUSTEPBEST{};
  // Whether a failure of the attempt would end the stepping (outside point
  // mode), and from where its corrections stopped falling (measured): the
  // spread of the piles' tangents over their difference steps (pile/fvec.h)
  // and the resolution of the pile solutions it gives at the iterate
  // (length at the farthest head); 0 where not measured.
  bool atLastChance = false, measured = false;
  Mat6 SPREAD{};
  double RESOLUTION = 0.0;
};

// ---- Newton iteration -------------------------------------------------------------

double farthestHead() {
  double l = 0.0;
  for (int i = 1; i <= NPILES; ++i)
    l = std::max(l, std::sqrt(CorX(i) * CorX(i) + CorY(i) * CorY(i) + CorZ(i) * CorZ(i)));
  return l;
}

// The pile forces F at U: the only evaluation of the iteration that writes
// the pile warnings and counts the piles beyond their curves.
void pileForces(Cap3D& s, int& ISTAT) {
  beginWarningPass();
  FVEC(s.F, s.U, ISTAT, s.TOLFINE);
  endWarningPass();
}

// The direction of the reduction factors at the cap's present displacement
// (factorDirection), the re-estimations so far in senses.
FactorDirection directionNow(const Cap3D& s, FactorSenses& senses) {
  return factorDirection(KRFMODE, senses, s.U[1], s.U[2], std::fabs(s.U[3]) * s.LARM,
                         rigidCapMove(s.U, s.LARM), rigidCapMove(s.DU, s.LARM), TOLCAP, s.load[1],
                         s.load[2], RFDIRY, RFDIRZ);
}

// p-multipliers of closely spaced piles for the direction in which the cap
// moves now (factorDirection): the factors for movement along Y and along Z
// combined by the direction cosines of the horizontal movement (or of the
// horizontal load before the cap has moved, or of the direction given in
// the input); with KRFMODE 1 the leading and trailing rows taken from the
// sense of the movement along each axis.
void reestimateFactors(Cap3D& s) {
  const FactorDirection d = directionNow(s, s.senses);
  if (KRFMODE == 1) {
    REDFACY(d.senseY);
    REDFACZ(d.senseZ);
    for (int i = 1; i <= NPILES; ++i) {
      PFACY(i) = PFAC(i);
      YFACY(i) = YFAC(i);
    }
  }
  // A given direction of nothing takes the diagonal.
  PMCOMBINE(d.a, d.b);
}

// The largest relative change of a pile's factors that the re-estimation at
// the cap's present displacement would make, the state of the
// re-estimations left as it is: KRFMODE 2. Mode 3 keeps the direction it is
// given, and mode 1, whose rows follow the sense of the movement too, keeps
// the rules of its own (0).
double factorChange(const Cap3D& s) {
  if (KRFMODE != 2) return 0.0;
  FactorSenses senses = s.senses;
  const FactorDirection d = directionNow(s, senses);
  return PMCHANGE(d.a, d.b);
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
      s.PASSY = std::fabs(P[1]);
      s.PASSZ = std::fabs(P[2]);
      // The line of action of the resistance, X = P6 / P2 = -P5 / P3; without
      // a horizontal force there is none, and the cap bottom, taken at the
      // last pile's head, stands in for it.
      if (s.PASSY > 0.0)
        s.PASSX = P[5] / P[1];
      else if (s.PASSZ > 0.0)
        s.PASSX = -P[4] / P[2];
      else
        s.PASSX = NPILES > 0 ? CorX(NPILES) : 0.0;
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

// The tangent K the piles assemble at U, with the embedded cap's resistance
// added to it and to the pile forces F, and where the attempt measures the
// piles' resolution the spread of the piles' tangents. False when a status
// in ISTAT ends the solution.
bool tangent(Cap3D& s, int& ISTAT) {
  // A step solved again differences over its corrections once they are
  // damped (cap/capcycle.h, tangentStepScale).
  const double steps =
      s.damping.again && s.damping.relax < 1.0
          ? tangentStepScale(s.WHOLEMOVE, translationStep(), s.TOLFINE > 0.0 ? s.TOLFINE : TOLPIL)
          : 1.0;
  s.TSTEPS = steps;
  STIFF(s.K, s.U, ISTAT, s.TOLFINE, steps, s.measured ? &s.SPREAD : nullptr);
  if (ISTAT != 0) return false;
  if (KCAPOPT > 0 && !addEmbeddedCap(s, ISTAT)) return false;
  // The embedded cap's evaluations as a pseudo-pile are over.
  KCAPPY = 0;
  return true;
}

// The step's load in the caller's LOAD, and the residual R = -(LOAD + F).
void residual(Cap3D& s) {
  for (int k = 0; k < 6; ++k) {
    s.load[k] = s.FT[k];
    s.R[k] = -(s.load[k] + s.F[k]);
  }
}

// The first iteration of a step solves with the symmetric part of the
// tangent; later ones with the tangent as the piles give it.
void symmetrise(Mat6& K) {
  for (int j = 1; j <= 6; ++j)
    for (int i = j + 1; i <= 6; ++i)
      K[ix6(i, j)] = K[ix6(j, i)] = (K[ix6(i, j)] + K[ix6(j, i)]) * 0.5;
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
  SPECMAT(s.M, s.K, s.XYZ, s.KODE);
  MATINV(s.M, 12, 12, ierr);
  if (ierr == 1) return false;
  SPECRHS(s.DFUV, s.RUV, s.R, s.F, s.DPT, s.U, s.XYZ, s.KODE);
  MATVEC12(s.DDUV, s.M, s.DFUV);
  for (int k = 0; k < 6; ++k) s.DU[k] = s.DDUV[k];
  return true;
}

bool incrementFinite(const Cap3D& s) {
  return allFinite(s.DU.data(), 6) && (!s.pointMode || allFinite(s.DDUV, 12));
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

void traceIncrement(const Cap3D& s) {
  if (s.pointMode)
    tracePointUpdate(s.DDUV, s.DFUV, s.UDUV, s.DUV, s.RUV, 12, TRCW, TRCD);
  else
    traceUpdate(s.DU.data(), s.R.data(), s.DUSTEP.data(), s.U.data(), s.load, s.F.data(), 6, TRCW,
                TRCD);
}

// The measures of the Newton correction DU against the step's movement.
CapMeasures measures(const Cap3D& s, const Vec6& DU) {
  CapMeasures m;
  VNORM6(DU, m.incDsp, m.incRot);
  VNORM6(s.DUSTEP, m.totDsp, m.totRot);
  VMAX6(DU, m.maxDsp, m.maxRot);
  m.errDsp = m.totDsp != 0.0 ? m.incDsp / m.totDsp : m.incDsp;
  m.errRot = m.totRot != 0.0 ? m.incRot / m.totRot : m.incRot;
  return m;
}

// The cap takes the fraction of the Newton correction that the step's cycle
// damping gives (cap/capcycle.h); in point mode the bordered solution's cap
// part with it, its constraint reactions whole.
void relaxCycle(Cap3D& s) {
  relaxCorrection(s.damping.next(s.DU, s.LARM, s.steps.ITER, s.closure.fine, TOLPIL), s.DU.data(),
                  s.pointMode ? s.DDUV : nullptr, 6);
}

// The iterate in hand as the step's best where the Newton correction
// computed there moves the farthest head by MOVE, less than at any before.
void keepBestIterate(Cap3D& s, double MOVE) {
  if (!s.best.keep(MOVE, s.RESOLUTION, s.steps.ITER)) return;
  s.UBEST = s.U;
  s.DUSTEPBEST = s.DUSTEP;
}

// Whether a step at its iteration limit stands (cap/capcycle.h,
// limitStand), as the plane cap's last chance: only an attempt whose
// failure would end the stepping and that is not a first attempt with a
// cycle seen (the damped retry follows that), so that a step that the
// retry or the halving solves is solved so; an attempt solved again stands
// here before its slow alternation is solved once more. It
// stands at its last iterate, within the piles' noise or a damped wander
// within it, or at its best iterate, within the noise or the resolution of
// the pile solutions (s holds that state then, the reduction factors
// estimated there, and the runtime file names a stand that only the
// resolution allows).
bool standsAtTheLimit(Cap3D& s) {
  if (!lastChance(s.steps) || (s.damping.seen && !s.damping.armed)) return false;
  const LimitStand at = limitStand(s.closure, s.damping.relax, s.best, TOLPIL, TOLCAP,
                                   rigidCapMove(s.U, s.LARM), true);
  if (at == LimitStand::Fails) return false;
  if (at == LimitStand::LastIterate) return true;
  s.U = s.UBEST;
  s.DUSTEP = s.DUSTEPBEST;
  if (KRFMODE > 0) reestimateFactors(s);
  if (at == LimitStand::Resolution) capResolutionStandLine(s.best.iteration, s.best.resolution);
  return true;
}

// Iterations of one step attempt from the state in s. Stop: a stop request
// or a fatal status in ISTAT.
Attempt newtonAttempt(Cap3D& s, int& ISTAT) {
  int& ITER = s.steps.ITER;
  for (;;) {
    ++ITER;
    KFAIL = 0;
    NFBEAR = 0;
    NFPULL = 0;
    NFTORS = 0;
    capProgress(s.kind, s.steps.ISTEP, s.steps.TCUR, ITER, false);
    if (pollStopRequest() == STOPREQ) {
      ISTAT = ST_STOP;
      return Attempt::Stop;
    }
    if (KRFMODE > 0) reestimateFactors(s);

    s.measured = s.measured || (s.atLastChance && correctionsStoppedFalling(s.closure));
    s.TOLFINE = s.closure.next(rigidCapMove(s.DUSTEP, s.LARM), TOLCAP, TOLPIL);
    pileForces(s, ISTAT);
    if (ISTAT != 0) return Attempt::Stop;
    if (KFAIL == KF_NOCLOSE) return Attempt::Failed;
    if (!tangent(s, ISTAT)) return Attempt::Stop;
    residual(s);
    if (KFAIL == KF_NOCLOSE) return Attempt::Failed;
    // A residual that is not a number cannot be iterated on: the attempt
    // fails as it does on a singular tangent.
    if (!allFinite(s.R.data(), 6)) return nonFiniteAtOnce(s.steps);

    traceIterationHead(ITER);
    traceTangent(s.K.data(), 6, TRCW, TRCD);
    s.K0 = s.K;
    if (ITER == 1) symmetrise(s.K);
    if (!newtonIncrement(s)) {
      singularWarning();
      KFAIL = KF_SINGULAR;
      return failAtOnce(s.steps);
    }
    if (!incrementFinite(s)) return nonFiniteAtOnce(s.steps);
    if (s.measured)
      s.RESOLUTION = pileResolution(s.K, s.SPREAD, translationStep() * s.TSTEPS,
                                    rotationStep() * s.TSTEPS, s.LARM);
    // The test measures the whole correction; the cap takes the relaxed one
    // (a power of two: the whole is its exact multiple).
    const Vec6 whole = s.DU;
    s.WHOLEMOVE = rigidCapMove(whole, s.LARM);
    if (ITER == 1) s.DUFIRST = whole;
    if (ITER > 1 && !s.pointMode) keepBestIterate(s, rigidCapMove(whole, s.LARM));
    relaxCycle(s);
    update(s);
    s.closure.increment(rigidCapMove(whole, s.LARM));
    traceIncrement(s);
    const CapMeasures m = measures(s, whole);
    capIterationLog(ITER, m);

    // The first iteration of a step never counts as converged.
    if (ITER == 1) continue;
    // An iterate the test passes whose factors the next re-estimation
    // would still change is solved on with them (factorsSettled), up to the
    // iteration limit, where it stands.
    if (capConverged(m, ITER > 40 ? f32(1.0E-8) : f32(1.0E-12)) &&
        (factorsSettled(s.senses, factorChange(s), TOLCAP) || ITER > MAXITF))
      return Attempt::Converged;
    // A cycle that holds its amplitude is never left by undamped corrections:
    // the attempt ends there and the step is solved again, damped, as it
    // would be at the iteration limit.
    if (s.damping.confirmed) return Attempt::Failed;
    if (ITER > MAXITF) return standsAtTheLimit(s) ? Attempt::Converged : Attempt::Failed;
  }
}

// ---- Load steps ---------------------------------------------------------------------

Cap3D& solution(void* state) { return *static_cast<Cap3D*>(state); }

// The first step (also when it is retried) starts from the cap at rest;
// later steps from the last converged state.
void startStep(void* state) {
  Cap3D& s = solution(state);
  startFactorAttempt(s.senses);
  s.DU = s.DUFIRST = Vec6{};
  std::fill_n(s.DDUV, 12, 0.0);
  if (s.steps.ISTEP == 1) {
    s.U = Vec6{};
    std::fill_n(s.DUV, 12, 0.0);
  }
  s.DUSTEP = Vec6{};
  std::fill_n(s.UDUV, 12, 0.0);
  s.closure.startStep();
  // Armed only where the step is solved again, and in the steps after one
  // was.
  s.damping.startStep(s.retries.solvedAgain, s.retries.solvedAgain, s.retries.alternating);
  s.best = CapBestIterate{};
  s.atLastChance = !s.pointMode && lastChance(s.steps);
  s.measured = false;
  s.RESOLUTION = 0.0;
  for (int k = 0; k < 6; ++k) s.FT[k] = s.steps.TCUR * s.LOAD0[k];
}

void keepStep(void* state) {
  Cap3D& s = solution(state);
  s.USAVE = s.U;
  s.TOLKEEP = s.TOLFINE;
  std::copy_n(s.DUV, 12, s.DUVSAVE);
}

void restoreStep(void* state) {
  Cap3D& s = solution(state);
  s.U = s.USAVE;
  std::copy_n(s.DUVSAVE, 12, s.DUV);
}

// A step whose corrections cycled (cap/capcycle.h) and then failed, at its
// iteration limit, on what the cycle ran into (a pile that no longer
// closes, a singular or non-finite system) or where its cycle held its
// amplitude (confirmed), is solved again from the same
// state at the same load with its corrections damped from the first cycle
// seen, before its load is halved: a smaller load would cycle about the
// same bend of the curves. Only such a step: a step that converges, or
// fails without a cycle, is as it was.
Attempt attemptStep(void* state, int& ISTAT) {
  Cap3D& s = solution(state);
  Attempt a = newtonAttempt(s, ISTAT);
  while (solveAgainAfterCycle(a == Attempt::Failed, s.damping, s.retries, s.steps, state,
                              restoreStep, startStep))
    a = newtonAttempt(s, ISTAT);
  return a;
}

bool pastAxialCurve(void* state, AxialFailure& failure) {
  return pilesPastAxialCurve(solution(state).U.data(), 6, failure);
}

bool drivenPastAxialCurve(void* state, AxialFailure& failure) {
  const Cap3D& s = solution(state);
  return pilesDrivenPastAxialCurve(s.USAVE.data(), s.DUFIRST.data(), 6, failure);
}

// ---- Results ------------------------------------------------------------------------

// The piles solved at the cap's state with the envelope scratch file open;
// the result tables then follow the case's print levels. False when a pile
// solution set ISTAT.
bool pileRecordPass(Cap3D& s, int& ISTAT) {
  openChannel(IUENVS, FNENVS.view());
  // The piles close as in the iteration that settled the cap, so that their
  // head forces balance the load the cap was brought into equilibrium with.
  FVEC(s.F, s.U, ISTAT, s.TOLKEEP);
  closeChannel(IUENVS);
  if (ISTAT != 0) return false;
  KPRTNOD = IPRINT;
  KPRTSTP = IPRNOD;
  return true;
}

// The print pass runs at the converged cap displacement, which no iteration
// has evaluated. Every pile's stored rows are cleared first, and its
// pile-top stress marked as not stored (NaN): a pile whose lateral solution
// does not close there stores nothing, so it keeps the mark, and its tables
// show zeros with a warning naming it, never the rows of an earlier case.
void clearPileRows(int np) {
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
}

void nameUnstoredPiles(int np) {
  for (int p = 1; p <= np; ++p)
    if (std::isnan(PTOP(p, PTOPCAP + TOP3S))) {
      PTOP(p, PTOPCAP + TOP3S) = 0.0;
      printPassWarning(p, false);
    }
}

// The point tables of a case with prescribed point values. The origin tables
// show the pile-group force of the last iteration with the sign changed
// (LOAD replaced), with the given point forces where they are given.
void pointResults(Cap3D& s) {
  double fpts[6];
  for (int k = 0; k < 6; ++k) fpts[k] = s.steps.TCONV * s.FPT[k];
  Vec6 L{}, UD{}, FD{};
  VNEG6(Vec6{s.RUV[0], s.RUV[1], s.RUV[2], s.RUV[3], s.RUV[4], s.RUV[5]}, L);
  int iflag = 0;
  SPECPT(s.U, L, s.XYZ, UD, FD, fpts, s.KODE, iflag);
  std::copy_n(L.data(), 6, s.load);
  if (iflag != 1) return;
  Text<1> t1[6], t2[6];
  SPECMARK(s.KODE, t1, t2);
  char c1[6], c2[6];
  for (int k = 0; k < 6; ++k) {
    c1[k] = t1[k].view()[0];
    c2[k] = t2[k].view()[0];
  }
  pointTables3D(IUOUT, s.XYZ, FD.data(), UD.data(), c1, c2);
  pointTables3D(IUSUM, s.XYZ, FD.data(), UD.data(), nullptr, nullptr);
}

// The reduction factors, Table L of the case at the load factor reached,
// the cap envelopes, the status line, then the print pass over the piles at
// the last converged state: the pile results stored by the pile solutions
// and the case tables. A fatal status ends the solution before the pile
// tables are written.
void printPass(Cap3D& s, int& ISTAT, bool fold) {
  if (KRFMODE > 0) reductionFactorTable();
  const double TCONV = s.steps.TCONV;
  for (int k = 0; k < 6; ++k) s.load[k] = TCONV * s.LOAD0[k];
  SMFAC = TCONV;
  tableLHeading(IUOUT);
  if (s.pointMode) pointResults(s);
  originTables3D(IUOUT, s.load, s.U.data());
  iterationCount(s.steps.ITER, false);
  summaryScratch3D(s.load, s.U.data(), TCONV);
  tableLHeading(IUSUM);
  originTables3D(IUSUM, s.load, s.U.data());
  capResultsData(s.load, s.U.data(), 6);
  if (KTGTDOF >= 1 && KTGTDOF <= 6) SEVAL = s.U[KTGTDOF - 1];
  if (fold) ENVCAP(s.load, s.U.data());
  loadReachedStatus(TCONV);

  KPASS = PASS_PRINT;
  if (IPRINT > 0) {
    if (KCAPOPT > 0 && KCAPEMB == 0) passiveTable3D(s.PASSY, s.PASSZ, s.PASSX);
    pileTableHeadings();
  }
  const int np = std::clamp(NPILES, 0, pileSlots());
  clearPileRows(np);
  const int nenvcas = NENVCAS;
  if (!fold) NENVCAS = 0;
  const bool stored = pileRecordPass(s, ISTAT);
  NENVCAS = nenvcas;
  if (!stored) return;
  nameUnstoredPiles(np);
  ENVEWR(0, 0);
  if (fold) ++NENVCAS;
}

// Pass that stores the equivalent stiffnesses of the piles at a settled
// target-search trial, with the tangent of the last iteration (with the cap
// resistance, unsymmetrised) on the stiffness output file as the
// foundation's stiffness at the origin. A pile that does not close there is
// written as zeros and named, never with the stiffnesses of an earlier
// level.
void stiffnessPass(Cap3D& s, int& ISTAT) {
  capStiffnessMatrix(s.K0.data(), 6);
  KPASS = PASS_STIFF;
  markEquivalentStiffnesses();
  if (!pileRecordPass(s, ISTAT)) return;
  zeroUnstoredStiffnesses();
  EQSTWR();
  KPASS = PASS_ITER;
  writeLine(IUSTAT, "    1 ANALYSIS COMPLETED");
}

// Warnings and the outcome of the stepping. The target search gets the load
// that goes with the displacement: that of the last converged step.
void ending(Cap3D& s, int& ISTAT, double FCAP[6], double UCAP[6]) {
  double FTGT[6];
  for (int k = 0; k < 6; ++k) FTGT[k] = s.steps.TCONV * s.LOAD0[k];
  const CapNext next = capEnding(s.steps, 6, s.U.data(), s.F.data(), s.LOAD0.data(), FTGT,
                                 "AXIAL LOAD-DISPLACEMENT CURVE", FCAP, UCAP);
  if (next == CapNext::StiffnessPass) stiffnessPass(s, ISTAT);
  if (next == CapNext::PrintPass) printPass(s, ISTAT, printPassFolds());
}

}  // namespace

void CAPSOL(int KIND, [[maybe_unused]] int& PYFLAG, int& ISTAT, double FCAP[6], double UCAP[6],
            double LOAD[6], double FPT[6], double DPT[6], double XYZ[3], int KODE[6]) {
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
  s.LARM = farthestHead();
  if (s.pointMode) {
    std::copy_n(FPT, 6, s.FPT);
    std::copy_n(DPT, 6, s.DPT);
    std::copy_n(XYZ, 3, s.XYZ);
    std::copy_n(KODE, 6, s.KODE);
  }
  KPASS = PASS_ITER;
  // The outcome is decided by the failure code of this solution alone.
  KFAIL = 0;
  KPYMODE = PYMODE_ANALYSIS;
  capLogHeader();

  CapStepActions act{
      &s,       startStep,   attemptStep,
      keepStep, restoreStep, judgesAxialCurves(s.pointMode, s.KODE, 6) ? pastAxialCurve : nullptr};
  act.drivenPastAxialCurve = drivenPastAxialCurve;
  if (!loadSteps(s.steps, act, ISTAT)) return;
  ending(s, ISTAT, FCAP, UCAP);
  KPASS = PASS_ITER;
}

}  // namespace korva
