// The factorisation of the sparse solve on a team in which a worker is late:
// the worker that takes the first step after the calling thread's is held
// there until another thread has spun out its wait for that step and is
// about to sleep; the steps that need it wait asleep and are woken when it
// is done, and the factor is that of one thread bit for bit, and bit for bit
// the factor the factorisation gave before its update storage was reworked,
// whatever vector registers the processor has. The substitution on the team
// with a worker held the same way gives the solution of one thread bit for
// bit, and bit for bit the one the substitution gave front by front.
#include "plate/spfactor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "io/pileloop.h"
#include "model/working.h"
#include "plate/plate_fixture.h"
#include "plate/plsolv.h"
#include "plate/spsubst.h"
#include "threads/count.h"
#include "threads/wait.h"

namespace korva {
namespace {

using namespace platefix;
using namespace sparse;

// Where the threads of the factorisation are: the step held (0: none yet),
// whether it was let go, the waits that went to sleep, and who took steps.
struct Hold {
  std::mutex lock;
  std::condition_variable changed;
  int heldStep = 0;
  bool released = false;
  int sleeps = 0;
  int callerSteps = 0;
  int workerSteps = 0;
};
Hold* gHold = nullptr;

// A guard against a fault that leaves a thread held for ever: the test then
// fails instead of waiting for the program's time bound.
constexpr auto kNoLonger = std::chrono::seconds(30);

void onStep(int I, int T) {
  Hold& h = *gHold;
  std::unique_lock<std::mutex> g(h.lock);
  if (T == 0) {
    // The calling thread takes its first step only once a worker is held,
    // so that the held worker has a step that later steps need.
    if (h.callerSteps++ == 0) {
      EXPECT_TRUE(h.changed.wait_for(g, kNoLonger, [&] { return h.heldStep != 0; }));
    }
    return;
  }
  ++h.workerSteps;
  if (h.heldStep != 0) return;
  h.heldStep = I;
  h.changed.notify_all();
  EXPECT_TRUE(h.changed.wait_for(g, kNoLonger, [&] { return h.released; }));
}

void onSleep() {
  Hold& h = *gHold;
  std::lock_guard<std::mutex> g(h.lock);
  ++h.sleeps;
  if (h.heldStep != 0 && !h.released) {
    h.released = true;
    h.changed.notify_all();
  }
}

TEST(SparseFactor, WorkerThatStartsLateGivesTheOneThreadFactorAndSolutionBitForBit) {
  // A plate whose factorisation is large enough for the team: its tree cut
  // into tasks and its top fronts shared out by steps.
  Mesh m = rectMesh(8, 18, 18, 36.0, 36.0);
  const std::vector<Fix> fixes = simpleSupport(m, 36.0, 36.0);
  auto pl = makePlate(m, 2, Material{}, fixes);
  ASSERT_TRUE(assemble(*pl));
  PlateArrays& a = *pl;
  std::vector<char> held(6 * PLCTL.NPOIN, 0);
  for (const Fix& f : fixes)
    for (int d = 0; d < 6; ++d) held[6 * (f.node - 1) + d] = f.code[d] == KFIXPR;
  const Plan p = makePlan(a.LNODS, a.COORD, held, HUGE_VAL);
  ASSERT_TRUE(p.usable);
  ASSERT_GT(p.tasks.ntask, 4);
  Factor fa;
  takeFactor(p, fa);
  Substitution su;
  takeSubstitution(p, su);
  std::vector<double> varScale;
  pivotScales(a.ESTIF, a.LNODS, varScale);
  for (int c = 0; c < p.cols.ncols; ++c) fa.scale[c] = varScale[p.cols.colVar[c] - 1];

  setProcessorCount(4);
  NTHREQ = 1;
  ASSERT_TRUE(factorise(p, fa, a.ESTIF));
  const std::vector<double> L1(fa.L.data(), fa.L.data() + fa.L.size()), D1 = fa.D;
  std::vector<double> rhs(p.cols.ncols);
  for (int c = 0; c < p.cols.ncols; ++c) rhs[c] = std::sin(0.37 * c) + 0.1 * (c % 7);
  su.y = rhs;
  substitute(p, fa, su);
  const std::vector<double> y1 = su.y;
  // The fingerprint of the solution as the substitution gave it front by
  // front, on one thread, before the team shared it out.
  const std::uint64_t solved = bitHash(y1.data(), y1.size());
  EXPECT_EQ(solved, 0xe77ade31c267aa55ull) << "the solution moved: " << std::hex << solved;
  // The fingerprint (bitHash) of the factor as it was when the fronts still
  // cleared and copied whole m x m update matrices, on the baseline
  // processor's two-wide registers: how the updates are kept, and the
  // four-wide registers of a processor that has them, change no operation
  // and no order of them.
  const std::uint64_t print = bitHash(D1.data(), D1.size(), bitHash(L1.data(), L1.size()));
  EXPECT_EQ(print, 0xe4196f790776c064ull) << "the factor moved: " << std::hex << print;
  std::fill(fa.L.data(), fa.L.data() + fa.L.size(), -1.0);
  std::fill(fa.D.begin(), fa.D.end(), -1.0);

  Hold h;
  gHold = &h;
  setStepHook(&onStep);
  setAwaitSleepHook(&onSleep);
  NTHREQ = 4;
  const bool ok = factorise(p, fa, a.ESTIF);
  EXPECT_TRUE(fa.team);
  // The substitution, its first task held.
  Hold hs;
  gHold = &hs;
  setSubstituteHook(&onStep);
  su.y = rhs;
  if (ok) substitute(p, fa, su);
  setStepHook(nullptr);
  setSubstituteHook(nullptr);
  setAwaitSleepHook(nullptr);
  gHold = nullptr;
  NTHREQ = 0;
  setProcessorCount(0);

  ASSERT_TRUE(ok);
  for (const Hold* run : {&h, &hs}) {
    EXPECT_GT(run->heldStep, 0);
    EXPECT_TRUE(run->released);
    EXPECT_GE(run->sleeps, 1);
    EXPECT_GT(run->callerSteps, 0);
    EXPECT_GT(run->workerSteps, 0);
  }
  EXPECT_EQ(std::memcmp(su.y.data(), y1.data(), y1.size() * sizeof(double)), 0);
  ASSERT_EQ(fa.L.size(), L1.size());
  EXPECT_EQ(std::memcmp(fa.L.data(), L1.data(), L1.size() * sizeof(double)), 0);
  EXPECT_EQ(std::memcmp(fa.D.data(), D1.data(), D1.size() * sizeof(double)), 0);
}

}  // namespace
}  // namespace korva
