// A pile group loaded past its axial capacity, whole runs. Twelve 610 mm
// pipes 22 m long in sand (generated load-settlement curve ending at
// 0.0586 m and 2,328 kN), three rows of four under the cap, the front row
// battered 1H:4V toward -Y and the back row toward +Y (decks
// battered_group.dat, three-dimensional, and battered_plane.dat, the same
// rows in the plane). Case 1, 20 MN down, lies within the capacity of the
// group and is solved under its whole load. Case 2, 28 MN down, asks more
// of every pile than the end of its curve: past it a pile carries no axial
// force, and a cap that moves on until the battered piles hold the load in
// bending (some 50 m down) is no solution. The steps stop at the furthest
// load at which no pile is past its curve, the case reports that load with
// status line 2 and the warning that names the piles, and the host counts
// it as not solved. The golden files hold the three-dimensional reports;
// with every pile vertical the group has no such state, and the steps stop
// as they always did, at 98.44 % of the load (12 x 2,328 kN = 27.9 MN).
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/example_deck.h"
#include "support/golden.h"
#include "support/rundir.h"

using korva::testing::compareGolden;
using korva::testing::editDeck;
using korva::testing::exampleDeck;
using korva::testing::maskRunStamps;
using korva::testing::onThreads;
using korva::testing::RunReports;
using korva::testing::runWhole;
using korva::testing::testDeck;

namespace {

// The last coded line of case n in the computation status file.
std::string caseStatus(const std::string& stat, int n) {
  char head[32];
  std::snprintf(head, sizeof head, "LOAD CASE : %5d\n", n);
  const std::size_t at = stat.find(head);
  if (at == std::string::npos) return "";
  const std::size_t next = stat.find("LOAD CASE :", at + 1);
  const std::string block = stat.substr(at, next == std::string::npos ? next : next - at);
  const std::size_t end = block.rfind('\n', block.size() - 2);
  return block.substr(end + 1);
}

}  // namespace

TEST(AxialCapacity, BatteredGroupPastItsCapacityStopsAtTheLastLoadItCarries) {
  const RunReports r = runWhole(testDeck("cap", "battered_group.dat"), "axcap3d");
  ASSERT_EQ(r.status, 0) << r["run"];
  EXPECT_EQ(caseStatus(r["stat"], 1), "    1 ANALYSIS COMPLETED\n");
  const std::string partial = caseStatus(r["stat"], 2);
  EXPECT_EQ(partial.rfind("    2 SOLUTION AT ", 0), 0u) << partial;
  for (const char* report : {"out", "run"}) {
    const std::string& t = r[report];
    EXPECT_NE(t.find("     ** WARNING **  THE LOAD EXCEEDS THE AXIAL CAPACITY OF THE PILE GROUP\n"),
              std::string::npos)
        << report;
    EXPECT_NE(t.find("PILES REACHED THE END OF THEIR AXIAL LOAD-DISPLACEMENT CURVE\n"),
              std::string::npos)
        << report;
    EXPECT_NE(t.find("IN BEARING :"), std::string::npos) << report;
    // The refused state is no failure of the Newton iteration.
    EXPECT_EQ(t.find("DOES NOT CONVERGE"), std::string::npos) << report;
  }
  for (const char* report : {"out", "stat", "sum"})
    compareGolden(maskRunStamps(r[report]), "cap", std::string("battered_group.") + report);

  // The reports do not depend on the thread count.
  const RunReports one = runWhole(onThreads(testDeck("cap", "battered_group.dat"), 1), "axcap3d_1");
  const RunReports eight =
      runWhole(onThreads(testDeck("cap", "battered_group.dat"), 8), "axcap3d_8");
  for (const char* report : {"out", "stat", "sum"})
    EXPECT_EQ(maskRunStamps(one[report]), maskRunStamps(eight[report])) << report;
}

TEST(AxialCapacity, PlaneBatteredGroupPastItsCapacityStopsAtTheLastLoadItCarries) {
  const RunReports r = runWhole(testDeck("cap", "battered_plane.dat"), "axcap2d");
  ASSERT_EQ(r.status, 0) << r["run"];
  EXPECT_EQ(caseStatus(r["stat"], 1), "    1 ANALYSIS COMPLETED\n");
  const std::string partial = caseStatus(r["stat"], 2);
  EXPECT_EQ(partial.rfind("    2 SOLUTION AT ", 0), 0u) << partial;
  EXPECT_NE(r["out"].find("PILES REACHED THE END OF THEIR LOAD-SETTLEMENT CURVE\n"),
            std::string::npos);
  EXPECT_NE(r["run"].find("THE LOAD EXCEEDS THE AXIAL CAPACITY OF THE PILE GROUP"),
            std::string::npos);
}

// Every pile vertical: the steps past the capacity do not converge at all,
// and the case stops where it always did, at 98.44 % of the load. Its last
// step, at the full load, ran every pile past the end of its curve: the
// capacity warning names them as that step's. The pile warnings of that
// step (movements of the order of 1E31 m, twists far past the torque curve
// under a load with no torque) are no state of the piles and would name a
// failure in torsion that the ending does not: one line says that the step
// did not converge and that the failure is named below, in their place.
TEST(AxialCapacity, VerticalGroupPastItsCapacityNamesThePilesOfTheStepThatDidNotConverge) {
  std::string text = testDeck("cap", "battered_group.dat");
  for (std::size_t at = text.find(" 75.9638 "); at != std::string::npos;
       at = text.find(" 75.9638 ", at))
    text.replace(at, 9, " 90.0 ");
  const RunReports r = runWhole(text, "axcapvert");
  ASSERT_EQ(r.status, 0) << r["run"];
  EXPECT_EQ(caseStatus(r["stat"], 1), "    1 ANALYSIS COMPLETED\n");
  EXPECT_EQ(caseStatus(r["stat"], 2), "    2 SOLUTION AT    98.44 % OF THE TOTAL LOAD\n");
  for (const char* report : {"out", "run"}) {
    const std::string& t = r[report];
    EXPECT_NE(t.find("     ** WARNING **  THE LAST STEP TRIED, AT   100.00% OF THE LOAD, DID NOT "
                     "CONVERGE: THE FAILURE IS NAMED BELOW\n\n\n"
                     "     ** WARNING **  THE LOAD EXCEEDS THE AXIAL CAPACITY OF THE PILE GROUP\n"
                     "                    AT   100.00% OF THE LOAD, PILES WENT PAST THE END OF "
                     "THEIR AXIAL LOAD-DISPLACEMENT CURVE\n"
                     "                    AND THE PILE CAP DID NOT CONVERGE\n"
                     "                    IN BEARING :    1    2    3    4    5    6    7    8    9"
                     "   10   11   12\n"
                     "                    NO LOAD AT WHICH A PILE IS PAST ITS CURVE IS TAKEN AS A "
                     "SOLUTION\n"),
              std::string::npos)
        << report;
    for (const char* gone : {"APPARENT FAILURE", "MAY FAIL", "THE PILE WARNINGS THAT FOLLOW"})
      EXPECT_EQ(t.find(gone), std::string::npos) << report << ": " << gone;
  }
  // The case within the capacity says nothing of it.
  const std::string& out = r["out"];
  EXPECT_EQ(out.substr(0, out.find("LOAD CASE :     2")).find("WARNING"), std::string::npos);
}

// The pile warnings of the last step tried against the warning of the
// group's axial capacity, whole runs. The space example's four pipes, one
// case (generated curves from -0.0544 to 0.0549 m, torque curves to
// 0.199 rad):
// - a pier pushed down by 20,000 kN in steps of a tenth stops at 26.25 %,
//   every pile named in bearing; its last step tried, at 27.50 %, diverged
//   to pull-outs and twists of every pile under a load with no torque;
// - a footing pulled up by 6,000 kN stops at 79.69 %, every pile named in
//   pull-out, after seven singular tangents; its last step tried, at
//   81.25 %, diverged to bearing and twists.
// Their pile warnings give way to the one line. The plane plot deck's
// combination (tests/soil) stops at 75 %: its step tried at 87.50 % left
// piles 1 and 2 past the last point of their curves, the two piles the
// capacity warning names in bearing, and those records stand, labelled.
TEST(AxialCapacity, WarningsOfADivergedStepNeverContradictTheCapacityEnding) {
  // The example with one case of the load given (V, HY, MZ, HZ, MY, MX, kN
  // and kN-m), stepped by FACINC, and no combination.
  const std::string space = exampleDeck("space");
  const auto oneCase = [&space](const std::string& load, const std::string& facinc) {
    return space.substr(0, space.find("* LOAD CASES")) +
           "* LOAD CASES\n1 0 0 0 0\n0 0 0 1 100 100 100\n1.0E-5 1.0E-6 " + facinc +
           " 0.01\nOne case\n1 0 0 0 0 0 0 0\n2 1 1.0 0 0.0 0.0 0 0\n0\n" +
           "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n1\n" + load +
           " 0.0 0.0 0.0\n0\n0\n* LOAD COMBINATIONS\n0 0 0 0 0\n" +
           space.substr(space.find("* DISTRIBUTED-LOAD SETS"));
  };
  const std::string pier = oneCase("20000.0 0.0 0.0 0.0 0.0 0.0", "0.1");
  const std::string footing = oneCase("-6000.0 0.0 0.0 0.0 0.0 0.0", "1.0");
  const struct Row {
    const char* tag;
    std::string deck;
    const char *status, *tried, *bearing, *pullOut;
    bool kept;
  } rows[] = {
      {"warnpier", pier, "    2 SOLUTION AT    26.25 % OF THE TOTAL LOAD\n", "   27.50",
       "    1    2    3    4\n", "", false},
      {"warnfooting", footing, "    2 SOLUTION AT    79.69 % OF THE TOTAL LOAD\n", "   81.25", "",
       "    1    2    3    4\n", false},
      {"warnplot", testDeck("soil", "plot_plane.dat"),
       "    2 SOLUTION AT    75.00 % OF THE TOTAL LOAD\n", "   87.50", "    1    2\n", "", true},
  };
  for (const Row& row : rows) {
    const RunReports r = runWhole(row.deck, row.tag);
    ASSERT_EQ(r.status, 0) << r["run"];
    EXPECT_NE(r["stat"].find(row.status), std::string::npos) << row.tag;
    for (const char* report : {"out", "run"}) {
      const std::string& t = r[report];
      const std::size_t block = t.find("THE LOAD EXCEEDS THE AXIAL CAPACITY OF THE PILE GROUP\n");
      ASSERT_NE(block, std::string::npos) << row.tag << " " << report;
      const std::string ending = t.substr(block, t.find("NO LOAD AT WHICH", block) - block);
      const std::string named = std::string(*row.bearing ? "IN BEARING :" : "IN PULL OUT:") +
                                (*row.bearing ? row.bearing : row.pullOut);
      EXPECT_NE(ending.find(named), std::string::npos) << row.tag << " " << report << ending;
      const std::string warnings = t.substr(0, block);
      const std::string line = std::string("     ** WARNING **  THE LAST STEP TRIED, AT ") +
                               row.tried +
                               "% OF THE LOAD, DID NOT CONVERGE: THE FAILURE IS NAMED BELOW\n";
      EXPECT_EQ(warnings.find(line) != std::string::npos, !row.kept) << row.tag << " " << report;
      // No word of the other mechanism, nor of a twist, before the ending.
      const char* other = *row.bearing ? "PULL OUT" : "BEARING";
      EXPECT_EQ(warnings.find(other), std::string::npos) << row.tag << " " << report;
      EXPECT_EQ(warnings.find("TORSION"), std::string::npos) << row.tag << " " << report;
      EXPECT_EQ(warnings.find("MAY FAIL IN") != std::string::npos, row.kept)
          << row.tag << " " << report;
      for (const char* pile : {"APPARENT FAILURE IN BEARING       PILE GROUP    1",
                               "APPARENT FAILURE IN BEARING       PILE GROUP    2"}) {
        EXPECT_EQ(warnings.find(pile) != std::string::npos, row.kept) << row.tag << " " << report;
      }
    }
  }
}

// A row whose axial load factor is 0 carries no axial force: its curve is no
// capacity of the group, and the words name only the piles that carry
// axial load (the middle row, piles 5 to 8, given FACTAX 0).
TEST(AxialCapacity, RowsWithoutAxialFactorAreNotNamed) {
  std::string text = testDeck("cap", "battered_group.dat");
  const std::string factors = "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 0.0 ";
  for (std::size_t at = text.find(factors); at != std::string::npos; at = text.find(factors, at))
    text.replace(at, factors.size(), "0.0 0.0 1.0 1.0 1.0 1.0 0.0\n0.0 0.0 ");
  const RunReports r = runWhole(text, "axcapfactax");
  ASSERT_EQ(r.status, 0) << r["run"];
  EXPECT_NE(r["out"].find("IN BEARING :    1    2    3    4    9   10   11   12\n"),
            std::string::npos)
      << r["out"];
}

namespace {

std::string replaceAll(std::string text, const std::string& a, const std::string& b) {
  for (std::size_t at = text.find(a); at != std::string::npos; at = text.find(a, at + b.size()))
    text.replace(at, a.size(), b);
  return text;
}

// The axial force at the head of pile p in case n of the results file: the
// value in column k of the row under the pile-axes heading "AXIAL, KN".
double headAxialForce(const std::string& out, int n, int p, int k) {
  char mark[40];
  std::snprintf(mark, sizeof mark, "     LOAD CASE : %5d\n", n);
  std::size_t at = out.find(mark);
  std::snprintf(mark, sizeof mark, "* PILE GROUP * %5d\n", p);
  at = out.find(mark, at);
  at = out.find("LOCAL AXES", at);
  at = out.find("AXIAL, KN", at);
  if (at == std::string::npos) return -1.0E30;
  at = out.find('\n', at);
  // The row is the next line that holds a value.
  std::size_t end = out.find('\n', at + 1);
  while (end != std::string::npos && out.find_first_not_of(' ', at + 1) >= end) {
    at = end;
    end = out.find('\n', at + 1);
  }
  std::istringstream row(out.substr(at + 1, end - at - 1));
  double v = 0.0;
  for (int j = 0; j <= k; ++j) row >> v;
  return v;
}

// A user load-settlement curve that starts at zero movement: the pile takes
// no tension.
const char* const kNoTensionCurve =
    "* AXIAL LOAD VS DISPLACEMENT\n1\n1 3\n0.0 0.0\n1500.0 0.01\n2500.0 0.05\n";

}  // namespace

// Piles whose curve starts at (0, 0) take no tension. A moment that lifts a
// row lifts it off its curve: it carries no axial force, as on its curve,
// loses no load the group had, and the state is a solution. Plane: three
// vertical rows of four pipes at 6,000 kN (a fifth of the curves' 30,000 kN)
// with 9,000 kN-m, which lifts the row at Y = +1.83 m. Three-dimensional:
// the four piles of the space example at 1,500 kN with 4,000 kN-m about Z,
// and with 3,000 kN-m, which lift the two at Y = +1.2 m. The pile warning of
// a lifted pile names it lifting off, its movement below the curve's first
// point with a comparison that reads true.
TEST(AxialCapacity, PilesThatTakeNoTensionLiftOffAndTheCaseSolves) {
  std::string plane = testDeck("cap", "battered_plane.dat");
  plane = editDeck(plane, "2 2 0 0 0 0 0 0", "2 2 0 0 0 1 0 0");
  plane = replaceAll(plane, "2 4 1 0 0 0\n", "2 4 1 0 1 0\n");
  plane = replaceAll(plane, "14.0362", "0.0");
  plane = editDeck(plane, "28000.0 0.0 0.0", "6000.0 0.0 9000.0");
  std::string space = exampleDeck("space");
  space =
      editDeck(space, "\n2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", "\n2 3 0 0 0 1 0 0 0 0 0 0 0 0 0 0\n");
  space = replaceAll(space, "2 2 1 0 0 0 0 0\n", "2 2 1 0 1 0 0 0\n");
  const std::string space3000 = editDeck(space, "2000.0 150.0 0.0 80.0", "1500.0 0.0 3000.0 0.0");
  space = editDeck(space, "2000.0 150.0 0.0 80.0", "1500.0 0.0 4000.0 0.0");
  const struct Road {
    std::string deck;
    const char* tag;
    int loadCase;
    int column;    // of the axial force in the pile-axes row
    double piles;  // piles a row
    double load;   // kN
    std::vector<int> lifted, carrying;
  } roads[] = {
      {plane, "axcapnotension2d", 2, 3, 4.0, 6000.0, {3}, {1, 2}},
      {space, "axcapnotension3d", 1, 0, 1.0, 1500.0, {2, 4}, {1, 3}},
      {space3000, "axcapnotension3000", 1, 0, 1.0, 1500.0, {2, 4}, {1, 3}},
  };
  for (const Road& road : roads) {
    const std::string text = road.deck.substr(0, road.deck.find_last_not_of('\n') + 1) + "\n";
    const RunReports r = runWhole(text + kNoTensionCurve, road.tag);
    ASSERT_EQ(r.status, 0) << r["run"];
    EXPECT_EQ(caseStatus(r["stat"], road.loadCase), "    1 ANALYSIS COMPLETED\n") << road.tag;
    EXPECT_EQ(r["out"].find("AXIAL CAPACITY"), std::string::npos) << road.tag;
    EXPECT_EQ(r["out"].find("LAST STEP TRIED"), std::string::npos) << road.tag;
    for (int pile : road.lifted) {
      char head[80];
      std::snprintf(head, sizeof head, "LIFTS OFF, TAKES NO TENSION       PILE GROUP%5d", pile);
      const std::size_t at = r["out"].find(head);
      ASSERT_NE(at, std::string::npos) << road.tag << " " << pile;
      // "AX. DISP.=", the movement, " < ", the curve's first point.
      const std::size_t line = r["out"].find('\n', at) + 1;
      const std::string values = r["out"].substr(line + 20, 37);
      EXPECT_EQ(values.substr(0, 10), "AX. DISP.=") << road.tag;
      EXPECT_EQ(values.substr(22, 3), " < ") << road.tag;
      EXPECT_LT(std::stod(values.substr(10, 12)), std::stod(values.substr(25, 12))) << values;
      std::snprintf(head, sizeof head, "APPARENT FAILURE IN PULL OUT      PILE GROUP%5d", pile);
      EXPECT_EQ(r["out"].find(head), std::string::npos) << road.tag << " " << pile;
    }
    // The lifted piles carry nothing; the others the whole load.
    double carried = 0.0;
    for (int pile : road.lifted)
      EXPECT_EQ(headAxialForce(r["out"], road.loadCase, pile, road.column), 0.0) << road.tag;
    for (int pile : road.carrying)
      carried += road.piles * headAxialForce(r["out"], road.loadCase, pile, road.column);
    EXPECT_NEAR(carried, road.load, 1.0) << road.tag;
  }
}

namespace {

// The battered group with every pile vertical, its second case stepped by
// tenths of the cap load given (V, HY, MZ, HZ, MY, MX, kN and kN-m) with
// MAXITLLP iterations of the piles' lateral solutions.
std::string verticalGroup(const std::string& load, const std::string& maxitllp = "100") {
  std::string text = replaceAll(testDeck("cap", "battered_group.dat"), " 75.9638 ", " 90.0 ");
  text = editDeck(text, "0 0 0 1 100 100 100\n1.0E-5 1.0E-6 0.25 0.01\nVertical load past",
                  "0 0 0 1 100 100 " + maxitllp + "\n1.0E-5 1.0E-6 0.1 0.01\nVertical load past");
  return editDeck(text, "28000.0 0.0 0.0 0.0 0.0 0.0", load);
}

// The vertical group's uplift on piles that take no tension (a curve from
// (0, 0)), 3 MN in steps of a tenth.
std::string noTensionUplift() {
  std::string text =
      editDeck(replaceAll(verticalGroup("-3000.0 0.0 0.0 0.0 0.0 0.0"), "2 2 1 0 0 0 0 0\n",
                          "2 2 1 0 1 0 0 0\n"),
               "\n2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", "\n2 3 0 0 0 1 0 0 0 0 0 0 0 0 0 0\n");
  return text.substr(0, text.find_last_not_of('\n') + 1) + "\n" + kNoTensionCurve;
}

}  // namespace

// A load step that does not converge names the mechanism that stopped the
// case from the furthest converged state and the direction of the step,
// never from where its iterations diverged to (ten piles' movements of
// 1E31 m, of either sign). Four endings of the vertical group (piles
// 610 mm, curves ending at 0.0586 m and 2,328 kN, capacity 27.9 MN):
// - 40 MN pushed down: 70 % asks 2,333 kN of every pile, past the ends:
//   68.75 % stands, every pile named in bearing;
// - 3 MN of uplift on piles that take no tension (a curve from (0, 0)):
//   nothing holds it, no step converges, every pile is named in pull-out;
// - 12 MN down with 80 MN-m about Y: at 62.50 % the row at Z = +2.745 m
//   carries 2,307 kN, the row at -2.745 m pulls 1,853 kN of its 2,306; the
//   next step drives the +Z row (piles 4, 8, 12) past its end, and only it
//   is named;
// - the push with 1 MN along Y and 6 lateral iterations a pile: the
//   diverged iterate leaves piles unclosed too, but the capacity stopped
//   the case and is the one ending told.
// The pile warnings of the last step tried stay where each agrees with the
// ending (the uplift: every pile lifted off, 1E31 m written "DIVERGED");
// where one names what the ending does not (twists of 0.89E6 rad under no
// torque, piles 1 to 4 past their ends where the first correction drives
// only 5 to 12), one line stands in their place.
TEST(AxialCapacity, StepThatDidNotConvergeNamesTheMechanismFromTheLastConvergedState) {
  const std::string all = "    1    2    3    4    5    6    7    8    9   10   11   12\n";
  const struct Row {
    const char* tag;
    std::string deck, status, at, bearing, pullOut;
    bool kept;  // the pile warnings stand, labelled, movements beyond use "DIVERGED"
  } rows[] = {
      {"axcappush", verticalGroup("40000.0 0.0 0.0 0.0 0.0 0.0"),
       "    2 SOLUTION AT    68.75 % OF THE TOTAL LOAD\n", "70.00", all, "", false},
      {"axcapuplift", noTensionUplift(), "    3 NO CONVERGENCE ON PILE CAP\n", " 1.25", "", all,
       true},
      {"axcapoverturn", verticalGroup("12000.0 0.0 0.0 0.0 80000.0 0.0"),
       "    2 SOLUTION AT    62.50 % OF THE TOTAL LOAD\n", "63.75", "    4    8   12\n", "", false},
      {"axcapunclosed", verticalGroup("40000.0 1000.0 0.0 0.0 0.0 0.0", "6"),
       "    2 SOLUTION AT    68.75 % OF THE TOTAL LOAD\n", "70.00",
       "    5    6    7    8    9   10   11   12\n", "", false},
  };
  for (const Row& row : rows) {
    const RunReports r = runWhole(row.deck, row.tag);
    ASSERT_EQ(r.status, 0) << r["run"];
    EXPECT_EQ(caseStatus(r["stat"], 2), row.status) << row.tag;
    for (const char* report : {"out", "run"}) {
      const std::string& t = r[report];
      const std::string head =
          "     ** WARNING **  THE LOAD EXCEEDS THE AXIAL CAPACITY OF THE PILE GROUP\n"
          "                    AT    " +
          row.at +
          "% OF THE LOAD, PILES WENT PAST THE END OF THEIR AXIAL LOAD-DISPLACEMENT CURVE\n"
          "                    AND THE PILE CAP DID NOT CONVERGE\n";
      const std::string piles =
          (row.bearing.empty() ? "" : "                    IN BEARING :" + row.bearing) +
          (row.pullOut.empty() ? "" : "                    IN PULL OUT:" + row.pullOut) +
          "                    NO LOAD AT WHICH A PILE IS PAST ITS CURVE IS TAKEN AS A SOLUTION\n";
      EXPECT_NE(t.find(head + piles), std::string::npos) << row.tag << " " << report << "\n" << t;
      EXPECT_EQ(t.find("DOES NOT CLOSE"), std::string::npos) << row.tag << " " << report;
      const std::string line = "     ** WARNING **  THE LAST STEP TRIED, AT    " + row.at +
                               "% OF THE LOAD, DID NOT CONVERGE: THE FAILURE IS NAMED BELOW\n\n\n";
      EXPECT_EQ(t.find(line + head) != std::string::npos, !row.kept) << row.tag << " " << report;
      EXPECT_EQ(t.find("THE PILE WARNINGS THAT FOLLOW ARE OF THE LAST STEP TRIED, AT    " +
                       row.at) != std::string::npos,
                row.kept)
          << row.tag << " " << report;
      // Those of the uplift: every pile lifted off its curve.
      EXPECT_EQ(t.find("APPARENT FAILURE"), std::string::npos) << row.tag << " " << report;
      for (const char* lifted : {"LIFTS OFF, TAKES NO TENSION       PILE GROUP   12",
                                 "AX. DISP.=    DIVERGED <   0.0000E+00"})
        EXPECT_EQ(t.find(lifted) != std::string::npos, row.kept) << row.tag << " " << report;
      // No movement of 1E10 m or more, and no twist, is printed as a number.
      EXPECT_FALSE(std::regex_search(
          t, std::regex(R"((AX\. DISP\.|ROTATION )= +-?0\.\d{4}E\+(1\d|[2-9]\d))")))
          << row.tag << " " << report;
      EXPECT_EQ(t.find("ROTATION ="), std::string::npos) << row.tag << " " << report;
    }
  }
}

// The records that stand of a step that did not converge show a movement
// beyond any use as "DIVERGED" by what the warning pass found; a second run
// in one process starts without any such finding and writes the same
// reports.
TEST(AxialCapacity, KeptRecordsOfAStepThatDidNotConvergeRepeatInOneProcess) {
  const RunReports first = runWhole(noTensionUplift(), "axcaprepeat");
  const RunReports second = runWhole(noTensionUplift(), "axcaprepeat");
  ASSERT_NE(first["out"].find("AX. DISP.=    DIVERGED <"), std::string::npos);
  for (const char* report : {"out", "run", "sum", "stat"})
    EXPECT_EQ(maskRunStamps(second[report]), maskRunStamps(first[report])) << report;
}
