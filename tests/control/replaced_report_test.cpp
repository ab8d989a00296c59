// A report replaced or removed while the run goes on (moved away, deleted,
// another file renamed into its place): the run does not end with status 0
// and a results file that is not its own. It ends with its own status,
// naming the file and what became of it; the file put in its place is left
// as it was, and the run's report, wherever it went, holds the whole report.
// Work and scratch files that the run makes anew for each use are no
// reports: removed between two uses, the run goes on as if nothing
// happened. Each row acts at a known point of the run: the poll of the
// stop-request file that follows a progress message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "io/progress.h"
#include "io/status.h"
#include "support/golden.h"
#include "support/rundir.h"

using korva::testing::defaultNames;
using korva::testing::maskRunStamps;
using korva::testing::RunDir;

namespace {

namespace fs = std::filesystem;

void planeProject() {
  RunDir::writeNames(defaultNames());
  RunDir::write("input.dat",
                RunDir::read(std::string(KORVA_SOURCE_DIR) + "/examples/plane/input.dat"));
}

// The plane example with its two load cases given four times: a results
// file that has reached the disk (a block of 64 KB) before the last case.
void longPlaneProject() {
  std::string deck = RunDir::read(std::string(KORVA_SOURCE_DIR) + "/examples/plane/input.dat");
  const std::string head = "* LOAD CASES\n2 0 0 0 0\n";
  const std::size_t from = deck.find(head) + head.size();
  const std::string cases = deck.substr(from, deck.find("* LOAD COMBINATIONS") - from);
  deck.replace(from - head.size(), head.size() + cases.size(),
               "* LOAD CASES\n8 0 0 0 0\n" + cases + cases + cases + cases);
  RunDir::writeNames(defaultNames());
  RunDir::write("input.dat", deck);
}

// The file emptied and written from its start with text, in place (the same
// file), as `cp` onto it or an editor that saves in place does.
void writeOver(const char* name, const std::string& text) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << text;
}

// What a row does, at the first poll after the progress file shows `when`.
struct Act {
  const char* when;
  void (*act)();
  bool done = false;
};
Act* gAct = nullptr;

void actAtPoll(int) {
  if (gAct == nullptr || gAct->done) return;
  if (RunDir::read("job.prog").find(gAct->when) == std::string::npos) return;
  gAct->done = true;
  gAct->act();
}

// Another file put in place of NAME by a rename, as `mv other NAME` does.
void renameInto(const char* name) {
  RunDir::write("foreign.txt", "a file of someone else\n");
  fs::rename("foreign.txt", name);
}

int runActing(Act& act, std::string& err) {
  gAct = &act;
  korva::setStopPollHook(&actAtPoll);
  ::testing::internal::CaptureStderr();
  const int status = IKORVA(3);
  err = ::testing::internal::GetCapturedStderr();
  korva::setStopPollHook(nullptr);
  gAct = nullptr;
  return status;
}

constexpr const char* kFirstCase = "- ANALYSIS FOR LOAD CASE   1/";
constexpr const char* kSecondCase = "- ANALYSIS FOR LOAD CASE   2/";
constexpr const char* kEighthCase = "- ANALYSIS FOR LOAD CASE   8/";

}  // namespace

TEST(ReplacedReport, RunEndsWithItsStatusNamingTheFileAndWhatBecameOfIt) {
  std::string alone;  // the results file of the run left alone
  {
    RunDir d("replacedalone");
    planeProject();
    ASSERT_EQ(IKORVA(3), 0);
    alone = maskRunStamps(RunDir::read("job.out"));
  }
  const std::string replaced = "     A REPORT FILE WAS REPLACED OR REMOVED WHILE THE RUN WENT ON\n";
  const std::string gone = "\" CAN NO LONGER BE FOUND BY ITS NAME\n";
  const std::string other = "\" IS NO LONGER THE FILE THE RUN WROTE\n";
  const std::string changed =
      "\" NO LONGER HOLDS WHAT THE RUN WROTE: IT WAS EMPTIED OR WRITTEN OVER\n";
  const std::string results = "     output results file (line 7 of Names.dat): \"job.out";
  struct Row {
    const char* what;
    Act act;
    int status;
    std::string lines;       // at the end of the runtime file and, for 109, standard error
    const char* runsReport;  // where the run's whole results file is afterwards ("" none)
    const char* foreign;     // the file put in place of a report, left as it was ("" none)
    void (*project)() = planeProject;
  } rows[] = {
      {"results file replaced by a rename",
       {kFirstCase, [] { renameInto("job.out"); }},
       korva::ST_REPLACED,
       replaced + results + other,
       "",
       "job.out"},
      {"results file renamed away",
       {kFirstCase, [] { fs::rename("job.out", "kept.out"); }},
       korva::ST_REPLACED,
       replaced + results + gone,
       "kept.out",
       ""},
      {"results file removed",
       {kFirstCase, [] { fs::remove("job.out"); }},
       korva::ST_REPLACED,
       replaced + results + gone,
       "",
       ""},
      {"results data file renamed away",
       {kSecondCase, [] { fs::rename("job.ptab", "kept.ptab"); }},
       korva::ST_REPLACED,
       replaced + "     results data file (line 12 of Names.dat): \"job.ptab" + gone,
       "job.out",
       ""},
      {"results file replaced before the run wrote its first record there",
       {"- ANALYSIS STARTED", [] { renameInto("job.out"); }},
       korva::ST_OK,
       "",
       "job.out",
       ""},
      // Changed in place while the run writes it, the run going on at its
      // own place: what the file holds is neither the run's report nor the
      // other program's.
      {"results file emptied",
       {kEighthCase, [] { writeOver("job.out", ""); }},
       korva::ST_REPLACED,
       replaced + results + changed,
       "",
       "",
       longPlaneProject},
      {"results file written over by another file",
       {kEighthCase, [] { writeOver("job.out", "a file of someone else\n"); }},
       korva::ST_REPLACED,
       replaced + results + changed,
       "",
       "",
       longPlaneProject},
      {"runtime file emptied",
       {kSecondCase, [] { writeOver("job.run", ""); }},
       korva::ST_REPLACED,
       replaced + "     runtime file (line 10 of Names.dat): \"job.run" + changed,
       "job.out",
       ""},
      {"runtime file replaced by a rename",
       {kSecondCase, [] { renameInto("job.run"); }},
       korva::ST_REPLACED,
       replaced + "     runtime file (line 10 of Names.dat): \"job.run" + other,
       "job.out",
       "job.run"},
      // Work and scratch files: the run reads back what it wrote, or says
      // that it cannot.
      {"summary scratch file removed while it holds the cases so far",
       {kSecondCase, [] { fs::remove("job.sums"); }},
       korva::ST_WRITEFAIL,
       "     A REPORT OR WORK FILE CANNOT BE WRITTEN\n"
       "     summary scratch file (line 26 of Names.dat): \"job.sums\"\n",
       "job.out",
       ""},
      {"summary scratch file emptied while it holds the cases so far",
       {kSecondCase, [] { writeOver("job.sums", ""); }},
       korva::ST_WRITEFAIL,
       "     A REPORT OR WORK FILE CANNOT BE WRITTEN\n"
       "     summary scratch file (line 26 of Names.dat): \"job.sums\"\n",
       "job.out",
       ""},
      {"envelope and warnings scratch files removed between two uses",
       {kSecondCase,
        [] {
          fs::remove("job.envs");
          fs::remove("job.warn");
        }},
       korva::ST_OK,
       "",
       "job.out",
       ""},
      {"progress file removed",
       {kSecondCase, [] { fs::remove("job.prog"); }},
       korva::ST_OK,
       "",
       "job.out",
       ""},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.what);
    RunDir d("replaced");
    r.project();
    std::string err;
    const int status = runActing(r.act, err);
    ASSERT_TRUE(r.act.done) << "the run never reached the point";
    EXPECT_EQ(status, r.status) << err;
    // The runtime file, unless it is the file replaced.
    const std::string runtime = RunDir::read("job.run");
    if (r.foreign != std::string("job.run")) {
      EXPECT_NE(runtime.find(r.lines.empty() ? "     ANALYSIS COMPLETED\n     Execution Time"
                                             : r.lines + "     Execution Time"),
                std::string::npos)
          << runtime;
    }
    // The host cannot tell whether the runtime file under its name is the
    // run's: a run that ends so says it on standard error as well.
    if (status == korva::ST_REPLACED) {
      EXPECT_NE(err.find(" * ERROR IN ANALYSIS *\n" + r.lines), std::string::npos) << err;
    }
    if (*r.foreign) {
      EXPECT_EQ(RunDir::read(r.foreign), "a file of someone else\n");
    }
    if (*r.runsReport) {
      EXPECT_EQ(maskRunStamps(RunDir::read(r.runsReport)), alone);
    }
  }
}
