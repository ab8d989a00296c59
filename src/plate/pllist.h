// Lines that the plate model writes on the files of a plate run: the
// failure records of the element routines and of the frontal solver, the
// reports of the deck checks, the copy of the rest of a refused deck, the
// points that lie in no element, the displacement, reaction and stress
// tables of the plate listing, the step-results file, the convergence log,
// the standard error stream and the debug trace. The numerical routines
// compute; these write. A line for a channel that is not open goes nowhere.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/table.h"

namespace korva {

// Zero or negative area of element IELEM (JACOB2), on the plate listing.
void wrJacobFail(int IELEM);
// Zero or NaN pivot of global variable IVAR (FRSOLV), on the plate listing.
void wrPivotFail(int IVAR, double PIVOT);
// The plate equations of the current iteration (run state: step number and
// the iteration under way) had N negative pivots, on the plate listing.
void wrNegativePivots(int N);
// The frontal solver cannot go on: its work storage is not available, or its
// data hold what the mesh check refuses (a node number outside 1..NPOIN, a
// front wider than MAXFRW, an element of more than nine nodes). WHAT names it.
void wrSolverFault(std::string_view WHAT);

// One diagnosis of CHECK1 (error number IERR), on the convergence log, the
// plate listing and the standard error stream.
void wrCheck1Diag(int IERR);
// CHECK2: a node that no element holds; the largest front width; one
// diagnosis with its count.
void wrNeverAppears(int NODE);
void wrFrontWidth(int W);
void wrCheck2Diag(int IERR, int COUNT);
// After a refused deck: the heading, then every remaining line of the plate
// deck (channel IUPDECK) behind five blanks, each shown as 80 characters;
// FIRST, when given, is a line already read that comes first, and HELD are
// lines already read, in their order.
void copyDeckRest(const std::string* FIRST = nullptr);
void copyDeckRest(const std::vector<std::string>& HELD);

// The diagnoses of the deck checks written since clearPlateDiagnoses, each
// in words that say what is wrong with which record or count (CHECK1 and
// CHECK2 by their error numbers, with the values or counts): what the run
// reports of a plate deck it refuses.
const std::vector<std::string>& plateDiagnoses();
void clearPlateDiagnoses();
// A real value in the words of a diagnosis: G13.5 without its blanks, or
// with DIGITS significant digits in place of 5.
std::string numText(double V, int DIGITS = 5);

// Names on the plate listing every point of one kind of point data (KIND:
// "CONCENTRATED LOAD", "CONCENTRATED STIFFNESS", "PILE SPRING") that the
// point locator found in no element (element number 0), with its x, y;
// located points are passed over.
void LOCRPT(std::string_view KIND, int N, const Tab2<double>& POS, const Tab1<int>& IEL);

// ---- Plate listing and deck reader ---------------------------------------
// NBLANK empty lines, then the lines.
void wrHeading(std::initializer_list<std::string> LINES, int NBLANK);
void wrListing(std::string_view TEXT);
// A refused plate deck or entry: " *** DIAGNOSIS BY PLINPUT: " and the text,
// on the convergence log, the listing and the standard error stream.
void wrDeckDiag(std::string_view TEXT);
// The response of pile IPILE ended with the fatal status ISTAT.
void wrPileFatal(int IPILE, int ISTAT);

// Displacements and reactions of every node after a converged step, headed
// by the step number and its load level (run state).
void PLDISP(const Tab1<double>& ASDIS, const Tab1<double>& TREAC);

// Stress tables of a converged step: the heading, the line of each element
// (its label), the row of each integration point (number, x, y, the eight
// resultants), and the extreme values with the element labels and point
// numbers where they occur.
void wrStressHeading();
void wrStressElement(int LABEL);
void wrStressPoint(int G, double X, double Y, const double R[8]);
struct StressExtremes {
  double vmax[8], vmin[8];
  int emax[8], emin[8], gmax[8], gmin[8];
};
void wrStressExtremes(const StressExtremes& X);
// Step block of the step-results file (its heading at the first step): the
// label, six displacements and eight averaged resultants of every node.
void wrStepResults(const Tab1<int>& NLABL, const Tab1<double>& ASDIS, const Tab2<double>& STRSN);
// The record that closes the step-results file.
void wrStepEnd();

// ---- Load stepping: standard error stream, convergence log, debug trace --
void wrStepLine();
void wrIterLines(double ERR1, double D, double U, double RHS, double ERR2, double R, double RU,
                 double RRHS);
void wrMinIncrement();
// The attempts of one plate run passed their limit.
void wrTooManySteps(int LIMIT);

// ---- Debug trace -------------------------------------------------------------
// Free-format record "ITER = " ITER (and the step number when STEP > 0).
void wrTraceIter(int ITER, int STEP);
// Free-format record of a text.
void wrTraceText(std::string_view TEXT);
// The trace record of a vector (TAG and six values) and that of row I of a
// 6 x 6 matrix stored by columns (TAG, I and the row's six values), without
// the line end, appended to OUT: for the pile loops, whose piles format
// their records side by side, into text that keeps its storage from one
// iteration to the next, and write them later in the order of the trace.
void appendTraceVec(std::string& OUT, const char* TAG, const double V[6]);
void appendTraceRow(std::string& OUT, const char* TAG, const double M[36], int I);
// Records formatted earlier, each ended by a line end, in their order.
void wrTraceRecords(std::string_view TEXT);
// TITLE, then one row per node of V (plus W when given).
void wrTraceNodal(const char* TITLE, const Tab1<double>& V, const Tab1<double>* W = nullptr);

}  // namespace korva
