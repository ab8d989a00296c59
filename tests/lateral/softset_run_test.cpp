// A whole plane run of a group whose piles stall in their soil iteration and
// close by themselves: two rows of two 16 in pipe piles, fixed heads, in
// soft clay over sand, bent past the yield of a soft moment-curvature set
// (1.0E6 lb-in at 1.0E-4 1/in, then 1.5E6 at 1.0E-3 and 1.6E6 at 1.0E-1)
// by 150,000 lb with the cap rotation held at zero. Near the head the secant
// stiffness of the hinge settles slowly; on many piles a node passing a
// vertex of the set makes one correction rise, the stall rule then reads
// the corrections as falling too slowly to close by the limit, and the node
// settles and the update closes by itself by its 43rd solve.
//
// Such a pile is solved as the update alone solves it, whatever the limit:
// the reports at a pile iteration limit of 100 and of 400 are the same to
// the byte. (Mixed from its stall as soon as the stall rule said so, such a
// pile moved the last digits of the reports at the limit of 100, and not at
// 400, by whose far end the same corrections would come below TOLPIL.)
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>

#include "support/golden.h"
#include "support/rundir.h"

namespace {

using korva::testing::RunReports;

RunReports runAtLimit(const char* limit) {
  const std::string deck =
      korva::testing::fileText(korva::testing::deckPath("lateral", "softset_rotation_plane.dat"));
  return korva::testing::runWhole(std::regex_replace(deck, std::regex("LIMIT"), limit),
                                  std::string("softset_") + limit);
}

TEST(SoftSetRun, PilesThatCloseByThemselvesGiveTheSameReportsAtAnyLimit) {
  const RunReports r100 = runAtLimit("100"), r400 = runAtLimit("400");
  ASSERT_EQ(r100.status, 0) << r100["run"];
  ASSERT_EQ(r400.status, 0) << r400["run"];
  EXPECT_NE(r100["stat"].find("    1 ANALYSIS COMPLETED"), std::string::npos) << r100["stat"];
  EXPECT_EQ(r100["out"].find("NO CLOSURE"), std::string::npos);
  for (const char* report : {"out", "ptab", "sum"})
    EXPECT_TRUE(korva::testing::sameReport(korva::testing::maskRunStamps(r400[report]),
                                           korva::testing::maskRunStamps(r100[report])))
        << report;
}

}  // namespace

namespace {

// The pinned pile of softset_pinned_plane.dat, its head held at 0.5 in and
// the cap rotation at zero, at TOLPIL tol and the pile iteration limit
// limit: the cap's horizontal load of the results data file, the head
// shear of its one pile (lb).
double pinnedHeadShear(const char* tol, const char* limit) {
  std::string deck =
      korva::testing::fileText(korva::testing::deckPath("lateral", "softset_pinned_plane.dat"));
  deck = std::regex_replace(deck, std::regex("TOLPIL"), tol);
  deck = std::regex_replace(deck, std::regex("LIMIT"), limit);
  const RunReports r = korva::testing::runWhole(deck, std::string("pinned_") + tol + "_" + limit);
  EXPECT_EQ(r.status, 0) << r["run"];
  EXPECT_EQ(r["out"].find("NO CLOSURE"), std::string::npos) << tol << " " << limit;
  const std::string& ptab = r["ptab"];
  const std::size_t at = ptab.find("* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  EXPECT_NE(at, std::string::npos);
  std::istringstream row(ptab.substr(ptab.find('\n', at) + 1));
  double vertical = 0.0, horizontal = 0.0;
  row >> vertical >> horizontal;
  return horizontal;
}

TEST(SoftSetRun, PileClosedByMixingLandsNearerItsAnswerThanTheUpdateAlone) {
  // A pinned 16 in pipe in soft clay over sand, its head held at 0.5 in,
  // bent past the yield of a set that keeps 1 % of E I beyond a curvature of
  // 2.5E-5 1/in: near the head the secant stiffness settles by some 3 % a
  // solve, so that at a limit of 100 the pile goes back to its stall and
  // mixes. Where the update settles so slowly, a correction below TOLPIL
  // leaves the deflections some 30 TOLPIL from the answer (the update alone
  // at TOLPIL 1.0E-12), and the update alone closed at TOLPIL lands that far
  // (head shear 4.3E-6 of the answer off at TOLPIL 1.0E-6, 5.0E-7 at
  // 1.0E-7); the mixing, closing once its correction bounds its distance
  // from the answer below TOLPIL, lands nearer (6E-7, 2E-8), where closed
  // on its correction alone it landed farther (1.6E-5, 8.4E-7).
  const double answer = pinnedHeadShear("1.0E-12", "100000");
  for (const char* tol : {"1.0E-6", "1.0E-7", "1.0E-9"}) {
    const double mixed = pinnedHeadShear(tol, "100");
    const double alone = pinnedHeadShear(tol, "100000");
    EXPECT_NE(mixed, alone) << tol;  // the pile mixed
    EXPECT_LE(std::fabs(mixed - answer), std::fabs(alone - answer)) << tol;
    EXPECT_LE(std::fabs(mixed - answer), 1.0E-6 * answer) << tol;
  }
}

}  // namespace
