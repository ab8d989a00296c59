// Pile-head stiffness by static condensation: the pile as a chain of
// beam-column elements, one per length increment of its pile property, with
// the equivalent lateral soil spring of every node, condensed element by
// element from the tip up to the head; the head connection (pinned, fixed,
// or restrained in rotation by a spring) applied to the condensed matrix;
// the axial (and torsional) head terms taken from the last cap solution.
//
// Pile-head degrees of freedom, in pile axes: 3-D 1 axial displacement u
// (along the pile, positive toward the tip), 2 lateral v (pile y), 3 lateral
// w (pile z), 4 twist about the pile axis, 5 rotation about y, 6 rotation
// about z; plane 1 axial, 2 lateral, 3 rotation. Forces in the same order.
// Lengths, forces in the units of IUNITS; rotations in rad. Matrices are
// stored by columns: element (i, j), from 1, of an n x n matrix at
// (i - 1) + n (j - 1).
//
// Element matrices: rows and columns 1..n belong to the element's lower node
// (toward the tip), n + 1..2n to its upper node. The axial-load terms are
// those of the consistent geometric stiffness of a beam-column with P
// positive in compression, except that the lateral translation terms carry
// F = -P/L where the consistent matrix has 6F/5.
#pragma once

namespace korva {

// Position of element (i, j), from 1, of an n x n matrix stored by columns.
constexpr int ixcol(int i, int j, int n) { return (i - 1) + n * (j - 1); }

// 12 x 12 beam-column element of length L: bending stiffness EIZ in the
// pile's x-y plane (DOF 2, 6), EIY in the x-z plane (DOF 3, 5), axial EA,
// torsional GJ; with KAXSTF = 1 the axial force P (compression positive)
// adds its geometric terms. Every entry of KE is written.
void BCELEM(double EIZ, double EIY, double EA, double GJ, double L, double P, int KAXSTF,
            double KE[144]);
// The plane element, 6 x 6: rows and columns 1, 2, 6, 7, 8, 12 of BCELEM
// with EIZ = EI.
void BCELEM2D(double EI, double EA, double L, double P, int KAXSTF, double KE[36]);

// Static condensation of the N x N matrix A (changed) onto its last M
// degrees of freedom, B (M x M) the result: DOF 1..N - M eliminated in order.
// A pivot of exactly 0.0 releases that DOF alone (its row and column no
// longer couple the others) and the elimination of the rest goes on; IERR is
// then 1, else 0.
void CONDENS(double* A, double* B, int N, int M, int& IERR);

// Head connection of one bending plane on the condensed head matrix KC (n x
// n): the lateral DOF t and the rotation r; CODE 1, or 3 with SP exactly
// 0.0, frees the head rotation (r condensed out, its row and column zeroed);
// 3 with a spring SP puts SP in series with the pile head in rotation; any
// other code leaves the head fixed against rotation. A release whose pivot
// (KC(r, r), or SP + KC(r, r)) is exactly 0.0 zeroes row and column r
// without condensing and returns true; otherwise false.
bool headConnection(double* KC, int n, int CODE, double SP, int t, int r);

// 6 x 6 head stiffness KP of pile IPILE of a 3-D analysis, in pile axes, from
// the tables of its property, XNODE (node X), SPRNR (node springs, the same
// in both lateral planes) and PTRD (axial and torsional head stiffness, axial
// force carried by every element when KAXSTF = 1); the rigidities of node j
// taken at node j - 1 (the head's at the head). Writes the pile's block on
// the pile stiffness data file (the "PILE=" record, the head stiffnesses, one
// record per node spring) and, when the condensation released a DOF, one
// warning line naming the pile on the output results and runtime files, both
// through the pile scope (io/pilescope.h). ISTAT is neither read nor changed.
void HDSTIF(int IPILE, int KAXSTF, int& ISTAT, double KP[36]);
// The plane form, 3 x 3: one bending plane with CONNECTY and SPy, no torsion;
// the head-stiffness record holds the axial stiffness alone.
void HDSTIF2D(int IPILE, int KAXSTF, int& ISTAT, double KP[9]);

}  // namespace korva
