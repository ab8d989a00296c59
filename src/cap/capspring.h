// Embedded pile cap as a lateral spring of the three-dimensional analysis
// (KCAPOPT > 0, KCAPEMB = 1): the cap is a short rigid pseudo-pile in the
// slot IC = NPILES + 1 of the per-pile tables, its head the cap top CorX(IC),
// its length the cap thickness CAPTHK in NCAPINC increments, its width the
// cap width ZZ, and the soil in front of it pushes back through the p-y
// curves of the soil layers. The cap solution adds its force and tangent to
// the pile sums in every iteration.
//
// Cap vectors at the origin as in pile/pileresp.h: translations along
// X (vertical, positive downward), Y, Z (length), rotations about X, Y, Z
// (rad); forces then moments (force, force x length); units of IUNITS.
// Matrices stored by columns. In the pseudo-pile's own axes (PTRANS of slot
// IC): 1 axial, 2 and 3 lateral, 4 torsion; rotation 6 goes with lateral
// translation 2, rotation 5 with lateral translation 3.
//
// Every routine runs on the calling thread, never inside a parallel pile
// loop: they write the cap's rows of XNODE, LAYNOD1, LAYNOD2, the layer
// sentinel XLTOP(NSLAY + 1) and KCAPPY (1 only during the cap's p-y
// evaluation). Each evaluation writes the "REACTIONS CAP" listing of its
// nodes on the output results file, so a cap iteration (one force, twelve
// tangent evaluations) writes thirteen.
#pragma once

#include "model/algebra.h"

namespace korva {

// Nodes of the cap: XNODE(IC, i) = CorX(IC) + (i - 1) CAPTHK / NCAPINC,
// i = 1..NCAPINC + 1, the bottom node at CorX(IC) + CAPTHK (model/depth.h:
// nodeX), with the cap's layer map by the node set-up rule of the
// piles (pile/node2d.h: marchNodes); with user p-y curves (KPYIN = 1)
// the node X only. ISTAT, the cap's own status word, is cleared on entry; a
// cap node below the deepest layer writes the fatal message with the cap
// thickness as length and sets ST_NODEDEEP; NCAPINC outside 1..100 sets
// ST_PILENODES after its message.
void CAPNODE(int& ISTAT);

// Lateral soil reaction of the cap moved rigidly by the lateral translation
// Y with its rotation RZ and the lateral translation Z with its rotation RY
// (pseudo-pile components 2, 6, 3, 5; length and rad): node i at depth
// d = (i - 1) h below the cap top moves by y = Y + d RZ, z = Z - d RY, and
// the p-y curves of the cap width (KCAPPY = 1) give its secant modulus at
// sqrt(y^2 + z^2), zero at nodes at or above the ground. Out: FY, FZ (force)
// and MZ, MY (force x length, about the cap top) of the soil on the cap:
// minus the trapezoid sums over the thickness (half weight and the arm of
// the centroid of the half increment at the two end nodes). After CAPNODE;
// ISTAT set on entry or by the p-y evaluation: no listing, outputs 0.
void CAPREAC(double Y, double RZ, double Z, double RY, double& FY, double& FZ, double& MZ,
             double& MY, int& ISTAT);

// Force F of the cap member on the cap at the origin for the cap
// displacement U: U carried to the cap top (T) and turned into the
// pseudo-pile's axes (RT), CAPNODE and CAPREAC, the lateral forces and
// moments times NOPILE(IC) turned back (R) and carried to the origin (TT).
// F = 0 when ISTAT is then set (CAPNODE clears it first). F and U may be
// one array, here and in CAPFORCE.
void CAPRESP(Vec6& F, const Vec6& U, int& ISTAT);

// The cap's force for the cap solution. The cap works on a status word of
// its own: when its evaluation fails, F = 0 and the code is passed to ISTAT
// unless ISTAT already holds one; ISTAT is never cleared. The caller ends
// the case on it (a cap below the deepest layer is fatal: ST_NODEDEEP).
void CAPFORCE(Vec6& F, const Vec6& U, int& ISTAT);

// Tangent K of CAPFORCE at U by central differences (centralDiff6, steps
// 1.0E-7 on the translations in every unit system and 1.0E-13 rad on the
// rotations, single precision), not symmetrised. A failed evaluation enters
// as a zero force and is not reported: the force evaluation the cap solution
// makes at U just before reports it.
void CAPTANG(Mat6& K, const Vec6& U);

}  // namespace korva
