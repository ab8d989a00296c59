// Frontal solver of the plate equations: the element matrices are assembled
// one element at a time, in element order, into a small dense front, and a
// variable is eliminated as soon as the last element that holds it has been
// assembled; the global matrix is never formed. The eliminated equations are
// kept, in elimination order, in the equation store of the plate run, and
// read back in reverse for the back-substitution.
//
// A plate whose frontal elimination would be long (the front of a plate
// grows with its width) is solved instead by the sparse solve of spsolv.h,
// which gives the same solution to rounding; where that solve meets what it
// cannot stand for (a pivot that fails the test below, a result that is not
// finite), the frontal solver takes the call as before and decides.
//
// Pivots. The pivot of a free variable is tested against the scale of its
// variable, the sum over the elements that hold it of the magnitude of its
// diagonal entry there (pivotScales): a pivot no larger than PIVREL times
// that scale is taken as zero, so that a plate the equations cannot hold (no
// support against a rigid-body movement: a pivot that cancels to rounding
// noise, some 1E-17 to 1E-15 of its scale) stops the solve as a zero pivot
// does, in the frontal and the sparse solve alike. The pivot of a prescribed
// variable is not divided by; it stops the solve only when it is exactly
// zero or not a number. Negative pivots are accepted (an indefinite tangent
// of the pile springs); their count, the same in any elimination order, is
// written on the plate listing.
//
// Global variable of degree of freedom d (1..6) of node n: 6 (n - 1) + d.
// Element variable k = 6 (i - 1) + d of the element's i-th node.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "model/table.h"

namespace korva {

// Restraint codes of a restrained node's degree of freedom.
constexpr int KFIXPR = 1;  // prescribed: the value is imposed and its reaction computed
constexpr int KFIXSC = 2;  // free; on return its given value is multiplied by its solution
// Any other code leaves the degree of freedom free.

// A pivot is worked out with a rounding error of some 1E-16 of its scale
// (eight-byte reals); one of PIVREL of its scale is then known to no more
// than about four digits, short of the five significant digits that the
// reports print, and is taken as zero. The pivots of a plate that nothing
// holds against a rigid-body movement come out at 1E-17 to 1E-15 of their
// scale (rounding noise); the smallest of a sound plate lies far above
// (5E-9 of its scale on a plate a hundred thousand times stiffer than
// concrete, on piles).
constexpr double PIVREL = 1.0E-12;

// The scale of the pivot of every global variable v, in S[v - 1]: the sum,
// over the elements that hold it, of the magnitude of its diagonal entry in
// the element matrix (ESTIF, element connectivity LNODS, read as its
// magnitude).
void pivotScales(const Tab3<double>& ESTIF, const Tab2<int>& LNODS, std::vector<double>& S);

// A pivot PIV of a free variable of scale SCALE that the solve cannot take:
// no larger in magnitude than PIVREL SCALE, or not a number.
inline bool pivotFails(double PIV, double SCALE) { return !(std::fabs(PIV) > PIVREL * SCALE); }

// Solves the plate equations for the correction DSDIS (one value per global
// variable). Sizes from PLCTL (NPOIN, NELEM, NNODE, NDOFN, NEVAB, NVFIX) and
// MAXFRW front positions (set by CHECK2).
//   PRESC (6, NVFIX), IFPRE (6, NVFIX), NOFIX (NVFIX): prescribed values,
//     restraint codes and node numbers of the restrained nodes;
//   ELOAD (NEVAB, NELEM): element right-hand sides;
//   ESTIF (NEVAB, NEVAB, NELEM): element matrices, of which only the entries
//     with row <= column are read (the matrix is taken as symmetric);
//   TREAC (6 NPOIN): cleared, then the fixed value of every variable (the
//     prescribed values of the restrained nodes, 0 elsewhere); on return the
//     reactions of the prescribed variables and, for code KFIXSC, the given
//     value times the solution;
//   LNODS (NNODE, NELEM): marked during the call, the same on return;
//   COORD (2, NPOIN): node coordinates, which steer the sparse order only.
// A negative pivot is accepted; after a solve with negative pivots their
// count is written on the listing. Returns 0; PLST_PIVOT after the pivot
// line on the listing when a pivot fails (pivotFails for a free variable,
// exactly zero or NaN for a prescribed one: DSDIS and TREAC are then not to
// be used); PLST_FRONT or PLST_NOMEM after a line on the listing when the
// data hold what the mesh check refuses or the work storage is not
// available.
int FRSOLV(const Tab2<double>& PRESC, Tab1<double>& DSDIS, const Tab2<double>& ELOAD,
           const Tab1<int>& NOFIX, Tab1<double>& TREAC, const Tab3<double>& ESTIF,
           const Tab2<int>& IFPRE, Tab2<int>& LNODS, const Tab2<double>& COORD);

// Releases the equation store and the plan of the sparse solve (the end of a
// plate run).
void FRFREE();

// Size of the equation store of the last frontal elimination, in 8-byte reals.
std::size_t frontalStoreValues();

}  // namespace korva
