#include "io/pileloop.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>

#include "io/pilescope.h"
#include "io/threads.h"
#include "model/run.h"
#include "model/table.h"
#include "model/working.h"

namespace korva {

namespace {

std::atomic<int> gOpen{0};

// The status word each pile ended with; written once per pile by its owner.
Tab1<int> PSTAT(PILES);

// The first pile in pile order whose body threw, and what it threw.
struct Thrown {
  std::mutex lock;
  int pile = 0;
  std::exception_ptr error;
};

void keepThrown(Thrown& t, int P) {
  std::lock_guard<std::mutex> g(t.lock);
  if (t.pile == 0 || P < t.pile) {
    t.pile = P;
    t.error = std::current_exception();
  }
}

}  // namespace

bool pileLoopOpen() { return gOpen.load(std::memory_order_relaxed) > 0; }

void PILELOOP(int NP, int& ISTAT, double& TCLOCK, PileBody body, PileMerge merge) {
#if defined(KORVA_CHECKS)
  if (pileLoopOpen()) {
    std::fprintf(stderr, "korva: a pile loop started inside an open pile loop\n");
    std::abort();
  }
#endif
  const double t0 = omp_get_wtime();
#if defined(KORVA_CHECKS)
  if (NP > pileSlots()) {
    std::fprintf(stderr,
                 "korva: a pile loop over %d piles, but the per-pile tables hold %d slots "
                 "(sizePileTables)\n",
                 NP, pileSlots());
    std::abort();
  }
#endif
  const int np = std::clamp(NP, 0, pileSlots());
  const int entry = ISTAT;
  SETNTHR(NTHREQ, NMAXTH, NTHUSE(1), NTHUSE(2), np, 0);

  Thrown thrown;
  gOpen.fetch_add(1);
#pragma omp parallel for schedule(static)
  for (int P = 1; P <= np; ++P) {
    openPileScope(P);
    int st = entry;
    try {
      body(P, st);
    } catch (...) {
      keepThrown(thrown, P);
    }
    PSTAT(P) = st;
    closePileScope();
  }
  gOpen.fetch_sub(1);

  if (thrown.error) {
    // Nothing of the loop is merged; the kept lines must not leak into a
    // later loop.
    discardPileScopes(1, np);
    std::rethrow_exception(thrown.error);
  }
  int status = entry;
  for (int P = 1; P <= np; ++P) {
    mergePileScope(P);
    if (PSTAT(P) != 0) status = PSTAT(P);
    merge(P, PSTAT(P));
  }
  ISTAT = status;
  TCLOCK += omp_get_wtime() - t0;
}

}  // namespace korva
