// Stores of the print pass of the lateral pile solvers: the pile-top values
// and the 25 quantities of every node of one pile into the current results
// PTOP and PNVAL and their folds into the envelopes ENVMIN, ENVMAX (each
// writes only the rows of its own pile, so the piles of a parallel loop never
// meet); and the node springs read back from the stiffness output file.
#pragma once

#include <array>

#include "model/sizes.h"

namespace korva {

// The along-pile values of one pile: PACK(p, q) = element (p - 1) + MXNODE (q - 1)
// of the block, node k at position p = k + NODOFF, quantity q = 1..NQUANT
// (the PNxxx of model/analysis.h).
using PileBlock = std::array<double, MXNODE * NQUANT>;
constexpr int packIndex(int p, int q) { return (p - 1) + MXNODE * (q - 1); }

// Pile top of the print pass of a three-dimensional pile: stores the PTOP row
// (UG, FG, STR in columns 1-13; UL, FL, STR in 14-26) and folds it into
// ENVTOP1 and ENVTOP2 (not while KENVPILE is 0). UG: head displacements
// along X, Y, Z and rotations about them, structural axes (length, rad); FG:
// head forces and moments, structural axes; UL: axial, y and z displacements,
// twist and rotations about y and z, pile axes; FL: axial force, lateral
// forces y and z, moments about x, y and z, pile axes; STR: total stress at
// the head node.
void ENVTOP(int IPILE, double STR, const double UG[6], const double UL[6], const double FG[6],
            const double FL[6]);
// The plane twin: TOP holds the seven values of the structural set
// (displacements X and Y, slope, forces X and Y, bending moment, stress) and
// then the seven of the pile-axes set (model/analysis.h, TOP2x).
void ENVTOP2D(int IPILE, const double TOP[14]);

// Stores positions 1 + NODOFF .. NPOS (the head to the tip) of PACK as the
// pile's rows of PNVAL and folds them into ENVPILE of pile IPILE (not while
// KENVPILE is 0); nothing when NPOS holds no node.
// KANTYP and H are not used.
void ENVNOD(int IPILE, int NPOS, int KANTYP, double H, const PileBlock& PACK);

// V(k) = SPRNR(IPILE, k), the lateral spring of node k, force/length, for the
// nodes k = 1 .. NINC + 1 of the pile's property (V(0) is not used); zero
// until the stiffness output file has been read back.
void NODSPR(int IPILE, std::array<double, MXNODE + 1>& V);

}  // namespace korva
