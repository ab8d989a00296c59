// The factorisation of the sparse solve on a team in which a worker is late:
// the worker that takes the first step after the calling thread's is held
// there until another thread has spun out its wait for that step and is
// about to sleep; the steps that need it wait asleep and are woken when it
// is done, and the factor is that of one thread bit for bit, and bit for bit
// the factor the factorisation gave before its update storage was reworked,
// whatever vector registers the processor has.
#include "plate/spfactor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "plate/plate_fixture.h"
#include "plate/team_plate.h"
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

TEST(SparseFactor, WorkerThatStartsLateGivesTheOneThreadFactorBitForBit) {
  const TeamPlate& t = teamPlate();
  ASSERT_TRUE(t.assembled);
  const Plan& p = t.plan;
  ASSERT_TRUE(p.usable);
  ASSERT_GT(p.tasks.ntask, 4);
  // The factor of one thread, and its fingerprint (bitHash) as it was when
  // the fronts still cleared and copied whole m x m update matrices, on the
  // baseline processor's two-wide registers: how the updates are kept, and
  // the four-wide registers of a processor that has them, change no
  // operation and no order of them.
  ASSERT_TRUE(t.factored);
  const std::vector<double>& D1 = t.factor.D;
  const Store<double>& L1 = t.factor.L;
  const std::uint64_t print = bitHash(D1.data(), D1.size(), bitHash(L1.data(), L1.size()));
  EXPECT_EQ(print, 0xe4196f790776c064ull) << "the factor moved: " << std::hex << print;
  Factor fa;
  takeFactorOf(t, fa);
  std::fill(fa.L.data(), fa.L.data() + fa.L.size(), -1.0);
  std::fill(fa.D.begin(), fa.D.end(), -1.0);

  setProcessorCount(4);
  Hold h;
  gHold = &h;
  setStepHook(&onStep);
  setAwaitSleepHook(&onSleep);
  NTHREQ = 4;
  const bool ok = factorise(p, fa, t.arrays->ESTIF);
  setStepHook(nullptr);
  setAwaitSleepHook(nullptr);
  gHold = nullptr;
  NTHREQ = 0;
  setProcessorCount(0);

  ASSERT_TRUE(ok);
  EXPECT_TRUE(fa.team);
  EXPECT_GT(h.heldStep, 0);
  EXPECT_TRUE(h.released);
  EXPECT_GE(h.sleeps, 1);
  EXPECT_GT(h.callerSteps, 0);
  EXPECT_GT(h.workerSteps, 0);
  ASSERT_EQ(fa.L.size(), L1.size());
  EXPECT_EQ(std::memcmp(fa.L.data(), L1.data(), L1.size() * sizeof(double)), 0);
  EXPECT_EQ(std::memcmp(fa.D.data(), D1.data(), D1.size() * sizeof(double)), 0);
}

}  // namespace
}  // namespace korva
