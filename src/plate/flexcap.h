// The flexible pile cap: the three-dimensional cap solution hands a case or
// combination to the plate model instead of solving a rigid cap whenever the
// cap-plate option KPLATE is greater than 0.
//
// KPLATE = 2 writes the plate decks of the case (plate/pldeck.h); any other
// positive value analyses the plate input deck named in the run list (the
// deck's own load and stepping, written by an earlier run with KPLATE = 2
// or given by the user). A plate analysis or deck that fails writes a
// "** WARNING **" block naming the case on the output results and runtime
// files and the status line 3 on the computation status file; the run goes
// on with the next case, as after a rigid cap that does not converge.
#pragma once

namespace korva {

// F6: the load of the case or combination at the cap origin (force along
// X, Y, Z, moment about X, Y, Z; units of the input), read only. ISTAT
// becomes ST_STOP when the front end asked the run to stop during the plate
// analysis; otherwise it is left as it was: the plate model reports its
// failures in its files and the warning.
void FLEXCAP(const double F6[6], int& ISTAT);

}  // namespace korva
