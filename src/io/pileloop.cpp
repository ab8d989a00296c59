#include "io/pileloop.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "io/files.h"
#include "io/perthread.h"
#include "io/pilescope.h"
#include "model/forklocal.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/table.h"
#include "model/working.h"
#include "threads/count.h"
#include "threads/wait.h"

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

// ---- The team of workers ------------------------------------------------------
//
// The pile loops run on a team of their own, kept for the life of the
// process, instead of OpenMP's: an idle OpenMP worker spins for a long while
// (its wait policy, read from the environment once when the run time loads,
// which a library cannot choose), and two analyses running side by side on
// one machine then spend their processors spinning against each other. A
// worker of this team waits for the next loop by spinning for SPINWAIT
// seconds, which covers the short gaps between the force sums of one cap
// iteration, and then sleeps until it is woken; the caller waits for the end
// of a loop the same way.

// Seconds a waiting thread spins before it sleeps.
constexpr double SPINWAIT = 1.0E-4;

// The start word of the team: a loop's serial number (upper bits) with its
// thread count (low bits), read by a worker at once, so that a worker that
// takes no part never looks at the job.
constexpr std::uint32_t THRBITS = 8;
constexpr std::uint32_t THRMASK = (1u << THRBITS) - 1;
// The entry word of a job: its serial number (upper bits), a bit set when
// the caller has closed it, and the workers that entered it (low bits).
constexpr std::uint32_t CLOSED = 1u << THRBITS;
constexpr std::uint32_t SERIALSHIFT = THRBITS + 1;

// A worker that wakes after the caller has done every pile itself finds the
// job closed and leaves it alone, so the caller never waits for a sleeping
// worker to wake.
struct Job {
  int np = 0;
  int entry = 0;
  int chunk = 1;    // largest chunk handed out
  int threads = 1;  // threads of the loop
  PileBody* body = nullptr;
  WorkBody* work = nullptr;  // a WORKLOOP: items without pile scopes
  PileMerge* merge = nullptr;
  Thrown* thrown = nullptr;
  bool asReady = false;  // MergeWhen::AsReady: merges run during the loop
  // Written only by the thread that holds `merging` (or the caller after
  // the loop): the status word so far, merges in pile order.
  int status = 0;
  bool stopped = false;                           // a merge threw: no later pile is merged
  alignas(CACHELINE) std::atomic<int> next{1};    // first pile not yet handed out
  alignas(CACHELINE) std::atomic<int> merged{0};  // piles 1..merged are merged
  std::atomic<bool> merging{false};               // a thread is merging
  alignas(CACHELINE) std::atomic<std::uint32_t> entered{0};
  alignas(CACHELINE) std::atomic<std::uint32_t> done{0};  // workers that entered and left
};

// What a pile of a loop that merges as piles finish (MergeWhen::AsReady)
// has come to; one word per pile, written once by the thread that ran it.
constexpr int PENDING = 0;
constexpr int FINISHED = 1;
constexpr int THREW = 2;
std::vector<std::atomic<int>> READY;

// No more workers are started in this run: the system refused a thread, or
// a worker could not join.
bool gTeamFull = false;
// A run starts with the team open to new workers and the processors counted
// afresh at its first loop.
void freshTeam() {
  gTeamFull = false;
  forgetProcessorCount();
}
const ResetHook hook(&freshTeam);

// Set on the thread that merges, while it merges: its merges write report
// files while the loop is open.
PerThread<bool> mergingHere;

// The merge of pile P: its kept lines and failure code, its status word, then
// the caller's merge.
void mergeOne(Job& j, int P) {
  mergePileScope(P);
  if (PSTAT(P) != 0) j.status = PSTAT(P);
  (*j.merge)(P, PSTAT(P));
}

// Merges, in pile order, the finished piles that follow the merged ones,
// unless another thread is merging already: that thread then finds the piles
// that finish meanwhile, since a pile is marked finished before its thread
// looks for a merge to do, and the merging thread looks again after it lets
// go (sequentially consistent: one of the two sees the other).
void mergeReady(Job& j) {
  for (;;) {
    const int first = j.merged.load(std::memory_order_acquire) + 1;
    if (first > j.np || READY[first].load() != FINISHED) return;
    if (j.merging.exchange(true)) return;
    mergingHere = true;
    int P = j.merged.load(std::memory_order_relaxed) + 1;
    for (; P <= j.np && !j.stopped && READY[P].load() == FINISHED; ++P) {
      try {
        mergeOne(j, P);
      } catch (...) {
        keepThrown(*j.thrown, P);
        j.stopped = true;
        break;
      }
      j.merged.store(P, std::memory_order_release);
    }
    mergingHere = false;
    const bool stopped = j.stopped;
    j.merging.store(false);
    if (stopped) return;
  }
}

// The next chunk of a job's piles, in pile order: false when none is left.
// Chunks shrink as the loop nears its end, to a share of what is left and at
// last to single piles, so that the threads run out of work together: a
// chunk of several long piles handed out late would keep one thread busy
// while the others wait.
bool takeChunk(Job& j, int& first, int& last) {
  int f = j.next.load(std::memory_order_relaxed);
  for (;;) {
    if (f > j.np) return false;
    const int left = j.np - f + 1;
    const int c = std::clamp(left / (2 * j.threads), 1, j.chunk);
    if (j.next.compare_exchange_weak(f, f + c, std::memory_order_relaxed)) {
      first = f;
      last = f + c - 1;
      return true;
    }
  }
}

// The piles of a job, handed out in chunks in pile order to whichever
// thread asks: a pile that takes long, or a thread the machine takes away
// for a while, holds up no fixed share of the others.
void runShare(Job& j, int w) {
  int first = 0, last = 0;
  while (takeChunk(j, first, last)) {
    if (j.work != nullptr) {
      for (int I = first; I <= last; ++I) try {
          (*j.work)(I, w);
        } catch (...) {
          keepThrown(*j.thrown, I);
        }
      continue;
    }
    for (int P = first; P <= last; ++P) {
      openPileScope(P);
      int st = j.entry;
      bool threw = false;
      try {
        (*j.body)(P, st);
      } catch (...) {
        keepThrown(*j.thrown, P);
        threw = true;
      }
      PSTAT(P) = st;
      closePileScope();
      if (j.asReady) {
        READY[P].store(threw ? THREW : FINISHED);
        mergeReady(j);
      }
    }
  }
}

// A worker's entry into the job of loop `serial`; false when that job is
// closed or already replaced by a later one.
bool enterJob(Job& j, std::uint32_t serial) {
  std::uint32_t e = j.entered.load(std::memory_order_acquire);
  for (;;) {
    if ((e >> SERIALSHIFT) != serial || (e & CLOSED) != 0) return false;
    if (j.entered.compare_exchange_weak(e, e + 1, std::memory_order_acq_rel,
                                        std::memory_order_acquire))
      return true;
  }
}

// Its workers start at the first loop with more than one thread, more join
// when a loop asks for more, and all are kept; the team is never destroyed
// (a worker may still be spinning on it when the process ends).
struct Team {
  alignas(CACHELINE) std::atomic<std::uint32_t> start{0};
  Job job;
  int workers = 0;
  std::uint32_t serial = 0;
  // Whether the worker being started has joined.
  static constexpr std::uint32_t STARTING = 0, JOINED = 1, REFUSED = 2;
  std::atomic<std::uint32_t> joining{STARTING};

  // Worker w, which last saw the start word `seen`. It first prepares
  // itself (prepareWorker, io/perthread.h) and says whether it could; one that
  // could not ends at once and takes no part in any loop.
  void work(int w, std::uint32_t seen) {
    const bool joined = prepareWorker();
    joining.store(joined ? JOINED : REFUSED, std::memory_order_release);
    joining.notify_one();
    if (!joined) return;
    // A worker spins for SPINWAIT after a loop it took part in. A loop
    // that leaves it out does not start its spin again: a worker that no
    // loop takes (a team grown for a large group, loops of a small one)
    // sleeps, instead of spinning at every loop start for loops it never
    // joins.
    WaitClock::time_point until = spinFromNow(SPINWAIT);
    for (;;) {
      seen = awaitChange(start, seen, until);
      if (w >= static_cast<int>(seen & THRMASK)) continue;  // not in this loop
      if (!enterJob(job, seen >> THRBITS)) continue;
      runShare(job, w);
      job.done.fetch_add(1u, std::memory_order_release);
      job.done.notify_one();
      until = spinFromNow(SPINWAIT);
    }
  }

  // Runs the job on at most n threads, the caller being one of them.
  void run(int n) {
    n = std::clamp(n, 1, static_cast<int>(THRMASK));
    // A worker created now sees the start of this loop. Each new worker is
    // waited for until it has joined: its start takes a little storage
    // (prepareWorker), which must not be in doubt while the other threads
    // work. When the system refuses a thread, or a worker cannot join, the
    // loops run on the threads there are until the next run.
    const std::uint32_t before = start.load(std::memory_order_relaxed);
    while (workers < n - 1 && !gTeamFull) {
      const int w = workers + 1;
      joining.store(STARTING, std::memory_order_relaxed);
      try {
        std::thread([this, w, before] { work(w, before); }).detach();
      } catch (const std::system_error&) {
        gTeamFull = true;
        break;
      }
      std::uint32_t j = STARTING;
      while ((j = joining.load(std::memory_order_acquire)) == STARTING)
        joining.wait(STARTING, std::memory_order_acquire);
      if (j != JOINED) {
        gTeamFull = true;
        break;
      }
      workers = w;
    }
    serial = (serial + 1) & ((1u << (32 - SERIALSHIFT)) - 1);
    job.next.store(1, std::memory_order_relaxed);
    job.done.store(0u, std::memory_order_relaxed);
    job.entered.store(serial << SERIALSHIFT, std::memory_order_relaxed);
    if (n > 1) {
      start.store(serial << THRBITS | static_cast<std::uint32_t>(n), std::memory_order_release);
      start.notify_all();
    }
    runShare(job, 0);
    const std::uint32_t in = job.entered.fetch_or(CLOSED, std::memory_order_acq_rel) & THRMASK;
    for (std::uint32_t left = job.done.load(std::memory_order_acquire); left != in;)
      left = awaitChange(job.done, left, spinFromNow(SPINWAIT));
  }
};

// A forked child builds a team of its own at its first loop.
Team& team() { return ForkLocal<Team>::get(); }

}  // namespace

bool pileLoopOpen() { return gOpen.load(std::memory_order_relaxed) > 0 && !mergingHere; }

namespace {
// The file layer refuses direct writes while a loop is open (checked builds).
[[maybe_unused]] const bool guarded = (guardDirectWrites(&pileLoopOpen), true);
}  // namespace

void PILELOOP(int NP, int& ISTAT, double& TCLOCK, PileBody body, PileMerge merge, MergeWhen when) {
#if defined(KORVA_CHECKS)
  // Also from a merge that runs during a loop.
  if (gOpen.load() > 0) {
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
  // The thread count of the loop, as SETNTHR sets it for a parallel region.
  const int nthr = std::max(SETNTHR(NTHREQ, NMAXTH, NTHUSE(1), NTHUSE(2), np, 0), 1);

  Thrown thrown;
  Team& t = team();
  Job& j = t.job;
  j.np = np;
  j.entry = entry;
  j.status = entry;
  j.stopped = false;
  j.merged.store(0, std::memory_order_relaxed);
  j.merge = &merge;
  j.work = nullptr;
  j.asReady = when == MergeWhen::AsReady && np > 0;
  if (j.asReady) {
    if (static_cast<int>(READY.size()) <= np) std::vector<std::atomic<int>>(np + 1).swap(READY);
    for (int P = 1; P <= np; ++P) READY[P].store(PENDING, std::memory_order_relaxed);
  }
  gOpen.fetch_add(1);
  if (np > 0) {
    // Chunks of at most an eighth of a thread's share: few enough that
    // handing them out costs nothing; the last ones shrink (takeChunk). A
    // loop that merges its piles as they finish hands them out one at a
    // time: pile P merges once piles 1 .. P are done, so with chunks the
    // merges (and the files they write) would wait for whole chunks and come
    // in bursts, and a thread would hold the start of the next burst while
    // it works through a chunk.
    j.chunk = j.asReady ? 1 : std::max(1, np / (8 * nthr));
    j.threads = nthr;
    j.body = &body;
    j.thrown = &thrown;
    t.run(nthr);
  }
  gOpen.fetch_sub(1);

  const int merged = j.merged.load(std::memory_order_acquire);
  if (thrown.error) {
    // Nothing more of the loop is merged; the kept lines must not leak into
    // a later loop.
    discardPileScopes(merged + 1, np);
    std::rethrow_exception(thrown.error);
  }
  for (int P = merged + 1; P <= np; ++P) mergeOne(j, P);
  ISTAT = j.status;
  TCLOCK += omp_get_wtime() - t0;
}

int WORKTHREADS(int NWORK) { return chooseThreads(processorCount(), NTHREQ, NWORK, 0); }

void WORKLOOP(int NWORK, WorkBody body) {
#if defined(KORVA_CHECKS)
  if (gOpen.load() > 0) {
    std::fprintf(stderr, "korva: a work loop started inside an open pile loop\n");
    std::abort();
  }
#endif
  if (NWORK <= 0) return;
  const int nthr = std::max(SETNTHR(NTHREQ, NMAXTH, NTHUSE(1), NTHUSE(2), NWORK, 0), 1);
  Thrown thrown;
  Team& t = team();
  Job& j = t.job;
  j.np = NWORK;
  j.entry = 0;
  j.status = 0;
  j.stopped = false;
  j.merged.store(0, std::memory_order_relaxed);
  j.merge = nullptr;
  j.asReady = false;
  j.chunk = 1;
  j.threads = nthr;
  j.body = nullptr;
  j.work = &body;
  j.thrown = &thrown;
  gOpen.fetch_add(1);
  t.run(nthr);
  gOpen.fetch_sub(1);
  j.work = nullptr;
  if (thrown.error) std::rethrow_exception(thrown.error);
}

}  // namespace korva
