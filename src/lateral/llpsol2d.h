// Laterally loaded pile of the plane analysis: a beam-column of NINC equal
// increments on nonlinear p-y springs, bending in the plane only (deflection
// y across the pile axis, stiffness E Iz), solved by five-term banded
// elimination with the soil moduli iterated until the deflections close. The
// scheme is the Y plane of the three-dimensional pile (lateral/llpplane.h).
// Along the pile: the case's distributed load, the soil movement of TABLE J2
// (as a load from the second solve on) and, with TABLE J, the bending
// stiffness of the moment-curvature sets.
//
// Beam-column: (E I y'')'' + P y'' + Es y = W, x down the pile from the
// head, P axial force positive in compression, W lateral load per length in
// the sense of positive y; M = -E I y'', V = P y' - dM/dx.
#pragma once

#include <array>

#include "model/algebra.h"
#include "soil/pyeval.h"
#include "soil/pyinput.h"

namespace korva {

// IPILE pile; YTOP head deflection, length; RTOP head slope dy/dx imposed by
// the cap (read with CONNECTY = 2 and for the head spring); PAX axial head
// force, FACTAX applied. Out: VHEAD lateral head shear, force; MHEAD head
// moment -E I y'' at the head, force x length; both untouched when the call
// fails. ISTAT: status word; a code on entry or from the p-y evaluation
// ends the call (ST_PILENODES for a property without 1..100 increments,
// ST_PILEEI for a node without bending stiffness, ST_PILEAREA in the stored
// passes for a node without section area).
// UHEAD head displacements in pile axes (axial, lateral, rotation) and T are
// read by the print pass; UXNOD, PXNOD axial movement and force at the node
// positions (position 4 the head), read only. No closure within MAXITLLP
// solves: the warning, KFAIL = KF_NOCLOSE (through pileFail), return.
// KPASS = PASS_PRINT stores the pile top, the along-pile values and the
// envelopes, PASS_STIFF the equivalent stiffnesses. TOLFINE, length: 0 (or
// TOLPIL or more) closes the solution at TOLPIL; a value below TOLPIL
// carries a solution that has closed at TOLPIL on until no node moved by
// TOLFINE since the previous solve, for a cap whose own iteration needs the
// head forces finer than TOLPIL gives them; a solution that reaches MAXITLLP
// solves doing so stands as closed.
void LLPSOL2D(int IPILE, double YTOP, double RTOP, double PAX, double& VHEAD, double& MHEAD,
              int& ISTAT, const Vec3& UHEAD, const Mat3& T, const NodeArray& UXNOD,
              const NodeArray& PXNOD, double TOLFINE = 0.0);

}  // namespace korva
