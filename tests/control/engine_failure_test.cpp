// An allocation that fails anywhere in a run ends that run with status 104
// and its message on the runtime file, never the host process; every file is
// closed and the next run in the same process writes the reports of a clean
// run. The program's operator new fails on request: the K-th allocation of
// the engine's serial code (the pile loop's own exception path is tested with
// the loop).
#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <regex>
#include <string>
#include <vector>

#include "io/files.h"
#include "io/status.h"
#include "support/rundir.h"

extern "C" int IKORVA(int code);

namespace {

std::atomic<bool> gArmed{false};
std::atomic<long> gCount{0};
std::atomic<long> gFailAt{0};

// Counts the serial allocations while armed; true for the one to fail.
bool failHere() {
  if (!gArmed.load(std::memory_order_relaxed) || omp_in_parallel()) return false;
  return gCount.fetch_add(1) + 1 == gFailAt.load();
}

void* allocate(std::size_t n, std::size_t align) {
  if (failHere()) throw std::bad_alloc();
  void* p = align > alignof(std::max_align_t)
                ? std::aligned_alloc(align, (n + align - 1) / align * align)
                : std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

// Out of line, so that no caller sees the pair and its free() inlined.
[[gnu::noinline]] void* operator new(std::size_t n) { return allocate(n, 0); }
[[gnu::noinline]] void* operator new(std::size_t n, std::align_val_t a) {
  return allocate(n, static_cast<std::size_t>(a));
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}

namespace {

using korva::testing::RunDir;

// Every report of the run directory, dates and times masked.
std::string reports(const RunDir& d) {
  std::string all;
  for (const std::string& f : d.listing()) {
    if (f == "Names.dat" || f == "input.dat") continue;
    std::string s = d.read(f);
    s = std::regex_replace(s, std::regex("Date:  [^\n]*"), "Date:");
    s = std::regex_replace(s, std::regex("(Execution Time|processing) *:[^\n]*"), "$1");
    all += "== " + f + "\n" + s;
  }
  return all;
}

// Runs the example with the fail-th serial allocation failing (-1: none);
// returns the status and the allocations counted.
int runFailing(long fail, long& counted) {
  gCount = 0;
  gFailAt = fail;
  gArmed = true;
  const int st = IKORVA(3);
  gArmed = false;
  counted = gCount;
  return st;
}

}  // namespace

TEST(EngineFailure, AllocationFailureEndsTheRunWithItsStatusAndTheNextRunIsWhole) {
  const std::filesystem::path src = std::filesystem::path(KORVA_SOURCE_DIR) / "examples" / "plane";
  RunDir d("engine_failure");
  for (const char* f : {"Names.dat", "input.dat"}) std::filesystem::copy_file(src / f, d.dir / f);
  long n = 0;
  ASSERT_EQ(runFailing(-1, n), 0);
  const std::string clean = reports(d);
  ASSERT_GT(n, 100);
  for (long k : {1L, n / 4, n / 2, 3 * n / 4, 9 * n / 10}) {
    long seen = 0;
    EXPECT_EQ(runFailing(k, seen), korva::ST_ENGINE) << "allocation " << k << " of " << n;
    for (int iu = 1; iu < korva::MXCHAN; ++iu)
      EXPECT_FALSE(korva::channelOpen(iu)) << "channel " << iu << ", allocation " << k;
    if (k > 1) {
      // The runtime file was open: the reason, then the status lines.
      const std::string run = d.read("plane.run");
      EXPECT_NE(run.find(" *** THE ENGINE COULD NOT GO ON: NOT ENOUGH MEMORY\n     \n"
                         "     * ERROR IN ANALYSIS *\n"
                         "     THE ENGINE COULD NOT GO ON: OUT OF MEMORY OR AN INTERNAL ERROR\n"),
                std::string::npos)
          << "allocation " << k << "\n"
          << run;
    }
    ASSERT_EQ(runFailing(-1, seen), 0);
    EXPECT_EQ(reports(d), clean) << "after allocation " << k;
  }
}
