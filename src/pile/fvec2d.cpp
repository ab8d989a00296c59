#include "pile/fvec2d.h"

#include <cmath>

#include "io/pileloop.h"
#include "model/analysis.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "pile/axhead.h"
#include "pile/node2d.h"
#include "pile/ptrans.h"

namespace korva {

namespace {

// What one pile gave in the loop: its force at the cap origin; a slot of its
// own cache line, written by the pile's worker.
struct alignas(CACHELINE) PileSlot {
  Vec3 force{};
};

Tab1<PileSlot> SLOT(PILES);

void resetSlots() {
  for (int p = 1; p <= SLOT.hi(1); ++p) SLOT(p).force = {0.0, 0.0, 0.0};
}

const ResetHook hook(&resetSlots);

// One pile: head displacement, axial force, nodes, lateral solution, and the
// pile row's force carried to the cap origin.
void pileForce(int P, const Vec3& U, int& ISTAT, double TOLFINE, Vec3& fg) {
  double pax = 0.0, vhead = 0.0, mhead = 0.0;
  const Mat3 T = pileTransform2D(P);
  Vec3 uhead;
  for (int j = 0; j < 3; ++j) uhead[j] = T[0][j] * U[0] + T[1][j] * U[1] + T[2][j] * U[2];
  // The axial distributions live only through this pile's solution: on the
  // worker's own stack, where they stay in its cache, like the lateral
  // solver's work arrays.
  NodeArray uxnod, pxnod;
  AXHEAD(P, pax, uhead[0], uxnod, pxnod, ISTAT);
  pax *= FACTAX(P);
  NODE2D(P, ISTAT);
  LLPSOL2D(P, uhead[1], uhead[2], pax, vhead, mhead, ISTAT, uhead, T, uxnod, pxnod, TOLFINE);
  const double fl[3] = {NOPILE(P) * pax, NOPILE(P) * vhead, NOPILE(P) * mhead};
  for (int i = 0; i < 3; ++i) fg[i] = T[i][0] * fl[0] + T[i][1] * fl[1] + T[i][2] * fl[2];
}

}  // namespace

void FVEC2D(Vec3& F, const Vec3& U, int& ISTAT, double TOLFINE) {
  F = {0.0, 0.0, 0.0};
  // Increment lengths and the bottom sentinel of the profile are shared by
  // all piles: set here, read only inside the loop.
  setNodeIncrements();
  // In pile order, as a sequential loop would: a pile adds its force while
  // no pile up to and including it has left a status.
  int sofar = ISTAT;
  PILELOOP(
      NPILES, ISTAT, KPASS == PASS_ITER ? TPAR : TPRINT,
      [&](int P, int& st) {
        Vec3 fg{0.0, 0.0, 0.0};
        pileForce(P, U, st, TOLFINE, fg);
        SLOT(P).force = fg;
      },
      [&](int P, int st) {
        if (st != 0) sofar = st;
        if (sofar == 0)
          for (int i = 0; i < 3; ++i) F[i] += SLOT(P).force[i];
      });
}

}  // namespace korva
