// Whole runs of the rigid caps at the iteration limit: a step whose failure
// would end the case stands at its best iterate within the measured
// resolution of its pile solutions, and only such a step (one that its
// halving takes up is halved); the battered rows near the group's axial
// capacity in fine and small steps, as a plane and as a three-dimensional
// group, against the whole load's answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cap/capcycle.h"
#include "support/example_deck.h"
#include "support/space_run.h"
#include "support/textfile.h"

using namespace korva;
using korva::testing::editDeck;
using korva::testing::readText;
using korvatest::capU;
using korvatest::count;
using korvatest::runDeckText;

namespace {

// The battered rows under LOAD (a line "V H ") with the case's TOLCAP,
// TOLPIL, FACINC and FACMIN; as a plane analysis, or as the
// three-dimensional group of the same four piles (two at Z -18 and +18 in
// in each row, battered 10 degrees), which gives the plane answer.
std::string batteredRows(const char* load, const std::string& tolerances, bool space) {
  std::string d =
      readText(std::string(KORVA_SOURCE_DIR) + "/tests/cap/decks/battered_rows_plane.dat");
  d = editDeck(d, "1.0E-5 1.0E-5 1.0 0.1", tolerances);
  d = editDeck(d, "489519.36 19200.0 ", load);
  if (!space) return d;
  d = editDeck(d, "\n1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", "\n1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
  const std::size_t head = d.find("* PILE GROUPS");
  const std::size_t from = d.find('\n', head) + 1, to = d.find("* PILE PROPERTIES");
  std::string groups = "4\n";
  for (const char* row :
       {"-36.0 -18.0 180.0", "-36.0 18.0 180.0", "36.0 -18.0 0.0", "36.0 18.0 0.0"})
    groups +=
        std::string("2 2 1 0 0 0 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 ") + row + " 80.0 0.0\n";
  return d.replace(from, to - from, groups);
}

// ... under 0.88 of their factor-1 load (V 509,916 lb, H 20,000 lb).
std::string batteredRows88(const std::string& tolerances, bool space) {
  return batteredRows("448726.08 17600.0 ", tolerances, space);
}

// The iteration and the resolution the runtime file gives for a step that
// stood at the piles' resolution, and the count of iteration lines before.
struct ResolutionStand {
  int iteration = 0, linesBefore = 0;
  double resolution = 0.0;
};
std::vector<ResolutionStand> resolutionStands(const std::string& run) {
  std::vector<ResolutionStand> v;
  std::istringstream in(run);
  int lines = 0;
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("     ITERATION ", 0) == 0) ++lines;
    const std::size_t at = l.find("THE STEP STANDS AT ITERATION ");
    if (at == std::string::npos) continue;
    ResolutionStand r;
    r.linesBefore = lines;
    r.iteration = std::atoi(l.c_str() + at + 29);
    r.resolution = std::atof(l.c_str() + l.find('(') + 1);
    v.push_back(r);
  }
  return v;
}

// The iterates of a plane trace, record by record: the cap after the
// iteration's update (DV) and the step's sum of increments (UDV).
struct TraceRecord {
  Vec3 U{}, DUSTEP{};
};
std::vector<TraceRecord> planeTrace(const std::string& trc) {
  std::vector<TraceRecord> v;
  std::istringstream in(trc);
  Vec3 sum{};
  for (std::string l; std::getline(in, l);) {
    Vec3 x{};
    if (std::sscanf(l.c_str() + 4, "%lf %lf %lf", &x[0], &x[1], &x[2]) != 3) continue;
    if (l.rfind("UDV ", 0) == 0) sum = x;
    if (l.rfind("DV  ", 0) == 0) v.push_back({x, sum});
  }
  return v;
}

}  // namespace

// The battered rows under 0.88 of their load in steps of 0.01, FACMIN 1E-3,
// the piles closed to 1E-8 in, TOLCAP 1E-6: near the group's axial
// capacity the step at 0.96 and every halving of it cycled, were damped and
// wandered at 3 to 6E-6 in, where the test asks 1E-9 in of the step's
// movement and the piles' noise reach is 5E-7 in; the case stopped at
// 95.88 %. The plane tangent, differenced over 1E-5 in across a turn of
// the piles' axial curves, resolves the cap to 4.8E-6 in there: the last
// halving, whose failure would end the case, stands at its best iterate
// within that, and the runtime file says so. The case gives the cap of the
// whole load in one step within that resolution; the state it stood at is
// the iterate of the iteration named (the next step starts from it), not
// the last iterate of the attempt.
TEST(CapLimitStand, BatteredRowsInFineStepsStandAtThePilesResolutionWithTheWholeLoadsAnswer) {
  const auto fine = runDeckText(batteredRows88("1.0E-6 1.0E-8 0.01 0.001", false), "rows88_res");
  ASSERT_EQ(fine.status, 0);
  ASSERT_EQ(count(fine.stat, "    1 ANALYSIS COMPLETED"), 1) << fine.stat;
  const Vec3 uf{capU(1), capU(2), capU(3)};
  const auto whole = runDeckText(batteredRows88("1.0E-6 1.0E-8 1.0 0.001", false), "rows88_w");
  ASSERT_EQ(count(whole.stat, "    1 ANALYSIS COMPLETED"), 1) << whole.stat;
  const Vec3 uw{capU(1), capU(2), capU(3)};

  const auto stands = resolutionStands(fine.run);
  ASSERT_EQ(stands.size(), 1U) << fine.run;
  const ResolutionStand& at = stands[0];
  EXPECT_GT(at.resolution, 1.0E-6);
  EXPECT_LT(at.resolution, 1.0E-5);
  const Vec3 apart{uf[0] - uw[0], uf[1] - uw[1], uf[2] - uw[2]};
  EXPECT_LE(rigidCapMove(apart, 36.0), at.resolution);

  // The attempt's iterations are the trace records up to the stand's line
  // (one a line of the runtime file), the last at the iteration limit; the
  // next record is the next step's first, from the state the step stood at.
  const auto trace = planeTrace(fine.trc);
  ASSERT_EQ(static_cast<int>(trace.size()), count(fine.run, "\n     ITERATION "));
  ASSERT_LT(static_cast<std::size_t>(at.linesBefore), trace.size());
  ASSERT_GE(at.iteration, 2);
  const std::size_t last = static_cast<std::size_t>(at.linesBefore) - 1;
  const std::size_t best = last - 101 + static_cast<std::size_t>(at.iteration) - 1;
  const TraceRecord& next = trace[last + 1];
  bool apartFromLast = false;
  for (int k = 0; k < 3; ++k) {
    const double stood = next.U[k] - next.DUSTEP[k];
    EXPECT_NEAR(stood, trace[best].U[k], 2.0E-10 * std::fabs(stood)) << "component " << k + 1;
    apartFromLast =
        apartFromLast || std::fabs(stood - trace[last].U[k]) > 1.0E-9 * std::fabs(stood);
  }
  EXPECT_TRUE(apartFromLast) << "the best iterate lies apart from the last";
}

// The same rows as the three-dimensional group of their four piles in steps
// of 0.01 with FACMIN 0.01, the piles closed to 1E-8 in, TOLCAP 1E-10: the
// step at 0.96 cycles near the group's axial capacity. Solved again with its
// corrections damped and its tangent differenced over them, it closes, and
// the case gives the whole load's cap, the plane answer, within the piles'
// closure; a step that stood at the piles' resolution instead would lie
// within that resolution of it.
TEST(CapLimitStand, SpaceRowsInFineStepsReachTheWholeLoadsAnswer) {
  const auto fine = runDeckText(batteredRows88("1.0E-10 1.0E-8 0.01 0.01", true), "rows88_3d");
  ASSERT_EQ(fine.status, 0);
  ASSERT_EQ(count(fine.stat, "    1 ANALYSIS COMPLETED"), 1) << fine.stat;
  Vec6 uf;
  for (int k = 0; k < 6; ++k) uf[k] = capU(k + 1);
  const auto whole = runDeckText(batteredRows88("1.0E-10 1.0E-8 1.0 0.01", true), "rows88_3dw");
  ASSERT_EQ(count(whole.stat, "    1 ANALYSIS COMPLETED"), 1) << whole.stat;
  Vec6 apart;
  for (int k = 0; k < 6; ++k) apart[k] = uf[k] - capU(k + 1);
  double reach = 1.0E-8;
  for (const ResolutionStand& s : resolutionStands(fine.run)) reach = std::max(reach, s.resolution);
  EXPECT_LE(rigidCapMove(apart, std::hypot(36.0, 18.0)), reach);
  EXPECT_GE(count(fine.run, "THE CORRECTIONS CYCLED"), 1);
}

// The battered rows under 0.88 of their load in steps of 0.01 with FACMIN
// 1E-3 and the piles closed to 5E-7 in: the step at 0.96 reaches its
// iteration limit, and its half solves it, as it did before the best
// iterate was kept; the best iterate serves only a step whose failure would
// end the case. The reports are those of the halving: the step retried at
// 0.955, twelve iterations in the last step, a deflection of 3.5262E-05 in
// at 1.6667 ft down the second row.
TEST(CapLimitStand, AStepThatTheHalvingSolvesIsHalvedNotStoodAtItsBestIterate) {
  const auto r = runDeckText(batteredRows88("1.0E-5 5.0E-7 0.01 0.001", false), "rows88_half");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(count(r.stat, "    1 ANALYSIS COMPLETED"), 1) << r.stat;
  EXPECT_EQ(count(r.run, "     STEP    96, TCUR     0.9550, DTCUR     0.0050\n"), 1);
  EXPECT_EQ(count(r.out, "NUMBER OF ITERATIONS =  12\n"), 1);
  EXPECT_EQ(count(r.out, "       1.6667  3.5262E-05"), 1);
  EXPECT_EQ(count(r.run, "THE STEP STANDS AT"), 0);
}

// Rows: loads of the battered rows (a factor of the factor-1 load) with
// the piles closed to 1E-8 in in steps of 2E-3, FACMIN 1E-3, that stopped
// short near the group's axial capacity (0.85 at 99.30 % with TOLCAP 1E-7,
// 0.91 at 92.70 % with TOLCAP 1E-10), their corrections wandering at 5E-6
// to 5E-5 in, where the test against a step's movement asks for 1E-13 to
// 5E-10 in: each reaches its load, a step standing at the piles' resolution
// (the runtime file says so), at the whole load's answer within it.
TEST(CapLimitStand, BatteredRowsInSmallStepsReachTheirLoadAtTheWholeLoadsAnswer) {
  struct Row {
    const char* load;
    const char* tolcap;
  } rows[] = {
      {"433428.6 17000.0 ", "1.0E-7"},
      {"464023.56 18200.0 ", "1.0E-10"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.load);
    const std::string tol = std::string(r.tolcap) + " 1.0E-8 ";
    const auto fine = runDeckText(batteredRows(r.load, tol + "0.002 0.001", false), "rows_small");
    ASSERT_EQ(count(fine.stat, "    1 ANALYSIS COMPLETED"), 1) << fine.stat;
    const Vec3 uf{capU(1), capU(2), capU(3)};
    const auto whole = runDeckText(batteredRows(r.load, tol + "1.0 0.001", false), "rows_whole");
    ASSERT_EQ(count(whole.stat, "    1 ANALYSIS COMPLETED"), 1) << whole.stat;
    const Vec3 apart{uf[0] - capU(1), uf[1] - capU(2), uf[2] - capU(3)};
    const auto stands = resolutionStands(fine.run);
    ASSERT_GE(stands.size(), 1U);
    double least = HUGE_VAL;
    for (const ResolutionStand& s : stands) least = std::min(least, s.resolution);
    EXPECT_GT(least, 1.0E-6);
    EXPECT_LE(rigidCapMove(apart, 36.0), least);
  }
}
