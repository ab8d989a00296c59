// p-y state: the node layout of every pile in the soil layers, the mode flags
// of the p-y dispatcher and the per-pile, per-layer working values that the
// soil models carry from node to node and from call to call. One-based,
// per-pile tables of the run's pile slots (model/table.h). Lengths in the
// units of IUNITS (in or m), forces in lbs or kN; X is vertical, positive
// downward.
#pragma once

#include "model/input.h"
#include "model/sizes.h"
#include "model/table.h"

namespace korva {

// EPS14 (model/input.h, 1.0E-14 from the run defaults): the deflection below
// which a curve is not evaluated; the node takes the modulus of the curve's
// initial slope.

// Points of a generated p-y curve (user deflection lists hold at most 25).
constexpr int MXPYPTS = 25;

// ---- Node layout of the lateral analysis (written by the node set-up and by
// the curve printers for their one-node configuration) -------------------------
extern Tab2<double> XNODE;  // (piles, 107) X of node k of pile i, XNODE(i, k); node 1 the head
extern Tab2<int> LAYNOD1;   // (piles, 40) first node of pile i in soil layer L, 0 = not reached
extern Tab2<int> LAYNOD2;   // (piles, 40) last node of pile i in soil layer L

// ---- Mode flags (KPYGEN is a control-line value of the input tables) --------
extern int KPYMODE;     // PYMODE_ANALYSIS or PYMODE_PRINT (below)
extern int KPLPAS;      // PLPAS_PLOT while curves are built for the plot data file, else PLPAS_OFF
extern int KPYOUT;      // user deflections of the curve being generated, 0 = model's ladder
extern int IPYPRT;      // print request being served (row of PRDEFL)
extern int KCAPPY;      // 1 while the embedded cap is solved as a pseudo-pile
extern double CAPDEFL;  // cap deflection of the user-curve cap pass, length

// Modes of the p-y dispatcher (KPYMODE) and of its curve printing (KPLPAS).
constexpr int PYMODE_ANALYSIS = 0;  // curves evaluated at the pile nodes
constexpr int PYMODE_PRINT = 1;     // curves built by the curve printers (GENPYC, PYCURVPG)
constexpr int PLPAS_OFF = 0;        // curves printed (or no curve built at all)
constexpr int PLPAS_PLOT = 1;       // curves built for the plot data file

// ---- Per-pile, per-layer working values --------------------------------------
extern Tab1<double> REFGROUND;  // (piles) working copy of GROUND, reference of the z/D factors
extern Tab2<double> ULTACC;     // (40, piles) ULTACC(L, i): integral of pu over layer L, force
extern Tab2<double> ZEQ0;       // (40, piles) ZEQ0(L, i): equivalent depth of the layer top, length
extern Tab1<double> CAPRES;     // (piles) soil resistance on the embedded cap, force/length

// ---- Last curve built for the plot data file ---------------------------------
extern int KPYTYP;          // curve-type code of the soil model
extern int KPLCUR;          // 1 when the curve lies below the ground surface
extern int KPLPRV;          // previous station's KPLCUR (load-settlement block of the plot file)
extern double PYLAST;       // depth below the ground surface of the curve, length
extern Tab1<double> PLOTY;  // (25) deflections of the curve's points, length
extern Tab1<double> PLOTP;  // (25) reactions of the curve's points, force/length
extern double PLDZ;  // scratch of the spring writers: segment length (p-y), side factor (axial)
extern int NPLREC;   // point count of the last axial or torsional curve written (19)

}  // namespace korva
