// Sparse direct solve of the plate equations, for plates whose frontal
// elimination would be long: the equations of the frontal solver (the
// element matrices read on and above their diagonal, the prescribed
// variables moved to the right-hand side, negative pivots accepted),
// factorised as L D L^T in a nested-dissection order of the nodes, front by
// front over the elimination tree. A plate's front grows with its width, so
// the frontal elimination costs about (equations) x (width)^2; cutting the
// plate in halves along lines of nodes, and the halves again, eliminates the
// interior of each piece before the line that separates it, which leaves
// much less to do on a large plate.
//
// The order and the fronts depend only on the mesh and on which variables
// are prescribed: they are worked out at the first call for a mesh and kept
// (the plan) until the mesh changes or sparseFree is called; every call of
// sparseSolve assembles and factorises afresh, as the pile springs change
// the tangent, and the factor is kept for sparseResolve.
//
// The solve runs on the run's threads (WORKLOOP, the team of the pile
// loops): the tree of the fronts is cut into subtrees that the threads
// factorise side by side, and each of the few large fronts above them is
// shared out by rows and columns; the forward and back substitution run the
// subtrees side by side. A plate of little work, and a machine busy with
// other work, are solved on the calling thread alone (spfactor.h). Every
// value of the factor and of the solution takes
// the same operations in the same order whichever thread computes it, so the
// solution is bit for bit the same at any thread count.
//
// The order and the structure of the factor are worked out node by node in
// sporder.h, the rest of the plan (fronts, tasks, stacks, steps, the places
// of the element entries) in spplan.h, the factorisation in spfactor.h and
// the substitution in spsubst.h; this file assembles the right-hand side
// and the reactions around them.
#pragma once

#include <cstddef>

#include "model/table.h"

namespace korva {

// Solves the plate equations as FRSOLV does (the same arguments, and COORD
// (2, NPOIN), the node coordinates x, y, from which the order is found) and
// returns true, with DSDIS and TREAC as FRSOLV leaves them. Returns false,
// with DSDIS and TREAC as they were, when the factorisation would take more
// than MAXWORK multiply-adds (FRSOLV passes what its own elimination takes),
// and when it cannot stand for the frontal solver's outcome: a pivot that is
// not finite or fails the frontal solver's test against its scale
// (pivotFails, plsolv.h), a prescribed variable without stiffness of its
// own, a solution or reaction that is not finite, a node with free
// variables that no element holds, or work storage that is not available.
// The frontal solver then takes the call and finds, and writes, what it
// always has: on a plate that cannot be held, the pivot that fails its test
// in the frontal order.
bool sparseSolve(const Tab2<double>& PRESC, Tab1<double>& DSDIS, const Tab2<double>& ELOAD,
                 const Tab1<int>& NOFIX, Tab1<double>& TREAC, const Tab3<double>& ESTIF,
                 const Tab2<int>& IFPRE, const Tab2<int>& LNODS, const Tab2<double>& COORD,
                 double MAXWORK);

// Solves as sparseSolve with the factor of the last sparse solve in place of
// a fresh one of ESTIF (a chord step of the plate's iteration: the
// tangent of an earlier iterate), where that solve completed on the same
// plan: the right-hand side, the prescribed values and the reactions are
// taken with ESTIF as sparseSolve takes them. Returns false, with DSDIS and
// TREAC as they were, where no such factor is kept (no sparse solve yet,
// one that failed, another mesh) or where sparseSolve would hand the call
// to the frontal solver.
bool sparseResolve(const Tab2<double>& PRESC, Tab1<double>& DSDIS, const Tab2<double>& ELOAD,
                   const Tab1<int>& NOFIX, Tab1<double>& TREAC, const Tab3<double>& ESTIF,
                   const Tab2<int>& IFPRE, const Tab2<int>& LNODS);

// Whether sparseResolve has a factor to solve with: the last sparse solve
// completed.
bool sparseFactorKept();

// Negative pivots of the last factorisation that sparseSolve completed.
int sparseNegativePivots();

// Size of the kept factor, in 8-byte reals (0 without a usable plan).
std::size_t sparseFactorValues();

// Releases the plan and its factor (the end of a plate run).
void sparseFree();

}  // namespace korva
