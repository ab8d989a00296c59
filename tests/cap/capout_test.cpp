// Report lines of the three-dimensional cap solution, written on their own:
// the marks of the specified-point tables, the pile warnings block with the
// copied records, the status line of a partial load, the progress message of
// a stiffness-estimation point and the reduction-factor heading.
#include "cap/capout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cap/capmsg.h"
#include "driver/anldrv.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/pilescope.h"
#include "io/progress.h"
#include "io/status.h"
#include "io/writers.h"
#include "lateral/pile2d_fixture.h"
#include "model/analysis.h"
#include "model/estimation.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/run.h"
#include "model/working.h"
#include "support/golden.h"
#include "support/scratch.h"

using namespace korva;
using korvatest::ChannelFile;

namespace {

std::string lineOf(const std::string& text, int n) {
  std::istringstream s(text);
  std::string line;
  for (int k = 0; k < n; ++k) std::getline(s, line);
  return line;
}

void englishLabels() {
  int sys = 1;
  UNITLBL(sys);
  IUNITS = 1;
}

}  // namespace

// Load given in X, Y and about Z (KODE 1), displacement given in the others:
// the load labels carry "*" where the load is given, the displacement
// labels where the displacement is; the summary file's tables have no marks
// and the same column positions.
TEST(CapOut, PointTablesMarkWhatWasGiven) {
  englishLabels();
  const double xyz[3] = {24.0, -36.0, 12.0}, fd[6] = {1, 2, 3, 4, 5, 6}, ud[6] = {};
  const char c1[6] = {'*', '*', ' ', ' ', ' ', '*'}, c2[6] = {' ', ' ', '*', '*', '*', ' '};
  ChannelFile marked(IUOUT, "out.txt"), plain(IUSUM, "sum.txt");
  pointTables3D(IUOUT, xyz, fd, ud, c1, c2);
  pointTables3D(IUSUM, xyz, fd, ud, nullptr, nullptr);
  const std::string m = marked.text(), p = plain.text();
  EXPECT_EQ(lineOf(m, 3), "     * POINT OF DEFINITION DISPLACEMENT/LOADS *");
  EXPECT_EQ(lineOf(m, 6), "            COORD. X ,FT         COORD. Y ,FT        COORD. Z ,FT");
  EXPECT_EQ(lineOf(m, 13), "           VERT. LOAD, LBS*   HOR. LOAD Y, LBS*  HOR. LOAD Z, LBS ");
  EXPECT_EQ(lineOf(p, 13), "           VERT. LOAD, LBS    HOR. LOAD Y, LBS   HOR. LOAD Z, LBS");
  EXPECT_EQ(lineOf(m, 16), "          MOMENT X ,IN-LBS    MOMENT Y,IN-LBS    MOMENT Z,IN-LBS*");
  EXPECT_EQ(lineOf(p, 16), "          MOMENT X ,IN-LBS    MOMENT Y,IN-LBS    MOMENT Z,IN-LBS");
  EXPECT_EQ(lineOf(m, 23), "            VERTICAL ,IN      HORIZONTAL Y,IN     HORIZONTAL Z,IN*");
  EXPECT_EQ(lineOf(p, 23), "            VERTICAL ,IN      HORIZONTAL Y,IN     HORIZONTAL Z,IN");
  EXPECT_EQ(lineOf(m, 26), "          ANGLE ROT. X,RAD*   ANGLE ROT. Y,RAD*   ANGLE ROT. Z,RAD ");
}

// Bearing and torsion in one pass: both warnings, then the 3 x 2 lines of the
// two records copied whole from the warnings scratch file; KFAIL = 3.
TEST(CapOut, WarningsOfTwoKindsPrintBothThenEveryRecord) {
  korva::testing::ScratchDir dir("capout_warn");
  FNWARN.set(dir.path + "/warn");
  {
    std::ofstream w(dir.path + "/warn");
    w << "\n     first record\n     A\n\n     second record\n     B\n\n     stale\n     C\n";
  }
  ChannelFile out(IUOUT, "out.txt"), run(IURUN, "run.txt");
  NFBEAR = 1;
  NFPULL = 0;
  NFTORS = 1;
  KFAIL = 0;
  EXPECT_TRUE(capPileWarnings("AXIAL LOAD-DISPLACEMENT CURVE"));
  EXPECT_EQ(KFAIL, KF_AXWARN);
  const std::string o = out.text(), r = run.text();
  NFBEAR = NFTORS = 0;
  EXPECT_EQ(lineOf(o, 2), "     ** WARNING **  SOME PILES, MAY FAIL IN BEARING!");
  EXPECT_EQ(lineOf(o, 4),
            "                    MAXIMUM DISPLACEMENT DEFINED IN AXIAL LOAD-DISPLACEMENT CURVE");
  EXPECT_EQ(lineOf(o, 6), "     ** WARNING **  SOME PILES, MAY FAIL IN TORSION!");
  EXPECT_EQ(lineOf(o, 8),
            "                    THAN MAXIMUM/MINIMUM ROTATION DEFINED IN TORQUE-ROTATION CURVE");
  EXPECT_EQ(lineOf(o, 10), "     first record" + std::string(256 - 17, ' '));
  EXPECT_EQ(lineOf(o, 14), "     B" + std::string(250, ' '));
  EXPECT_EQ(o.find("stale"), std::string::npos);
  EXPECT_EQ(lineOf(r, 4), "     ** WARNING **  SOME PILES, MAY FAIL IN TORSION!");
  EXPECT_EQ(r.find("TORQUE-ROTATION"), std::string::npos);
}

// The pile warnings of a last step tried that did not converge, against the
// warning of the group's axial capacity that follows them (its piles in
// bearing and in pull-out). Records that name what that warning does not
// give way to one line: a pile pulled out under a push, a pile it does not
// name, a twist, of a step that did not converge. Records that agree, and
// the records of a refused converged state or of a stepping that ended
// otherwise, are printed as ever. KFAIL = 3 in every row.
TEST(CapOut, DivergedStepRecordsThatContradictTheCapacityEndingGiveWayToOneLine) {
  korva::testing::ScratchDir dir("capout_diverged");
  FNWARN.set(dir.path + "/warn");
  IANTYP = 3;
  struct Record {
    int kind, pile;
  };
  const std::vector<int> none;
  const struct Row {
    const char* what;
    std::vector<Record> records;
    std::vector<int> bearing, pullOut;
    bool diverged, ending, replaced;
  } rows[] = {
      {"bearing, as named", {{PWBEAR, 1}, {PWBEAR, 2}}, {1, 2}, none, true, true, false},
      {"pulled out under a push", {{PWPULL, 1}}, {1}, none, true, true, true},
      {"a pile not named", {{PWBEAR, 1}, {PWBEAR, 3}}, {1}, none, true, true, true},
      {"a twist", {{PWBEAR, 1}, {PWTORS, 1}}, {1}, none, true, true, true},
      {"lifted off, named in pull-out", {{PWLIFT, 2}}, none, {2}, true, true, false},
      {"lifted off under a push", {{PWLIFT, 2}}, {1}, none, true, true, true},
      {"a refused converged state", {{PWPULL, 1}}, {1}, none, false, true, false},
      {"no capacity ending", {{PWPULL, 1}, {PWTORS, 1}}, none, none, true, false, false},
  };
  const std::string line =
      "\n     ** WARNING **  THE LAST STEP TRIED, AT    70.00% OF THE LOAD, DID NOT CONVERGE: THE "
      "FAILURE IS NAMED BELOW\n";
  for (const Row& row : rows) {
    NFBEAR = NFPULL = NFTORS = 0;
    ASSERT_TRUE(openChannel(IUWARN, FNWARN.view()));
    emptyChannel(IUWARN);
    for (const Record& r : row.records) {
      pileWarning(r.kind, r.pile, r.kind == PWLIFT ? -0.008 : 1.0E31, 0.0, 0.0);
      if (r.kind == PWBEAR) ++NFBEAR;
      if (r.kind == PWPULL || r.kind == PWLIFT) ++NFPULL;
      if (r.kind == PWTORS) ++NFTORS;
    }
    closeChannel(IUWARN);
    AxialFailure ending;
    ending.level = 0.7;
    ending.converged = false;
    ending.bearing = row.bearing;
    ending.pullOut = row.pullOut;
    ChannelFile out(IUOUT, "out.txt"), run(IURUN, "run.txt");
    KFAIL = 0;
    EXPECT_TRUE(capPileWarnings("AXIAL LOAD-DISPLACEMENT CURVE", 0.7, row.diverged,
                                row.ending ? &ending : nullptr))
        << row.what;
    EXPECT_EQ(KFAIL, KF_AXWARN) << row.what;
    const std::string o = out.text(), r = run.text();
    EXPECT_EQ(o == line, row.replaced) << row.what << "\n" << o;
    EXPECT_EQ(r == line, row.replaced) << row.what << "\n" << r;
    EXPECT_EQ(
        o.find("PILE GROUP    " + std::to_string(row.records.front().pile)) != std::string::npos,
        !row.replaced)
        << row.what;
  }
  NFBEAR = NFPULL = NFTORS = 0;
  KFAIL = 0;
}

// A pile that takes no tension lifting off its curve: named so, its movement
// below the curve's first point with a comparison that reads true.
TEST(CapOut, LiftOffRecordReadsTrue) {
  IANTYP = 3;
  ChannelFile warn(IUWARN, "warn.txt");
  pileWarning(PWLIFT, 2, -0.8180E-02, 0.0, 0.0);
  EXPECT_EQ(warn.text(),
            "\n"
            "     ** WARNING **  LIFTS OFF, TAKES NO TENSION       PILE GROUP    2\n"
            "                    AX. DISP.= -0.8180E-02 <   0.0000E+00     AX. FORCE=  "
            "0.0000E+00\n");
}

// The summary's closing list: the load row of a case that ended short of its
// load carries its share after the values, within the 120 columns the
// summary keeps (six values of 15 columns after 7 blanks leave 23); a case
// at its full load has none.
TEST(CapOut, SummaryLoadRowOfAPartLoadCarriesItsShare) {
  korva::testing::ScratchDir dir("capout_summary");
  int sys = 2;
  UNITLBL(sys);
  IUNITS = 2;
  const double load6[6] = {765.625, 2756.25, 0.0, 0.0, 0.0, 0.0}, u6[6] = {};
  const double load3[3] = {765.625, 2756.25, 0.0}, u3[3] = {};
  const struct Row {
    bool plane;
    double TCONV;
    const char* share;
  } rows[] = {{false, 0.765625, "    76.56% OF THE LOAD"},
              {true, 0.765625, "    76.56% OF THE LOAD"},
              {false, 0.0, "     0.00% OF THE LOAD"},
              {false, 1.0, ""},
              {true, 1.0, ""}};
  for (const Row& row : rows) {
    ChannelFile sums(IUSUMS, "sums.txt");
    if (row.plane)
      summaryScratch2D(load3, u3, row.TCONV);
    else
      summaryScratch3D(load6, u6, row.TCONV);
    const std::string t = sums.text();
    const std::string loads = lineOf(t, 4), disps = lineOf(t, 8);
    const std::size_t values = 7 + 15 * (row.plane ? 3 : 6);
    EXPECT_EQ(loads.substr(values), std::string(row.share) + " ") << row.TCONV;
    EXPECT_LE(loads.find_last_not_of(' ') + 1, 120u) << row.TCONV;
    EXPECT_EQ(disps.size(), values + 1) << row.TCONV;
  }
}

TEST(CapOut, PartialLoadReportsItsPercentage) {
  ChannelFile out(IUOUT, "out.txt"), sum(IUSUM, "sum.txt"), stat(IUSTAT, "stat.txt");
  loadReachedStatus(0.625);
  loadReachedStatus(1.0);
  EXPECT_EQ(lineOf(out.text(), 3),
            "                      RESULTS ARE FOR    62.50% OF THE TOTAL LOAD");
  EXPECT_EQ(stat.text(),
            "    2 SOLUTION AT    62.50 % OF THE TOTAL LOAD\n    1 ANALYSIS COMPLETED\n");
  EXPECT_NE(sum.text().find("GROUP COULD NOT GET SOLUTION FOR 100% OF THE LOAD"),
            std::string::npos);
}

// Point 2 of 7 at level 3 shows the point form; the last point (the total
// load) the plain form. The plane message names a trial of the target
// search "POINT" and keeps four decimals for the other points.
TEST(CapOut, ProgressOfAnEstimationPointNamesPointAndLevel) {
  korva::testing::ScratchDir dir("capout_prog");
  FNPROG.set(dir.path + "/prog");
  ICASE = 1;
  NLCASE = 2;
  NESTPT = 7;
  NREC = 3;
  IDOF = 2;
  const struct {
    bool plane;
    int ktgt;
    const char* line;
  } rows[] = {
      {false, 0, " DOF:  2/  3 STEP:    4 TCUR:    0.500 ITERATION:    6"},
      {false, 1, " DOF:  2/  3 STEP:    4 TCUR:    0.500 ITERATION:    6"},
      {true, 0, " DOF:  2/  3 STEP:    4 TCUR:    0.5000 ITERATION:    6"},
      {true, 1, " POINT:  2/  3 STEP:    4 TCUR:    0.500 ITERATION:    6"},
  };
  for (const auto& row : rows) {
    KTGT = row.ktgt;
    capProgress(0, 4, 0.5, 6, row.plane);
    EXPECT_EQ(lineOf(korva::testing::fileText(dir.path + "/prog"), 2), row.line)
        << row.plane << row.ktgt;
  }
  KTGT = 0;
  IDOF = 7;
  capProgress(1, 4, 0.5, 6, false);
  const std::string t = korva::testing::fileText(dir.path + "/prog");
  EXPECT_EQ(lineOf(t, 2), " STEP:    4 TCUR:    0.5000 ITERATION:    6");
  EXPECT_EQ(lineOf(t, 1).substr(0, 25), "- ANALYSIS FOR LOAD COMB ");
  NESTPT = 1;
  IDOF = NREC = 0;
}

TEST(CapOut, ReductionFactorHeadingFollowsTheMode) {
  NPILES = 1;
  sizePileTables(NPILES);
  PFAC(1) = 0.8;
  YFAC(1) = 1.0;
  for (int mode : {2, 3}) {
    KRFMODE = mode;
    ChannelFile out(IUOUT, "out.txt"), sum(IUSUM, "sum.txt");
    reductionFactorTable();
    const std::string o = out.text();
    EXPECT_EQ(o, sum.text());
    EXPECT_EQ(lineOf(o, 3).substr(0, 34), mode == 3 ? "       USING A PREDEFINED MOVEMENT"
                                                    : "       ESTIMATED USING MOVEMENT IN");
    EXPECT_NE(o.find("\n                1           0.8000       1.0000 \n"), std::string::npos)
        << o;
  }
  KRFMODE = 0;
  NPILES = 0;
}

// The passive resistance of an embedded cap, on both files alike: the
// heading keeps its spelling, the position is shown in feet.
TEST(CapOut, PassiveResistanceTable) {
  englishLabels();
  ChannelFile out(IUOUT, "out.txt"), sum(IUSUM, "sum.txt");
  passiveTable3D(1200.0, 300.0, 60.0);
  const std::string o = out.text();
  EXPECT_EQ(o, sum.text());
  EXPECT_EQ(lineOf(o, 3), "     * PASIVE RESISTANCE IN PILE CAP *");
  EXPECT_EQ(lineOf(o, 5), "             HOR. LOAD Y,LBS    HOR. LOAD Z,LBS      POSITION, FT");
  EXPECT_EQ(lineOf(o, 6), "     " + realCell(19, 5, 1200.0) + realCell(19, 5, 300.0) +
                              realCell(19, 5, 5.0) + " ");
}
