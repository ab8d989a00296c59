// Analysis driver: every load case and combination through the rigid-cap
// solution, the stiffness-estimation points of a case, the envelopes.
//
// The estimation state below is set by the driver and read by the cap
// solutions. Cap vectors have six components (1 vertical along X, positive
// downward, 2 along Y, 3 along Z, 4-6 rotations or moments about X, Y, Z);
// a plane solution takes three (vertical, horizontal, rotation).
#pragma once

#include "model/table.h"

namespace korva {

// The analysis stage of a run, after the input echo: every load case and
// combination, the envelopes and the curve output; PYFLAG is the request to
// print generated p-y curves, held back while the cases run. Called with
// ISTAT 0; leaves the status of the analysis in it.
void ANLDRV(int& PYFLAG, int& ISTAT);

// ---- Stiffness estimation of the current case -----------------------------------
constexpr int MXTGTH = 20;  // pairs of the target-search history

extern int NESTPT;   // points of the case: 1 without estimation; the last is the total load
extern int IDOF;     // current point: DOF loaded (codes 1-10), level (codes > 10), NESTPT
extern int NREC;     // level within a per-DOF point, or trial within a level point
extern int ESTMODE;  // 2 while a per-DOF point is solved, else 0
extern int KTGT;     // 1 while a level point is solved, else 0
// State of a level-point trial: 2 more trials follow, 1 last allowed trial,
// 3 single trial of the total-load method, 0 single trial of the target
// method; after the solution 0 accepted, -1 failed.
extern int KTGTST;
extern int KTGTDOF;           // controlled cap component (plane: rotation is 3)
extern int KTGTONE;           // nonzero: a trial factor scales only the controlled component
extern double TGTFAC;         // factor of the current trial
extern double SETGT;          // target value of the controlled component, length or rad
extern double SEVAL;          // value of the controlled component the last solution reached
extern double TGTTOL;         // tolerance of the search, per cent
extern int NTGTH;             // pairs in the search history
extern Tab1<double> TGTHVAL;  // (20) controlled value reached by each trial
extern Tab1<double> TGTHFAC;  // (20) factor of each trial
extern double TGTV1, TGTF1;   // the first pair recorded in the case's search

// Next trial factor of the target-deflection search into TGTFAC, from
// SETGT and the history NTGTH, TGTHVAL, TGTHFAC, in the plane and the
// three-dimensional analysis alike: 0 for an empty history (the case's
// search starts unloaded); with one pair the factor scaled to the target
// (1.0 when the value is within 1.0E-4 of 0); with more the history is
// sorted by factor (the newest pair moved into place, behind earlier pairs
// of an equal factor) and the factor interpolated between the pairs that
// bracket SETGT, or extrapolated from the two at the nearer end. Two pairs
// of one value give no slope: the middle of their factors.
void TRIALF();

// ---- Routines of other subsystems that the driver and the cap solutions call.
// (The cap solutions are in foundation/capsol2d.h and foundation/capsol.h,
// the result writers ENVEWR and ENVEWR2D and the envelope clearings in
// results/envewr.h, results/envewr2d.h and model/envelope.h.)

// Foundation stiffness estimation reports, defined in src/stiffness/ (the
// layer above this one, so they are declared here, where the driver calls
// them). Cap degrees of freedom: 3-D 1 X (vertical), 2 Y, 3 Z, 4-6 about X,
// Y, Z; plane 1 vertical, 2 horizontal, 3 rotation.
//
// Title of a stiffness estimation (codes above 10) on the output results,
// output summary, results data and runtime files, and its basis line: IFLAG
// 0 based on the total applied load, else on a target deflection.
void STFHEAD(int IFLAG);
// Heading of cap DOF JDOF of a flexibility estimation (MODE 2; other modes
// write nothing, ISKIP 0). When |LOAD(JDOF)| < 1.0E-12 the DOF is skipped,
// ISKIP 1: a note, for each of the NLEV levels the status pair with code 5
// ("SKIPPPED"), a placeholder record (the unit vector of JDOF) on the
// imposed-displacement work file and a results data row. ITYPE IANTYP, NDOF
// 3 or 6, LOAD the case's load at the cap origin.
void STFDOF(int MODE, int JDOF, int ITYPE, int NLEV, int NDOF, const double LOAD[6], int& ISKIP);
// Flexibility curves of DOF JDOF after its NRECS level runs (MODE 2; any
// other mode returns at once): the load-displacement curve of the cap and the
// displacements per unit load, from the imposed-load work file, on the
// output results, summary and results data files. KOPEN, the driver's flag
// that the file is open: 0 on return, the file closed.
void FLXCURV(int MODE, int JDOF, int NRECS, int ITYPE, int NDOF, int& KOPEN);
// Cap stiffness tables of a flexibility estimation (MODE 1; other values
// return at once): for each of the NLEV levels the flexibility matrix from
// the imposed-displacement work file, read from its first record, inverted
// (leading dimension LDIM) and printed in full, or its diagonal when OPT2 is
// 1; VAL the level factors. A placeholder column is warned; a singular level
// or a file ending early is warned and printed as zeros.
void STFTAB(int MODE, int OPT2, int NLEV, int NDOF, int LDIM, const Tab1<double>& VAL);
// Equivalent stiffness K (6 x 6 by columns) of the foundation at the cap
// origin at point IPOINT of a stiffness estimation, and its reports (see
// stiffness/captstf.h).
void CAPTSTF(int& ISTAT, int KAXIAL, int NLEV, int IPOINT, double FACTOR, const double FCAP[6],
             const double UCAP[6], double K[36]);

}  // namespace korva
