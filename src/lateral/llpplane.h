// One bending plane of a laterally loaded pile: the five-term difference rows
// of the beam-column, their banded elimination with the head and tip
// conditions, the closure test and the response of a closed solution. The
// plane pile is one such plane; the three-dimensional pile is two of them (y
// and z) that share the axial force and the soil moduli.
//
// Node arrays use the position layout: node k (1 at the head, NINC + 1 at
// the tip) at position k + NODOFF, the imaginary nodes of the scheme around
// them. Beam-column of the plane: (R y'')'' + P y'' + Es y = W, x down the
// pile, R bending stiffness (force x length^2), P axial force positive in
// compression, Es secant soil modulus (force/length per length), W lateral
// load per length in the sense of positive y; M = -R y'', V = P y' - dM/dx.
#pragma once

#include <cmath>
#include <initializer_list>

#include "model/input.h"
#include "model/working.h"
#include "soil/pyinput.h"

namespace korva {

// Position of the head node.
constexpr int LLPHEAD = 1 + NODOFF;

struct LlpPlane {
  NodeArray y, yold;     // deflections of the last and of the previous solve, length
  NodeArray R;           // bending stiffness
  NodeArray W, W0;       // load per length of the solve; the distributed load as set up
  NodeArray a, b, c;     // reduced rows: y(p) = a(p) + b(p) y(p + 1) + c(p) y(p + 2)
  NodeArray S, M, V, s;  // slope, moment, shear, soil reaction Es y of a closed solve
                         // (Es (y - sm) under soil movement once printed)
};

// Arrays exchanged with the p-y routines: the deflections the curves read
// where they are not a plane's own (llpCurveDeflections), secant moduli ES
// returned, soil movement SMY, SMZ along local y and z (0 without soil
// movement), FSM and the soil reaction p returned.
struct LlpPy {
  NodeArray defl, ES, SMY, SMZ, FSM, p;
};

// Start of a lateral solution of pile ipile: false when a fatal code is
// already set or the pile's property has no valid increment count
// (ISTAT = ST_PILENODES); else its property ip, increments n and increment
// length h.
bool llpStart(int ipile, int& ISTAT, int& ip, int& n, double& h);

// Zero over the positions a pile with its tip at position tip reads.
void llpClear(NodeArray& v, int tip);
void llpClear(LlpPlane& pl, int tip);

// Head rows, fixed for the whole iteration: the imposed head deflection ytop
// and the head condition of connection code conn: 1 zero moment, 2 the
// imposed head slope, any other a rotational spring of stiffness spring
// (force x length/rad) between the head slope and the imposed one, with the
// head stiffness R(head) as it stands. False when the spring's row has no
// divisor (2 R + h spring = 0).
bool llpHeadRows(LlpPlane& pl, int conn, double spring, double ytop, double slope, double h);

// One solve: forward elimination of the rows of nodes 2 .. N, the previous
// deflections kept in yold, the tip conditions (zero moment, zero shear) and
// the back-substitution. False when the tip has no bending stiffness to
// divide by or a deflection is not a finite number.
bool llpSolve(LlpPlane& pl, const NodeArray& P, const NodeArray& Es, int tip, double h);

// True when no real node moved by tol or more since the previous solve.
bool llpClosed(const LlpPlane& pl, int tip, double tol);

// The closure of a lateral pile solution after its solve number it (from 1)
// of the bending planes given (the plane pile's one; the y and z planes of
// the three-dimensional pile, which share the soil moduli and close
// together): no real node of any plane moved by TOLPIL since the previous
// solve, the first solve never closing, and where tol (length) is finer than
// TOLPIL (above 0, below it) by tol either, for a caller whose own iteration
// needs the head forces finer than TOLPIL gives them. A mixed solve closes
// only where its solved deflections lie within the same tolerance of the
// fixed point as well (far, from llpMixedDistance, length): the correction
// of the update at a mixed point bounds that distance only where the update
// contracts fast, and on a soft branch it does not. At the last solve
// allowed (MAXITLLP) a solution closed at TOLPIL stands as closed.
//
// What the test finds: Open, a real node moved by TOLPIL or more (or the
// first solve); Within, none did but the solution has not closed (on its
// way to a finer tol, or a mixed solve short of the fixed point); Closed.
enum class LlpClosure { Open, Within, Closed };
LlpClosure llpSolutionClosed(std::initializer_list<const LlpPlane*> planes, int tip, int it,
                             double tol, double far = 0.0);

// When the soil iteration's own update (the moduli of the deflections just
// solved) has shown that it stalls or cycles: from solve kMinSolves on, the
// largest correction cNow of the solve just made, which did not close, and
// cAgo, that of kWindow solves before, fall by less than a tenth a solve
// (their geometric mean ratio at least kPace), too slowly to bring the
// correction below tol by solve maxit, the last one allowed. Corrections
// that do not shrink (a cycle) or grow always count; a fall at a steady
// pace faster than kPace is the update's own convergence, left to its
// limit; a correction below tol is one that closed. Pure: it reads nothing
// but its arguments.
struct LlpStallRule {
  static constexpr int kWindow = 8;
  static constexpr int kMinSolves = 3 * kWindow;
  // The first solve whose correction the rule reads.
  static constexpr int kFirstRead = kMinSolves - kWindow;
  static constexpr double kPace = 0.9;
  // The slot of a solve's largest correction (solves from kFirstRead on) in
  // the ring of the last kWindow + 1.
  static int slot(int solve) { return solve % (kWindow + 1); }
};
bool llpUpdateStalled(double cNow, double cAgo, int solve, int maxit, double tol);

// The soil iteration of one pile solution whose update of the moduli from
// the deflections just solved stalls or cycles (two iterates that the secant
// moduli carry into each other, a node moving past its soil one way and back
// the other) and so does not close by the last solve allowed: from the solve
// where llpUpdateStalled first said so, the moduli are taken at deflections
// mixed from the solves so far by Anderson's method (Walker & Ni 2011,
// "Anderson acceleration for fixed-point iterations"), over the last kDepth
// corrections with the mixing fraction kMix, so that a cycle is damped and a
// slow fall is carried on. The point of each solve and its correction (the
// solved deflections less those the moduli were taken at) are the unknowns;
// the solution closes where no node's correction reaches TOLPIL and the
// solved deflections lie within TOLPIL of the fixed point, their distance
// from it bounded by the correction and the update's own rate
// (llpMixedDistance).
// The point is where every modulus of the next solve is taken: the soil's,
// and the bending stiffness of a moment-curvature set (whose slow secant
// update is what stalls on a pile bent past its yield), so that a
// correction that closes is one of the whole update and not of the soil
// moduli alone against a stiffness that has not settled.
//
// The stall rule reads a pace that the secant update need not keep: a node
// passing a vertex of its moment-curvature or p-y curve makes one correction
// rise, a soft branch falls slowly until the nodes settle on it and then
// fast. So the update goes on by itself past the stall it was seen to make,
// the planes at that solve kept; only where it then ends the last solve
// allowed unclosed does the iteration go back to the stall and mix from
// there. A pile that closes by its own update, however slowly, is solved as
// the update alone solves it. Fixed-size: nothing is allocated.
struct LlpSoilIteration {
  static constexpr int kDepth = 3;
  static constexpr double kMix = 0.5;
  // A correction this many times the one before restarts the history.
  static constexpr double kGrowth = 2.0;
  static constexpr int kPlaneLen = MXNODE + 1;
  static constexpr int kLen = 2 * kPlaneLen;  // the two planes of the 3-D pile

  double corr[LlpStallRule::kWindow + 1];  // largest corrections, by solve
  bool mixing = false;
  int held = 0;             // columns of the history held, newest first
  double x[kLen], f[kLen];  // last point and its correction
  double next[kLen];        // the next point, once mixing
  // Once mixing: the distance of a mixed solve's solved deflections from
  // the fixed point per unit of its largest correction. From the update's
  // own rate lambda over the last two solves it made alone (their
  // corrections' ratio, sign and all, along its slowest mode): a correction
  // r at a point leaves the update lambda / (1 - lambda) r from the fixed
  // point, some 30 r where a soft branch settles at 3 % a solve, r / 2 on a
  // two-cycle.
  double lag = 0.0;
  double dX[kDepth][kLen], dF[kDepth][kLen];  // their differences, newest first
  // Once mixing: the least distance from the fixed point of a mixed solve
  // that closed at TOLPIL (HUGE_VAL: none yet), that solve's point, and
  // whether the iteration has gone back to it.
  double nearest = 0.0;
  double nearPoint[kLen];
  bool atNearest = false;

  // The solve at which the update was seen to stall (0: not seen), and the
  // real nodes' deflections of that solve and the one before, their bending
  // stiffness (a moment-curvature set moves it with them) and the
  // corrections, as that solve left them.
  int stall = 0;
  double keptY[kLen], keptYold[kLen], keptR[kLen];
  double keptCorr[LlpStallRule::kWindow + 1];
};

// Before the first solve of a pile solution.
void llpIterationStart(LlpSoilIteration& it);

// Once the iteration mixes (llpBackToStall), after its solve number solve
// of the planes given, before the closure test: the history takes the
// solve's point and correction and Anderson's step the next point; returns
// how far the solved deflections lie from the fixed point (length), the
// largest correction times lag, for llpSolutionClosed. While the update goes
// by itself, 0: its closure is as it always was (inline, and nothing more,
// after every solve).
double llpMixedStep(LlpSoilIteration& it, std::initializer_list<LlpPlane*> planes, int tip,
                    int solve);
inline double llpMixedDistance(LlpSoilIteration& it, std::initializer_list<LlpPlane*> planes,
                               int tip, int solve) {
  return it.mixing ? llpMixedStep(it, planes, tip, solve) : 0.0;
}

// After solve number solve of the planes given, which did not close (found
// the closure test's finding): the deflections at which the next moduli are
// taken, left in each plane's y. While the update goes by itself, the
// solved ones, and the stall watch: from solve kFirstRead on, the largest
// correction of each solve for llpUpdateStalled, and the planes kept where
// it first says the update stalls. Once the iteration has gone back to its
// stall, the mixed point of llpMixedStep (or llpBackToStall) at the real
// nodes, the imaginary node above the head and the one below the tip placed
// by the head row and the tip's zero moment (the curvature of the end nodes
// reads them); the caller then takes the bending stiffness there too.
//
// The watch costs nothing before it can fire. A pile that closes before
// solve kFirstRead, nearly every one, is spared it (inline: the solvers call
// it after every solve). A solve within TOLPIL (closing on to a finer
// tolerance), where the rule sees no stall, keeps its correction
// unmeasured as TOLPIL, its bound, which gives the rule the answer the
// measure would: a correction at or above TOLPIL after it is a growth.
void llpWatchOrMix(LlpSoilIteration& it, std::initializer_list<LlpPlane*> planes, int tip,
                   int solve, LlpClosure found);
inline void llpNextPoint(LlpSoilIteration& it, std::initializer_list<LlpPlane*> planes, int tip,
                         int solve, LlpClosure found) {
  if (!it.mixing) {
    if (solve < LlpStallRule::kFirstRead) return;
    if (found == LlpClosure::Within && it.stall == 0) {
      it.corr[LlpStallRule::slot(solve)] = TOLPIL;
      return;
    }
  }
  llpWatchOrMix(it, planes, tip, solve, found);
}

// When the solve counter has passed the last solve allowed without closure:
// true where the update alone ran there from a stall and the iteration goes
// back to it, the planes' real nodes as that solve left them, mixing from
// there (the first mixed point that solve's correction without a history
// gives) and solve the counter after it; true too where the mixing ran
// there without coming within TOLPIL of the fixed point but one of its
// solves closed at TOLPIL: the next point is that of such a solve nearest
// the fixed point, whose solve, made once more, is the last one allowed
// (solve MAXITLLP) and stands as closed, as the last solve of a solution
// does; false where it has nothing to go back to (no stall seen, or no such
// mixed solve): the solution does not close.
bool llpBackToStall(LlpSoilIteration& it, std::initializer_list<LlpPlane*> planes, int tip,
                    int& solve);

// Slope, moment, shear and soil reaction of the closed solve; returns the
// lateral head force: the trapezoid sum of the soil reactions less the loads
// of the solve along the pile, the half weights at the two end nodes on the
// soil reaction only.
double llpResponse(LlpPlane& pl, const NodeArray& P, const NodeArray& Es, int tip, double h);

// New secant moduli Es of the real nodes at the deflections defl: from the
// pile's user p-y curves (userCurves; nodes the curves do not reach get no
// soil support) or from the p-y dispatcher. False when the dispatcher set
// ISTAT.
bool llpSoilModuli(int ipile, int ip, bool userCurves, const NodeArray& defl, LlpPy& py,
                   NodeArray& Es, int tip, int& ISTAT);

// The deflections of the real nodes at which the p-y curves are to read the
// deflected pile: y of the plane pile (z null), or y and z of the two planes
// of the three-dimensional pile, whose one soil spring a node reads at the
// resultant. Returns the array to hand to the curves: y itself where
// nothing changes it, else py.defl.
//
// The soil models read a node's deflection Y as its size and, under soil
// movement, as its distance from the size of the node's movement,
// |Y - |SMY, SMZ||. What they are to read is the size of the deflection
// relative to the soil, |d - sm|, whether the pile moves with its soil,
// across it or against it (a pile held back by its cap below soil moving
// toward it, whose deflection passes the movement's mirror down its length:
// read as |d| - |sm| there, its secant modulus would grow without bound).
// So a node is handed the value whose distance from |sm| is |d - sm|:
// - in the plane, where deflection and movement lie on one line, the
//   deflection mirrored where the soil moves along -y (-y - |SMY| is
//   y - SMY turned, with no rounding), and as it is elsewhere;
// - across two planes, |sm| + |d - sm|, the difference of the two vectors
//   (which the subtraction gives back to a rounding).
// User p-y curves and a run without soil movement read the deflection
// itself: y in the plane, the resultant across two planes. Inline: the
// solvers call it after every solve.
inline const NodeArray& llpCurveDeflections(const NodeArray& y, const NodeArray* z, LlpPy& py,
                                            bool userCurves, int tip) {
  const bool movement = NJ2PT > 0 && !userCurves;
  NodeArray& d = py.defl;
  if (z == nullptr) {
    if (!movement) return y;
    bool mirrored = false;
    for (int p = LLPHEAD; p <= tip; ++p) {
      mirrored = mirrored || py.SMY[p] < 0.0;
      d[p] = py.SMY[p] < 0.0 ? -y[p] : y[p];
    }
    return mirrored ? d : y;
  }
  const NodeArray& w = *z;
  if (movement) {
    for (int p = LLPHEAD; p <= tip; ++p) {
      const double smy = py.SMY[p], smz = py.SMZ[p];
      const double sm = std::sqrt(smy * smy + smz * smz);  // as the soil models take it
      d[p] = sm + std::hypot(y[p] - smy, w[p] - smz);
    }
  } else {
    for (int p = LLPHEAD; p <= tip; ++p) d[p] = std::sqrt(y[p] * y[p] + w[p] * w[p]);
  }
  return d;
}

// Load of the solve with soil movement: the distributed load plus the node's
// secant modulus times its soil movement sm.
void llpMovementLoad(LlpPlane& pl, const NodeArray& ES, const NodeArray& sm, int tip);

// Soil reaction of a closed solve whose load carried the soil movement sm
// of the nodes (llpMovementLoad): the p-y spring acts on the deflection
// relative to the soil, s = Es (y - sm), with the sign of that relative
// deflection as Es y has without movement, so that the reactions and the
// distributed load W0 sum to the head shear as they do without movement.
void llpMovementReaction(LlpPlane& pl, const NodeArray& Es, const NodeArray& sm, int tip);

// Axial force of the solve from the imaginary node above the head to the two
// below the tip: PAX, or with the axial variation of a pile on a generated
// load-settlement curve the force along the pile, the imaginary nodes taking
// the end values.
void llpAxialForce(NodeArray& P, int ipile, double PAX, const NodeArray& PXNOD, int tip);

// Bending stiffness of the nodes of pile ipile (property ip, n increments)
// from the section look-up eiAt, the imaginary nodes taking the nearest end
// node's. A value that is zero, negative or not a number stops the pile with
// ISTAT = ST_PILEEI after its message; returns false then.
bool llpBendingStiffness(NodeArray& R, int ipile, int ip, int n, double (*eiAt)(int, int, double),
                         int& ISTAT);

// The stored passes divide the axial force by the section area: false, and
// ISTAT = ST_PILEAREA after its message, for a node without area.
bool llpSectionArea(int ipile, int ip, int n, int& ISTAT);

// The no-closure warning of pile ipile after solves solves, on the output
// results file and the runtime file, and KFAIL = KF_NOCLOSE.
void llpNoClosure(int ipile, int solves);

// Stresses and demand/capacity ratios of node x of pile ipile (property ip)
// under the moments mY, mZ and shears vY, vZ of the two planes and the axial
// force p. The plane pile (plane = true, mZ = vZ = 0) takes |M| c / Iz with
// c half the diameter; the three-dimensional pile the resultant of the two
// plane stresses M D / (2 I).
struct NodeStress {
  double sig = 0.0, rhoM = 0.0, rhoV = 0.0;
};
NodeStress llpNodeStress(int ipile, int ip, double x, double mY, double mZ, double vY, double vZ,
                         double p, bool plane);

// Solves made by the last lateral solution of pile IPILE (plane or
// three-dimensional), and its record by the solvers.
int llpSolves(int IPILE);
void llpCountSolves(int IPILE, int solves);

}  // namespace korva
