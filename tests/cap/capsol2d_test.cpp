// Plane cap solution on a group of three pile rows in elastic subgrade with
// linear axial springs: equilibrium of the pile forces with the load,
// load stepping, symmetry, prescribed point values, the stop request, the
// singular tangent and the refused load-increment factors.
#include "cap/capsol2d.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "cap/capnum.h"
#include "cap/capwork.h"
#include "driver/anldrv.h"
#include "io/channels.h"
#include "io/fmt.h"
#include "io/status.h"
#include "lateral/pile2d_fixture.h"
#include "model/curves.h"
#include "model/labels.h"
#include "model/run.h"
#include "pile/fvec2d.h"
#include "support/textfile.h"

using namespace korva;
using korvatest::ChannelFile;
using korvatest::PlanePile;

namespace {

// Scratch names unique to this process: other checkouts may run the same
// tests at the same time.
std::string scratch(const std::string& name) {
  return "capsol2d_" + std::to_string(::getpid()) + "_" + name;
}
std::string tmp(const std::string& name) { return ::testing::TempDir() + scratch(name); }

// Report files of one solution, and the case values of a plain load case.
struct CapRun {
  ChannelFile out{IUOUT, scratch("out.txt")}, run{IURUN, scratch("run.txt")},
      stat{IUSTAT, scratch("stat.txt")}, sum{IUSUM, scratch("sum.txt")},
      ptab{IUPTAB, scratch("ptab.txt")}, sums{IUSUMS, scratch("sums.txt")},
      trc{IUTRC, scratch("trc.txt")};
  double fcap[6] = {}, ucap[6] = {}, fpt[6] = {}, dpt[6] = {}, xyz[3] = {};
  int kode[6] = {1, 1, 1, 1, 1, 1};
  int pyflag = 0;

  CapRun() {
    FNWARN.set(tmp("warn"));
    FNENVS.set(tmp("envs"));
    FNPROG.set(tmp("prog"));
    FNSTOP.set(tmp("stop"));
    std::remove(tmp("stop").c_str());
    ICASE = 1;
    NLCASE = 1;
    LCSPEC(1) = 0;
    TOLCAP = 1.0E-6;
    FACINC = 1.0;
    FACMIN = 0.1;
    MAXITF = 30;
    KALTOL = 0;
    IPRINT = 1;
    NESTPT = 1;
    IDOF = 1;
    NENVCAS = 1;
    int units = IUNITS;
    UNITLBL(units);
  }
  // The work files named above go with the run; the report channels with
  // their own folders.
  ~CapRun() {
    for (const char* n : {"warn", "envs", "prog", "stop"}) std::remove(tmp(n).c_str());
  }
  CapRun(const CapRun&) = delete;
  CapRun& operator=(const CapRun&) = delete;
  int solve(const Vec3& load, int kind = 0) {
    int st = 0;
    const double l[6] = {load[0], load[1], load[2], 0.0, 0.0, 0.0};
    CAPSOL2D(kind, pyflag, st, fcap, ucap, l, fpt, dpt, xyz, kode);
    return st;
  }
};

// Three rows at Y = -60, 0 and 60 in; the middle row stands for two piles.
// Linear axial springs of 1.0E6 lb/in on the generated curve.
void threeRows(double batter = 0.0) {
  PlanePile g;
  g.npiles = 3;
  g.ninc = 40;
  korvatest::setUpPlanePiles(g);
  korvatest::linearAxialSpring();
  for (int p = 1; p <= 3; ++p) {
    YHEAD(p) = 60.0 * (p - 2);
    BATTER(p) = batter * (p - 2);
    NOPILE(p) = p == 2 ? 2.0 : 1.0;
  }
}

// One pinned pile at the origin on the linear axial spring: it resists no
// cap rotation, so every cap tangent is singular.
void onePinnedPile() {
  PlanePile g;
  g.ninc = 40;
  g.connect = 1;
  korvatest::setUpPlanePiles(g);
  korvatest::linearAxialSpring();
}

Vec3 capDisplacement() { return {ENVMAX.ENVCAPD(1), ENVMAX.ENVCAPD(2), ENVMAX.ENVCAPD(3)}; }

bool has(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

}  // namespace

TEST(PlaneCap, PileForcesBalanceTheLoadAndTheCaseIsPrinted) {
  threeRows(0.1);
  CapRun r;
  const Vec3 load{4.0E5, 3.0E4, 1.0E6};
  ASSERT_EQ(r.solve(load), 0);
  EXPECT_EQ(KPASS, 1);
  EXPECT_EQ(NENVCAS, 2);
  EXPECT_EQ(KFAIL, 0);
  const Vec3 u = capDisplacement();
  EXPECT_EQ(ENVMIN.ENVCAPD(2), u[1]);
  EXPECT_EQ(ENVMAX.ENVCAPL(1), load[0]);
  Vec3 f;
  int st = 0;
  KPASS = 0;
  FVEC2D(f, u, st);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(f[i], load[i], 1.0E-4 * std::fabs(load[i])) << i;
  const std::string out = r.out.text(), stat = r.stat.text(), run = r.run.text();
  EXPECT_TRUE(has(out, "     * TABLE L *   COMPUTATION ON PILE CAP"));
  EXPECT_TRUE(has(out, "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE"));
  EXPECT_EQ(stat, "    1 ANALYSIS COMPLETED\n");
  EXPECT_TRUE(has(run, "     STEP     1, TCUR     1.0000, DTCUR     1.0000\n"));
  EXPECT_TRUE(has(run, "          NUMBER OF GLOBAL ITERATIONS = "));
  EXPECT_TRUE(has(r.sums.text(), "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"));
  EXPECT_TRUE(has(r.trc.text(), "SS  1"));
}

TEST(PlaneCap, LoadStepsLandOnTheFullLoadAndReachTheSameState) {
  threeRows(0.1);
  const Vec3 load{4.0E5, 3.0E4, 1.0E6};
  Vec3 whole;
  {
    CapRun r;
    ASSERT_EQ(r.solve(load), 0);
    whole = capDisplacement();
  }
  CapRun r;
  FACINC = 0.3;
  ASSERT_EQ(r.solve(load), 0);
  const Vec3 stepped = capDisplacement();
  const std::string run = r.run.text();
  EXPECT_TRUE(has(run, "     STEP     1, TCUR     0.3000, DTCUR     0.3000\n"));
  EXPECT_TRUE(has(run, "     STEP     3, TCUR     0.9000, DTCUR     0.3000\n"));
  EXPECT_TRUE(has(run, "     STEP     4, TCUR     1.0000, DTCUR     0.3000\n"));
  EXPECT_FALSE(has(run, "STEP     5"));
  EXPECT_FALSE(has(run, "MaxDsp"));  // KALTOL = 0
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(stepped[i], whole[i], 1.0E-5 * std::fabs(whole[i]));
}

TEST(PlaneCap, SymmetricGroupUnderVerticalLoadOnlySettles) {
  threeRows();
  CapRun r;
  ASSERT_EQ(r.solve({6.0E5, 0.0, 0.0}), 0);
  const Vec3 u = capDisplacement();
  // Four piles of 1.0E6 lb/in share the load equally.
  EXPECT_NEAR(u[0], 6.0E5 / 4.0E6, 1.0E-9);
  EXPECT_EQ(u[1], 0.0);
  EXPECT_EQ(u[2], 0.0);
}

TEST(PlaneCap, PrescribedPointDisplacementHoldsAndPointMomentBalances) {
  // Vertical displacement 0.01 in prescribed at X = 0, Y = 2 in; a
  // horizontal force and a moment given there.
  threeRows(0.1);
  CapRun r;
  LCSPEC(1) = 1;
  r.kode[0] = 0;
  r.dpt[0] = 0.01;
  r.xyz[0] = 0.0;
  r.xyz[1] = 2.0;
  r.fpt[1] = 3.0E4;
  r.fpt[2] = 1.0E6;
  ASSERT_EQ(r.solve({0.0, 3.0E4, 1.0E6}), 0);
  LCSPEC(1) = 0;
  const Vec3 u = capDisplacement();
  EXPECT_NEAR(u[0] - 2.0 * u[2], 0.01, 1.0E-12);
  Vec3 f;
  int st = 0;
  FVEC2D(f, u, st);
  // The reaction at the point has no moment about it: the pile forces
  // balance the given horizontal force and moment there.
  EXPECT_NEAR(f[1], 3.0E4, 1.0);
  EXPECT_NEAR(f[2] + 2.0 * f[0], 1.0E6, 50.0);
  const std::string out = r.out.text();
  EXPECT_TRUE(has(out, "     * POINT OF DEFINITION DISPLACEMENT/LOADS *"));
  EXPECT_TRUE(has(out, "VERTICAL,IN*"));
  EXPECT_TRUE(has(out, "HORI. LOAD, LBS*"));
  EXPECT_TRUE(has(r.trc.text(), "DDUV "));
}

TEST(PlanePointTransfer, MomentCarriedToThePointUsesTheOriginForcesBeforeReplacement) {
  // Origin forces (pile-force sum) FO = (1000, 100, 5000) at the point
  // X = 3, Y = 2; given point loads FPTT = (900, 120, 7000).
  struct Row {
    int kode[3];
    Vec3 fp, fo;
    const char* why;
  } rows[] = {
      // 5000 - 3 x 100 + 2 x 1000 = 6700, whatever replaces FO(1) and FO(2).
      {{1, 1, 0}, {900, 120, 6700}, {900, 120, 5000}, "both forces given, rotation prescribed"},
      {{0, 1, 0}, {1000, 120, 6700}, {1000, 120, 5000}, "horizontal force given"},
      {{1, 0, 0}, {900, 100, 6700}, {900, 100, 5000}, "vertical force given"},
      {{0, 0, 0}, {1000, 100, 6700}, {1000, 100, 5000}, "everything prescribed"},
      {{1, 1, 1}, {900, 120, 7000}, {900, 120, 5000}, "everything given"},
      // Another code counts as given for the markers only: the forces come
      // from the origin.
      {{2, 2, 2}, {1000, 100, 6700}, {1000, 100, 5000}, "code 2"},
  };
  const double xyz[2] = {3.0, 2.0};
  const Vec3 U{0.5, 0.25, 0.01}, FPTT{900, 120, 7000};
  for (const Row& r : rows) {
    Vec3 FO{1000, 100, 5000}, UP{}, FP{};
    int ipt = 0;
    PTXFER(U, FO, xyz, UP, FP, FPTT, r.kode, ipt);
    EXPECT_EQ(ipt, 1) << r.why;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(FP[k], r.fp[k]) << r.why << " FP " << k;
      EXPECT_EQ(FO[k], r.fo[k]) << r.why << " FO " << k;
    }
    // Rigid cap: U1 - Y U3, U2 + X U3, U3.
    EXPECT_DOUBLE_EQ(UP[0], 0.48) << r.why;
    EXPECT_DOUBLE_EQ(UP[1], 0.28) << r.why;
    EXPECT_EQ(UP[2], 0.01) << r.why;
  }
  // A point at the origin prints no point tables and leaves FO alone.
  const double origin[2] = {0.0, 0.0};
  Vec3 FO{1000, 100, 5000}, UP{}, FP{};
  int ipt = -1;
  const int kode[3] = {1, 1, 1};
  PTXFER(U, FO, origin, UP, FP, FPTT, kode, ipt);
  EXPECT_EQ(ipt, 0);
  EXPECT_EQ(FO[0], 1000.0);
}

namespace {

// The three values of the row below the first line that holds `label`
// after the line that holds `heading`.
Vec3 printedRow(const std::string& text, const std::string& heading, const std::string& label) {
  size_t at = text.find(heading);
  at = at == std::string::npos ? at : text.find(label, at);
  Vec3 v{std::nan(""), std::nan(""), std::nan("")};
  if (at == std::string::npos) return v;
  std::istringstream row(text.substr(text.find('\n', at) + 1));
  row >> v[0] >> v[1] >> v[2];
  return v;
}

// The six values of the last record of the iteration trace named `label`.
std::vector<double> lastTrace(const std::string& trc, const std::string& label) {
  const size_t at = trc.rfind("\n" + label);
  std::vector<double> v;
  if (at == std::string::npos) return v;
  std::istringstream row(trc.substr(at + 1 + label.size(), trc.find('\n', at + 1) - at));
  double x;
  while (row >> x) v.push_back(x);
  return v;
}

// A printed cell of 5 significant digits holds the value to half a unit of
// its fifth digit.
void expectPrinted(double printed, double value, const char* what) {
  EXPECT_LE(std::fabs(printed - value), 5.0E-5 * std::fabs(value)) << what;
}

}  // namespace

TEST(PlaneCap, PointLoadsPrintedAreTheGivenForcesAndThePileMomentAboutThePoint) {
  // Forces given at X = -30, Y = 40 in, the cap rotation held at zero there.
  // The printed point moment is the moment of the pile forces of the last
  // iteration about the point; it must not mix in the given forces, which
  // the pile forces match only to the cap tolerance.
  for (double tol : {1.0E-2, 1.0E-8}) {
    threeRows(0.1);
    CapRun r;
    TOLCAP = tol;
    LCSPEC(1) = 1;
    r.kode[2] = 0;
    r.xyz[0] = -30.0;
    r.xyz[1] = 40.0;
    r.fpt[0] = 4.0E5;
    r.fpt[1] = 3.0E4;
    // The given forces moved to the origin: X F2 - Y F1.
    ASSERT_EQ(r.solve({4.0E5, 3.0E4, -30.0 * 3.0E4 - 40.0 * 4.0E5}), 0) << tol;
    LCSPEC(1) = 0;
    const std::string out = r.out.text();
    const Vec3 fp = printedRow(out, "* CONCENTRATED LOAD AT SPECIFIED POINT *", "MOMENT,");
    const Vec3 up = printedRow(out, "FOUNDATION AT SPECIFIED POINT *", "ROTATION,");
    const Vec3 fo = printedRow(out, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", "MOMENT,");
    const std::vector<double> ruv = lastTrace(r.trc.text(), "RUV  ");
    ASSERT_EQ(ruv.size(), 6u) << tol;
    EXPECT_EQ(fp[0], 4.0E5) << tol;
    EXPECT_EQ(fp[1], 3.0E4) << tol;
    // 5 significant digits of RUV3 - X RUV2 + Y RUV1.
    expectPrinted(fp[2], ruv[2] + 30.0 * ruv[1] + 40.0 * ruv[0], "point moment");
    EXPECT_NEAR(up[2], 0.0, 1.0E-20) << tol;  // held to rounding
    // The origin table shows the given forces and the pile moment at the origin.
    EXPECT_EQ(fo[0], 4.0E5) << tol;
    EXPECT_EQ(fo[1], 3.0E4) << tol;
    expectPrinted(fo[2], ruv[2], "origin moment");
    if (tol < 1.0E-6) {
      // Converged: the pile forces at the final cap displacement give the
      // same moment about the point, and the given forces.
      const Vec3 u = capDisplacement();
      Vec3 f;
      int st = 0;
      KPASS = 0;
      FVEC2D(f, u, st);
      EXPECT_NEAR(f[0], 4.0E5, 1.0E-6 * 4.0E5);
      EXPECT_NEAR(f[1], 3.0E4, 1.0E-6 * 4.0E5);
      EXPECT_NEAR(u[2], 0.0, 1.0E-15);
      expectPrinted(fp[2], f[2] + 30.0 * f[1] + 40.0 * f[0], "pile moment about the point");
    }
  }
}

TEST(PlaneCap, StopRequestEndsTheSolutionWithoutResults) {
  threeRows();
  CapRun r;
  std::ofstream(tmp("stop")) << "1\n";
  EXPECT_EQ(r.solve({6.0E5, 0.0, 0.0}), 4);
  std::remove(tmp("stop").c_str());
  EXPECT_FALSE(has(r.out.text(), "TABLE L"));
  EXPECT_EQ(r.stat.text(), "");
}

TEST(PlaneCap, SingularTangentEveryStepGivesStatusLineSevenAndNoResults) {
  onePinnedPile();
  CapRun r;
  EXPECT_EQ(r.solve({1.0E5, 1.0E3, 0.0}), 0);
  EXPECT_EQ(KFAIL, 2);
  const std::string out = r.out.text(), run = r.run.text();
  EXPECT_TRUE(has(out, "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO\n"));
  EXPECT_FALSE(has(out, "DOES NOT CONVERGE"));
  EXPECT_FALSE(has(out, "TABLE L"));
  EXPECT_EQ(r.stat.text(), "    7 SINGULAR STIFFNESS MATRIX \n");
  // Halved from 1.0 down to 0.0625 < FACMIN, the step keeping number 1.
  EXPECT_TRUE(has(run, "     STEP     1, TCUR     0.1250, DTCUR     0.1250\n"));
  EXPECT_FALSE(has(run, "STEP     2"));
}

TEST(PlaneCap, LoadIncrementFactorsThatCannotAdvanceAreRefused) {
  struct Row {
    double facinc, facmin;
    int status;
    const char* source;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Row rows[] = {
      {0.0, 0.1, ST_FACINC, "zero increment never advances"},
      {-0.5, 0.1, ST_FACINC, "negative increment"},
      {nan, 0.1, ST_FACINC, "NaN increment"},
      {1.0E-30, 0.1, ST_FACINC, "an increment that would take hours of steps"},
      {0.5, 0.0, ST_FACMIN, "halving without end"},
      {0.5, -1.0, ST_FACMIN, "negative minimum"},
      {1.5, 0.0, ST_FACMIN, "one step to the full load still halves on failure"},
  };
  for (const Row& row : rows) {
    threeRows();
    CapRun r;
    FACINC = row.facinc;
    FACMIN = row.facmin;
    EXPECT_EQ(r.solve({6.0E5, 0.0, 0.0}), row.status) << row.source;
    EXPECT_FALSE(statusLines(row.status).empty());
  }
}

TEST(PlaneCap, IncrementAboveOneAppliesTheWholeLoadInOneStepWhateverFailureCodeWasLeft) {
  // Four piles of 1.0E6 lb/in under 6.0E5 lb settle 0.15 in. A failure code
  // left by an earlier solution (non-closure, singular tangent, axial
  // warnings) decides nothing in this one.
  struct Row {
    double facinc;
    int leftover;
    const char* source;
  };
  const Row rows[] = {{1.5, 0, "above 1: one step to the full load"},
                      {1.5, 1, "above 1 after a pile non-closure"},
                      {1.5, 2, "above 1 after a singular tangent"},
                      {1.0, 2, "plain step after a singular tangent"},
                      {1.0, 3, "plain step after axial warnings"}};
  for (const Row& row : rows) {
    threeRows();
    CapRun r;
    FACINC = row.facinc;
    KFAIL = row.leftover;
    ASSERT_EQ(r.solve({6.0E5, 0.0, 0.0}), 0) << row.source;
    EXPECT_EQ(KFAIL, 0) << row.source;
    EXPECT_NEAR(capDisplacement()[0], 0.15, 1.0E-9) << row.source;
    EXPECT_EQ(ENVMAX.ENVCAPL(1), 6.0E5) << row.source;
    EXPECT_EQ(r.stat.text(), "    1 ANALYSIS COMPLETED\n") << row.source;
    const std::string run = r.run.text();
    EXPECT_TRUE(has(run, "     STEP     1, TCUR     1.0000, DTCUR     1.0000\n")) << row.source;
    EXPECT_FALSE(has(run, "STEP     2")) << row.source;
    EXPECT_FALSE(has(r.out.text(), "RESULTS ARE FOR")) << row.source;
  }
}

TEST(PlaneCap, IncrementAboveOneIsHalvedLikeAnyStepWhenTheTangentIsSingular) {
  // The single step to the full load is halved below FACMIN and the
  // solution reports the singular tangent, not a solution at 0 %.
  onePinnedPile();
  CapRun r;
  FACINC = 2.0;
  EXPECT_EQ(r.solve({1.0E5, 1.0E3, 0.0}), 0);
  EXPECT_EQ(KFAIL, 2);
  EXPECT_EQ(r.stat.text(), "    7 SINGULAR STIFFNESS MATRIX \n");
  const std::string run = r.run.text();
  EXPECT_TRUE(has(run, "     STEP     1, TCUR     1.0000, DTCUR     1.0000\n"));
  EXPECT_TRUE(has(run, "     STEP     1, TCUR     0.1250, DTCUR     0.1250\n"));
  EXPECT_FALSE(has(r.out.text(), "TABLE L"));
}

TEST(PlaneCap, FlexibilityPointWritesDisplacementsPerUnitLoad) {
  threeRows();
  CapRun r;
  ChannelFile stf1(IUSTF1, scratch("stf1.txt")), stf2(IUSTF2, scratch("stf2.txt"));
  ESTMODE = 2;
  IDOF = 1;
  NREC = 3;
  NESTPT = 4;
  ASSERT_EQ(r.solve({6.0E5, 0.0, 0.0}), 0);
  ESTMODE = 0;
  EXPECT_EQ(KPASS, 0);  // no print pass
  EXPECT_EQ(r.stat.text(), "    1 ANALYSIS COMPLETED\n");
  // Four piles of 1.0E6 lb/in: 0.25E-6 in per lb vertically.
  const std::string s1 = stf1.text(), s2 = stf2.text();
  // (5X,I5,2X,1P,7(G18.8,3X)): the load itself in fixed form, the
  // displacements per unit load in exponent form.
  EXPECT_EQ(s1, "         3      2.50000000E-07        0.0000000            0.0000000    \n");
  EXPECT_TRUE(has(s2, "         3       600000.00           0.15000000            0.0000000"));
  EXPECT_TRUE(has(s2, "\n         3      2.50000000E-07        0.0000000"));
  std::istringstream prog(korva::testing::readText(tmp("prog")));
  std::string l1, l2;
  std::getline(prog, l1);
  std::getline(prog, l2);
  EXPECT_EQ(l1, "- ANALYSIS FOR LOAD CASE   1/  1 ( 1/" + fI(NMAXTH, 2) + " proc.)");
  EXPECT_EQ(l2.substr(0, 26), " DOF:  1/  3 STEP:    1 TC");
}

// The axial curve of threeRows ends in a plateau at 1.0E5 lb per pile
// beyond 0.1 in: flat (a tangent without vertical stiffness) or rising by
// 1 % to 2 in (the Newton step runs past the curve's end, warned in
// bearing). Under 6.8E5 lb (1.7 times the capacity) in steps of a quarter
// (FACINC set by the test), the steps to a quarter and a half converge, the
// third and its half fail.
void plateauRows(bool flat) {
  threeRows();
  NAXGPT(1) = 5;
  const double d[5] = {-2.0, -0.1, 0.0, 0.1, 2.0};
  const double l[5] = {-1.0E5, -1.0E5, 0.0, 1.0E5, flat ? 1.0E5 : 1.01E5};
  for (int k = 1; k <= 5; ++k) {
    AXGD(1, k) = d[k - 1];
    AXGL(1, k) = l[k - 1];
  }
}

// A level of a flexibility point that fails after converged steps writes
// the failure records as one that never converged (the readers take the
// levels record by record); one that stops short writes the displacement
// of its last converged step with the load of that step, and its status line
// the percentage.
TEST(PlaneCap, FlexibilityLevelBeyondCapacityStillWritesItsRecords) {
  struct Row {
    bool flat;
    const char *status, *stf1, *stf2;
  };
  const Row rows[] = {
      {true, "    7 SINGULAR STIFFNESS MATRIX \n",
       "         2       1.0000000            0.0000000            0.0000000    \n",
       "        -2       0.0000000            0.0000000            0.0000000            0.0000000  "
       "  \n"
       "        -2       0.0000000            0.0000000            0.0000000    \n"},
      // Half of 6.8E5 lb on four piles: 0.085 in.
      {false, "    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD\n",
       "         2      2.50000000E-07        0.0000000            0.0000000    \n",
       "         2       340000.00           8.50000000E-02        0.0000000            0.0000000  "
       "  \n"
       "         2      2.50000000E-07        0.0000000            0.0000000    \n"},
  };
  for (const Row& row : rows) {
    plateauRows(row.flat);
    CapRun r;
    FACINC = 0.25;
    ChannelFile stf1(IUSTF1, scratch("stf1.txt")), stf2(IUSTF2, scratch("stf2.txt"));
    ESTMODE = 2;
    IDOF = 1;
    NREC = 2;
    NESTPT = 4;
    ASSERT_EQ(r.solve({6.8E5, 0.0, 0.0}), 0);
    ESTMODE = 0;
    EXPECT_TRUE(has(r.run.text(), "     STEP     3, TCUR     0.7500, DTCUR     0.2500\n"));
    EXPECT_EQ(r.stat.text(), row.status) << row.flat;
    EXPECT_EQ(stf1.text(), row.stf1) << row.flat;
    EXPECT_EQ(stf2.text(), row.stf2) << row.flat;
    EXPECT_FALSE(has(r.out.text(), "TABLE L"));
  }
}

// A trial of the target search whose piles ran past their curves fails
// (KTGTST -1): its results are printed, but they are no result of the case
// and fold nothing into the envelopes.
TEST(PlaneCap, FailedTargetTrialPrintsItsResultsButFoldsNothing) {
  plateauRows(false);
  CapRun r;
  FACINC = 0.25;
  NENVCAS = 2;
  ENVMIN.ENVCAPD(1) = -1.0;
  ENVMAX.ENVCAPD(1) = 1.0;
  ENVMAX.ENVTOP1(1, 1) = 7.0;
  KTGT = 1;
  KTGTST = 2;
  KTGTDOF = 1;
  SETGT = 0.5;
  TGTTOL = 1.0;
  ASSERT_EQ(r.solve({6.8E5, 0.0, 0.0}), 0);
  KTGT = 0;
  EXPECT_EQ(KTGTST, -1);
  EXPECT_TRUE(has(r.out.text(), "TABLE L"));
  EXPECT_EQ(r.stat.text(), "    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD\n");
  EXPECT_EQ(NENVCAS, 2);
  EXPECT_EQ(ENVMIN.ENVCAPD(1), -1.0);
  EXPECT_EQ(ENVMAX.ENVCAPD(1), 1.0);
  EXPECT_EQ(ENVMAX.ENVTOP1(1, 1), 7.0);
  // The pile results of the trial are stored for its tables all the same.
  EXPECT_NEAR(PTOP(1, 1), 0.085, 1.0E-9);
}

TEST(PlaneCap, PileBeyondItsPullOutLimitIsWarnedAndTheResultsStillPrinted) {
  // A short pull-out branch (-0.5 in) on the axial curve: under a large
  // moment the row at Y = +60 in would lift beyond it and carry no axial
  // force. A state past the end of a pile's curve is no solution: the step
  // to the whole moment is halved, and the results are those of 87.5 % of
  // it, at which the row still holds; the pile warnings of the refused
  // state come first, then the words that name the row.
  threeRows();
  AXGD(1, 1) = -0.5;
  AXGL(1, 1) = -0.5E6;
  AXGD(1, 3) = 5.0;
  AXGL(1, 3) = 5.0E6;
  CapRun r;
  ASSERT_EQ(r.solve({0.0, 0.0, 7.0E7}), 0);
  EXPECT_EQ(KFAIL, 3);
  EXPECT_EQ(NFPULL, 1);
  EXPECT_EQ(NFBEAR, 0);
  const Vec3 u = capDisplacement();
  // The lifted row's axial movement, within its curve.
  EXPECT_GT(u[0] - 60.0 * u[2], -0.5);
  EXPECT_LT(u[0] - 60.0 * u[2], -0.4);
  const std::string out = r.out.text(), run = r.run.text();
  const size_t w = out.find("     ** WARNING **  SOME PILES, MAY FAIL IN PULL OUT!\n");
  const size_t rec = out.find("APPARENT FAILURE IN PULL OUT      PILE GROUP    3");
  const size_t table = out.find("* TABLE L *");
  ASSERT_NE(w, std::string::npos) << out;
  EXPECT_LT(w, rec);
  EXPECT_LT(rec, table);
  EXPECT_NE(run.find("APPARENT FAILURE IN PULL OUT      PILE GROUP    3"), std::string::npos);
  const size_t words = out.find("THE LOAD EXCEEDS THE AXIAL CAPACITY OF THE PILE GROUP");
  EXPECT_LT(rec, words);
  EXPECT_LT(words, table);
  EXPECT_NE(out.find("                    IN PULL OUT:    3\n"), std::string::npos);
  EXPECT_EQ(r.stat.text(), "    2 SOLUTION AT    87.50 % OF THE TOTAL LOAD\n");
}

TEST(PlaneCap, EmbeddedCapPassiveResistanceJoinsTheEquilibrium) {
  // The ground lies 1 in above the pile heads (the fixture's subgrade), so a
  // cap 0.5 in thick is embedded and its face resists the horizontal push.
  threeRows();
  korvatest::softClayLayer();
  KCAPOPT = 1;
  XX = 0.5;
  ZZ = 60.0;  // cap width, the diameter of the cap's own p-y curve
  CapRun r;
  const Vec3 load{6.0E5, 2.0E4, 0.0};
  ASSERT_EQ(r.solve(load), 0);
  const Vec3 u = capDisplacement();
  EXPECT_LT(CAPGRND, -0.5);
  const CapPassive c = capPassive(CAPGRND, CAPPRES, XX, XHEAD(3), u[1]);
  Vec3 f;
  int st = 0;
  FVEC2D(f, u, st);
  EXPECT_GT(c.Hs, 10.0);
  EXPECT_NEAR(f[1] + c.Hs, load[1], 1.0E-4 * load[1]);
  EXPECT_NEAR(f[2] - c.Ms, load[2], 1.0);
  EXPECT_TRUE(has(r.out.text(), "     * PASIVE RESISTANCE IN PILE CAP *"));
  KCAPOPT = 0;
}

TEST(PlaneCap, TargetTrialIsAcceptedWithinToleranceAndEndsWithTheStiffnessPass) {
  // Four piles of 1.0E6 lb/in under 6.0E5 lb settle 0.15 in: a target of
  // 0.15 in is met, one of 0.10 in is missed by 50 %.
  struct Row {
    double target;
    int state, stateAfter;
    const char* statusLine;
    bool stiffnessPass;
  };
  const Row rows[] = {{0.15, 2, 0, "    1 ANALYSIS COMPLETED\n", true},
                      {0.10, 2, 2, "    10 ANALYSIS COMPLETED\n", false},
                      {0.10, 1, 1, "    1 ANALYSIS COMPLETED\n", true},
                      {0.10, 3, 0, "    1 ANALYSIS COMPLETED\n", true}};
  for (const Row& row : rows) {
    threeRows();
    CapRun r;
    ChannelFile eqst(IUEQST, scratch("eqst.txt"));
    KTGT = 1;
    KTGTST = row.state;
    KTGTDOF = 1;
    SETGT = row.target;
    TGTTOL = 1.0;
    ASSERT_EQ(r.solve({6.0E5, 0.0, 0.0}), 0);
    KTGT = 0;
    EXPECT_EQ(KTGTST, row.stateAfter) << row.state;
    EXPECT_NEAR(SEVAL, 0.15, 1.0E-9);
    EXPECT_NEAR(r.ucap[0], 0.15, 1.0E-9);
    EXPECT_EQ(r.fcap[0], 6.0E5);
    EXPECT_EQ(r.stat.text(), row.statusLine) << row.state;
    const std::string e = eqst.text(), run = r.run.text();
    EXPECT_EQ(has(e, "     * EQV. STIFFNESS MATRIX AT ORIGIN *\n"), row.stiffnessPass);
    EXPECT_EQ(has(e, "* PILE GROUP *     3\n"), row.stiffnessPass);
    EXPECT_EQ(has(run, "MAX. ITER. REACHED"), row.state == 1);
    EXPECT_EQ(KPASS, 0);
    EXPECT_FALSE(has(r.out.text(), "TABLE L"));  // no print pass
  }
}

// A residual that is not a number fails each attempt at once, as a singular
// tangent does: the step is halved down to FACMIN, each attempt ending in its
// first iteration, and the case ends with its own warning and status line.
TEST(PlaneCap, NonNumericLoadEndsWithoutASolution) {
  threeRows();
  CapRun r;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ASSERT_EQ(r.solve({nan, 0.0, 0.0}), 0);
  EXPECT_EQ(KFAIL, KF_NONFINITE);
  EXPECT_EQ(r.stat.text(), "    8 NON-FINITE SOLUTION       \n");
  const std::string out = r.out.text(), run = r.run.text();
  EXPECT_TRUE(has(out, "     ** WARNING **  PILE FORCES OR CAP MOVEMENT ARE NOT FINITE NUMBERS\n"));
  EXPECT_FALSE(has(out, "DOES NOT CONVERGE"));
  EXPECT_FALSE(has(out, "TABLE L"));
  EXPECT_FALSE(has(run, "     ITERATION    1\n"));  // no attempt gets as far as its log line
}

TEST(PlaneCap, FirstIterationOfAStepNeverConvergesEvenWithoutIncrement) {
  // No load: the first increment is zero, yet the step converges in the
  // second iteration.
  threeRows();
  CapRun r;
  ASSERT_EQ(r.solve({0.0, 0.0, 0.0}), 0);
  const std::string run = r.run.text();
  EXPECT_TRUE(has(run, "     ITERATION    2\n")) << run;
  EXPECT_FALSE(has(run, "     ITERATION    3\n"));
  EXPECT_TRUE(has(run, "          NUMBER OF GLOBAL ITERATIONS =    2\n"));
  EXPECT_EQ(r.stat.text(), "    1 ANALYSIS COMPLETED\n");
}

TEST(PlaneCap, LoadFactorGrowsByAdditionAndTheLastStepLandsOnTheFullLoad) {
  // Ten additions of 0.1 give 0.9999999999999999: the tenth step is the full
  // load itself, and no eleventh step is taken on an increment of round-off.
  threeRows();
  CapRun r;
  FACINC = 0.1;
  FACMIN = 0.01;
  ASSERT_EQ(r.solve({6.0E5, 0.0, 0.0}), 0);
  const std::string run = r.run.text();
  EXPECT_TRUE(has(run, "     STEP    10, TCUR     1.0000, DTCUR     0.1000\n")) << run;
  EXPECT_FALSE(has(run, "STEP    11"));
  EXPECT_EQ(r.stat.text(), "    1 ANALYSIS COMPLETED\n");
  EXPECT_NEAR(capDisplacement()[0], 0.15, 1.0E-9);
}

TEST(PlaneCap, TangentIsSymmetrisedInTheFirstIterationOnly) {
  // Battered rows under a moment: from the second iteration on the
  // differenced tangent is clearly unsymmetric. The trace holds each
  // iteration's tangent before symmetrisation (SS), the increment (DDV) and
  // the residual (DFV); the increment solves the symmetrised tangent in
  // iteration 1 and the tangent as differenced afterwards.
  threeRows(0.1);
  CapRun r;
  ASSERT_EQ(r.solve({4.0E5, 3.0E4, 1.0E6}), 0);
  std::istringstream trace(r.trc.text());
  std::string line;
  double K[3][3] = {}, dU[3] = {}, R[3] = {};
  int iter = 0, checked = 0;
  while (std::getline(trace, line)) {
    std::istringstream f(line);
    std::string label;
    f >> label;
    if (label == "SS") {
      int i = 0;
      f >> i;
      f >> K[i - 1][0] >> K[i - 1][1] >> K[i - 1][2];
    } else if (label == "DDV") {
      f >> dU[0] >> dU[1] >> dU[2];
    } else if (label == "DFV") {
      f >> R[0] >> R[1] >> R[2];
      ++iter;
      if (iter > 2) break;
      // Row 3 carries the largest asymmetry, K(3,2) against K(2,3).
      double raw = 0.0, sym = 0.0, scale = 0.0;
      for (int j = 0; j < 3; ++j) {
        raw += K[2][j] * dU[j];
        sym += 0.5 * (K[2][j] + K[j][2]) * dU[j];
        scale = std::max(scale, std::fabs(K[2][j] * dU[j]));
      }
      const double used = iter == 1 ? sym : raw, other = iter == 1 ? raw : sym;
      EXPECT_NEAR(used, R[2], 1.0E-7 * scale) << iter;
      if (iter == 2) {
        EXPECT_GT(std::fabs(other - R[2]), 1.0E-3 * std::fabs(R[2]));
      }
      ++checked;
    } else if (!label.empty() && std::isdigit(static_cast<unsigned char>(label[0]))) {
      iter = std::stoi(label) - 1;
    }
  }
  EXPECT_EQ(checked, 2);
}

// A target trial taken at a loose cap tolerance: its stiffness pass solves
// the piles at the displacement past the last iteration, where the soft clay
// needs more p-y iterations than the 12 allowed. A pile that does not close
// there stores nothing: it is named, and its stiffnesses are written as
// zeros, never those an earlier level left (123.456 here).
TEST(PlaneCap, PileWithoutClosureInTheStiffnessPassIsWrittenAsZerosAndNamed) {
  threeRows();
  korvatest::softClayLayer();
  CapRun r;
  ChannelFile eqst(IUEQST, scratch("eqst.txt"));
  for (int p = 1; p <= 3; ++p) PTEQ.fillPile(p, 123.456);
  TOLCAP = 0.99;
  MAXITLLP = 12;
  KTGT = 1;
  KTGTST = 3;
  KTGTDOF = 2;
  SETGT = 0.1;
  TGTTOL = 1.0;
  ASSERT_EQ(r.solve({3.0E5, 3.0E4, 0.0}), 0);
  KTGT = 0;
  EXPECT_EQ(r.stat.text(), "    1 ANALYSIS COMPLETED\n");
  const std::string out = r.out.text(), run = r.run.text(), e = eqst.text();
  int named = 0;
  for (int p = 1; p <= 3; ++p) {
    const std::string w = "     ** WARNING **  NO CLOSURE OF PILE GROUP" + fI(p, 5) +
                          " AT THE FINAL CAP DISPLACEMENT,\n"
                          "                    ITS EQUIVALENT STIFFNESSES ARE TAKEN AS ZERO\n";
    const bool isNamed = has(out, w);
    EXPECT_EQ(has(run, w), isNamed) << p;
    named += isNamed ? 1 : 0;
    for (int c = 1; c <= NPTEQ; ++c) {
      if (isNamed) {
        EXPECT_EQ(PTEQ(p, c), 0.0) << p << " " << c;
      }
      EXPECT_NE(PTEQ(p, c), 123.456) << p << " " << c;
    }
  }
  EXPECT_GE(named, 1) << run;
  EXPECT_TRUE(has(e, "* PILE GROUP *     3\n"));
  EXPECT_FALSE(has(e, "123.456")) << e;
}
