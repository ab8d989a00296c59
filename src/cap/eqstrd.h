// Reader of the stiffness output file: the equivalent stiffnesses of every
// pile that the last cap solution's stiffness pass wrote, read back for the
// pile-head condensation of the stiffness estimation. One reader serves the
// plane and the three-dimensional layouts.
#pragma once

namespace korva {

// Opens the stiffness output file (channel IUEQST, FNEQST), reads it from the
// beginning and closes it; fills PTRD and SPRNR (model/analysis.h) for the
// piles 1..NPILES. The file holds a header (the case line, the matrix title
// and its rows: 2 + 6 lines in a 3-D analysis, 2 + 3 in a plane one), then
// one block per pile in pile order: two title rows, the head row (fields of
// 17 columns: axial head force, axial stiffness and, in 3-D, torsional
// stiffness), a title row, the increment h in columns 7-22, and one row per
// node with its soil stiffness per length in columns 23-39 (3-D: also
// 40-56, the larger of the two taken). Node springs are weighted by the
// length each node stands for: h/2 at the head and the tip, h between. A
// plane file leaves PTRD(., PTRDKTOR) as it was.
//
// A file that cannot be read, ends before the blocks of all piles or holds a
// field that is not a number gives a warning on the output results file and
// the runtime file, and zeros in every value the read would have filled.
void EQSTRD();

}  // namespace korva
