// Working tables the input echo derives: the per-pile arrays with their
// angles in radians and the embedded-cap slot, the section table with its
// default moment of inertia, the cap diagonal of a three-dimensional cap, the
// default foundation-stiffness levels and the current-analysis variables the
// echo leaves behind. Runs go through the run-control file, the reader and
// the echo.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "control/echo_fixture.h"
#include "control/readin_fixture.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/run.h"
#include "model/working.h"
#include "support/textfile.h"

using namespace korva;

namespace {

constexpr double kPi = 3.141592653589793;

std::string deck(const std::string& rel) {
  return korva::testing::readText(std::string(KORVA_SOURCE_DIR) + rel);
}

const char* kProps =
    "1\n"
    "1 1\n"
    "10 120.0 1\n"
    "0.0 120.0 1 29.0E6 4 5\n";
// Cross section 1 gives no Iz (0) and Iy = 500; cross section 2 is tapered.
const char* kXsects =
    "2\n"
    "1 1 0\n"
    "GEN\n"
    "12.0 0 0 0 0 0 0 0\n"
    "12.0E6 100.0 0.0 500.0 0.0 1.0E9 1.0E6 1.0E5 0.0 0\n"
    "2 2 1\n"
    "TAPER\n"
    "20.0 18.0 0 0 0 0 0 0\n"
    "12.0E6 60.0 900.0 900.0 0.0 2.0E9 2.0E6 2.0E5 0.0 1\n"
    "16.0 14.0 0 0 0 0 0 0\n"
    "12.0E6 50.0 0.0 700.0 0.0 1.5E9 1.5E6 1.5E5 0.0 0.0\n";
const char* kSoil =
    "1\n"
    "1 1\n"
    "4.0 600.0\n"
    "2 9\n"
    "0.02 4.0 0 0 0 0.02 0 0 0\n"
    "0.02 6.0 0 0 0 0.02 0 0 0\n";

std::string spaceRow(double x, double alpha, double beta) {
  std::ostringstream s;
  s << "2 2 1 0 0 0 0 0\n0 0 1 1 1 1 1\n"
    << x << " 0.0 0.0 " << alpha << " " << beta << " " << 4.0 - x << "\n";
  return s.str();
}

}  // namespace

TEST(EchoTables, SpacePilesTakeRadiansAndTheCapTakesTheSlotAfterThem) {
  korvatest::Deck d;
  d.control = "1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  d.cap = "120.0 90.0 1.5\n";
  d.groups = "3\n" + spaceRow(2.0, 90.0, 45.0) + spaceRow(0.5, 0.0, 90.0) + spaceRow(1.0, 0, 90);
  d.props = kProps;
  d.xsects = kXsects;
  d.soil = kSoil;
  const auto r = korvatest::runToEcho(d.text());
  ASSERT_EQ(r.status, 0) << r.runtime;
  EXPECT_EQ(NPILES, 3);
  EXPECT_EQ(ALPHA(1), 90.0 * kPi / 180.0);
  EXPECT_EQ(BETA(1), 45.0 * kPi / 180.0);
  EXPECT_NEAR(ALPHA(1), kPi / 2.0, 1e-15);
  EXPECT_NEAR(BETA(1), kPi / 4.0, 1e-15);
  EXPECT_EQ(ANG3(1), 0.0);
  EXPECT_EQ(XHEAD(2), 0.5);
  EXPECT_EQ(PI, kPi);
  // Worked example: heads at 2.0, 0.5, 1.0 and a cap 1.5 thick put the cap
  // top at -1.0; with the ground at 4.0 the cap's ground distance is 5.0.
  EXPECT_EQ(CAPTOP, -1.0);
  EXPECT_EQ(CorX(4), -1.0);
  EXPECT_EQ(XHEAD(4), -1.0);
  EXPECT_EQ(GROUND(4), 5.0);
  EXPECT_EQ(BETA(4), kPi / 2.0);
  EXPECT_EQ(NOPILE(4), 1.0);
  EXPECT_EQ(CAPTHK, 1.5);
  // The width of a three-dimensional cap becomes its diagonal after TABLE B.
  EXPECT_EQ(ZZ, 150.0);
  EXPECT_EQ(CAPWID, 150.0);
  EXPECT_NE(r.echo.find("     WIDTH, ZZ    ( FT ) =    7.500       "), std::string::npos);
  EXPECT_NE(r.echo.find("      90.00      45.00"), std::string::npos);
}

TEST(EchoTables, PlaneRowsStandForSeveralPilesAndKeepTheCapWidth) {
  korvatest::Deck d;
  d.cap = "120.0 90.0 12.0\n";
  d.groups =
      "2\n"
      "1 3 1 0 0 0\n0.0 36.0 1.0 1.0 2.0\n0.0 -24.0 45.0 4.0\n"
      "2 2 1 0 0 0\n0.0 48.0 1.0 1.0 1.0\n-2.0 24.0 0.0 6.0\n";
  d.props = kProps;
  d.xsects = kXsects;
  d.soil = kSoil;
  const auto r = korvatest::runToEcho(d.text());
  ASSERT_EQ(r.status, 0) << r.runtime;
  EXPECT_EQ(NPILES, 2);
  EXPECT_EQ(NOPILE(1), 3.0);
  EXPECT_EQ(ALPHA(1), 45.0 * kPi / 180.0);
  EXPECT_EQ(BATTER(1), ALPHA(1));
  EXPECT_EQ(BATTER(2), 0.0);
  EXPECT_EQ(XHEAD(2), -2.0);
  EXPECT_EQ(YHEAD(1), -24.0);
  EXPECT_EQ(SPACING(2), 48.0);
  EXPECT_EQ(FACTAX(1), 2.0);
  EXPECT_EQ(CONNECTY(1), 1);
  EXPECT_EQ(CAPTOP, -14.0);
  EXPECT_EQ(GROUND(3), 18.0);
  EXPECT_EQ(ZZ, 90.0);
  EXPECT_EQ(CAPWID, 90.0);
  // The slope of a 45-degree pile prints as 1.
  EXPECT_NE(r.echo.find("         1         0.00000     -2.00000      1.00000"), std::string::npos)
      << r.echo;
}

TEST(EchoTables, NoPileRowsPutTheCapInSlotOne) {
  korvatest::Deck d;
  d.cap = "120.0 90.0 12.0\n";
  d.soil = kSoil;
  const auto r = korvatest::runToEcho(d.text());
  ASSERT_EQ(r.status, 0) << r.runtime;
  EXPECT_EQ(NPILES, 0);
  EXPECT_EQ(CAPTOP, -12.0);
  EXPECT_EQ(CorX(1), -12.0);
  EXPECT_EQ(GROUND(1), 16.0);
}

TEST(EchoTables, SectionTableTakesTheCrossSectionsAndDefaultsAMissingInertia) {
  korvatest::Deck d;
  d.groups = "1\n2 1 1 0 0 0\n0.0 36.0 1.0 1.0 1.0\n0.0 0.0 0.0 4.0\n";
  d.props =
      "1\n"
      "1 2\n"
      "10 120.0 2\n"
      "0.0 60.0 1 29.0E6 4 5\n"
      "60.0 120.0 2 3.0E6 6 7\n";
  d.xsects = kXsects;
  d.soil = kSoil;
  const auto r = korvatest::runToEcho(d.text());
  ASSERT_EQ(r.status, 0) << r.runtime;
  EXPECT_EQ(NSECT(1), 2);
  EXPECT_EQ(NINC(1), 10);
  EXPECT_EQ(IPTYPE(1), 2);
  EXPECT_EQ(PLENG(1), 120.0);
  EXPECT_EQ(PSECT.TO(1, 1), 60.0);
  EXPECT_EQ(PSECT.FROM(1, 2), 60.0);
  EXPECT_EQ(PSECT.IXSEC(1, 2), 2);
  // Moment-curvature sets are copied even when no sets are given.
  EXPECT_EQ(PSECT.NLEIY(1, 1), 4);
  EXPECT_EQ(PSECT.NLEIZ(1, 2), 7);
  // Iz left at 0 becomes 0.0491 D^4 with the single-precision constant.
  const double iz = f32(0.0491) * (144.0 * 144.0);
  EXPECT_EQ(PSECT.IZT(1, 1), iz);
  EXPECT_EQ(PSECT.IZB(1, 1), iz);
  EXPECT_EQ(PSECT.IYT(1, 1), 500.0);
  EXPECT_EQ(PSECT.EIZT(1, 1), 29.0E6 * iz);
  EXPECT_EQ(PSECT.EIYB(1, 1), 29.0E6 * 500.0);
  EXPECT_EQ(PSECT.DIAT(1, 1), 12.0);
  EXPECT_EQ(PSECT.AREAT(1, 1), 100.0);
  EXPECT_EQ(PSECT.GJT(1, 1), 1.0E9);
  EXPECT_EQ(PSECT.MNT(1, 1), 1.0E6);
  EXPECT_EQ(PSECT.VNB(1, 1), 1.0E5);
  // The tapered section: bottom values of its own, the bottom Iz defaulted
  // from the bottom diameter.
  EXPECT_EQ(PSECT.ITAPER(1, 2), 1);
  EXPECT_EQ(PSECT.DIAT(1, 2), 20.0);
  EXPECT_EQ(PSECT.DIAB(1, 2), 16.0);
  EXPECT_EQ(PSECT.IZT(1, 2), 900.0);
  EXPECT_EQ(PSECT.IZB(1, 2), f32(0.0491) * (256.0 * 256.0));
  EXPECT_EQ(PSECT.EIYB(1, 2), 3.0E6 * 700.0);
  EXPECT_EQ(PSECT.AREAB(1, 2), 50.0);
  EXPECT_EQ(PSECT.HZ(1, 1), 0.0);
  EXPECT_EQ(PSECT.ISHAPE(1, 2), 0);
  // The properties table prints the Iz as given.
  EXPECT_NE(r.echo.find("         1             12.0000       100.000       0.00000"),
            std::string::npos);
}

TEST(EchoTables, EchoLeavesTheLastCombinationsControlValuesAndTheDefaultLevels) {
  const auto r = korvatest::runToEcho(deck("/tests/control/echo/plane_full.dat"));
  ASSERT_EQ(r.status, 0) << r.runtime;
  // Case 1 asks for a foundation stiffness without levels: ten default levels.
  EXPECT_EQ(NLCSTF(1), 10);
  EXPECT_EQ(LCSTIF(1, 1), 0.10000000149011612);
  for (int n = 2; n <= 10; ++n) EXPECT_EQ(LCSTIF(1, n), std::log10(static_cast<double>(n)));
  EXPECT_EQ(NLCSTF(2), 15);
  // The stiffness option and count of the last case.
  EXPECT_EQ(KFSTIF, 1);
  EXPECT_EQ(NSTLEV, 13);
  // The last combination, with the print level of the combination envelopes.
  EXPECT_EQ(KSTATIC, 1);
  EXPECT_EQ(NCYCLE, 100.0);
  EXPECT_EQ(NTHREQ, 0);
  EXPECT_EQ(MAXITF, 100);
  EXPECT_EQ(KALTOL, 0);
  EXPECT_EQ(KAXVAR, 0);
  EXPECT_EQ(IPRINT, 1);
  EXPECT_EQ(IPRNOD, 1);
  EXPECT_EQ(TOLCAP, 1.0E-5);
  EXPECT_EQ(NTHUSE(1), 1);
  EXPECT_EQ(CEND.view(), "END ");
}

TEST(EchoTables, WithoutCombinationsTheLastCaseStays) {
  std::string t = deck("/tests/control/echo/space_full.dat");
  const std::string comb =
      t.substr(t.find("* LOAD COMBINATIONS"),
               t.find("* DISTRIBUTED-LOAD SETS") - t.find("* LOAD COMBINATIONS"));
  t.replace(t.find(comb), comb.size(), "* LOAD COMBINATIONS\n0 0 0 0 0\n");
  const auto r = korvatest::runToEcho(t);
  ASSERT_EQ(r.status, 0) << r.runtime;
  EXPECT_EQ(NCOMB, 0);
  EXPECT_EQ(IPRINT, 0);
  EXPECT_EQ(TOLPIL, 1.0E-6);
  EXPECT_EQ(KFSTIF, 1);
  EXPECT_EQ(NSTLEV, 13);
  EXPECT_EQ(ZZ, 5.0);
  EXPECT_EQ(BETA(3), 80.0 * kPi / 180.0);
}

TEST(EchoTables, PileCapOptionsByCapCodeEmbedmentAndSoilModel) {
  // Each branch of TABLE B against its lines: what stands between the
  // unit-system line of the frame and the TABLE C heading.
  struct Row {
    const char* source;
    const char* kcapopt;
    const char* cap;
    std::vector<std::string> present, absent;
  };
  const std::string units = "     UNITS SYSTEM  = ENGL\n";
  const Row rows[] = {
      {"no cap option and no dimension: no TABLE B, TABLE C three lines after the units",
       "0",
       "0.0 0.0 0.0\n",
       {units + "\n\n\n     * TABLE C *  LOAD AND CONTROL PARAMETERS\n"},
       {"TABLE B"}},
      {"dimensions without embedment",
       "0",
       "0.0 0.0 12.0\n",
       {"     THICKNESS,XX ( FT ) =    1.000    \n\n"
        "     * PILE CAP DIMENSIONS ARE NOT CONSIDERED\n"
        "       FOR THE PILE GROUP ANALYSIS \n\n"},
       {"EMBEDDED"}},
      {"embedded cap without options: no option lines",
       "1",
       "0.0 12.0 0.0\n",
       {"     * PILE CAP IS EMBEDDED AND PASSIVE EARTH\n"
        "       RESISTANCE IN FRONT OF PILE CAP WILL BE CONSIDERED\n\n\n\n\n"
        "     * TABLE C *"},
       {"- USING", "- USE"}},
      {"equivalent lateral load, soil model of the soil data",
       "2",
       "120.0 60.0 36.0\n0 0 5 500.0 2000.0 0.5\n",
       {"CONSIDERED\n\n     - USING EQUIVALENT LATERAL LOAD\n"
        "     - USE SOIL MODEL FROM SOIL DATA\n\n\n\n"},
       {"INCREMENTS", "K50"}},
      {"lateral spring, FHD model from the soil parameters",
       "2",
       "120.0 60.0 36.0\n1 1 7 500.0 2000.0 0.5\n",
       {"     - USING EQUIVALENT LATERAL SPRING\n       INCREMENTS =     7\n"
        "     - USE FHD MODEL BASED ON SOIL PARAMETERS\n\n\n\n"},
       {"K50"}},
  };
  for (const Row& row : rows) {
    korvatest::Deck d;
    d.control = std::string("1 2 ") + row.kcapopt + " 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
    d.cap = row.cap;
    d.soil = kSoil;
    const auto r = korvatest::runToEcho(d.text());
    ASSERT_EQ(r.status, 0) << row.source << "\n" << r.runtime;
    // From the units line to the end of the TABLE C heading.
    const std::string heading = "* TABLE C *  LOAD AND CONTROL PARAMETERS\n";
    const auto from = r.echo.find(units), to = r.echo.find(heading);
    ASSERT_NE(to, std::string::npos) << row.source;
    const std::string after = r.echo.substr(from, to + heading.size() - from);
    for (const std::string& s : row.present)
      EXPECT_NE(after.find(s), std::string::npos) << row.source << "\n" << after.substr(0, 900);
    for (const std::string& s : row.absent)
      EXPECT_EQ(after.find(s), std::string::npos) << row.source << ": " << s;
  }
}
