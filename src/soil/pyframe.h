// The frame shared by the soil models: the walk over the nodes of one model
// call, the steps every model takes at a node, and the storing, emitting and
// printing of a curve's points. A model depends on this frame and on the
// node (soil/pynode.h); the per-case set-up and the dispatcher above the
// models reach the models only through the table of soil models
// (soil/soilmodels.h) and the entries the models keep (soil/pyentry.h).
// Units: deflection and soil movement in in or m; ES secant modulus in
// force/length per length (lb/in^2 or kN/m^2); P soil reaction per unit
// length (lb/in or kN/m), negative where the pile moves past the soil in the
// positive sense; FSM = ES x soil movement.
#pragma once

#include <cmath>
#include <string_view>

#include "model/f32.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/sizes.h"
#include "model/working.h"
#include "soil/pyentry.h"
#include "soil/pynode.h"

namespace korva {

// Length, increment count and increment length of the pile whose property
// is KPROP: PLENG, NINC and HINC. Property 0 (outside 1..MXPPROP) is the
// embedded cap, the pseudo-pile in slot NPILES + 1 evaluated while KCAPPY is
// 1: its thickness CAPTHK in NCAPINC increments.
double pyPropLength(int KPROP);
int pyPropIncrements(int KPROP);
double pyPropStep(int KPROP);

// ---- The frame shared by the soil models ----------------------------------
// A model makes up to two passes over the nodes of its layer: the cap pass
// (only when KCAPOPT > 0, node 1 only, when node 1 lies in the layer) and the
// pile pass over LAYNOD1..LAYNOD2. The cap pass leaves the raw reaction of
// the head node in CAPRES under every cap option: the passive resistance of
// an embedded cap reads it whether the cap width (KCAPOPT = 1) or the pile's
// own diameter loaded the curve. At every node, in this order (the stiff
// clay with free water and the sands read their soil values, step 12,
// before step 5: a look-up's status or a refused value stops the layer at a
// node above the ground too):
//   1 clear the layer's integral at its first node, 2 node spacing,
//   3 coordinate, 4 TABLE J1 multipliers, 5 multiplier pile and REFGROUND,
//   6 ES = 0, 7 depth below the ground, 8 plot-file marks, 9 skip a node at
//   or above the ground, 10 embedded-cap rules, 11 diameter, 12 soil values,
//   13 equivalent depth, 14 printed heading, 15 curve constants, 16 integral
//   of pu, 17 soil movement, 18 the point loop (one point in the analysis).
// Every model walks its nodes through pyNextNode and pyBelowGround (steps 1
// to 11), its departures from the frame stated in its PyFrame; the helpers
// after them are the later steps. A model's loop:
//   PyLayer ly = pyLayer(KPROP, L, IPILE, IPF);
//   PyWalk walk{frame};
//   PyNode nd;
//   while (pyNextNode(ly, walk, nd)) {
//     if (!pyBelowGround(ly, walk, nd, ES)) continue;
//     ... soil values, curve, point loop
//   }

// Where a model departs from the frame, on purpose.
struct PyFrame {
  int plotType = 0;  // KPYTYP of the model's curves in the plot pass (step 8)
  // False: one pass over the layer's nodes, no cap rules, and the section's
  // diameter even for the embedded cap's pseudo-pile: the elastic subgrade,
  // the vuggy limestone and the weak rock know no cap width.
  bool capPass = true;
  // ES and the set-up left alone at a node above the ground while curves are
  // generated (KPYGEN not 0): the limestone leaves the node arrays alone then.
  bool leavesArrays = false;
};

// Position of a walk over the nodes of one model call.
struct PyWalk {
  PyFrame frame;
  int pass = 0;          // 1 cap pass, 2 pile pass; 0 before the first node
  int k = 0, kend = -1;  // current node and last node of the pass
};

PyLayer pyLayer(int KPROP, int L, int IPILE, int IPF);
// Steps 1 to 4 at the next node of the walk, the cap pass's node first.
// False when the walk is done. Inline, as the next step: every full evaluation
// (the per-case set-up, the embedded cap's pseudo-pile, a pile reaching user
// curves) walks every node of the pile.
inline bool pyNextNode(PyLayer& ly, PyWalk& w, PyNode& nd);
// Steps 5 to 11: multiplier pile, REFGROUND, ES = 0, depth, plot-file marks,
// cap rules and diameter. False when nothing more is done for the node: it
// lies at or above the ground surface, or the cap rules skip it or end the
// pass.
inline bool pyBelowGround(PyLayer& ly, const PyWalk& w, PyNode& nd, NodeArray& ES);
// The walk's steps off its common path: the next non-empty pass (false when
// none is left); the TABLE J1 factors (KJ1 = 1); the plot-file marks
// (KPLPAS = PLPAS_PLOT); the cap rules of the curve printers (false: skip
// the node); the diameter with the cap-width rules.
bool pyNextPass(const PyLayer& ly, PyWalk& w);
void pyDepthFactors(const PyLayer& ly, PyNode& nd);
void pyPlotMarks(const PyFrame& f, const PyNode& nd);
bool pyCapRules(const PyLayer& ly, const PyNode& nd);
double pyFrameDiameter(const PyLayer& ly, const PyFrame& f, const PyNode& nd);

// Step 13: true when the node is the layer's first node in a layer L >= 2
// whose equivalent depth is still to be computed (the model then calls
// EQDEPTH with its soil values).
bool pyNeedEqDepth(const PyLayer& ly, const PyNode& nd);
// Step 13 after EQDEPTH: the equivalent depth; groundShift subtracts
// REFGROUND in layers L >= 2 when the first layer ends above X = 1.0E-10.
double pyZeq(const PyLayer& ly, const PyNode& nd, bool groundShift);
// Step 16: adds term (pu x HSTEP of the loading) to the layer's integral,
// except at the first node of a layer L >= 2, after the layer-1 start value
// 0.5 pu0 (-REFGROUND) for a pile head at or below the ground, then extra
// (the sand models' share down to the layer bottom); stores ULTACC.
void pyUltAcc(PyLayer& ly, const PyNode& nd, double pu0, double term, double extra = 0.0);
// Step 17: soil movement at the node.
inline void pySoilMovement(PyNode& nd, const NodeArray& SMY, const NodeArray& SMZ);
// Step 18: number of points of the loop (1 in the analysis).
int pyPointCount(int ndefault);
// Deflection at which the analysis reads the curve of a node: its size,
// and under TABLE J2 its distance from the size of the node's movement,
// smov (step 17). The lateral pile solvers hand each node the value that
// makes this the size of its deflection relative to the soil, whatever the
// senses of the two (lateral/llpplane, llpCurveDeflections).
inline double pyNodeDeflection(const PyNode& nd, const NodeArray& Y);
// Deflection of point i: the node's deflection in the analysis, the user's
// deflection of the request or plot list, or ladder (the model's default
// point) when no user deflections are given.
double pyDeflection(const PyNode& nd, int i, const NodeArray& Y, double ladder);
// Stores the node's results for point deflection y and curve value p (>= 0):
// ES (es0 below EPS14, without multipliers), CAPRES, FSM and signed P.
inline void pyStore(const PyLayer& ly, const PyNode& nd, double y, double p, double es0,
                    const NodeArray& Y, NodeArray& ES, NodeArray& FSM, NodeArray& P);
// As pyStore with the model's own test for the initial branch: es0 is stored
// where initial holds (the subgrade models test the deflection their own way).
inline void pyStoreWith(const PyLayer& ly, const PyNode& nd, bool initial, double y, double p,
                        double es0, const NodeArray& Y, NodeArray& ES, NodeArray& FSM,
                        NodeArray& P);
// Emitted point of a generated curve: multiplied (y', p') stored for the plot
// data file or printed; returns y'. The cap pass emits the raw values.
// rawPlot: the API sand and silt models hand the plot data file the curve
// without multipliers and print their plot-output records two blanks apart.
double pyEmit(const PyLayer& ly, const PyNode& nd, int i, double y, double p, bool rawPlot = false);
// Multiplied deflection and reaction of a point (as pyEmit computes them).
void pyMultiplied(const PyLayer& ly, const PyNode& nd, double y, double p, double& ye, double& pe);
// Printed-curve pieces: the row of one point (unit 32) with its plot-output
// record (unit 17, two blanks before each value when wide17), the column row
// of the frame, the depth record on unit 17, and the tiny-deflection warning.
void pyPrintPoint(double ye, double pe, bool wide17 = false);
void pyColumnRow();
void pyPlotDepth(double Z);
void pyTinyWarning(double es0);
// Step 18 in the analysis (KPYMODE PYMODE_ANALYSIS) for node nd with curve
// cv: in the set-up pass of the pile the node and its curve are kept
// (soil/pyentry.h), otherwise Node, the model's analysis point, reads the
// curve at the node's deflection at once. False in the curve printers'
// modes, where the model runs its own point ladder. Node is
//   void Node(const PyLayer&, const PyNode&, const Curve&, const NodeArray& Y,
//             NodeArray& ES, NodeArray& FSM, NodeArray& P)
// and reads the node's soil movement as set.
template <auto Node, class Curve>
bool pyAnalysisNode(const PyLayer& ly, const PyNode& nd, const Curve& cv, const NodeArray& Y,
                    NodeArray& ES, const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM,
                    NodeArray& P);
// The replay of n entries kept by pyAnalysisNode<Node>: each node's soil
// movement set, then Node at the node's deflection.
template <auto Node, class Curve>
void pyReplayRun(const PyLayer& ly, const PyEntry* en, int n, const NodeArray& Y, NodeArray& ES,
                 const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);
// A message of a model on a report channel, one record per line of text.
void pyMessage(int iu, std::string_view text);
// The refusal of a sand layer without friction angle (ST_SANDPHI), on the
// runtime file and the output echo file.
void pyNoFrictionAngle(int& ISTAT);

// ---- The steps every evaluation runs, inline: the analysis runs them at
// every node of every iteration ---------------------------------------------

inline bool pyNextNode(PyLayer& ly, PyWalk& w, PyNode& nd) {
  if (w.k >= w.kend && !pyNextPass(ly, w)) return false;
  const int k = ++w.k;
  nd = PyNode{};
  nd.k = k;
  nd.cap = w.pass == 1;
  if (k == ly.first) {
    ly.acc = 0.0;
    ULTACC(ly.L, ly.IPILE) = 0.0;
  }
  nd.X = XNODE(ly.IPILE, k);
  if (KJ1 == 1) pyDepthFactors(ly, nd);
  return true;
}

inline bool pyBelowGround(PyLayer& ly, const PyWalk& w, PyNode& nd, NodeArray& ES) {
  const int ip = ly.IPILE;
  if (KPYGEN == 0 || KPYGEN == 1) REFGROUND(ip) = GROUND(ip);
  const bool writes = !w.frame.leavesArrays || KPYGEN == 0;
  if (writes) ES[nd.k + NODOFF] = 0.0;
  nd.Z = nd.X - GROUND(ip) - XHEAD(ip);
  if (KPLPAS == PLPAS_PLOT) pyPlotMarks(w.frame, nd);
  if (!(nd.Z >= PYGROUNDTOL)) {
    if (writes) pyKeepGround(ip, nd.k);
    return false;
  }
  if (w.frame.capPass && KPYMODE != PYMODE_ANALYSIS && !pyCapRules(ly, nd)) return false;
  nd.D = pyFrameDiameter(ly, w.frame, nd);
  return true;
}

inline void pySoilMovement(PyNode& nd, const NodeArray& SMY, const NodeArray& SMZ) {
  const int e = nd.k + NODOFF;
  nd.smov = NJ2PT > 0 ? std::sqrt(SMY[e] * SMY[e] + SMZ[e] * SMZ[e]) : 0.0;
}

inline double pyNodeDeflection(const PyNode& nd, const NodeArray& Y) {
  const double y = Y[nd.k + NODOFF];
  return KPYGEN == 0 && NJ2PT > 0 ? std::fabs(y - nd.smov) : std::fabs(y);
}

inline void pyStoreWith(const PyLayer& ly, const PyNode& nd, bool initial, double y, double p,
                        double es0, const NodeArray& Y, NodeArray& ES, NodeArray& FSM,
                        NodeArray& P) {
  const int e = nd.k + NODOFF;
  if (initial) {
    ES[e] = es0;
  } else {
    ES[e] = ly.unit ? p / y : p * ly.pfac / y / ly.yfac;
    if (nd.j1) ES[e] = ES[e] * nd.pj1 / nd.yj1;
  }
  if (nd.cap) CAPRES(ly.IPILE) = p;
  if (KPYGEN == 0 && NJ2PT > 0) FSM[e] = ES[e] * nd.smov;
  const double pm = ly.unit ? p : p * ly.pfac;
  double pk = Y[e] > nd.smov ? -pm : pm;
  if (nd.j1) pk *= nd.pj1;
  P[e] = pk;
}

inline void pyStore(const PyLayer& ly, const PyNode& nd, double y, double p, double es0,
                    const NodeArray& Y, NodeArray& ES, NodeArray& FSM, NodeArray& P) {
  pyStoreWith(ly, nd, y < EPS14, y, p, es0, Y, ES, FSM, P);
}

// Without TABLE J2 an entry's node serves as it stands: it holds no soil
// movement.
template <auto Node, class Curve>
void pyReplayRun(const PyLayer& ly, const PyEntry* en, int n, const NodeArray& Y, NodeArray& ES,
                 const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  if (NJ2PT <= 0) {
    for (int i = 0; i < n; ++i) Node(ly, en[i].nd, pyEntryCurve<Curve>(en[i]), Y, ES, FSM, P);
    return;
  }
  for (int i = 0; i < n; ++i) {
    PyNode nd = en[i].nd;
    pySoilMovement(nd, SMY, SMZ);
    Node(ly, nd, pyEntryCurve<Curve>(en[i]), Y, ES, FSM, P);
  }
}

template <auto Node, class Curve>
bool pyAnalysisNode(const PyLayer& ly, const PyNode& nd, const Curve& cv, const NodeArray& Y,
                    NodeArray& ES, const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM,
                    NodeArray& P) {
  if (KPYMODE != PYMODE_ANALYSIS) return false;
  if (pyKeeping(ly.IPILE)) {
    pyKeep(ly.IPILE, pyEntry(nd, &pyReplayRun<Node, Curve>, cv));
  } else if (NJ2PT <= 0) {
    Node(ly, nd, cv, Y, ES, FSM, P);
  } else {
    PyNode at = nd;
    pySoilMovement(at, SMY, SMZ);
    Node(ly, at, cv, Y, ES, FSM, P);
  }
  return true;
}

}  // namespace korva
