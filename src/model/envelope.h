// Envelope stores: the smallest (ENVMIN) and largest (ENVMAX) value met so
// far of every cap, pile-top and along-pile result, over the analysed load
// cases and, after a clearing, over the load combinations. One layout twice,
// one-based, per-pile tables of the run's pile slots (model/table.h); values
// in the units of IUNITS.
#pragma once

#include "model/algebra.h"
#include "model/sizes.h"
#include "model/table.h"

namespace korva {

constexpr int NENVTOP = 13;  // pile-top values of one set

struct EnvRecord {
  Tab1<double> ENVCAPL{{6}};  // cap loads at the origin: V, HY, HZ, MX, MY, MZ
  Tab1<double> ENVCAPD{{6}};  // cap displacements at the origin, same order
  // Pile top in global axes (folds PTOP columns 1-13) and in pile axes
  // (folds PTOP columns 14-26).
  Tab2<double> ENVTOP1{PILES, {NENVTOP}};
  Tab2<double> ENVTOP2{PILES, {NENVTOP}};
  // Along-pile values by node position (head at position 4), folding PNVAL.
  Tab3<double> ENVPILE{PILES, {MXNODE, NQUANT}};
};

extern EnvRecord ENVMIN;
extern EnvRecord ENVMAX;
// Solutions folded since the last clearing plus one: an updater copies its
// value into both records while NENVCAS is 1 and folds afterwards. While it
// is 0 no envelope is open and nothing folds: before the first load case,
// and while a solution that is not a result of its case (a failed trial of
// the target-deflection search) prints its tables.
extern int NENVCAS;

// 1 while the pile values of a solution (pile top and along the pile) fold
// into ENVTOP1, ENVTOP2 and ENVPILE; 0 while the solutions are of a group
// (load cases or combinations) whose envelopes the run does not print: the
// along-pile envelopes of a large project are tens of megabytes that nobody
// would read. The analysis driver sets it before each group; 1 at the start
// of a run.
extern int KENVPILE;

// Node step of the along-pile table of the solution being written: the cap
// solution copies IPRNOD into it, as it copies IPRINT into KPRTNOD
// (model/working.h), just before it has its case's tables written.
extern int KPRTSTP;

// Three-dimensional clearing before the first load case and before the first
// combination: both records, the twelve cap values and, for piles 1..NPILES,
// every pile-top and along-pile value (the pile values only while KENVPILE is
// 1: a group that folds none leaves them as they are, unread).
void ENVCLR();
// Plane clearing at the same points: cap values 1-3, pile-top values 1-7 and
// every along-pile quantity of piles 1..NPILES in both records (the values a
// plane analysis folds and prints; the pile values only while KENVPILE is 1).
void ENVCLR2D();
// Folds the cap load CAPL (V, HY, HZ, MX, MY, MZ at the origin) and the cap
// displacement CAPD (same order) of a three-dimensional solution into
// ENVCAPL and ENVCAPD of both records.
void ENVCAP(const double CAPL[6], const double CAPD[6]);

// The folding rule of every updater: nothing while NENVCAS is 0 or less, the
// value itself while it is 1, then the smaller into ENVMIN and the larger
// into ENVMAX (a NaN never replaces a stored value).
inline void foldEnvelope(double& mn, double& mx, double v, int nenvcas) {
  if (nenvcas <= 0) return;
  if (nenvcas == 1) mn = mx = v;
  UPDMIN(mn, v);
  UPDMAX(mx, v);
}

}  // namespace korva
