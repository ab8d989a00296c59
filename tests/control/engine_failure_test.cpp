// An allocation that fails anywhere in a run ends that run with status 104
// and its message on the runtime file, never the host process; every file is
// closed and the next run in the same process writes the reports of a clean
// run. The program's operator new fails on request: the K-th allocation of
// the engine's serial code (the pile loop's own exception path is tested with
// the loop). A front end that loads the engine at run time and runs it in
// too little address space gets a status back too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <omp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <regex>
#include <string>
#include <vector>

#include "io/files.h"
#include "io/status.h"
#include "support/flexcap_deck.h"
#include "support/hostrun.h"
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

// The flexible cap of a 20 x 20 group through a front end in C that loads
// the engine with dlopen, within 60 to 180 MB of address space: the
// engine's worker threads start while the plate's storage fills the limit.
// Whatever the limit, the front end's process ends with the run's status
// (104 where the run found no storage), never on a signal or with the C
// library's exit for thread-local data it could not allocate (127), which
// a thread of the engine touching thread-local storage of its own, or the
// C++ run time's record of the exceptions in flight, met at a few limits.
TEST(EngineFailure, RunLoadedAtRunTimeEndsWithItsStatusAtAnyMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limits";
#endif
  RunDir d("dlopen_limit");
  std::filesystem::copy_file(
      std::filesystem::path(KORVA_SOURCE_DIR) / "examples" / "space" / "Names.dat",
      d.dir / "Names.dat");
  // The plate decks first, in this process; then their analysis.
  RunDir::write("input.dat", korvatest::groupDeck(20, 20, 2, 0.25, 0.01));
  ASSERT_EQ(IKORVA(3), 0);
  RunDir::write("input.dat", korvatest::groupDeck(20, 20, 1, 0.25, 0.01));
  int failed = 0;
  for (int mb = 64; mb <= 136; mb += 12) {
    const int status = korva::testing::frontWithin(mb, 120);
    const std::string err = d.read("err.txt");
    ASSERT_TRUE(WIFEXITED(status)) << mb << " MB: ended on signal " << WTERMSIG(status) << "\n"
                                   << err;
    const int code = WEXITSTATUS(status);
    EXPECT_EQ(err.find("thread-local"), std::string::npos) << mb << " MB\n" << err;
    EXPECT_TRUE(code == 0 || code == korva::ST_ENGINE) << mb << " MB: exit " << code << "\n" << err;
    if (code == korva::ST_ENGINE) ++failed;
  }
  // The limits reach into the run, where its storage runs out.
  EXPECT_GT(failed, 0);
}
