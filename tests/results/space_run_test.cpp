// Whole three-dimensional runs through the entry point: four identical
// vertical steel pipe piles at the corners of a 2.4 m square under a rigid
// cap, three load cases (print levels 0, 1 and 2, the last with the axial
// load varying along the piles), their envelopes, two combinations (print
// levels 1 and 0) and their envelopes, on the output results, summary,
// results data and status files. The same files come out at one and at
// eight threads.
//
// Checked by hand on the golden files, and asserted below from the results
// data file (which carries every case at full precision, print level 0
// included):
// - Table L equilibrium: for every case and combination the pile-head
//   forces of the global system, carried to the cap origin (pile heads at
//   X = 0, Y = -1.2 / +1.2, Z = -1.2 / +1.2 m; M = r x F plus the head
//   moments), give back the equivalent load at the origin.
// - The combination loads are the factored case loads:
//   1.2 x case 1 + 1.6 x case 2 = (4800, 20, 0 kN; 80, 320, 480 kN-m) and
//   0.9 x case 1 + case 3 = (1400, 135, 120 kN; 60, 0, 0 kN-m).
// - Case 1 (2000 kN down, 150 kN along +Y) is symmetric about the plane
//   Z = 0: the cap neither moves along Z nor turns about X or Y, and the
//   piles at Z = +1.2 (3 and 4) carry exactly what their mirror piles at
//   Z = -1.2 (1 and 2) carry, so the summary's extreme-value tables of the
//   case name pile 1 or 2 only (the first pile on ties).
// - Envelopes: every head value, every along-pile value a case or
//   combination prints and every Table L value lies between the minimum
//   and the maximum envelope of its kind; the envelopes' Table L loads are
//   the column-wise least and greatest of the loads above.
// - The status file reports every case, combination and envelope as done.
// The remaining numbers of the golden files (the soil response along the
// piles) are the engine's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/golden.h"
#include "support/rundir.h"

using korva::testing::RunDir;

namespace {

const std::filesystem::path kProject = korva::testing::deckPath("results", "space_run");
const char* kReports[] = {"space.out", "space.sum", "space.ptab", "space.stat"};
enum { kOut, kSum, kPtab, kStat };

// Runs the project in a fresh directory with nproc processors offered and
// returns the four report files, run stamps masked.
std::vector<std::string> runProject(int nproc) {
  RunDir d("results_space_" + std::to_string(nproc));
  EXPECT_EQ(korva::testing::runProjectAt(d, kProject, nproc), 0) << d.read("space.run");
  std::vector<std::string> v;
  for (const char* f : kReports) v.push_back(korva::testing::maskRunStamps(d.read(f)));
  return v;
}

const std::vector<std::string>& reportsAtOneThread() {
  static const std::vector<std::string> r = runProject(1);
  return r;
}

std::vector<double> numbers(const std::string& line) {
  std::istringstream s(line);
  std::vector<double> v;
  double x;
  while (s >> x) v.push_back(x);
  return v;
}

// One result set of the results data file: a case, a combination or an
// envelope.
struct ResultSet {
  std::string title;
  std::vector<double> load, disp;                  // Table L at the origin: X, Y, Z, MX, MY, MZ
  std::vector<std::vector<double>> global, local;  // per pile: 6 displacements, 6 forces, stress
  // Along-pile values by (pile, node, quantity 1..25); quantity 0 is x.
  std::map<std::vector<int>, double> along;
};

std::vector<ResultSet> resultSets(const std::string& ptab) {
  std::vector<ResultSet> sets;
  std::istringstream in(ptab);
  std::string line;
  std::vector<int> flags;
  int node = 0;
  while (std::getline(in, line)) {
    if (line.rfind("LOAD CASE ", 0) == 0 || line.rfind("LOAD COMB. ", 0) == 0) {
      sets.push_back({line, {}, {}, {}, {}, {}});
    } else if (sets.empty()) {
      continue;
    } else if (line.find("EQUIVALENT CONCENTRATED LOAD") != std::string::npos) {
      std::getline(in, line);
      sets.back().load = numbers(line);
    } else if (line.find("DISPLACEMENT OF PILE CAP") != std::string::npos) {
      std::getline(in, line);
      sets.back().disp = numbers(line);
    } else if (line.find("REACT. GLOBAL") != std::string::npos) {
      std::getline(in, line);
      sets.back().global.push_back(numbers(line));
    } else if (line.find("REACT. LOCAL") != std::string::npos) {
      std::getline(in, line);
      sets.back().local.push_back(numbers(line));
    } else if (line.find("EFFECTS FOR LATERALLY") != std::string::npos) {
      std::getline(in, line);
      flags.clear();
      for (double f : numbers(line)) flags.push_back(static_cast<int>(f));
      node = 0;
    } else if (!flags.empty() && line.find('*') == std::string::npos) {
      const std::vector<double> v = numbers(line);
      if (v.empty()) continue;
      const int pile = static_cast<int>(sets.back().global.size());
      ++node;
      sets.back().along[{pile, node, 0}] = v[0];
      std::size_t k = 1;
      for (int q = 1; q < static_cast<int>(flags.size()) && k < v.size(); ++q)
        if (flags[q] == 1) sets.back().along[{pile, node, q}] = v[k++];
    }
  }
  return sets;
}

const std::vector<ResultSet>& sets() {
  static const std::vector<ResultSet> s = resultSets(reportsAtOneThread()[kPtab]);
  return s;
}

// Pile-head positions (Y, Z) in m, in pile order.
const double kPileY[] = {-1.2, 1.2, -1.2, 1.2};
const double kPileZ[] = {-1.2, -1.2, 1.2, 1.2};

TEST(SpaceRun, ReportsCarryEveryCaseAndTheEnvelopesAsTheGoldenFiles) {
  const auto& t = reportsAtOneThread();
  for (int k = 0; k < 4; ++k)
    korva::testing::compareGolden(t[k], "results", std::string("space_run/") + kReports[k]);
}

TEST(SpaceRun, OneAndEightThreadsWriteTheSameReports) {
  const auto& one = reportsAtOneThread();
  const auto eight = runProject(8);
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE(korva::testing::sameReport(eight[k], one[k])) << kReports[k];
}

TEST(SpaceRun, ResultsDataHoldEveryCaseCombinationAndEnvelope) {
  const char* titles[] = {"LOAD CASE :     1",  "LOAD CASE :     2",  "LOAD CASE :     3",
                          "LOAD CASE ENV : 1",  "LOAD CASE ENV : 2",  "LOAD COMB. :     1",
                          "LOAD COMB. :     2", "LOAD COMB. ENV : 1", "LOAD COMB. ENV : 2"};
  ASSERT_EQ(sets().size(), 9u);
  for (std::size_t s = 0; s < 9; ++s) {
    EXPECT_EQ(sets()[s].title.rfind(titles[s], 0), 0u) << sets()[s].title;
    ASSERT_EQ(sets()[s].load.size(), 6u) << titles[s];
    ASSERT_EQ(sets()[s].disp.size(), 6u) << titles[s];
    ASSERT_EQ(sets()[s].global.size(), 4u) << titles[s];
    ASSERT_EQ(sets()[s].local.size(), 4u) << titles[s];
    for (const auto& p : sets()[s].global) ASSERT_EQ(p.size(), 13u) << titles[s];
    for (const auto& p : sets()[s].local) ASSERT_EQ(p.size(), 13u) << titles[s];
    // 25 nodes of 0.75 m along each of the four piles
    EXPECT_EQ(sets()[s].along.count({4, 25, 0}), 1u) << titles[s];
    EXPECT_DOUBLE_EQ(sets()[s].along.at({1, 25, 0}), 18.0) << titles[s];
  }
  const std::string& stat = reportsAtOneThread()[kStat];
  auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t p = stat.find(what); p != std::string::npos; p = stat.find(what, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("1 ANALYSIS COMPLETED"), 5u);
  EXPECT_EQ(count("1 CALCULATED AND PRINTED"), 4u);
}

TEST(SpaceRun, PileHeadForcesCarriedToTheOriginBalanceTheCapLoad) {
  const std::vector<std::vector<double>> combined = {{4800, 20, 0, 80, 320, 480},
                                                     {1400, 135, 120, 60, 0, 0}};
  for (std::size_t s : {0u, 1u, 2u, 5u, 6u}) {
    const ResultSet& r = sets()[s];
    double sum[6] = {0, 0, 0, 0, 0, 0};
    for (int p = 0; p < 4; ++p) {
      const double fx = r.global[p][6], fy = r.global[p][7], fz = r.global[p][8];
      const double y = kPileY[p], z = kPileZ[p];
      sum[0] += fx;
      sum[1] += fy;
      sum[2] += fz;
      sum[3] += y * fz - z * fy + r.global[p][9];
      sum[4] += z * fx + r.global[p][10];
      sum[5] += -y * fx + r.global[p][11];
    }
    double scale = 1.0;
    for (double l : r.load) scale = std::max(scale, std::fabs(l));
    for (int k = 0; k < 6; ++k)
      EXPECT_NEAR(sum[k], r.load[k], 1.0e-6 * scale) << r.title << ", component " << k + 1;
    if (s >= 5) {
      for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(r.load[k], combined[s - 5][k], 1.0e-9) << r.title;
      }
    }
  }
}

TEST(SpaceRun, SymmetricCaseLoadsMirrorPilesAlikeAndNamesTheFirstOnTies) {
  const ResultSet& c = sets()[0];
  // Along Z, about X and about Y the cap does not move (noise of rounding only).
  EXPECT_LT(std::fabs(c.disp[2]), 1.0e-12 * std::fabs(c.disp[0]));
  EXPECT_LT(std::fabs(c.disp[3]), 1.0e-12 * std::fabs(c.disp[5]));
  EXPECT_LT(std::fabs(c.disp[4]), 1.0e-12 * std::fabs(c.disp[5]));
  for (int p = 0; p < 2; ++p) {
    const auto& a = c.global[p];
    const auto& b = c.global[p + 2];
    // Mirror in Z = 0: X and Y components, the moment about Z and the
    // stress are the same; the Z components are zero up to rounding.
    for (int k : {0, 1, 5, 6, 7, 11, 12}) EXPECT_DOUBLE_EQ(a[k], b[k]) << "pile " << p + 1;
    for (int k : {8, 9, 10}) EXPECT_LT(std::fabs(b[k]), 1.0e-12 * std::fabs(b[6]));
  }
  // The piles at Y = +1.2 m carry more of the load the push along +Y adds.
  EXPECT_GT(c.global[1][6], c.global[0][6]);
  EXPECT_NEAR(c.global[0][6] + c.global[1][6], 1000.0, 1.0e-5);

  // The summary's extreme-value tables of case 1 name the first of two
  // equal piles: never pile 3 or 4.
  const std::string& sum = reportsAtOneThread()[kSum];
  const std::size_t from = sum.find("LOAD CASE :     1");
  const std::size_t to = sum.find("LOAD CASE :     2", from);
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  std::istringstream in(sum.substr(from, to - from));
  std::string line;
  int named = 0;
  while (std::getline(in, line)) {
    if (line.find("Pile N.") == std::string::npos) continue;
    for (double p : numbers(line.substr(line.find("Pile N.") + 7))) {
      EXPECT_TRUE(p == 1 || p == 2) << line;
      ++named;
    }
  }
  EXPECT_GT(named, 50);
}

// Every value of a case or combination lies within the envelopes of its kind.
void expectWithin(const ResultSet& r, const ResultSet& lo, const ResultSet& hi) {
  for (int k = 0; k < 6; ++k) {
    EXPECT_LE(lo.load[k], r.load[k]) << r.title;
    EXPECT_GE(hi.load[k], r.load[k]) << r.title;
    EXPECT_LE(lo.disp[k], r.disp[k]) << r.title;
    EXPECT_GE(hi.disp[k], r.disp[k]) << r.title;
  }
  for (int p = 0; p < 4; ++p)
    for (int k = 0; k < 13; ++k) {
      EXPECT_LE(lo.global[p][k], r.global[p][k]) << r.title << " pile " << p + 1;
      EXPECT_GE(hi.global[p][k], r.global[p][k]) << r.title << " pile " << p + 1;
      EXPECT_LE(lo.local[p][k], r.local[p][k]) << r.title << " pile " << p + 1;
      EXPECT_GE(hi.local[p][k], r.local[p][k]) << r.title << " pile " << p + 1;
    }
  int checked = 0;
  for (const auto& [key, v] : r.along) {
    const auto l = lo.along.find(key), h = hi.along.find(key);
    ASSERT_NE(l, lo.along.end()) << r.title << " quantity " << key[2];
    ASSERT_NE(h, hi.along.end()) << r.title << " quantity " << key[2];
    if (key[2] == 0) {
      EXPECT_EQ(l->second, v);
      EXPECT_EQ(h->second, v);
      continue;
    }
    EXPECT_LE(l->second, v) << r.title << " pile " << key[0] << " node " << key[1] << " q "
                            << key[2];
    EXPECT_GE(h->second, v) << r.title << " pile " << key[0] << " node " << key[1] << " q "
                            << key[2];
    ++checked;
  }
  EXPECT_GT(checked, 4 * 25 * 15) << r.title;
}

TEST(SpaceRun, EveryCaseAndCombinationLiesWithinItsEnvelopes) {
  for (std::size_t s : {0u, 1u, 2u}) expectWithin(sets()[s], sets()[3], sets()[4]);
  for (std::size_t s : {5u, 6u}) expectWithin(sets()[s], sets()[7], sets()[8]);
  // The Table L loads of the envelopes, column by column over the loads of
  // the cases (2000, 150, 0; 0, 0, 0), (1500, -100, 0; 50, 200, 300),
  // (-400, 0, 120; 60, 0, 0) and of the two combinations above.
  const std::vector<double> want[4] = {{-400, -100, 0, 0, 0, 0},
                                       {2000, 150, 120, 60, 200, 300},
                                       {1400, 20, 0, 60, 0, 0},
                                       {4800, 135, 120, 80, 320, 480}};
  for (int e = 0; e < 4; ++e) {
    const ResultSet& r = sets()[e < 2 ? 3 + e : 5 + e];
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(r.load[k], want[e][k], 1.0e-9) << r.title;
  }
}

}  // namespace
