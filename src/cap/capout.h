// Report lines of the rigid-cap solutions whose layouts differ between the
// plane analysis (the ...2D writers) and the three-dimensional one (...3D):
// the tables of the cap origin, the summary scratch records and the passive
// resistance of an embedded cap; and of the three-dimensional solution
// alone, the reduction factors, the tables of the specified point and the
// piles left without results by the print pass.
//
// Plane cap vectors: 1 vertical (along X, positive downward), 2 horizontal
// (along Y), 3 rotation in the X-Y plane (rad); loads in the same order
// (vertical force, horizontal force, moment). Three-dimensional ones have
// six components at the cap origin: translations along X (vertical,
// positive downward), Y and Z (length), rotations about X, Y and Z (rad);
// loads in the same order (forces, then moments).
#pragma once

#include "model/table.h"

namespace korva {

// Rows of the p-multipliers P and y-multipliers Y of the piles 1..NPILES on
// channel iu: pile number, P, Y.
void factorRows(int iu, const Tab1<double>& P, const Tab1<double>& Y);

// Load LOADP and displacement U of the plane cap at the origin, on channel
// iu.
void originTables2D(int iu, const double LOADP[3], const double U[3]);
// The plane cap's load and displacement on the summary scratch file, the
// load row marked with its share of the case's load where the case ended
// short of it (TCONV < 1).
void summaryScratch2D(const double LOADP[3], const double U[3], double TCONV);
// Passive resistance of the embedded plane cap, on the output results and
// summary files: the signed force PASSH and the X of its line of action
// PASSX (in the length unit of the input, not converted).
void passiveTable2D(double PASSH, double PASSX);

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
// The cap's load and displacement on the summary scratch file, the load row
// marked as the plane's (summaryScratch2D).
void summaryScratch3D(const double LOADP[6], const double U[6], double TCONV);
// Passive resistance of the embedded cap, on the output results and summary
// files: the forces along Y and Z (PY, PZ, magnitudes) and the X of their
// line of action POS (length, converted for display).
void passiveTable3D(double PY, double PZ, double POS);
// A pile whose lateral solution did not close in the print pass (its tables
// show zeros) or in the stiffness pass (its equivalent stiffnesses are
// zeros), on the output results and runtime files.
void printPassWarning(int IPILE, bool stiffnessPass);

}  // namespace korva
