#include "cap/capstep.h"

#include <algorithm>
#include <utility>

#include "cap/capmsg.h"
#include "cap/capnum.h"
#include "cap/capwork.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/pilescope.h"
#include "io/status.h"
#include "model/analysis.h"
#include "model/estimation.h"
#include "model/input.h"
#include "model/loadlevel.h"
#include "model/working.h"

namespace korva {

bool divergedIntoCapacity(CapSteps& steps, const CapStepActions& act) {
  if (!act.pastAxialCurve || !act.drivenPastAxialCurve) return false;
  // Which piles, and which ends, is judged from the last converged state: a
  // diverged iterate points anywhere. Where a pile did not close, that
  // iterate says no more than the piles that failed there.
  AxialFailure f;
  f.level = steps.TCUR;
  f.converged = false;
  bool capacity = act.drivenPastAxialCurve(act.state, f);
  if (!capacity && KFAIL != KF_NOCLOSE && !(f.bearing.empty() && f.pullOut.empty())) {
    AxialFailure past;
    capacity = act.pastAxialCurve(act.state, past);
  }
  if (capacity) steps.axial = std::move(f);
  return capacity;
}

bool loadSteps(CapSteps& steps, const CapStepActions& act, int& ISTAT) {
  if (!firstIncrement(steps.DTCUR, ISTAT)) return false;
  steps.TCUR = steps.DTCUR;
  steps.ISTEP = 0;
  steps.NATT = 0;
  steps.failed = false;
  steps.bounded = false;
  steps.axial = AxialFailure{};
  steps.taken = true;
  steps.diverged = false;
  steps.capacityEnded = false;
  steps.unclosed = ClosureFailure{};
  for (;;) {
    // Halved increments that converge carry on at their size, step after
    // step, up to the bound of attempts; the load reached by then stands,
    // and the warning says why the stepping stopped there.
    if (steps.NATT == MXLSTEP) {
      attemptBoundWarning(steps.NATT, steps.DTCUR);
      // The converged steps are the solution, whatever the attempt that
      // met the bound ran into.
      if (steps.TCONV > 0.0) KFAIL = 0;
      steps.failed = true;
      steps.bounded = true;
      return true;
    }
    ++steps.NATT;
    ++steps.ISTEP;
    // The soil movement is scaled with the load of the step.
    SMFAC = steps.TCUR;
    capStepLine(steps.ISTEP, steps.TCUR, steps.DTCUR);
    steps.ITER = 0;
    steps.TTRIED = steps.TCUR;
    act.startStep(act.state);
    clearUnclosedPiles();

    Attempt a = act.attempt(act.state, ISTAT);
    if (a == Attempt::Stop) return false;
    // A state that leaves a pile past the end of its axial curve holds the
    // load only through the bending of the piles: the group has failed in
    // bearing (or pull-out), and the step is tried again with less load.
    bool pastCurve = false;
    if (a == Attempt::Converged && act.pastAxialCurve) {
      AxialFailure f;
      f.level = steps.TCUR;
      pastCurve = act.pastAxialCurve(act.state, f);
      if (pastCurve) {
        steps.axial = std::move(f);
        a = Attempt::Failed;
      }
    }
    steps.taken = a == Attempt::Converged;
    steps.diverged = a == Attempt::Failed && !pastCurve;
    if (a == Attempt::Converged) {
      act.keepStep(act.state);
      steps.TCONV = steps.TCUR;
      // The last step lands exactly on the full load.
      steps.TCUR = nextLoadLevel(steps.TCONV, steps.DTCUR, 1.0);
      // An increment below the resolution of the load factor would solve
      // the same step for ever: the results of TCONV stand.
      if (steps.TCUR <= 1.0 && steps.TCUR > steps.TCONV) continue;
      return true;
    }
    // A step that did not converge may have run into the same failure of
    // the group, judged before the state goes back to the converged one.
    const bool capacity = steps.diverged && divergedIntoCapacity(steps, act);
    act.restoreStep(act.state);
    // Retry from the last converged state with half the increment, under
    // the same step number; the halved increment serves the later steps too.
    // A half below FACMIN, or one that no longer moves the load factor (a
    // FACMIN far below the precision of the factor), ends the stepping.
    if (retryLevel(steps.TCONV, steps.TCUR, FACMIN, 1.0, steps.TCUR, steps.DTCUR)) {
      --steps.ISTEP;
      continue;
    }
    // A singular or non-finite solution has said so at every attempt.
    if (!pastCurve && KFAIL != KF_SINGULAR && KFAIL != KF_NONFINITE) noConvergenceWarning();
    steps.capacityEnded = capacity;
    if (KFAIL == KF_NOCLOSE) {
      steps.unclosed.level = steps.TCUR;
      steps.unclosed.piles = unclosedPiles();
      std::sort(steps.unclosed.piles.begin(), steps.unclosed.piles.end());
    }
    steps.failed = true;
    return true;
  }
}

bool lastChance(const CapSteps& steps) {
  double t = steps.TCUR, dt = steps.DTCUR;
  return steps.NATT >= MXLSTEP || !retryLevel(steps.TCONV, steps.TCUR, FACMIN, 1.0, t, dt);
}

CapNext capEnding(const CapSteps& steps, int n, const double* U, const double* F,
                  const double* LOAD0, const double* FTGT, const char* axialCurve, double FCAP[],
                  double UCAP[]) {
  const AxialFailure& ax = steps.axial;
  const bool capacity = steps.failed && ax.level > steps.TCONV;
  if (capPileWarnings(axialCurve, steps.taken ? -1.0 : steps.TTRIED, steps.diverged,
                      capacity ? &ax : nullptr) &&
      KTGT == 1)
    KTGTST = TGT_FAILED;
  if (capacity) axialCapacityWarning(axialCurve, ax);
  const bool noStep = steps.failed && steps.ISTEP == 1;
  nonFiniteCheck(U, F, n);
  // Piles that did not close ended the stepping short of the load: the
  // steps that converged before stand as the solution, as they do where the
  // cap itself does not converge; only where none converged is the outcome
  // the piles' failure.
  if (steps.unclosed.level > 0.0 && !noStep) {
    if (!steps.capacityEnded) pileClosureWarning(steps.unclosed.level, steps.unclosed.piles);
    if (KFAIL == KF_NOCLOSE) KFAIL = 0;
  }
  if (KFAIL == KF_NOCLOSE || KFAIL == KF_SINGULAR || KFAIL == KF_NONFINITE) {
    writeLine(IUSTAT, pileFailStatus(KFAIL));
    // Every level of a flexibility point leaves its records, also one that
    // failed after some steps had converged: the readers take the levels
    // record by record.
    if (ESTMODE == EST_FLEX) flexibilityFailure(n);
    if (KTGT == 1) KTGTST = TGT_FAILED;
    return CapNext::Done;
  }
  if (noStep) {
    if (ESTMODE == EST_FLEX) flexibilityFailure(n);
    writeLine(IUSTAT, "    3 NO CONVERGENCE ON PILE CAP");
    if (KTGT == 1) KTGTST = TGT_FAILED;
    return CapNext::Done;
  }
  if (ESTMODE == EST_FLEX) {
    // The displacement of the last converged step with the load it carried
    // in the loaded degree of freedom; a level that stopped short of its
    // load says how far it got.
    const int k = IDOF >= 1 && IDOF <= n ? IDOF - 1 : 0;
    flexibilityRecords(n, steps.TCONV * LOAD0[k], U);
    reachedStatusLine(steps.TCONV);
    return CapNext::Done;
  }
  if (KTGT == 1) {
    for (int k = 0; k < n; ++k) {
      FCAP[k] = FTGT[k];
      UCAP[k] = U[k];
    }
    if (KTGTST == TGT_LAST || KTGTST == TGT_MORE || KTGTST == TGT_TOTAL)
      return targetTrial(KTGTDOF >= 1 && KTGTDOF <= n ? U[KTGTDOF - 1] : 0.0)
                 ? CapNext::StiffnessPass
                 : CapNext::Done;
  }
  return CapNext::PrintPass;
}

bool printPassFolds() { return !(KTGT == 1 && KTGTST == TGT_FAILED); }

Attempt failAtOnce(CapSteps& steps) {
  steps.ITER = pastIterationLimit();
  return Attempt::Failed;
}

Attempt nonFiniteAtOnce(CapSteps& steps) {
  nonFiniteWarning();
  KFAIL = KF_NONFINITE;
  return failAtOnce(steps);
}

}  // namespace korva
