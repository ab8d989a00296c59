// Plane result writer, what only the plane road has (the behaviours both
// writers share are held in resultwriter_test.cpp): print level 0 keeps the
// data blocks and the extreme tables, the axial columns follow each pile and
// the curve sign of the call, and a scratch file that cannot be written gives
// a warning in place of the extreme tables.
#include "results/envewr2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "results_fixture.h"
#include "support/golden.h"

using namespace korva;
using korvatest::count;
using korvatest::linesOf;
using korvatest::ResultFiles;

namespace {

TEST(PlaneResultWriter, PrintLevelZeroKeepsDataBlocksAndExtremeTables) {
  korva::testing::RunDir dir("results_level0");
  korvatest::setUpTwoPiles();
  ResultFiles files;
  files.open();
  NENVCAS = 1;
  ASSERT_EQ(korvatest::printCase(1, {0.05, 0.4, 0.001}, 0, 5), 0);
  const auto t = files.close();
  EXPECT_EQ(t[0], "");  // no pile table on the output results file
  EXPECT_EQ(count(t[2], "* PILE GROUP *"), 2);
  EXPECT_EQ(count(t[2], "* EFFECTS FOR LATERALLY LOADED PILE *"), 2);
  EXPECT_EQ(count(t[1], "* PILE TOP REACTIONS *"), 2);
  EXPECT_EQ(count(t[1], "* MAXIMUM VALUES AND LOCATIONS *"), 1);
  EXPECT_EQ(t[3], "");  // a case writes nothing on the status file here
  // Eight scratch records per pile.
  EXPECT_EQ(count(korva::testing::RunDir::read("job.envs"), "\n"), 16);
}

}  // namespace

namespace {

// With axial variation, a pile on a user load-settlement curve (number above
// 0) drops the axial columns from its own table while a pile on a generated
// curve keeps them; the extreme tables of the call keep them as soon as one
// pile has a generated curve.
TEST(PlaneResultWriter, AxialColumnsFollowEachPileAndTheCurveSignOfTheCall) {
  korva::testing::RunDir dir("results_sign");
  for (int second : {-1, 4}) {
    korvatest::setUpTwoPiles();
    for (int p = 1; p <= 2; ++p)
      for (int s = 4; s <= 24; ++s)
        for (int q = 1; q <= NQUANT; ++q) PNVAL(p, s, q) = q;
    HINC(1) = 20.0;
    KAXVAR = 1;
    ILSCRV(1) = 3;
    ILSCRV(2) = second;
    ICASE = 1;
    KPRTNOD = 1;
    KPRTSTP = 20;
    ResultFiles files;
    files.open();
    ENVEWR2D(0, 0);
    const auto t = files.close();
    // The plane axial-force heading "   AXIAL  " over "   FORCE  ", in each
    // pile's along-pile heading and in the two along-pile extreme tables.
    const std::string axial = "    AXIAL   ";
    const std::size_t pile2 = t[0].find("* PILE GROUP *     2");
    ASSERT_NE(pile2, std::string::npos);
    EXPECT_EQ(t[0].substr(0, pile2).find(axial), std::string::npos);
    EXPECT_EQ(count(t[0].substr(pile2), axial), second <= 0 ? 1 : 0) << second;
    EXPECT_EQ(count(t[1], axial), second <= 0 ? 2 : 0) << second;
  }
  KAXVAR = 0;
}

}  // namespace

namespace {

// A scratch file that cannot be written keeps whatever it held: a directory
// under its name, or a device that takes no record (a full disk, which the
// reading back would find endless). The writer says so once on the summary
// and runtime files and prints no extreme tables from it, while the report
// and data files get their pile tables as usual.
TEST(PlaneResultWriter, UnwritableScratchFileGivesAWarningInsteadOfExtremeTables) {
  for (const char* scratch : {"job.envs", "/dev/full"}) {
    if (!std::filesystem::exists(scratch) && scratch[0] == '/') continue;
    korva::testing::RunDir dir("results_noscratch");
    korvatest::storePlanePile();
    std::filesystem::create_directory("job.envs");
    ResultFiles files;
    files.open();
    korva::FNENVS.set(scratch);
    KPRTNOD = 1;
    KPRTSTP = 5;
    ENVEWR2D(0, 0);
    const auto t = files.close();
    const std::string warn =
        "\n     ** WARNING **  ENVELOPE SCRATCH FILE CANNOT BE WRITTEN\n"
        "                    NO EXTREME-VALUE TABLES FOR THIS RESULT SET\n\n";
    EXPECT_EQ(t[1], warn) << scratch;
    EXPECT_EQ(t[4], warn) << scratch;
    EXPECT_EQ(count(t[0], "* PILE TOP DISPLACEMENTS AND REACTIONS *"), 1) << scratch;
    EXPECT_EQ(count(t[2], "* PILE GROUP *"), 1) << scratch;
  }
}

}  // namespace
