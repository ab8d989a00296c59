// Force of all piles on the rigid cap of a plane analysis for one trial cap
// displacement, reduced to the cap origin.
#pragma once

#include "lateral/llpsol2d.h"

namespace korva {

// U cap displacement at the origin: 1 vertical (along X, positive downward),
// 2 horizontal (along Y), 3 rotation in the X-Y plane (moves a point (X, Y)
// by -Y U3 along X and X U3 along Y). Out: F the summed pile-head forces in
// the same order (vertical, horizontal, moment about the origin); meaningful
// only when ISTAT is 0 on return. ISTAT: the status word, never cleared.
// Every pile is analysed in parallel through PILELOOP (io/pileloop.h); forces,
// messages and failure codes are merged in pile order after the loop, so
// the result does not depend on the thread count. TOLFINE, length: the finer
// closure of the piles' lateral solutions (lateral/llpsol2d.h), 0 for the
// case's TOLPIL alone.
void FVEC2D(Vec3& F, const Vec3& U, int& ISTAT, double TOLFINE = 0.0);
}  // namespace korva
