// Along-pile tables: node step rule, column flags, data-file flags and the
// extremes along one pile with the depth of the shallowest node.
#include "results/pntables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "io/channels.h"
#include "io/fmt.h"
#include "io/writers.h"
#include "results_fixture.h"

using namespace korva;

namespace {

int lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

TEST(AlongPileTable, NodeStepPrintsHeadEveryStepAndTipWhenItDivides) {
  korva::testing::RunDir dir("results_step");
  korvatest::setUpTwoPiles();
  PileTable pv{};
  for (int s = 4; s <= 14; ++s) pv[packIndex(s, 2)] = s - 4;  // displacement = node number
  PrintFlags f{};
  f[1] = 1;
  struct Row {
    int nslot, step;
    std::vector<int> nodes;
  } rows[] = {
      {14, 0, {0}},                       // step 0: the head alone
      {14, -2, {0}},                      // negative step: the head alone
      {14, 30, {0, 10}},                  // step above the increments: head and tip
      {14, 3, {0, 3, 6, 9}},              // 3 does not divide 10: no tip
      {14, 5, {0, 5, 10}},   {3, 1, {}},  // no node 0: nothing
  };
  for (const Row& r : rows) {
    korvatest::ResultFiles files;
    files.open();
    PNTABWR(f, r.nslot, r.step, 12.0, pv.data());
    const std::string out = files.close()[0];
    std::string want;
    for (int j : r.nodes) {
      // 1 blank, the depth in ft (12 in per node), the displacement: four
      // significant digits in 12 columns.
      const std::string cell = j < 10 ? "      " + std::to_string(j) + ".0000" : "      10.000";
      const std::string line = " " + cell + cell;
      want += line + "\n";
    }
    EXPECT_EQ(out, want) << "step " << r.step;
  }
}

TEST(AlongPileTable, ColumnFlagsFollowAnalysisTypeCurveAxialOptionAndCombination) {
  korvatest::setUpTwoPiles();
  for (int q = 1; q <= NQUANT; ++q) LCPRINT(1, q) = CBPRINT(1, q) = 2;
  LCPRINT(1, 12) = 0;
  LCPRINT(1, 9) = -1;
  ICASE = 1;
  ICOMB = 0;
  PrintFlags f;
  PNFLAGS(0, -1, 1, 2, f);
  // Plane load case with axial variation on a generated curve; the -1 of
  // the input stays and hides its column like 0.
  const PrintFlags planeCase = {2, 2, 0, 0, 2, 2, 0, 0, -1, 0, 0, 0, 0,
                                0, 2, 0, 0, 2, 2, 2, 0, 2,  0, 0, 0};
  EXPECT_EQ(f, planeCase);
  PNFLAGS(0, 3, 1, 3, f);  // user curve: the axial columns go
  EXPECT_EQ(f[0] + f[4] + f[5] + f[6] + f[7] + f[17], 0);
  EXPECT_EQ(f[2], 2);  // three-dimensional column kept
  ICOMB = 1;
  PNFLAGS(0, -1, 0, 2, f);  // combination: the ratios appear, from CBPRINT
  EXPECT_EQ(f[23], 2);
  EXPECT_EQ(f[24], 2);
  EXPECT_EQ(f[11], 2);
  IPENVM.fill(0);
  IPENVM(12) = 1;
  PNFLAGS(1, -1, 0, 2, f);  // combination envelope options
  EXPECT_EQ(f[11], 1);
  EXPECT_EQ(f[1], 0);
  ICOMB = 0;
}

TEST(AlongPileTable, DataRowsCarryEveryExistingQuantityAndScratchRowsTheShallowestExtreme) {
  korva::testing::RunDir dir("results_data");
  korvatest::setUpTwoPiles();
  PileTable pv{};
  // Moment: constant 3 down to node 2, then -1 at node 3 and 3 again at the tip.
  for (int s = 4; s <= 8; ++s) pv[packIndex(s, 9)] = 3.0;
  pv[packIndex(7, 9)] = -1.0;
  korvatest::ResultFiles files;
  files.open();
  FNENVS.set("job.envs");
  openChannel(IUENVS, "job.envs");
  PNDATWR(8, -1, 0, 0, 2, 24.0, pv.data());
  PNEXTWR(7, 8, 24.0, pv.data());
  closeChannel(IUENVS);
  const std::string data = files.close()[2];
  const std::string flags =
      "        25    0    1    0    0    0    0    0    0    1    0    0    1    0    0    1    0 "
      "   0    0    1    1    0    1    0    0    0\n";
  EXPECT_EQ(data.substr(0, flags.size()), flags);
  EXPECT_EQ(lines(data), 6);  // flag record and 5 nodes
  const std::string envs = korva::testing::RunDir::read("job.envs");
  ASSERT_EQ(lines(envs), 4);
  // Quantity 9 sits in field 9 of the node row (columns 126-137) and of the
  // depth row (columns 127-137): minimum -1 at 72 in = 6 ft; maximum 3 at
  // the head, the shallowest node holding it.
  const auto line = [&](int k) {
    std::size_t b = 0;
    for (int i = 0; i < k; ++i) b = envs.find('\n', b) + 1;
    return envs.substr(b, envs.find('\n', b) - b);
  };
  EXPECT_EQ(line(0).substr(0, 11), "        7  ");
  EXPECT_EQ(line(0).substr(125, 12), "-0.10000E+01");
  EXPECT_EQ(line(1).substr(0, 11), "     x(FT) ");
  EXPECT_EQ(line(1).substr(126, 11), "     6.0000");
  EXPECT_EQ(line(2).substr(125, 12), " 0.30000E+01");
  EXPECT_EQ(line(3).substr(126, 11), "     0.0000");
  EXPECT_EQ(line(0).size(), 11u + 25u * 14u);
}

// The extremes of a quantity down a pile are those a scan from the head
// finds that takes a value only when strictly below (above) the one it
// holds: the shallowest node of a tie, a NaN never taken (one at the head is
// kept, with depth zero), and of a zero and a negative zero the first. Eleven
// nodes, ties and extremes at the head, inside and at the tip.
TEST(AlongPileTable, ExtremeRecordsHoldWhatAScanFromTheHeadFinds) {
  korva::testing::RunDir dir("results_extremes");
  korvatest::setUpTwoPiles();
  const double nan = std::nan(""), z = 0.0, m = -0.0;
  const std::vector<std::vector<double>> columns = {
      {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5},         {nan, 1, -2, 3, -4, 5, 6, 7, 8, 9, 0},
      {1, nan, -3, nan, 7, 7, -3, 2, nan, 1, 7}, {z, m, z, m, z, m, z, m, z, m, z},
      {m, 1, 2, 3, 4, z, 6, 7, 8, 9, 1},         {1, z, m, 2, 3, 4, 5, 6, 7, 8, 9},
      {1, m, z, 2, 3, 4, 5, 6, 7, 8, 9},         {5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -4},
      {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 8},         {-1, 2, 2, -1, 2, -1, 2, 2, 2, 2, 2},
      {1, 1, z, 1, 1, m, 1, 1, 1, 1, 1},         {-1, -1, m, -1, -1, z, -1, -1, -1, -1, -1}};
  constexpr double H = 24.0;
  constexpr int q = 9;
  for (const auto& column : columns) {
    PileTable pv{};
    for (int j = 0; j <= 10; ++j) pv[packIndex(j + 1 + NODOFF, q)] = column[j];
    FNENVS.set("job.envs");
    openChannel(IUENVS, "job.envs");
    PNEXTWR(7, 10 + 1 + NODOFF, H, pv.data());  // nodes 0 .. 10
    closeChannel(IUENVS);
    const std::string envs = korva::testing::RunDir::read("job.envs");
    const auto line = [&](int k) {
      std::size_t b = 0;
      for (int i = 0; i < k; ++i) b = envs.find('\n', b) + 1;
      return envs.substr(b, envs.find('\n', b) - b);
    };
    // The scan itself.
    double lo = column[0], hi = column[0];
    int jlo = 0, jhi = 0;
    for (int j = 1; j <= 10; ++j) {
      if (column[j] < lo) lo = column[j], jlo = j;
      if (column[j] > hi) hi = column[j], jhi = j;
    }
    const std::size_t at = 11 + 14 * (q - 1);
    EXPECT_EQ(line(0).substr(at + 2, 12), fE(lo, 12, 5));
    EXPECT_EQ(line(1).substr(at + 3, 11), fF(CVFT(jlo * H), 11, 4));
    EXPECT_EQ(line(2).substr(at + 2, 12), fE(hi, 12, 5));
    EXPECT_EQ(line(3).substr(at + 3, 11), fF(CVFT(jhi * H), 11, 4));
  }
}

}  // namespace

// The result writers read a pile's block of PNVAL and ENVPILE in place as
// the pile work table: both must keep its layout (node position fastest).
TEST(AlongPileTable, StoredBlocksHaveTheLayoutOfThePileWorkTable) {
  korvatest::setUpTwoPiles();
  for (int p = 1; p <= 2; ++p)
    for (int q : {1, 9, NQUANT})
      for (int s : {1, 1 + NODOFF, MXNODE}) {
        EXPECT_EQ(&PNVAL(p, s, q) - &PNVAL(p, 1, 1), packIndex(s, q));
        EXPECT_EQ(&ENVMAX.ENVPILE(p, s, q) - &ENVMAX.ENVPILE(p, 1, 1), packIndex(s, q));
      }
}
