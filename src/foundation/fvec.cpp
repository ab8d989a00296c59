#include "foundation/fvec.h"

#include <omp.h>

#include "foundation/node2d.h"
#include "foundation/pileresp.h"
#include "foundation/ptrans.h"
#include "io/pilescope.h"
#include "io/threads.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"

namespace korva {

namespace {

// What one pile gave in the loop, carried to the cap origin: its force or
// its tangent, and its status word.
struct PileShare {
  Vec6 force{};
  Mat6 tangent{};
  int status = 0;
};

Tab1<PileShare> SHARE({MXPSLOT});

void resetShares() {
  for (int p = 1; p <= MXPSLOT; ++p) SHARE(p) = PileShare{};
}

const ResetHook hook(&resetShares);

enum ShareKind { PILE_FORCE, PILE_TANGENT };

// One pile's share: its head displaced by T x U, the force or tangent at the
// head carried to the origin by TT (and T).
void pileShare(int P, ShareKind kind, const Vec6& U, PileShare& s) {
  Mat6 TT, T, R, RT;
  PTRANS(P, TT, T, R, RT);
  Vec6 uh;
  MATVEC6(uh, T, U);
  s.status = 0;
  if (kind == PILE_FORCE) {
    Vec6 fh;
    PILERESP(P, fh, uh, s.status);
    MATVEC6(s.force, TT, fh);
  } else {
    Mat6 kh, kt;
    PILESTIF(P, kh, uh, s.status);
    MMUL6(kt.data(), kh.data(), T.data(), 6);
    MMUL6(s.tangent.data(), TT.data(), kt.data(), 6);
  }
}

// The parallel loop over the piles; returns the first non-zero pile status
// in pile order.
int pileLoop(ShareKind kind, const Vec6& U) {
  const int npiles = NPILES;
  // Shared by all piles: set here, only read inside the loop.
  setNodeIncrements();
  const int itwo = 0;
  SETNTHR(NTHREQ, NMAXTH, NTHUSE(1), NTHUSE(2), npiles, itwo);
  const double t0 = omp_get_wtime();
  // The displacement every thread reads, copied once, written by none.
  const Vec6 u = U;

#pragma omp parallel for schedule(static)
  for (int P = 1; P <= npiles; ++P) {
    openPileScope(P);
    pileShare(P, kind, u, SHARE(P));
    closePileScope();
  }

  mergePileScopes(1, npiles);
  int status = 0;
  for (int P = 1; P <= npiles && status == 0; ++P) status = SHARE(P).status;
  TPAR += omp_get_wtime() - t0;
  return status;
}

}  // namespace

void FVEC(Vec6& F, const Vec6& U, int& ISTAT) {
  F.fill(0.0);
  if (ISTAT != 0) return;
  ISTAT = pileLoop(PILE_FORCE, U);
  for (int P = 1; P <= NPILES; ++P) {
    if (SHARE(P).status != 0) continue;
    for (int i = 0; i < 6; ++i) F[i] += SHARE(P).force[i];
  }
}

void STIFF(Mat6& K, const Vec6& U, int& ISTAT) {
  K.fill(0.0);
  if (ISTAT != 0) return;
  ISTAT = pileLoop(PILE_TANGENT, U);
  for (int P = 1; P <= NPILES; ++P)
    for (int k = 0; k < 36; ++k) K[k] += SHARE(P).tangent[k];
}

}  // namespace korva
