// Extreme-value tables: the running extremes, and a scratch file that ends
// early or holds a bad field.
#include "results/extwr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "results_fixture.h"

using namespace korva;

namespace {

TEST(MinMaxLoc, FirstBlockStartsAndStrictTestsKeepTheFirstPile) {
  Extremes e;
  const double a[2] = {1.0, 5.0}, b[2] = {1.0, NAN}, c[2] = {-2.0, 5.0};
  MINMAXLOC(1, 2, e, a);
  MINMAXLOC(2, 2, e, b);
  MINMAXLOC(3, 2, e, c);
  EXPECT_EQ(e.VMIN[0], -2.0);
  EXPECT_EQ(e.IMINLOC[0], 3);
  EXPECT_EQ(e.VMAX[0], 1.0);
  EXPECT_EQ(e.IMAXLOC[0], 1);  // equal value of block 2 does not move it
  EXPECT_EQ(e.VMAX[1], 5.0);
  EXPECT_EQ(e.IMAXLOC[1], 1);  // NaN and the equal 5 of block 3 leave it
  Extremes none = e;
  MINMAXLOC(4, 0, none, c);
  EXPECT_EQ(none.VMIN, e.VMIN);
}

// A scratch file holding one pile block read as three piles, and one with a
// field that is not a number: the table stops with a warning on the summary
// and runtime files and writes no closing rows.
TEST(ExtremeTables, ShortOrUnreadableScratchStopsTheTableWithAWarning) {
  korva::testing::RunDir dir("results_short");
  korvatest::setUpTwoPiles();
  korvatest::ResultFiles files;
  files.open();
  std::string block;
  for (int r = 1; r <= 4; ++r) block += "         1       0.1000E+01   0.2000E+01   0.3000E+01\n";
  for (int r = 1; r <= 4; ++r) block += std::string(r % 2 ? "        1" : "     x(FT)") + "\n";
  korva::testing::RunDir::write("job.envs", block);
  PrintFlags f{};
  EXTTAB2D(1, 1, 3, f);
  korva::testing::RunDir::write("job.envs", "         1       0.1000E+01   bad\n" + block);
  EXTTAB2D(1, 1, 1, f);
  const auto t = files.close();
  const std::string warn = "ENVELOPE SCRATCH FILE ENDS EARLY OR HOLDS AN UNREADABLE FIELD";
  for (int k : {1, 4}) {
    std::size_t first = t[k].find(warn);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(t[k].find("AT PILE BLOCK     2, RECORD 1"), std::string::npos);
    EXPECT_NE(t[k].find("AT PILE BLOCK     1, RECORD 1", first + 1), std::string::npos);
  }
  EXPECT_EQ(t[1].find("MINIMUM"), std::string::npos);
  // The pile row read before the end is still shown.
  EXPECT_NE(t[1].find("            1           1.0000       2.0000       3.0000"),
            std::string::npos);
}

}  // namespace
