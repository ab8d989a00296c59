// Plane result writer: golden reports of two load cases and their envelopes,
// print level 0, the first pile named for tied extremes, envelope bounds over
// the cases, and identical files at one and two threads.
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

// Case 1 prints every pile table (node step 5); case 2 has print level 0;
// then the two load-case envelopes at print level 1 with a node step of 10.
std::vector<std::string> twoCasesAndEnvelopes(int nthreads) {
  korvatest::setUpTwoPiles();
  NTHREQ = nthreads;
  ResultFiles files;
  files.open();
  NENVCAS = 1;
  ENVCLR2D();
  EXPECT_EQ(korvatest::printCase(1, {0.05, 0.4, 0.001}, 1, 5), 0);
  EXPECT_EQ(korvatest::printCase(2, {0.02, -0.3, -0.0005}, 0, 5), 0);
  IPLENVC = 1;
  IPNENVC = 10;
  ENVEWR2D(1, 1);
  ENVEWR2D(1, 2);
  return files.close();
}

// The golden files hold the output results, output summary, results data and
// computation status files of two cases and the load-case envelopes of the
// two-pile group; checked by hand against the layouts of the writers (cell
// widths, heading texts, scratch digits behind the extreme tables).
TEST(PlaneResultWriter, TwoCasesAndLoadCaseEnvelopesMatchGoldenFiles) {
  korva::testing::RunDir dir("results_golden");
  const auto t = twoCasesAndEnvelopes(1);
  korva::testing::compareGolden(t[0], "results", "plane_cases.out");
  korva::testing::compareGolden(t[1], "results", "plane_cases.sum");
  korva::testing::compareGolden(t[2], "results", "plane_cases.ptab");
  korva::testing::compareGolden(t[3], "results", "plane_cases.stat");
  EXPECT_EQ(t[4], "");  // no warning on the runtime file
}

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

TEST(PlaneResultWriter, OneAndTwoThreadsWriteIdenticalFiles) {
  korva::testing::RunDir dir("results_threads");
  setProcessorCount(4);
  const auto one = twoCasesAndEnvelopes(1);
  const auto two = twoCasesAndEnvelopes(2);
  setProcessorCount(0);
  for (int k = 0; k < 5; ++k)
    EXPECT_TRUE(korva::testing::sameReport(two[k], one[k])) << ResultFiles::names[k];
  EXPECT_EQ(NTHUSE(2), 2);
}

// Three piles with stored results: pile-top force X ties between piles 2
// and 3 at the maximum, the moment between piles 2 and 3 at the minimum;
// the location rows name the first pile of each tie.
TEST(PlaneResultWriter, ExtremeTablesNameFirstPileHoldingEachExtreme) {
  korva::testing::RunDir dir("results_ties");
  korvatest::setUpTwoPiles();
  NPILES = 3;
  sizePileTables(NPILES);
  IPROP(3) = 1;
  ILSCRV(3) = -1;
  HINC(1) = 20.0;
  const double fx[3] = {1.0, 7.0, 7.0}, mz[3] = {2.0, -5.0, -5.0};
  for (int p = 1; p <= 3; ++p) {
    for (int c = 1; c <= 26; ++c) PTOP(p, c) = 0.0;
    PTOP(p, 4) = fx[p - 1];
    PTOP(p, 6) = mz[p - 1];
    for (int s = 4; s <= 24; ++s)
      for (int q = 1; q <= NQUANT; ++q) PNVAL(p, s, q) = 0.0;
    PNVAL(p, 10, 9) = mz[p - 1];  // bending moment at node 6, 10 ft down
  }
  ResultFiles files;
  files.open();
  ICASE = 1;
  KPRTNOD = 0;
  ENVEWR2D(0, 0);
  const std::string sum = files.close()[1];
  // The line after the first line that starts with head, from position from.
  const auto after = [&](const std::string& head, std::size_t from) {
    const std::size_t at = sum.find("\n" + head, from);
    if (at == std::string::npos) return std::string("(missing)");
    const std::size_t b = sum.find('\n', at + 1) + 1;
    return sum.substr(b, sum.find('\n', b) - b);
  };
  const std::size_t r = sum.find("* PILE TOP REACTIONS *");
  ASSERT_NE(r, std::string::npos);
  EXPECT_EQ(after("         MINIMUM", r),
            "         Pile G.        1            1            2            1");
  EXPECT_EQ(after("         MAXIMUM", r),
            "         Pile G.        2            1            1            1");
  // Along the piles the bending moment is the second printed column.
  EXPECT_EQ(after("      Min.", 0).substr(0, 30), "   Pile N.       1           2");
  EXPECT_EQ(after("      Max.", 0).substr(0, 30), "   Pile N.       1           1");
  const std::size_t mx = sum.find("* MAXIMUM VALUES AND LOCATIONS *");
  EXPECT_EQ(after("        1", mx).substr(0, 34), "     x(FT)      0.0000      10.000");
}

// Stored and folded values of three cases at different cap displacements:
// after the first, the minimum equals the maximum equals the case; after
// every case each stored value lies between them.
TEST(PlaneEnvelope, EveryCaseValueLiesBetweenMinimumAndMaximum) {
  korvatest::setUpTwoPiles();
  NENVCAS = 1;
  ENVCLR2D();
  const korva::Vec3 u[3] = {{0.05, 0.4, 0.001}, {0.02, -0.3, -0.0005}, {-0.01, 0.1, 0.002}};
  for (int c = 0; c < 3; ++c) {
    KPASS = 1;
    korva::Vec3 F;
    int st = 0;
    FVEC2D(F, u[c], st);
    ASSERT_EQ(st, 0);
    for (int p = 1; p <= 2; ++p) {
      for (int k = 1; k <= 7; ++k) {
        const double g = PTOP(p, k), l = PTOP(p, 13 + k);
        EXPECT_LE(ENVMIN.ENVTOP1(p, k), g);
        EXPECT_GE(ENVMAX.ENVTOP1(p, k), g);
        EXPECT_LE(ENVMIN.ENVTOP2(p, k), l);
        EXPECT_GE(ENVMAX.ENVTOP2(p, k), l);
        if (c == 0) {
          EXPECT_EQ(ENVMIN.ENVTOP1(p, k), g);
          EXPECT_EQ(ENVMAX.ENVTOP2(p, k), l);
        }
      }
      for (int s = 4; s <= 24; ++s)
        for (int q = 1; q <= NQUANT; ++q) {
          const double v = PNVAL(p, s, q);
          ASSERT_LE(ENVMIN.ENVPILE(p, s, q), v) << p << " " << s << " " << q;
          ASSERT_GE(ENVMAX.ENVPILE(p, s, q), v) << p << " " << s << " " << q;
          if (c == 0) {
            ASSERT_EQ(ENVMIN.ENVPILE(p, s, q), v);
            ASSERT_EQ(ENVMAX.ENVPILE(p, s, q), v);
          }
        }
    }
    ++NENVCAS;
  }
  // Three different cases leave a true spread somewhere.
  EXPECT_LT(ENVMIN.ENVPILE(1, 4, 2), ENVMAX.ENVPILE(1, 4, 2));
}

}  // namespace

namespace {

// No pile, SI units, the maximum combination envelope: the heading on the
// four files, Table L from the store, an emptied scratch file and extreme
// tables that close on their reset state.
TEST(PlaneResultWriter, EnvelopeWithoutPilesWritesHeadingCapTableAndEmptyScratch) {
  korva::testing::RunDir dir("results_nopile");
  korvatest::setUpTwoPiles();
  IUNITS = 2;
  int units = -1;  // the label set of SI units
  UNITLBL(units);
  NPILES = 0;
  ENVMAX.ENVCAPL(2) = 12.5;
  korva::testing::RunDir::write("job.envs", "rows of an earlier result set\n");
  ResultFiles files;
  files.open();
  ENVEWR2D(2, 2);
  const auto t = files.close();
  EXPECT_EQ(t[3], "LOAD COMB. ENV : 2\n      MAXIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n");
  EXPECT_EQ(t[2].substr(0, 18), "LOAD COMB. ENV : 2");
  EXPECT_NE(t[0].find("\n     COMB. NAME     : MAXIMUM ENVELOPE\n"), std::string::npos);
  EXPECT_NE(t[0].find("             VERT. LOAD,  KN    HORI. LOAD,  KN    MOMENT, M- KN\n"
                      "                   0.00000           12.5000           0.00000 \n"),
            std::string::npos);
  EXPECT_EQ(t[0], t[1].substr(0, t[0].size()));  // the summary repeats the report
  EXPECT_EQ(korva::testing::RunDir::read("job.envs"), "");
  EXPECT_NE(t[1].find("         MINIMUM        0.0000       0.0000       0.0000   \n"
                      "         Pile G.        1            1            1\n"),
            std::string::npos);
}

}  // namespace

namespace {

// Stored results of one pile whose pile-axes stress column (PTOP 20,
// ENVTOP2 7) differs from the structural one, so that a row taking the wrong
// copy shows; the minimum store holds other values than PTOP.
void storeOnePile() {
  korvatest::setUpTwoPiles();
  NPILES = 1;
  sizePileTables(NPILES);
  HINC(1) = 20.0;
  const double top[26] = {-987.61, 0.0, 1.5E-3, 1.0E5, -2.0E4, 3.0E6,  4.5E4, 0,     0,      0,
                          0,       0,   0,      0.25,  -0.5,   2.0E-3, 7.0E3, 8.0E2, -9.0E5, 99.0};
  for (int c = 1; c <= 26; ++c) PTOP(1, c) = top[c - 1];
  for (int c = 1; c <= 7; ++c) {
    ENVMIN.ENVTOP1(1, c) = -c;
    ENVMIN.ENVTOP2(1, c) = -10.0 * c;
  }
}

// The four plane pile-top rows of the scratch file (5X,I6,6X, then E11.4
// values two columns apart), the stress at the end of rows 2 and 4 taken
// from the structural set, of the current results and of the minimum store.
TEST(PlaneResultWriter, ScratchPileTopRowsHoldTheirValuesInTheirColumns) {
  korva::testing::RunDir dir("results_scratch");
  storeOnePile();
  ResultFiles files;
  files.open();
  KPRTNOD = 0;
  ENVEWR2D(0, 0);
  std::vector<std::string> envs = linesOf(korva::testing::RunDir::read("job.envs"));
  ASSERT_EQ(envs.size(), 8u);
  const std::string pile = "          1      ";
  // -987.61 as -0.9876E+03 in its 11 columns, 0 as 0.0000E+00 after a blank.
  EXPECT_EQ(envs[0], pile + "-0.9876E+03   0.0000E+00   0.1500E-02");
  EXPECT_EQ(envs[1], pile + " 0.1000E+06  -0.2000E+05   0.3000E+07   0.4500E+05");
  EXPECT_EQ(envs[2], pile + " 0.2500E+00  -0.5000E+00   0.2000E-02");
  EXPECT_EQ(envs[3], pile + " 0.7000E+04   0.8000E+03  -0.9000E+06   0.4500E+05");
  ENVEWR2D(1, 1);
  files.close();
  envs = linesOf(korva::testing::RunDir::read("job.envs"));
  ASSERT_EQ(envs.size(), 8u);
  EXPECT_EQ(envs[0], pile + "-0.1000E+01  -0.2000E+01  -0.3000E+01");
  EXPECT_EQ(envs[1], pile + "-0.4000E+01  -0.5000E+01  -0.6000E+01  -0.7000E+01");
  EXPECT_EQ(envs[2], pile + "-0.1000E+02  -0.2000E+02  -0.3000E+02");
  EXPECT_EQ(envs[3], pile + "-0.4000E+02  -0.5000E+02  -0.6000E+02  -0.7000E+01");
}

// Pile-top and along-pile tables of the output results file by result set
// and print level, with the node step of each: the combination envelopes
// need level 2 for the table along the pile.
TEST(PlaneResultWriter, PrintLevelsOfEachResultSetChooseTheReportTables) {
  korva::testing::RunDir dir("results_levels");
  struct Row {
    int kind, level;
    bool tops, along;
    const char* source;
  } rows[] = {
      {0, 0, false, false, "case, level 0"},
      {0, 1, true, true, "case, level 1"},
      {1, 0, false, false, "load-case envelope, level 0"},
      {1, 1, true, true, "load-case envelope, level 1"},
      {2, 0, false, false, "combination envelope, level 0"},
      {2, 1, true, false, "combination envelope, level 1: pile tops alone"},
      {2, 2, true, true, "combination envelope, level 2"},
      {3, 2, false, false, "no such result set"},
  };
  for (const Row& r : rows) {
    storeOnePile();
    ICASE = 1;
    ICOMB = r.kind == 2 ? 1 : 0;
    KPRTNOD = IPLENVC = IPLENVM = r.level;
    // Node steps 4, 5 and 10 of the twenty increments: 6, 5 or 3 rows.
    KPRTSTP = 4;
    IPNENVC = 5;
    IPNENVM = 10;
    ResultFiles files;
    files.open();
    ENVEWR2D(r.kind, r.kind == 0 ? 0 : 2);
    const auto t = files.close();
    EXPECT_EQ(count(t[0], "* PILE TOP DISPLACEMENTS AND REACTIONS *"), r.tops ? 1 : 0) << r.source;
    EXPECT_EQ(count(t[0], "* EFFECTS FOR LATERALLY LOADED PILE *"), r.along ? 1 : 0) << r.source;
    if (r.along) {
      const std::vector<std::string> out = linesOf(t[0]);
      const auto heading = std::find_if(out.begin(), out.end(), [](const std::string& l) {
        return l.rfind("   **********", 0) == 0;
      });
      ASSERT_NE(heading, out.end()) << r.source;
      const long nodes = out.end() - heading - 1;
      EXPECT_EQ(nodes, r.kind == 0 ? 6 : r.kind == 1 ? 5 : 3) << r.source;
    }
    // Every pile keeps its data block and its eight scratch records.
    EXPECT_EQ(count(t[2], "* PILE GROUP *"), 1) << r.source;
    EXPECT_EQ(count(korva::testing::RunDir::read("job.envs"), "\n"), 8) << r.source;
  }
  ICASE = ICOMB = 0;
}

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
    storeOnePile();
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
