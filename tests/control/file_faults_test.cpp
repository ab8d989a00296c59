// Files of a run that are not what the run needs them to be: devices that
// refuse records or never end, a missing input data file, a line no deck
// holds. Each run ends within seconds with its status and message; a run
// that hangs fails here instead of holding the test (each runs in a child
// process of its own, with a deadline).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/rundir.h"

using korva::testing::defaultNames;
using korva::testing::RunDir;

namespace {

std::string source(const std::string& path) {
  return RunDir::read(std::string(KORVA_SOURCE_DIR) + "/" + path);
}

// Runs the entry point in a child process in the current directory, its
// standard error into err.txt. The status, or -1 when the run did not end
// within the deadline (the child is then killed) or ended on a signal. A
// run that reads a device without end would take all the machine's memory
// in that time: the child gets 1 GB of address space (not under the address
// sanitizer, which reserves far more for itself).
int runInChild(std::chrono::seconds deadline) {
  const pid_t pid = fork();
  if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit gigabyte{1UL << 30, 1UL << 30};
    setrlimit(RLIMIT_AS, &gigabyte);
#endif
    const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    alarm(static_cast<unsigned>(deadline.count()) + 5);
    _exit(IKORVA(3));
  }
  const auto t0 = std::chrono::steady_clock::now();
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - t0 > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(FileFaults, EachEndsWithinSecondsWithItsStatusAndMessage) {
  const bool devices = std::filesystem::exists("/dev/full") && std::filesystem::exists("/dev/zero");
  if (!devices) GTEST_SKIP() << "no /dev/full or /dev/zero here";
  const std::string plane = source("examples/plane/input.dat");
  const std::string estimation = source("tests/stiffness/plane_linear/input.dat");
  // The header line of the control section (line 3) with 1000 more characters.
  std::string longLine = plane;
  longLine.insert(longLine.find('\n', longLine.find("* CONTROL:")), std::string(1000, '-'));
  struct Case {
    const char* what;
    int line;  // of Names.dat, whose name is replaced; 0 none
    const char* name;
    std::string deck;
    int status;
    const char* where;  // the file that holds the message: "job.run" or "err.txt"
    std::string message;
    void (*prepare)() = nullptr;  // what the directory holds besides the deck
  };
  const auto progressDirectory = [] { std::filesystem::create_directory("job.prog"); };
  // Not for root, whom no permission stops.
  const auto progressReadOnly = [] {
    RunDir::write("job.prog", "message of an earlier run\n");
    std::filesystem::permissions("job.prog", std::filesystem::perms::owner_read);
  };
  const Case cases[] = {
      {"stop-request file that never ends (a device of zeros)", 18, "/dev/zero", plane, 0,
       "job.run", "     ANALYSIS COMPLETED\n"},
      {"stop-request file that refuses records and reads as zeros", 18, "/dev/full", plane, 0,
       "job.run", "     ANALYSIS COMPLETED\n"},
      {"summary scratch file on a full device, read back at the end", 26, "/dev/full", plane, 105,
       "job.run",
       "     A REPORT OR WORK FILE CANNOT BE WRITTEN\n"
       "     summary scratch file (line 26 of Names.dat): \"/dev/full\"\n"},
      {"imposed-displacement work file on a full device, read back by the stiffness tables", 15,
       "/dev/full", estimation, 105, "job.run",
       "     A REPORT OR WORK FILE CANNOT BE WRITTEN\n"
       "     imposed-displacement work file (line 15 of Names.dat): \"/dev/full\"\n"},
      {"input data file that never ends", 5, "/dev/zero", plane, 111, "job.run",
       " *** INPUT DATA ERROR IN SECTION 0, TITLES, LINE 1: LINE LONGER THAN 1000 CHARACTERS, "
       "EXPECTED THE FIRST TITLE LINE\n"
       "     \n"
       "     * ERROR IN ANALYSIS *\n"
       "     INPUT DATA FILE HOLDS A VALUE THAT ITS FIELD CANNOT TAKE\n"},
      {"input data file that does not exist", 5, "missing.dat", plane, 103, "err.txt",
       "     A REPORT OR WORK FILE CANNOT BE OPENED\n"
       "     input data file (line 5 of Names.dat): \"missing.dat\" DOES NOT EXIST\n"},
      {"input line longer than any deck needs", 0, "", longLine, 111, "job.run",
       " *** INPUT DATA ERROR IN SECTION 1, CONTROL, LINE 3: LINE LONGER THAN 1000 CHARACTERS, "
       "EXPECTED THE HEADER LINE OF THE SECTION\n"},
      {"progress file on a full device", 13, "/dev/full", plane, 105, "job.run",
       "     A REPORT OR WORK FILE CANNOT BE WRITTEN\n"
       "     progress file (line 13 of Names.dat): \"/dev/full\"\n"},
      {"progress file that is a directory", 0, "", plane, 105, "job.run",
       "     A REPORT OR WORK FILE CANNOT BE WRITTEN\n"
       "     progress file (line 13 of Names.dat): \"job.prog\"\n",
       progressDirectory},
      {"progress file that is read-only", 0, "", plane, getuid() == 0 ? 0 : 105, "job.run",
       getuid() == 0 ? "     ANALYSIS COMPLETED\n"
                     : "     A REPORT OR WORK FILE CANNOT BE WRITTEN\n"
                       "     progress file (line 13 of Names.dat): \"job.prog\"\n",
       progressReadOnly},
  };
  for (const Case& c : cases) {
    RunDir d("filefaults");
    std::vector<std::string> names = defaultNames();
    if (c.line > 0) names[static_cast<std::size_t>(c.line - 5)] = c.name;
    d.writeNames(names);
    if (c.line != 5) d.write("input.dat", c.deck);
    if (c.prepare) c.prepare();
    const int status = runInChild(std::chrono::seconds(10));
    ASSERT_NE(status, -1) << c.what << ": the run did not end within 10 s, or ended on a signal";
    EXPECT_EQ(status, c.status) << c.what << "\n" << d.read("job.run");
    const std::string text = d.read(c.where);
    EXPECT_NE(text.find(c.message), std::string::npos) << c.what << "\n" << text;
    EXPECT_FALSE(d.exists("missing.dat")) << c.what << ": the input data file was created";
  }
}
