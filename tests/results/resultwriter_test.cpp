// The plane and the three-dimensional result writers (ENVEWR2D, ENVEWR) held
// to the behaviours they share, a row a road: golden reports of a sequence of
// cases and envelopes, the same files at one and several threads; every
// stored value between the envelope's minimum and maximum; the first pile
// named where extremes tie; an envelope without piles; the pile-top rows of
// the scratch file; the tables each result set and print level chooses.
// What only one road has stays in envewr2d_test.cpp and envewr_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/run.h"
#include "results/envewr.h"
#include "results/envewr2d.h"
#include "results_fixture.h"
#include "space_fixture.h"
#include "support/golden.h"
#include "threads/count.h"

using namespace korva;
using korvatest::count;
using korvatest::linesOf;
using korvatest::ResultFiles;

namespace {

// Plane: case 1 prints every pile table (node step 5); case 2 has print
// level 0; then the two load-case envelopes at print level 1 with a node
// step of 10.
std::vector<std::string> planeCasesAndEnvelopes(int nthreads) {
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

const double kCaseFactor[3] = {1.0, -0.5, 2.0};
const double kCombFactor[2] = {1.5, -1.0};

// Three dimensions: three load cases (print level 1 with node step 5, level
// 2 with step 3, level 0), the load-case envelopes at level 1 with step 4;
// after the clearing two combinations (level 1 with step 5, level 0) and the
// combination envelopes at level 1, which show the pile tops alone.
std::vector<std::string> spaceCasesCombinationsAndEnvelopes(int nthreads) {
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

// The three-dimensional envelope of pile 1 checked by hand in its golden
// file: displacement X, base 0.01 (1 - 1.2) = -0.002, minimum 2 x base; the
// head stress 875 = 0.5 x 1750 at the end of both lines.
void spaceGoldenByHand(const std::vector<std::string>& t) {
  const std::size_t env1 = t[2].find("LOAD CASE ENV : 1");
  ASSERT_NE(env1, std::string::npos);
  const std::size_t pile1 = t[2].find("* PILE GROUP *     1", env1);
  const std::vector<std::string> rows = linesOf(t[2].substr(pile1));
  EXPECT_EQ(rows[2].substr(0, 20), "     -4.00000000E-03");
  EXPECT_EQ(rows[2].substr(rows[2].size() - 16), "     875.000000 ");
  EXPECT_EQ(rows[4].substr(rows[4].size() - 16), "     875.000000 ");
}

// The golden files hold the output results, output summary, results data and
// computation status files of each sequence, checked by hand against the
// layouts of the writers (cell widths, heading texts, scratch digits behind
// the extreme tables). Three dimensions: the load-case envelope minimum of
// every value is -0.5 or 2 times its base (the maximum the other), e.g. pile
// 1 global displacement X, base -0.002: the minimum envelope shows -4.000E-03
// and the maximum 1.000E-03; the head stress (base 1750 for pile 1) is 875
// and 3500 and stands twice in each pile block; the combination envelopes
// are 1.5 and -1 times the bases; pile 3 has seven node rows on the results
// data file, piles 1 and 2 eleven; pile 2 (user load-settlement curve) has
// no axial columns; columns 24 and 25 appear only for the combinations. The
// writers' pile loops run one thread per pile at most: the plane pair on two
// of four processors, the three-dimensional three of eight.
TEST(ResultWriter, SequencesMatchGoldenFilesAndDoNotDependOnTheThreads) {
  const struct {
    const char* road;
    std::function<std::vector<std::string>(int)> sequence;
    const char* golden;
    int processors, threads, used;
    std::function<void(const std::vector<std::string>&)> byHand;
  } rows[] = {
      {"plane", planeCasesAndEnvelopes, "plane_cases", 4, 2, 2, nullptr},
      {"space", spaceCasesCombinationsAndEnvelopes, "space_cases", 8, 8, 3, spaceGoldenByHand},
  };
  for (const auto& r : rows) {
    korva::testing::RunDir dir(std::string("results_golden_") + r.road);
    const auto t = r.sequence(1);
    const char* ext[] = {".out", ".sum", ".ptab", ".stat"};
    for (int k = 0; k < 4; ++k)
      korva::testing::compareGolden(t[k], "results", std::string(r.golden) + ext[k]);
    EXPECT_EQ(t[4], "") << r.road;  // no warning on the runtime file
    if (r.byHand) r.byHand(t);

    setProcessorCount(r.processors);
    const auto many = r.sequence(r.threads);
    setProcessorCount(0);
    for (int k = 0; k < 5; ++k)
      EXPECT_TRUE(korva::testing::sameReport(many[k], t[k]))
          << r.road << " " << ResultFiles::names[k];
    EXPECT_EQ(NTHUSE(2), r.used) << r.road;
  }
}

// Every pile-top and node value of three solutions lies between the
// envelope's minimum and maximum after it is folded, both equal to it after
// the first; node slots before the head and past the tip stay as the
// clearing left them.
struct BoundsRoad {
  const char* road;
  std::function<void()> setUp, clear;
  std::function<void(int)> store;  // solution c (0, 1, 2) folded as the print pass folds it
  int piles, topValues;
  std::function<void()> after;  // what the three solutions leave, road by road
};

// Plane: the two piles at three cap displacements.
void planeStore(int c) {
  const korva::Vec3 u[3] = {{0.05, 0.4, 0.001}, {0.02, -0.3, -0.0005}, {-0.01, 0.1, 0.002}};
  KPASS = 1;
  korva::Vec3 F;
  int st = 0;
  FVEC2D(F, u[c], st);
  ASSERT_EQ(st, 0);
}

// Three dimensions: the cap values too, and the closed forms over the
// factors 1, -0.5 and 2.
void spaceStore(int c) {
  korvatest::storeSpaceSolution(kCaseFactor[c]);
  for (int k = 1; k <= 6; ++k) {
    if (c == 0) {
      ASSERT_EQ(ENVMIN.ENVCAPL(k), ENVMAX.ENVCAPL(k));
    }
    ASSERT_LE(ENVMIN.ENVCAPD(k), ENVMAX.ENVCAPD(k));
  }
}

void spaceClosedForms() {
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
    EXPECT_EQ(PTOP(p, 13), PTOP(p, 26));  // the stress in both sets
  }
}

TEST(ResultWriter, EveryStoredValueLiesBetweenTheEnvelopesMinimumAndMaximum) {
  const BoundsRoad rows[] = {
      {"plane", korvatest::setUpTwoPiles, ENVCLR2D, planeStore, 2, 7,
       // Three different cases leave a true spread somewhere.
       [] { EXPECT_LT(ENVMIN.ENVPILE(1, 4, 2), ENVMAX.ENVPILE(1, 4, 2)); }},
      {"space", korvatest::setUpSpacePiles, ENVCLR, spaceStore, korvatest::kSpacePiles, 13,
       spaceClosedForms},
  };
  for (const BoundsRoad& r : rows) {
    r.setUp();
    NENVCAS = 1;
    r.clear();
    for (int c = 0; c < 3; ++c) {
      r.store(c);
      for (int p = 1; p <= r.piles; ++p) {
        for (int k = 1; k <= r.topValues; ++k) {
          const double g = PTOP(p, k), l = PTOP(p, 13 + k);
          ASSERT_LE(ENVMIN.ENVTOP1(p, k), g) << r.road;
          ASSERT_GE(ENVMAX.ENVTOP1(p, k), g) << r.road;
          ASSERT_LE(ENVMIN.ENVTOP2(p, k), l) << r.road;
          ASSERT_GE(ENVMAX.ENVTOP2(p, k), l) << r.road;
          if (c == 0) {
            ASSERT_EQ(ENVMIN.ENVTOP1(p, k), g) << r.road;
            ASSERT_EQ(ENVMAX.ENVTOP1(p, k), g) << r.road;
            ASSERT_EQ(ENVMIN.ENVTOP2(p, k), l) << r.road;
            ASSERT_EQ(ENVMAX.ENVTOP2(p, k), l) << r.road;
          }
        }
        const int last = NINC(IPROP(p)) + 1 + NODOFF;
        for (int s = 1; s <= MXNODE; ++s)
          for (int q = 1; q <= NQUANT; ++q) {
            if (s <= NODOFF || s > last) {
              ASSERT_EQ(ENVMIN.ENVPILE(p, s, q), 0.0) << r.road;
              ASSERT_EQ(ENVMAX.ENVPILE(p, s, q), 0.0) << r.road;
              continue;
            }
            const double v = PNVAL(p, s, q);
            ASSERT_LE(ENVMIN.ENVPILE(p, s, q), v) << r.road << " " << p << " " << s << " " << q;
            ASSERT_GE(ENVMAX.ENVPILE(p, s, q), v) << r.road << " " << p << " " << s << " " << q;
            if (c == 0) {
              ASSERT_EQ(ENVMIN.ENVPILE(p, s, q), v) << r.road;
              ASSERT_EQ(ENVMAX.ENVPILE(p, s, q), v) << r.road;
            }
          }
      }
      ++NENVCAS;
    }
    r.after();
  }
}

// Three piles with tied extremes, stored as the current solution.
// Plane: pile-top force X ties at the maximum between piles 2 and 3, the
// moment at the minimum between piles 2 and 3, and along the piles the
// bending moment (node 6, 10 ft down) likewise.
void planeTies() {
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
    PNVAL(p, 10, PNMZ) = mz[p - 1];
  }
}

// Three dimensions: force Y ties at the maximum between piles 2 and 3, the
// head stress at the minimum between piles 1 and 3, and along the piles the
// moment about z (node 2) at its minimum between piles 2 and 3.
void spaceTies() {
  korvatest::setUpSpacePiles();
  const double fy[3] = {1.0, 7.0, 7.0}, str[3] = {5.0, 9.0, 5.0}, mz[3] = {2.0, -5.0, -5.0};
  for (int p = 1; p <= 3; ++p) {
    for (int c = 1; c <= NPTOP; ++c) PTOP(p, c) = 0.0;
    PTOP(p, TOP3F + 1) = fy[p - 1];
    PTOP(p, TOP3S) = PTOP(p, PTOPPILE + TOP3S) = str[p - 1];
    for (int s = 1; s <= MXNODE; ++s)
      for (int q = 1; q <= NQUANT; ++q) PNVAL(p, s, q) = 0.0;
    PNVAL(p, 6, PNMZ) = mz[p - 1];
  }
}

// The three-dimensional stress table prints the stress alone: its title
// line, a rule, then per pile 5 blanks, the pile in 6, 5 blanks and one
// 13-column cell; the seven tables are two of the structural axes, three of
// the pile axes (the stress table has no title of its own) and the minima
// and maxima along the piles.
void spaceStressAlone(const std::string& sum) {
  EXPECT_EQ(count(sum, "* PILE TOP DISPLACEMENTS *"), 2);
  EXPECT_EQ(count(sum, "* PILE TOP REACTIONS *"), 2);
  const std::size_t st = sum.find("STRESS,LBS/IN**2");
  ASSERT_NE(st, std::string::npos);
  const std::vector<std::string> s = linesOf(sum.substr(st));
  ASSERT_GE(s.size(), 10u);
  EXPECT_EQ(s[0], "STRESS,LBS/IN**2");
  EXPECT_EQ(s[1], "      **********  ****************");
  EXPECT_EQ(s[2], "          1            5.0000 ");
  EXPECT_EQ(s[3], "          2            9.0000 ");
  EXPECT_EQ(s[4], "          3            5.0000 ");
  EXPECT_EQ(s[5], "");
  EXPECT_EQ(s[6], "       MINIMUM         5.0000 ");
  EXPECT_EQ(s[8], "       MAXIMUM         9.0000 ");
}

// The location rows of the extreme tables name the first pile that holds
// each extreme. A check reads the line after the first line that starts
// with HEAD past the first TABLE mark of the output summary file (its
// characters from POS, LEN of them). Along the piles the plane's bending
// moment is the second printed column, the three-dimensional moment about z
// the ninth (pile 2's user curve does not drop the axial columns while piles
// 1 and 3 have generated ones).
TEST(ResultWriter, ExtremeTablesNameTheFirstPileOfEachTie) {
  struct Check {
    const char* table;
    const char* head;
    std::size_t pos, len;
    const char* line;
  };
  constexpr std::size_t all = std::string::npos;
  const struct {
    const char* road;
    std::function<void()> setUp;
    std::function<void(int, int)> write;
    std::vector<Check> checks;
    std::function<void(const std::string&)> more;
  } rows[] = {
      {"plane",
       planeTies,
       ENVEWR2D,
       {{"* PILE TOP REACTIONS *", "         MINIMUM", 0, all,
         "         Pile G.        1            1            2            1"},
        {"* PILE TOP REACTIONS *", "         MAXIMUM", 0, all,
         "         Pile G.        2            1            1            1"},
        {"", "      Min.", 0, 30, "   Pile N.       1           2"},
        {"", "      Max.", 0, 30, "   Pile N.       1           1"},
        {"* MAXIMUM VALUES AND LOCATIONS *", "        1", 0, 34,
         "     x(FT)      0.0000      10.000"}},
       nullptr},
      {"space",
       spaceTies,
       ENVEWR,
       {{"* PILE TOP REACTIONS *", "       MAXIMUM", 0, 42,
         "       Pile N.          1            2    "},
        {"STRESS,LBS/IN**2", "       MINIMUM", 0, all, "       Pile N.          1"},
        {"STRESS,LBS/IN**2", "       MAXIMUM", 0, all, "       Pile N.          2"},
        {"* MINIMUM VALUES AND LOCATIONS *", "      Min.", 0, 12, "   Pile N.  "},
        {"* MINIMUM VALUES AND LOCATIONS *", "      Min.", 12 + 8 * 12, 12, "     2      "}},
       spaceStressAlone},
  };
  for (const auto& r : rows) {
    korva::testing::RunDir dir(std::string("results_ties_") + r.road);
    r.setUp();
    ResultFiles files;
    files.open();
    ICASE = 1;
    KPRTNOD = 0;
    r.write(0, 0);
    const std::string sum = files.close()[1];
    for (const Check& c : r.checks) {
      const std::size_t from = sum.find(c.table);
      ASSERT_NE(from, std::string::npos) << r.road << " " << c.table;
      const std::size_t at = sum.find("\n" + std::string(c.head), from);
      ASSERT_NE(at, std::string::npos) << r.road << " " << c.head;
      const std::size_t b = sum.find('\n', at + 1) + 1;
      EXPECT_EQ(sum.substr(b, sum.find('\n', b) - b).substr(c.pos, c.len), c.line)
          << r.road << " " << c.table << " " << c.head;
    }
    if (r.more) r.more(sum);
  }
}

// No pile: the heading on the four files, Table L from the store, an
// emptied scratch file and extreme tables that close on their reset state.
// Plane: SI units and the maximum combination envelope; three dimensions:
// English units and the minimum load-case envelope.
TEST(ResultWriter, EnvelopeWithoutPilesWritesHeadingCapTableAndEmptyScratch) {
  const struct {
    const char* road;
    std::function<void()> setUp;  // the store's one value and the units
    std::function<void(int, int)> write;
    int kind, which;
    const char* status;
    std::vector<std::pair<int, std::string>> holds;  // file (as ResultFiles) and text
    std::function<void(const std::vector<std::string>&)> more;
  } rows[] = {
      {"plane",
       [] {
         korvatest::setUpTwoPiles();
         IUNITS = 2;
         int units = -1;  // the label set of SI units
         UNITLBL(units);
         NPILES = 0;
         ENVMAX.ENVCAPL(2) = 12.5;
       },
       ENVEWR2D,
       2,
       2,
       "LOAD COMB. ENV : 2\n      MAXIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n",
       {{0, "\n     COMB. NAME     : MAXIMUM ENVELOPE\n"},
        {0,
         "             VERT. LOAD,  KN    HORI. LOAD,  KN    MOMENT, M- KN\n"
         "                   0.00000           12.5000           0.00000 \n"},
        {1,
         "         MINIMUM        0.0000       0.0000       0.0000   \n"
         "         Pile G.        1            1            1\n"}},
       [](const std::vector<std::string>& t) {
         EXPECT_EQ(t[2].substr(0, 18), "LOAD COMB. ENV : 2");
         EXPECT_EQ(t[0], t[1].substr(0, t[0].size()));  // the summary repeats the report
       }},
      {"space",
       [] {
         korvatest::setUpSpacePiles();
         NPILES = 0;
         ENVMIN.ENVCAPL(5) = -12.5;
       },
       ENVEWR,
       1,
       1,
       "LOAD CASE ENV : 1\n      MINIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n",
       {{0,
         "          MOMENT X ,IN-LBS    MOMENT Y,IN-LBS    MOMENT Z,IN-LBS\n"
         "                   0.00000          -12.5000           0.00000 \n"},
        {1,
         "          MOMENT X ,IN-LBS    MOMENT Y,IN-LBS    MOMENT Z,IN-LBS\n"
         "                  0.0000            -12.500             0.0000 \n"},
        {2, "* DISPLACEMENT OF PILE CAP AT ORIGIN *\n"},
        {1, "       MINIMUM         0.0000       0.0000       0.0000       0.0000"}},
       [](const std::vector<std::string>& t) {
         EXPECT_EQ(count(t[0], "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE"), 1);
         EXPECT_EQ(count(t[1], "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE"), 1);
         EXPECT_EQ(t[2].substr(t[2].size() - 45), "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE\n");
       }},
  };
  for (const auto& r : rows) {
    korva::testing::RunDir dir(std::string("results_nopile_") + r.road);
    r.setUp();
    korva::testing::RunDir::write("job.envs", "rows of an earlier result set\n");
    ResultFiles files;
    files.open();
    r.write(r.kind, r.which);
    const auto t = files.close();
    EXPECT_EQ(t[3], r.status) << r.road;
    for (const auto& [file, text] : r.holds)
      EXPECT_NE(t[file].find(text), std::string::npos) << r.road << ": " << text;
    EXPECT_EQ(korva::testing::RunDir::read("job.envs"), "") << r.road;
    r.more(t);
  }
}

// Stored results of the three-dimensional pile 1 (values 1-26 of PTOP as
// given); the minimum store holds other values than PTOP: -k in the
// structural set, -10 k in the pile-axes set.
void storeSpacePile() {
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
}

// The four pile-top rows of the scratch file (5X,I6,6X, then values two
// columns apart: E11.4 in the plane, 1P,G12.5 in three dimensions, whose
// fixed range keeps four trailing blanks of its own), the stress at the end
// of rows 2 and 4 taken from the structural set; of the current results for
// a case, of the minimum store for an envelope. A row of the table checks
// the start of a line where it gives fewer characters than the line holds.
TEST(ResultWriter, ScratchPileTopRowsHoldTheirValuesInTheirColumns) {
  const std::string pile = "          1      ";
  const struct {
    const char* road;
    std::function<void()> store;
    std::function<void(int, int)> write;
    std::vector<std::string> caseRows, envelopeRows;
    std::string stressEnd;
  } rows[] = {
      {"plane",
       korvatest::storePlanePile,
       ENVEWR2D,
       // -987.61 as -0.9876E+03 in its 11 columns, 0 as 0.0000E+00 after a blank.
       {pile + "-0.9876E+03   0.0000E+00   0.1500E-02",
        pile + " 0.1000E+06  -0.2000E+05   0.3000E+07   0.4500E+05",
        pile + " 0.2500E+00  -0.5000E+00   0.2000E-02",
        pile + " 0.7000E+04   0.8000E+03  -0.9000E+06   0.4500E+05"},
       {pile + "-0.1000E+01  -0.2000E+01  -0.3000E+01",
        pile + "-0.4000E+01  -0.5000E+01  -0.6000E+01  -0.7000E+01",
        pile + "-0.1000E+02  -0.2000E+02  -0.3000E+02",
        pile + "-0.4000E+02  -0.5000E+02  -0.6000E+02  -0.7000E+01"},
       "-0.7000E+01"},
      {"space",
       storeSpacePile,
       ENVEWR,
       // Value k in columns 18 + 14 (k - 1) to 29 + 14 (k - 1).
       {pile + " -987.61        0.0000       1.50000E-03   0.25000      -0.50000       2.00000E-03",
        pile + " 1.00000E+05   -20000.       3.00000E+06    45000.       -7.0000        800.00  " +
            "      99.000    ",
        pile + "  1.0000    ",
        pile + "  7000.0        800.00      -9.00000E+05    1.0000        2.0000        12346.  " +
            "      99.000    "},
       {pile + " -1.0000    ", "", pile + " -10.000    ", ""},
       " -13.000    "},
  };
  for (const auto& r : rows) {
    korva::testing::RunDir dir(std::string("results_scratch_") + r.road);
    r.store();
    ResultFiles files;
    files.open();
    KPRTNOD = 0;
    for (int kind : {0, 1}) {
      r.write(kind, kind);
      const std::vector<std::string> envs = linesOf(korva::testing::RunDir::read("job.envs"));
      ASSERT_EQ(envs.size(), 8u) << r.road;
      const std::vector<std::string>& want = kind == 0 ? r.caseRows : r.envelopeRows;
      for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(envs[k].substr(0, want[k].empty() ? envs[k].size() : want[k].size()),
                  want[k].empty() ? envs[k] : want[k])
            << r.road << " row " << k + 1 << (kind ? " of the envelope" : " of the case");
      // The envelope's stress at the end of rows 2 and 4: the structural
      // minimum of the stress.
      if (kind == 1) {
        for (std::size_t k : {1u, 3u}) {
          EXPECT_EQ(envs[k].substr(envs[k].size() - r.stressEnd.size()), r.stressEnd)
              << r.road << " row " << k + 1 << " of the envelope";
        }
      }
    }
    files.close();
  }
}

// The stored results of one pile, each road's: the plane's single pile of
// twenty increments, the three-dimensional pile 1 of ten increments with its
// solution folded once.
void storeSpaceSolutionOfOnePile() {
  korvatest::setUpSpacePiles();
  NPILES = 1;
  sizePileTables(NPILES);
  NENVCAS = 1;
  korvatest::storeSpaceSolution(1.0);
}

// The pile-top and along-pile tables of the output results file by result
// set (0 case, 1 load-case envelope, 2 combination envelope, 3 none) and
// print level, with the node step of each (the combination envelopes need
// level 2 for the table along the pile); a step at or above the pile's
// increments prints the head and the tip, 0 the head alone. Every pile keeps
// its data block and its eight scratch records whatever the level.
TEST(ResultWriter, PrintLevelsOfEachResultSetChooseTheReportTables) {
  struct Road {
    const char* name;
    std::function<void()> store;
    std::function<void(int, int)> write;
    bool localAxes;  // the pile-top table has a block in the pile's own axes
  };
  const Road plane{"plane", korvatest::storePlanePile, ENVEWR2D, false};
  const Road space{"space", storeSpaceSolutionOfOnePile, ENVEWR, true};
  const struct {
    const Road& road;
    int kind, level, step;
    bool tops, along;
    int nodes;  // rows of the along-pile table
    const char* source;
  } rows[] = {
      {plane, 0, 0, 4, false, false, 0, "case, level 0"},
      {plane, 0, 1, 4, true, true, 6, "case, level 1, step 4 of 20"},
      {plane, 1, 0, 5, false, false, 0, "load-case envelope, level 0"},
      {plane, 1, 1, 5, true, true, 5, "load-case envelope, level 1, step 5 of 20"},
      {plane, 2, 0, 10, false, false, 0, "combination envelope, level 0"},
      {plane, 2, 1, 10, true, false, 0, "combination envelope, level 1: pile tops alone"},
      {plane, 2, 2, 10, true, true, 3, "combination envelope, level 2, step 10 of 20"},
      {plane, 3, 2, 10, false, false, 0, "no such result set"},
      {space, 0, 0, 5, false, false, 0, "case, level 0"},
      {space, 0, 1, 4, true, true, 3, "case, level 1, step 4: nodes 0, 4, 8"},
      {space, 0, 2, 0, true, true, 1, "case, level 2, step 0: the head alone"},
      {space, 1, 0, 5, false, false, 0, "load-case envelope, level 0"},
      {space, 1, 1, 5, true, true, 3, "load-case envelope, level 1, step 5"},
      {space, 2, 0, 5, false, false, 0, "combination envelope, level 0"},
      {space, 2, 1, 5, true, false, 0, "combination envelope, level 1: pile tops alone"},
      {space, 2, 2, 10, true, true, 2, "combination envelope, level 2, step 10: head and tip"},
      {space, 2, 3, 12, true, true, 2, "combination envelope, level 3, step 12: head and tip"},
      {space, 3, 2, 5, false, false, 0, "no such result set"},
  };
  for (const auto& r : rows) {
    korva::testing::RunDir dir(std::string("results_levels_") + r.road.name);
    const std::string what = std::string(r.road.name) + ", " + r.source;
    r.road.store();
    ICASE = 1;
    ICOMB = r.kind == 2 ? 1 : 0;
    KPRTNOD = IPLENVC = IPLENVM = r.level;
    KPRTSTP = IPNENVC = IPNENVM = r.step;
    ResultFiles files;
    files.open();
    r.road.write(r.kind, r.kind == 0 ? 0 : 2);
    const auto t = files.close();
    EXPECT_EQ(count(t[0], "* PILE TOP DISPLACEMENTS AND REACTIONS *"), r.tops ? 1 : 0) << what;
    if (r.road.localAxes) {
      EXPECT_EQ(count(t[0], "THE PILE COORDINATE SYSTEM (LOCAL AXES)"), r.tops ? 1 : 0) << what;
    }
    EXPECT_EQ(count(t[0], "* EFFECTS FOR LATERALLY LOADED PILE *"), r.along ? 1 : 0) << what;
    if (r.along) {
      const std::vector<std::string> out = linesOf(t[0]);
      const auto heading = std::find_if(out.begin(), out.end(), [](const std::string& l) {
        return l.rfind("   **********", 0) == 0;
      });
      ASSERT_NE(heading, out.end()) << what;
      EXPECT_EQ(out.end() - heading - 1, r.nodes) << what;
    }
    EXPECT_EQ(count(t[2], "* PILE GROUP *"), 1) << what;
    EXPECT_EQ(count(korva::testing::RunDir::read("job.envs"), "\n"), 8) << what;
  }
  ICASE = ICOMB = 0;
}

}  // namespace
