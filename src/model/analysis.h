// Foundation-analysis state shared by the cap solutions and the per-pile
// routines: the pile failure code and warning counters of the current
// evaluation, the increment length of every pile property, and the stored
// results of the current case or combination (pile tops, values along the
// piles, equivalent stiffnesses of the stiffness pass). One-based; the
// per-pile tables hold the run's pile slots, each pile's values one block
// (model/table.h). Lengths, forces and stresses in the units of IUNITS.
//
// Node numbering of the stored results: PNVAL uses the position layout of the
// lateral solvers and of the envelope field ENVPILE, node k of a pile at
// position k + NODOFF (model/sizes.h).
#pragma once

#include <atomic>

#include "model/sizes.h"
#include "model/table.h"

namespace korva {

// ---- Columns of PTOP --------------------------------------------------------------
// Two sets of 13 pile-top values: value c of the set in cap (global) axes in
// column PTOPCAP + c, of the set in pile axes in column PTOPPILE + c. The
// envelopes fold the sets as ENVTOP1 and ENVTOP2 (model/envelope.h).
constexpr int PTOPCAP = 0;    // columns 1-13
constexpr int PTOPPILE = 13;  // columns 14-26
constexpr int NPTOP = 26;     // pile-top values of PTOP
// Values of a set, three-dimensional analysis. Cap axes: the head
// displacements UGLOB and reactions FGLOB; pile axes: UHEAD (axial, y, z,
// twist, rotation about y, about z) and FLOC (PAX, VY, VZ, TAX, -MZ, MY).
constexpr int TOP3D = 1;   // 1-6 translations along X, Y, Z (length), rotations about X, Y, Z (rad)
constexpr int TOP3F = 7;   // 7-12 forces along X, Y, Z, moments about X, Y, Z
constexpr int TOP3S = 13;  // total stress at the head node
// Values of a set, plane analysis (cap axes X vertical, positive downward, and
// Y horizontal; pile axes axial and lateral).
constexpr int TOP2D = 1;  // 1-3 vertical (axial) and horizontal (lateral) displacement, rotation
constexpr int TOP2F = 4;  // 4-6 vertical (axial PAX) and horizontal (shear VHEAD) force, moment
constexpr int TOP2S = 7;  // total stress at the head node

// ---- Columns of PTEQ --------------------------------------------------------------
constexpr int PTEQFAX = 1;   // axial head force
constexpr int PTEQKAX = 2;   // axial secant stiffness, force/length
constexpr int PTEQH2D = 3;   // plane analysis: increment length h
constexpr int PTEQKTOR = 3;  // three-dimensional analysis: torsional stiffness
constexpr int PTEQH3D = 4;   // three-dimensional analysis: increment length h
// Blocks by node position p (head 1 + NODOFF to tip NINC + 1 + NODOFF):
constexpr int PTEQDEP = 4;              // column PTEQDEP + p: depth of the node below the head
constexpr int PTEQKY = 111;             // column PTEQKY + p: secant soil stiffness, y plane
constexpr int PTEQKZ = 218;             // column PTEQKZ + p: secant soil stiffness, z plane
constexpr int NPTEQ = PTEQKZ + MXNODE;  // columns of PTEQ (325)

// ---- Quantities of PNVAL and of the pile result blocks (third index) --------------
// In the column order of the per-node tables; a plane analysis fills the
// pile's own plane (y) and leaves the z and resultant columns 0.
constexpr int PNDX = 1;    // displacement along the pile axis (local x), length
constexpr int PNDY = 2;    // lateral displacement along local y
constexpr int PNDZ = 3;    // lateral displacement along local z
constexpr int PNDYZ = 4;   // resultant lateral displacement
constexpr int PNGX = 5;    // displacement along cap axis X (vertical)
constexpr int PNGY = 6;    // displacement along cap axis Y
constexpr int PNGZ = 7;    // displacement along cap axis Z
constexpr int PNGYZ = 8;   // resultant of the Y and Z displacements
constexpr int PNMZ = 9;    // bending moment about z (the y plane), +E Iz y''
constexpr int PNMY = 10;   // bending moment about y (the z plane)
constexpr int PNMYZ = 11;  // resultant bending moment
constexpr int PNVY = 12;   // shear force along y
constexpr int PNVZ = 13;   // shear force along z
constexpr int PNVYZ = 14;  // resultant shear force
constexpr int PNPY = 15;   // soil reaction along y, force/length
constexpr int PNPZ = 16;   // soil reaction along z
constexpr int PNPYZ = 17;  // resultant soil reaction
constexpr int PNAXF = 18;  // axial force
constexpr int PNSIG = 19;  // total stress
constexpr int PNEIZ = 20;  // flexural rigidity of the y plane, E Iz
constexpr int PNEIY = 21;  // flexural rigidity of the z plane, E Iy
constexpr int PNWY = 22;   // distributed load along y, force/length
constexpr int PNWZ = 23;   // distributed load along z
constexpr int PNDCM = 24;  // moment demand/capacity ratio
constexpr int PNDCV = 25;  // shear demand/capacity ratio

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
// PTOP(pile, c): pile-top values, columns above. Forces of one pile of the row.
extern Tab2<double> PTOP;  // (piles, 26)
// PNVAL(pile, position, q): the 25 along-pile quantities PNxxx at node
// position k + NODOFF of node k; positions outside the real nodes are not
// written.
extern Tab3<double> PNVAL;  // (piles, 107, 25)
// PTEQ(pile, c): equivalent stiffnesses of the stiffness pass, columns above.
extern Tab2<double> PTEQ;  // (piles, 325)

// ---- Equivalent stiffnesses read back from the stiffness output file -----------
// Filled by EQSTRD after each point of a stiffness estimation and read by the
// pile-head condensation; they keep what the last read gave, zero before it.
// PTRD(pile, c): head values of the last solution, columns below.
constexpr int PTRDKAX = 1;   // axial head stiffness (head force / head movement), force/length
constexpr int PTRDKTOR = 2;  // torsional head stiffness, force x length/rad (3-D only)
constexpr int PTRDFAX = 3;   // axial head force, force, positive in compression
extern Tab2<double> PTRD;    // (piles, 3)
// SPRNR(pile, j): lateral spring of node j (1 the head .. NINC + 1 the tip),
// force/length: the secant soil stiffness per length at the node times the
// length of pile it stands for (half an increment at the head and the tip);
// in a 3-D analysis the larger of the two lateral planes.
extern Tab2<double> SPRNR;  // (piles, 107)

}  // namespace korva
