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
extern int ESTMODE;  // EST_FLEX while a per-DOF point is solved, else EST_NONE
extern int KTGT;     // 1 while a level point is solved, else 0
// State of a level-point trial, set before the solution: TGT_MORE, TGT_LAST,
// TGT_TOTAL or TGT_SINGLE. The solution sets TGT_FAILED when it fails, and
// TGT_ACCEPTED when a TGT_MORE trial meets the target or a TGT_TOTAL trial is
// taken; any other state stays as it was.
extern int KTGTST;
// Values of ESTMODE and KTGTST.
constexpr int EST_NONE = 0;      // no per-DOF point
constexpr int EST_FLEX = 2;      // a per-DOF point of the flexibility estimation
constexpr int TGT_MORE = 2;      // a trial after which more may follow
constexpr int TGT_LAST = 1;      // the last trial the search may make
constexpr int TGT_TOTAL = 3;     // the single trial of the total-load method
constexpr int TGT_SINGLE = 0;    // the single trial of the target method
constexpr int TGT_ACCEPTED = 0;  // after the solution: the trial is taken
constexpr int TGT_FAILED = -1;   // after the solution: the trial failed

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
