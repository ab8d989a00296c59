// The load stepping of a rigid-cap solution and its outcome, written once for
// the plane and the three-dimensional solutions: the load raised step by
// step to the full load, a failed step retried from the last converged state
// with half the increment, then the pile warnings of the last force sum, the
// status line of a solution that failed, the records of a flexibility level,
// and the judgement of a target-search trial. What an attempt does and what
// a step keeps or gives back belong to each solution and come in as
// callbacks.
#pragma once

#include <vector>

#include "pile/axfail.h"

namespace korva {

// How one step attempt ended: converged, failed (the step is halved), or
// stopped (a stop request or a fatal status in ISTAT ends the solution at
// once, writing nothing more).
enum class Attempt { Converged, Failed, Stop };

// Piles whose lateral solution did not close in the step attempt that ended
// the stepping, in pile order, and the load factor of that attempt (0: the
// stepping did not end so).
struct ClosureFailure {
  double level = 0.0;
  std::vector<int> piles;
};

// State of the stepping.
struct CapSteps {
  double TCUR = 0.0;           // load factor of the step being solved
  double DTCUR = 0.0;          // load-factor increment (a halved one stays halved)
  double TCONV = 0.0;          // load factor of the last converged step, 0 before any
  int ISTEP = 0;               // step number; a retried step keeps its number
  int ITER = 0;                // Newton iteration within the step attempt
  int NATT = 0;                // step attempts so far, retries included
  bool failed = false;         // the stepping ended short of the full load
  bool bounded = false;        // ... at the bound of MXLSTEP attempts
  AxialFailure axial;          // the last state refused for the piles' axial curves
  double TTRIED = 0.0;         // load factor of the last attempt,
  bool taken = true;           // ... which converged and was kept as the solution,
  bool diverged = false;       // ... or did not converge,
  bool capacityEnded = false;  // ... and ran into the group's axial capacity
  ClosureFailure unclosed;     // the piles without closure that ended the stepping
};

// An attempt that fails at once, on a singular system or a failed pile
// closure, counts as past the iteration limit: Failed.
Attempt failAtOnce(CapSteps& steps);

// The same for a system or an increment that is not finite, after its
// warning and with failure code KF_NONFINITE.
Attempt nonFiniteAtOnce(CapSteps& steps);

// What a solution does at the points where the plane and the
// three-dimensional stepping differ. state is the solution's working values,
// handed back to every call.
struct CapStepActions {
  void* state = nullptr;
  // Before every attempt: clear what the attempt sums up.
  void (*startStep)(void* state) = nullptr;
  // The Newton iteration of one attempt at the load factor TCUR.
  Attempt (*attempt)(void* state, int& ISTAT) = nullptr;
  // After a converged attempt: keep its state as the last converged one.
  void (*keepStep)(void* state) = nullptr;
  // After a failed attempt: back to the last converged state.
  void (*restoreStep)(void* state) = nullptr;
  // After a converged attempt: whether its state leaves piles beyond an end
  // of their axial curve (pilesPastAxialCurve), named in the failure. Such
  // a state is no solution: the attempt counts as failed. Null where the
  // solution takes every converged state (judgesAxialCurves false).
  bool (*pastAxialCurve)(void* state, AxialFailure& failure) = nullptr;
  // After an attempt that did not converge, before restoreStep: the
  // judgement of pilesDrivenPastAxialCurve from the last converged state
  // and the attempt's first Newton correction (zero where it made none).
  // Read only where pastAxialCurve is set.
  bool (*drivenPastAxialCurve)(void* state, AxialFailure& failure) = nullptr;
};

// Whether the step attempt at steps.TCUR, which did not converge, ran into
// the group's axial capacity: where its first correction drives piles to
// the ends of their curves (drivenPastAxialCurve), or, unless a pile did not
// close (KFAIL KF_NOCLOSE), where its last iterate left piles past an end
// that carries load (pastAxialCurve) and the converged state has piles to
// name. steps.axial then names the piles its first correction drives there
// (or the nearest), judged from the last converged state, never from the
// iterate. False where the solution takes every converged state (either
// callback null). Called before restoreStep.
bool divergedIntoCapacity(CapSteps& steps, const CapStepActions& act);

// The load raised from the first increment (FACINC, at most 1) in steps to
// the full load: every step numbered, SMFAC its load factor, its line on the
// runtime file, ITER 0, then the attempt. A converged step advances TCUR by
// DTCUR, the last one landing exactly on 1.0 (also where the summed
// increments fall short of it by round-off); a failed one is retried from
// TCONV with half the increment under the same number, as is a converged
// one whose state leaves piles beyond their axial curves (kept in
// steps.axial). A failed one ran into the group's axial capacity where its
// first correction drives piles to the ends of their curves, or, unless a
// pile did not close, where its last iterate left piles beyond an end that
// carries load; steps.axial then names the piles its first correction
// drives there (or nearest), judged from the last converged state, never
// from an iterate that diverged. The stepping ends at the full load, when
// an increment no longer moves the load factor, or (failed) when the half
// is below FACMIN or no longer moves the factor, with the non-convergence
// warning unless a singular or non-finite solution, or a converged state
// refused for the axial curves, ended it (where piles without closure ended
// it, they are named in steps.unclosed); also
// (failed and bounded) after MXLSTEP attempts, with a warning that names
// the attempts and the increment in use, and the
// converged steps standing as the solution (KFAIL cleared once a step has
// converged). False when the solution ends at once: an increment factor
// refused (ISTAT ST_FACINC or ST_FACMIN) or an attempt stopped.
bool loadSteps(CapSteps& steps, const CapStepActions& act, int& ISTAT);

// Whether a failure of the attempt in hand (at steps.TCUR with the
// increment steps.DTCUR) would end the stepping short of the full load: its
// increment cannot be halved any further (retryLevel), or the bound of
// MXLSTEP attempts comes with it.
bool lastChance(const CapSteps& steps);

// What follows the stepping.
enum class CapNext { Done, StiffnessPass, PrintPass };

// The outcome of the stepping of a solution of n cap components (3 plane,
// 6 three-dimensional), in this order: the pile warnings of the last force
// sum (axialCurve names the curve an axial head movement ran past; a warning
// fails a target-search trial), labelled with the load of their attempt
// where that attempt was not kept, and where it did not converge without
// the movements it carried beyond any use; where the stepping ended short
// after it refused a state for the piles' axial curves, the warning that
// the load exceeds the group's axial capacity; a solution that is not
// finite (U the displacement, F the pile-force sum); where piles without
// closure ended the stepping after a step had converged, the warning that
// names them (not where the same attempt ran into the axial capacity, the
// one ending then told), the converged steps then standing as the solution
// as where the cap does not converge; a pile failure code (status line 6,
// 7 or 8) or no converged step (status line 3), with the failure records of a
// flexibility level; a flexibility level's records with the load LOAD0
// (the full load) carried at TCONV; then, in the target search, FCAP = FTGT
// and UCAP = U, and a trial the search judges is taken (StiffnessPass) or
// refused (Done); otherwise the print pass.
CapNext capEnding(const CapSteps& steps, int n, const double* U, const double* F,
                  const double* LOAD0, const double* FTGT, const char* axialCurve, double FCAP[],
                  double UCAP[]);

// Whether the print pass folds the case into the envelopes and counts it: a
// trial of the target search that failed prints its results, but they are
// no result of the case.
bool printPassFolds();

}  // namespace korva
