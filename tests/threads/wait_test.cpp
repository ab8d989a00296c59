#include "threads/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

using namespace korva;

namespace {
std::atomic<int> gSleeps{0};
void onSleep() {
  gSleeps.fetch_add(1);
  gSleeps.notify_all();
}
}  // namespace

// A waiter that the counter keeps waiting past its spin sleeps (the hook
// says when) and wakes when another thread raises the counter far enough:
// the raise is held until the waiter sleeps, so the sleep is certain and no
// clock is read.
TEST(AwaitCount, SleepsPastItsSpinAndWakesWhenRaisedFarEnough) {
  std::atomic<int> counter{0};
  std::atomic<bool> back{false};
  gSleeps = 0;
  setAwaitSleepHook(&onSleep);
  std::thread waiter([&] {
    awaitCount(counter, 2);
    back = true;
  });
  gSleeps.wait(0);
  raiseCount(counter);  // 1: not yet enough
  EXPECT_FALSE(back.load());
  raiseCount(counter);
  waiter.join();
  setAwaitSleepHook(nullptr);
  EXPECT_TRUE(back.load());
  EXPECT_EQ(gSleeps.load(), 1);  // the hook is called before the first sleep only
  EXPECT_EQ(counter.load(), 2);
  // A counter that holds the value already is not waited for.
  awaitCount(counter, 2);
}

TEST(AwaitChange, ReturnsTheNewValueOnceTheWordChanges) {
  std::atomic<std::uint32_t> word{7};
  std::thread changer([&] {
    word.store(9);
    word.notify_all();
  });
  EXPECT_EQ(awaitChange(word, 7, spinFromNow(0.0)), 9u);
  changer.join();
}
