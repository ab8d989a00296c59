// Equivalent stiffness of the whole foundation at the cap origin at one point
// of a stiffness estimation (CAPTSTF): the sum over the piles of each
// pile's head stiffness carried from its pile axes to the cap origin, and
// the report of the point.
//
//   CAPTSTF(ISTAT, KAXIAL, NLEV, IPOINT, FACTOR, FCAP, UCAP, K): K, 6 x 6 by
//   columns, the stiffness at the cap origin (3-D: forces and moments along
//   and about X, Y, Z per unit translation and rotation; plane: the leading
//   3 x 3 block, vertical, horizontal, rotation), the rest zero. KAXIAL 1
//   includes the axial-load terms of the pile elements. NLEV, the level
//   count, IPOINT the point, FACTOR its level, FCAP and UCAP the cap load and
//   displacement its solution reached are handed to the point report. Writes
//   the pile count and every pile's block on the pile stiffness data file,
//   the matrix on the stiffness iteration listing, the output results and
//   summary files and the results data file. ISTAT is handed to the piles
//   and never changed. The piles run in the one parallel pile loop
//   (io/pileloop.h), their blocks kept and their contributions summed in
//   pile order, so K and the reports do not depend on the thread count.
#pragma once

#include "model/table.h"

namespace korva {

void CAPTSTF(int& ISTAT, int KAXIAL, int NLEV, int IPOINT, double FACTOR, const double FCAP[6],
             const double UCAP[6], double K[36]);

// Report of an estimation point: the point line, the target line (STFTGT)
// and the cap load FCAP and displacement UCAP at the origin on the output
// results and summary files and the results data file. NLEVS level count,
// ITYPE IANTYP (2 plane: three components), NPT the point, FACT its level,
// SCOMP and STARG the computed and target value of the controlled component
// (length or rad), VAL the case's stiffness values (STFVAL).
void STFPNT(int NLEVS, int ITYPE, int NPT, double FACT, double SCOMP, double STARG,
            const Tab1<double>& VAL, const double FCAP[6], const double UCAP[6]);
// The target line on channel IU, for an estimation based on a target
// deflection (VAL(NLEVS + 1) not 0.0): the controlled component
// VAL(NLEVS + 2), its target and its computed value.
void STFTGT(int IU, int NLEVS, int ITYPE, double SCOMP, double STARG, const Tab1<double>& VAL);

}  // namespace korva
