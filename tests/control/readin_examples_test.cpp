// The example projects read through READIN with status 0, log their sections
// in order on the runtime file, and fill the tables with the values written.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "control/readin_fixture.h"
#include "io/status.h"
#include "model/input.h"
#include "model/working.h"
#include "support/rundir.h"

using namespace korva;
using korvatest::fileText;
using korvatest::readInput;

extern "C" int IKORVA(int code);

namespace {

// Keeps only the lines that begin with five blanks and "READING ", which is the section log READIN
// writes to the runtime file. rfind at position 0 acts as a prefix test. Lines come back in file
// order, so index 0 is the title line and each later index is the next section header.
std::vector<std::string> readingLines(const std::string& runtime) {
  std::vector<std::string> out;
  std::istringstream s(runtime);
  for (std::string l; std::getline(s, l);)
    if (l.rfind("     READING ", 0) == 0) out.push_back(l);
  return out;
}

}  // namespace

TEST(ReadinExamples, PlaneProjectReadsEverySection) {
  const auto r = readInput(fileText(KORVA_SOURCE_DIR "/examples/plane/input.dat"));
  ASSERT_EQ(r.status, 0) << r.runtime;
  const auto lines = readingLines(r.runtime);
  // Ten logged lines: the title line plus the nine sections every deck carries.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "     READING * TITLE AND VERSION");
  const char* order[] = {"CONTROL",
                         "PILE CAP",
                         "LOAD CASES",
                         "LOAD COMBINATIONS",
                         "DISTRIBUTED-LOAD SETS",
                         "PILE GROUPS",
                         "PILE PROPERTIES",
                         "CROSS SECTIONS",
                         "SOIL LAYERS"};
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(lines[k + 1].find(order[k]), 15u) << lines[k + 1];
    EXPECT_EQ(lines[k + 1].size(), 13u + 80u) << "header padded to 80 columns";
  }
  EXPECT_EQ(TITLE1.trimmed(), "Plane example: two rows of steel pipe piles, soft clay over sand");
  EXPECT_EQ(CEND.view(), "END ");
  EXPECT_EQ(IUNITS, 1);
  EXPECT_EQ(IANTYP, 2);
  EXPECT_EQ(PI, 3.1415901184082031);
  EXPECT_EQ(KFSTIF, 1);
  EXPECT_EQ(NLSPT, 19);
  EXPECT_EQ(RFDIRY, 1.0);
  EXPECT_EQ(ZZ, 60.0);
  EXPECT_EQ(NLCASE, 2);
  EXPECT_EQ(LCCONC(2, 1, 3), 500000.0);
  EXPECT_EQ(LCNAME(2).trimmed(), "Dead load with overturning moment");
  EXPECT_EQ(NCOMB, 1);
  EXPECT_EQ(NCBMEM(1), 2);
  EXPECT_EQ(CBFACT(1, 2), 1.6);
  EXPECT_EQ(NPG2D, 2);
  EXPECT_EQ(PGGEOM2D(2, 2), 36.0);
  EXPECT_EQ(PGREAL2D(1, 2), 36.0);
  EXPECT_EQ(PPNINC(1), 60);
  EXPECT_EQ(PPXSEC(1, 2), 2);
  EXPECT_EQ(XSNAME(2).trimmed(), "PIPE 16 X 0.375");
  EXPECT_EQ(XSPROB(1, 3), 731.9);
  EXPECT_EQ(NLAYER, 2);
  EXPECT_EQ(SLTYPE(2), 4);
  EXPECT_EQ(SLVAL(1, 2, 2), 7.0);
  EXPECT_EQ(PFACZ(NPG2D + 1), 1.0);  // the embedded cap's slot
}

// The fuzzer's seed with every switch on: all seventeen sections in order.
TEST(ReadinExamples, EverySwitchOnReadsAllSeventeenSections) {
  const auto r = readInput(fileText(KORVA_SOURCE_DIR "/fuzz/seeds/all_sections.dat"));
  ASSERT_EQ(r.status, 0) << r.runtime;
  const auto lines = readingLines(r.runtime);
  // Eighteen lines: the title plus seventeen sections. Index 10 is the first optional section and
  // index 17 the last. substr(13, ...) starts right after the prefix, so these headers carry no
  // leading mark.
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[10].substr(13, 5), "PRINT");
  EXPECT_EQ(lines[17].substr(13, 4), "PLOT");
  EXPECT_EQ(RFDIRZ, 0.8);
  EXPECT_EQ(LCNAME(1).trimmed(), "'A case', with / slash");
  EXPECT_EQ(LCSTIF(1, 1), 0.0) << "null value";
  EXPECT_EQ(LCSTIF(1, 12), 12.0);
  EXPECT_EQ(MPJNPT(1, 1), 2);
  EXPECT_EQ(NPYDEF, 1);
  EXPECT_EQ(PLTDEF2(1), 1.0);
}

TEST(ReadinExamples, SpaceProjectReadsEverySection) {
  const auto r = readInput(fileText(KORVA_SOURCE_DIR "/examples/space/input.dat"));
  ASSERT_EQ(r.status, 0) << r.runtime;
  EXPECT_EQ(readingLines(r.runtime).size(), 10u);
  EXPECT_EQ(IUNITS, 2);
  EXPECT_EQ(IANTYP, 3);
  EXPECT_EQ(NPG, 4);
  EXPECT_EQ(PGGEOM(4, 3), 1.2);
  EXPECT_EQ(NDLSET, 1);
  EXPECT_EQ(DLSDEP(1, 2), 3.0);
  EXPECT_EQ(NDLOAD(2), 1);
  EXPECT_EQ(LCDIST(2, 1, 4), 2);
  EXPECT_EQ(LCDFAC(2, 1, 1), 1.0);
  EXPECT_EQ(SLVAL(2, 1, 4), 24400.0);
}

// Whole runs through the entry point: each example reads with its sections
// logged and completes, and a broken copy gives the reader's status with its
// line and ENDRUN's message for the code.
TEST(ReadinExamples, ExamplesRunThroughTheEntryPoint) {
  // Each example runs twice in the same run directory: first intact, then with one count zeroed.
  for (const char* ex : {"plane", "space"}) {
    const std::string text =
        fileText(std::string(KORVA_SOURCE_DIR "/examples/") + ex + "/input.dat");
    korva::testing::RunDir d(std::string("readin_") + ex);
    d.write("input.dat", text);
    d.writeNames(korva::testing::defaultNames());
    // The entry point returns 0 for a run that reads and completes.
    EXPECT_EQ(IKORVA(3), 0) << ex;
    const std::string run = d.read("job.run");
    EXPECT_EQ(readingLines(run).size(), 10u) << run;
    // The completion message follows a line of five blanks.
    EXPECT_NE(run.find("\n     \n     ANALYSIS COMPLETED\n"), std::string::npos) << run;
    EXPECT_TRUE(d.exists("job.pdat"));

    std::string broken = text;
    // Finds the first "\n1 2\n60 " and puts 0 in place of the 60, replacing eight characters with
    // seven. If the text were absent, find would give npos and replace would throw
    // std::out_of_range, so both examples must hold it. The messages below show that this value is
    // PPNINC(1).
    broken.replace(broken.find("\n1 2\n60 "), 8, "\n1 2\n0 ");
    d.write("input.dat", broken);
    EXPECT_EQ(IKORVA(3), ST_INCOUNT) << ex;
    const std::string bad = d.read("job.run");
    EXPECT_NE(bad.find(" *** INPUT DATA ERROR IN SECTION 7, PILE PROPERTIES, LINE "),
              std::string::npos)
        << bad;
    EXPECT_NE(bad.find("PPNINC(1) = 0, EXPECTED 1 TO 100\n     \n     * ERROR IN ANALYSIS *\n     "
                       "INPUT DATA FILE HOLDS A COUNT OUTSIDE ITS ALLOWED RANGE\n"),
              std::string::npos)
        << bad;
  }
}
