/*
 * Tests of how a run ends: the execution-time line, the status lines chosen by an end code,
 * ENDRUN's copy of the summary scratch file, and RUNFILES' checks on name widths. Every test calls
 * resetRunState() before it opens channels, because the run state is global and would otherwise
 * carry over from the test before. RunDir gives each test a directory of its own to read back
 * from. RUNFILES must end with istat 0 before anything is written to its channels, and ENDRUN
 * closes every channel.
 */
#include <gtest/gtest.h>

#include "control/runfiles.h"
#include "control/stages.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/progress.h"
#include "io/status.h"
#include "model/reset.h"
#include "model/run.h"
#include "support/rundir.h"

using namespace korva;
using korva::testing::defaultNames;
using korva::testing::RunDir;

// The form grows with the value: milliseconds alone below 1 s, then seconds, minutes from 60 s,
// and hours from 3600 s. The milliseconds are cut, not rounded: 59.9996 s prints 999 ms rather
// than 1000.
TEST(EXETIME, LineFormFollowsTheValuePrinted) {
  const std::string L = "     Execution Time    :";
  struct Case {
    double t;
    std::string line;
  };
  const Case cases[] = {
      {0.0, L + "    0 ms"},
      {0.9999, L + "  999 ms"},
      {1.0, L + "    1 sec    0 ms"},
      {59.9996, L + "   59 sec  999 ms"},
      {60.0, L + "    1 min    0 sec    0 ms"},
      {90.2, L + "    1 min   30 sec  200 ms"},
      {3600.5, L + "       1 hr    0 min    0 sec  500 ms"},
      {7322.25, L + "       2 hr    2 min    2 sec  250 ms"},
  };
  for (const Case& c : cases) EXPECT_EQ(exeTimeLine(c.t), c.line) << c.t;
}

// Mode 0 reports the step and derives TSER as TSTEP - TPAR - TPRINT = 0.2 - 0.05 - 0.025 = 0.125,
// printed as 0.125E+00. Mode 1 reports TTOTAL. By the expected text, mode 0 shows NTHUSE(1) of
// NMAXTH processors and mode 1 shows NTHUSE(2).
TEST(EXETIME, StepModePrintsTheSplitOfTheStep) {
  RunDir d("exetime");
  resetRunState();
  ASSERT_TRUE(openChannel(IURUN, "run"));
  TSTEP = 0.2;
  TPAR = 0.05;
  TPRINT = 0.025;
  NMAXTH = 8;
  NTHUSE(1) = 6;
  NTHUSE(2) = 7;
  int mode = 0;
  EXETIME(mode);
  EXPECT_DOUBLE_EQ(TSER, 0.2 - 0.05 - 0.025);
  TTOTAL = 90.0;  // the run total prints in the minute form whatever the last step took
  mode = 1;
  EXETIME(mode);
  closeAllChannels();
  EXPECT_EQ(d.read("run"),
            "     Execution Time    :  200 ms\n"
            "     Number Processors :  6/ 8\n"
            "     Serial processing : 0.125E+00 sec\n"
            "     Paral. processing : 0.500E-01 sec\n"
            "     Print. processing : 0.250E-01 sec\n"
            "     Execution Time    :    1 min   30 sec    0 ms\n"
            "     Number Processors :  7/ 8\n");
}

// Codes 0 and 4 give a single line. Any other code starts with the error heading, and a code
// without text of its own (2, 7, -1) is followed by its number and UNKNOWN CODE.
TEST(StatusLines, TableOfTheEndOfRun) {
  using V = std::vector<std::string>;
  const std::string E = "    * ERROR IN ANALYSIS *";
  EXPECT_EQ(statusLines(0), V({"    ANALYSIS COMPLETED"}));
  EXPECT_EQ(statusLines(4), V({"     *** ANALYSIS STOPPED BY USER ***"}));
  EXPECT_EQ(statusLines(2), V({E, "    2, UNKNOWN CODE"}));
  EXPECT_EQ(statusLines(13),
            V({E, "    PILE LENGTH EXTENDS BELOW THE BOTTOM", "    OF THE DEEPEST LAYER, NODE2D"}));
  EXPECT_EQ(statusLines(24), statusLines(27));
  EXPECT_EQ(statusLines(36),
            V({E, "     CONVERGENCE ERROR, ", "     WHILE COMPUTING AXIAL FORCES ALONG PILE"}));
  EXPECT_EQ(statusLines(7), V({E, "    7, UNKNOWN CODE"}));
  EXPECT_EQ(statusLines(-1), V({E, "    -1, UNKNOWN CODE"}));
  // Each of these codes has text of its own, so only its first line is checked.
  for (int code : {1, 3, 12, 14, 21, 22, 23, 25, 26, 28, 29, 30, 31, 32, 33, 34, 35, 101, 102, 103})
    EXPECT_EQ(statusLines(code).front(), E) << code;
}

// The summary copy: lines cut at 120 characters and ended by the end-of-line
// blank, a blank line kept as one character.
TEST(ENDRUN, CopiesTheSummaryScratchFile) {
  RunDir d("summary");
  d.writeNames(defaultNames());
  d.write("input.dat", "not read\n");
  int istat = 0;
  resetRunState();
  RUNFILES(istat);
  ASSERT_EQ(istat, 0);
  // The 150 characters test the cut at 120.
  const std::string longLine(150, 'x');
  writeLine(IUSUMS, "  CASE 1   ");
  writeLine(IUSUMS, "");
  writeLine(IUSUMS, longLine);
  // Code 7 has no text of its own, so the runtime file's head must show 7, UNKNOWN CODE.
  istat = 7;
  ENDRUN(istat);
  EXPECT_FALSE(channelOpen(IURUN));
  EXPECT_FALSE(channelOpen(IUSUMS));
  const std::string sum = d.read("job.sum");
  EXPECT_EQ(
      sum,
      "\n\n\n\n                 *****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****\n"
      "  CASE 1 \n"
      "  \n" +
          std::string(120, 'x') + " \n");
  const std::string run = d.read("job.run");
  const std::string head =
      "     \n"
      "     * ERROR IN ANALYSIS *\n"
      "     7, UNKNOWN CODE\n"
      "     Execution Time";
  EXPECT_EQ(run.substr(0, head.size()), head);
}

TEST(RUNFILES, VersionTextIsCutToItsWidth) {
  RunDir d("widths");
  auto names = defaultNames();
  std::filesystem::create_directory("sub");
  // 4 + 252 = 256 characters, exactly the width kept.
  names[1] = "sub/" + std::string(252, 'e');  // line 6: a name of the full 256 characters
  d.writeNames(names, "VERSION-123456789");
  d.write("input.dat", "not read\n");
  int istat = 0;
  resetRunState();
  RUNFILES(istat);
  EXPECT_EQ(istat, 0) << runFilesDetail();
  // The version text keeps 12 characters, so "VERSION-123456789" is cut to "VERSION-1234".
  EXPECT_EQ(VERTXT.view(), "VERSION-1234");
  EXPECT_EQ(FNECHO.trimmed(), "sub/" + std::string(252, 'e'));
  EXPECT_TRUE(d.exists("sub/" + std::string(252, 'e')));
  EXPECT_EQ(FNSUMS.trimmed(), "job.sums");
  EXPECT_EQ(METHOD, 2);
  EXPECT_EQ(KRUNSW, 1);
  for (int iu : {15, 32, 16, 18, 17, 10, 19, 14, 20, 26, 27, 29, 30})
    EXPECT_TRUE(channelOpen(iu)) << iu;
  for (int iu : {21, 22, 31}) EXPECT_FALSE(channelOpen(iu)) << iu;
  ENDRUN(istat);
}

// A name longer than the 256 characters kept would name another file than
// the front end meant once cut: refused before any file is opened.
TEST(RUNFILES, NameLongerThanItsWidthIsRefused) {
  RunDir d("longname");
  auto names = defaultNames();
  std::filesystem::create_directory("sub");
  names[1] = "sub/" + std::string(252, 'e') + "TAIL";  // line 6
  d.writeNames(names);
  int istat = 0;
  resetRunState();
  RUNFILES(istat);
  // 4 + 252 + 4 = 260 characters, so the open is refused with ST_OPENFAIL.
  EXPECT_EQ(istat, ST_OPENFAIL);
  EXPECT_NE(runFilesDetail().find("output echo file (line 6 of Names.dat): \"sub/eee"),
            std::string::npos);
  EXPECT_NE(runFilesDetail().find("\" IS LONGER THAN 256 CHARACTERS"), std::string::npos)
      << runFilesDetail();
  for (int iu : {15, 32, 10}) EXPECT_FALSE(channelOpen(iu)) << iu;
  EXPECT_FALSE(d.exists("sub/" + std::string(252, 'e')));
  ::testing::internal::CaptureStderr();
  // ENDRUN still ends the failed run; what it writes to standard error is captured and dropped.
  ENDRUN(istat);
  ::testing::internal::GetCapturedStderr();
}
