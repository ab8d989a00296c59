// Stiffness estimation of the current case: which estimation point the cap
// solution is solving and the state of the target-deflection search. The
// analysis driver sets it; the cap solutions and the stiffness reports read
// it (and the cap solutions record the outcome of a target trial).
#pragma once

#include "model/table.h"

namespace korva {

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

}  // namespace korva
