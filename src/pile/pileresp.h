// Response of one pile under the three-dimensional cap: the force the pile
// exerts on the cap at its head for a displacement of its head, and its
// 6 x 6 tangent stiffness there.
//
// Global axes and 6-vectors as in pile/ptrans.h: X vertical, positive
// downward, Y, Z horizontal; displacements (length, then rad) and forces
// (force, then force x length) along and about X, Y, Z. Values in the units
// of IUNITS (in and lbs, or m and kN). Matrices stored by columns
// (model/algebra.h).
//
// Before any call, on the calling thread (FVEC and STIFF do it for their
// loops; a caller of its own, such as the plate model, must do it too): the
// tables of the analysis as the input echo leaves them, the per-case
// distributed loads and current-analysis values of the case (KPASS, KAXVAR,
// MAXITLLP, TOLPIL, the p- and y-multipliers PFAC, YFAC), and
// setNodeIncrements() (pile/node2d.h), which puts the increment
// lengths HINC and the layer sentinel in place; the pile routines only read
// them, so calls for different piles may run on different threads at once.
// Calls for one pile must not run concurrently (they write its rows of the
// node tables and, in the stored passes, its results).
//
// Side effects of a call: KPASS = PASS_PRINT stores the pile's top and
// along-pile results and folds them into the envelopes, PASS_STIFF its
// equivalent stiffnesses (the lateral solver does both). With KWRNAX = 1 (the warning
// pass of the cap iteration) an axial or torsional head movement beyond its
// curve writes the pile warning record to the warnings scratch file
// (channel IUWARN, which the caller keeps open for the pass) and counts it
// in NFBEAR, NFPULL or NFTORS; with KWRNAX = 0 it gives zero resistance
// silently. A lateral solution without closure writes its warning and
// reports KF_NOCLOSE, an axial solution along the pile without convergence
// KF_AXCONV, both through pileFail (io/pilescope.h): inside a pile loop
// they are kept in the pile's scope and merged into KFAIL after the loop.
#pragma once

#include "lateral/llpsol.h"
#include "model/algebra.h"

namespace korva {

// IPILE pile, 1..NPILES; U head displacement, global axes. Out: F force of
// the pile on the cap at its head, global axes (minus NOPILE times the load
// on the head: axial force PAX x FACTAX, the lateral shears and moments of
// the lateral solution, the torque of the torque-rotation curve, turned from
// pile axes by R). F is zero whenever ISTAT is not 0 on return, and its
// lateral part is zero when the lateral solution did not close. ISTAT: 0 on
// entry, or the call returns at once with F = 0; on return 0, or the fatal
// code of the pile (the node set-up's ST_NODEDEEP for a pile below the
// deepest layer, a code of the axial solution along the pile or of a soil
// evaluation), which must stop the analysis. A head connection code 1 in
// either lateral plane leaves the head free to twist: no torque. TOLFINE,
// length: the finer closure of the lateral solution (lateral/llpsol.h), 0
// for the case's TOLPIL alone. MID, when given: out MID->F the force as a
// call with the closure MID->TOL (at least TOLFINE) in place of TOLFINE
// gives it, kept on the way of the one solution; zero whenever F is.
// START: the start of the pile's lateral solutions shared by the calls of a
// caller that evaluates one pile several times at one go (lateral/llpsol.h).
struct PileMid {
  double TOL = 0.0;  // length
  Vec6 F{};          // out
};
void PILERESP(int IPILE, Vec6& F, const Vec6& U, int& ISTAT, double TOLFINE = 0.0,
              PileMid* MID = nullptr, LlpStart* START = nullptr);

// The difference steps of PILESTIF and PILEDIFF: of the head's translations
// (length) and of its rotations (rad).
double translationStep();
double rotationStep();

// IPILE pile; U head displacement, global axes. Out: K tangent stiffness of
// the pile at its head, global axes, K(i, j) = dF(i) / dU(j) of PILERESP's F
// by central differences (steps 1.0E-7 in, or 2.54E-9 m when IUNITS is 2,
// on the translations and 1.0E-11 rad on the rotations, single precision),
// not symmetrised. Thirteen PILERESP calls, the first at U itself, each with
// the closure TOLFINE and one start (its bending stiffness and moduli looked
// up once); all share ISTAT, so a fatal code of one call leaves the later
// ones at F = 0. STEPS: the fraction of those steps taken (a cap whose
// corrections have come down below them, cap/capcycle.h). SPREAD, when given:
// out the spread of the one-sided slopes about K over the same steps
// (centralDiff6), from the same calls.
void PILESTIF(int IPILE, Mat6& K, const Vec6& U, int& ISTAT, double TOLFINE = 0.0,
              double STEPS = 1.0, Mat6* SPREAD = nullptr);

// The tangent of the flexible cap's pile springs: K(i, j) = dF(i) / dU(j)
// of PILERESP's F with the finer closure TOLFINE, by forward differences
// from U with the steps of PILESTIF, not symmetrised: six PILERESP calls a
// step away from U, against the force F0 at U with the same closure that
// the caller's own call gave (a PileMid of it); all share ISTAT and START.
// Every lateral solution starts from the same soil moduli and, a step away
// from U, closes after as many solves as the one at U, so K is the
// derivative of the response as it is solved; the steps are so small
// against a pile's movement that the one-sided difference is as close as
// PILESTIF's central one, with half its pile solutions.
void PILEDIFF(int IPILE, Mat6& K, const Vec6& U, int& ISTAT, double TOLFINE, const Vec6& F0,
              LlpStart* START);

}  // namespace korva
