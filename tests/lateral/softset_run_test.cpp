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

#include <regex>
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
