// Group reduction factors of closely spaced piles in the three-dimensional
// rigid-cap solution, whole runs through the entry point on the decks of
// space_deck.h: the factors given per direction (KRFMODE 2) following the
// direction of the cap's movement where it is resolved and the load's where
// it is not, under a torque, in one step as in steps; without a mode the
// rows' factors along Y in every direction; estimated from the sense of the
// movement in every iteration (KRFMODE 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "model/f32.h"
#include "model/input.h"
#include "model/working.h"
#include "support/example_deck.h"
#include "support/rundir.h"
#include "support/space_deck.h"
#include "support/space_run.h"

using namespace korva;
using korvatest::SpaceCase;
using korvatest::SpaceDeck;

using Reports = korvatest::SpaceReports;
using korvatest::capU;
using korvatest::count;
using korvatest::originForce;
using korvatest::runDeck;

// Twisted groups under 1.2E6 lbs down and a torque, with factors given per
// direction (0.8 along Y, 0.5 along Z). Under the torque alone the cap only
// twists, and its translation is the noise of the solution, whose direction
// turns from one iteration to the next: taken as the direction of the
// factors it made the twist cycle between those of the two axes, and steps
// of a quarter of the load stopped short (the twelve piles at 48 in: at
// 62.50 % with a torque of 2E6, none at 8E6). On nine piles in soft clay,
// whose centre pile hardly moves, that translation swings from side to side
// at up to 2E-5 of the cap's movement. A push along the diagonal moves the
// twelve piles' cap by 6.7E-7 of the movement a pound; the factors follow
// that translation (in the linear subgrade Y:Z = 4.233:3.907, 0.6787; in
// sand 0.6891) wherever it stands above the cap's tolerance of the
// movement, from a push of 1.49 lbs at 1E-5, and the load's diagonal
// (0.6671) below it: a push of 6.5E-5 lbs took the translation's factor
// there, and one of 1.58E-5 or 1.78E-5 lbs stopped in steps of a quarter
// (status 3) or stood at 0.6804 in one step, its translation at round-off's
// edge; a push of 6.5E-6 lbs the load's. At a tolerance of 1E-10, whose
// edge is the round-off's, the push of 1.58E-5 lbs puts the translation
// just above the edge with the load's factors and just below it with its
// own, and takes its own at both steps; that of 1.78E-5 lbs, whose one step
// passed the test on the corrections at 7 iterations on the factors 0.6804
// of a translation still turning back from the first corrections' swing, is
// solved on until the factors are those of its own translation. Each deck
// solves in one step and in steps of a quarter with the same factors and
// twist, and its pile-head forces balance the torque.
TEST(SpaceCap, TwistedGroupWithFactorsPerDirectionSolvesInStepsAsInOne) {
  const char* clay = "0.020 3.0 0.0 200.0 0 0 0 0 0";
  const char* sand = "0.035 0.0 34.0 90.0 0 0 0 0 0";
  const struct {
    int rows, columns;    // of the grid at 48 in
    int soil;             // the soil's code, 12 the linear subgrade
    const char* values;   // ... and its values, "" the subgrade's
    double torque, push;  // the push along Y and along Z
    const char* factor;   // of every pile
    double ratio;         // of the translations along Y and Z, 0 not checked
    double tolcap = 1.0E-5;
  } rows[] = {
      {3, 4, 12, "", 2.0E6, 0.0, "0.8000", 0.0},
      {3, 4, 12, "", 8.0E6, 0.0, "0.8000", 0.0},
      {3, 3, 1, clay, 8.0E6, 0.0, "0.8000", 0.0},
      {3, 4, 12, "", 8.0E6, 6.5, "0.6787", 4.233 / 3.907},
      {3, 4, 4, sand, 8.0E6, 6.5, "0.6891", 0.0},
      {3, 4, 12, "", 8.0E6, 1.5061, "0.6787", 4.233 / 3.907},
      {3, 4, 12, "", 8.0E6, 1.4765, "0.6671", 0.0},
      {3, 4, 12, "", 8.0E6, 6.5E-5, "0.6671", 0.0},
      {3, 4, 4, sand, 8.0E6, 6.5E-5, "0.6671", 0.0},
      {3, 4, 12, "", 8.0E6, 1.7831E-5, "0.6671", 0.0},
      {3, 4, 12, "", 8.0E6, 1.5834E-5, "0.6671", 0.0},
      {3, 4, 12, "", 8.0E6, 6.5E-6, "0.6671", 0.0},
      {3, 4, 12, "", 8.0E6, 1.5834E-5, "0.6787", 0.0, 1.0E-10},
      {3, 4, 12, "", 8.0E6, 1.7831E-5, "0.6787", 0.0, 1.0E-10},
  };
  for (const auto& row : rows) {
    double twist[2] = {};
    for (const int k : {0, 1}) {
      SpaceDeck deck;
      deck.heads = korvatest::grid(row.rows, row.columns, 48.0);
      deck.krfmode = 2;
      deck.factors = "0.8 1.0 0.5 1.0";
      deck.soil = row.soil;
      if (*row.values) deck.soilValues = row.values;
      SpaceCase c;
      c.load[0] = 1.2E6;
      c.load[1] = c.load[2] = row.push;
      c.load[3] = row.torque;
      c.tolcap = row.tolcap;
      c.tolpil = 1.0E-5;
      c.facinc = k == 0 ? 1.0 : 0.25;
      deck.cases.push_back(c);
      const Reports r = runDeck(deck, "twistedfactors");
      ASSERT_EQ(r.status, 0) << r.run;
      const std::string what = std::to_string(row.rows * row.columns) + " piles, soil " +
                               std::to_string(row.soil) + ", torque " + std::to_string(row.torque) +
                               ", push " + std::to_string(row.push) + ", FACINC " +
                               std::to_string(c.facinc) + ", TOLCAP " + std::to_string(row.tolcap);
      EXPECT_EQ(r.stat.find("    1 ANALYSIS COMPLETED"), r.stat.size() - 25) << what << "\n"
                                                                             << r.stat;
      for (const char* pile : {"                1", "                9"})
        EXPECT_NE(
            r.out.find("\n" + std::string(pile) + "           " + row.factor + "       1.0000 \n"),
            std::string::npos)
            << what << ", pile " << pile;
      if (row.ratio > 0.0) {
        EXPECT_NEAR(capU(2) / capU(3), row.ratio, 1.0E-3) << what;
      }
      twist[k] = capU(4);
      double F[6];
      originForce(F);
      EXPECT_NEAR(F[3], row.torque, 1.0E-5 * row.torque) << what;
    }
    EXPECT_NEAR(twist[1], twist[0], 1.0E-5 * twist[0]) << row.torque << " " << row.push;
  }
}

// The space example with factors given per direction that differ between
// its rows of piles (0.8 and 0.5 on one, 0.6 and 0.9 on the other) and a
// torque of 400 kN m in its first case. In the first step of a tenth of the
// combination's load the translation, some 5 % of the cap's movement, swings
// from one iteration to the next between the directions that the two rows'
// factors give, and comes back; a translation so clear of the noise that
// turns back and forth takes the load's direction for the rest of the
// attempt, so the combination solves in steps with the answer of its whole
// load in one step.
TEST(SpaceCap, FactorsPerDirectionThatTurnTheCapBackAndForthSolveInSteps) {
  using korva::testing::editDeck;
  std::string deck = korva::testing::exampleDeck("space");
  deck = editDeck(deck, "2 3 0 0 0 0 0 0 0", "2 3 0 0 0 0 0 2 0");
  deck = editDeck(deck, "2000.0 150.0 0.0 80.0 0.0 0.0", "2000.0 0.0 0.0 0.0 0.0 400.0");
  for (const char* f : {"0.8 1.0 0.5 1.0", "0.8 1.0 0.5 1.0", "0.6 0.9 0.9 1.0", "0.6 0.9 0.9 1.0"})
    deck = editDeck(deck, "0.0 0.0 1.0 1.0 1.0 1.0 1.0", std::string("0.0 0.0 ") + f + " 1.0");
  std::string combination[2];
  for (const int k : {0, 1}) {
    std::string d = deck;
    if (k == 1)
      for (int n = 0; n < 3; ++n) d = editDeck(d, "1.0E-5 1.0E-6 1.0 0.1", "1.0E-5 1.0E-6 0.1 0.1");
    const korva::testing::RunReports r = korva::testing::runWhole(d, "factorcycle");
    ASSERT_EQ(r.status, 0) << r["run"];
    EXPECT_EQ(count(r["stat"], "    1 ANALYSIS COMPLETED"), 3) << k << "\n" << r["stat"];
    const std::string& out = r["out"];
    const std::size_t at = out.rfind("HORIZONTAL Z, M\n");
    ASSERT_NE(at, std::string::npos);
    combination[k] = out.substr(at, out.find("NUMBER OF GLOBAL", at) - at);
  }
  EXPECT_EQ(combination[1], combination[0]);
}

// The rows' own reduction factors (0.7 along Y, 0.6 along Z) on four piles
// pushed along Z and twisted. Without a mode (KRFMODE 0) the factors for
// movement along Y act whatever the direction, as given, and no factor table
// is printed: the cap moves as with 0.7 along both under KRFMODE 2. Under
// KRFMODE 2 the direction of the movement weighs the two: along Z the
// factors along Z, as with 0.6 along both.
TEST(SpaceCap, RowsOwnFactorsActAlongYWithoutModeAndByTheMovementWithModeTwo) {
  const struct {
    int mode;
    const char* factors;
  } runs[] = {{0, "0.7 1.0 0.6 1.0"},
              {2, "0.7 1.0 0.7 1.0"},
              {2, "0.7 1.0 0.6 1.0"},
              {2, "0.6 1.0 0.6 1.0"}};
  double u[4][6] = {};
  for (int k = 0; k < 4; ++k) {
    SpaceDeck deck;
    deck.heads = korvatest::grid(2, 2, 48.0);
    deck.krfmode = runs[k].mode;
    deck.factors = runs[k].factors;
    SpaceCase c;
    c.load[0] = 2.0E5;
    c.load[2] = 2.0E4;
    c.load[3] = 1.0E6;
    deck.cases.push_back(c);
    const Reports r = runDeck(deck, "rowfactors");
    ASSERT_EQ(r.status, 0) << r.run;
    EXPECT_EQ(r.out.find("REDUCTION FACTORS") != std::string::npos, runs[k].mode != 0) << k;
    for (int j = 0; j < 6; ++j) u[k][j] = capU(j + 1);
  }
  for (int j = 0; j < 6; ++j) {
    const double scale = std::max(std::fabs(u[0][2]), std::fabs(u[0][3]) * 48.0);
    EXPECT_NEAR(u[0][j], u[1][j], 1.0E-9 * scale) << "mode 0 against 0.7 along both, " << j;
    EXPECT_NEAR(u[2][j], u[3][j], 1.0E-9 * scale) << "mode 2 along Z against 0.6 along both, " << j;
  }
  EXPECT_GT(u[2][2], 1.05 * u[0][2]) << "0.6 against 0.7 along Z";
}

// Group reduction factors combined for the direction of the cap movement:
// given for movement along Y (0.8, y 1.2) and along Z (0.6, y 1.0), a push
// along Y alone keeps the Y factors (mode 2); estimated by the echo for a
// direction given as (0, 0) (mode 3), the diagonal: pile 2, 0.6230 along Y
// and 0.8661 along Z in TABLE K of the echo, gets sqrt((0.6230^2 +
// 0.8661^2) / 2) = 0.7544. The table of the factors used follows Table L's
// heading of the mode, on the output results and summary files.
TEST(SpaceCap, ReductionFactorsFollowTheDirectionOfMovement) {
  struct Row {
    int mode;
    const char* row2;
    const char* heading;
  } rows[] = {{2, "           0.8000       1.2000 ", "ESTIMATED USING MOVEMENT IN THE DIRECTION"},
              {3, "           0.7544       1.0000 ", "USING A PREDEFINED MOVEMENT"}};
  for (const Row& row : rows) {
    SpaceDeck deck;
    deck.heads = korvatest::grid(2, 2, 48.0);
    deck.krfmode = row.mode;
    deck.rfdir[0] = deck.rfdir[1] = 0.0;
    deck.factors = "0.8 1.2 0.6 1.0";
    SpaceCase c;
    c.load[0] = 2.0E5;
    c.load[1] = 2.0E4;
    deck.cases.push_back(c);
    const Reports r = runDeck(deck, "redfac");
    ASSERT_EQ(r.status, 0) << r.run;
    EXPECT_NE(r.out.find(row.heading), std::string::npos) << row.mode;
    const std::string line = "\n                2" + std::string(row.row2) + "\n";
    EXPECT_NE(r.out.find(line), std::string::npos) << row.mode << "\n" << r.out;
    EXPECT_NE(r.sum.find(line), std::string::npos) << row.mode;
  }
}

// Group reduction factors estimated in every iteration from the sense of
// the cap movement (mode 1), for piles 16 in across: piles 1 and 2 in line
// along Y, 3 diameters apart; piles 3 and 4, 9 diameters away, in line along
// Z, 2 diameters apart. Moving along -Y pile 1 leads pile 2 (0.70 x 3^0.26
// against 0.48 x 3^0.38) and the pair 3, 4 stands side by side (0.64 x
// 2^0.34); moving along +Z pile 4 leads pile 3 and the pair 1, 2 stands
// side by side. The other sense swaps the leading and trailing factors.
// The echo estimates the factors from the first case's load: a second case
// pushed the other way, and a case whose vertical load tilts the cap so
// that it moves along +Y under a push along -Y, get theirs only from the
// iterations. The combined factors follow the direction of the cap's
// horizontal movement (read from Table L of the last case).
TEST(SpaceCap, ReductionFactorsFollowTheSenseOfTheCapMovementInEveryIteration) {
  const auto side = [](double b) { return std::min(1.0, f32(0.64) * std::pow(b, f32(0.34))); };
  const auto lead = [](double a) { return std::min(1.0, f32(0.70) * std::pow(a, f32(0.26))); };
  const auto trail = [](double a) { return std::min(1.0, f32(0.48) * std::pow(a, f32(0.38))); };
  struct Row {
    std::vector<std::array<double, 3>> loads;  // vertical, along Y, along Z, case by case
    double sy, sz;                             // sense of the last case's movement
  };
  const Row rows[] = {
      {{{0.0, 2.0E4, -3.0E4}, {0.0, -2.0E4, 3.0E4}}, -1.0, 1.0},
      {{{0.0, -2.0E4, 3.0E4}, {0.0, 2.0E4, -3.0E4}}, 1.0, -1.0},
      {{{4.0E5, -2.0E4, 3.0E4}}, 1.0, 1.0},
  };
  for (const Row& row : rows) {
    SpaceDeck deck;
    deck.heads = {{0.0, 0.0}, {48.0, 0.0}, {-144.0, 0.0}, {-144.0, 32.0}};
    deck.krfmode = 1;
    for (const auto& l : row.loads) {
      SpaceCase c;
      for (int k = 0; k < 3; ++k) c.load[k] = l[k];
      deck.cases.push_back(c);
    }
    const Reports r = runDeck(deck, "redfac1");
    ASSERT_EQ(r.status, 0) << r.run;
    const std::string head = "HORIZONTAL Z,IN\n";
    const size_t at = r.out.rfind(head);
    ASSERT_NE(at, std::string::npos);
    double ux = 0.0, uy = 0.0, uz = 0.0;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at + head.size(), "%lf %lf %lf", &ux, &uy, &uz), 3);
    ASSERT_GT(uy * row.sy, 0.0) << r.out;
    ASSERT_GT(uz * row.sz, 0.0) << r.out;
    const double py[4] = {row.sy < 0.0 ? lead(3) : trail(3), row.sy < 0.0 ? trail(3) : lead(3),
                          side(2), side(2)};
    const double pz[4] = {side(3), side(3), row.sz > 0.0 ? trail(2) : lead(2),
                          row.sz > 0.0 ? lead(2) : trail(2)};
    const double n = std::hypot(uy, uz), a = std::fabs(uy) / n, b = std::fabs(uz) / n;
    for (int p = 1; p <= 4; ++p) {
      EXPECT_NEAR(PFACY(p), py[p - 1], 1.0E-12) << row.sy << " pile " << p;
      EXPECT_NEAR(PFACZ(p), pz[p - 1], 1.0E-12) << row.sy << " pile " << p;
      EXPECT_EQ(YFACY(p), 1.0);
      EXPECT_EQ(YFACZ(p), 1.0);
      EXPECT_NEAR(PFAC(p), std::hypot(a * py[p - 1], b * pz[p - 1]), 1.0E-5)
          << row.sy << " pile " << p;
      EXPECT_DOUBLE_EQ(YFAC(p), 1.0);
    }
  }
}
