// Headings of the foundation stiffness estimation of a load case: the title
// of a stiffness estimation and the heading of each cap degree of freedom of
// a flexibility estimation, with the skip of one the case does not load. Cap
// degrees of freedom: 3-D 1 X (vertical), 2 Y, 3 Z, 4-6 about X, Y, Z; plane
// 1 vertical, 2 horizontal, 3 rotation.
#pragma once

namespace korva {

// Title of a stiffness estimation (codes above 10) on the output results,
// output summary, results data and runtime files, and its basis line: IFLAG
// 0 based on the total applied load, else on a target deflection.
void STFHEAD(int IFLAG);
// Heading of cap DOF JDOF of a flexibility estimation (MODE EST_FLEX; other
// modes write nothing, ISKIP 0). When |LOAD(JDOF)| < 1.0E-12 the DOF is skipped,
// ISKIP 1: a note, for each of the NLEV levels the status pair with code 5
// ("SKIPPPED"), a placeholder record (the unit vector of JDOF) on the
// imposed-displacement work file and a results data row. ITYPE IANTYP, NDOF
// 3 or 6, LOAD the case's load at the cap origin.
void STFDOF(int MODE, int JDOF, int ITYPE, int NLEV, int NDOF, const double LOAD[6], int& ISKIP);

}  // namespace korva
