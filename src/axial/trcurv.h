// Torque-rotation curve of a pile property: the torsional moment at the head
// of a single pile against the rotation of its head about the pile axis, for
// nine assumed tip rotations. The side curves of the axial transfer are read
// as rotation z/R and torque t*R at the pile surface of radius R; the tip
// offers no torsional resistance.
#pragma once

#include "axial/lscurv.h"

namespace korva {

// Branch ITYPE (1 first call, reported with negative sign; 2 second call) of
// pile property KPROP, placed in the soil by the head X and ground of pile
// IG. Out: N = 9, A head moment (force x length), B head rotation (rad),
// both positive; the two calls return the same values. Writes the T-q
// listing (first call) and the torque-rotation table on the load-transfer
// curve file, and the GJ error blocks on the results and runtime files. A
// failing soil look-up or tip check leaves its status in ISTAT with N, A and
// B not set; a segment without GJ gives a curve of zero moment and
// ST_ZEROGJ.
void TRCURV(int KPROP, int ITYPE, int IG, int& ISTAT, int& N, BranchPts& A, BranchPts& B);

}  // namespace korva
