// Extreme-value tables of one result set on the output summary file: every
// pile's rows read back from the envelope scratch file, then for each column
// the extreme over the piles and the first pile (block ordinal) holding it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "io/files.h"
#include "model/sizes.h"
#include "results/pntables.h"

namespace korva {

// Running extremes of up to 25 columns over the pile blocks.
struct Extremes {
  std::array<double, NQUANT> VMIN{}, VMAX{};
  std::array<int, NQUANT> IMINLOC{}, IMAXLOC{};
};

// Folds row VAL(1..N) of pile block IREC: block 1 starts the extremes; later
// blocks replace an extreme only when strictly beyond it, so of equal values
// the first pile keeps the location and a NaN never replaces a number.
void MINMAXLOC(int IREC, int N, Extremes& E, const double* VAL);

// The six plane tables: pile tops in the structural axes (displacements,
// reactions with the stress), in the pile axes, then the minima and the
// maxima along the piles with the columns flagged in IPFLAG.
void EXTWR2D(int NP, const PrintFlags& IPFLAG);
// One plane table: ISET 1 structural axes, 2 pile axes (ITAB 1
// displacements, 2 reactions), 3 along the piles (ITAB 1 minima, 2 maxima).
void EXTTAB2D(int ISET, int ITAB, int NP, const PrintFlags& IPFLAG);

// The seven three-dimensional tables: pile tops in the structural axes
// (displacements and rotations, forces and moments), in the pile axes (the
// same, then the head stress alone), then the minima and the maxima along
// the piles with the columns flagged in IPFLAG.
void EXTWR(int NP, const PrintFlags& IPFLAG);
// One three-dimensional table: ISET 1 structural axes, 2 pile axes (ITAB 1
// displacements, 2 reactions, 3 the stress), 3 along the piles (ITAB 1
// minima, 2 maxima).
void EXTTAB(int ISET, int ITAB, int NP, const PrintFlags& IPFLAG);

// Title block of a coordinate system on channel iu, the same on the output
// results file and over the extreme tables: two empty lines, the title and
// 39 dashes under it, one empty line.
void axesTitle(int iu, std::string_view title);

// The tables of EXTWR2D (Plane) or EXTWR (Space) read back a pile block at a
// time, in the result writer's pile loop, from the records each pile sends
// to the envelope scratch file, while they are at hand, instead of from the
// whole file after the loop; the same rows, stops and extremes.
// beginBlockRows before the loop; blockRowsOf(IREC, records) from the loop
// (any thread, each block once) with pile block IREC's records as written:
// false, and nothing kept, unless they are whole records and as many as a
// block holds (EXTWR2D or EXTWR must then read the file); writeBlockRows
// after the loop, with every block read back.
enum class ExtremeForm { Plane, Space };
void beginBlockRows(ExtremeForm form, int NP, const PrintFlags& IPFLAG);
bool blockRowsOf(int IREC, std::string_view records);
void writeBlockRows();

}  // namespace korva
