// Report lines of the three-dimensional rigid-cap solution: the pile
// warnings at the end of the load steps, the progress message and the
// iteration trace, and the case results (reduction factors, the tables of
// the specified point and of the cap origin, the iteration count, the summary
// scratch records, the passive resistance of an embedded cap, the piles left
// without results by the print pass).
//
// Cap vectors have six components at the cap origin: translations along X
// (vertical, positive downward), Y and Z (length), rotations about X, Y and
// Z (rad); loads in the same order (forces, then moments).
#pragma once

#include "model/table.h"

namespace korva {

// Rows of the p-multipliers P and y-multipliers Y of the piles 1..NPILES on
// channel iu: pile number, P, Y.
void factorRows(int iu, const Tab1<double>& P, const Tab1<double>& Y);

// Warnings of the last pile-force sum: bearing, pull-out and torsion, each
// when its counter (NFBEAR, NFPULL, NFTORS) is positive, then the counted
// pile warning records. KFAIL becomes KF_AXWARN when any is written; returns
// whether any was.
bool capWarnings3D();

// Progress message of a cap iteration: KIND 0 a load case, 1 a combination;
// the point form with IDOF and NREC while a stiffness-estimation point other
// than the total load is solved.
void capProgress3D(int KIND, int ISTEP, double TCUR, int ITER);

// Iteration trace file: the iteration number and the six rows of the
// tangent K (6 x 6, by columns) as assembled.
void traceTangent3D(int ITER, const double K[36]);

// Reduction factors of closely spaced piles combined in the last iteration
// (PFAC, YFAC of every pile), on the output results and summary files.
void reductionFactorTable();

// Tables of the point where displacements or loads are specified, on channel
// iu: its coordinates XYZ, the loads FD and displacements UD there. C1 and C2
// mark the given loads and displacements ("*"); nullptr writes the tables
// without marks (the output summary file).
void pointTables3D(int iu, const double XYZ[3], const double FD[6], const double UD[6],
                   const char C1[6], const char C2[6]);
// Load and displacement of the cap at the origin, on channel iu.
void originTables3D(int iu, const double LOADP[6], const double U[6]);
// Iteration count of the last step on the output results and runtime files.
void iterationCount3D(int ITER);
// The cap's load and displacement on the summary scratch file.
void summaryScratch3D(const double LOADP[6], const double U[6]);
// Passive resistance of the embedded cap, on the output results and summary
// files: the forces along Y and Z (PY, PZ, magnitudes) and the X of their
// line of action POS (length, converted for display).
void passiveTable3D(double PY, double PZ, double POS);
// A pile whose lateral solution did not close in the print pass (its tables
// show zeros) or in the stiffness pass (its equivalent stiffnesses are
// zeros), on the output results and runtime files.
void printPassWarning(int IPILE, bool stiffnessPass);

}  // namespace korva
