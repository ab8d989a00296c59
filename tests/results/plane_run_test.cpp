// Whole plane runs through the entry point: four pile rows (the last
// battered), three load cases (print levels
// 1, 0 and 2), their envelopes, two combinations and theirs, with every
// case's tables on the output results, summary, results data and status
// files. The golden files were checked against the table layouts by hand;
// date lines are masked. The same files come out at one and at four threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "support/golden.h"
#include "support/rundir.h"

using korva::testing::RunDir;

namespace {

const std::filesystem::path kProject = korva::testing::deckPath("results", "plane_run");
const char* kReports[] = {"plane.out", "plane.sum", "plane.ptab", "plane.stat"};

// Runs the project in a fresh directory with nproc processors offered and
// returns the four report files, date lines masked.
std::vector<std::string> runProject(int nproc) {
  RunDir d("results_run_" + std::to_string(nproc));
  EXPECT_EQ(korva::testing::runProjectAt(d, kProject, nproc), 0) << d.read("plane.run");
  std::vector<std::string> v;
  for (const char* f : kReports)
    v.push_back(std::regex_replace(d.read(f), std::regex("Date:  [^\n]*"), "Date: <masked>"));
  // The envelope scratch file keeps the last result set: the maximum
  // combination envelope, eight records per pile.
  const std::string envs = d.read("plane.envs");
  EXPECT_EQ(std::count(envs.begin(), envs.end(), '\n'), 32);
  if (nproc == 6) {
    EXPECT_NE(d.read("plane.run").find("Number Processors :  4/"), std::string::npos);
  }
  return v;
}

// Derived by hand: the load of the second combination, 0.9 x case 3
// (-40000, -15000, 0) = (-36000, -13500, 0) lbs, lbs, lbs-in, as its cap
// tables print it.
TEST(PlaneRun, ReportsCarryEveryCaseAndTheEnvelopesAsTheGoldenFiles) {
  const auto t = runProject(1);
  for (int k = 0; k < 4; ++k)
    korva::testing::compareGolden(t[k], "results", std::string("plane_run/") + kReports[k]);
}

TEST(PlaneRun, OneAndFourThreadsWriteTheSameReports) {
  const auto one = runProject(1);
  const auto four = runProject(6);  // six processors: four threads for the loops over four piles
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE(korva::testing::sameReport(four[k], one[k])) << kReports[k];
}

}  // namespace
