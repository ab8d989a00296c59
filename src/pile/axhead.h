// Axial and torsional springs of one pile under the cap: the axial head
// force for an axial head movement, from the pile's load-settlement curve,
// and the torsional head moment for a head twist, from its torque-rotation
// curve. A movement outside its curve is an apparent failure of the pile: no
// resistance, and in the warning pass a pile warning record and a count.
#pragma once

#include "model/algebra.h"
#include "soil/pyinput.h"

namespace korva {

// IPILE pile; UAX axial head movement in pile axes, length, positive in
// compression (settlement). Out: PAX axial head force, force, positive in
// compression, not yet multiplied by FACTAX; UXNOD, PXNOD axial movement
// and force at the node positions (position 4 the head), zero unless the
// pile is solved along its length; then PAX is the head node's force of the
// solution, or for a movement 0 < |UAX| < 1.0E-25 (single precision) UAX
// itself. A movement beyond either end of the curve
// gives PAX = 0 and, in the warning pass (KWRNAX = 1), the pile warning
// record and one count in NFBEAR or NFPULL. ISTAT: the status word.
void AXHEAD(int IPILE, double& PAX, double UAX, NodeArray& UXNOD, NodeArray& PXNOD, int& ISTAT);

// Which end of its axial curve the axial head movement UAX (as AXHEAD takes
// it) of pile IPILE lies beyond, where the pile loses the load of that end:
// PWBEAR (io/pilescope.h) past its last point, PWPULL before its first; 0
// on the curve, for no movement, or past an end whose load is 0 (a pile that
// takes no tension lifting off its curve at (0, 0) loses nothing). The
// look-up of AXHEAD, writing and counting nothing.
int axialCurveEnd(int IPILE, double UAX);
// The same for the head of pile IPILE of the three-dimensional analysis
// displaced by UH (cap axes, as PILERESP takes it).
int axialCurveEnd(int IPILE, const Vec6& UH);

// IPILE pile of the three-dimensional analysis; UL head displacement in pile
// axes, of which only UL(4) = UL[3], the twist about the pile axis (rad), is
// read. Out: TQ torsional head moment (force x length, same sense as the
// twist) from the pile's torque-rotation curve ITRCRV; a zero twist is
// looked up like any other. A twist outside the curve, or a curve of fewer
// than two points, gives TQ = 0 and, in the warning pass (KWRNAX = 1), the
// torsion record and one count in NFTORS. No failure status.
void TORHEAD(int IPILE, double& TQ, const Vec6& UL);

}  // namespace korva
