// Stiffness estimation in the three-dimensional cap solution, whole runs
// through the entry point on the decks of space_deck.h: four vertical piles
// under a vertical load whose axial curve ends in a plateau at 1.0E5 lbs per
// pile, so that a level beyond the group's capacity converges its first
// load steps and then fails. Such a level still writes its records and the
// levels after it are read in step; a level stopped short of its load pairs
// the displacement with the load it carried; a trial of the target search
// that fails folds nothing into the envelopes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model/envelope.h"
#include "support/rundir.h"
#include "support/space_deck.h"
#include "support/textfile.h"

using namespace korva;
using korvatest::SpaceCase;
using korvatest::SpaceDeck;

namespace {

using Reports = korva::testing::RunReports;

Reports runDeck(const SpaceDeck& deck, const std::string& tag) {
  return korva::testing::runWhole(deck.text(), "est3d_" + tag);
}

using korva::testing::count;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

std::vector<double> numbers(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line);
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// Four piles on a 2 x 2 grid, 1.0E6 lbs/in up to 0.1 in, then a plateau at
// 1.0E5 lbs (flat: a tangent without vertical stiffness; rising by 1 %: the
// Newton step overshoots the curve's end) and a case of 2.0E5 lbs down in
// load steps of a quarter.
SpaceDeck capacityDeck(bool flat) {
  SpaceDeck d;
  d.heads = korvatest::grid(2, 2, 48.0);
  d.ninc = 10;
  d.axial = {
      {-2.0, -1.0E5}, {-0.1, -1.0E5}, {0.0, 0.0}, {0.1, 1.0E5}, {2.0, flat ? 1.0E5 : 1.01E5}};
  SpaceCase c;
  c.load[0] = 2.0E5;
  c.facinc = 0.25;
  c.facmin = 0.1;
  c.iprint = 0;
  d.cases = {c};
  return d;
}

// Rows of the stiffness table of level N ("N:" line, then the diagonal and
// six rows) on the results data file, after the table title.
std::vector<std::string> levelTable(const std::string& ptab, int N) {
  const std::vector<std::string> v =
      lines(ptab.substr(ptab.find("* PILE CAP STIFFNESS ESTIMATION *")));
  const std::string head = "       N:" + std::string(5 - std::to_string(N).size(), ' ') +
                           std::to_string(N) + "  FACTOR :";
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].rfind(head, 0) == 0)
      return std::vector<std::string>(v.begin() + i + 1, v.begin() + i + 8);
  return {};
}

}  // namespace

// Level 2 of three (3.4 times the load: 1.7 times the capacity) converges
// its steps at a quarter and half of its load and then meets a tangent
// without vertical stiffness; the halved steps fail too. The level writes
// the failure records (unit vector, negative records), and the stiffness
// tables of levels 1 and 3 are those of the same levels run without it.
TEST(SpaceCapEstimation, LevelThatFailsAfterConvergedStepsKeepsTheLevelsInStep) {
  SpaceDeck with = capacityDeck(true);
  with.cases[0].kfstif = 5;
  with.cases[0].opt3 = 1;
  with.cases[0].stf = {0.5, 3.4, 1.0};
  SpaceDeck without = capacityDeck(true);
  without.cases[0].kfstif = 5;
  without.cases[0].opt3 = 1;
  without.cases[0].stf = {0.5, 1.0};
  const Reports a = runDeck(with, "fail3");
  const Reports b = runDeck(without, "fail2");
  ASSERT_EQ(a.status, 0) << a["run"];
  ASSERT_EQ(b.status, 0) << b["run"];
  EXPECT_NE(a["stat"].find("      DOF :     1 POINT :     2\n    7 SINGULAR STIFFNESS MATRIX \n"),
            std::string::npos)
      << a["stat"];
  // Two load steps converged before the level failed.
  EXPECT_NE(a["run"].find("     STEP     3, TCUR     0.7500, DTCUR     0.2500"), std::string::npos);
  // Three records per DOF on the flexibility file (DOF 2-6 skipped), the
  // failed level's the unit vector of DOF 1.
  const std::vector<std::string> f = lines(a["stf1"]);
  ASSERT_EQ(f.size(), 18u) << a["stf1"];
  EXPECT_EQ(numbers(f[1]), (std::vector<double>{2, 1, 0, 0, 0, 0, 0}));
  const std::vector<std::string> w = lines(a["stf2"]);
  ASSERT_EQ(w.size(), 6u) << a["stf2"];
  EXPECT_EQ(numbers(w[2]), (std::vector<double>{-2, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(numbers(w[3]), (std::vector<double>{-2, 0, 0, 0, 0, 0, 0}));
  EXPECT_NE(a["out"].find("         2     NO CONVERGENCE ON PILE CAP"), std::string::npos);
  // The tables of the levels around the failed one.
  const std::vector<std::string> a1 = levelTable(a["ptab"], 1), a3 = levelTable(a["ptab"], 3);
  ASSERT_EQ(a1.size(), 7u) << a["ptab"];
  EXPECT_EQ(a1, levelTable(b["ptab"], 1));
  EXPECT_EQ(a3, levelTable(b["ptab"], 2));
  // K11 of the linear part: four axial springs of 1.0E6 lbs/in.
  EXPECT_NEAR(numbers(a3[0])[0], 4.0E6, 1.0);
  // The failed level's placeholder is warned.
  EXPECT_EQ(count(a["out"], "     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K11, K22"), 1);
}

// With the plateau rising the Newton step of the third load step runs past
// the curve's end (piles warned in bearing), the halved step too: the level
// ends at half its load. Its records pair the displacement of that state
// with the load it carried, and its status line gives the percentage.
TEST(SpaceCapEstimation, LevelStoppedShortPairsTheDisplacementWithItsLoad) {
  SpaceDeck d = capacityDeck(false);
  d.cases[0].kfstif = 5;
  d.cases[0].stf = {3.4};
  const Reports r = runDeck(d, "short");
  ASSERT_EQ(r.status, 0) << r["run"];
  EXPECT_NE(r["stat"].find("      DOF :     1 POINT :     1\n    2 SOLUTION AT    50.00 % OF THE "
                           "TOTAL LOAD\n"),
            std::string::npos)
      << r["stat"];
  EXPECT_NE(r["out"].find("SOME PILES, MAY FAIL IN BEARING!"), std::string::npos);
  // Half of 6.8E5 lbs on four piles: 8.5E4 lbs each, 0.085 in down.
  const std::vector<std::string> w = lines(r["stf2"]);
  ASSERT_EQ(w.size(), 2u) << r["stf2"];
  const std::vector<double> rec = numbers(w[0]), per = numbers(w[1]);
  ASSERT_EQ(rec.size(), 8u);
  EXPECT_EQ(rec[0], 1.0);
  EXPECT_EQ(rec[1], 3.4E5);
  EXPECT_NEAR(rec[2], 0.085, 1.0E-8);
  EXPECT_NEAR(per[1], 0.085 / 3.4E5, 1.0E-14);
}

// Target search on the vertical displacement of 0.5 in: the case's first
// trial (zero load) misses, the second (the level's 6.8E5 lbs) runs past
// the piles' capacity and is warned: the level fails ("-1" line), its
// results are printed but not folded. The envelopes hold the analysis under
// the total load alone.
TEST(SpaceCapEstimation, FailedTrialOfTheSearchDoesNotFoldIntoTheEnvelopes) {
  SpaceDeck d = capacityDeck(false);
  d.cases[0].kfstif = 12;
  d.cases[0].iprint = 1;
  // One level, the target method on component 1 (0.5 in), 1 %, 4 trials.
  d.cases[0].stf = {3.4, 1, 1, 0.5, 0, 0, 0, 0, 0, 1.0, 4, 0, 0};
  const Reports r = runDeck(d, "trial");
  ASSERT_EQ(r.status, 0) << r["run"];
  EXPECT_NE(r["stat"].find("      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000\n"
                           "    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD\n"),
            std::string::npos)
      << r["stat"];
  EXPECT_NE(r["ptab"].find("       -1   N:    1  FACTOR :    3.4000\n"), std::string::npos);
  EXPECT_EQ(count(r["out"], "* TABLE L *"), 2);
  // Only the total load folded: 2.0E5 lbs, 0.05 in down, in both records.
  EXPECT_EQ(NENVCAS, 2);
  EXPECT_EQ(ENVMIN.ENVCAPL(1), 2.0E5);
  EXPECT_EQ(ENVMAX.ENVCAPL(1), 2.0E5);
  EXPECT_NEAR(ENVMIN.ENVCAPD(1), 0.05, 1.0E-9);
  EXPECT_EQ(ENVMAX.ENVCAPD(1), ENVMIN.ENVCAPD(1));
  EXPECT_EQ(ENVMAX.ENVTOP1(1, 7), ENVMIN.ENVTOP1(1, 7));
}
