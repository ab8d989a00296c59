// What the two solvers of the plate equations share: the restraint codes of
// the variables and the test of a pivot. The frontal solver (frsolv.h) and
// the sparse solve (spsolv.h) read the same equations and must stop at the
// same plates, so both take these from here.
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
#pragma once

#include <cmath>
#include <vector>

#include "model/table.h"

namespace korva {

// Restraint codes of a restrained node's degree of freedom (IFPRE).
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

}  // namespace korva
