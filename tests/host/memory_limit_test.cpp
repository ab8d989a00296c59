// The host, and with it the engine library, loaded and run in a process of
// little address space (RLIMIT_AS), on the plane example: whatever the limit,
// the process ends with the status of a whole run (0) or with the engine's
// failure status and the end-of-run lines saying so (on the runtime file, or
// on standard error when the run ended before that file was open), never on
// a signal, and the host's last line names where the reason is written (the
// runtime file, or the message above it), also when the host finds no
// storage left to quote the file. Loading the library takes storage for its
// tables; a process that has none for them still loads it. The limits go by
// one megabyte: the host's own window at the memory limit is about one wide. The address sanitizer
// reserves far more address space than any limit here: not under it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "korva/korva.h"
#include "support/flexcap_deck.h"
#include "support/hostrun.h"
#include "support/rundir.h"
#include "threads/count.h"

using korva::testing::hostWithin;
using korva::testing::RunDir;

TEST(HostMemoryLimit, RunEndsWithItsStatusAndMessageNeverOnASignal) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limits";
#endif
  RunDir d("memlimit");
  for (const char* f : {"Names.dat", "input.dat"})
    std::filesystem::copy_file(std::filesystem::path(KORVA_SOURCE_DIR) / "examples/plane" / f,
                               d.dir / f);
  const std::string message =
      "     THE ENGINE COULD NOT GO ON: OUT OF MEMORY OR AN INTERNAL ERROR\n";
  int completed = 0, refused = 0;
  for (int mb = 8; mb <= 48; ++mb) {
    std::filesystem::remove("plane.run");
    const int status = hostWithin(mb, 60);
    const std::string err = d.read("err.txt");
    ASSERT_TRUE(WIFEXITED(status)) << mb << " MB: ended on signal " << WTERMSIG(status) << "\n"
                                   << err;
    const int code = WEXITSTATUS(status);
    // Too little room for the system to map the libraries at all: the
    // loader says so, before any code of the engine runs.
    if (code == 127 && err.find("error while loading shared libraries") != std::string::npos)
      continue;
    // Room for the libraries but not for the OpenMP runtime to start, which
    // ends the process itself with its own message, again before any code
    // of the engine runs (seen at 8 MB).
    if (code == 1 && err.find("libgomp: Out of memory") != std::string::npos) continue;
    const std::string run = d.read("plane.run");
    // The host quotes the runtime file only with something to quote: a line
    // the engine marks as its error (" *** ") or the end-of-run block.
    if (const auto says = err.find("which says:\n"); says != std::string::npos) {
      EXPECT_TRUE(err.compare(says + 12, 5, "     ") == 0 ||
                  err.compare(says + 12, 5, " *** ") == 0)
          << mb << " MB\n"
          << err;
    }
    if (code == KORVA_STATUS_OK) {
      ++completed;
      EXPECT_NE(run.find("     ANALYSIS COMPLETED\n"), std::string::npos) << mb << " MB";
      continue;
    }
    EXPECT_EQ(code, KORVA_STATUS_ENGINE_FAILURE) << mb << " MB\n" << err;
    ++refused;
    const bool namesRuntime = err.find("; see the runtime file plane.run") != std::string::npos;
    EXPECT_TRUE(namesRuntime ||
                err.find("; see the message above on standard error\n") != std::string::npos)
        << mb << " MB\n"
        << err;
    // The end-of-run lines: the status message, then the execution time on
    // the runtime file; on standard error when the run ended before it.
    const bool onRuntime = run.find(message + "     Execution Time    :") != std::string::npos;
    const bool onError = err.find("     * ERROR IN ANALYSIS *\n" + message) != std::string::npos;
    EXPECT_TRUE(onRuntime || onError) << mb << " MB\n" << err << "\n" << run;
  }
  // The limits reach from too little for the engine's tables to enough for
  // the whole run.
  EXPECT_GT(completed, 0);
  EXPECT_GT(refused, 0);
}

// A file-size limit (ulimit -f) that a report reaches: the write fails with
// EFBIG instead of the signal that would end the process, and the run ends
// with the write failure's status naming the file, through the host and
// through a front end that loads the engine with dlopen alike; the front
// end's action for the signal is its own again after the run. Files within
// the limit: the run completes.
TEST(ProcessLimits, FileSizeLimitIsAReportThatCannotBeWritten) {
  RunDir d("fsizelimit");
  for (const char* f : {"Names.dat", "input.dat"})
    std::filesystem::copy_file(std::filesystem::path(KORVA_SOURCE_DIR) / "examples/space" / f,
                               d.dir / f);
  struct Row {
    bool host;
    long kb;
    const char* named;  // the file named on the runtime file; nullptr: the run completes
  };
  const Row rows[] = {
      {true, 10, "output echo file (line 6 of Names.dat): \"space.echo\""},
      {false, 10, "output echo file (line 6 of Names.dat): \"space.echo\""},
      {true, 100, "output results file (line 7 of Names.dat): \"space.out\""},
      {false, 100, "output results file (line 7 of Names.dat): \"space.out\""},
      {true, 5000, nullptr},
      {false, 5000, nullptr},
  };
  for (const Row& r : rows) {
    const std::string what =
        std::string(r.host ? "host" : "dlopen") + " " + std::to_string(r.kb) + " KB";
    std::filesystem::remove("space.run");
    const int status =
        r.host ? korva::testing::hostWithin(0, 60, r.kb) : korva::testing::frontWithin(0, 60, r.kb);
    const std::string err = d.read("err.txt");
    ASSERT_TRUE(WIFEXITED(status)) << what << ": ended on signal " << WTERMSIG(status) << "\n"
                                   << err;
    const std::string run = d.read("space.run");
    if (!r.named) {
      EXPECT_EQ(WEXITSTATUS(status), KORVA_STATUS_OK) << what << "\n" << err;
      continue;
    }
    EXPECT_EQ(WEXITSTATUS(status), KORVA_STATUS_FILE_NOT_WRITTEN) << what << "\n" << err;
    const std::string lines =
        "     A REPORT OR WORK FILE CANNOT BE WRITTEN\n     " + std::string(r.named) + "\n";
    EXPECT_NE(run.find(lines), std::string::npos) << what << "\n" << run;
    if (r.host) {
      EXPECT_NE(err.find("which says:\n     * ERROR IN ANALYSIS *\n" + lines), std::string::npos)
          << what << "\n"
          << err;
    }
  }
}

// An address-space limit that lets a run pass lets every larger limit pass,
// through the host and through a front end that loads the engine with
// dlopen: the 20 x 20 flexible cap once passed at 176-208 MB, failed with
// 104 from 224 to 480 MB (the worker threads' malloc arenas reserving their
// own address space) and passed again from 560 MB, some limits giving one
// status or the other from run to run. An 8 x 8 flexible cap in one plate
// step shows the same on eight processors at a fraction of the cost: with
// an arena a thread it passed at 128, 176, 320 and 368 MB and failed at 224,
// 272 and 416 MB, sweep after sweep, so limits 96 MB apart from 32 MB reach
// it twice on each road. On two processors the team is two threads, whose
// arenas reserve too little to show here; the one-arena rule itself is
// checked on any machine below.
TEST(ProcessLimits, AddressSpaceLimitThatLetsARunPassLetsEveryLargerOnePass) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limits";
#endif
  RunDir d("aswindow");
  std::filesystem::copy_file(std::filesystem::path(KORVA_SOURCE_DIR) / "examples/space/Names.dat",
                             d.dir / "Names.dat");
  RunDir::write("input.dat", korvatest::groupDeck(8, 8, 2, 1.0, 0.01));
  ASSERT_EQ(WEXITSTATUS(korva::testing::hostWithin(0, 120)), 0) << d.read("err.txt");
  RunDir::write("input.dat", korvatest::groupDeck(8, 8, 1, 1.0, 0.01));
  for (const bool host : {true, false}) {
    int passedAt = 0, failed = 0;
    for (int mb = 32; mb <= 512; mb += 96) {
      const int status =
          host ? korva::testing::hostWithin(mb, 120) : korva::testing::frontWithin(mb, 120);
      const std::string what = std::string(host ? "host " : "dlopen ") + std::to_string(mb) + " MB";
      ASSERT_TRUE(WIFEXITED(status)) << what << ": signal " << WTERMSIG(status);
      const int code = WEXITSTATUS(status);
      EXPECT_TRUE(code == 0 || code == KORVA_STATUS_ENGINE_FAILURE)
          << what << ": exit " << code << "\n"
          << d.read("err.txt");
      if (code == 0 && passedAt == 0) passedAt = mb;
      if (code != 0) ++failed;
      EXPECT_TRUE(code == 0 || passedAt == 0)
          << what << ": failed though the run passed at " << passedAt << " MB";
    }
    // The limits reach from too little to enough.
    EXPECT_GT(failed, 0) << (host ? "host" : "dlopen");
    EXPECT_GT(passedAt, 0) << (host ? "host" : "dlopen");
  }
}

// Under an address-space limit (any, however large) a run keeps malloc to
// one arena, whatever the number of threads its loops take (eight here,
// whatever the machine's processors); without a limit the process is left
// as it is, each thread of the team allocating in an arena of its own. Each
// run in a child process of its own (the choice holds for the process);
// the arenas counted from malloc's own account of them.
TEST(ProcessLimits, OneMallocArenaUnderAnAddressSpaceLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps its own allocator";
#endif
  RunDir d("asarenas");
  std::filesystem::copy_file(std::filesystem::path(KORVA_SOURCE_DIR) / "examples/space/Names.dat",
                             d.dir / "Names.dat");
  RunDir::write("input.dat", korvatest::groupDeck(8, 8, 0, 1.0, 0.01));
  // The arenas of a run in a child, limited or not: its exit code, 100 and
  // more when the run failed, -1 when it ended on a signal (killed by the
  // alarm after two minutes).
  const auto arenas = [](bool limited) {
    const pid_t pid = fork();
    if (pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      if (limited) {
        const rlim_t bytes = rlim_t{1} << 40;
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
      }
      alarm(120);
      korva::setProcessorCount(8);
      if (IKORVA(3) != 0) _exit(100);
      char* text = nullptr;
      std::size_t size = 0;
      FILE* f = open_memstream(&text, &size);
      if (f == nullptr || malloc_info(0, f) != 0) _exit(101);
      std::fclose(f);
      int heaps = 0;
      for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at) ++heaps;
      _exit(std::min(heaps, 99));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(arenas(true), 1);
  const int unlimited = arenas(false);
  EXPECT_GT(unlimited, 1);
  EXPECT_LT(unlimited, 100);
}
