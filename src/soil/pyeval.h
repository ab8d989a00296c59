// p-y dispatcher: the one entry through which the lateral pile solvers, the
// embedded-cap routine and the curve printers obtain the lateral soil
// reaction and the secant soil modulus at the nodes of one pile. It walks the
// soil layers the pile passes through and hands each layer's nodes to the
// p-y model of the layer's soil code.
//
// Node arrays are the lateral solvers' arrays (NodeArray of soil/pyinput.h):
// node k of the pile (k = 1 at the head to NINC + 1 at the tip) lies in
// element k + PYOFF, as for PYINPUT, so a solver passes the same arrays to
// either entry. Units: deflection and soil movement in in or m; ES secant
// modulus in force/length per length (lb/in^2 or kN/m^2); P soil reaction
// per unit length (lb/in or kN/m), negative where the pile moves past the
// soil in the positive sense; FSM = ES x soil movement.
#pragma once

#include "soil/pyinput.h"

namespace korva {

// Element of node 1 less one in the solvers' node arrays.
constexpr int PYOFF = 3;

// Soil reaction and secant modulus of every node of pile (slot) IPILE with
// pile property KPROP. IPF is the pile whose group multipliers PFAC/YFAC
// apply while curves are generated (KPYGEN not 0); during the analysis each
// pile uses its own. In: Y deflection, SMY/SMZ soil movement along local y
// and z. Out: ES, FSM, P. ISTAT: status word, only ever set here (soil
// look-ups beyond their curves, model checks); a caller stops on non-zero.
// Nodes at or above the ground surface get ES = 0 and keep the caller's P.
void PYEVAL(int KPROP, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);

// The call of one soil model for the nodes of soil layer L of pile IPILE,
// LAYNOD1(IPILE, L) to LAYNOD2(IPILE, L); arguments as PYEVAL. Each model
// returns at its first status test that finds ISTAT set.
using PyModel = void (*)(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y,
                         NodeArray& ES, const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM,
                         NodeArray& P);

}  // namespace korva
