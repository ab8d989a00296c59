// A whole plane run whose piles take their soil reaction from user p-y curve
// sets gives the same results and runtime reports at one and at four threads
// (timing lines left out), and its cap solution closes.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "support/golden.h"
#include "support/rundir.h"

extern "C" int IKORVA(int code);

namespace {

using korva::testing::defaultNames;
using korva::testing::fileText;
using korva::testing::RunDir;

// The report without the lines that carry dates, clock times or counts of
// processors.
std::string untimed(const std::string& text) {
  static const std::regex timed("[^\n]*(Date|Time|time|sec|Processors)[^\n]*\n");
  return std::regex_replace(text, timed, "");
}

struct RunReports {
  int status;
  std::string out, run;
};

RunReports runAt(int threads) {
  std::string deck = fileText(KORVA_SOURCE_DIR "/tests/axial/data/userpy_plane.dat");
  deck = std::regex_replace(deck, std::regex("THREADS"), std::to_string(threads));
  RunDir d("axial_userpy_" + std::to_string(threads));
  d.writeNames(defaultNames());
  d.write("input.dat", deck);
  RunReports r;
  r.status = IKORVA(3);
  r.out = d.read("job.out");
  r.run = d.read("job.run");
  return r;
}

TEST(UserPyRun, SameReportsAtOneAndFourThreads) {
  const RunReports one = runAt(1), four = runAt(4);
  ASSERT_EQ(one.status, 0) << one.run;
  ASSERT_EQ(four.status, 0) << four.run;
  EXPECT_EQ(untimed(one.out), untimed(four.out));
  EXPECT_EQ(untimed(one.run), untimed(four.run));
  EXPECT_EQ(one.out.find("DOES NOT CONVERGE"), std::string::npos);
  EXPECT_EQ(one.out.find("P-Y CURVES DO NOT EXTEND"), std::string::npos);
  EXPECT_NE(one.out.find("PILE TOP DISPLACEMENTS AND REACTIONS"), std::string::npos);
}

}  // namespace
