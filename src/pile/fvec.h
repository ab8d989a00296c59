// Force and tangent stiffness of all piles on the rigid cap of a
// three-dimensional analysis for one trial cap displacement, at the cap
// origin: the sums over the piles that the cap's Newton iteration balances
// against the load.
//
// Cap vectors and matrices as in pile/pileresp.h: translations along
// X (vertical, positive downward), Y, Z, then rotations about X, Y, Z (rad);
// forces then moments in the same order; units of IUNITS; 6 x 6 matrices
// stored by columns, K(i, j) = dF(i) / dU(j).
//
// Both sums run one parallel loop over the piles 1..NPILES (PILELOOP,
// io/pileloop.h; the embedded cap's slot after the last pile is not part of
// them), each pile on one thread with a status word of its own that starts
// at 0. Each pile's share is carried to the origin on its thread and kept in
// the pile's slot; after the loop the messages, failure codes (KFAIL) and
// warning records of the piles are written and merged in pile order, and the
// shares are summed in pile order, so the sums, KFAIL and every report are
// the same bit for bit at any thread count. The loop's wall-clock time is
// added to TPAR in every pass. Before the loop each sets the increment
// lengths and the layer sentinel (setNodeIncrements) on the calling thread.
//
// What the caller sets up: the per-case tables and current-analysis values
// named in pile/pileresp.h; KPASS (PASS_ITER; PASS_PRINT: each pile stores
// and folds its results; PASS_STIFF: equivalent stiffnesses);
// KWRNAX = 1 only for the warning pass of the iteration's FVEC, with the
// warnings scratch file open on IUWARN and NFBEAR, NFPULL, NFTORS cleared
// before it (the file then holds 3 x (NFBEAR + NFPULL + NFTORS) lines);
// KFAIL cleared when the caller wants the failure of this evaluation alone.
#pragma once

#include "model/algebra.h"

namespace korva {

// U cap displacement at the origin. Out: F the sum over the piles of
// TT x (PILERESP force of the pile at its head displaced by T x U). A pile
// whose evaluation ends with a non-zero status adds nothing, the other piles
// are still evaluated, and ISTAT takes the code of the last such pile in
// pile order (a fatal code: the analysis must stop). ISTAT not 0 on entry:
// F = 0 and nothing is evaluated. TOLFINE, length: the finer closure of the
// piles' lateral solutions (pile/pileresp.h), 0 for the case's TOLPIL alone.
void FVEC(Vec6& F, const Vec6& U, int& ISTAT, double TOLFINE = 0.0);

// U cap displacement at the origin, not changed. Out: K the sum over the
// piles of TT x (PILESTIF stiffness at the head) x T, all 36 elements, not
// symmetrised. Every pile's matrix is added, also a failed pile's (zero when
// its evaluations ended with a status); ISTAT and TOLFINE as in FVEC; STEPS
// the fraction of PILESTIF's difference steps.
// SPREAD, when given: out the spread of the one-sided slopes about K over
// PILESTIF's difference steps (model/algebra.h, centralDiff6), each pile's
// carried to the origin as its tangent is with every term in magnitude,
// |TT| x |spread| x |T|, so that the piles' spreads add up where they would
// cancel: a bound of how far the force sum departs from K over a step.
void STIFF(Mat6& K, const Vec6& U, int& ISTAT, double TOLFINE = 0.0, double STEPS = 1.0,
           Mat6* SPREAD = nullptr);

}  // namespace korva
