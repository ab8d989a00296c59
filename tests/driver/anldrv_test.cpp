// Analysis driver, whole runs of the plane example project (and variants of
// its input) through the run sequence: reports identical at one and several
// threads, a skipped case, the flexibility and level points of the
// stiffness estimation, refused estimation records and increments, and
// which envelope passes are written.
#include "driver/anldrv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "control/stages.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/status.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/input.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "support/golden.h"
#include "support/rundir.h"
#include "support/space_deck.h"
#include "support/textfile.h"
#include "threads/count.h"

using korva::testing::RunDir;

namespace {

std::string exampleInput() {
  return RunDir::read(std::string(KORVA_SOURCE_DIR) + "/examples/plane/input.dat");
}

// Replaces the first occurrence of what (which must be there).
void edit(std::string& text, const std::string& what, const std::string& by) {
  const size_t at = text.find(what);
  ASSERT_NE(at, std::string::npos) << what;
  text.replace(at, what.size(), by);
}

// Runs the input in a fresh directory; returns the status and keeps the
// reports by extension.
struct Reports {
  int status = -1;
  std::string out, sum, stat, ptab, trc, sums, run, stf1, eqst;
};
Reports runInput(const std::string& input, const std::string& tag, const char* stop = nullptr,
                 const std::vector<std::string>& names = korva::testing::defaultNames()) {
  RunDir d(tag);
  RunDir::write("input.dat", input);
  if (stop) RunDir::write("job.stop", stop);
  RunDir::writeNames(names);
  Reports r;
  korva::RUNMAIN(r.status);
  r.out = RunDir::read("job.out");
  r.sum = RunDir::read("job.sum");
  r.stat = RunDir::read("job.stat");
  r.ptab = RunDir::read("job.ptab");
  r.trc = RunDir::read("job.trc");
  r.sums = RunDir::read("job.sums");
  r.run = RunDir::read("job.run");
  r.stf1 = RunDir::read("job.stf1");
  r.eqst = RunDir::read("job.eqst");
  return r;
}

using korva::testing::count;

// The example's two pile rows replaced by four rows.
std::string fourRows() {
  std::string in = exampleInput();
  const size_t a = in.find("* PILE GROUPS");
  const size_t b = in.find("* PILE PROPERTIES");
  std::string rows = in.substr(a, in.find('\n', a) + 1 - a) + "4\n";
  for (int k = 0; k < 4; ++k) {
    rows += "2 1 1 0 0 0\n0.0 36.0 1.0 1.0 1.0\n";
    rows += "0.0 " + std::to_string(48.0 * k - 72.0) + " 0.0 0.0\n";
  }
  in.replace(a, b - a, rows);
  return in;
}

std::string maskDate(std::string s) {
  const size_t at = s.find("Date:  ");
  if (at != std::string::npos) s.erase(at, s.find('\n', at) - at);
  return s;
}

// Stiffness values of case 1: the count line after its only concentrated load.
const char* kCase1Tail = "200000.0 20000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n0\n";

}  // namespace

TEST(AnalysisDriver, ReportsIdenticalAtOneAndSeveralThreads) {
  const std::string in = fourRows();
  korva::setProcessorCount(1);
  const Reports one = runInput(in, "drv_one");
  korva::setProcessorCount(8);  // automatic count: 6 threads, 4 by the rows
  const Reports many = runInput(in, "drv_many");
  korva::setProcessorCount(0);
  ASSERT_EQ(one.status, 0) << one.run;
  ASSERT_EQ(many.status, 0);
  EXPECT_EQ(count(one.stat, "    1 ANALYSIS COMPLETED\n"), 3);
  EXPECT_NE(one.run.find("Number Processors :  1/"), std::string::npos);
  EXPECT_NE(many.run.find("Number Processors :  4/"), std::string::npos);
  EXPECT_EQ(maskDate(one.out), maskDate(many.out));
  EXPECT_EQ(maskDate(one.sum), maskDate(many.sum));
  EXPECT_EQ(one.stat, many.stat);
  EXPECT_EQ(one.ptab, many.ptab);
  EXPECT_EQ(one.trc, many.trc);
  EXPECT_EQ(one.sums, many.sums);
}

// The plane example: status lines and the cap summary of both cases and the
// combination against golden files. Checked by hand: the loads printed are
// the input's (200000, 20000, 0), (150000, -10000, 500000) and the
// combination 1.2 x case 1 + 1.6 x case 2 = (480000, 8000, 800000); the
// displacements are those of the last iteration in the runtime log.
TEST(AnalysisDriver, PlaneExampleStatusLinesAndCapSummaryMatchGoldenFiles) {
  const Reports r = runInput(exampleInput(), "drv_golden");
  ASSERT_EQ(r.status, 0) << r.run;
  korva::testing::compareGolden(r.stat, "driver", "plane_stat.txt");
  korva::testing::compareGolden(r.sums, "driver", "plane_sums.txt");
}

TEST(AnalysisDriver, SkippedFirstCaseStillOpensTheCaseResults) {
  std::string in = exampleInput();
  edit(in, "2 1 1.0 0 0.0 0.0 0 0\n", "2 1 1.0 0 0.0 0.0 0 1\n");
  const Reports r = runInput(in, "drv_skip");
  ASSERT_EQ(r.status, 0) << r.run;
  const size_t banner = r.out.find("*****     LOAD CASES RESULTS      *****");
  const size_t head = r.out.find("     LOAD CASE :     1\n");
  const size_t note = r.out.find("     NOTE: LOAD CASE WILL NOT BE ANALYZED\n");
  const size_t table = r.out.find("* TABLE L *");
  ASSERT_NE(banner, std::string::npos);
  EXPECT_LT(banner, head);
  EXPECT_LT(head, note);
  EXPECT_LT(note, table);
  EXPECT_NE(r.stat.find("LOAD CASE :     1\n       ANALYSIS TO NOT RUN   \n     9 ANALYSIS NOT "
                        "PERFORMED\nLOAD CASE :     2\n"),
            std::string::npos)
      << r.stat;
  EXPECT_EQ(r.run.find("ANALYSIS FOR LOAD CASE   1/  2 FINISHED"), std::string::npos);
  EXPECT_NE(r.run.find("ANALYSIS FOR LOAD CASE   2/  2 FINISHED"), std::string::npos);
  // The summary scratch file holds records of the analysed case only.
  EXPECT_EQ(r.sums.find("     LOAD CASE :     1\n"), std::string::npos);
  EXPECT_NE(r.sums.find("     LOAD CASE :     2\n"), std::string::npos);
}

TEST(AnalysisDriver, FlexibilityPointsLoadEachDegreeOfFreedomAtEveryLevel) {
  // Code 5, three levels; case 1 has no moment, so only DOF 1 and 2 run.
  std::string in = exampleInput();
  edit(in, "Dead and live load, horizontal push\n1 0 0 0 0 0 0 0\n",
       "Dead and live load, horizontal push\n1 5 0 0 0 0 0 0\n");
  edit(in, kCase1Tail, "200000.0 20000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n3\n0.5\n0.75\n1.0\n");
  const Reports r = runInput(in, "drv_flex");
  ASSERT_EQ(r.status, 0) << r.run;
  for (const char* line : {"      DOF :     1 POINT :     1\n", "      DOF :     1 POINT :     3\n",
                           "      DOF :     2 POINT :     2\n"})
    EXPECT_NE(r.stat.find(line), std::string::npos) << line;
  // DOF 3 is skipped: a status pair with code 5 and a placeholder record
  // per level.
  EXPECT_NE(r.stat.find("      DOF :     3 POINT :     3\n"
                        "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO\n"),
            std::string::npos);
  // Six flexibility points, the total load of both cases and the combination.
  EXPECT_EQ(count(r.stat, "    1 ANALYSIS COMPLETED\n"), 9);
  EXPECT_EQ(count(r.stf1, "\n"), 9);
  EXPECT_NE(r.out.find("     * PILE CAP FLEXIBILITY ESTIMATION *"), std::string::npos);
  EXPECT_NE(r.run.find("\n     ANALYSIS DUE TO TOTAL LOAD\n"), std::string::npos);
  EXPECT_NE(r.trc.find("     ANALYSIS DUE TO TOTAL LOAD\n"), std::string::npos);
  // One table L per case and combination: the points print no results.
  EXPECT_EQ(count(r.out, "* TABLE L *"), 3);
}

TEST(AnalysisDriver, LevelPointsOfTheTotalLoadMethodSolveOnceEach) {
  // Code 12: three levels, then the twelve values (total-load method,
  // component 2, six targets, tolerance, trials, axial switch, one flag).
  std::string in = exampleInput();
  edit(in, "Dead and live load, horizontal push\n1 0 0 0 0 0 0 0\n",
       "Dead and live load, horizontal push\n1 12 0 0 0 0 0 0\n");
  std::string values = "15\n0.5\n1.0\n1.5\n0\n2\n";
  for (int k = 0; k < 6; ++k) values += "0.1\n";
  values += "5.0\n3\n0\n0\n";
  edit(in, kCase1Tail, "200000.0 20000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n" + values);
  const Reports r = runInput(in, "drv_levels");
  ASSERT_EQ(r.status, 0) << r.run;
  EXPECT_NE(r.run.find("     STIFFNESS ESTIMATION, POINT :    1/   3 FACTOR :      0.50000\n"),
            std::string::npos);
  EXPECT_NE(r.run.find("     STIFFNESS ESTIMATION, POINT :    3/   3 FACTOR :      1.50000\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("       N:    2  FACTOR :    1.0000\n"), std::string::npos);
  // One trial per level; from level 2 on the history holds the first pair.
  EXPECT_EQ(count(r.stat, "      STIFFNESS ESTIMATION, ITER :"), 3);
  EXPECT_NE(r.stat.find("      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.50000\n"),
            std::string::npos);
  // Each level is accepted at once and ends with the stiffness pass.
  EXPECT_EQ(count(r.eqst, "* EQV. STIFFNESS MATRIX AT ORIGIN *"), 0);  // rewritten per solution
  EXPECT_EQ(count(r.stat, "    1 ANALYSIS COMPLETED\n"), 3 + 3);
  EXPECT_EQ(count(r.out, "* TABLE L *"), 3);
}

// A stiffness record that the level points cannot run on ends the run before
// the first case is analysed, with its status and a runtime line naming the
// case: levels without the twelve values, a component the plane analysis
// does not have, more trials than the search history holds, and a target
// deflection of 0 (the search measures its error relative to the target; a
// zero target printed K22 = 1.5E-26 and NaN on the runtime file), given as
// 0 or as a level of factor 0.
TEST(AnalysisDriver, RefusedRecordsEndTheRunBeforeTheFirstCase) {
  struct Row {
    int icase;           // case whose record is changed
    std::string values;  // its stiffness lines
    int status;
    std::string named;  // the runtime line after " *** INPUT DATA ERROR: "
  };
  // Three levels and a target record: method, component c, six targets,
  // tolerance, trials, axial switch, one-component switch.
  auto record = [](const std::string& levels, int method, int c, const std::string& targets,
                   int trials) {
    return "15\n" + levels + std::to_string(method) + "\n" + std::to_string(c) + "\n" + targets +
           "5.0\n" + std::to_string(trials) + "\n0\n0\n";
  };
  const std::string levels = "0.5\n1.0\n1.5\n";
  const std::string targets = "0.1\n0.1\n0.1\n0.1\n0.1\n0.1\n";
  const std::string noY = "0.1\n0.0\n0.1\n0.1\n0.1\n0.1\n";
  const std::vector<Row> rows = {
      {1, "3\n0.5\n1.0\n1.5\n", korva::ST_STFRECORD,
       "LOAD CASE     1: 3 STIFFNESS VALUES, EXPECTED 13 TO 25"},
      {1, record(levels, 1, 4, targets, 5), korva::ST_STFDOF,
       "LOAD CASE     1: CONTROLLED COMPONENT 4, EXPECTED 1, 2, 3 OR 6"},
      {1, record(levels, 1, 2, targets, 25), korva::ST_STFTRIALS,
       "LOAD CASE     1: 25 TRIALS FOR THE TARGET DEFLECTION, EXPECTED 1 TO 19"},
      {1, record(levels, 1, 2, noY, 5), korva::ST_STFTARGET,
       "LOAD CASE     1: TARGET DEFLECTION OF COMPONENT 2 IS 0"},
      {1, record(levels, 1, 2, "0.1\n-0.0\n0.1\n0.1\n0.1\n0.1\n", 5), korva::ST_STFTARGET,
       "LOAD CASE     1: TARGET DEFLECTION OF COMPONENT 2 IS -0"},
      {1, record("0.5\n0.0\n1.5\n", 1, 2, targets, 5), korva::ST_STFTARGET,
       "LOAD CASE     1: LEVEL 2 FACTOR 0 TIMES THE TARGET DEFLECTION 0.1 OF COMPONENT 2 IS 0"},
      // A level times the target that leaves the numbers: 0 as well.
      {1, record("1.0E-200\n1.0\n1.5\n", 1, 2, "0.1\n1.0E-200\n0.1\n0.1\n0.1\n0.1\n", 5),
       korva::ST_STFTARGET,
       "LOAD CASE     1: LEVEL 1 FACTOR 1E-200 TIMES THE TARGET DEFLECTION 1E-200 OF COMPONENT 2 "
       "IS 0"},
      // Case 2's record is refused before case 1 is analysed.
      {2, record(levels, 1, 2, noY, 5), korva::ST_STFTARGET,
       "LOAD CASE     2: TARGET DEFLECTION OF COMPONENT 2 IS 0"},
      // The total-load method does not search: its targets may be 0.
      {1, record(levels, 0, 2, noY, 1), 0, ""},
  };
  const char* tails[3] = {"", kCase1Tail,
                          "150000.0 -10000.0 500000.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n0\n"};
  const char* heads[3] = {"", "Dead and live load, horizontal push\n1 0 ",
                          "Dead load with overturning moment\n1 0 "};
  const char* loads[3] = {"", "200000.0 20000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n",
                          "150000.0 -10000.0 500000.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n"};
  for (const Row& row : rows) {
    std::string in = exampleInput();
    const int i = row.icase;
    edit(in, heads[i], std::string(heads[i]).replace(std::string(heads[i]).size() - 2, 1, "12"));
    edit(in, tails[i], loads[i] + row.values);
    const Reports r = runInput(in, "drv_refuse");
    EXPECT_EQ(r.status, row.status) << row.named << "\n" << r.run;
    if (row.status == 0) continue;
    EXPECT_NE(r.run.find(" *** INPUT DATA ERROR: " + row.named), std::string::npos) << r.run;
    EXPECT_NE(r.run.find(korva::statusLines(row.status).back()), std::string::npos) << r.run;
    // Nothing was analysed.
    EXPECT_EQ(r.out.find("LOAD CASES RESULTS"), std::string::npos) << row.named;
    EXPECT_EQ(r.stat.find("ANALYSIS"), std::string::npos) << row.named;
  }
}

// A load-increment factor below 1.0E-4 (0, negative, or so small that the
// load steps would go on for hours: 1.0E-30), a minimum factor of 0 or less,
// and a pile or cap tolerance of 0 or less (a cap tolerance where the
// alternative ones do not carry the case) are refused before the first
// case, naming the case or combination and the value.
TEST(AnalysisDriver, ControlValuesThatCannotReachTheLoadAreRefusedBeforeAnyCaseRuns) {
  // The control lines of case 1, case 2 and the combination, in input order.
  struct Row {
    int line;              // 0, 1, 2: which control line is changed
    std::string controls;  // TOLCAP TOLPIL FACINC FACMIN
    std::string case1;     // line 5 of case 1 (print flags, KALTOL, TOLDEF, TOLROT, skip)
    int status;
    std::string named;
  };
  const std::string below =
      "FACTOR TO APPLY THE LOAD IN INCREMENTS IS BELOW 1.0E-4 (AT MOST 10000 LOAD STEPS)\n";
  const std::string plain = "2 1 1.0 0 0.0 0.0 0 0";
  const std::string ok = "1.0E-5 1.0E-5 ";
  const std::vector<Row> rows = {
      {0, ok + "0.0 0.1", plain, korva::ST_FACINC,
       " *** INPUT DATA ERROR: LOAD CASE     1: " + below},
      {1, ok + "0.5 0.0", plain, korva::ST_FACMIN,
       " *** INPUT DATA ERROR: LOAD CASE     2: MINIMUM FACTOR FOR LOAD INCREMENTS IS ZERO OR "
       "NEGATIVE\n"},
      {2, ok + "-0.5 0.1", plain, korva::ST_FACINC,
       " *** INPUT DATA ERROR: LOAD COMB.     1: " + below},
      {0, ok + "1.0E-30 1.0E-30", plain, korva::ST_FACINC, "LOAD CASE     1: " + below},
      {2, ok + "9.99E-5 1.0E-6", plain, korva::ST_FACINC, "LOAD COMB.     1: " + below},
      {1, ok + "1.5 -1.0", plain, korva::ST_FACMIN, "LOAD CASE     2: MINIMUM FACTOR"},
      {0, "0.0 1.0E-5 1.0 0.1", plain, korva::ST_TOLCAP,
       " *** INPUT DATA ERROR: LOAD CASE     1: TOLERANCE ON CONVERGENCE OF PILE CAP MOVEMENT "
       "(TOLCAP) IS ZERO OR NEGATIVE\n"},
      {1, "1.0E-5 -1.0E-5 1.0 0.1", plain, korva::ST_TOLPIL,
       " *** INPUT DATA ERROR: LOAD CASE     2: TOLERANCE ON DETERMINATION OF PILE DEFLECTIONS "
       "(TOLPIL) IS ZERO OR NEGATIVE\n"},
      {2, "1.0E-5 0.0 1.0 0.1", plain, korva::ST_TOLPIL, "LOAD COMB.     1: TOLERANCE ON DET"},
      // The alternative tolerances (KALTOL 1) carry the case where TOLCAP
      // does not; where it does, a TOLDEF or TOLROT of 0 switches that
      // alternative off.
      {0, "0.0 1.0E-5 1.0 0.1", "2 1 1.0 1 0.0 0.01 0 0", korva::ST_TOLALT,
       " *** INPUT DATA ERROR: LOAD CASE     1: ALTER. TOLERANCE CONVERGENCE PILE CAP DEFLECTION "
       "(TOLDEF) IS ZERO OR NEGATIVE, AND SO IS TOLCAP\n"},
      {0, "-1.0 1.0E-5 1.0 0.1", "2 1 1.0 1 0.01 -1.0 0 0", korva::ST_TOLALT,
       "LOAD CASE     1: ALTER. TOLERANCE CONVERGENCE PILE CAP ROTATION (TOLROT)"},
      {0, "0.0 1.0E-5 1.0 0.1", "2 1 1.0 1 0.001 0.0001 0 0", 0, ""},
      {0, ok + "1.0 0.1", "2 1 1.0 1 0.0 0.0 0 0", 0, ""},
      // A case that is not analysed uses none of them.
      {0, "0.0 0.0 0.0 0.0", "2 1 1.0 1 0.0 0.0 0 1", 0, ""},
  };
  for (const Row& row : rows) {
    std::string in = exampleInput();
    size_t at = 0;
    for (int k = 0; k <= row.line; ++k) at = in.find("1.0E-5 1.0E-5 1.0 0.1\n", at + (k > 0));
    ASSERT_NE(at, std::string::npos);
    in.replace(at, 22, row.controls + "\n");
    edit(in, plain + "\n", row.case1 + "\n");
    const Reports r = runInput(in, "drv_facinc");
    EXPECT_EQ(r.status, row.status) << row.controls << "\n" << r.run;
    if (row.status == 0) continue;
    EXPECT_NE(r.run.find(row.named), std::string::npos) << r.run;
    // ENDRUN's message for the code follows on the runtime file.
    EXPECT_NE(r.run.find(korva::statusLines(row.status).back()), std::string::npos);
    // Nothing was analysed: no case heading, no status line of a solution.
    EXPECT_EQ(r.out.find("LOAD CASES RESULTS"), std::string::npos);
    EXPECT_EQ(r.stat.find("ANALYSIS"), std::string::npos);
  }
}

TEST(AnalysisDriver, PlateDeckStepsNotPositiveAreRefusedBeforeAnyCaseRuns) {
  // A three-dimensional project that writes plate decks (KPLATE = 2): the
  // decks carry TOLDEF as the plate's load increment and TOLROT as its
  // smallest increment, as given (1.0E-05 where four decimals would not give
  // it back); a case whose increment or smallest increment is 0 or less is
  // refused before the first case, naming it, as is an increment below
  // 1.0E-4: more steps than the plate analysis takes; exactly 1.0E-4, 10,000
  // steps, is the smallest taken. A smallest increment of 4.0E-5 is carried
  // as given, and the refusal names case 2. Analysing a deck (KPLATE = 1)
  // does not use them.
  std::string space =
      RunDir::read(std::string(KORVA_SOURCE_DIR) + "/tests/control/echo/space_full.dat");
  edit(space, "4.0 3.0 1.0\n", "4.0 3.0 1.0\n0.0 0.0 4 3 3.0E7 0.2\n");
  struct Row {
    int kplate;
    std::string case1;  // the print and tolerance line of case 1
    std::string named;
    int status = korva::ST_PLSTEP;
  };
  const std::vector<Row> rows = {
      {2, "1 1 1.0 0 0.0 0.0 0 0",
       " *** INPUT DATA ERROR: LOAD CASE     1: PLATE LOAD INCREMENT (TOLDEF) IS ZERO OR "
       "NEGATIVE\n"},
      {2, "1 1 1.0 0 0.25 -0.01 0 0",
       " *** INPUT DATA ERROR: LOAD CASE     1: PLATE SMALLEST INCREMENT (TOLROT) IS ZERO OR "
       "NEGATIVE\n"},
      {2, "1 1 1.0 0 0.25 0.00004 0 0",
       " *** INPUT DATA ERROR: LOAD CASE     2: PLATE LOAD INCREMENT (TOLDEF)"},
      {2, "1 1 1.0 0 0.25 0.01 0 0",
       " *** INPUT DATA ERROR: LOAD CASE     2: PLATE LOAD INCREMENT (TOLDEF)"},
      {2, "1 1 1.0 0 0.00009 0.00005 0 0",
       " *** INPUT DATA ERROR: LOAD CASE     1: PLATE LOAD INCREMENT (TOLDEF) IS BELOW 1.0E-4: "
       "MORE THAN 10000 PLATE LOAD STEPS TO 1.0\n",
       korva::ST_PLSTEPS},
      // Written as 1.0E-05 it is a step of the plate, and too small a one.
      {2, "1 1 1.0 0 0.00001 0.00001 0 0",
       " *** INPUT DATA ERROR: LOAD CASE     1: PLATE LOAD INCREMENT (TOLDEF) IS BELOW 1.0E-4: "
       "MORE THAN 10000 PLATE LOAD STEPS TO 1.0\n",
       korva::ST_PLSTEPS},
      // The edge: exactly 1.0E-4 (10,000 steps), in either form, passes,
      // and the next case is the one refused; just below it does not.
      {2, "1 1 1.0 0 0.0001 0.00005 0 0",
       " *** INPUT DATA ERROR: LOAD CASE     2: PLATE LOAD INCREMENT (TOLDEF)"},
      {2, "1 1 1.0 0 1.0E-4 0.00005 0 0",
       " *** INPUT DATA ERROR: LOAD CASE     2: PLATE LOAD INCREMENT (TOLDEF)"},
      {2, "1 1 1.0 0 0.000099999 0.00005 0 0",
       "LOAD CASE     1: PLATE LOAD INCREMENT (TOLDEF) IS BELOW 1.0E-4", korva::ST_PLSTEPS},
      {1, "1 1 1.0 0 0.0 0.0 0 0", ""},
  };
  for (const Row& row : rows) {
    std::string in = space;
    edit(in, "2 3 1 0 0 0 0 0 1 1", "2 3 1 " + std::to_string(row.kplate) + " 0 0 0 0 1 1");
    edit(in, "1 1 1.0 0 0.0 0.0 0 0", row.case1);
    const Reports r = runInput(in, "drv_plstep");
    if (row.named.empty()) {
      EXPECT_NE(r.status, korva::ST_PLSTEP) << r.run;
      continue;
    }
    EXPECT_EQ(r.status, row.status) << r.run;
    EXPECT_NE(r.run.find(row.named), std::string::npos) << r.run;
    EXPECT_EQ(r.stat.find("ANALYSIS"), std::string::npos);
  }
}

TEST(AnalysisDriver, StopFileWithoutAOneLetsTheRunGoOn) {
  for (const char* stop : {"2\n", "stop\n", ""}) {
    const Reports r = runInput(exampleInput(), "drv_stop", stop);
    EXPECT_EQ(r.status, 0) << "\"" << stop << "\"";
    EXPECT_EQ(count(r.stat, "    1 ANALYSIS COMPLETED\n"), 3);
  }
  const Reports r = runInput(exampleInput(), "drv_stop1", "1\n");
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.stat, "");
}

TEST(AnalysisDriver, TargetSearchFindsTheFactorOfEachTargetDeflection) {
  // Code 12, target method: levels 0.5 and 1.0 of a horizontal target of
  // 0.02 in (component 2), 5 % tolerance, at most 6 trials per level.
  std::string in = exampleInput();
  edit(in, "Dead and live load, horizontal push\n1 0 0 0 0 0 0 0\n",
       "Dead and live load, horizontal push\n1 12 0 0 0 0 0 0\n");
  edit(in, kCase1Tail,
       "200000.0 20000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n14\n0.5\n1.0\n1\n2\n0.0\n0.02\n0.0\n0.0\n"
       "0.0\n0.0\n5.0\n6\n0\n0\n");
  const Reports r = runInput(in, "drv_target");
  ASSERT_EQ(r.status, 0) << r.run;
  // The case's first trial runs unloaded and misses; the second runs at 1.0.
  EXPECT_NE(r.stat.find("      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000\n"
                        "    10 ANALYSIS COMPLETED\n"
                        "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000\n"),
            std::string::npos)
      << r.stat;
  // Each level ends with an accepted trial within 5 % of its target.
  int accepted = 0, trials = 0;
  for (size_t at = r.run.find("ERROR(%):"); at != std::string::npos;
       at = r.run.find("ERROR(%):", at + 1)) {
    ++trials;
    if (std::stod(r.run.substr(at + 9, 12)) <= 5.0) ++accepted;
  }
  EXPECT_EQ(accepted, 2);
  EXPECT_LE(trials, 12);
  EXPECT_EQ(count(r.stat, "    10 ANALYSIS COMPLETED\n"), trials - 2);
  EXPECT_EQ(count(r.stat, "    1 ANALYSIS COMPLETED\n"), 2 + 3);
}

namespace {

// The trials of a target search as the runtime file lists them: the trial
// factor and the load the trial was solved under.
struct Trial {
  double factor = 0.0;
  double load[6] = {};
};
std::vector<Trial> searchTrials(const std::string& run) {
  std::vector<Trial> v;
  const std::string iter = "STIFFNESS ESTIMATION, ITER :", load = "LOAD :";
  for (size_t at = run.find(iter); at != std::string::npos; at = run.find(iter, at + 1)) {
    Trial t;
    t.factor = std::stod(run.substr(run.find("FACTOR :", at) + 8, 13));
    const size_t from = run.find(load, at) + load.size();
    std::istringstream in(run.substr(from, run.find('\n', from) - from));
    for (double& x : t.load) in >> x;
    v.push_back(t);
  }
  return v;
}

}  // namespace

// Target search with the one-component switch (the last of the twelve
// values) on a component other than the first: every trial scales only the
// controlled component of the case load, by the level times the trial
// factor, and leaves the others at the case's values, not at the level's.
// The first trial of the case runs at factor 0, the second at 1, the later
// ones at the factors interpolated towards the target, which the last trial
// reaches within the tolerance of 1 %. Three-dimensional: the Z displacement
// (component 3) under a load with all six components; plane: the rotation
// (code 6, the third component of the plane) under a push with a moment.
TEST(AnalysisDriver, OneComponentTargetSearchScalesOnlyTheControlledComponent) {
  struct Row {
    const char* what;
    std::string input;
    int component, ndof;
    std::array<double, 6> load;
  };
  const double level = 0.5;
  korvatest::SpaceDeck space;
  space.heads = korvatest::grid(2, 2, 48.0);
  korvatest::SpaceCase c;
  const std::array<double, 6> spaceLoad{3.0E5, 2.0E4, -1.5E4, 1.0E5, 2.0E5, -3.0E5};
  std::copy(spaceLoad.begin(), spaceLoad.end(), c.load);
  c.kfstif = 12;
  c.stf = {level, 1, 3, 0, 0, -0.01, 0, 0, 0, 1.0, 8, 0, 1};
  space.cases.push_back(c);
  std::string plane = exampleInput();
  edit(plane, "Dead and live load, horizontal push\n1 0 0 0 0 0 0 0\n",
       "Dead and live load, horizontal push\n1 12 0 0 0 0 0 0\n");
  edit(plane, kCase1Tail,
       "200000.0 20000.0 300000.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n13\n0.5\n1\n6\n0.0\n0.0\n0.0\n"
       "0.0\n0.0\n-0.0003\n1.0\n8\n0\n1\n");
  const Row rows[] = {{"space, Z displacement", space.text(), 3, 6, spaceLoad},
                      {"plane, rotation", plane, 3, 3, {2.0E5, 2.0E4, 3.0E5, 0.0, 0.0, 0.0}}};
  for (const Row& row : rows) {
    const Reports r = runInput(row.input, "drv_one_component");
    ASSERT_EQ(r.status, 0) << row.what << "\n" << r.run;
    const std::vector<Trial> trials = searchTrials(r.run);
    ASSERT_GE(trials.size(), 3u) << row.what << "\n" << r.run;
    EXPECT_EQ(trials[0].factor, 0.0) << row.what;
    EXPECT_EQ(trials[1].factor, 1.0) << row.what;
    for (const Trial& t : trials) {
      for (int k = 1; k <= row.ndof; ++k) {
        const double given = row.load[k - 1];
        if (k == row.component)
          EXPECT_NEAR(t.load[k - 1], t.factor * level * given, 1.0E-4 * std::fabs(given))
              << row.what << ", factor " << t.factor;
        else
          EXPECT_EQ(t.load[k - 1], given) << row.what << ", component " << k;
      }
    }
    const size_t last = r.run.rfind("ERROR(%):");
    ASSERT_NE(last, std::string::npos) << row.what;
    EXPECT_LE(std::stod(r.run.substr(last + 9, 12)), 1.0) << row.what << "\n" << r.run;
  }
}

TEST(AnalysisDriver, PrescribedPointValuesReachThePlaneSolutionPacked) {
  // Case 1 prescribes a vertical displacement of 0.05 in at X = 0, Y = 24 in
  // and gives a horizontal force of 20000 lbs there (DOF order 1, 2, 6).
  std::string in = exampleInput();
  edit(in, "Dead and live load, horizontal push\n1 0 0 0 0 0 0 0\n",
       "Dead and live load, horizontal push\n1 0 0 0 0 0 0 1\n");
  edit(in, kCase1Tail,
       "200000.0 20000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n0\n0 1 1 1 1 1\n"
       "0.05 0.0 0.0 20000.0 0.0 0.0\n0 0 0 0 0 0\n0.0 24.0 0.0\n");
  edit(in, "2 1 0 0.0 0.0 0 0\n", "2 1 0 0.0 0.0 0 1\n");  // the combination is not needed
  const Reports r = runInput(in, "drv_point");
  ASSERT_EQ(r.status, 0) << r.run;
  const size_t at =
      r.out.find("     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT SPECIFIED POINT *");
  ASSERT_NE(at, std::string::npos) << r.out;
  const size_t row = r.out.find("VERTICAL,IN*", at);
  ASSERT_NE(row, std::string::npos);
  const std::string values = r.out.substr(r.out.find('\n', row) + 1, 28);
  EXPECT_EQ(values, "                   0.0500000");
  EXPECT_NE(r.out.find("HORI. LOAD, LBS*   MOMENT,IN-LBS*"), std::string::npos);
}

TEST(AnalysisDriver, StopRequestAtTheFirstCaseEndsTheDriverWithStatusFour) {
  // The stop request appears after the input is read, so the driver's own
  // poll at the start of case 1 finds it.
  RunDir d("drv_stopcase");
  RunDir::write("input.dat", exampleInput());
  RunDir::writeNames(korva::testing::defaultNames());
  korva::resetRunState();
  int st = 0;
  korva::RUNFILES(st);
  korva::READIN(st);
  korva::ECHOIN(st);
  ASSERT_EQ(st, 0);
  RunDir::write("job.stop", "1\n");
  int pyflag = 0;
  korva::ANLDRV(pyflag, st);
  EXPECT_EQ(st, 4);
  EXPECT_FALSE(korva::channelOpen(korva::IUSLOG));
  korva::ENDRUN(st);
  EXPECT_EQ(RunDir::read("job.prog"), "- ANALYSIS FOR LOAD CASE   1/  2 STARTED\n\n\n");
  const std::string out = RunDir::read("job.out");
  EXPECT_NE(out.find("COMPUTATION RESULTS"), std::string::npos);
  EXPECT_EQ(out.find("LOAD CASES RESULTS"), std::string::npos);
  EXPECT_NE(out.find("*** ANALYSIS STOPPED BY USER ***"), std::string::npos);
}

// A stiffness output file that cannot be opened loses the record every
// solution writes on it: the run ends with the write-failure status after
// the first case, naming the file and its line. The stiffness iteration
// listing, which a run without a stiffness estimation never writes, may be
// missing: nothing is lost and the run completes.
TEST(AnalysisDriver, UnopenableStiffnessFilesEndTheRunOnlyWhenTheyLoseRecords) {
  std::vector<std::string> names = korva::testing::defaultNames();
  for (std::string& n : names)
    if (n == "job.eqst") n = "no_such_dir/" + n;
  const Reports r = runInput(exampleInput(), "drv_noeqst", nullptr, names);
  ASSERT_EQ(r.status, korva::ST_WRITEFAIL) << r.run;
  EXPECT_EQ(count(r.stat, "    1 ANALYSIS COMPLETED\n"), 1);
  EXPECT_EQ(count(r.run, "FINISHED"), 1);
  EXPECT_NE(r.run.find("     A REPORT OR WORK FILE CANNOT BE WRITTEN\n"
                       "     stiffness output file (line 19 of Names.dat): "
                       "\"no_such_dir/job.eqst\"\n"),
            std::string::npos)
      << r.run;

  names = korva::testing::defaultNames();
  for (std::string& n : names)
    if (n == "job.slog") n = "no_such_dir/" + n;
  const Reports s = runInput(exampleInput(), "drv_noslog", nullptr, names);
  ASSERT_EQ(s.status, 0) << s.run;
  EXPECT_EQ(count(s.stat, "    1 ANALYSIS COMPLETED\n"), 3);
  EXPECT_NE(s.run.find("\n     \n     ANALYSIS COMPLETED\n"), std::string::npos);
}

TEST(AnalysisDriver, CycleCountOfTheStiffClaysIsFixedForEachCaseAndCombination) {
  // Stiff clay without free water on top and every case and the combination
  // under static loading with 100 cycles: the p-y models read one cycle.
  std::string in = exampleInput();
  edit(in, "1 1\n0.0 180.0\n", "1 3\n0.0 180.0\n");
  const Reports r = runInput(in, "drv_ncycle");
  ASSERT_EQ(r.status, 0) << r.run;
  EXPECT_EQ(korva::KSTATIC, 1);
  EXPECT_EQ(korva::NCYCLE, 1.0);
  // Cyclic loading keeps the count of the input.
  std::string cyclic = in;
  for (int k = 0; k < 3; ++k) edit(cyclic, "0 0 0 1 100 100 100\n", "0 0 0 2 100 100 100\n");
  const Reports c = runInput(cyclic, "drv_ncycle2");
  ASSERT_EQ(c.status, 0) << c.run;
  EXPECT_EQ(korva::NCYCLE, 100.0);
}

// Both envelope groups of an example deck on, at print levels that print
// the pile tables.
std::string envelopesOn(std::string in) {
  const std::string flags = "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
  edit(in, "* LOAD CASES\n2 0 0 0 0\n", "* LOAD CASES\n2 1 1 5 0\n" + flags);
  edit(in, "* LOAD COMBINATIONS\n1 0 0 0 0\n", "* LOAD COMBINATIONS\n1 1 2 5 0\n" + flags);
  return in;
}

// Envelopes over a group none of whose cases or combinations folded a
// solution into the stores (every one skipped, failed, or written as plate
// decks) printed the zeros of the cleared stores as results, with "1
// CALCULATED AND PRINTED" on the computation status file. They now say that
// no case or combination of them was solved, on the status, results,
// summary and results data files, and print no table; a group with one
// solved member still prints its envelopes, and names the member left out.
TEST(AnalysisDriver, EnvelopesWithoutASolvedCaseSayNoneWasSolvedAndPrintNoTables) {
  const std::string space =
      RunDir::read(std::string(KORVA_SOURCE_DIR) + "/examples/space/input.dat");
  const std::string plane = exampleInput();
  std::string skipped = envelopesOn(space);
  edit(skipped, "2 1 1.0 0 0.0 0.0 0 0\n", "2 1 1.0 0 0.0 0.0 0 1\n");
  edit(skipped, "2 1 1.0 0 0.0 0.0 0 0\n", "2 1 1.0 0 0.0 0.0 0 1\n");
  edit(skipped, "2 1 0 0.0 0.0 0 0\n", "2 1 0 0.0 0.0 0 1\n");
  // Plate decks: the rigid cap is not solved, the plate not analysed.
  std::string decks = envelopesOn(space);
  edit(decks, "2 3 0 0 0", "2 3 0 2 0");
  edit(decks, "3.6 3.6 1.2\n", "3.6 3.6 1.2\n0.0 0.0 2 2 2.5E7 0.2\n");
  for (int k = 0; k < 2; ++k) edit(decks, "2 1 1.0 0 0.0 0.0 0 0\n", "2 1 1.0 0 0.25 0.01 0 0\n");
  edit(decks, "2 1 0 0.0 0.0 0 0\n", "2 1 0 0.25 0.01 0 0\n");
  // One cap iteration: every case and the combination fail.
  std::string failed = envelopesOn(plane);
  for (int k = 0; k < 3; ++k) edit(failed, "0 0 0 1 100 100 100\n", "0 0 0 1 100 1 100\n");
  // Only the first case fails: both envelopes hold the second case's results.
  std::string mixed = envelopesOn(plane);
  edit(mixed, "0 0 0 1 100 100 100\n", "0 0 0 1 100 1 100\n");

  const struct {
    const char* what;
    std::string in;
    bool casesSolved, combSolved;
    std::string caseLines;  // the lines under the heading of the load-case envelopes
  } cases[] = {{"skipped", skipped, false, false, ""},
               {"plate decks", decks, false, false, ""},
               {"failed", failed, false, false, ""},
               {"one case failed", mixed, true, true,
                "     HOLDS LOAD CASES    : 2\n     LEFT OUT, NOT SOLVED: 1\n"}};
  for (const auto& c : cases) {
    const Reports r = runInput(c.in, "drv_env_unsolved");
    ASSERT_EQ(r.status, 0) << c.what << "\n" << r.run;
    const int solved = (c.casesSolved ? 2 : 0) + (c.combSolved ? 2 : 0);
    EXPECT_EQ(count(r.stat, "    1 CALCULATED AND PRINTED\n"), solved) << c.what;
    for (const char* group : {"CASE", "COMBINATION"}) {
      const bool ok = std::string(group) == "CASE" ? c.casesSolved : c.combSolved;
      const std::string none = std::string("NO LOAD ") + group + " OF THE ENVELOPE WAS SOLVED";
      EXPECT_EQ(count(r.stat, "    9 NOT CALCULATED: " + none + "\n"), ok ? 0 : 2) << c.what;
      for (const std::string* f : {&r.out, &r.sum, &r.ptab})
        EXPECT_EQ(count(*f, none + ": IT HOLDS NO RESULTS\n"), ok ? 0 : 2) << c.what;
    }
    // Every envelope heading is there; tables only for a solved group.
    for (const char* h :
         {"LOAD CASE ENV : 1", "LOAD CASE ENV : 2", "LOAD COMB. ENV : 1", "LOAD COMB. ENV : 2"})
      EXPECT_EQ(count(r.stat, std::string(h) + "\n"), 1) << c.what << ": " << h;
    for (const char* env : {"1", "2"}) {
      const std::string head = std::string(" ENV : ") + env + "\n";
      EXPECT_EQ(count(r.ptab, "LOAD CASE" + head + c.caseLines + "     * TABLE L *"),
                c.casesSolved ? 1 : 0)
          << c.what;
      EXPECT_EQ(count(r.ptab, "LOAD COMB." + head + "     * TABLE L *"), c.combSolved ? 1 : 0)
          << c.what;
    }
    int tables = 0;
    for (const char* e : {"MINIMUM", "MAXIMUM"}) {
      const std::string table = std::string(e) + " ENVELOPE\n";
      tables += count(r.out, "CASE NAME     : " + table + c.caseLines + "\n\n\n     * TABLE L *");
      tables += count(r.out, "COMB. NAME     : " + table + "\n\n\n     * TABLE L *");
    }
    EXPECT_EQ(tables, solved) << c.what;
  }
}

// An envelope over cases of which one was solved at part of its load and
// one not at all said nothing of either: "1 CALCULATED AND PRINTED" and
// tables built from the part-load case alone. Its heading now names the
// cases held, those held at part load with the per cent of the load their
// results stand for (the case's own status line), and those left out, on
// the results, summary and results data files; the combination envelope
// the same of its one combination, solved at part of its load too.
TEST(AnalysisDriver, EnvelopeHeadingNamesTheCasesHeldInPartAndLeftOut) {
  std::string in = envelopesOn(exampleInput());
  // Case 1 pushed a hundred times harder: its steps stop at part of the
  // load, as do the combination's; case 2 with one cap iteration is not
  // solved.
  edit(in, "200000.0 20000.0 ", "200000.0 2000000.0 ");
  const std::string cap = "0 0 0 1 100 100 100\n";
  in.replace(in.find(cap, in.find(cap) + 1), cap.size(), "0 0 0 1 100 1 100\n");
  const Reports r = runInput(in, "drv_env_part");
  ASSERT_EQ(r.status, 0) << r.run;
  // The per cent reached, from the status lines of case 1 and the combination.
  const std::string at = "    2 SOLUTION AT ";
  ASSERT_EQ(count(r.stat, at), 2) << r.stat;
  std::string pct = r.stat.substr(r.stat.find(at) + at.size(), 8);
  pct.erase(0, pct.find_first_not_of(' '));
  EXPECT_NE(r.stat.find("LOAD CASE :     2\n      ANALYSIS DUE TO TOTAL LOAD\n    3 "),
            std::string::npos)
      << r.stat;
  const std::string part = "     HELD AT PART LOAD   : 1 (" + pct + " %)\n";
  const std::string cases =
      "     HOLDS LOAD CASES    : 1\n" + part + "     LEFT OUT, NOT SOLVED: 2\n";
  const std::string combs = "     HOLDS LOAD COMBS.   : 1\n" + part;
  for (const char* env : {"1", "2"}) {
    const std::string name = std::string(env) == "1" ? "MINIMUM" : "MAXIMUM";
    for (const std::string* f : {&r.out, &r.sum}) {
      EXPECT_EQ(count(*f, "LOAD CASE ENV : " + std::string(env) + "\n     CASE NAME     : " + name +
                              " ENVELOPE\n" + cases + "\n\n\n     * TABLE L *"),
                1)
          << *f;
      EXPECT_EQ(count(*f, "LOAD COMB. ENV : " + std::string(env) + "\n     COMB. NAME     : " +
                              name + " ENVELOPE\n" + combs + "\n\n\n     * TABLE L *"),
                1);
    }
    EXPECT_EQ(
        count(r.ptab, "LOAD CASE ENV : " + std::string(env) + "\n" + cases + "     * TABLE L"), 1)
        << r.ptab;
    EXPECT_EQ(
        count(r.ptab, "LOAD COMB. ENV : " + std::string(env) + "\n" + combs + "     * TABLE L"), 1);
  }
  // The status file keeps its coded lines.
  EXPECT_EQ(count(r.stat, "    1 CALCULATED AND PRINTED\n"), 4);
}

// Pile values fold into the envelope stores only for a group whose
// envelopes the run prints: without any envelope the along-pile stores of
// a large project stay untouched (zero), while the current results are
// stored as always; with the combination envelopes on, the one combination
// is its own envelope, minimum and maximum equal to its stored values.
TEST(AnalysisDriver, PileEnvelopesFoldOnlyForGroupsWhoseEnvelopesArePrinted) {
  using korva::ENVMAX;
  using korva::ENVMIN;
  using korva::PNVAL;
  const Reports off = runInput(exampleInput(), "drv_env_off");
  ASSERT_EQ(off.status, 0) << off.run;
  ASSERT_EQ(korva::NPILES, 2);
  const int last = 60 + 1 + korva::NODOFF;  // the example's 60 increments
  bool stored = false;
  for (int p = 1; p <= 2; ++p)
    for (int s = 1 + korva::NODOFF; s <= last; ++s)
      for (int q = 1; q <= korva::NQUANT; ++q) {
        stored = stored || PNVAL(p, s, q) != 0.0;
        ASSERT_EQ(ENVMIN.ENVPILE(p, s, q), 0.0) << p << " " << s << " " << q;
        ASSERT_EQ(ENVMAX.ENVPILE(p, s, q), 0.0) << p << " " << s << " " << q;
      }
  EXPECT_TRUE(stored);
  EXPECT_EQ(ENVMAX.ENVTOP1(1, 1), 0.0);

  std::string in = exampleInput();
  const std::string flags = "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
  edit(in, "* LOAD COMBINATIONS\n1 0 0 0 0\n", "* LOAD COMBINATIONS\n1 1 1 1 0\n" + flags);
  const Reports on = runInput(in, "drv_env_comb");
  ASSERT_EQ(on.status, 0) << on.run;
  for (int p = 1; p <= 2; ++p)
    for (int s = 1 + korva::NODOFF; s <= last; ++s)
      for (int q = 1; q <= korva::NQUANT; ++q) {
        ASSERT_EQ(ENVMIN.ENVPILE(p, s, q), PNVAL(p, s, q)) << p << " " << s << " " << q;
        ASSERT_EQ(ENVMAX.ENVPILE(p, s, q), PNVAL(p, s, q)) << p << " " << s << " " << q;
      }
  EXPECT_EQ(ENVMAX.ENVTOP1(1, 1), korva::PTOP(1, korva::PTOPCAP + 1));
  EXPECT_NE(on.out.find("LOAD COMB. ENV"), std::string::npos);
}

// Combination envelopes asked for in a project without combinations: there
// is nothing to envelope, so neither pass is written, whether or not the
// load-case envelopes are; never the load-case cap envelope beside piles
// that no pass folded.
TEST(AnalysisDriver, CombinationEnvelopesAreNotWrittenWithoutCombinations) {
  const std::string flags = "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
  korvatest::SpaceDeck deck;
  deck.heads = korvatest::grid(2, 1, 48.0);
  korvatest::SpaceCase c;
  c.load[0] = 2.0E5;
  c.load[1] = 1.0E4;
  deck.cases = {c};
  const std::string space = deck.text();
  std::string plane = exampleInput();
  const size_t from = plane.find("* LOAD COMBINATIONS\n");
  const size_t to = plane.find("* DISTRIBUTED-LOAD SETS\n");
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos);
  plane.replace(from, to - from, "* LOAD COMBINATIONS\n0 1 2 5 0\n" + flags);
  struct Row {
    const char* tag;
    std::string in;
    bool caseEnvelopes;
  } rows[] = {{"drv_nocomb_space", space, false},
              {"drv_nocomb_space_lc", space, true},
              {"drv_nocomb_plane", plane, false}};
  for (Row& r : rows) {
    if (r.in == space) {
      edit(r.in, "* LOAD COMBINATIONS\n0 0 0 0 0\n", "* LOAD COMBINATIONS\n0 1 2 5 0\n" + flags);
      if (r.caseEnvelopes)
        edit(r.in, "* LOAD CASES\n1 0 0 0 0\n", "* LOAD CASES\n1 1 2 5 0\n" + flags);
    }
    const Reports rep = runInput(r.in, r.tag);
    ASSERT_EQ(rep.status, 0) << r.tag << "\n" << rep.run;
    EXPECT_EQ(korva::NCOMB, 0) << r.tag;
    EXPECT_EQ(korva::KENVCB, 1) << r.tag;
    for (const std::string* text : {&rep.out, &rep.sum, &rep.stat, &rep.ptab}) {
      EXPECT_EQ(count(*text, "LOAD COMB. ENV"), 0) << r.tag;
      EXPECT_EQ(count(*text, "LOAD COMBINATIONS RESULTS"), 0) << r.tag;
    }
    const int lc = r.caseEnvelopes ? 1 : 0;
    EXPECT_EQ(count(rep.stat, "LOAD CASE ENV : 1\n"), lc) << r.tag;
    EXPECT_EQ(count(rep.stat, "LOAD CASE ENV : 2\n"), lc) << r.tag;
    EXPECT_EQ(count(rep.stat, "    1 CALCULATED AND PRINTED"), 2 * lc) << r.tag;
    // The case itself is reported as always.
    EXPECT_NE(rep.stat.find("    1 ANALYSIS COMPLETED"), std::string::npos) << r.tag;
  }
}
