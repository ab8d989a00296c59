// A run killed at any moment (SIGKILL: nothing of the engine runs after it)
// while it writes over the reports of an earlier run in the same directory.
// Each report then holds either the earlier run's complete report or the
// first records of the killed run's, never the killed run's records over
// the rest of the earlier ones; the computation status file claims no case
// that the killed run did not finish once that run has begun its log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/golden.h"
#include "support/rundir.h"

using korva::testing::defaultNames;
using korva::testing::maskRunStamps;
using korva::testing::RunDir;

namespace {

std::string hostPath() { return std::string(KORVA_HOST_PATH); }

// The plane example with its pile rows repeated `rows` times along Y and its
// two load cases repeated `repeat` times, every load times `scale`, printed
// along the piles at print level `level`: a run of many cases whose reports
// grow case by case.
std::string manyCaseDeck(const std::string& title, int rows, int repeat, double scale, int level) {
  const std::string ex = RunDir::read(std::string(KORVA_SOURCE_DIR) + "/examples/plane/input.dat");
  const std::size_t casesAt = ex.find("* LOAD CASES\n");
  const std::size_t combAt = ex.find("* LOAD COMBINATIONS\n");
  const std::size_t groupsAt = ex.find("* PILE GROUPS");
  const std::size_t propsAt = ex.find("* PILE PROPERTIES");
  const std::string head = ex.substr(ex.find('\n') + 1, casesAt - ex.find('\n') - 1);
  // The two cases of the example as they stand, after the count line.
  const std::size_t firstCase = ex.find('\n', casesAt + 13) + 1;
  std::string cases = ex.substr(firstCase, combAt - firstCase);
  const std::string level2 = "\n2 1 1.0 0 0.0 0.0 0 0\n";
  for (std::size_t at = cases.find(level2); at != std::string::npos;
       at = cases.find(level2, at + 1))
    cases.replace(
        at, level2.size(),
        "\n" + std::to_string(level) + " 1 " + std::to_string(scale) + " 0 0.0 0.0 0 0\n");
  std::string deck =
      title + "\n" + head + "* LOAD CASES\n" + std::to_string(2 * repeat) + " 0 0 0 0\n";
  for (int k = 0; k < repeat; ++k) deck += cases;
  deck += ex.substr(combAt, groupsAt - combAt);
  deck += "* PILE GROUPS\n" + std::to_string(2 * rows) + "\n";
  for (int r = 0; r < 2 * rows; ++r)
    deck +=
        "2 2 1 0 0 0\n0.0 36.0 1.0 1.0 1.0\n0.0 " + std::to_string(-36 + 72 * r) + ".0 0.0 0.0\n";
  return deck + ex.substr(propsAt);
}

// The files of the run that are reports of it: every file of Names.dat but
// the input data file, the progress file (one message, rewritten in place),
// the stop-request file (only read) and the work files that the run writes
// anew for each case or result set and reads back (imposed-displacement and
// imposed-load work files, envelope scratch, stiffness output, warnings
// scratch), whose last content is only the last case's.
std::vector<std::string> reportNames() {
  std::vector<std::string> v;
  for (const std::string& n : defaultNames())
    if (n != "input.dat" && n != "job.prog" && n != "job.stop" && n != "job.stf1" &&
        n != "job.stf2" && n != "job.envs" && n != "job.eqst" && n != "job.warn")
      v.push_back(n);
  return v;
}

std::map<std::string, std::string> readReports() {
  std::map<std::string, std::string> m;
  for (const std::string& n : reportNames()) m[n] = RunDir::read(n);
  return m;
}

// Runs the host in the current directory; kills it after `after` unless it
// ended first. Returns the wall time it ran.
double runHost(std::chrono::microseconds after) {
  const std::string exe = hostPath();
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(exe.c_str(), "korva", ".", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - t0 >= after) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// True when text is the first part of full: whole lines equal with their
// dates and times masked, and a last line cut short the start of its line.
bool prefixOf(const std::string& text, const std::string& full) {
  const std::size_t cut = text.rfind('\n') + 1;  // 0 when no line is whole
  const std::string whole = maskRunStamps(text.substr(0, cut));
  const std::string fullMasked = maskRunStamps(full);
  if (fullMasked.compare(0, whole.size(), whole) != 0) return false;
  const std::string part = text.substr(cut);
  if (part.empty()) return true;
  const std::size_t lineEnd = fullMasked.find('\n', whole.size());
  const std::string fullLine = fullMasked.substr(whole.size(), lineEnd - whole.size());
  const std::string partMasked = maskRunStamps(part);
  return partMasked != part ? partMasked == fullLine : fullLine.compare(0, part.size(), part) == 0;
}

}  // namespace

namespace {

// Starts the host on directory dir, its standard error into the file err;
// the child's process id.
pid_t startHost(const std::string& dir, const std::string& err) {
  const std::string exe = hostPath();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null, 1);
    dup2(e, 2);
    execl(exe.c_str(), "korva", dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The exit code of the host started as pid; -1 when it ended on a signal.
int waitHost(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool running(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == 0;
}

void project(const std::string& dir, const std::string& deck) {
  std::filesystem::create_directory(dir);
  std::string names = "7.0.1\nfront end\n\n\n";
  for (const std::string& n : defaultNames()) names += n + "\n";
  RunDir::write(dir + "/Names.dat", names);
  RunDir::write(dir + "/input.dat", deck);
}

// Holds runs at their stop-request polls. A poll reads the stop-request
// file, a character device included, to its end; while the project's
// stop-request file leads to a pseudo-terminal whose input holds nothing,
// that read waits, and so does the run, its directory locked, for as long as
// the test wants. Each end-of-file character put in the terminal's input
// beforehand lets one poll through. Let go, the file becomes an ordinary
// empty one and the waiting read is ended: the run goes on as one without a
// stop request.
// The lock tests fail where no pseudo-terminal can be opened: a lock that
// failed would otherwise pass as a test skipped.
constexpr const char* kNoTerminal =
    "no pseudo-terminal can be opened here (/dev/ptmx, devpts) to hold a run at its poll; the "
    "tests of the directory and file locks need one";
struct StopPollHold {
  int master = -1, terminal = -1;
  std::string name;
  StopPollHold() {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    if (const char* n = ptsname(master)) name = n;
    // Kept open by the test, so that the runs' openings and closings of
    // the terminal are never its last.
    if (!name.empty()) terminal = open(name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~StopPollHold() {
    if (terminal >= 0) close(terminal);
    if (master >= 0) close(master);
  }
  StopPollHold(const StopPollHold&) = delete;
  StopPollHold& operator=(const StopPollHold&) = delete;
  bool ready() const { return terminal >= 0; }
  // The next run in dir passes `passes` polls and waits at the next one.
  void hold(const std::string& dir, int passes = 0) const {
    for (int k = 0; k < passes; ++k) wake();
    std::filesystem::remove(dir + "/job.stop");
    std::filesystem::create_symlink(name, dir + "/job.stop");
  }
  // Runs in dir go on; the run waiting at its poll reads no request.
  void release(const std::string& dir) const {
    RunDir::write(dir + "/job.stop.new", "");
    std::filesystem::rename(dir + "/job.stop.new", dir + "/job.stop");
    wake();
  }
  // Ends the read of one poll: the terminal's end of file.
  void wake() const {
    const char eof = '\x04';
    EXPECT_EQ(write(master, &eof, 1), 1);
  }
};

// Waits, at most `seconds`, until the progress file of the run of pid in dir
// holds what; false when the host ended first or took longer. "ANALYSIS
// STARTED": the run holds its directory, before its first poll; "ANALYSIS FOR
// LOAD CASE": it has read its input and is at the poll of its first case.
bool reached(pid_t pid, const std::string& dir, const std::string& what, double seconds) {
  const auto t0 = std::chrono::steady_clock::now();
  while (RunDir::read(dir + "/job.prog").find(what) == std::string::npos) {
    if (!running(pid)) return false;
    if (std::chrono::steady_clock::now() - t0 > std::chrono::duration<double>(seconds))
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Starts the host on the project in dir, its standard error into err, and
// holds the run at the stop-request poll of its first case: its directory
// and files held, its input read. False when it ended first or took longer
// than a loaded machine may.
bool startHeldAtFirstCase(const StopPollHold& poll, const std::string& dir, const std::string& err,
                          pid_t& pid) {
  poll.hold(dir, 1);
  pid = startHost(dir, err);
  return reached(pid, dir, "ANALYSIS FOR LOAD CASE", 120.0);
}

// The exit code of the host started as pid if it ends within `seconds`
// (-1 when it ended on a signal); -2 when it did not, killed then.
int waitHostWithin(pid_t pid, double seconds) {
  const auto t0 = std::chrono::steady_clock::now();
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - t0 > std::chrono::duration<double>(seconds)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The names in folder dir, sorted: what a refused run left there.
std::vector<std::string> folderNames(const std::string& dir) {
  std::vector<std::string> v;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

std::map<std::string, std::string> maskedReports(const std::string& dir) {
  std::map<std::string, std::string> m;
  for (const std::string& n : reportNames()) m[n] = maskRunStamps(RunDir::read(dir + "/" + n));
  return m;
}

}  // namespace

// The reports after kills at moments spread over the run, and after one at
// a known point inside it, whatever the machine's speed: the run held at the
// stop-request poll of its first case, its log and its echo begun.
TEST(HostKilled, ReportsHoldTheEarlierRunOrTheFirstRecordsOfTheKilledOne) {
#if defined(__SANITIZE_ADDRESS__)
  // What this test watches is the order of the file layer's writes, the
  // same in the release build, where its twelve whole runs take a tenth of
  // the time.
  GTEST_SKIP() << "runs in the release build";
#endif
  RunDir d("hostkilled");
  const StopPollHold poll;
  ASSERT_TRUE(poll.ready()) << kNoTerminal;
  d.writeNames(defaultNames());
  const std::string earlierDeck = manyCaseDeck("EARLIER RUN", 8, 4, 1.0, 2);
  const std::string killedDeck = manyCaseDeck("KILLED RUN", 8, 3, 0.8, 1);

  // The killed run's reports as they are when it is let finish.
  d.write("input.dat", killedDeck);
  const double whole = runHost(std::chrono::seconds(600));
  const auto complete = readReports();
  ASSERT_NE(complete.at("job.stat").find("ANALYSIS COMPLETED"), std::string::npos);

  // The earlier run's reports, longer than the killed run's, so that records
  // written over them would leave the rest of them behind.
  d.write("input.dat", earlierDeck);
  runHost(std::chrono::seconds(600));
  const auto earlier = readReports();
  ASSERT_GT(earlier.at("job.out").size(), complete.at("job.out").size());

  // The reports a kill left: each the earlier run's or a first part of the
  // killed run's. The reports found a strict first part.
  const auto killedReports = [&](const std::string& when) {
    const auto got = readReports();
    const bool begun = got.at("job.run") != earlier.at("job.run");
    int cutShort = 0;
    for (const std::string& n : reportNames()) {
      const std::string& text = got.at(n);
      if (text == earlier.at(n) && !(begun && n == "job.stat")) continue;
      EXPECT_TRUE(prefixOf(text, complete.at(n)))
          << n << " " << when << ": neither the earlier report nor the first " << text.size()
          << " bytes of the killed run's";
      if (text.size() < complete.at(n).size()) ++cutShort;
    }
    return cutShort;
  };
  for (int k = 0; k <= 8; ++k) {
    for (const auto& [name, text] : earlier) d.write(name, text);
    d.write("input.dat", killedDeck);
    const auto after = std::chrono::microseconds(static_cast<long long>(whole * 1.0E6 * k / 8));
    runHost(after);
    killedReports("after " + std::to_string(after.count()) + " us");
  }

  for (const auto& [name, text] : earlier) d.write(name, text);
  d.write("input.dat", killedDeck);
  std::filesystem::remove("job.prog");  // the last message of a run before
  pid_t pid = 0;
  ASSERT_TRUE(startHeldAtFirstCase(poll, ".", "killed.err", pid)) << RunDir::read("killed.err");
  kill(pid, SIGKILL);
  EXPECT_EQ(waitHost(pid), -1);
  poll.release(".");
  EXPECT_NE(RunDir::read("job.run"), earlier.at("job.run")) << "the killed run had not begun";
  EXPECT_GT(killedReports("at the poll of the first case"), 0);
}

// One working directory holds one run at a time: a second host started in
// it while a run goes on (after the front end put another deck in place)
// is refused at once with its own status and touches no file, and the run
// that goes on writes the reports it writes alone. Runs in two directories
// go on side by side. A run killed with kill -9 leaves no lock behind.
TEST(HostSharedDirectory, SecondRunInTheSameDirectoryIsRefusedAtOnce) {
  RunDir d("hostshared");
  const StopPollHold poll;
  ASSERT_TRUE(poll.ready()) << kNoTerminal;
  const std::string first = manyCaseDeck("FIRST RUN", 16, 8, 1.0, 2);
  const std::string second = manyCaseDeck("SECOND RUN", 8, 1, 0.5, 2);
  project("one", first);
  project("other", first);
  poll.hold("one", 1);
  const pid_t one = startHost("one", "one.err");
  const pid_t other = startHost("other", "other.err");
  // The first run holds its directory from its start, reads its input and
  // cannot pass the stop-request poll of its first case: however loaded the
  // machine, it goes on until the second has been refused.
  ASSERT_TRUE(reached(one, "one", "ANALYSIS FOR LOAD CASE", 120.0))
      << "the first run did not reach its first case";
  RunDir::write("one/input.dat", second);
  const pid_t refused = startHost("one", "refused.err");
  // A second run that waited for the first would wait for ever: its bound
  // is only that of a loaded machine starting a process.
  const int refusedCode = waitHostWithin(refused, 120.0);
  ASSERT_TRUE(running(one)) << "the first run ended while held at its poll";
  poll.release("one");
  EXPECT_EQ(refusedCode, 107) << "-2: the second run waited for the first";
  EXPECT_EQ(RunDir::read("refused.err"),
            "     * ERROR IN ANALYSIS *\n"
            "     ANOTHER RUN OF THE ENGINE GOES ON IN THIS WORKING DIRECTORY\n"
            "     IN THE WORKING DIRECTORY " +
                std::filesystem::canonical("one").string() +
                "\nkorva: analysis ended with status 107; see the message above on standard "
                "error\n");
  EXPECT_EQ(waitHost(one), 0) << RunDir::read("one.err");
  EXPECT_EQ(waitHost(other), 0) << RunDir::read("other.err");
  const auto alone = maskedReports("other");
  ASSERT_NE(alone.at("job.out").find("FIRST RUN"), std::string::npos);
  const auto shared = maskedReports("one");
  for (const auto& [name, text] : alone)
    EXPECT_TRUE(korva::testing::sameReport(shared.at(name), text)) << name;

  // A run killed while it holds the directory: the next run is not refused.
  poll.hold("one");
  std::filesystem::remove("one/job.prog");  // the first run's last message
  const pid_t killed = startHost("one", "killed.err");
  ASSERT_TRUE(reached(killed, "one", "ANALYSIS STARTED", 120.0));
  kill(killed, SIGKILL);
  EXPECT_EQ(waitHost(killed), -1);
  poll.release("one");
  EXPECT_EQ(waitHost(startHost("one", "after.err")), 0) << RunDir::read("after.err");
  EXPECT_NE(RunDir::read("one/job.out").find("SECOND RUN"), std::string::npos);
}

// Two working directories whose Names.dat name one set of reports by
// absolute path: each file the run writes is locked for the run as the
// working directory is, and the second run is refused at once with the
// first one's status, naming the file, and writes nothing; the first run's
// reports stand as it wrote them.
TEST(HostSharedDirectory, ReportsOfTwoDirectoriesNamingOneFileAreLockedPerFile) {
  RunDir d("hostfolder");
  const StopPollHold poll;
  ASSERT_TRUE(poll.ready()) << kNoTerminal;
  const std::string shared = (d.dir / "reports").string();
  std::filesystem::create_directory(shared);
  const std::string deck = manyCaseDeck("FIRST RUN", 16, 8, 1.0, 2);
  for (const char* dir : {"one", "two"}) {
    std::filesystem::create_directory(dir);
    std::string names = "7.0.1\nfront end\n\n\ninput.dat\n";
    for (std::size_t k = 1; k < defaultNames().size(); ++k)
      names += shared + "/" + defaultNames()[k] + "\n";
    RunDir::write(std::string(dir) + "/Names.dat", names);
    RunDir::write(std::string(dir) + "/input.dat", deck);
  }
  // The first run, its stop-request file in the shared folder, holds its
  // files from its start and waits at the poll of its first case until the
  // second has been refused.
  poll.hold(shared, 1);
  const pid_t one = startHost("one", "one.err");
  ASSERT_TRUE(reached(one, shared, "ANALYSIS FOR LOAD CASE", 120.0))
      << "the first run did not reach its first case";
  const int refused = waitHostWithin(startHost("two", "two.err"), 120.0);
  ASSERT_TRUE(running(one)) << "the first run ended while held at its poll";
  poll.release(shared);
  EXPECT_EQ(refused, 107);
  EXPECT_NE(RunDir::read("two.err").find(
                "     ANOTHER RUN OF THE ENGINE GOES ON IN THIS WORKING "
                "DIRECTORY\n     output echo file (line 6 of Names.dat): \"" +
                shared + "/job.echo\" IS A FILE THAT ANOTHER RUN HOLDS: " + shared + "/job.echo\n"),
            std::string::npos)
      << RunDir::read("two.err");
  EXPECT_EQ(waitHost(one), 0) << RunDir::read("one.err");
  EXPECT_NE(RunDir::read(shared + "/job.out").find("FIRST RUN"), std::string::npos);
  EXPECT_NE(RunDir::read(shared + "/job.run").find("ANALYSIS COMPLETED"), std::string::npos);
  // One after the other, both run.
  EXPECT_EQ(waitHost(startHost("two", "two.err")), 0) << RunDir::read("two.err");
}

// A report of plain name in each of two working directories that is, by a
// link, one file: the lock is the file's, whatever name leads to it. The
// second run is refused at once, naming the file its name leads to, and
// the first run's report holds the first run, not the second.
TEST(HostSharedDirectory, ReportLinkedToAnotherRunsReportIsRefused) {
  RunDir d("hostlinked");
  const StopPollHold poll;
  ASSERT_TRUE(poll.ready()) << kNoTerminal;
  namespace fs = std::filesystem;
  struct Row {
    const char* link;
    // Leads one/job.out and two/job.out to one file; the file two's name
    // leads to.
    std::string (*make)(const fs::path& base);
  };
  const Row rows[] = {
      {"symbolic links into a third folder",
       [](const fs::path& base) {
         fs::create_directory(base / "third");
         fs::create_symlink("../third/job.out", base / "one/job.out");
         fs::create_symlink("../third/job.out", base / "two/job.out");
         return (fs::canonical(base / "third") / "job.out").string();
       }},
      {"a hard link to the first run's report",
       [](const fs::path& base) {
         RunDir::write((base / "one/job.out").string(), "");
         fs::create_hard_link(base / "one/job.out", base / "two/job.out");
         return (fs::canonical(base / "two") / "job.out").string();
       }},
  };
  const std::string first = manyCaseDeck("FIRST RUN", 2, 1, 1.0, 1);
  const std::string second = manyCaseDeck("SECOND RUN", 2, 1, 0.5, 1);
  int n = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.link);
    const fs::path base = d.dir / ("row" + std::to_string(++n));
    fs::create_directory(base);
    fs::current_path(base);
    project("one", first);
    project("two", second);
    const std::string file = r.make(base);
    pid_t one = 0;
    ASSERT_TRUE(startHeldAtFirstCase(poll, "one", "one.err", one))
        << "the first run did not reach its first case";
    const int refused = waitHostWithin(startHost("two", "two.err"), 120.0);
    ASSERT_TRUE(running(one)) << "the first run ended while held at its poll";
    poll.release("one");
    EXPECT_EQ(refused, 107);
    EXPECT_NE(RunDir::read("two.err").find(
                  "     ANOTHER RUN OF THE ENGINE GOES ON IN THIS WORKING DIRECTORY\n"
                  "     output results file (line 7 of Names.dat): \"job.out\" IS A FILE THAT "
                  "ANOTHER RUN HOLDS: " +
                  file + "\n"),
              std::string::npos)
        << RunDir::read("two.err");
    // The refused run made none of its files: its folder holds its inputs
    // and the link alone.
    EXPECT_EQ(folderNames("two"), (std::vector<std::string>{"Names.dat", "input.dat", "job.out"}));
    EXPECT_EQ(waitHost(one), 0) << RunDir::read("one.err");
    EXPECT_NE(RunDir::read(file).find("FIRST RUN"), std::string::npos);
    EXPECT_EQ(RunDir::read(file).find("SECOND RUN"), std::string::npos);
    fs::current_path(d.dir);
  }
}

// Runs that only share a folder, their scratch and work files in it under
// names of their own (as in /tmp), and that read one stop-request file
// (../ctl/job.stop, the switch that stops a whole batch): a folder is not
// locked, nor a file the run only reads, and both go on side by side. Both
// are held at their first poll of the one stop-request file at once.
TEST(HostSharedDirectory, RunsSharingAFolderAndAStopFileGoOnSideBySide) {
  RunDir d("hostsidebyside");
  const StopPollHold poll;
  ASSERT_TRUE(poll.ready()) << kNoTerminal;
  std::filesystem::create_directory("ctl");
  std::filesystem::create_directory("tmp");
  const std::string deck = manyCaseDeck("SIDE BY SIDE", 2, 1, 1.0, 1);
  // Lines 15 to 17 and 19 to 26 (the work and scratch files) into the
  // shared folder.
  const std::vector<std::string> plain = defaultNames();
  const auto intoTmp = [](std::size_t k) { return k >= 10 && k != 13; };
  for (const std::string dir : {"one", "two"}) {
    std::filesystem::create_directory(dir);
    std::string names = "7.0.1\nfront end\n\n\ninput.dat\n";
    for (std::size_t k = 1; k < plain.size(); ++k) {
      const std::string& n = plain[k];
      if (n == "job.stop")
        names += "../ctl/job.stop\n";
      else if (intoTmp(k))
        names += "../tmp/" + dir + n.substr(3) + "\n";
      else
        names += n + "\n";
    }
    RunDir::write(dir + "/Names.dat", names);
    RunDir::write(dir + "/input.dat", deck);
  }
  poll.hold("ctl");
  const pid_t one = startHost("one", "one.err");
  ASSERT_TRUE(reached(one, "one", "ANALYSIS STARTED", 120.0)) << RunDir::read("one.err");
  const pid_t two = startHost("two", "two.err");
  const bool bothHeld = reached(two, "two", "ANALYSIS STARTED", 120.0) && running(one);
  poll.release("ctl");
  poll.wake();  // both runs wait at the poll
  EXPECT_TRUE(bothHeld) << "the second run did not start beside the first";
  EXPECT_EQ(waitHost(one), 0) << RunDir::read("one.err");
  EXPECT_EQ(waitHost(two), 0) << RunDir::read("two.err");
  EXPECT_NE(RunDir::read("tmp/two.sums").size(), 0u);
}

// A working directory that can be written and entered but not read (mode
// 0333) cannot be opened to take the lock: the run is refused with a status
// of its own, naming the directory, and touches no file, instead of running
// unguarded. Not readable means not readable to the user running it: as
// root, the run is made as the user "nobody".
TEST(HostSharedDirectory, WorkingDirectoryThatCannotBeLockedRefusesTheRun) {
  RunDir d("hostunlockable");
  project("blind", manyCaseDeck("BLIND", 2, 1, 1.0, 1));
  std::filesystem::permissions(d.dir, std::filesystem::perms::owner_all |
                                          std::filesystem::perms::group_exec |
                                          std::filesystem::perms::others_exec);
  std::filesystem::permissions(
      "blind", std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec |
                   std::filesystem::perms::group_write | std::filesystem::perms::group_exec |
                   std::filesystem::perms::others_write | std::filesystem::perms::others_exec);
  const std::string exe = hostPath();
  const std::string err = (d.dir / "blind.err").string();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(null, 1);
    dup2(e, 2);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(125);
    execl(exe.c_str(), "korva", "blind", static_cast<char*>(nullptr));
    _exit(126);
  }
  const int code = waitHost(pid);
  if (code == 125) GTEST_SKIP() << "cannot run as another user";
  std::filesystem::permissions("blind", std::filesystem::perms::owner_all);
  EXPECT_EQ(code, 108) << RunDir::read("blind.err");
  EXPECT_EQ(RunDir::read("blind.err"),
            "     * ERROR IN ANALYSIS *\n"
            "     A FOLDER OF THE RUN CANNOT BE LOCKED AGAINST OTHER RUNS (NO READ PERMISSION)\n"
            "     IN THE WORKING DIRECTORY " +
                std::filesystem::canonical("blind").string() +
                "\nkorva: analysis ended with status 108; see the message above on standard "
                "error\n");
  EXPECT_EQ(folderNames("blind"), (std::vector<std::string>{"Names.dat", "input.dat"}));
}

// A working directory removed while the run goes on takes the runtime file
// with it: the status and its message reach standard error, where the host
// points.
TEST(HostSharedDirectory, RemovedWorkingDirectoryGivesTheEndOfRunLinesOnStandardError) {
  RunDir d("hostremoved");
  const StopPollHold poll;
  ASSERT_TRUE(poll.ready()) << kNoTerminal;
  project("gone", manyCaseDeck("REMOVED", 8, 6, 1.0, 2));
  // Held at the stop-request poll of its first case, the run makes no file
  // while its directory goes.
  pid_t host = 0;
  ASSERT_TRUE(startHeldAtFirstCase(poll, "gone", "gone.err", host));
  // The run's file layer may still be flushing the records written before
  // the poll (a report's first record makes its file): the removal is
  // repeated until it finds the folder empty, a bounded number of times.
  std::error_code ec;
  for (int k = 0; k < 1000 && std::filesystem::exists("gone"); ++k) {
    std::filesystem::remove_all("gone", ec);
    if (ec) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(std::filesystem::exists("gone")) << ec.message();
  ASSERT_TRUE(running(host));
  poll.wake();
  EXPECT_EQ(waitHost(host), 105);
  const std::string err = RunDir::read("gone.err");
  EXPECT_NE(err.find("     * ERROR IN ANALYSIS *\n"
                     "     A REPORT OR WORK FILE CANNOT BE WRITTEN\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("     runtime file (line 10 of Names.dat): \"job.run\" CAN NO LONGER BE "
                     "FOUND BY ITS NAME\n"
                     "korva: analysis ended with status 105; see the message above on standard "
                     "error\n"),
            std::string::npos)
      << err;
}

// A progress file replaced by a rename while the run goes on. The name is
// the run's from its start to its end: a second run on that name (by its
// path, from another working directory) is refused at once, naming it,
// also when it starts between two messages of the first run, before the
// first run has written into the file now under the name. The lock is the
// file's: from its next message on, the first run holds the file its name
// now leads to, and a second run on a hard link to that file is refused as
// well. The first run goes on and writes its messages into the file under
// its name; the two runs never write their messages into one file.
TEST(HostSharedDirectory, ProgressFileReplacedMidRunIsHeldAgainstASecondRun) {
  RunDir d("hostprogress");
  const StopPollHold poll;
  ASSERT_TRUE(poll.ready()) << kNoTerminal;
  namespace fs = std::filesystem;
  struct Row {
    const char* what;
    bool nextMessage;  // the first run writes its next message before the second starts
    // The second run's progress file (in its folder "two"), made by the
    // row; the file the refusal names.
    std::string (*second)(const std::string& shared);
  };
  const Row rows[] = {
      {"the same name, between two messages of the first run", false,
       [](const std::string& shared) { return shared; }},
      {"a hard link to the file now under the name, after the first run's next message", true,
       [](const std::string& shared) {
         fs::create_hard_link(shared, "two/link.prog");
         return std::string("link.prog");
       }},
  };
  const std::string deck = manyCaseDeck("FIRST RUN", 2, 1, 1.0, 1);
  int n = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const fs::path base = d.dir / ("row" + std::to_string(++n));
    fs::create_directory(base);
    fs::current_path(base);
    project("one", deck);
    project("two", deck);
    const std::string shared = (fs::canonical("one") / "job.prog").string();
    pid_t one = 0;
    ASSERT_TRUE(startHeldAtFirstCase(poll, "one", "one.err", one))
        << "the first run did not reach its first case";
    RunDir::write("one/job.prog.new", "");
    fs::rename("one/job.prog.new", "one/job.prog");
    if (r.nextMessage) {
      // Past the poll of its first case, the run writes the message of its
      // first iteration into the file now under the name and waits at the
      // next poll.
      poll.wake();
      ASSERT_TRUE(reached(one, "one", "ITERATION", 120.0)) << RunDir::read("one.err");
    }
    const std::string progress = r.second(shared);
    std::string names = "7.0.1\nfront end\n\n\n";
    for (const std::string& f : defaultNames()) names += (f == "job.prog" ? progress : f) + "\n";
    RunDir::write("two/Names.dat", names);
    const int refused = waitHostWithin(startHost("two", "two.err"), 120.0);
    ASSERT_TRUE(running(one)) << "the first run ended while held at its poll";
    poll.release("one");
    EXPECT_EQ(refused, 107);
    const std::string file =
        progress == shared ? shared : (fs::canonical("two") / progress).string();
    EXPECT_NE(
        RunDir::read("two.err").find("     progress file (line 13 of Names.dat): \"" + progress +
                                     "\" IS A FILE THAT ANOTHER RUN HOLDS: " + file + "\n"),
        std::string::npos)
        << RunDir::read("two.err");
    EXPECT_EQ(waitHost(one), 0) << RunDir::read("one.err");
    EXPECT_EQ(RunDir::read("one/job.run").find("WARNING"), std::string::npos);
    EXPECT_NE(RunDir::read("one/job.prog").find("FINISHED"), std::string::npos);
    std::vector<std::string> left = {"Names.dat", "input.dat"};
    if (progress != shared) left.push_back(progress);
    EXPECT_EQ(folderNames("two"), left);
    fs::current_path(d.dir);
  }
}

// A results file replaced by a rename while the run goes on (another file
// moved into its name): the run ends with its own status, not 0, and the
// host points at standard error, where the run names the file; the file put
// in its place is left as it was.
TEST(HostSharedDirectory, ReportReplacedMidRunEndsWithItsStatusOnStandardError) {
  RunDir d("hostreplaced");
  const StopPollHold poll;
  ASSERT_TRUE(poll.ready()) << kNoTerminal;
  project("one", manyCaseDeck("REPLACED", 2, 1, 1.0, 1));
  pid_t one = 0;
  ASSERT_TRUE(startHeldAtFirstCase(poll, "one", "one.err", one))
      << "the run did not reach its first case";
  RunDir::write("one/foreign.out", "a file of someone else\n");
  std::filesystem::rename("one/foreign.out", "one/job.out");
  poll.release("one");
  EXPECT_EQ(waitHost(one), 109);
  EXPECT_NE(RunDir::read("one.err").find(
                "     * ERROR IN ANALYSIS *\n"
                "     A REPORT FILE WAS REPLACED OR REMOVED WHILE THE RUN WENT ON\n"
                "     output results file (line 7 of Names.dat): \"job.out\" IS NO LONGER THE FILE "
                "THE RUN WROTE\n"
                "korva: analysis ended with status 109; see the message above on standard "
                "error\n"),
            std::string::npos)
      << RunDir::read("one.err");
  EXPECT_EQ(RunDir::read("one/job.out"), "a file of someone else\n");
}

// A report put in place of the run's by a rename before the run wrote its
// first record there, which is a file that a run of another process holds
// (that run's results file, linked and moved into the name): the run
// neither empties nor writes it, and ends with the status of a report that
// did not take its records, naming it; the other run's report stands whole.
TEST(HostSharedDirectory, ReportReplacedByAnotherRunsFileIsNotWritten) {
  RunDir d("hostforeign");
  const StopPollHold pollOne, pollTwo;
  ASSERT_TRUE(pollOne.ready() && pollTwo.ready()) << kNoTerminal;
  const std::string deck = manyCaseDeck("ONE", 2, 1, 1.0, 1);
  project("one", deck);
  project("two", manyCaseDeck("TWO", 2, 1, 1.0, 1));
  const std::string other = (std::filesystem::canonical(".") / "other.out").string();
  std::string names = "7.0.1\nfront end\n\n\n";
  for (const std::string& n : defaultNames()) names += (n == "job.out" ? other : n) + "\n";
  RunDir::write("two/Names.dat", names);
  // The other run holds its results file and waits at the poll of its first case.
  pid_t two = 0;
  ASSERT_TRUE(startHeldAtFirstCase(pollTwo, "two", "two.err", two)) << RunDir::read("two.err");
  // The run waits at its first poll, its reports opened and none written.
  pollOne.hold("one");
  const pid_t one = startHost("one", "one.err");
  ASSERT_TRUE(reached(one, "one", "ANALYSIS STARTED", 120.0)) << RunDir::read("one.err");
  std::filesystem::create_hard_link(other, "one/job.out.new");
  std::filesystem::rename("one/job.out.new", "one/job.out");
  pollOne.release("one");
  const int oneCode = waitHost(one);
  pollTwo.release("two");
  EXPECT_EQ(waitHost(two), 0) << RunDir::read("two.err");
  EXPECT_EQ(oneCode, 105);
  EXPECT_NE(RunDir::read("one/job.run")
                .find("     A REPORT OR WORK FILE CANNOT BE WRITTEN\n"
                      "     output results file (line 7 of Names.dat): \"job.out\"\n"),
            std::string::npos)
      << RunDir::read("one/job.run");
  const std::string kept = maskRunStamps(RunDir::read(other));
  EXPECT_EQ(kept.find("ONE"), std::string::npos);
  // The other run's report as it writes it alone.
  ASSERT_EQ(waitHost(startHost("two", "two.err")), 0) << RunDir::read("two.err");
  EXPECT_TRUE(korva::testing::sameReport(kept, maskRunStamps(RunDir::read(other))));
}
