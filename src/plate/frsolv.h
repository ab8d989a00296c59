// Frontal solver of the plate equations: the element matrices are assembled
// one element at a time, in element order, into a small dense front, and a
// variable is eliminated as soon as the last element that holds it has been
// assembled; the global matrix is never formed. The eliminated equations are
// kept, in elimination order, in the equation store of the plate run, and
// read back in reverse for the back-substitution. Source: B. M. Irons, "A
// frontal solution program for finite element analysis", Int. J. Numer.
// Methods Eng. 2 (1970) 5-32.
//
// A plate whose frontal elimination would be long (the front of a plate
// grows with its width) is solved instead by the sparse solve of spsolv.h,
// which gives the same solution to rounding; where that solve meets what it
// cannot stand for (a pivot that fails the test of plsolv.h, a result that
// is not finite), the frontal solver takes the call as before and decides.
//
// Pivots are tested as plsolv.h describes, in the frontal and the sparse
// solve alike; negative pivots are accepted and their count written on the
// plate listing.
//
// Global variable of degree of freedom d (1..6) of node n: 6 (n - 1) + d.
// Element variable k = 6 (i - 1) + d of the element's i-th node.
#pragma once

#include <cstddef>

#include "model/table.h"
#include "plate/plsolv.h"

namespace korva {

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
// KEEP: the equations are solved with the factor of the last solve, a chord
// step whose tangent is that of an earlier iterate, where that solve kept
// one (the sparse solve of the same mesh, completed; no pivot is then
// tested); elsewhere, and where that solve would fail, with a fresh factor
// as without KEEP. A plate of the frontal solver keeps no factor.
int FRSOLV(const Tab2<double>& PRESC, Tab1<double>& DSDIS, const Tab2<double>& ELOAD,
           const Tab1<int>& NOFIX, Tab1<double>& TREAC, const Tab3<double>& ESTIF,
           const Tab2<int>& IFPRE, Tab2<int>& LNODS, const Tab2<double>& COORD, bool KEEP = false);

// Whether FRSOLV with KEEP would solve with the factor of its last call:
// that call was a sparse solve and completed. The caller may then keep the
// matrices that factor holds, in place of forming them afresh.
bool FRKEEPS();

// Releases the equation store and the plan of the sparse solve (the end of a
// plate run).
void FRFREE();

// Size of the equation store of the last frontal elimination, in 8-byte reals.
std::size_t frontalStoreValues();

}  // namespace korva
