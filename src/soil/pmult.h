// Group reduction factors (p-multipliers) of closely spaced piles for one
// direction of movement, from the positions of every pile of the foundation.
#pragma once

namespace korva {

// Movement along Y (SIGN +1.0 positive, -1.0 negative): fills PFAC and YFAC
// of every pile row.
void REDFACY(double SIGN);
// Movement along Z: fills PFACZ and YFACZ.
void REDFACZ(double SIGN);

// PFAC and YFAC of every pile row from the factors for movement along Y
// (PFACY, YFACY) and along Z (PFACZ, YFACZ), combined for a horizontal
// movement in the direction (A, B): with a = A / |(A, B)| and b = B / |(A, B)|,
// PFAC = |(a PFACY, b PFACZ)| and YFAC = |(a YFACY, b YFACZ)|. A = B = 0
// takes the diagonal; a direction of any finite size gives finite factors.
void PMCOMBINE(double A, double B);
// The largest relative change of a pile row's PFAC or YFAC that
// PMCOMBINE(A, B) would make.
double PMCHANGE(double A, double B);

}  // namespace korva
