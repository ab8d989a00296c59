// Plate runs from the run list: the reports of a small plate, the load
// levels of the stepping, halved increments, and the end of a run.
#include "plate/planal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plate/plate_run.h"

using namespace korva;
using namespace korva::platefix;

namespace {

// "   STEP =    n   TIME =  t" lines of a listing: the load levels reported.
std::vector<double> reportedLevels(const std::string& listing) {
  std::vector<double> t;
  for (const std::string& l : lines(listing))
    if (l.rfind("   STEP =", 0) == 0) t.push_back(std::stod(l.substr(23)));
  return t;
}

TEST(PlateRun, SmallPlateReportsAsGolden) {
  // Golden files: listing, step results and convergence log of the square
  // plate on its four corners (squareDeck). By hand: by symmetry and
  // equilibrium each corner carries a quarter of the load, the Z reaction
  // -125 at level 0.5 and -250 at 1.0; the four midsides deflect alike, the
  // corners not at all; every reaction other than Z at a corner is 0; a
  // linear plate converges at its second iteration of each step.
  PlateRunDir run("plsquare");
  run.writeDeck(squareDeck().text());
  const PlateOutcome o = PLANAL();
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.level, 1.0);
  const std::string listing = PlateRunDir::read(listingName());
  const std::string steps = PlateRunDir::read(stepsName());
  const std::string log = PlateRunDir::read(logName());
  korva::testing::compareGolden(listing, "plate", "square.plst");
  korva::testing::compareGolden(steps, "plate", "square.pstp");
  korva::testing::compareGolden(log, "plate", "square.plog");

  EXPECT_EQ(reportedLevels(listing), (std::vector<double>{0.5, 1.0}));
  const auto l = lines(listing);
  int reactions = 0;
  for (std::size_t k = 0; k < l.size(); ++k) {
    if (l[k] != "      REACTIONS") continue;
    const double want = reactions == 0 ? -125.0 : -250.0;
    for (int n = 1; n <= 8; ++n) {
      const std::string& row = l[k + 2 + n];
      const bool corner = n == 1 || n == 3 || n == 6 || n == 8;
      EXPECT_NEAR(std::stod(row.substr(38, 14)), corner ? want : 0.0, 1.0E-9) << row;
      for (int d : {1, 2, 4, 5, 6}) EXPECT_EQ(std::stod(row.substr(10 + 14 * (d - 1), 14)), 0.0);
    }
    ++reactions;
  }
  EXPECT_EQ(reactions, 2);
  const auto rows = lastStep(steps);
  ASSERT_EQ(rows.size(), 8u);
  for (int n : {2, 4, 5, 7}) EXPECT_EQ(rows[n - 1].v[2], rows[1].v[2]);
  for (int n : {1, 3, 6, 8}) EXPECT_EQ(rows[n - 1].v[2], 0.0);
  EXPECT_EQ(lines(steps).back(), "END_STEP_DATA");
  int iterLines = 0;
  for (const std::string& s : lines(log)) iterLines += s.rfind("ITER =", 0) == 0;
  EXPECT_EQ(iterLines, 4);
}

TEST(PlateRun, LoadLevelsRiseByTheIncrementAndEndOnTheFinalLevel) {
  // Source: the stepping rules; the last step is cut to TEND and never
  // repeated; a first level beyond TEND runs no step and leaves the step
  // results with their end record only.
  struct Case {
    const char* step;
    std::vector<double> levels;
  };
  const Case cases[] = {
      {"    0.3000    0.0000    1.0000    0.1000        10  0.10000E-03", {0.3, 0.6, 0.9, 1.0}},
      {"    0.4000    0.0000    1.0000    0.1000        10  0.10000E-03", {0.4, 0.8, 1.0}},
      {"    1.0000    0.0000    1.0000    0.1000        10  0.10000E-03", {1.0}},
      {"    1.5000    0.0000    1.0000    0.1000        10  0.10000E-03", {}},
  };
  for (const Case& c : cases) {
    PlateRunDir run("pllevels");
    DeckText d = squareDeck();
    d.step = c.step;
    run.writeDeck(d.text());
    const PlateOutcome o = PLANAL();
    EXPECT_EQ(o.status, 0);
    const auto got = reportedLevels(PlateRunDir::read(listingName()));
    ASSERT_EQ(got.size(), c.levels.size()) << c.step;
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.levels[k], 1.0E-12);
    if (c.levels.empty()) {
      EXPECT_EQ(PlateRunDir::read(stepsName()), "END_STEP_DATA\n");
    }
  }
}

TEST(PlateRun, RetryLevelHalvesFromTheLastConvergedLevel) {
  struct Case {
    double tconv, failed, dt, dtmin;
    bool ok;
    double level, newDt;
    const char* source;
  };
  const Case cases[] = {
      {0.3, 0.6, 0.3, 0.1, true, 0.45, 0.15, "the Part's example: halfway back"},
      {0.9, 1.0, 0.3, 0.01, true, 0.975, 0.075, "failed at the level cut to TEND"},
      {0.0, 0.5, 0.5, 0.25, true, 0.25, 0.25, "a halved increment equal to DTMIN is used"},
      {0.0, 0.5, 0.5, 0.3, false, 0.0, 0.5, "below DTMIN: no retry"},
  };
  for (const Case& c : cases) {
    double level = -1.0, dt = c.dt;
    EXPECT_EQ(retryLevel(c.tconv, c.failed, c.dtmin, 1.0, level, dt), c.ok) << c.source;
    if (!c.ok) continue;
    EXPECT_NEAR(level, c.level, 1.0E-15) << c.source;
    EXPECT_EQ(dt, c.newDt) << c.source;
    EXPECT_GT(level, c.tconv) << c.source;
  }
}

}  // namespace
