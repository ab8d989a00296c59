// Calls of the entry point from several threads of one process at once: one
// run goes on, every other call returns at once with its own status and its
// message on standard error and touches no file, so that the run that goes on
// writes the reports it writes alone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "io/progress.h"
#include "io/status.h"
#include "support/golden.h"
#include "support/rundir.h"

using korva::testing::defaultNames;
using korva::testing::maskRunStamps;
using korva::testing::RunDir;

namespace {

std::map<std::string, std::string> reports() {
  std::map<std::string, std::string> m;
  for (const std::string& n : defaultNames()) m[n] = maskRunStamps(RunDir::read(n));
  return m;
}

void planeProject() {
  RunDir::writeNames(defaultNames());
  RunDir::write("input.dat",
                RunDir::read(std::string(KORVA_SOURCE_DIR) + "/examples/plane/input.dat"));
}

// The first run is held at its first poll of the stop-request file (after
// it has opened its reports) until the test lets it go: a second call made
// meanwhile is answered while the first is held, so it cannot have waited
// for the first. A second call that waited would hold the test until the
// hold gives up (two minutes), and the test says so.
struct PollHold {
  std::mutex lock;
  std::condition_variable changed;
  bool held = false, letGo = false, gaveUp = false;
};
PollHold* gHold = nullptr;

void holdAtFirstPoll(int) {
  PollHold& h = *gHold;
  std::unique_lock<std::mutex> g(h.lock);
  if (h.held) return;  // the later polls of the run go on
  h.held = true;
  h.changed.notify_all();
  h.gaveUp = !h.changed.wait_for(g, std::chrono::minutes(2), [&] { return h.letGo; });
}
}  // namespace

TEST(EntryConcurrency, CallWhileARunGoesOnReturnsAtOnceWithItsStatus) {
  RunDir d("busy");
  planeProject();
  ASSERT_EQ(IKORVA(3), 0);
  const auto alone = reports();
  PollHold h;
  gHold = &h;
  korva::setStopPollHook(&holdAtFirstPoll);
  int first = -1;
  std::thread run([&] { first = IKORVA(3); });
  {
    std::unique_lock<std::mutex> g(h.lock);
    h.changed.wait(g, [&] { return h.held; });
  }
  ::testing::internal::CaptureStderr();
  const int second = IKORVA(3);
  const std::string err = ::testing::internal::GetCapturedStderr();
  {
    std::lock_guard<std::mutex> g(h.lock);
    h.letGo = true;
  }
  h.changed.notify_all();
  run.join();
  korva::setStopPollHook(nullptr);
  gHold = nullptr;
  EXPECT_FALSE(h.gaveUp) << "the second call waited for the run";
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, korva::ST_BUSY);
  EXPECT_EQ(err,
            "     * ERROR IN ANALYSIS *\n"
            "     ANOTHER RUN OF THE ENGINE GOES ON IN THIS PROCESS\n");
  EXPECT_EQ(reports(), alone);
}

// Eight threads released together: each call returns 0 (its own whole run)
// or the status of a call made while another runs, never a crash or a
// status of neither kind, and the reports are those of a run alone.
TEST(EntryConcurrency, CallsFromEightThreadsAtOnceRunOneAtATime) {
  RunDir d("busy8");
  planeProject();
  ASSERT_EQ(IKORVA(3), 0);
  const auto alone = reports();
  std::atomic<int> ready{0};
  std::vector<int> status(8, -1);
  std::vector<std::thread> threads;
  ::testing::internal::CaptureStderr();
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      ++ready;
      while (ready < 8) std::this_thread::yield();
      status[t] = IKORVA(3);
    });
  for (std::thread& t : threads) t.join();
  ::testing::internal::GetCapturedStderr();
  int ran = 0;
  for (int s : status) {
    EXPECT_TRUE(s == 0 || s == korva::ST_BUSY) << s;
    ran += s == 0;
  }
  EXPECT_GE(ran, 1);
  EXPECT_EQ(reports(), alone);
}
