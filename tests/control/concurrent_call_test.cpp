// Calls of the entry point from several threads of one process at once: one
// run goes on, every other call returns at once with its own status and its
// message on standard error and touches no file, so that the run that goes on
// writes the reports it writes alone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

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

}  // namespace

TEST(EntryConcurrency, CallWhileARunGoesOnReturnsAtOnceWithItsStatus) {
  RunDir d("busy");
  planeProject();
  ASSERT_EQ(IKORVA(3), 0);
  const auto alone = reports();
  // The second call is made once the first run has begun its runtime file;
  // a first run that ends before it is tried again.
  bool met = false;
  for (int attempt = 0; attempt < 20 && !met; ++attempt) {
    std::filesystem::remove("job.run");
    std::atomic<bool> done{false};
    int first = -1;
    std::thread run([&] {
      first = IKORVA(3);
      done = true;
    });
    while (!done && !std::filesystem::exists("job.run")) std::this_thread::yield();
    ::testing::internal::CaptureStderr();
    const auto t0 = std::chrono::steady_clock::now();
    const int second = IKORVA(3);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::string err = ::testing::internal::GetCapturedStderr();
    const bool overlapped = !done;
    run.join();
    EXPECT_EQ(first, 0);
    if (!overlapped) continue;
    met = true;
    EXPECT_EQ(second, korva::ST_BUSY);
    EXPECT_LT(seconds, 0.5) << "the call waited for the run";
    EXPECT_EQ(err,
              "     * ERROR IN ANALYSIS *\n"
              "     ANOTHER RUN OF THE ENGINE GOES ON IN THIS PROCESS\n");
    EXPECT_EQ(reports(), alone);
  }
  EXPECT_TRUE(met) << "no call was made while a run went on";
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
