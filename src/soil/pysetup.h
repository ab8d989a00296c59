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
//   and the model's curve constants. It holds no deflection, no soil movement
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

#include "soil/py_liqsand.h"
#include "soil/py_sand.h"
#include "soil/py_silt.h"
#include "soil/py_softclay.h"
#include "soil/py_stiffclay.h"
#include "soil/py_subgrade.h"
#include "soil/py_weakrock.h"
#include "soil/pyeval.h"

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

// ---- Entries: what the models hand to the set-up ----------------------------

// The curve of a node evaluation; Ground marks a node at or above the ground
// surface, which only has ES set to 0.
enum class PyKind : unsigned char {
  Ground,
  SoftClay,
  StiffWater,
  StiffClay,
  Sand,
  ApiSand,
  Silt,
  Subgrade,
  WeakRock,
  LiqSand
};

union PyCurve {
  SoftClayCurve soft;
  StiffWaterCurve water;
  StiffClayCurve stiff;
  SandCurve sand;
  ApiSandCurve api;
  SiltCurve silt;
  SubgradeCurve sub;
  WeakRockCurve rock;
  LiqSandCurve liq;
  PyCurve() : soft() {}
};

struct PyEntry {
  PyNode nd;  // node, pass and TABLE J1 factors; the soil movement is set at each evaluation
  PyKind kind = PyKind::Ground;
  PyCurve cv;

  PyEntry() = default;
  PyEntry(const PyNode& n, const SoftClayCurve& c) : nd(n), kind(PyKind::SoftClay) { cv.soft = c; }
  PyEntry(const PyNode& n, const StiffWaterCurve& c) : nd(n), kind(PyKind::StiffWater) {
    cv.water = c;
  }
  PyEntry(const PyNode& n, const StiffClayCurve& c) : nd(n), kind(PyKind::StiffClay) {
    cv.stiff = c;
  }
  PyEntry(const PyNode& n, const SandCurve& c) : nd(n), kind(PyKind::Sand) { cv.sand = c; }
  PyEntry(const PyNode& n, const ApiSandCurve& c) : nd(n), kind(PyKind::ApiSand) { cv.api = c; }
  PyEntry(const PyNode& n, const SiltCurve& c) : nd(n), kind(PyKind::Silt) { cv.silt = c; }
  PyEntry(const PyNode& n, const SubgradeCurve& c) : nd(n), kind(PyKind::Subgrade) { cv.sub = c; }
  PyEntry(const PyNode& n, const WeakRockCurve& c) : nd(n), kind(PyKind::WeakRock) { cv.rock = c; }
  PyEntry(const PyNode& n, const LiqSandCurve& c) : nd(n), kind(PyKind::LiqSand) { cv.liq = c; }
};

// The analysis step of a model at a node (KPYMODE PYMODE_ANALYSIS): in the
// set-up pass the entry is kept, otherwise it is evaluated at once. False in
// the curve printers' modes, where the model runs its own point ladder.
bool pyAnalysisNode(const PyLayer& ly, const PyEntry& en, const NodeArray& Y, NodeArray& ES,
                    const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);
// Node k of pile IPILE at or above the ground surface: kept as a Ground
// entry in the set-up pass (the model has set its ES to 0).
void pyGroundNode(int IPILE, int k);

}  // namespace korva
