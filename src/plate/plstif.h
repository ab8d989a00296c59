// Tangent assembly of the plate: element by element, the element matrix of
// the shell with every spring that acts in the element, and minus the
// internal forces of the element and its springs in the element vectors,
// at the current displacement ASDIS + TSDIS.
//
// The pile springs are the foundation's piles: at the plate displacement u
// of a pile's point the pile head moves by U = T^T u (pldata.h), PILEDIFF
// gives the head tangent K and PILERESP the force F of the pile on the cap,
// the force solved to the finer closure of platePileClosure, the solutions
// behind the tangent at the case's TOLPIL while the step's corrections are
// above the piles' noise and to their finer closure from the first within
// it (PLRUN.TANFINE, pile/closure.h's CapStepClosure), and kept from the
// iteration that formed the factor where an iteration solves with it
// (PLRUN.TANKEPT): the force alone is then solved
// (all piles first, in parallel through the one pile loop, before the
// element loop takes them in element order);
// the plate takes T F as a force at the point, spread by the shape
// functions, and its derivative: node block (a, b) of the element gains
// -N(a) N(b) T K T^T for every pair of the element's nodes, so that Newton
// keeps its convergence however stiff the piles are against the plate.
#pragma once

#include "plate/pldata.h"

namespace korva {

// The finer closures (pile/closure.h) of the pile solutions of a plate
// iteration at the plate displacement ASDIS (+ TSDIS when given), lengths,
// to the plate's measure of its movement, its largest nodal translation. The
// plate converges on the relative size of its corrections (TOLUSE of the
// run), while a pile solution closed at the case's TOLPIL, an absolute
// limit, leaves its head forces rough by what TOLPIL lets the deflections
// move: where that roughness is not small against the plate's movement,
// the plate's corrections stop falling at it. The pile forces are solved
// until no node moves by a hundredth of TOLUSE times the plate's largest
// translation, so that what is left unsolved moves the plate a hundred
// times less than its test allows; the solutions behind the pile tangents
// to a tenth of TOLUSE times it, for a tangent close enough that Newton keeps
// its rate near the solution (far from it a tangent of piles closed at
// TOLPIL serves, at a third of their solves). With no translation yet (the first iteration of a
// run) or TOLUSE 0 (an assembly outside a plate run), TOLPIL alone.
struct PileClosure {
  double force = 0.0;    // of the pile forces
  double tangent = 0.0;  // of the solutions of their tangents
};
constexpr double kPlateForceClosure = 1.0E-2, kPlateTangentClosure = 1.0E-1;
PileClosure platePileClosure(const Tab1<double>& ASDIS, const Tab1<double>* TSDIS);

// Fills ESTIF (transposed: stored (p, q) is EMAT(q, p)) and adds to ELOAD
// (the driver clears it) for every element; rewrites the element-data file
// from its first record; traces the pile springs on the debug trace. KFAIL
// takes the soft failure of a pile solution (io/status.h). Returns 0;
// PLST_AREA after the failure record of an element of zero or negative area;
// PLST_PILE after a line naming the pile whose response ended with a fatal
// status; PLST_NOMEM when the element work of a thread cannot be had. The
// arrays are then incomplete.
//
// The elements are formed side by side on the pile loops' team (WORKLOOP),
// each into its own slots (ESTIF, ELOAD, the kept matrix, its status and
// element-data record) with the element work of its thread; then, in
// element order, its element-data record, its piles' records of the debug
// trace and its failure are written, so that the files are those of one
// element after another at any thread count: the first failing element in
// element order ends the assembly, and nothing is written of the elements
// after it.
int PLSTIF(PlateArrays& A);

}  // namespace korva
