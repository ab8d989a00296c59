// Rigid pile cap of a three-dimensional analysis brought into equilibrium
// with its piles under the load of one load case or combination: the load
// raised in steps, a full Newton iteration per step on the six cap
// displacements with the pile-force sum and tangent of all piles, the
// p-multipliers of closely spaced piles re-estimated from the cap movement,
// the bordered system of values given at a point of the cap, then the
// warnings, the status line, the case results and the print pass in which
// the pile solvers store the pile results and fold the envelopes.
//
// Cap vectors at the cap origin: translations along X (vertical, positive
// downward), Y and Z (length), rotations about X, Y and Z (rad); loads in
// the same order (forces along, then moments about the axes).
#pragma once

#include "model/algebra.h"

namespace korva {

// KIND 0 a load case (ICASE), 1 a combination. PYFLAG is not used. ISTAT:
// the status word (ST_STOP on a stop request; a fatal code of a pile, of the
// tangent or of the cap routines ends the solution at once with that code).
// FCAP, UCAP: load of the last attempted step and cap displacement, written
// only during a target-deflection search. LOAD: in, the load at the cap
// origin; out, the load of the last step solved, or the load the case
// reports. FPT, DPT, XYZ, KODE: loads and displacements given at the point
// XYZ (relative to the cap origin) and per component 0 = the displacement is
// given, else the load; read only for a load case with LCSPEC > 0. The given
// displacements are imposed in full at every load step.
void CAPSOL(int KIND, int& PYFLAG, int& ISTAT, double FCAP[6], double UCAP[6], double LOAD[6],
            double FPT[6], double DPT[6], double XYZ[3], int KODE[6]);

}  // namespace korva
