// Whole runs through the shared library, as a front end calls it: dlopen
// libkorva.so, call IKORVA in a temporary working directory, read the files.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <omp.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>

#include "support/golden.h"
#include "support/rundir.h"

using korva::testing::defaultNames;
using korva::testing::RunDir;

namespace {

using EntryFn = int (*)(int);

void* library() {
  static void* h = dlopen(KORVA_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  return h;
}

EntryFn entry() {
  void* h = library();
  return h ? reinterpret_cast<EntryFn>(dlsym(h, "IKORVA")) : nullptr;
}

// The runtime file with the execution times masked (also the serial,
// parallel and print times of each analysis step).
std::string maskTime(std::string s) {
  s = std::regex_replace(s, std::regex("Execution Time    :[^\n]*"), "Execution Time    :<T>");
  return std::regex_replace(s, std::regex("(Serial|Paral\\.|Print\\.) processing :[^\n]*"),
                            "$1 processing :<T>");
}

std::string processorLine() {
  char b[64];
  std::snprintf(b, sizeof b, "     Number Processors :  1/%2d\n", omp_get_max_threads());
  return b;
}

}  // namespace

TEST(Library, ExportsOnlyTheEntryPoint) {
  ASSERT_NE(library(), nullptr) << dlerror();
  EXPECT_NE(dlsym(library(), "IKORVA"), nullptr);
  for (const char* internal : {"_ZN5korva7RUNMAINERi", "_ZN5korva6ENDRUNERi", "_ZN5korva6IUNITSE",
                               "_ZN5korva6WRREALEiiid"})
    EXPECT_EQ(dlsym(library(), internal), nullptr) << internal;
}

TEST(Entry, RequestCodesOtherThan3ReturnOneAndTouchNoFile) {
  RunDir d("codes");
  d.writeNames(defaultNames());
  d.write("job.out", "old results\n");
  const auto before = d.listing();
  for (int code : {0, 1, 2, 4, -1}) EXPECT_EQ(entry()(code), 1) << code;
  EXPECT_EQ(d.listing(), before);
  EXPECT_EQ(d.read("job.out"), "old results\n");
}

// A stop request found at the start: status 4, no input read, and the stop
// lines on the runtime, results and summary files as the end of run writes them.
TEST(Entry, StopRequestAtStartGivesStatus4AndTheStopLines) {
  RunDir d("stop");
  d.writeNames(defaultNames());
  d.write("job.stop", "1\n");
  d.write("input.dat", "not read: the stop comes first\n");
  d.write("job.out", "results of an earlier run, longer than what this run writes\n");
  d.write("job.sums", "summary scratch line of an earlier run\n");
  d.write("job.stat", "status file of an earlier run\n");
  d.write("job.ptab", "results data of an earlier run\n");
  ASSERT_EQ(entry()(3), 4);

  EXPECT_EQ(maskTime(d.read("job.run")),
            "     \n"
            "      *** ANALYSIS STOPPED BY USER ***\n"
            "     stop-request file (line 18 of Names.dat): \"job.stop\" HOLDS 1: EVERY RUN "
            "STOPS UNTIL IT IS CLEARED\n"
            "     Execution Time    :<T>\n" +
                processorLine());
  const std::string stop = "      \n      *** ANALYSIS STOPPED BY USER ***\n";
  EXPECT_EQ(d.read("job.out"), stop);
  // The summary scratch file starts empty in every run: nothing of the
  // earlier run is copied.
  EXPECT_EQ(d.read("job.sum"),
            stop + "\n\n\n\n" +
                "                 *****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****\n");
  EXPECT_EQ(d.read("job.prog"), " - ANALYSIS STARTED\n\n");
  // A file the run never writes keeps its content; the status file starts
  // empty in every run, so that it claims no case of the earlier run.
  EXPECT_EQ(d.read("job.ptab"), "results data of an earlier run\n");
  EXPECT_EQ(d.read("job.stat"), "");
  EXPECT_EQ(d.read("input.dat"), "not read: the stop comes first\n");
  // The stop-request file is only read: the request stays, for the front
  // end (or the user the message names it to) to clear.
  EXPECT_EQ(d.read("job.stop"), "1\n");
}

TEST(Entry, StopFileWithoutTheValue1LetsTheRunGoOn) {
  for (const char* text : {"2\n", "0\n", "\n", "text\n", " , 1\n", "1.0\n"}) {
    RunDir d("nostop");
    d.writeNames(defaultNames());
    d.write("input.dat", "T1\n");
    d.write("job.stop", text);
    EXPECT_NE(entry()(3), 4) << text;
    EXPECT_EQ(d.read("job.out").find("STOPPED"), std::string::npos) << text;
  }
  for (const char* text : {"  1\n", "\n\n1 0\n", "1,0\n", "1/\n", "2*1\n"}) {
    RunDir d("stopforms");
    d.writeNames(defaultNames());
    d.write("input.dat", "not read: the stop comes first\n");
    d.write("job.stop", text);
    EXPECT_EQ(entry()(3), 4) << text;
  }
}

TEST(Entry, MissingStopFileIsCreatedEmpty) {
  RunDir d("stopmissing");
  d.writeNames(defaultNames());
  d.write("input.dat", "T1\n");
  EXPECT_NE(entry()(3), 4);
  ASSERT_TRUE(d.exists("job.stop"));
  EXPECT_EQ(d.read("job.stop"), "");
}

// A progress file that cannot be opened (its folder is not there) costs the
// front end its messages, not a result: one warning line names it on the
// runtime file, and the status is the one the run ends with (here the stop
// request found at the start), with no lost report named after it.
TEST(Entry, ProgressFileThatCannotBeOpenedIsWarnedOnceAndTheRunGoesOn) {
  RunDir d("progress");
  auto names = defaultNames();
  names[13 - 5] = "nodir/job.prog";
  d.writeNames(names);
  d.write("input.dat", "not read: the stop comes first\n");
  d.write("job.stop", "1\n");
  EXPECT_EQ(entry()(3), 4);
  const std::string run = d.read("job.run");
  EXPECT_EQ(run.find(" **** WARNING **** progress file (line 13 of Names.dat): \"nodir/job.prog\" "
                     "DOES NOT TAKE THE PROGRESS MESSAGES; THE RUN GOES ON WITHOUT THEM\n"),
            0U)
      << run;
  EXPECT_NE(run.find("      *** ANALYSIS STOPPED BY USER ***\n"
                     "     stop-request file (line 18 of Names.dat): \"job.stop\" HOLDS 1: EVERY "
                     "RUN STOPS UNTIL IT IS CLEARED\n     Execution Time"),
            std::string::npos)
      << run;
  EXPECT_EQ(run.find("CANNOT BE WRITTEN"), std::string::npos) << run;
}

TEST(Entry, MissingNamesFileGivesItsStatusOnStandardError) {
  RunDir d("nonames");
  ::testing::internal::CaptureStderr();
  const int status = entry()(3);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 101);
  EXPECT_NE(err.find("    * ERROR IN ANALYSIS *"), std::string::npos);
  EXPECT_NE(err.find("RUN-CONTROL FILE Names.dat NOT FOUND"), std::string::npos);
  EXPECT_TRUE(d.listing().empty()) << "the run created " << d.listing().front();
}

TEST(Entry, ShortNamesFileGivesItsStatus) {
  RunDir d("shortnames");
  auto names = defaultNames();
  names.resize(10);
  d.writeNames(names);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(entry()(3), 102);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("FEWER THAN 26 LINES"), std::string::npos);
  EXPECT_NE(err.find("14 LINES FOUND"), std::string::npos);
}

TEST(Entry, FileThatCannotBeOpenedGivesItsStatusAndNamesTheFile) {
  {
    // Before the runtime file is open: the message goes to standard error.
    RunDir d("openfail1");
    d.write("input.dat", "T1\n");
    auto names = defaultNames();
    names[2] = "no/such/dir/job.out";  // line 7: output results file
    d.writeNames(names);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(entry()(3), 103);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("CANNOT BE OPENED"), std::string::npos);
    EXPECT_NE(err.find("output results file (line 7 of Names.dat): \"no/such/dir/job.out\""),
              std::string::npos)
        << err;
  }
  {
    // After it: the message goes to the runtime file.
    RunDir d("openfail2");
    d.write("input.dat", "T1\n");
    auto names = defaultNames();
    names[17] = "no/such/dir/job.trc";  // line 22: iteration trace file
    d.writeNames(names);
    EXPECT_EQ(entry()(3), 103);
    const std::string run = d.read("job.run");
    EXPECT_NE(run.find(" (line 22 of Names.dat): \"no/such/dir/job.trc\""), std::string::npos)
        << run;
    EXPECT_NE(run.find("     Execution Time    :"), std::string::npos);
  }
  {
    // The plot data file, opened by the reader after the control line, is
    // named the same way.
    RunDir d("openfail4");
    auto names = defaultNames();
    names[19] = "no/such/dir/job.pdat";  // line 24: plot data file
    d.writeNames(names);
    d.write("input.dat", "T1\nT2\nCONTROL\n1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
    EXPECT_EQ(entry()(3), 103);
    const std::string run = d.read("job.run");
    EXPECT_NE(
        run.find("     * ERROR IN ANALYSIS *\n     A REPORT OR WORK FILE CANNOT BE OPENED\n"
                 "     plot data file (line 24 of Names.dat): \"no/such/dir/job.pdat\" IS IN A "
                 "FOLDER THAT IS NOT THERE\n"),
        std::string::npos)
        << run;
  }
  {
    // A directory in place of the results file: refused, not written into the void.
    RunDir d("openfail3");
    d.writeNames(defaultNames());
    d.write("input.dat", "T1\n");
    std::filesystem::create_directory("job.out");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(entry()(3), 103);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("output results file (line 7 of Names.dat): \"job.out\""), std::string::npos)
        << err;
  }
}

TEST(Entry, WindowsLineEndsInNamesFileAreIgnored) {
  RunDir d("crlf");
  d.writeNames(defaultNames(), "7.0.1", "\r\n");
  d.write("input.dat", "not read: the stop comes first\n");
  d.write("job.stop", "1\r\n");
  EXPECT_EQ(entry()(3), 4);
  EXPECT_TRUE(d.exists("job.run"));
  for (const auto& f : d.listing()) EXPECT_EQ(f.find('\r'), std::string::npos);
}

TEST(Entry, SecondRunInOneProcessStartsAfresh) {
  RunDir d("rerun");
  d.writeNames(defaultNames());
  d.write("input.dat", "not read: the stop comes first\n");
  d.write("job.stop", "1\n");
  ASSERT_EQ(entry()(3), 4);
  const std::string first = maskTime(d.read("job.run"));
  ASSERT_EQ(entry()(3), 4);
  EXPECT_EQ(maskTime(d.read("job.run")), first);
}

// The example projects run through the library to completion, and a second
// run in the same process writes the same reports as the first (every table
// starts from its fresh-process state). Date and time lines are masked.
TEST(Examples, RunToCompletionAndRepeatInOneProcess) {
  for (const char* ex : {"plane", "space"}) {
    const std::filesystem::path src = std::filesystem::path(KORVA_SOURCE_DIR) / "examples" / ex;
    RunDir d(std::string("example_") + ex);
    for (const char* f : {"Names.dat", "input.dat"}) std::filesystem::copy_file(src / f, d.dir / f);
    auto reports = [&] {
      std::vector<std::pair<std::string, std::string>> v;
      for (const std::string& f : d.listing()) {
        std::string s = d.read(f);
        s = std::regex_replace(s, std::regex("Date:  [^\n]*"), "Date: <masked>");
        v.emplace_back(f, maskTime(s));
      }
      return v;
    };
    ASSERT_EQ(entry()(3), 0) << ex << "\n" << d.read(std::string(ex) + ".run");
    const auto first = reports();
    const std::string run = d.read(std::string(ex) + ".run");
    EXPECT_NE(run.find("\n     \n     ANALYSIS COMPLETED\n     Execution Time    :"),
              std::string::npos)
        << run;
    ASSERT_EQ(entry()(3), 0) << ex;
    const auto second = reports();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t k = 0; k < first.size(); ++k) {
      EXPECT_EQ(first[k].first, second[k].first);
      EXPECT_TRUE(korva::testing::sameReport(second[k].second, first[k].second))
          << ex << ": " << first[k].first;
    }
  }
}

// The per-pile tables take each run's pile count: a run of twelve pile rows
// between two runs of the two-row example leaves the second example run's
// reports as the first's.
TEST(Examples, LargerProjectBetweenTwoRunsLeavesTheReports) {
  const std::filesystem::path src = std::filesystem::path(KORVA_SOURCE_DIR) / "examples" / "plane";
  RunDir d("example_sizes");
  std::filesystem::copy_file(src / "Names.dat", d.dir / "Names.dat");
  const std::string deck = d.read((src / "input.dat").string());
  auto reports = [&] {
    std::string all;
    for (const std::string& f : d.listing())
      if (f != "input.dat" && f != "Names.dat")
        all += f + "\n" +
               maskTime(std::regex_replace(d.read(f), std::regex("Date:  [^\n]*"), "Date:"));
    return all;
  };
  d.write("input.dat", deck);
  ASSERT_EQ(entry()(3), 0);
  const std::string first = reports();
  // Twelve rows: the two rows of the example six times over, spread along Y.
  const std::string head = "* PILE GROUPS";
  const std::size_t at = deck.find('\n', deck.find(head)) + 1;
  const std::size_t rows = deck.find('\n', at) + 1, end = deck.find("* PILE PROPERTIES");
  std::string bigger = deck.substr(0, at) + "12\n";
  for (int k = 0; k < 6; ++k) {
    std::string block = deck.substr(rows, end - rows);
    block = std::regex_replace(block, std::regex("-36\\.0 0\\.0 0\\.0"),
                               std::to_string(-36 - 96 * k) + ".0 0.0 0.0");
    block = std::regex_replace(block, std::regex("\n0\\.0 36\\.0 0\\.0 0\\.0"),
                               "\n0.0 " + std::to_string(36 + 96 * k) + ".0 0.0 0.0");
    bigger += block;
  }
  bigger += deck.substr(end);
  d.write("input.dat", bigger);
  ASSERT_EQ(entry()(3), 0) << d.read("plane.run");
  d.write("input.dat", deck);
  ASSERT_EQ(entry()(3), 0);
  EXPECT_EQ(reports(), first);
}

// The command-line host: the status becomes the exit code, with one line
// naming it on standard error.
TEST(Host, ExitsWithTheStatusAndNamesTheRuntimeFile) {
  const std::filesystem::path host = std::filesystem::path(KORVA_HOST_PATH);
  ASSERT_TRUE(std::filesystem::exists(host)) << host;
  RunDir d("host");
  std::filesystem::create_directory("job");
  const std::string cmd = host.string() + " job 2>err.txt";
  int rc = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 101);
  EXPECT_NE(d.read("err.txt").find("korva: analysis ended with status 101"), std::string::npos)
      << d.read("err.txt");
  std::filesystem::current_path("job");
  auto names = defaultNames();
  d.writeNames(names);
  d.write("input.dat", "not read: the stop comes first\n");
  d.write("job.stop", "1\n");
  std::filesystem::current_path(d.dir);
  rc = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 4);
  // Named as reached from where korva was called.
  EXPECT_NE(d.read("err.txt").find("see the runtime file job/job.run"), std::string::npos);
}

namespace {

std::string exampleInput() {
  return RunDir::read(std::string(KORVA_SOURCE_DIR) + "/examples/plane/input.dat");
}

std::filesystem::path hostPath() { return std::filesystem::path(KORVA_HOST_PATH); }

}  // namespace

// One file, one role: a name of "Names.dat" that is the run-control file
// itself, the input data file or the file of another line (also under
// another spelling, or through a link) would have the run overwrite what it
// reads, or two of its files each other's records. Refused before any file
// is opened: "Names.dat" keeps its bytes and no file appears.
TEST(Entry, NameOfTheRunControlFileOrOfAnotherLinesFileIsRefused) {
  struct Case {
    int index;  // into the 22 names (line 5 + index)
    std::string name;
    std::string detail;
  };
  const Case cases[] = {
      {17, "Names.dat",
       "iteration trace file (line 22 of Names.dat): \"Names.dat\" IS THE "
       "RUN-CONTROL FILE"},
      {2, "./sub/../Names.dat",
       "output results file (line 7 of Names.dat): "
       "\"./sub/../Names.dat\" IS THE RUN-CONTROL FILE"},
      {1, "input.dat",
       "output echo file (line 6 of Names.dat): \"input.dat\" IS ALSO THE FILE "
       "OF LINE 5"},
      {21, "job.sum",
       "summary scratch file (line 26 of Names.dat): \"job.sum\" IS ALSO THE FILE "
       "OF LINE 8"},
      {13, "alias.stop",
       "stop-request file (line 18 of Names.dat): \"alias.stop\" IS ALSO THE "
       "FILE OF LINE 13"},
      {16, "hard.out",
       "warnings scratch file (line 21 of Names.dat): \"hard.out\" IS ALSO THE "
       "FILE OF LINE 7"},
      {19, "names.lnk",
       "plot data file (line 24 of Names.dat): \"names.lnk\" IS THE RUN-CONTROL FILE"},
      // A file not made yet, under another spelling.
      {11, "./sub/../job.stf1",
       "imposed-load work file (line 16 of Names.dat): \"./sub/../job.stf1\" IS ALSO THE "
       "FILE OF LINE 15"},
  };
  for (const Case& c : cases) {
    RunDir d("oneroles");
    std::filesystem::create_directory("sub");
    d.write("input.dat", exampleInput());
    d.write("job.out", "results of an earlier run\n");
    std::filesystem::create_hard_link("job.out", "hard.out");
    std::filesystem::create_symlink("job.prog", "alias.stop");
    std::filesystem::create_symlink("Names.dat", "names.lnk");
    auto names = defaultNames();
    names[c.index] = c.name;
    d.writeNames(names);
    const std::string before = d.read("Names.dat");
    const auto listing = d.listing();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(entry()(3), 103) << c.name;
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("     A REPORT OR WORK FILE CANNOT BE OPENED\n     " + c.detail + "\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(d.read("Names.dat"), before);
    EXPECT_EQ(d.listing(), listing) << c.name;
    EXPECT_TRUE(d.read("job.out") == "results of an earlier run\n") << c.name;
  }
}

// Records that do not reach their file end the run with their own status,
// naming the file and its line: a report on a full device is found at the
// next check (here before the first case), the runtime file itself on one
// gives its message on standard error.
TEST(Entry, ReportOnAFullDeviceEndsTheRunWithItsStatus) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device here";
  {
    RunDir d("fullout");
    d.write("input.dat", exampleInput());
    auto names = defaultNames();
    names[2] = "/dev/full";  // line 7: output results file
    d.writeNames(names);
    EXPECT_EQ(entry()(3), 105);
    const std::string run = d.read("job.run");
    EXPECT_NE(run.find("     * ERROR IN ANALYSIS *\n     A REPORT OR WORK FILE CANNOT BE WRITTEN\n"
                       "     output results file (line 7 of Names.dat): \"/dev/full\"\n"
                       "     Execution Time"),
              std::string::npos)
        << run;
    EXPECT_EQ(run.find("LOAD CASE :"), std::string::npos) << "no case is analysed";
  }
  {
    RunDir d("fullrun");
    d.write("input.dat", exampleInput());
    auto names = defaultNames();
    names[5] = "/dev/full";  // line 10: runtime file
    d.writeNames(names);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(entry()(3), 105);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("     * ERROR IN ANALYSIS *\n     A REPORT OR WORK FILE CANNOT BE WRITTEN\n"
                       "     runtime file (line 10 of Names.dat): \"/dev/full\"\n"),
              std::string::npos)
        << err;
  }
}

// A disk that fills while the run writes, and a report file that cannot be
// replaced (on a read-only file system, which binds root as well): small
// file systems mounted in a private mount namespace, through the host
// program. The full disk ends the run with the write-failure status naming
// the file and the host names the runtime file; the read-only one is refused
// as the run opens its reports, at its start, naming the file on standard
// error, and the file keeps its content.
TEST(Host, ReportOnAFullOrReadOnlyFileSystemEndsTheRunWithItsStatus) {
  if (std::system("unshare -rm true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no private mount namespace can be made here (unshare -rm)";
  RunDir d("hostfull");
  d.write("input.dat", exampleInput());
  std::filesystem::create_directory("small");
  std::filesystem::create_directory("ro");
  struct Case {
    int index;
    std::string name, mount;
    int status;
    std::string where, lines;
  };
  const Case cases[] = {
      {2, "small/job.out", "mount -t tmpfs -o size=16k tmpfs small", 105, "job.run",
       "     A REPORT OR WORK FILE CANNOT BE WRITTEN\n     output results file (line 7 of "
       "Names.dat): \"small/job.out\"\n"},
      {3, "ro/job.sum",
       "mount -t tmpfs -o size=64k tmpfs ro && echo old > ro/job.sum && mount -o remount,ro ro",
       103, "err.txt",
       "     A REPORT OR WORK FILE CANNOT BE OPENED\n     output summary file (line 8 of "
       "Names.dat): \"ro/job.sum\" IS ON A READ-ONLY FILE SYSTEM\n"},
  };
  for (const Case& c : cases) {
    auto names = defaultNames();
    names[c.index] = c.name;
    d.writeNames(names);
    const std::string cmd = "unshare -rm sh -c '" + c.mount + " && " + hostPath().string() +
                            " . 2>err.txt; echo $? >rc.txt; cat " + c.name + " >kept.txt'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_EQ(d.read("rc.txt"), std::to_string(c.status) + "\n")
        << c.name << "\n"
        << d.read("job.run") << d.read("err.txt");
    const std::string text = d.read(c.where);
    EXPECT_NE(text.find(c.lines), std::string::npos) << text;
    if (c.status == 105) {
      EXPECT_NE(d.read("err.txt").find("see the runtime file job.run"), std::string::npos);
    } else {
      EXPECT_EQ(d.read("kept.txt"), "old\n");
    }
  }
}

// The host names the runtime file only when this run wrote it: a status
// raised before the file was opened points to standard error, even with the
// runtime file of an earlier run in the directory.
TEST(Host, StatusBeforeTheRuntimeFilePointsToStandardError) {
  RunDir d("hostearly");
  d.write("input.dat", "T1\n");
  auto names = defaultNames();
  names[2] = "no/such/dir/job.out";  // line 7, opened before the runtime file
  d.writeNames(names);
  d.write("job.run", "runtime file of an earlier run\n");
  const std::string cmd = hostPath().string() + " . 2>err.txt";
  const int rc = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 103);
  const std::string err = d.read("err.txt");
  EXPECT_NE(err.find("output results file (line 7 of Names.dat)"), std::string::npos) << err;
  EXPECT_NE(err.find("korva: analysis ended with status 103; see the message above on standard "
                     "error"),
            std::string::npos)
      << err;
  EXPECT_EQ(d.read("job.run"), "runtime file of an earlier run\n");
}
