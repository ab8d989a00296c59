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
#include <string>

#include "support/example_deck.h"
#include "support/golden.h"
#include "support/rundir.h"

using korva::testing::compareGolden;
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
// and the case stops where it always did, without the new warning.
TEST(AxialCapacity, VerticalGroupKeepsItsPartialSolution) {
  std::string text = testDeck("cap", "battered_group.dat");
  for (std::size_t at = text.find(" 75.9638 "); at != std::string::npos;
       at = text.find(" 75.9638 ", at))
    text.replace(at, 9, " 90.0 ");
  const RunReports r = runWhole(text, "axcapvert");
  ASSERT_EQ(r.status, 0) << r["run"];
  EXPECT_EQ(caseStatus(r["stat"], 1), "    1 ANALYSIS COMPLETED\n");
  EXPECT_EQ(caseStatus(r["stat"], 2), "    2 SOLUTION AT    98.44 % OF THE TOTAL LOAD\n");
  EXPECT_EQ(r["out"].find("AXIAL CAPACITY"), std::string::npos);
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
