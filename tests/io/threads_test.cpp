#include "io/threads.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using namespace korva;

TEST(SETNTHR, ThreadCountRule) {
  struct Case {
    int nproc, nreq, nwork, itwo, threads;
  };
  const Case cases[] = {
      {8, 0, 500, 0, 6},  // automatic: processors less 2 above 3
      {3, 0, 500, 0, 2},  // less 1 on 2 or 3 processors
      {2, 0, 500, 0, 1},  {1, 0, 500, 0, 1}, {8, 16, 500, 0, 8},  // never more than the processors
      {8, 3, 500, 0, 3},  {8, 0, 4, 0, 4},                        // never more than the piles
      {8, 0, 500, 1, 2},                                          // a pair of sections
      {8, -2, 500, 0, 1},  // a negative request still gets one thread
      {8, 0, 0, 0, 1},     // as does a region without work
  };
  for (const Case& c : cases)
    EXPECT_EQ(chooseThreads(c.nproc, c.nreq, c.nwork, c.itwo), c.threads)
        << c.nproc << " processors, request " << c.nreq << ", work " << c.nwork;
}

TEST(SETNTHR, CountersKeepTheLargestCount) {
  int used1 = 1, used2 = 1;
  const int maxt = 0, itwo = 0;
  int req = 2, work = 100;
  SETNTHR(req, maxt, used1, used2, work, itwo);
  const int first = used1;
  EXPECT_GE(first, 1);
  EXPECT_EQ(used2, first);
  req = 1;
  SETNTHR(req, maxt, used1, used2, work, itwo);
  EXPECT_EQ(used1, first);
  EXPECT_EQ(used2, first);
  // With 16 processors assumed, a request of 12 gets 12 threads whatever the machine.
  setProcessorCount(16);
  req = 12;
  SETNTHR(req, maxt, used1, used2, work, itwo);
  EXPECT_EQ(used1, 12);
  setProcessorCount(0);
}

// The count chosen goes to the engine's own team, not to the OpenMP run
// time: a front end's own parallel regions keep the count it set.
TEST(SETNTHR, ChoosesForTheEngineTeamAndLeavesTheRunTimeAlone) {
  const int before = omp_get_max_threads();
  int used1 = 0, used2 = 0;
  const int maxt = 0, itwo = 0, work = 100;
  setProcessorCount(16);
  for (int req : {12, 3, 1}) {
    EXPECT_EQ(SETNTHR(req, maxt, used1, used2, work, itwo), req);
    EXPECT_EQ(omp_get_max_threads(), before);
  }
  setProcessorCount(0);
}

// Values kept per thread without thread-local storage: threads alive at the
// same time hold slots of their own and see only their own values; the slot
// of a thread that has ended is handed out again.
TEST(ThreadSlots, LiveThreadsHoldTheirOwnSlotsAndEndedOnesGiveThemBack) {
  static PerThread<int> value;
  value = -1;
  constexpr int kThreads = 8;
  std::vector<int> slots(kThreads), seen(kThreads);
  std::atomic<int> arrived{0};
  {
    std::vector<std::thread> team;
    for (int k = 0; k < kThreads; ++k)
      team.emplace_back([&, k] {
        slots[static_cast<std::size_t>(k)] = threadSlot();
        value = k;
        // All alive at once before any reads its value back.
        arrived.fetch_add(1);
        while (arrived.load() < kThreads) std::this_thread::yield();
        seen[static_cast<std::size_t>(k)] = value;
      });
    for (std::thread& t : team) t.join();
  }
  std::vector<int> sorted = slots;
  sorted.push_back(threadSlot());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_GT(sorted.front(), 0);
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  for (int k = 0; k < kThreads; ++k) EXPECT_EQ(seen[static_cast<std::size_t>(k)], k);
  EXPECT_EQ(static_cast<int>(value), -1);
  // A thread started now takes a slot of the ended ones.
  int again = 0;
  std::thread([&] { again = threadSlot(); }).join();
  EXPECT_NE(std::find(slots.begin(), slots.end(), again), slots.end()) << again;
}
