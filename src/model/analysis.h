// Foundation-analysis state shared by the cap solutions and the per-pile
// routines: the pile failure code and warning counters of the current
// evaluation, the increment length of every pile property, and the stored
// results of the current case or combination (pile tops, values along the
// piles, equivalent stiffnesses of the stiffness pass). One-based, first
// index fastest. Lengths, forces and stresses in the units of IUNITS.
//
// Node numbering of the stored results: PNVAL uses the position layout of the
// lateral solvers and of the envelope field ENVPILE, node k of a pile (k = 1
// at the head to NINC + 1 at the tip) at position k + 3, so the head is
// position 4. Every writer and reader of PNVAL goes through pnvalPos().
#pragma once

#include <atomic>

#include "model/sizes.h"
#include "model/table.h"

namespace korva {

constexpr int NPTOP = 26;   // pile-top values of PTOP
constexpr int NPTEQ = 325;  // columns of PTEQ (three-dimensional layout: 4 + 3 x 107)

// Position in a node array (and the second index of PNVAL) of node k.
constexpr int pnvalPos(int k) { return k + 3; }

// ---- Failure code and counters of the pile analysis --------------------------
// KFAIL: 0 none, else one of the failure codes KF_xxx of io/status.h (lateral
// iteration not closed, singular cap tangent, axial failure warnings, axial
// solution not converged). Routines that
// run for one pile inside a parallel pile loop report through pileFail
// (io/pilescope.h), which the loop merges into KFAIL in pile order.
extern int KFAIL;
// Piles reported with apparent failure in bearing, in pull-out and in torsion
// during the warning pass; incremented from inside the pile loops.
extern std::atomic<int> NFBEAR;
extern std::atomic<int> NFPULL;
extern std::atomic<int> NFTORS;
extern int KWRNAX;  // 1 while the pile forces are evaluated with the pile warnings on

// ---- Pile properties ------------------------------------------------------------
// Increment length PLENG / NINC of property p, length; set once before each
// parallel pile loop (never inside it).
extern Tab1<double> HINC;  // (102)

// ---- Stored results of the current case or combination -------------------------
// PTOP(pile, c): pile-top values. Plane analysis: 1-7 in cap axes (vertical
// and horizontal head displacement, head rotation, vertical and horizontal
// head force on the cap, head moment, head stress), 14-20 in pile axes
// (axial displacement, lateral deflection, rotation, axial force, lateral
// shear, moment, head stress). Forces of one pile of the row.
extern Tab2<double> PTOP;  // (2001, 26)
// PNVAL(pile, position, q): the 25 along-pile quantities at node position
// pnvalPos(k) of node k; positions outside 4 .. NINC + 4 are not written.
extern Tab3<double> PNVAL;  // (2001, 107, 25)
// PTEQ(pile, c): equivalent stiffnesses of the stiffness pass. Plane layout:
// 1 axial head force, 2 axial secant stiffness (force/length), 3 increment
// length, 8 + j depth of node j + 1 below the head, 115 + j secant soil
// modulus of node j + 1 (force/length per length), j = 0 .. NINC.
extern Tab2<double> PTEQ;  // (2001, 325)

}  // namespace korva
