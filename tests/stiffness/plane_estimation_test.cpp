// Stiffness estimation of a plane project, whole runs through the run
// sequence: a linear group (elastic subgrade, a linear axial spring on every
// pile) in tests/stiffness/plane_linear, whose stiffness at the cap origin
// comes three independent ways:
//   - the tangent the cap solution assembles by central differences of the
//     pile forces in its first iteration, at zero load (iteration trace);
//   - the condensed pile heads summed at the cap origin at each point of the
//     total-load method (case 1, results data file);
//   - the flexibility of each loaded degree of freedom, inverted level by
//     level (case 2, full tables; case 3 without moment, so the rotation is
//     skipped and the tables uncoupled).
// The condensation lumps the subgrade at nodes 12.5 in apart where the cap
// solution's pile solver uses finite differences: the two agree within 1 %.
// The flexibility of a linear group is the inverse of its tangent up to the
// closure of the iterations and the small axial forces of the test loads.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "control/stages.h"
#include "stiffness/estimation_reports.h"
#include "support/golden.h"
#include "support/rundir.h"
#include "threads/count.h"

using korva::testing::RunDir;
using namespace korvatest;

namespace {

struct Reports {
  int status = -1;
  std::string out, sum, ptab, pdmp, slog, trc, stat, stf1, stf2, run;
};

Reports runDeck(const std::string& tag) {
  const std::string deck =
      RunDir::read(std::string(KORVA_SOURCE_DIR) + "/tests/stiffness/plane_linear/input.dat");
  RunDir d(tag);
  RunDir::write("input.dat", deck);
  RunDir::writeNames(korva::testing::defaultNames());
  Reports r;
  korva::RUNMAIN(r.status);
  r.out = RunDir::read("job.out");
  r.sum = RunDir::read("job.sum");
  r.ptab = RunDir::read("job.ptab");
  r.pdmp = RunDir::read("job.pdmp");
  r.slog = RunDir::read("job.slog");
  r.trc = RunDir::read("job.trc");
  r.stat = RunDir::read("job.stat");
  r.stf1 = RunDir::read("job.stf1");
  r.stf2 = RunDir::read("job.stf2");
  r.run = RunDir::read("job.run");
  return r;
}

// One run shared by the tests of this file.
const Reports& reports() {
  static const Reports r = runDeck("stf_plane");
  return r;
}

}  // namespace

TEST(PlaneEstimation, ThreeRoutesToTheStiffnessOfALinearGroupAgree) {
  const Reports& r = reports();
  ASSERT_EQ(r.status, 0) << r.run;
  const Mat T = zeroLoadTangent(r.trc, 3);
  // Case 1: the condensed group at both levels of the total load (a linear
  // group has one stiffness at every level); case 2: the inverted
  // flexibility at both levels.
  expectRoutesAgree(r.ptab, T);
  // The vertical term by hand: four vertical axial springs of 1.0E6 lbs/in,
  // and the middle row battered 10 degrees, its axial spring and its pinned
  // head's lateral stiffness 2 EI b^3 (b^4 = Es / 4 EI) in the vertical.
  const double a = 10.0 * 3.14159265358979 / 180.0, ei = 2.12251E10;
  const double b = std::pow(800.0 / (4.0 * ei), 0.25);
  const double lateral = 2.0 * ei * b * b * b;
  EXPECT_NEAR(T[0][0],
              4.0E6 + std::cos(a) * std::cos(a) * 1.0E6 + std::sin(a) * std::sin(a) * lateral,
              1.0E-5 * T[0][0]);
}

TEST(PlaneEstimation, SkippedRotationWritesSkipLinesPlaceholdersAndTheWarning) {
  const Reports& r = reports();
  ASSERT_EQ(r.status, 0) << r.run;
  // Case 3 has no moment: two levels of DOF 3 skipped.
  EXPECT_EQ(count(r.stat, "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO\n"), 2);
  EXPECT_NE(r.stat.find("      DOF :     3 POINT :     2\n"
                        "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO\n"),
            std::string::npos);
  EXPECT_EQ(count(r.out, "             DOF NOT CONSIDERED SINCE APPLIED FORCE AT CAP IS ZERO\n"),
            1);
  // The flexibility work file holds the records of the last estimation
  // only, from its first record: three DOF at two levels, the last two the
  // placeholders of DOF 3.
  const std::vector<std::string> f = lines(r.stf1);
  ASSERT_EQ(f.size(), 6u) << r.stf1;
  for (int k = 0; k < 2; ++k) {
    const std::vector<double> n = numbers(f[4 + k]);
    EXPECT_EQ(n, (std::vector<double>{k + 1.0, 0.0, 0.0, 1.0}));
  }
  EXPECT_NE(r.ptab.find("     CAP FLEX., 3, MOMENT Z\n"
                        "        -1            0.00000000 \n"
                        "        -2            0.00000000 \n"),
            std::string::npos);
  // Uncoupled tables: 1.0 for K33 with the warning at both levels.
  EXPECT_EQ(count(r.out, "     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K33  \n"), 2);
  EXPECT_EQ(count(r.sum, "     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K33  \n"), 2);
  const std::vector<std::string> p = lines(r.ptab);
  const Mat K = dataMatrix(p, find(p, "N:    1  FACTOR", 3) + 1, 3);
  EXPECT_EQ(K[2], (std::vector<double>{0.0, 0.0, 1.0}));
  EXPECT_EQ(K[0][1], 0.0);
}

TEST(PlaneEstimation, FlexibilityCurveRowsAreTheWorkFileRecords) {
  const Reports& r = reports();
  ASSERT_EQ(r.status, 0) << r.run;
  // The imposed-load work file holds the records of the last DOF run, DOF 2
  // of case 3: per level (K, P, U1..U3) and (K, U1..U3 / P).
  const std::vector<std::string> w = lines(r.stf2);
  ASSERT_EQ(w.size(), 4u) << r.stf2;
  const std::vector<std::string> p = lines(r.ptab);
  const size_t at = find(p, "     CAP FLEX., 2, FORCE Y", 2);
  ASSERT_LT(at + 2, p.size());
  for (int k = 0; k < 2; ++k) {
    const std::vector<double> rec = numbers(w[2 * k]);
    const std::vector<double> row = numbers(p[at + 1 + k]);
    // The row: N, P, U(2), U(1..3), each to 8 digits.
    const std::vector<double> want = {rec[0], rec[1], rec[3], rec[2], rec[3], rec[4]};
    ASSERT_EQ(row.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
      EXPECT_NEAR(row[i], want[i], 1.0E-7 * std::fabs(want[i])) << "level " << k + 1;
  }
  // The flexibility rows of the results file: record 2 to 5 digits.
  const std::vector<std::string> o = lines(r.out);
  const size_t s = find(o, "         N         S12            S22            S32", 2);
  ASSERT_LT(s + 3, o.size());
  for (int k = 0; k < 2; ++k) {
    const std::vector<double> rec = numbers(w[2 * k + 1]);
    const std::vector<double> row = numbers(o[s + 2 + k]);
    ASSERT_EQ(row.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(row[i], rec[i], 1.0E-4 * std::fabs(rec[i]));
  }
}

// Golden files: the results file (date masked), the pile stiffness data
// file and the stiffness iteration listing of the deck. Checked by hand: the
// block of every pile has 41 node springs, 800 psi x 12.5 in = 10000 lbs/in
// (half at the head and the tip); the axial head stiffness is the axial
// spring's 1.0E6 lbs/in; the listing repeats the matrix of the results file.
TEST(PlaneEstimation, ReportsMatchGoldenFilesAndDoNotDependOnTheThreadCount) {
  const Reports& r = reports();
  ASSERT_EQ(r.status, 0) << r.run;
  korva::testing::compareGolden(maskDate(r.out), "stiffness", "plane_linear.out");
  korva::testing::compareGolden(r.pdmp, "stiffness", "plane_linear.pdmp");
  korva::testing::compareGolden(r.slog, "stiffness", "plane_linear.slog");
  korva::setProcessorCount(8);  // automatic count: one thread per pile row
  const Reports many = runDeck("stf_plane_many");
  korva::setProcessorCount(0);
  ASSERT_EQ(many.status, 0);
  EXPECT_NE(many.run.find("Number Processors :  3/"), std::string::npos) << many.run;
  EXPECT_EQ(maskDate(many.out), maskDate(r.out));
  EXPECT_EQ(maskDate(many.sum), maskDate(r.sum));
  EXPECT_EQ(many.ptab, r.ptab);
  EXPECT_EQ(many.pdmp, r.pdmp);
  EXPECT_EQ(many.slog, r.slog);
}
