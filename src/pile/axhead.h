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
// record and one count in NFBEAR or NFPULL (a pile lifting off a first
// point that carries no load: the lift-off record, PWLIFT, counted in
// NFPULL). ISTAT: the status word.
void AXHEAD(int IPILE, double& PAX, double UAX, NodeArray& UXNOD, NodeArray& PXNOD, int& ISTAT);

// An end of an axial curve carries load unless its load lies within
// kEndLoadNoise of the curve's largest load (in magnitude): a deck written
// by a front end carries unit-conversion noise of that order where the user
// meant 0, and a pile that takes no tension must not fail for it. The same
// bound as the reader's for typed depths.
constexpr double kEndLoadNoise = 1.0E-6;
// endLoad the load of a curve end, peakLoad the largest load magnitude of
// the curve (force).
bool endCarriesLoad(double endLoad, double peakLoad);

// The ends of the axial curve of pile IPILE: whether it has one (two points
// or more), the movements of its first and last points (length) and
// whether each carries load (endCarriesLoad).
struct AxialCurveEnds {
  bool curve = false;
  double first = 0.0, last = 0.0;
  bool firstCarries = false, lastCarries = false;
};
AxialCurveEnds axialCurveEnds(int IPILE);

// Which end of its axial curve the axial head movement UAX (as AXHEAD takes
// it) of pile IPILE lies beyond, where the pile loses the load of that end:
// PWBEAR (io/pilescope.h) past its last point, PWPULL before its first; 0
// on the curve, for no movement, or past an end that carries no load (a
// pile that takes no tension lifting off its curve at (0, 0) loses
// nothing). The look-up of AXHEAD, writing and counting nothing.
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

// A movement (or twist) that a diverged iteration carried beyond any use:
// not a finite number, or more than kBeyondUse times the curve's reach (the
// larger magnitude of its two ends; a curve that reaches nowhere makes only
// non-finite movements such).
constexpr double kBeyondUse = 1.0E10;
bool movementBeyondUse(double u, double reach);
// A twist (rad) that a diverged iteration carried beyond any use: such a
// movement, or one past a whole turn of the pile head (kWholeTurn): a
// torque-rotation curve reaches a fraction of a radian, and a head turned
// round is no state of a pile, whatever the curve.
constexpr double kWholeTurn = 6.283185307179586;  // 2 pi, rad
bool twistBeyondUse(double t, double reach);
// Whether the last warning record of kind (PWBEAR, PWPULL, PWLIFT, PWTORS)
// that the warning pass wrote for pile IPILE gave such a movement (a twist
// for PWTORS).
bool warnedBeyondUse(int IPILE, int kind);

}  // namespace korva
