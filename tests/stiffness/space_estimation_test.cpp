// Stiffness estimation of a three-dimensional project, whole runs through
// the entry point: a linear group (elastic subgrade, linear axial and torsion
// curves; a fixed pile, one pinned in its y plane, one battered 15 degrees
// towards +Z, one turned 30 degrees about its axis on rotational head
// springs) in tests/stiffness/space_linear, whose stiffness at the cap origin
// comes three independent ways:
//   - the tangent the cap solution assembles from the pile-head stiffnesses
//     in its first iteration, at zero load (iteration trace), which is the
//     derivative of the piles' force on the cap: the foundation's stiffness
//     with its sign changed;
//   - the condensed pile heads on the equivalent springs that the stiffness
//     pass wrote and the reader gave back, summed at the cap origin at each
//     point of the total-load method (case 1, results data file);
//   - the flexibility of each loaded degree of freedom, inverted level by
//     level (case 2, full tables).
// The condensation lumps the subgrade at nodes 12 in apart where the cap
// solution's pile solver uses finite differences: within 1 %. The
// flexibility of a linear group is the inverse of its tangent up to the
// closure of the iterations and the axial forces of the test loads in the
// bending of the piles. Case 3 searches the load factor of a target
// deflection along Y.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "stiffness/estimation_reports.h"
#include "support/golden.h"
#include "support/rundir.h"
#include "threads/count.h"

using korva::testing::RunDir;
using namespace korvatest;

namespace {

using Reports = korva::testing::RunReports;

Reports runDeck(const std::string& tag) {
  return korva::testing::runWhole(
      RunDir::read(std::string(KORVA_SOURCE_DIR) + "/tests/stiffness/space_linear/input.dat"), tag);
}

// One run shared by the tests of this file.
const Reports& reports() {
  static const Reports r = runDeck("stf_space");
  return r;
}

}  // namespace

TEST(SpaceEstimation, ThreeRoutesToTheStiffnessOfALinearGroupAgree) {
  const Reports& r = reports();
  ASSERT_EQ(r.status, 0) << r["run"];
  const Mat K0 = negated(zeroLoadTangent(r["trc"], 6));
  // Case 1: the condensed group at both levels of the total load; case 2:
  // the inverted flexibility at both levels.
  expectRoutesAgree(r["ptab"], K0);
  // The vertical term by hand: three vertical axial springs of 1.0E6 lbs/in,
  // and the battered pile's axial spring and its fixed head's lateral
  // stiffness 4 EI b^3 (b^4 = Es / 4 EI) turned by 15 degrees.
  const double a = 15.0 * 3.14159265358979 / 180.0, ei = 1.6395E10;
  const double b = std::pow(1000.0 / (4.0 * ei), 0.25);
  const double lateral = 4.0 * ei * b * b * b;
  EXPECT_NEAR(K0[0][0],
              3.0E6 + std::cos(a) * std::cos(a) * 1.0E6 + std::sin(a) * std::sin(a) * lateral,
              2.0E-4 * K0[0][0]);
}

// The search of case 3: each level's first trials miss (the case's first at
// zero load, then the factor 1.0 with the history seeded), the next one,
// interpolated on a nearly linear group, lands within the 1 % tolerance and
// is taken with its stiffness pass; the factors are those the history gives.
TEST(SpaceEstimation, TargetSearchReachesEachTargetDeflectionWithinItsTolerance) {
  const Reports& r = reports();
  ASSERT_EQ(r.status, 0) << r["run"];
  const size_t c3 = r["stat"].find("LOAD CASE :     3\n");
  ASSERT_NE(c3, std::string::npos);
  const std::vector<std::string> s = lines(r["stat"].substr(c3));
  const std::vector<std::string> run = lines(r["run"]);
  std::vector<double> computed, target, error;
  for (const std::string& l : run)
    if (l.find("COMPUTED DEF.:") != std::string::npos) {
      computed.push_back(std::stod(l.substr(l.find("DEF.:") + 5, 12)));
      target.push_back(std::stod(l.substr(l.find("TARGET DEF.:") + 12, 12)));
      error.push_back(std::stod(l.substr(l.find("ERROR(%):") + 9, 12)));
    }
  ASSERT_EQ(computed.size(), 5u) << r["run"];
  EXPECT_EQ(target, (std::vector<double>{0.01, 0.01, 0.01, 0.02, 0.02}));
  EXPECT_EQ(computed[0], 0.0);
  EXPECT_EQ(error[0], 100.0);
  EXPECT_GT(error[1], 1.0);
  EXPECT_LE(error[2], 1.0);
  EXPECT_GT(error[3], 1.0);
  EXPECT_LE(error[4], 1.0);
  // The trial factors: 0, 1.0, then the interpolation of the two pairs,
  // 0.01 / v1; level 2: 1.0 (history (0, 0)), then 0.02 / v2 (the values as
  // the runtime lines print them, to 4 decimals).
  std::vector<double> factors;
  for (const std::string& l : s)
    if (l.find("STIFFNESS ESTIMATION, ITER :") != std::string::npos)
      factors.push_back(std::stod(l.substr(l.find("FACTOR :") + 8)));
  ASSERT_EQ(factors.size(), 5u) << r["stat"];
  EXPECT_EQ(factors[0], 0.0);
  EXPECT_EQ(factors[1], 1.0);
  EXPECT_NEAR(factors[2], 0.01 / computed[1], 3.0E-3 * factors[2]);
  EXPECT_EQ(factors[3], 1.0);
  EXPECT_NEAR(factors[4], 0.02 / computed[3], 3.0E-3 * factors[4]);
  // Missed trials write status line 10; each taken one its stiffness pass
  // and status line 1, then its point report with the target and the value.
  EXPECT_EQ(count(r["stat"].substr(c3), "    10 ANALYSIS COMPLETED\n"), 3);
  EXPECT_EQ(count(r["stat"].substr(c3), "    1 ANALYSIS COMPLETED\n"), 2 + 1);
  const size_t t1 = r["out"].find("       DISPLACEMENT Y,  TARGET =  1.00000E-02 IN , COMPUTED =");
  const size_t t2 = r["out"].find("       DISPLACEMENT Y,  TARGET =    0.0200000 IN , COMPUTED =");
  EXPECT_NE(t1, std::string::npos);
  EXPECT_NE(t2, std::string::npos);
}

// Whole runs at one thread and at eight write the same files; the pile
// stiffness data file and the stiffness iteration listing against golden
// files. Checked by hand: the pile blocks of the data file hold the springs
// of 1000 psi x 12 in = 12000 lbs/in along the piles (none at the head,
// which lies at the ground surface; half at the tip), the axial head
// stiffness 1.0E6 lbs/in and the torsional 1.0E9 in-lbs/rad of the linear
// curves (none for pile 2, pinned in its y plane, which takes no torque);
// the listing repeats the matrices of the results file.
TEST(SpaceEstimation, ReportsMatchGoldenFilesAndDoNotDependOnTheThreadCount) {
  const Reports& r = reports();
  ASSERT_EQ(r.status, 0) << r["run"];
  korva::testing::compareGolden(r["pdmp"], "stiffness", "space_linear.pdmp");
  korva::testing::compareGolden(r["slog"], "stiffness", "space_linear.slog");
  korva::setProcessorCount(1);
  const Reports one = runDeck("stf_space_one");
  korva::setProcessorCount(8);
  const Reports many = runDeck("stf_space_many");
  korva::setProcessorCount(0);
  ASSERT_EQ(one.status, 0);
  ASSERT_EQ(many.status, 0);
  EXPECT_NE(one["run"].find("Number Processors :  1/"), std::string::npos) << one["run"];
  EXPECT_NE(many["run"].find("Number Processors :  4/"), std::string::npos) << many["run"];
  for (const Reports* x : {&one, &many}) {
    EXPECT_EQ(maskDate((*x)["out"]), maskDate(r["out"]));
    EXPECT_EQ(maskDate((*x)["sum"]), maskDate(r["sum"]));
    for (const char* ext : {"ptab", "pdmp", "slog", "stf1", "stf2", "stat"})
      EXPECT_EQ((*x)[ext], r[ext]) << ext;
  }
}
