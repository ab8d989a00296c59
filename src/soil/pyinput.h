// User-input p-y curves (TABLE G): a pile whose group row names a curve set
// takes its whole soil reaction from that set (PYINPUT), and a soil layer of
// code 5 takes the reaction of its nodes from the set of the pile (PYUSER).
// Curves of a set stand at increasing X; the reaction at a node is read on
// each curve at the node's deflection and interpolated between the two curves
// around the node's X.
#pragma once

#include "soil/pynode.h"

namespace korva {

// Soil response of every node of pile IPILE from its user curve set
// IPYSET(IPILE). Position layout of the lateral solvers: node k (1 = head,
// NINC + 1 = tip) at element k + NODOFF. In: Y lateral deflection (length), SMY
// and SMZ soil movement along local y and z (length). Out: ES secant modulus
// (force/length per length of deflection), FSM = ES x soil movement, P soil
// reaction per unit length (negative when the pile moves past the soil).
// Nodes below the last curve of the set take the last curve; the first of
// them writes its message and reports the pile as failed (KFAIL = KF_NOCLOSE).
// With an embedded cap (KCAPOPT > 0) a cap pass first leaves the raw
// reaction in front of the cap in CAPRES(IPILE): read at 0.99 XHEAD and the
// cap deflection CAPDEFL with KCAPOPT = 1, else the head node's own reading
// (PYUSER likewise, when the layer holds the head node).
void PYINPUT(int IPILE, const NodeArray& Y, NodeArray& ES, const NodeArray& SMY,
             const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);

// The p-y model of soil code 5 for the nodes LAYNOD1..LAYNOD2 of layer L of
// pile IPILE (property KPROP, group multipliers of pile IPF), from the curve
// set of the pile. Node arrays as in PYINPUT (node k at element k + NODOFF).
// Also accumulates ULTACC(L, IPILE), the integral of the last-point
// reactions over the layer.
void PYUSER(int KPROP, int L, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);

}  // namespace korva
