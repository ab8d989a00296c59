// The command-line host as a user meets it: its help and version, its own
// usage errors on a code no analysis status takes, on a completed run the
// count of the cases not solved, and on a failed run the error lines of the
// runtime file on standard error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

#include "host/outcomes.h"
#include "korva/korva.h"
#include "support/rundir.h"

using korva::testing::defaultNames;
using korva::testing::RunDir;

namespace {

constexpr int kUsage = 64;

struct Result {
  int code = -1;
  std::string out, err;
};

// Runs the host with the arguments in the current directory.
Result host(const std::string& args) {
  const std::filesystem::path exe = std::filesystem::path(KORVA_HOST_PATH);
  const std::string cmd = exe.string() + " " + args + " >host.out 2>host.err";
  const int rc = std::system(cmd.c_str());
  Result r;
  r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.out = RunDir::read("host.out");
  r.err = RunDir::read("host.err");
  return r;
}

std::string plane() {
  return RunDir::read(std::string(KORVA_SOURCE_DIR) + "/examples/plane/input.dat");
}

}  // namespace

TEST(Host, HelpSaysWhatDirHoldsWhereReportsGoAndTheExitCodes) {
  RunDir d("hosthelp");
  for (const char* opt : {"--help", "-h"}) {
    const Result r = host(opt);
    EXPECT_EQ(r.code, 0) << opt;
    EXPECT_EQ(r.err, "");
    for (const char* text : {"usage: korva [DIR]", "Names.dat", "input data file", "docs/input.md",
                             "runtime file", "results", "standard output", "stop-request file",
                             "  0 ", "  4 ", "1-36", "101-239", "  64 "})
      EXPECT_NE(r.out.find(text), std::string::npos) << opt << ": " << text << "\n" << r.out;
  }
  // The help runs nothing: no file appears.
  EXPECT_FALSE(d.exists("Names.dat"));
}

TEST(Host, VersionIsTheProjectVersion) {
  RunDir d("hostversion");
  const Result r = host("--version");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, std::string("korva ") + KORVA_VERSION_STRING + "\n");
  EXPECT_TRUE(std::regex_match(KORVA_VERSION_STRING, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")));
}

// A completed run used to end in silence: the host names, on one line of
// standard output, the results file to open first and the computation
// status file that tells each case's outcome, as the caller reaches them
// (relative to where korva was called, a path from the root as it stands).
TEST(Host, CompletedRunNamesTheResultsAndStatusFilesOnOneLine) {
  RunDir d("hostok");
  std::filesystem::create_directory("sub");
  auto names = defaultNames();
  names[6] = (d.dir / "sub" / "cases.stat").string();  // line 11
  std::filesystem::current_path("sub");
  d.writeNames(names);
  d.write("input.dat", plane());
  const std::string tail = ", each case's outcome in " + names[6] + "\n";
  const struct {
    const char* from;
    const char* args;
    std::string results;
  } calls[] = {{"sub", "", "job.out"},
               {"sub", ".", "job.out"},
               {".", "sub", "sub/job.out"},
               {".", "sub/", "sub/job.out"}};
  for (const auto& c : calls) {
    std::filesystem::current_path(d.dir / c.from);
    const Result r = host(c.args);
    EXPECT_EQ(r.code, 0) << c.args;
    EXPECT_EQ(r.out, "korva: status 0, ANALYSIS COMPLETED; results in " + c.results + tail)
        << c.args;
    EXPECT_EQ(r.err, "") << c.args;
  }
  std::filesystem::current_path(d.dir);
}

// A run completes (status 0) also when its cases are not solved: the line
// then counts, in place of the status file's description, the load cases
// and combinations whose solution under the whole load failed or stopped
// at part of it; a case skipped on request counts as neither.
TEST(Host, CompletedRunCountsTheCasesAndCombinationsNotSolved) {
  const auto edited = [](std::initializer_list<std::pair<std::string, std::string>> edits) {
    std::string deck = plane();
    for (const auto& [from, to] : edits) {
      const std::size_t at = deck.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) deck.replace(at, from.size(), to);
    }
    return deck;
  };
  const std::string eMpa = "29.0E6 0 0\n240.0 600.0 2 29.0E6";
  const std::string skip2 =
      "Dead load with overturning moment\n1 0 0 0 0 0 0 0\n2 1 1.0 0 0.0 0.0 0 0";
  // One layer of API sand whose subgrade modulus is left to the estimate:
  // a layer that offered the piles no lateral support left every cap
  // tangent singular.
  std::string apiSand = plane();
  apiSand.replace(
      apiSand.find("* SOIL LAYERS"), std::string::npos,
      "* SOIL LAYERS\n1\n1 8\n0.0 1200.0\n2 9\n"
      "0.035 0.0 34.0 0.0 0.0 0.0 0.0 0.0 0.0\n0.035 0.0 34.0 0.0 0.0 0.0 0.0 0.0 0.0\n");
  const struct {
    const char* what;
    std::string deck;
    const char* tail;  // after "results in job.out"
  } rows[] = {
      {"every case solved", plane(), ", each case's outcome in job.stat"},
      {"API sand with k 0", apiSand, ", each case's outcome in job.stat"},
      // E in MPa where the deck's unit is psi: no pile closes.
      {"E a million times too small", edited({{eMpa, "29.0 0 0\n240.0 600.0 2 29.0"}}),
       "; 2 of 2 load cases and 1 of 1 load combinations not solved, see job.stat"},
      // A push a hundred times the first case's: its load steps stop short
      // (2 SOLUTION AT p %), as do the combination's.
      {"case 1 pushed too far", edited({{"200000.0 20000.0 ", "200000.0 2000000.0 "}}),
       "; 1 of 2 load cases and 1 of 1 load combinations not solved, see job.stat"},
      // Case 1 pushed three times as hard with a p-y iteration limit of 8:
      // its steps end on piles that do not close, and it reports the
      // furthest load reached (2 SOLUTION AT p %), still not solved.
      {"case 1 ended by its piles",
       edited({{"0 0 0 1 100 100 100", "0 0 0 1 100 100 8"},
               {"1.0E-5 1.0E-5 1.0 0.1", "1.0E-5 1.0E-5 0.25 0.01"},
               {"200000.0 20000.0 ", "200000.0 60000.0 "}}),
       "; 1 of 2 load cases not solved, see job.stat"},
      // Three rows of four piles, the outer rows battered, loaded down past
      // the group's axial capacity: the second case stops at the last load
      // at which no pile is past the end of its load-settlement curve.
      {"battered group past its axial capacity",
       RunDir::read(std::string(KORVA_SOURCE_DIR) + "/tests/cap/decks/battered_plane.dat"),
       "; 1 of 2 load cases not solved, see job.stat"},
      {"case 2 skipped",
       edited(
           {{eMpa, "29.0 0 0\n240.0 600.0 2 29.0"},
            {skip2, "Dead load with overturning moment\n1 0 0 0 0 0 0 0\n2 1 1.0 0 0.0 0.0 0 1"}}),
       "; 1 of 2 load cases and 1 of 1 load combinations not solved, see job.stat"},
  };
  for (const auto& r : rows) {
    RunDir d("hostunsolved");
    d.writeNames(defaultNames());
    d.write("input.dat", r.deck);
    const Result res = host(".");
    EXPECT_EQ(res.code, 0) << r.what;
    EXPECT_EQ(res.out, std::string("korva: status 0, ANALYSIS COMPLETED; results in job.out") +
                           r.tail + "\n")
        << r.what;
  }
  // A flexible cap that the plate solves has no coded line after its
  // total-load line; one it does not solve has line 3.
  RunDir d("hostplate");
  d.writeNames(defaultNames());
  std::string cap = RunDir::read(std::string(KORVA_SOURCE_DIR) + "/tests/plate/decks/softcap.dat");
  const std::size_t kplate = cap.find("\n1 3 0 1 ") + 7;
  for (const char* run : {"2", "1"}) {
    cap[kplate] = run[0];
    d.write("input.dat", cap);
    EXPECT_EQ(host(".").out,
              "korva: status 0, ANALYSIS COMPLETED; results in job.out, each "
              "case's outcome in job.stat\n")
        << "KPLATE " << run;
  }
  // A cap 0.2 in thick bends past its size at the first iteration of every
  // attempt: the plate does not solve.
  const std::string thick = "120.0 120.0 36.0\n";
  ASSERT_NE(cap.find(thick), std::string::npos);
  cap.replace(cap.find(thick), thick.size(), "120.0 120.0 0.2\n");
  cap[kplate] = '2';
  d.write("input.dat", cap);
  ASSERT_EQ(host(".").code, 0);
  cap[kplate] = '1';
  d.write("input.dat", cap);
  const Result res = host(".");
  EXPECT_EQ(res.code, 0);
  EXPECT_EQ(res.out,
            "korva: status 0, ANALYSIS COMPLETED; results in job.out; 1 of 1 load cases "
            "not solved, see job.stat\n");
}

// The host's count of the computation status file, line by line: each
// outcome code after a case's total-load line, including those no deck of the
// run tests reaches (7, a singular cap; 8, a solution that is not finite);
// lines before the total-load line (estimation points) and the envelopes'
// lines count for nothing; a case skipped on request counts as neither.
TEST(Host, StatusFileCountOfEveryOutcomeCode) {
  const auto caseOf = [](const char* head, const char* line) {
    return std::string(head) + "\n      ANALYSIS DUE TO TOTAL LOAD\n" + line + "\n";
  };
  const char* kCase = "LOAD CASE :     1";
  const char* kComb = "LOAD COMB. :     1";
  const struct {
    std::string text;
    int cases, casesUnsolved, combs, combsUnsolved;
  } rows[] = {
      {caseOf(kCase, "    1 ANALYSIS COMPLETED"), 1, 0, 0, 0},
      {caseOf(kCase, "    2 SOLUTION AT    87.50 % OF THE TOTAL LOAD"), 1, 1, 0, 0},
      {caseOf(kCase, "    3 NO CONVERGENCE ON PILE CAP"), 1, 1, 0, 0},
      {caseOf(kCase, "    6 NO CONVERGENCE ON PILES   "), 1, 1, 0, 0},
      {caseOf(kCase, "    7 SINGULAR STIFFNESS MATRIX "), 1, 1, 0, 0},
      {caseOf(kCase, "    8 NON-FINITE SOLUTION       "), 1, 1, 0, 0},
      {caseOf(kComb, "    8 NON-FINITE SOLUTION       "), 0, 0, 1, 1},
      {caseOf(kCase, "    10 ANALYSIS COMPLETED"), 1, 0, 0, 0},
      // Skipped on request: no total-load line.
      {std::string(kCase) + "\n       ANALYSIS TO NOT RUN   \n     9 ANALYSIS NOT PERFORMED\n", 1,
       0, 0, 0},
      // A failed estimation point before a solved total load.
      {std::string(kCase) + "\n    3 NO CONVERGENCE ON PILE CAP\n" +
           caseOf("", "    1 ANALYSIS COMPLETED").substr(1),
       1, 0, 0, 0},
      // An envelope's line after an unsolved case neither counts nor clears it.
      {caseOf(kCase, "    8 NON-FINITE SOLUTION       ") +
           "LOAD CASE ENV :     1\n    1 CALCULATED AND PRINTED\n",
       1, 1, 0, 0},
  };
  for (const auto& r : rows) {
    std::istringstream in(r.text);
    const korva_host::Outcomes o = korva_host::outcomesOf(in);
    EXPECT_EQ(o.cases, r.cases) << r.text;
    EXPECT_EQ(o.casesUnsolved, r.casesUnsolved) << r.text;
    EXPECT_EQ(o.combs, r.combs) << r.text;
    EXPECT_EQ(o.combsUnsolved, r.combsUnsolved) << r.text;
  }
  EXPECT_EQ(korva_host::unsolvedText({2, 1, 1, 1}),
            "; 1 of 2 load cases and 1 of 1 load combinations not solved");
  EXPECT_EQ(korva_host::unsolvedText({2, 0, 1, 0}), "");
}

// A wrong call of the host itself runs no analysis and exits with a code
// that no status of the engine takes, also not one of the unknown codes.
TEST(Host, UsageErrorsExitWithACodeNoStatusTakes) {
  static_assert(kUsage > KORVA_STATUS_ANALYSIS_LAST && kUsage < KORVA_STATUS_REFUSAL_FIRST);
  RunDir d("hostusage");
  d.writeNames(defaultNames());
  d.write("input.dat", plane());
  std::filesystem::create_directory("sub");
  for (const char* args : {"--frobnicate", "-x", "sub sub", ". sub", "no-such-dir"}) {
    const Result r = host(args);
    EXPECT_EQ(r.code, kUsage) << args;
    EXPECT_NE(r.err.find("usage: korva [DIR]"), std::string::npos) << args << "\n" << r.err;
    EXPECT_FALSE(d.exists("job.run")) << args << ": an analysis ran";
  }
  EXPECT_NE(host("no-such-dir").err.find("cannot enter no-such-dir"), std::string::npos);
}

// The host prints what the runtime file says about the failure, not only
// the file's name: the line naming the value or item at fault, then the
// status message with the file it names.
TEST(Host, FailedRunPrintsTheErrorLinesOfTheRuntimeFile) {
  struct Case {
    const char* what;
    std::string deck;
    int status;
    std::string lines;
  };
  std::string badCount = plane();
  badCount.replace(badCount.find("* PILE GROUPS"), std::string::npos, "* PILE GROUPS\n2001\n");
  // Layers that end above the pile tips (given in feet, say).
  std::string shallow = plane();
  shallow.replace(shallow.find("180.0 1200.0"), 12, "180.0 500.0");
  std::string badFactor = plane();
  badFactor.replace(badFactor.find("0.0 36.0 1.0 1.0 1.0"), 20, "0.0 36.0 1.0 0.0 1.0");
  const Case cases[] = {
      {"count", badCount, 112,
       " *** INPUT DATA ERROR IN SECTION 6, PILE GROUPS, LINE 46: NPG2D = 2001, EXPECTED 0 TO "
       "2000\n"
       "     * ERROR IN ANALYSIS *\n"
       "     INPUT DATA FILE HOLDS A COUNT OUTSIDE ITS ALLOWED RANGE\n"},
      {"y-multiplier", badFactor, 171,
       " *** INPUT DATA ERROR: PILE GROUP 1: Y-MULTIPLIER 0.0000, EXPECTED ABOVE 0\n"
       "     * ERROR IN ANALYSIS *\n"
       "     A Y-MULTIPLIER IS NOT POSITIVE\n"},
      // The line after the message names the pile, the depth and the
      // deepest layer, which neither the message nor the warning did.
      {"depth below the soil profile", shallow, 23,
       "     * ERROR IN ANALYSIS *\n"
       "     CURRENT DEPTH IS BEYOND THE EXTENT\n"
       "     OF INPUT CURVE FOR COHESION\n"
       "     PILE 1 (PILE PROPERTY 1) AT X = 600.000 IN: BELOW THE DEEPEST SOIL LAYER, LAYER 2, "
       "WHICH ENDS AT X = 500.000 IN\n"},
  };
  for (const Case& c : cases) {
    RunDir d("hostfail");
    d.writeNames(defaultNames());
    d.write("input.dat", c.deck);
    const Result r = host(".");
    EXPECT_EQ(r.code, c.status) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_EQ(r.err, "korva: analysis ended with status " + std::to_string(c.status) +
                         "; see the runtime file job.run, which says:\n" + c.lines)
        << c.what;
  }
  // A file named after the input data file: the line after the message
  // names it.
  RunDir d("hostfile");
  auto names = defaultNames();
  names[1] = "input.dat";
  d.writeNames(names);
  d.write("input.dat", plane());
  d.write("job.run", "an earlier run's log\n");
  Result r = host(".");
  EXPECT_EQ(r.code, 103);
  EXPECT_NE(r.err.find("see the message above on standard error"), std::string::npos) << r.err;
  // A stop request: the stop message.
  d.writeNames(defaultNames());
  d.write("job.stop", "1\n");
  r = host(".");
  EXPECT_EQ(r.code, KORVA_STATUS_STOPPED);
  EXPECT_NE(r.err.find("which says:\n      *** ANALYSIS STOPPED BY USER ***\n"
                       "     stop-request file (line 18 of Names.dat): \"job.stop\" HOLDS 1: "
                       "EVERY RUN STOPS UNTIL IT IS CLEARED\n"),
            std::string::npos)
      << r.err;
}
