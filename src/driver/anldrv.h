// Analysis driver: every load case and combination through the rigid-cap
// solution, the stiffness-estimation points of a case, the envelopes.
//
// The driver sets the estimation state (model/estimation.h) that the cap
// solutions and the stiffness reports read. Cap vectors have six components
// (1 vertical along X, positive downward, 2 along Y, 3 along Z, 4-6 rotations
// or moments about X, Y, Z); a plane solution takes three (vertical,
// horizontal, rotation).
#pragma once

#include "model/estimation.h"

namespace korva {

// The analysis stage of a run, after the input echo: every load case and
// combination, the envelopes and the curve output; PYFLAG is the request to
// print generated p-y curves, held back while the cases run. Called with
// ISTAT 0; leaves the status of the analysis in it.
void ANLDRV(int& PYFLAG, int& ISTAT);

// Next trial factor of the target-deflection search into TGTFAC, from
// SETGT and the history NTGTH, TGTHVAL, TGTHFAC, in the plane and the
// three-dimensional analysis alike: 0 for an empty history (the case's
// search starts unloaded); with one pair the factor scaled to the target
// (1.0 when the value is within 1.0E-4 of 0); with more the history is
// sorted by factor (the newest pair moved into place, behind earlier pairs
// of an equal factor) and the factor interpolated between the pairs that
// bracket SETGT, or extrapolated from the two at the nearer end. Two pairs
// of one value give no slope: the middle of their factors.
void TRIALF();

}  // namespace korva
