// Plate analysis of a flexible pile cap: reads the run list and the plate
// input deck, raises the load level from TINI to TEND in steps solved by
// Newton iterations on the plate with its pile springs (the increment halved
// after an attempt that fails), reports every converged step and evaluates
// the piles once more at the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pile/axfail.h"
#include "pile/closure.h"
#include "plate/pldata.h"
#include "plate/plinput.h"

namespace korva {

// How a plate run ended, for the warning of the cap solution.
struct PlateOutcome {
  int status = 0;      // 0, or the PLST_ code that ended the run short
  double level = 0.0;  // load level of the last converged step (TINI when none)
  // With PLST_FILES the file that could not be used; after a refused deck
  // the deck's name.
  std::string file;
  bool missing = false;           // with PLST_FILES: the plate input deck does not exist
  std::vector<std::string> diag;  // a refused deck: its diagnoses in words
  // A converged state refused because piles passed an end of their axial
  // curve (level 0: none was): the group's bearing or pull-out failure.
  AxialFailure axial;
};

// One plate run from the run list "kslab.dat" of the working directory:
// deck (record 2), listing (3), step-results file (4) and convergence log
// (5); the element data go to "fort3" and the debug trace to the listing's
// name with ".ptrc" in place of ".plst" (opened at the first plate run of a
// run, kept open to its end). A run that cannot open its files (or loses
// the records of one, a full disk: the file is named), refuses its deck,
// meets an element of no area, a pivot that fails (a plate the equations
// cannot hold) or a fatal pile status, or stops its load steps short of
// TEND returns that status; so does a stop request of the front end
// (PLST_STOP), polled at every iteration. An attempt whose correction is
// not finite, or runs away (moves a node by more than the plate's size or
// turns it by more than a radian), fails as one that does not converge and
// halves the increment; nothing that is not finite is written. Work storage
// that cannot be had ends the run with std::bad_alloc, as any allocation
// that fails. The files are closed and the work arrays freed in every case.
PlateOutcome PLANAL();

// The plate input deck read and checked as every plate run of the run will
// read it, without a load step: writes the run list (PLFILES), opens the
// plate files and reads the deck. Returns the status of the refusal, with
// the diagnoses in words (or the plate file that cannot be used); 0 for a
// deck the plate runs will take.
PlateOutcome PLDECKCHK();

// Reads the plate deck open on IUPDECK (the listing open on IUPLST): its
// head into PLCTL, the work arrays sized from its counts into A, then its
// sections (PLINPUT). Returns 0 or the status of the refusal.
int readDeck(DeckSource& in, std::unique_ptr<PlateArrays>& A);

// Whether the solutions behind the pile tangents of the plate's iteration
// ITER of a step (0 its first) close finely (PLRUN.TANFINE), from the
// step's increments so far in CLOSURE (their largest nodal translations,
// CLOSURE.increment) and the case's TOLPIL (PILETOL, length): at the first
// iteration, whose tangent at the last converged state carries the whole
// load increment, and from the first increment within ten times TOLPIL to
// the end of the step (CapStepClosure with AT_NOISE); at TOLPIL in between,
// where the corrections are far above the noise of such a tangent and fall
// as fast on it. Called once an iteration, in order.
bool plateTangentsFine(CapStepClosure& CLOSURE, int ITER, double PILETOL);

// Whether iteration ITER of an attempt (0 its first) solves its equations
// with the factor of the last iteration that formed one (FRSOLV's KEEP): a
// chord step, whose tangent is that of an earlier iterate of the step, from
// the third iteration on where the last correction fell to no more than
// kKeepFall of the one before it (LAST and BEFORE, their translation norms
// as solved, before a relaxation). Newton's corrections fall that fast
// once the tangent has settled, and a chord step with a tangent that close
// still cuts the next correction by about as much for a fraction of the
// cost of a factorisation of a large plate; as soon as a correction falls
// less, the next iteration forms a fresh factor. The first two iterations
// of an attempt always do: the first carries the whole load increment, the
// second the first change of the piles' tangents. A correction taken with a
// kept factor is tested for convergence as any other.
constexpr double kKeepFall = 0.1;
bool keepsFactor(int ITER, double LAST, double BEFORE);

// The Newton corrections of a plate step that swing back and forth about
// the step's solution: the tangent of a pile spring that moves by next to
// nothing (the sideways movement of a raft under a load spread over it,
// some 1E-10 m) may be half what the pile's force does there, and each
// correction overshoots the solution by nearly as much as it was off, so
// that they fall by a percent or two an iteration. Two corrections running
// whose translations point against each other (their cosine below
// -kTurn) and the later no less than kFall of the earlier have swung; from
// the second such pair running, the correction is taken at kRelax, the
// midpoint of the two states the step swings between, where the swing of
// the step's solution (an overshoot of the factor 2 - 0.015) is left at
// under a hundredth, and the steps that do not swing are left as they are.
struct PlateSwing {
  static constexpr double kTurn = 0.9;
  static constexpr double kFall = 0.5;
  static constexpr double kRelax = 0.5;

  int swings = 0;  // pairs of corrections running that swung

  // The correction in hand against the one before it in the attempt: DOT
  // the product of their translations, D and PREV their translation norms
  // (PREV 0: the first correction). True when it is taken at kRelax.
  bool relaxes(double DOT, double D, double PREV);
};

// The debug trace's name for the listing's name.
std::string traceName(const std::string& listing);

}  // namespace korva
