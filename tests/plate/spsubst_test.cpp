// The substitution of the sparse solve on a team, each kind of wait of its
// two passes (spsubst.h) held to account by a late item: item X, whose work
// a later item C needs, is held at its start until C has gone to sleep
// waiting for it, and C is held at its start until every other item before
// it has ended or is asleep, so that X is the one item C can still be
// waiting for. With the wait in place C sleeps, X is let go, and the
// solution is bit for bit that of one thread, and bit for bit the one the
// substitution gave front by front. Without it C runs on over what X has
// not yet written, X is let go once C has ended, and the solution differs:
// the fault shows at every run, not only when the threads happen to meet.
#include "plate/spsubst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "io/pileloop.h"
#include "plate/plate_fixture.h"
#include "plate/team_plate.h"
#include "threads/count.h"
#include "threads/wait.h"

namespace korva {
namespace {

using namespace platefix;
using namespace sparse;

// A guard against a fault that leaves a thread held for ever: the test then
// fails instead of waiting for the program's time bound.
constexpr auto kNoLonger = std::chrono::seconds(30);

// The items of the held pass: X (held) and C (needs), what has become of
// every item, and how X was let go.
struct ItemHold {
  int pass = 0, held = 0, needs = 0;
  std::mutex lock;
  std::condition_variable changed;
  std::vector<char> ended, slept;  // per item of the pass, from 1
  bool heldSeen = false, needsSeen = false;
  bool released = false;
  bool neededSlept = false;  // C went to sleep while X was held
};
ItemHold* gHold = nullptr;

// The pass and item the thread is in (0 between items), for the hook of a
// wait that goes to sleep.
thread_local int tPass = 0, tItem = 0;

// Every item before C but X has ended or is asleep.
bool othersSettled(const ItemHold& h) {
  for (int i = 1; i < h.needs; ++i)
    if (i != h.held && !h.ended[i] && !h.slept[i]) return false;
  return true;
}

void onItem(int PASS, int I, int T, bool DONE) {
  ItemHold& h = *gHold;
  std::unique_lock<std::mutex> g(h.lock);
  tPass = DONE ? 0 : PASS;
  tItem = DONE ? 0 : I;
  if (PASS != h.pass) return;
  if (DONE) {
    h.ended[I] = 1;
    // C ended without waiting for X: X goes now, too late for C.
    if (I == h.needs) h.released = true;
    h.changed.notify_all();
    return;
  }
  if (I == h.held) {
    h.heldSeen = true;
    if (!h.changed.wait_for(g, kNoLonger, [&] { return h.released; })) {
      ADD_FAILURE() << "item " << I << " held for ever";
      h.released = true;
    }
  } else if (I == h.needs) {
    h.needsSeen = true;
    if (!h.changed.wait_for(g, kNoLonger, [&] { return othersSettled(h); }))
      ADD_FAILURE() << "the items before item " << I << " did not settle";
  }
}

void onSleep() {
  ItemHold& h = *gHold;
  std::lock_guard<std::mutex> g(h.lock);
  if (tPass != h.pass || tItem == 0) return;
  h.slept[tItem] = 1;
  if (tItem == h.needs && !h.released) {
    h.neededSlept = true;
    h.released = true;
  }
  h.changed.notify_all();
}

// Four processors, a team of four and factor FA marked as the team's for
// the test's scope, and no hook left behind however it ends.
struct TeamOfFour {
  explicit TeamOfFour(Factor& fa) : fa_(fa) {
    setProcessorCount(4);
    NTHREQ = 4;
    fa_.team = true;
  }
  ~TeamOfFour() {
    setSubstituteHook(nullptr);
    setAwaitSleepHook(nullptr);
    gHold = nullptr;
    fa_.team = false;
    NTHREQ = 0;
    setProcessorCount(0);
  }
  TeamOfFour(const TeamOfFour&) = delete;
  TeamOfFour& operator=(const TeamOfFour&) = delete;

 private:
  Factor& fa_;
};

TEST(SparseSubstitution, EveryWaitHoldsAnItemWhoseWorkIsLate) {
  TeamPlate& t = teamPlate();
  ASSERT_TRUE(t.assembled);
  const Plan& p = t.plan;
  ASSERT_TRUE(p.usable);
  const TaskList& tl = p.tasks;
  const int ntask = tl.ntask, ntop = static_cast<int>(tl.top.size());
  ASSERT_GT(ntask, 4);
  ASSERT_GT(ntop, 2);
  ASSERT_TRUE(t.factored);
  Factor& fa = t.factor;
  Substitution su;
  takeSubstitution(p, su);

  std::vector<double> rhs(p.cols.ncols);
  for (int c = 0; c < p.cols.ncols; ++c) rhs[c] = std::sin(0.37 * c) + 0.1 * (c % 7);
  // On one thread after a factorisation on one thread: the fingerprint of
  // the solution as the substitution gave it front by front, before the
  // team shared it out.
  su.y = rhs;
  substitute(p, fa, su);
  const std::vector<double> y1 = su.y;
  const std::uint64_t solved = bitHash(y1.data(), y1.size());
  EXPECT_EQ(solved, 0xe77ade31c267aa55ull) << "the solution moved: " << std::hex << solved;
  // The factor of the team is that of one thread to the bit (SparseFactor),
  // so the substitution with it runs on the team once it is marked so.
  const TeamOfFour team(fa);
  const int shares = WORKTHREADS(std::numeric_limits<int>::max());
  ASSERT_EQ(shares, 4);

  // The items of the passes as the protocol numbers them: forward, the
  // tasks, then share r of segment g; back, top front k, then the tasks.
  const auto taskAt = [&](int k) {
    return 1 + static_cast<int>(std::find(tl.taskOrder.begin(), tl.taskOrder.end(), k) -
                                tl.taskOrder.begin());
  };
  const auto share = [&](int g, int r) { return ntask + g * shares + r + 1; };
  const auto topAt = [&](int k) { return ntop - k; };
  // The largest segment that ends in a top front, shared out: its first
  // share takes the rows in the lowest columns, those of the top front's
  // own columns that its triangle then reads. The first two segments go
  // whole to their last share, the second taking the rows of the first top
  // front below its own columns.
  int big = 0;
  for (int g = 1; g < ntop; ++g)
    if (su.segTotal[g] > su.segTotal[big]) big = g;
  ASSERT_GT(shareStart(p, su, big, 1, shares), 0);
  for (const int g : {0, 1}) ASSERT_EQ(shareStart(p, su, g, shares - 1, shares), 0) << g;
  // A task whose rows outside it are in the first segment, and one whose
  // root is a child of the first top front (which has no top front below
  // it, so that no other top front waits for it).
  int early = -1, child = -1;
  for (const int k : tl.taskOrder) {
    if (early < 0 && tl.taskRoot[k] < tl.top[0]) early = k;
    if (child < 0 && p.fronts.parent[tl.taskRoot[k]] == tl.top[0]) child = k;
  }
  ASSERT_GE(early, 0);
  ASSERT_GE(child, 0);
  ASSERT_EQ(p.fronts.parent[tl.top[ntop - 2]], tl.top[ntop - 1]);

  const struct {
    const char* wait;
    int pass, held, needs;
  } rows[] = {
      {"the last share of a segment for its other shares", 1, share(big, 0),
       share(big, shares - 1)},
      {"a segment for the segment before it", 1, share(0, shares - 1), share(1, shares - 1)},
      {"a segment for the tasks whose rows it takes", 1, taskAt(early), share(0, shares - 1)},
      {"a top front for its parent", 2, topAt(ntop - 1), topAt(ntop - 2)},
      {"a task for the top front that is its parent", 2, topAt(0), ntop + taskAt(child)},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.wait);
    const int n = r.pass == 1 ? ntask + (ntop + 1) * shares : ntop + ntask;
    ItemHold h;
    h.pass = r.pass;
    h.held = r.held;
    h.needs = r.needs;
    h.ended.assign(n + 1, 0);
    h.slept.assign(n + 1, 0);
    gHold = &h;
    setSubstituteHook(&onItem);
    setAwaitSleepHook(&onSleep);
    su.y = rhs;
    substitute(p, fa, su);
    setSubstituteHook(nullptr);
    setAwaitSleepHook(nullptr);
    gHold = nullptr;
    EXPECT_TRUE(h.heldSeen && h.needsSeen);
    EXPECT_TRUE(h.neededSlept) << "item " << r.needs << " of pass " << r.pass
                               << " did not wait for item " << r.held;
    EXPECT_EQ(std::memcmp(su.y.data(), y1.data(), y1.size() * sizeof(double)), 0);
  }
}

}  // namespace
}  // namespace korva
