// Axial spring of one pile under the cap: the axial head force for an axial
// head movement, from the pile's load-settlement curve.
#pragma once

#include "soil/pyinput.h"

namespace korva {

// IPILE pile; UAX axial head movement in pile axes, length, positive in
// compression (settlement). Out: PAX axial head force, force, positive in
// compression, not yet multiplied by FACTAX; UXNOD, PXNOD axial movement
// and force at the node positions (position 4 the head), zero unless the
// pile is solved along its length. A movement beyond either end of the curve
// gives PAX = 0 and, in the warning pass (KWRNAX = 1), the pile warning
// record and one count in NFBEAR or NFPULL. ISTAT: the status word.
void AXHEAD(int IPILE, double& PAX, double UAX, NodeArray& UXNOD, NodeArray& PXNOD, int& ISTAT);

}  // namespace korva
