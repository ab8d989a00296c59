// Pieces shared by the stiffness-estimation reports: the row prefix of their
// tables, the names of the cap degrees of freedom, and the read of a cap
// response record from a work file.
//
// Cap degrees of freedom at the origin: 3-D 1 X (vertical), 2 Y, 3 Z, 4-6
// rotations (moments) about X, Y, Z; plane 1 vertical, 2 horizontal, 3
// rotation (moment).
#pragma once

#include <string>

namespace korva {

// (5X,I5,2X,\): 5 blanks and n in 5 columns, 2 blanks, the record left open.
void rowStart(int iu, int n);

// Title "* PILE CAP STIFFNESS ESTIMATION *" after two blank lines on the
// output results and summary files, on the results data file, and on the
// runtime file (after a blank line when runtimeBlank), which is flushed. The
// stiffness estimation and the stiffness tables of a flexibility estimation
// open with it.
void estimationTitle(bool runtimeBlank);

// Name of cap degree of freedom j (1..6) in the estimation headings:
// "FORCE X" .. "MOMENT Z"; in a plane analysis (plane true) DOF 3 is
// "MOMENT Z". Empty outside 1..6.
std::string capDofName(int j, bool plane);

// Reads the record number N and n reals (at most 7) into v from the next
// record of work file iu, free format (io/listread.h). False, with N and v
// untouched, when the file ends first or a value is not a number of its kind.
bool readResponseRecord(int iu, int& N, double* v, int n);

}  // namespace korva
