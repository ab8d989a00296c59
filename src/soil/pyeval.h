// p-y dispatcher: the one entry through which the lateral pile solvers, the
// embedded-cap routine and the curve printers obtain the lateral soil
// reaction and the secant soil modulus at the nodes of one pile. A pile that
// the per-case set-up serves (soil/pysetup.h) has its kept curves read at
// the deflections; any other walks the soil layers the pile passes through
// and hands each layer's nodes to the p-y model of the layer's soil code
// (the soil-model table, soil/soilmodels.h).
//
// Node arrays are the lateral solvers' arrays (NodeArray of soil/pynode.h):
// node k of the pile (k = 1 at the head to NINC + 1 at the tip) lies in
// element k + NODOFF (model/sizes.h), as for PYINPUT, so a solver passes the
// same arrays to either entry. Units: deflection and soil movement in in or
// m; ES secant modulus in force/length per length (lb/in^2 or kN/m^2); P soil
// reaction per unit length (lb/in or kN/m), negative where the pile moves
// past the soil in the positive sense; FSM = ES x soil movement.
#pragma once

#include "soil/pynode.h"

namespace korva {

// Soil reaction and secant modulus of every node of pile (slot) IPILE with
// pile property KPROP. IPF is the pile whose group multipliers PFAC/YFAC
// apply while curves are generated (KPYGEN not 0); during the analysis each
// pile uses its own. In: Y deflection, SMY/SMZ soil movement along local y
// and z. Out: ES, FSM, P. ISTAT: status word, only ever set here (soil
// look-ups beyond their curves, model checks); a caller stops on non-zero.
// Nodes at or above the ground surface get ES = 0 and keep the caller's P.
// In the analysis, a pile set up by PYSETUP for the case (soil/pysetup.h) has
// only its curves read at the deflections; the results are those of the full
// evaluation.
void PYEVAL(int KPROP, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);

// The analysis driver calls PYNCYCLE once per case and combination, before
// the parallel pile loops: the shared NCYCLE then reads 1 under static
// loading wherever a layer of stiff clay without free water exists, and 1
// for a case without cycles wherever a liquefied-sand layer (NCYCLE <= 0) or
// a weak-rock layer (NCYCLE = 0) exists (the cycle rule of each soil's row
// in soil/soilmodels.h). The models themselves never write it from inside
// the loops.
void PYNCYCLE();

// Soil layer that holds a node at X: the first layer from the top whose
// bottom lies below X; 0 when X lies at or below the bottom of every layer.
int pyNodeLayer(double X);

// One-node configuration of pile slot IPILE at X for the p-y dispatcher,
// as the curve printers (soil/pyprint.h, soil/plotdata.h) evaluate a curve:
// node 1 at X, node 2 at the spacing the node set-up left, the node in the
// layer pyNodeLayer(X) alone (in none below the profile). Returns that layer.
int pyOneNode(int IPILE, double X);

}  // namespace korva
