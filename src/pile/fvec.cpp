#include "pile/fvec.h"

#include <cmath>

#include "io/pileloop.h"
#include "model/run.h"
#include "model/working.h"
#include "pile/node2d.h"
#include "pile/pileresp.h"
#include "pile/ptrans.h"

namespace korva {

namespace {

// What one pile gave in the loop, carried to the cap origin: its force or
// its tangent. Neighbouring piles are solved on other threads: each share
// starts on a cache line of its own. Sized for the run's piles, and so
// empty at the start of every run.
struct alignas(CACHELINE) PileShare {
  Vec6 force{};
  Mat6 tangent{};
  Mat6 spread{};
};

Tab1<PileShare> SHARE(PILES);

// The head of pile P displaced by T x U; TT carries the head's force, and
// TT (.) T its tangent, to the origin.
void pileForce(int P, const Vec6& U, int& ISTAT, double TOLFINE, Vec6& F) {
  Mat6 TT, T, R, RT;
  PTRANS(P, TT, T, R, RT);
  Vec6 uh, fh;
  MATVEC6(uh, T, U);
  PILERESP(P, fh, uh, ISTAT, TOLFINE);
  MATVEC6(F, TT, fh);
}

// ... and where SPREAD is given, |TT| (.) |T| the spread of its tangent.
void pileTangent(int P, const Vec6& U, int& ISTAT, double TOLFINE, double STEPS, Mat6& K,
                 Mat6* SPREAD) {
  Mat6 TT, T, R, RT, kh, kt, sh;
  PTRANS(P, TT, T, R, RT);
  Vec6 uh;
  MATVEC6(uh, T, U);
  PILESTIF(P, kh, uh, ISTAT, TOLFINE, STEPS, SPREAD != nullptr ? &sh : nullptr);
  MMUL6(kt.data(), kh.data(), T.data(), 6);
  MMUL6(K.data(), TT.data(), kt.data(), 6);
  if (SPREAD == nullptr) return;
  for (int k = 0; k < 36; ++k) {
    sh[k] = std::fabs(sh[k]);
    T[k] = std::fabs(T[k]);
    TT[k] = std::fabs(TT[k]);
  }
  MMUL6(kt.data(), sh.data(), T.data(), 6);
  MMUL6(SPREAD->data(), TT.data(), kt.data(), 6);
}

}  // namespace

void FVEC(Vec6& F, const Vec6& U, int& ISTAT, double TOLFINE) {
  // The displacement every thread reads, copied once (before F is cleared,
  // should the caller hand in one array for both), written by none.
  const Vec6 u = U;
  F.fill(0.0);
  if (ISTAT != 0) return;
  // Shared by all piles: set here, only read inside the loop.
  setNodeIncrements();
  // Pile work in every pass: its time is parallel time also in the print
  // and stiffness passes, whose writing the result writers time themselves.
  PILELOOP(
      NPILES, ISTAT, TPAR, [&](int P, int& st) { pileForce(P, u, st, TOLFINE, SHARE(P).force); },
      [&](int P, int st) {
        if (st != 0) return;
        for (int i = 0; i < 6; ++i) F[i] += SHARE(P).force[i];
      });
}

void STIFF(Mat6& K, const Vec6& U, int& ISTAT, double TOLFINE, double STEPS, Mat6* SPREAD) {
  K.fill(0.0);
  if (SPREAD != nullptr) SPREAD->fill(0.0);
  if (ISTAT != 0) return;
  setNodeIncrements();
  const Vec6 u = U;
  const bool spread = SPREAD != nullptr;
  PILELOOP(
      NPILES, ISTAT, TPAR,
      [&](int P, int& st) {
        pileTangent(P, u, st, TOLFINE, STEPS, SHARE(P).tangent,
                    spread ? &SHARE(P).spread : nullptr);
      },
      [&](int P, int) {
        for (int k = 0; k < 36; ++k) K[k] += SHARE(P).tangent[k];
        if (spread)
          for (int k = 0; k < 36; ++k) (*SPREAD)[k] += SHARE(P).spread[k];
      });
}

}  // namespace korva
