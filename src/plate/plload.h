// Applied loads of the plate at the load level of the current step: nodal,
// distributed, concentrated and edge loads added to the element vectors,
// which then hold the out-of-balance forces of the iteration.
#pragma once

#include "plate/pldata.h"

namespace korva {

// Load factor f = (TCUR - TINI) / (TEND - TINI), 1 when TEND equals TINI.
// Nodal, distributed and concentrated load components enter as f v (nothing
// when |f v| < 1.0E-30); edge loads enter at their full value in every
// iteration. Returns 0, or PLST_AREA after the failure record of an element
// of zero or negative area under a distributed load. The elements are
// taken one at a time with the first element work of the run (A.EWORK[0]).
int PLLOAD(PlateArrays& A);

}  // namespace korva
