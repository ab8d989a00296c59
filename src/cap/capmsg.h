// Lines that the plane and the three-dimensional rigid-cap solutions write
// alike, or with a difference passed as an argument: the iteration log of
// the runtime file, the progress message, the iteration trace file, the
// warnings of a singular tangent, of a solution that is not finite and of a
// cap that does not converge, the pile warnings with the records copied from
// the warnings scratch file, the Table L and Table M headings, the iteration
// count, the cap rows of the results data file and the status lines.
#pragma once

#include <string>
#include <vector>

#include "cap/capnum.h"
#include "pile/axfail.h"

namespace korva {

// Runtime file: the heading of the iterations of one solution, the line of
// every load step, and the lines of one iteration (the MaxDsp line only when
// KALTOL is 1).
void capLogHeader();
void capStepLine(int ISTEP, double TCUR, double DTCUR);
// A step whose corrections cycled to the iteration limit is solved again at
// the same load with its corrections damped: the line that says so, then
// the step's line again.
void capDampedRetryLine(int ISTEP, double TCUR, double DTCUR);
// A step at its iteration limit, whose failure would end the stepping, that
// stands at the iterate of iteration ITER, whose correction lies within the
// resolution of the pile solutions measured there (RESOLUTION, length at the
// farthest head) where TOLCAP and the piles' noise would not take it.
void capResolutionStandLine(int ITER, double RESOLUTION);
void capIterationLog(int ITER, const CapMeasures& m);

// Iteration trace file. One line: the label, then n values in Ew.d. The
// plane solution traces in E18.10, the three-dimensional one in E13.5.
void traceVector(const char* label, const double* v, int n, int w, int d);
// The head of an iteration: an empty record and the iteration number.
void traceIterationHead(int ITER);
// The n rows of the tangent K (n x n, by columns) as assembled: "SS  ", the
// row number and its n values.
void traceTangent(const double* K, int n, int w, int d);
// After the update, n values each: the increment DU, the residual R, the
// sum of the step's increments DUSTEP, the displacement U, the applied load
// FV and the pile-force sum F.
void traceUpdate(const double* DU, const double* R, const double* DUSTEP, const double* U,
                 const double* FV, const double* F, int n, int w, int d);
// The same in point mode, n values each (the cap values, then the
// constraint rows): the solution DDUV of the point system, its right side
// DFUV, the step's sum UDUV, the running total DUV, DFUV again and the
// companion vector RUV.
void tracePointUpdate(const double* DDUV, const double* DFUV, const double* UDUV, const double* DUV,
                      const double* RUV, int n, int w, int d);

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
// The stepping ended on piles whose lateral solution did not close at the
// load factor level (piles, in pile order), after steps had converged: the
// level, the piles, and that the results are those of the furthest load at
// which every pile closed (output results and runtime files).
void pileClosureWarning(double level, const std::vector<int>& piles);
// The stepping met its bound of attempts: NATT attempts made, the increment
// DTCUR in use (a fraction of the load), and what the user may raise to
// reach the full load in fewer attempts.
void attemptBoundWarning(int NATT, double DTCUR);
// Around the pile-force sum of an iteration, the only one that writes the
// pile warnings and counts the piles beyond their curves: the warnings
// scratch file emptied and open, KWRNAX 1; then written out and left open
// for the next pass, KWRNAX 0.
void beginWarningPass();
void endWarningPass();
// Warnings of the last force sum, each when its count is positive: bearing
// (NFBEAR) and pull-out (NFPULL), whose explanation names the axial curve
// axialCurve ("LOAD-SETTLEMENT CURVE" in a plane analysis, "AXIAL
// LOAD-DISPLACEMENT CURVE" in a three-dimensional one), and torsion
// (NFTORS, three-dimensional piles only); the heading with the failure mode
// on the output results and runtime files, the explanation on the output
// results file, then the counted pile warning records copied. KFAIL becomes
// KF_AXWARN when any is written; returns whether any was. TTRIED >= 0: the
// force sum was that of a step at the load factor TTRIED that is no
// solution (failed or refused), and a warning first says so, since the
// results printed are not of that state. diverged: that step did not
// converge, and its records' movements beyond any use are shown as such.
// ending: the piles that the warning of the group's axial capacity names
// next (null where none follows); where the step did not converge and a
// record names what that warning does not (a pile in another end, or a
// twist), the one line that the step did not converge and the failure is
// named below stands for the warnings and records (KFAIL KF_AXWARN all the
// same).
bool capPileWarnings(const char* axialCurve, double TTRIED = -1.0, bool diverged = false,
                     const AxialFailure* ending = nullptr);
// The three lines of every counted pile warning (NFBEAR, NFPULL, NFTORS), in
// file order, from the warnings scratch file to the output results file and
// the runtime file. diverged: the records are of an iterate that diverged,
// and a movement (or twist) the warning pass found beyond any use
// (warnedBeyondUse, pile/axhead.h) is written as "DIVERGED" in its field.
void copyPileWarnings(bool diverged = false);

// One block of the cap results on the summary scratch file: an empty line,
// the title, the column heading and a row of the n values, then note on the
// same row.
void summaryBlock(const char* title, const std::string& heading, const double* v, int n,
                  const std::string& note = "");
// "* TABLE L *" heading of the cap results on channel iu.
void tableLHeading(int iu);
// The iteration count of the last attempt on the output results and runtime
// files. plane: the plane results name it "NUMBER OF ITERATIONS" in three
// digits, the three-dimensional ones "NUMBER OF GLOBAL ITERATIONS" in four,
// as both runtime files do.
void iterationCount(int ITER, bool plane);
// "* TABLE M *" heading of the pile results, output results and summary
// files.
void pileTableHeadings();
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
