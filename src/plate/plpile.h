// Final pile pass of a plate run: every pile evaluated once more at the
// plate displacement of the last converged step.
#pragma once

#include "pile/axfail.h"
#include "plate/pldata.h"

namespace korva {

// For every pile spring located in an element (KCTSTI > 0): the plate
// displacement at its point, the head displacement U = T^T u of the pile
// (both on the debug trace) and one PILERESP at U, solved to the closure of
// the pile forces of the plate's iterations (plstif.h), whose force is not
// used.
// A pile spring in no element is passed over. The piles run in parallel
// through the one pile loop; their trace records and messages come out in
// pile order.
void PLPILE(const Tab1<double>& ASDIS, const Tab1<int>& ICTSTI, const Tab2<int>& LNODS,
            const Tab2<double>& PCTSTI);

// The piles whose axial head movement at the plate displacement ASDIS +
// TSDIS lies beyond an end of their axial curve, in pile order, into f (its
// level left as it is); a pile spring in no element is passed over. True
// when there is any.
bool PLPILEPAST(const Tab1<double>& ASDIS, const Tab1<double>& TSDIS, const Tab1<int>& ICTSTI,
                const Tab2<int>& LNODS, const Tab2<double>& PCTSTI, AxialFailure& f);

}  // namespace korva
