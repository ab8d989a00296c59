// Laterally loaded pile of the three-dimensional analysis: a beam-column of
// NINC equal increments bending in the two lateral planes of the pile's own
// axes, on p-y springs evaluated at the resultant deflection, solved plane by
// plane by the five-term banded elimination of the plane pile, with the soil
// moduli iterated until the deflections of both planes close.
//
// Y plane: deflection y along local y, bending stiffness E Iz; Z plane:
// deflection z along local z, stiffness E Iy. In each plane
// (E I y'')'' + P y'' + Es y = W, x down the pile from the head, P axial force
// positive in compression, W lateral load per length in the sense of positive
// deflection; M = -E I y'', V = P y' - dM/dx.
#pragma once

#include "model/algebra.h"
#include "soil/pyinput.h"

namespace korva {

// IPILE pile. YT head deflection along local y, length; RTY Y-plane rotation
// input: the head slope the cap imposes is -RTY (the caller passes minus the
// rotation about local z); ZT, RTZ the same for the Z plane (slope -RTZ, the
// caller passes the rotation about local y). The rotations are read with the
// connection code 2 and by the head springs SPy, SPz. PAX axial head force,
// FACTAX applied, compression positive; TAX torque at the head.
// Out: VY, VZ lateral head forces along local y and z; MY, MZ head moments
// -E I y'' of the Y and Z planes; all four untouched when the call fails.
// ISTAT: status word; a code on entry or from the p-y evaluation ends the
// call (ST_PILENODES for a property without 1..100 increments, ST_PILEEI for
// a node without bending stiffness, ST_PILEAREA in the stored passes for a
// node without section area).
// UHEAD the six head displacements in pile axes (axial, y, z, twist,
// rotation about y, about z) and RMAT the rotation from pile axes to global
// axes are read by the stored passes; UXNOD, PXNOD axial movement and force
// at the node positions (position 1 + NODOFF the head), read only.
// No closure within MAXITLLP solves: the warning, KFAIL = KF_NOCLOSE (through
// pileFail), return. KPASS = PASS_PRINT stores the pile top, the along-pile
// values and the envelopes; PASS_STIFF the equivalent stiffnesses.
// TOLFINE, length: 0 (or TOLPIL or more) closes the solution at TOLPIL; a
// value below TOLPIL carries a solution that has closed at TOLPIL on until
// no node moved by TOLFINE since the previous solve, for a caller whose own
// iteration needs the head forces finer than TOLPIL gives them (the
// flexible cap). Such a solution that reaches MAXITLLP solves first ends
// there as closed when its last solve closes at TOLPIL. MID, when given,
// keeps on the way the head actions of the solve at which the solution
// would have ended with the closure MID->TOL (at least TOLFINE) in place of
// TOLFINE, the same values as such a solution returns (the final ones when
// the solution ends first).
// START, when given: what the solutions of pile IPILE start from whatever
// the head's movement, the bending stiffness of the two planes and the
// subgrade moduli of the nodes (with user p-y curves, the stiffness alone),
// filled by the first call that finds it empty or holding another pile and
// taken by the later calls for the pile, as they would look it up; for a
// caller that solves one pile several times at one go (the flexible cap's
// pile force and tangent).
struct LlpMid {
  double TOL = 0.0;                               // length
  double VY = 0.0, VZ = 0.0, MY = 0.0, MZ = 0.0;  // out, as LLPSOL's
};
struct LlpStart {
  int IPILE = 0;  // the pile whose start it holds, 0 none
  NodeArray Ry, Rz, Es;
};
void LLPSOL(int IPILE, double YT, double RTY, double ZT, double RTZ, double PAX, double TAX,
            double& VY, double& VZ, double& MY, double& MZ, int& ISTAT, const Vec6& UHEAD,
            const Mat6& RMAT, const NodeArray& UXNOD, const NodeArray& PXNOD, double TOLFINE = 0.0,
            LlpMid* MID = nullptr, LlpStart* START = nullptr);

// Displacement (UX, UY, UZ) of pile IPILE in pile axes (axial, y, z) turned
// into global axes (GX vertical, GY, GZ) by the pile's angles ALPHA, BETA
// (rad); a vertical pile (BETA = pi/2, ALPHA = 0) keeps its components.
void ROTLG(int IPILE, double UX, double UY, double UZ, double& GX, double& GY, double& GZ);

// Initial slope of pile IPILE's load-settlement curve (AXSLOP, force/length)
// and torque-rotation curve (TQSLOP, force x length/rad): the segment ending
// at the first point from the second on whose abscissa is 0 or more, else the
// last segment; 0 for a curve of fewer than two points or a segment without
// length. MODE is not used (1).
void AXSLOP(int IPILE, double& SLOPE, int MODE);
void TQSLOP(int IPILE, double& SLOPE, int MODE);

}  // namespace korva
