// Lines that the plane and the three-dimensional rigid-cap solutions write
// alike: the iteration log of the runtime file, the first record of the
// progress message, the vectors of the iteration trace file, the warnings of
// a singular tangent and of a cap that does not converge, the pile warnings
// copied from the warnings scratch file, the Table L heading, the cap rows of
// the results data file and the status line of the load reached.
#pragma once

#include <string>

#include "cap/capnum.h"

namespace korva {

// Runtime file: the heading of the iterations of one solution, the line of
// every load step, and the lines of one iteration (the MaxDsp line only when
// KALTOL is 1).
void capLogHeader();
void capStepLine(int ISTEP, double TCUR, double DTCUR);
void capIterationLog(int ITER, const CapMeasures& m);

// First record of the progress message of a cap iteration: the case (KIND 0)
// or combination (KIND 1) being solved and the thread counts.
std::string capProgressHead(int KIND);

// One line of the iteration trace file: the label, then n values in Ew.d.
void traceVector(const char* label, const double* v, int n, int w, int d);

// The tangent could not be inverted (output results and runtime files).
void singularWarning();
// The pile forces, the residual or the increment of an iteration is not a
// finite number (output results and runtime files).
void nonFiniteWarning();
// Status line of a solution that ends on a pile failure code: 6 no closure
// of a pile, 7 singular tangent, 8 a solution that is not finite (code the
// failure code KFAIL).
const char* pileFailStatus(int code);
// A solution whose n cap displacements U or pile-head force sums F are not
// all finite fails as one whose tangent is singular: the warning and KFAIL =
// KF_NONFINITE, unless a pile failure code already decides its outcome.
void nonFiniteCheck(const double* U, const double* F, int n);
// No step could be halved further: the iteration limit MAXITF in the warning.
void noConvergenceWarning();
// Piles beyond one end of an axial or torsional curve in the last force
// evaluation: the heading with the failure mode (output results and runtime
// files) and the two lines that explain it (output results file). KFAIL
// becomes KF_AXWARN.
void pileFailWarning(const std::string& mode, const std::string& line2, const std::string& line3);
// The three lines of every counted pile warning (NFBEAR, NFPULL, NFTORS), in
// file order, from the warnings scratch file to the output results file and
// the runtime file.
void copyPileWarnings();

// One block of the cap results on the summary scratch file: an empty line,
// the title, the column heading and a row of the n values.
void summaryBlock(const char* title, const std::string& heading, const double* v, int n);
// "* TABLE L *" heading of the cap results on channel iu.
void tableLHeading(int iu);
// Table L of the results data file: the n cap loads and n displacements at
// the origin.
void capResultsData(const double* LOADP, const double* U, int n);
// After the cap tables: the warning of a solution short of the full load
// (output results and summary files) and the status line 2 with the
// percentage reached, or the status line 1 at the full load.
void loadReachedStatus(double TCONV);
// Judgement of a trial of the target-deflection search (KTGT 1, KTGTST
// TGT_LAST, TGT_MORE or TGT_TOTAL) whose solution reached the controlled cap
// value v: SEVAL = v, and the trial line with v, SETGT and the error in per
// cent on the runtime file (not for TGT_TOTAL). TGT_LAST (the trial limit) is
// taken as it is; TGT_MORE only within TGTTOL per cent, KTGTST then
// TGT_ACCEPTED, else status line 10 and false (the driver tries the next
// factor); TGT_TOTAL is taken at once, KTGTST TGT_ACCEPTED. True when the
// trial is taken: its stiffness pass follows.
bool targetTrial(double v);
// The status line alone: 2 with the percentage reached when TCONV < 1.0, else
// 1 (a level of the flexibility estimation, which prints no results).
void reachedStatusLine(double TCONV);

}  // namespace korva
