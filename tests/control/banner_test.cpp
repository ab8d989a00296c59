/*
 * Tests for the report headers. dateLine formats a fixed date and time, and pathPart and filePart
 * split a file name into its directory and file parts. BANNER and FNBLOCK print the version banner
 * and the file-name block, and DATESTMP prints the analysis date heading. The banner and
 * date-stamp tests write to numbered channels that must be opened first and closed before RunDir
 * reads the files back.
 */
#include "control/banner.h"

#include <gtest/gtest.h>

#include <regex>

#include "io/files.h"
#include "model/reset.h"
#include "model/run.h"
#include "support/rundir.h"

using namespace korva;
using korva::testing::RunDir;

// The arguments are year, month, day, hour, minute and second; day and time fields are zero-padded
// to two digits, and a month of 0 or 13 gives an empty string instead of a line.
TEST(DateStamp, DateLineOfTheWorkedDate) {
  EXPECT_EQ(dateLine(2014, 3, 5, 9, 4, 7),
            "               Date:  March 05, 2014     Time:  09:04:07");
  EXPECT_EQ(dateLine(2026, 12, 31, 23, 59, 0),
            "               Date:  December 31, 2026     Time:  23:59:00");
  EXPECT_EQ(dateLine(2014, 0, 5, 9, 4, 7), "");
  EXPECT_EQ(dateLine(2014, 13, 5, 9, 4, 7), "");
}

// The split is at the last backslash, slash or drive colon, and the path keeps that separator.
// Trailing blanks are dropped from the file part, and a name with no separator gets an empty path.
TEST(FileNameBlock, SplitsAtTheLastSeparator) {
  struct Case {
    const char* name;
    const char* path;
    const char* file;
  };
  const Case cases[] = {
      {"C:\\jobs\\site\\cap1.inp   ", "C:\\jobs\\site\\", "cap1.inp"},
      {"/home/u/jobs/cap1.inp", "/home/u/jobs/", "cap1.inp"},
      {"jobs\\sub/x.dat", "jobs\\sub/", "x.dat"},
      {"cap1.inp", "", "cap1.inp"},
      {"D:cap1.inp", "D:", "cap1.inp"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pathPart(c.name), c.path) << c.name;
    EXPECT_EQ(filePart(c.name), c.file) << c.name;
  }
}

// The banner and the file-name block as the report files receive them.
TEST(Banner, BannerAndFileNameBlockOnTheirChannels) {
  RunDir d("banner");
  // Clears the run state before the globals below are set, so names left by earlier tests cannot
  // reach the banner.
  resetRunState();
  VERTXT.set("2026.1");  // 6 characters, printed padded to 12
  FNINP.set("C:\\jobs\\site\\cap1.inp");
  FNECHO.set("C:\\jobs\\site\\cap1.echo");
  FNOUT.set("cap1.out");
  FNSUM.set("cap1.sum");
  FNPLOT.set("cap1.plot");
  FNRUN.set("cap1.run");
  for (int iu : {16, 32, 18, 10}) ASSERT_TRUE(openChannel(iu, "ch" + std::to_string(iu)));
  BANNER();
  FNBLOCK();
  closeAllChannels();
  const std::string rule = "     " + std::string(73, '=') + "\n";
  const std::string banner =
      rule + "\n" + std::string(20, ' ') + "  KORVA for Windows, Version 2026.1      \n\n" +
      std::string(20, ' ') + "Analysis of Pile Groups Joined by a Cap\n" + std::string(20, ' ') +
      "under Cap Loads and Soil Movement\n\n" + rule + "\n\n";
  const std::string block =
      "     Path to file locations      : C:\\jobs\\site\\\n"
      "     Name of input data file     : cap1.inp\n"
      "     Name of output echo file    : cap1.echo\n"
      "     Name of output results file : cap1.out\n"
      "     Name of output summary file : cap1.sum\n"
      "     Name of plot output file    : cap1.plot\n"
      "     Name of runtime file        : cap1.run\n\n\n";
  // Channels 16 and 32 get banner and block, channel 18 only the banner, and channel 10 only the
  // indented version line.
  EXPECT_EQ(d.read("ch16"), banner + block);
  EXPECT_EQ(d.read("ch32"), banner + block);
  EXPECT_EQ(d.read("ch18"), banner);
  EXPECT_EQ(d.read("ch10"),
            "\n          " + std::string("  KORVA for Windows, Version 2026.1      \n\n"));
}

TEST(DateStamp, BlockOnTheFourReports) {
  RunDir d("datestmp");
  for (int iu : {10, 16, 18, 32}) ASSERT_TRUE(openChannel(iu, "ch" + std::to_string(iu)));
  DATESTMP();
  closeAllChannels();
  const std::string rule = "     " + std::string(73, '-') + "\n";
  for (const char* f : {"ch10", "ch16", "ch18", "ch32"}) {
    const std::string s = d.read(f);
    ASSERT_GT(s.size(), 200u);
    const std::string head =
        rule + std::string(26, ' ') + "Time and Date of Analysis\n" + rule + "\n";
    EXPECT_EQ(s.substr(0, head.size()), head);
    // Each file: its block, then the date line.
    EXPECT_TRUE(std::regex_match(s.substr(head.size()),
                                 std::regex(" {15}Date:  [A-Z][a-z]+ [0-3][0-9], [0-9]{4} {5}Time: "
                                            " [0-2][0-9]:[0-5][0-9]:[0-6][0-9]\n")))
        << s;
    EXPECT_EQ(s.substr(head.size(), 22), "               Date:  ");
  }
}
