// Per-case p-y set-up of a pile. Of everything a p-y model does at a node,
// only the curve read at the node's deflection changes from one iteration of
// the pile solution to the next: the section diameter, the soil values at
// the node (strength, strain at 50 %, average unit weight above the node,
// friction angle, subgrade modulus), the equivalent depth and the curve
// constants derived from them (pu, y50, transition depth, wedge terms) depend
// on depth and on the case's loading alone. PYSETUP works them out once per
// case, visiting the nodes in the order the models visit them, and keeps one
// entry per node evaluation; PYEVAL then replays the entries at every
// iteration, reading only the curve at the node's deflection, with results
// identical to a full evaluation.
//
// Contract of PYSETUP(IPILE, ISTAT):
// - Caller: the node set-up of every pile solution of the analysis
//   (setUpPileNodes of pile/node2d.h, called by NODE2D for the plane
//   pile and by NODE for the three-dimensional one), inside the pile loop on
//   the pile's own thread, right after the pile's node layout (XNODE,
//   LAYNOD1, LAYNOD2) and only while ISTAT is 0; with the case's loading set
//   (KSTATIC, NCYCLE after PYNCYCLE) and the analysis modes (KPYMODE
//   PYMODE_ANALYSIS, KPLPAS PLPAS_OFF, KPYGEN and KCAPPY 0). In any other
//   mode, for a pile on its own user curve set and for a pile reaching a
//   layer of user curves (soil code 5, which reports at every call) it keeps
//   nothing.
// - On the way it does what the pile's first p-y evaluation of the case did
//   that depends on depth only: REFGROUND(IPILE), ULTACC(L, IPILE), ZEQ0 where
//   still due, and the soil look-ups' and model checks' messages and ISTAT.
//   A set-up that sets ISTAT keeps nothing.
// - It holds, per pile slot: the property it was made for and, for every node
//   evaluation in the models' order (cap pass, layers, nodes, then the nodes
//   at or above the ground surface), the node, its pass, its TABLE J1 factors
//   and the model's curve constants (an entry of soil/pyentry.h, which
//   carries the model's routine that reads it: the set-up reaches the models
//   only through the table's full evaluation and these entries, and names
//   none of them). It holds no deflection, no soil movement
//   and no group multiplier: PFAC and YFAC of the pile are read at each
//   evaluation, so one set-up serves whichever multipliers the solver applies
//   and both planes of a three-dimensional pile evaluated at the resultant
//   deflection sqrt(y^2 + z^2) with the soil movements SMY, SMZ.
// - Reader: PYEVAL, for pile IPILE and property KPROP = IPROP(IPILE), in the
//   analysis modes and in the case scope in which the set-up was made. In any
//   other case PYEVAL evaluates the models in full. The set-up outlives no
//   case scope and no run (reset hook).
// - Case scope: the analysis driver opens one per load case and combination
//   (pyNewCase, after the case's loading is set). Within it a pile set up once
//   keeps its node layout and its set-up for every later solution of the
//   case (pySetUpKept). Outside any scope (a pile solved on its own, tests,
//   benchmarks) a set-up serves until the pile's next PYSETUP.
#pragma once

#include "soil/pynode.h"

namespace korva {

void PYSETUP(int IPILE, int& ISTAT);

// Opens a new case scope: every pile's set-up is out of date.
void pyNewCase();
// True when pile IPILE was set up within the current case scope.
bool pySetUpKept(int IPILE);
// Drops the set-up of pile IPILE (its node layout was changed).
void pyDropSetUp(int IPILE);
// True when PYEVAL may replay the set-up of pile IPILE for property KPROP.
bool pySetUpServes(int IPILE, int KPROP);
// The replay: every entry of the set-up evaluated at the deflections Y.
void pyReplay(int IPILE, const NodeArray& Y, NodeArray& ES, const NodeArray& SMY,
              const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);

}  // namespace korva
