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

// The debug trace's name for the listing's name.
std::string traceName(const std::string& listing);

}  // namespace korva
