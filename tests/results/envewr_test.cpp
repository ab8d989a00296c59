// Three-dimensional result writer: golden reports of load cases at print
// levels 0, 1 and 2, combinations and both envelope pairs; envelope bounds
// and closed-form envelopes; the first pile named on ties; the scratch
// records; the print levels of every result set; the combination envelope
// pass; identical files at one and eight threads.
#include "results/envewr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "io/files.h"
#include "io/fmt.h"
#include "model/run.h"
#include "results/extwr.h"
#include "results/pntables.h"
#include "results/resultset.h"
#include "results_fixture.h"
#include "space_fixture.h"
#include "support/golden.h"
#include "threads/count.h"

using namespace korva;
using korvatest::count;
using korvatest::linesOf;
using korvatest::ResultFiles;

namespace {

const double kCaseFactor[3] = {1.0, -0.5, 2.0};
const double kCombFactor[2] = {1.5, -1.0};

// Three load cases (print level 1 with node step 5, level 2 with step 3,
// level 0), the load-case envelopes at level 1 with step 4; after the
// clearing two combinations (level 1 with step 5, level 0) and the
// combination envelopes at level 1, which show the pile tops alone.
std::vector<std::string> casesCombinationsAndEnvelopes(int nthreads) {
  korvatest::setUpSpacePiles();
  NTHREQ = nthreads;
  ResultFiles files;
  files.open();
  NENVCAS = 1;
  ENVCLR();
  const int level[3] = {1, 2, 0}, step[3] = {5, 3, 5};
  for (int c = 1; c <= 3; ++c)
    korvatest::writeSpaceSolution(c, 0, kCaseFactor[c - 1], level[c - 1], step[c - 1]);
  IPLENVC = 1;
  IPNENVC = 4;
  ENVEWR(1, 1);
  ENVEWR(1, 2);
  NENVCAS = 1;
  ENVCLR();
  for (int j = 1; j <= 2; ++j) korvatest::writeSpaceSolution(j, j, kCombFactor[j - 1], 2 - j, 5);
  IPLENVM = 1;
  IPNENVM = 5;
  ENVEWR(2, 1);
  ENVEWR(2, 2);
  return files.close();
}

// The golden files hold the output results, output summary, results data
// and computation status files of the whole sequence. Checked by hand: the
// load-case envelope minimum of every value is -0.5 or 2 times its base (the
// maximum the other), e.g. pile 1 global displacement X, base -0.002: the
// minimum envelope shows -4.000E-03 and the maximum 1.000E-03; the head
// stress (base 1750 for pile 1) is 875 and 3500 and stands twice in each
// pile block; the combination envelopes are 1.5 and -1 times the bases;
// pile 3 has seven node rows on the results data file, piles 1 and 2 eleven;
// pile 2 (user load-settlement curve) has no axial columns; columns 24 and
// 25 appear only for the combinations.
TEST(SpaceResultWriter, CasesCombinationsAndEnvelopesMatchGoldenFiles) {
  korva::testing::RunDir dir("results3d_golden");
  const auto t = casesCombinationsAndEnvelopes(1);
  korva::testing::compareGolden(t[0], "results", "space_cases.out");
  korva::testing::compareGolden(t[1], "results", "space_cases.sum");
  korva::testing::compareGolden(t[2], "results", "space_cases.ptab");
  korva::testing::compareGolden(t[3], "results", "space_cases.stat");
  EXPECT_EQ(t[4], "");  // no warning on the runtime file
  // Hand-checked values of the minimum load-case envelope of pile 1.
  EXPECT_NE(t[2].find("LOAD CASE ENV : 1"), std::string::npos);
  const std::size_t env1 = t[2].find("LOAD CASE ENV : 1");
  const std::size_t pile1 = t[2].find("* PILE GROUP *     1", env1);
  const std::vector<std::string> rows = linesOf(t[2].substr(pile1));
  // Displacement X of pile 1: base 0.01 (1 - 1.2) = -0.002, minimum 2 x base.
  EXPECT_EQ(rows[2].substr(0, 20), "     -4.00000000E-03");
  // Stress 875 = 0.5 x 1750 at the end of both lines.
  EXPECT_EQ(rows[2].substr(rows[2].size() - 16), "     875.000000 ");
  EXPECT_EQ(rows[4].substr(rows[4].size() - 16), "     875.000000 ");
}

TEST(SpaceResultWriter, OneAndEightThreadsWriteIdenticalFiles) {
  korva::testing::RunDir dir("results3d_threads");
  setProcessorCount(8);
  const auto one = casesCombinationsAndEnvelopes(1);
  const auto eight = casesCombinationsAndEnvelopes(8);
  setProcessorCount(0);
  for (int k = 0; k < 5; ++k)
    EXPECT_TRUE(korva::testing::sameReport(eight[k], one[k])) << ResultFiles::names[k];
  EXPECT_EQ(NTHUSE(2), 3);  // the writer's pile loop: one thread per pile, at most eight
}

// After the first solution the minimum equals the maximum equals it, value
// by value; after every solution each stored value lies between them; after
// three the envelopes are the closed forms of the fixture; node slots past a
// pile's tip and before its head stay as the clearing left them.
TEST(SpaceEnvelope, EveryCaseValueLiesBetweenMinimumAndMaximum) {
  korvatest::setUpSpacePiles();
  NENVCAS = 1;
  ENVCLR();
  for (int c = 0; c < 3; ++c) {
    korvatest::storeSpaceSolution(kCaseFactor[c]);
    for (int p = 1; p <= korvatest::kSpacePiles; ++p) {
      for (int k = 1; k <= 13; ++k) {
        const double g = PTOP(p, k), l = PTOP(p, 13 + k);
        ASSERT_LE(ENVMIN.ENVTOP1(p, k), g);
        ASSERT_GE(ENVMAX.ENVTOP1(p, k), g);
        ASSERT_LE(ENVMIN.ENVTOP2(p, k), l);
        ASSERT_GE(ENVMAX.ENVTOP2(p, k), l);
        if (c == 0) {
          ASSERT_EQ(ENVMIN.ENVTOP1(p, k), ENVMAX.ENVTOP1(p, k));
          ASSERT_EQ(ENVMIN.ENVTOP2(p, k), l);
        }
      }
      EXPECT_EQ(PTOP(p, 13), PTOP(p, 26));  // the stress in both sets
      const int last = NINC(IPROP(p)) + 1 + NODOFF;
      for (int s = 1; s <= MXNODE; ++s)
        for (int q = 1; q <= NQUANT; ++q) {
          if (s <= NODOFF || s > last) {
            ASSERT_EQ(ENVMIN.ENVPILE(p, s, q), 0.0);
            ASSERT_EQ(ENVMAX.ENVPILE(p, s, q), 0.0);
            continue;
          }
          const double v = PNVAL(p, s, q);
          ASSERT_LE(ENVMIN.ENVPILE(p, s, q), v) << p << " " << s << " " << q;
          ASSERT_GE(ENVMAX.ENVPILE(p, s, q), v) << p << " " << s << " " << q;
          if (c == 0) {
            ASSERT_EQ(ENVMIN.ENVPILE(p, s, q), ENVMAX.ENVPILE(p, s, q));
          }
        }
    }
    for (int k = 1; k <= 6; ++k) {
      if (c == 0) {
        ASSERT_EQ(ENVMIN.ENVCAPL(k), ENVMAX.ENVCAPL(k));
      }
      ASSERT_LE(ENVMIN.ENVCAPD(k), ENVMAX.ENVCAPD(k));
    }
    ++NENVCAS;
  }
  // Closed forms over the factors 1, -0.5 and 2.
  const auto lo = [](double v) { return v > 0 ? -0.5 * v : 2.0 * v; };
  const auto hi = [](double v) { return v > 0 ? 2.0 * v : -0.5 * v; };
  for (int p = 1; p <= korvatest::kSpacePiles; ++p) {
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(ENVMIN.ENVTOP1(p, 1 + k), lo(korvatest::baseUG(p, k)));
      EXPECT_EQ(ENVMAX.ENVTOP2(p, 7 + k), hi(korvatest::baseFL(p, k)));
    }
    EXPECT_EQ(ENVMIN.ENVTOP1(p, 13), 0.5 * korvatest::baseStress(p));
    EXPECT_EQ(ENVMAX.ENVTOP2(p, 13), 2.0 * korvatest::baseStress(p));
    EXPECT_EQ(ENVMIN.ENVPILE(p, 6, 9), lo(korvatest::baseNode(p, 2, 9)));
  }
}

// Three piles whose force Y ties at the maximum between piles 2 and 3 and
// whose stress ties at the minimum between piles 1 and 3; along the piles
// the moment about z ties at its minimum. The location rows name the first
// pile of each tie; the stress table prints the stress alone.
TEST(SpaceResultWriter, ExtremeTablesNameFirstPileOnTiesAndPrintTheStressAlone) {
  korva::testing::RunDir dir("results3d_ties");
  korvatest::setUpSpacePiles();
  const double fy[3] = {1.0, 7.0, 7.0}, str[3] = {5.0, 9.0, 5.0}, mz[3] = {2.0, -5.0, -5.0};
  for (int p = 1; p <= 3; ++p) {
    for (int c = 1; c <= NPTOP; ++c) PTOP(p, c) = 0.0;
    PTOP(p, TOP3F + 1) = fy[p - 1];
    PTOP(p, TOP3S) = PTOP(p, PTOPPILE + TOP3S) = str[p - 1];
    for (int s = 1; s <= MXNODE; ++s)
      for (int q = 1; q <= NQUANT; ++q) PNVAL(p, s, q) = 0.0;
    PNVAL(p, 6, PNMZ) = mz[p - 1];  // node 2
  }
  ResultFiles files;
  files.open();
  ICASE = 1;
  KPRTNOD = 0;
  ENVEWR(0, 0);
  const std::string sum = files.close()[1];
  const auto after = [&](const std::string& head, std::size_t from) {
    const std::size_t at = sum.find("\n" + head, from);
    if (at == std::string::npos) return std::string("(missing)");
    const std::size_t b = sum.find('\n', at + 1) + 1;
    return sum.substr(b, sum.find('\n', b) - b);
  };
  const std::size_t r = sum.find("* PILE TOP REACTIONS *");
  ASSERT_NE(r, std::string::npos);
  EXPECT_EQ(after("       MAXIMUM", r).substr(0, 42), "       Pile N.          1            2    ");
  // Seven tables: two of the structural axes, three of the pile axes (the
  // stress table has no title of its own), minima and maxima along the piles.
  EXPECT_EQ(count(sum, "* PILE TOP DISPLACEMENTS *"), 2);
  EXPECT_EQ(count(sum, "* PILE TOP REACTIONS *"), 2);
  const std::size_t st = sum.find("STRESS,LBS/IN**2");
  ASSERT_NE(st, std::string::npos);
  const std::vector<std::string> s = linesOf(sum.substr(st));
  EXPECT_EQ(s[0], "STRESS,LBS/IN**2");
  EXPECT_EQ(s[1], "      **********  ****************");
  // Pile lines: 5 blanks, the pile in 6, 5 blanks, one 13-column cell.
  EXPECT_EQ(s[2], "          1            5.0000 ");
  EXPECT_EQ(s[3], "          2            9.0000 ");
  EXPECT_EQ(s[4], "          3            5.0000 ");
  EXPECT_EQ(s[5], "");
  EXPECT_EQ(s[6], "       MINIMUM         5.0000 ");
  EXPECT_EQ(s[7], "       Pile N.          1");
  EXPECT_EQ(s[8], "       MAXIMUM         9.0000 ");
  EXPECT_EQ(s[9], "       Pile N.          2");
  // Along the piles the moment about z is column 9 of the flagged columns
  // (pile 2, with a user curve, sets the curve sign to -1 only through piles
  // 1 and 3, so the axial columns stay): its minimum -5 first at pile 2.
  const std::size_t mn = sum.find("* MINIMUM VALUES AND LOCATIONS *");
  ASSERT_NE(mn, std::string::npos);
  const std::string loc = after("      Min.", mn);
  EXPECT_EQ(loc.substr(0, 12), "   Pile N.  ");
  EXPECT_EQ(loc.substr(12 + 8 * 12, 12), "     2      ");
}

// The four pile-top rows of the scratch file: 5X,I6,6X and 1P,G12.5 values
// two columns apart, the stress at the end of rows 2 and 4 from the
// structural set; the minimum store in place of PTOP for an envelope.
TEST(SpaceResultWriter, ScratchPileTopRowsHoldTheirValuesInTheirColumns) {
  korva::testing::RunDir dir("results3d_scratch");
  korvatest::setUpSpacePiles();
  NPILES = 1;
  sizePileTables(NPILES);
  const double top[26] = {-987.61, 0.0,   1.5E-3, 0.25,   -0.5, 2.0E-3, 1.0E5,   -2.0E4, 3.0E6,
                          4.5E4,   -7.0,  8.0E2,  99.0,   1.0,  2.0,    3.0,     4.0,    5.0,
                          6.0,     7.0E3, 8.0E2,  -9.0E5, 1.0,  2.0,    12345.6, 55.0};
  for (int c = 1; c <= 26; ++c) PTOP(1, c) = top[c - 1];
  for (int c = 1; c <= 13; ++c) {
    ENVMIN.ENVTOP1(1, c) = -c;
    ENVMIN.ENVTOP2(1, c) = -10.0 * c;
  }
  ResultFiles files;
  files.open();
  KPRTNOD = 0;
  ENVEWR(0, 0);
  std::vector<std::string> envs = linesOf(korva::testing::RunDir::read("job.envs"));
  ASSERT_EQ(envs.size(), 8u);
  const std::string pile = "          1      ";
  // Value k in columns 18 + 14 (k - 1) to 29 + 14 (k - 1); G12.5 in its
  // fixed range keeps four trailing blanks of its own.
  EXPECT_EQ(envs[0], pile + " -987.61        0.0000       1.50000E-03   0.25000      " +
                         "-0.50000       2.00000E-03");
  EXPECT_EQ(envs[1], pile + " 1.00000E+05   -20000.       3.00000E+06    45000.       " +
                         "-7.0000        800.00        99.000    ");
  EXPECT_EQ(envs[2].substr(17, 12), "  1.0000    ");
  EXPECT_EQ(envs[3], pile + "  7000.0        800.00      -9.00000E+05    1.0000        " +
                         "2.0000        12346.        99.000    ");
  ENVEWR(1, 1);
  files.close();
  envs = linesOf(korva::testing::RunDir::read("job.envs"));
  ASSERT_EQ(envs.size(), 8u);
  EXPECT_EQ(envs[0].substr(0, 29), pile + " -1.0000    ");
  EXPECT_EQ(envs[1].substr(envs[1].size() - 12), " -13.000    ");
  EXPECT_EQ(envs[2].substr(0, 29), pile + " -10.000    ");
  EXPECT_EQ(envs[3].substr(envs[3].size() - 12), " -13.000    ");
}

// The pile-top and along-pile tables of the output results file by result
// set and print level, with the node step of each (the combination
// envelopes need level 2 for the table along the pile); a step at or above
// the pile's increments prints the head and the tip, 0 the head alone.
TEST(SpaceResultWriter, PrintLevelsOfEachResultSetChooseTheReportTables) {
  korva::testing::RunDir dir("results3d_levels");
  struct Row {
    int kind, level, step;
    bool tops, along;
    int nodes;  // rows of the along-pile table of pile 1 (10 increments)
    const char* source;
  } rows[] = {
      {0, 0, 5, false, false, 0, "case, level 0"},
      {0, 1, 4, true, true, 3, "case, level 1, step 4: nodes 0, 4, 8"},
      {0, 2, 0, true, true, 1, "case, level 2, step 0: the head alone"},
      {1, 0, 5, false, false, 0, "load-case envelope, level 0"},
      {1, 1, 5, true, true, 3, "load-case envelope, level 1, step 5"},
      {2, 0, 5, false, false, 0, "combination envelope, level 0"},
      {2, 1, 5, true, false, 0, "combination envelope, level 1: pile tops alone"},
      {2, 2, 10, true, true, 2, "combination envelope, level 2, step 10: head and tip"},
      {2, 3, 12, true, true, 2, "combination envelope, level 3, step 12: head and tip"},
      {3, 2, 5, false, false, 0, "no such result set"},
  };
  for (const Row& r : rows) {
    korvatest::setUpSpacePiles();
    NPILES = 1;
    sizePileTables(NPILES);
    NENVCAS = 1;
    korvatest::storeSpaceSolution(1.0);
    ICASE = 1;
    ICOMB = r.kind == 2 ? 1 : 0;
    KPRTNOD = IPLENVC = IPLENVM = r.level;
    KPRTSTP = IPNENVC = IPNENVM = r.step;
    ResultFiles files;
    files.open();
    ENVEWR(r.kind, r.kind == 0 ? 0 : 2);
    const auto t = files.close();
    EXPECT_EQ(count(t[0], "* PILE TOP DISPLACEMENTS AND REACTIONS *"), r.tops ? 1 : 0) << r.source;
    EXPECT_EQ(count(t[0], "THE PILE COORDINATE SYSTEM (LOCAL AXES)"), r.tops ? 1 : 0) << r.source;
    EXPECT_EQ(count(t[0], "* EFFECTS FOR LATERALLY LOADED PILE *"), r.along ? 1 : 0) << r.source;
    if (r.along) {
      const std::vector<std::string> out = linesOf(t[0]);
      const auto heading = std::find_if(out.begin(), out.end(), [](const std::string& l) {
        return l.rfind("   **********", 0) == 0;
      });
      ASSERT_NE(heading, out.end()) << r.source;
      EXPECT_EQ(out.end() - heading - 1, r.nodes) << r.source;
    }
    // Every pile keeps its data block (eleven node rows) and its eight
    // scratch records.
    EXPECT_EQ(count(t[2], "* PILE GROUP *"), 1) << r.source;
    EXPECT_EQ(count(korva::testing::RunDir::read("job.envs"), "\n"), 8) << r.source;
  }
  ICASE = ICOMB = 0;
}

// The combination envelope pass: its headings on the four files (the name
// line holds the envelope text), zeros in every table when no combination
// was folded after the clearing, the print flags IPENVM with the
// demand/capacity columns while a combination is current, and without them
// when no combination exists (ICOMB 0).
TEST(SpaceResultWriter, CombinationEnvelopePassesAfterAClearingPrintZeros) {
  korva::testing::RunDir dir("results3d_comb");
  for (int icomb : {2, 0}) {
    korvatest::setUpSpacePiles();
    korvatest::storeSpaceSolution(3.0);
    NENVCAS = 1;
    ENVCLR();
    ICOMB = icomb;
    IPLENVM = 2;
    IPNENVM = 100;
    for (int q = 1; q <= NQUANT; ++q) IPENVM(q) = q >= 20 ? 1 : 0;
    ResultFiles files;
    files.open();
    ENVEWR(2, 1);
    ENVEWR(2, 2);
    const auto t = files.close();
    EXPECT_EQ(t[3],
              "LOAD COMB. ENV : 1\n      MINIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n"
              "LOAD COMB. ENV : 2\n      MAXIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n");
    EXPECT_EQ(count(t[0], "\n     COMB. NAME     : MINIMUM ENVELOPE\n"), 1);
    EXPECT_EQ(count(t[1], "\n     COMB. NAME     : MAXIMUM ENVELOPE\n"), 1);
    EXPECT_EQ(t[2].rfind("LOAD COMB. ENV : 1\n", 0), 0u);
    // Every value printed is zero: the cap rows and the data rows.
    EXPECT_NE(t[0].find("                   0.00000           0.00000           0.00000 \n"),
              std::string::npos);
    EXPECT_NE(t[1].find("          0.0000             0.0000             0.0000 \n"),
              std::string::npos);
    // Pile-top rows after their titles; node rows after the flag record,
    // less their depth cell.
    bool top = false, nodes = false;
    for (const std::string& l : linesOf(t[2])) {
      if (l.rfind("* PILE GROUP *", 0) == 0 || l.size() < 22) nodes = false;
      const std::string v = top ? l : nodes ? l.substr(22) : "";
      if (v.find_first_not_of(" 0.E+-") != std::string::npos) ADD_FAILURE() << "non-zero: " << l;
      top = l.find("* PILE TOP DISP. AND REACT.") != std::string::npos;
      if (l.rfind("        25", 0) == 0) nodes = true;
    }
    // Columns 20-23 in both passes; the demand/capacity columns 24 and 25
    // ("DEM./CAP.") only while a combination is current.
    EXPECT_EQ(count(t[0], " DEM./CAP. "), icomb ? 2 * 2 * 3 : 0) << icomb;
    EXPECT_EQ(count(t[0], "FLEX. RIG."), 2 * 2 * 3) << icomb;
  }
  ICOMB = 0;
}

// No pile: the heading, Table L and the Table M lines are written, the
// scratch file is emptied and the extreme tables close on their reset state.
TEST(SpaceResultWriter, EnvelopeWithoutPilesWritesHeadingCapTableAndEmptyScratch) {
  korva::testing::RunDir dir("results3d_nopile");
  korvatest::setUpSpacePiles();
  NPILES = 0;
  ENVMIN.ENVCAPL(5) = -12.5;
  korva::testing::RunDir::write("job.envs", "rows of an earlier result set\n");
  ResultFiles files;
  files.open();
  ENVEWR(1, 1);
  const auto t = files.close();
  EXPECT_EQ(t[3], "LOAD CASE ENV : 1\n      MINIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n");
  EXPECT_NE(t[0].find("          MOMENT X ,IN-LBS    MOMENT Y,IN-LBS    MOMENT Z,IN-LBS\n"
                      "                   0.00000          -12.5000           0.00000 \n"),
            std::string::npos);
  EXPECT_NE(t[1].find("          MOMENT X ,IN-LBS    MOMENT Y,IN-LBS    MOMENT Z,IN-LBS\n"
                      "                  0.0000            -12.500             0.0000 \n"),
            std::string::npos);
  EXPECT_EQ(count(t[0], "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE"), 1);
  EXPECT_EQ(count(t[1], "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE"), 1);
  EXPECT_NE(t[2].find("* DISPLACEMENT OF PILE CAP AT ORIGIN *\n"), std::string::npos);
  EXPECT_EQ(t[2].substr(t[2].size() - 45), "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE\n");
  EXPECT_EQ(korva::testing::RunDir::read("job.envs"), "");
  EXPECT_NE(t[1].find("       MINIMUM         0.0000       0.0000       0.0000       0.0000"),
            std::string::npos);
}

// A scratch file that ends inside the second pile block, and one whose
// pile-top field is not a number: the three-dimensional table stops with a
// warning on the summary and runtime files and writes no closing rows.
TEST(SpaceExtremeTables, ShortOrUnreadableScratchStopsTheTableWithAWarning) {
  korva::testing::RunDir dir("results3d_short");
  korvatest::setUpSpacePiles();
  ResultFiles files;
  files.open();
  std::string block, row = "          1      ";
  for (int k = 1; k <= 7; ++k) row += (k > 1 ? "  " : "") + fG(k, 12, 5, 1);
  for (int r = 1; r <= 4; ++r) block += row + "\n";
  for (int r = 1; r <= 4; ++r) block += std::string(r % 2 ? "        1" : "     x(FT)") + "\n";
  korva::testing::RunDir::write("job.envs", block + block.substr(0, 90));
  PrintFlags f{};
  EXTTAB(2, 3, 2, f);
  korva::testing::RunDir::write("job.envs", "          1        1.0000       bad\n" + block);
  EXTTAB(1, 1, 1, f);
  const auto t = files.close();
  const std::string warn = "ENVELOPE SCRATCH FILE ENDS EARLY OR HOLDS AN UNREADABLE FIELD";
  for (int k : {1, 4}) {
    const std::size_t first = t[k].find(warn);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(t[k].find("AT PILE BLOCK     2, RECORD 2"), std::string::npos);
    EXPECT_NE(t[k].find("AT PILE BLOCK     1, RECORD 1", first + 1), std::string::npos);
  }
  EXPECT_EQ(t[1].find("MINIMUM"), std::string::npos);
  // The stress of the pile read before the end is still shown.
  EXPECT_NE(t[1].find("          1            7.0000 \n"), std::string::npos);
}

}  // namespace

namespace {

// Pile block p of the scratch file, on channel IUENVS: four pile-top records
// of seven values that tie across piles, then the four records PNEXTWR
// writes for nodes 0 .. 4.
void writeScratchBlock(int p) {
  for (int r = 1; r <= 4; ++r) {
    std::string row = fX(5) + fI(p, 6) + fX(6);
    for (int k = 1; k <= 7; ++k)
      row += (k > 1 ? "  " : "") + fG(((p * 7 + k * r) % 5) - 2.0, 12, 5, 1);
    writeLine(IUENVS, row);
  }
  PileTable pv{};
  for (int s = 4; s <= 8; ++s)
    for (int q = 1; q <= NQUANT; ++q) pv[packIndex(s, q)] = std::sin(0.7 * p + s - q);
  PNEXTWR(p, 8, 24.0, pv.data());
}

// The extreme tables of a result set over twenty pile blocks of the scratch
// file, more than there are threads: the rows of every block are formatted
// in parallel, the tables written in pile order. The pile-top values tie
// across piles (the location rows name the first pile of each tie); the same
// tables at one and eight threads. Cut after the second record of block S
// (the first, a middle and the last block of a run of the blocks one work
// item formats), every table stops there: the tables of records 1 and 2 show
// S pile rows, the others S - 1, none of the later blocks.
TEST(SpaceExtremeTables, ManyPileBlocksGiveTheSameTablesAtOneAndEightThreads) {
  korva::testing::RunDir dir("results3d_many");
  korvatest::setUpSpacePiles();
  constexpr int kBlocks = 20;
  FNENVS.set("job.envs");
  openChannel(IUENVS, "job.envs");
  for (int p = 1; p <= kBlocks; ++p) writeScratchBlock(p);
  closeChannel(IUENVS);
  const std::string whole = korva::testing::RunDir::read("job.envs");
  PrintFlags f;
  f.fill(1);
  const auto tables = [&](int nthreads) {
    NTHREQ = nthreads;
    ResultFiles files;
    files.open();
    EXTWR(kBlocks, f);
    return files.close();
  };
  setProcessorCount(8);
  const auto one = tables(1), eight = tables(8);
  EXPECT_TRUE(korva::testing::sameReport(eight[1], one[1]));
  // The same tables with a work item for every block.
  sizePileTables(kBlocks);
  EXPECT_EQ(tables(8)[1], one[1]);
  sizePileTables(korvatest::kSpacePiles);
  // Five pile-top tables and the two along the piles, each with its location rows.
  EXPECT_EQ(count(one[1], "Pile N."), 2 * 5 + 2);
  for (int S : {7, 10, 13}) {
    SCOPED_TRACE(S);
    std::size_t cut = 0;
    for (int k = 0; k < (S - 1) * 8 + 2; ++k) cut = whole.find('\n', cut) + 1;
    korva::testing::RunDir::write("job.envs", whole.substr(0, cut));
    const auto shortOne = tables(1), shortEight = tables(8);
    EXPECT_EQ(shortOne[1], shortEight[1]);
    const std::string& s = shortEight[1];
    EXPECT_EQ(count(s, "AT PILE BLOCK" + fI(S, 6) + ", RECORD 3"), 7);
    EXPECT_EQ(count(s, "Pile N."), 0);
    const std::size_t t1 = s.find("* PILE TOP DISPLACEMENTS *"), w1 = s.find("** WARNING **");
    EXPECT_NE(s.substr(t1, w1 - t1).find(fI(S, 11) + fX(11)), std::string::npos);
    EXPECT_EQ(s.find(fI(S + 1, 11) + fX(11)), std::string::npos);
    EXPECT_EQ(s.find("\n" + fI(S, 9) + " "), std::string::npos);
    EXPECT_NE(s.find("\n" + fI(S - 1, 9) + " "), std::string::npos);
  }
  setProcessorCount(0);
}

// The result writer reads each pile's scratch records back as the pile
// writes them, not from the whole file after its loop: the tables must be
// those of the file, here with a field of block 5 that cannot be read (every
// table of that record stops there) and at one and eight threads. A block
// that is not eight whole records, or a block out of range, is refused: the
// writer then reads the file.
TEST(SpaceExtremeTables, BlocksReadBackInTheLoopGiveTheTablesOfTheFile) {
  korva::testing::RunDir dir("results3d_blocks");
  korvatest::setUpSpacePiles();
  constexpr int kBlocks = 12;
  std::vector<std::string> block(kBlocks + 1);
  openChannel(IUENVS, "job.envs");
  for (int p = 1; p <= kBlocks; ++p) {
    ChannelCapture c;
    {
      const CaptureScope capture(c);
      writeScratchBlock(p);
    }
    block[static_cast<std::size_t>(p)] = c.records(IUENVS);
  }
  closeChannel(IUENVS);
  // Record 2 of block 5: its second value cannot be read.
  std::string& bad = block[5];
  const std::size_t second = bad.find('\n') + 1 + 29;
  bad.replace(second, 12, "     garbage");
  std::string whole;
  for (int p = 1; p <= kBlocks; ++p) whole += block[static_cast<std::size_t>(p)];
  PrintFlags f;
  f.fill(1);
  setProcessorCount(8);
  for (int nthreads : {1, 8}) {
    SCOPED_TRACE(nthreads);
    NTHREQ = nthreads;
    korva::testing::RunDir::write("job.envs", whole);
    ResultFiles fromFile;
    fromFile.open();
    EXTWR(kBlocks, f);
    const auto expected = fromFile.close();
    ResultFiles inLoop;
    inLoop.open();
    beginBlockRows(ExtremeForm::Space, kBlocks, f);
    for (int p = 1; p <= kBlocks; ++p)
      ASSERT_TRUE(blockRowsOf(p, block[static_cast<std::size_t>(p)]));
    writeBlockRows();
    const auto t = inLoop.close();
    EXPECT_EQ(t[1], expected[1]);
    EXPECT_EQ(t[4], expected[4]);
    EXPECT_EQ(count(t[1], "AT PILE BLOCK     5, RECORD 2"), 1);
  }
  setProcessorCount(0);
  beginBlockRows(ExtremeForm::Space, kBlocks, f);
  const std::string& one = block[1];
  EXPECT_FALSE(blockRowsOf(1, one.substr(0, one.size() - 1)));  // last record open
  EXPECT_FALSE(blockRowsOf(1, one.substr(0, one.rfind('\n', one.size() - 2) + 1)));  // seven
  EXPECT_FALSE(blockRowsOf(1, one + block[2]));                                      // sixteen
  EXPECT_FALSE(blockRowsOf(1, ""));
  EXPECT_FALSE(blockRowsOf(0, one));
  EXPECT_FALSE(blockRowsOf(kBlocks + 1, one));
}

// An output results file on a full device loses its pile tables: the writer
// says so once on the runtime file (not again for the next result set),
// while the other files get their records as usual.
TEST(SpaceResultWriter, ReportFileThatCannotBeWrittenIsWarnedOnceOnTheRuntimeFile) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device here";
  korva::testing::RunDir dir("results3d_full");
  korvatest::setUpSpacePiles();
  ResultFiles files;
  files.open();
  closeChannel(IUOUT);
  ASSERT_TRUE(openChannel(IUOUT, "/dev/full"));
  FNOUT.set("/dev/full");
  korvatest::writeSpaceSolution(1, 0, 1.0, 1, 5);
  korvatest::writeSpaceSolution(2, 0, 2.0, 1, 5);
  const auto t = files.close();
  EXPECT_EQ(t[4],
            "\n     ** WARNING **  REPORT FILE CANNOT BE WRITTEN: /dev/full\n"
            "                    ITS RESULT TABLES ARE INCOMPLETE\n\n");
  EXPECT_EQ(count(t[2], "* PILE GROUP *"), 2 * korvatest::kSpacePiles);
  EXPECT_EQ(count(t[1], "* PILE TOP REACTIONS *"), 2 * 2);
}

}  // namespace
