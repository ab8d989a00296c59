#include "io/perthread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using namespace korva;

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
