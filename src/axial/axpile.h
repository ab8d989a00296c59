// Axial solution along one pile for a movement of its head: the pile's own
// t-z and q-w curves (its head position and ground level, the tip area by
// the sense of the movement), and a search for the tip movement whose march
// up the pile gives the head movement asked for. Runs inside the parallel
// pile loops on the caller's work arrays.
#pragma once

#include "axial/axtransfer.h"
#include "soil/pyinput.h"

namespace korva {

// Side curves and AE profile of pile IPILE (property KPROP) into W. UAX, the
// axial head movement, is not used. A look-up past the profile leaves its
// status in ISTAT; W is then not to be used.
void TZSIDE(int IPILE, int KPROP, double UAX, int& ISTAT, AxialWork& W);

// After TZSIDE: depth points measured from the pile head and the tip curve,
// with the tip area of the pile for UAX >= 0 (settlement) and 1.0E-4 for
// pull-out. A clay tip of a driven pile without E50 or strength sets 32 or
// 33 after its warning.
void QWTIP(int IPILE, int KPROP, double UAX, int& ISTAT, AxialWork& W);

// Axial movement UXNOD and force PXNOD (compression positive) at the node
// positions of the lateral solvers (node k at position k + NODOFF)
// for the head movement UAX, starting from the property's stored
// load-settlement table. NLS, the point count of the pile's curve, is not
// needed. A search that does not converge in 25 updates keeps its last march
// and reports the pile with failure code 4.
void AXPILE(int IPILE, int KPROP, double UAX, int& ISTAT, int NLS, NodeArray& UXNOD,
            NodeArray& PXNOD, const AxialWork& W);

}  // namespace korva
