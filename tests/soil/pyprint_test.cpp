// Printed p-y curves: the pile and cap checks of the print requests, the
// curves and refusals of GENPYC on the output echo file and the plot output
// file, and the checks of the requests and plot options at the input echo.
#include "soil/pyprint.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "io/status.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/pyfixture.h"
#include "support/golden.h"

namespace korva {
namespace {

void request(int r, int pg, double X, std::initializer_list<double> defl = {}) {
  NPYPRT = std::max(NPYPRT, r);
  PRGROUP(r) = pg;
  PRDEPTH(r) = X;
  PRNDEF(r) = static_cast<int>(defl.size());
  int i = 0;
  for (double y : defl) PRDEFL(r, ++i) = y;
}

// Two piles of 480 in: pile 1 with its head at X = 0 and the ground 24 in
// below it; pile 2 with its head at X = 36 and the ground 48 in above the
// head (X = -12), the embedded cap 36 in thick (top at X = 0).
void twoPiles(int kcapopt) {
  pyfix::setUp(1, 0.0, 24.0, 24.0, 480.0, 20, {{1, -100.0, 1000.0, {}, {}}});
  KCAPOPT = kcapopt;
  XX = 36.0;
  NPILES = 2;
  sizePileTables(NPILES);
  CorX(2) = XHEAD(2) = 36.0;
  GROUND(2) = -48.0;
  IPROP(2) = 1;
}

TEST(PrintRequests, PileAndCapChecksGiveTheirCodes) {
  struct Case {
    int kcap, pg;
    double X;
    int code;
    const char* why;
  };
  const Case cases[] = {
      {0, 1, 24.0, 3, "exactly at the ground surface below the head"},
      {0, 1, 24.0 + 1.0E-7, 3, "within the single-precision 1.0E-6 of the ground"},
      {0, 1, 24.001, 0, "just below the ground"},
      {0, 1, 0.0, 6, "at the head: 6 replaces 3"},
      {0, 1, 480.0, 0, "exactly at the tip"},
      {0, 1, 481.0, 4, "one unit below the tip"},
      {0, 2, 30.0, 6, "ground above the head: still refused at the head"},
      {0, 2, 36.0, 6, "at the head of pile 2"},
      {0, 2, 600.0, 4, "below the tip of pile 2 (X = 516)"},
      {1, 2, 0.0, 5, "at the top of the embedded cap"},
      {1, 2, -5.0, 5, "above the cap top and the ground: 5 replaces 3"},
      {1, 2, 600.0, 4, "below the tip with a cap"},
      {1, 1, 10.0, 3, "above the ground of pile 1, within its cap thickness"},
  };
  for (const Case& c : cases) {
    twoPiles(c.kcap);
    request(1, c.pg, c.X);
    PyRequestCodes code;
    classifyPrintRequests(code);
    EXPECT_EQ(code[1], c.code) << c.why;
  }
}

TEST(PrintRequests, OnlyTheFirstCurveWithinTheCapIsPrinted) {
  twoPiles(1);
  request(1, 2, 600.0);  // refused below the tip: not counted
  request(2, 2, 12.0);   // first within the cap thickness (0 to 36)
  request(3, 2, 100.0);  // below the cap
  request(4, 2, 36.0);   // second within the cap, at the head
  PyRequestCodes code;
  classifyPrintRequests(code);
  EXPECT_EQ(code[1], 4);
  EXPECT_EQ(code[2], 1);
  EXPECT_EQ(code[3], 0);
  EXPECT_EQ(code[4], 2);
}

// One pile with its head 60 in above the profile (ground at the head, X =
// -60), 1000 in long, through a layer of each model family and a layer of
// user curves (code 5): English units.
void familyProfile() {
  const double deg = 3.141592653589793 / 180.0;
  pyfix::Side clay{.gam = 0.04, .c = 15.0, .e50 = 0.005};
  pyfix::Side sand{.gam = 0.04, .phi = 35.0 * deg, .k = 90.0};
  pyfix::Side user{.gam = 0.04};
  pyfix::Side silt{.gam = 0.04, .c = 5.0, .phi = 30.0 * deg, .k = 100.0, .e50 = 0.01};
  pyfix::Side rock{.gam = 0.08, .c = 500.0, .e50 = 0.0005, .rqd = 50.0, .er = 50000.0};
  pyfix::Side elastic{.gam = 0.04, .k = 1000.0};
  pyfix::Side liq{.gam = 0.03};
  pyfix::setUp(1, -60.0, 0.0, 24.0, 1000.0, 50,
               {{1, 0.0, 120.0, clay, clay},
                {4, 120.0, 240.0, sand, sand},
                {5, 240.0, 360.0, user, user},
                {7, 360.0, 480.0, silt, silt},
                {9, 480.0, 600.0, rock, rock},
                {12, 600.0, 720.0, elastic, elastic},
                {11, 720.0, 840.0, liq, liq}});
  NLAYER = NSLAY;
  KPYGEN = 1;
  KPLPAS = 0;
}

// The printed curves of one request per model family (soft clay; sand with
// four deflections of its own; silt, weak rock, elastic subgrade, liquefied
// sand) and every refusal of the soil checks. The headings and refusal texts
// were checked line by line against their edit lists, the request lines of
// the plot output file against the point counts, and the point rows against
// the formats of each family (clay and sand, silt and rock, subgrade,
// liquefied sand). Derived by hand: the soft clay curve 10 ft below the
// ground (5 ft below the head): pu = (3 + 0.04 x 120 / 15 + 0.5 x 120 / 24) x
// 15 x 24 = 2095.2 lbs/in, p = pu / 2 = 1047.60 at y50 = 0.3 in.
TEST(GENPYC, CurvesAndRefusalsMatchGolden) {
  familyProfile();
  request(1, 1, 60.0);                         // soft clay, 17 default points
  request(2, 1, 180.0, {0.1, 0.5, 1.0, 2.0});  // sand at its own deflections
  request(3, 1, 240.0);    // bottom of the sand above the user layer: in the user layer
  request(4, 1, 300.0);    // inside the user layer
  request(5, 1, 420.0);    // silt
  request(6, 1, 540.0);    // weak rock
  request(7, 1, 660.0);    // elastic subgrade
  request(8, 1, 780.0);    // liquefied sand
  request(9, 1, -30.0);    // below the head, above the soil top
  request(10, 1, 900.0);   // below the soil bottom, above the tip (X = 940)
  request(11, 1, -60.0);   // at the head
  request(12, 1, 1000.0);  // below the tip
  pyfix::Reports rep;
  int istat = 0;
  GENPYC(istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(KPYMODE, 1);
  EXPECT_EQ(IPYPRT, 12);
  testing::compareGolden(rep.read(32), "soil", "genpyc_echo.txt");
  testing::compareGolden(rep.read(17), "soil", "genpyc_plot.txt");
}

// A request at the bottom of a layer whose node lies in the user layer below
// is refused with that layer's number and no points, so no request line
// announces a curve that never follows.
TEST(GENPYC, RequestAtBottomAboveUserLayerIsRefusedWithNoPoints) {
  familyProfile();
  request(1, 1, 240.0);
  pyfix::Reports rep;
  int istat = 0;
  GENPYC(istat);
  const std::string echo = rep.read(32);
  EXPECT_NE(echo.find("IS WITHIN LAYER   3, WHICH IS SET AS USER DEFINED P-Y CURVES"),
            std::string::npos)
      << echo;
  EXPECT_EQ(rep.read(17), "     * GENERATED P-Y CURVES *\n         1\n    1    1    0\n");
}

// With an embedded cap whose top lies below the ground surface, the first
// request within the cap thickness gets the cap-level heading and its curve,
// the second the one-curve message and no points.
TEST(GENPYC, OneCurveAtPileCapLevel) {
  twoPiles(1);
  NLAYER = NSLAY;
  KPYGEN = 1;
  KPLPAS = 0;
  ZZ = 60.0;
  SOILPT.SPGAM(1) = SOILPT.SPGAM(2) = 0.04;
  SOILPT.SPC(1) = SOILPT.SPC(2) = 15.0;
  SOILPT.SPE50(1) = SOILPT.SPE50(2) = 0.005;
  request(1, 2, 12.0);
  request(2, 2, 30.0);
  pyfix::Reports rep;
  int istat = 0;
  GENPYC(istat);
  EXPECT_EQ(istat, 0);
  const std::string echo = rep.read(32);
  const std::string capHeading =
      "\n\n         CURVE NUMBER              =    1\n\n"
      "         AT PILE CAP LEVEL, DEPTH  =  0.10E+01 FT\n\n"
      "         NUMBER OF POINTS ON CURVE =   17\n";
  EXPECT_NE(echo.find(capHeading), std::string::npos) << echo;
  const std::string second =
      "\n\n         CURVE NUMBER              =    2\n\n"
      "         AT PILE CAP LEVEL, DEPTH  =  0.25E+01 FT\n\n"
      "         CURVE NOT GENERATED SINCE ONLY ONE CURVE \n"
      "         AT PILE CAP LEVEL CAN BE PRINTED \n";
  EXPECT_NE(echo.find(second), std::string::npos) << echo;
  const std::vector<std::string> plot = [&] {
    std::vector<std::string> v;
    std::istringstream in(rep.read(17));
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }();
  // Headers, request 1 with its depth record and 17 points, request 2.
  ASSERT_EQ(plot.size(), 2u + 1u + 1u + 17u + 1u);
  EXPECT_EQ(plot[2], "    1    2   17");
  EXPECT_EQ(plot.back(), "    2    2    0");
}

// A deck without soil layers: a request that the pile checks pass is refused
// as below the empty profile, whose bottom is its top, and announces no points.
TEST(GENPYC, NoSoilLayersRefuseEveryRequestBelowTheProfileTop) {
  pyfix::setUp(1, 0.0, 0.0, 24.0, 480.0, 20, {});
  NLAYER = 0;
  KPYGEN = 1;
  KPLPAS = 0;
  request(1, 1, 120.0);
  pyfix::Reports rep;
  int istat = 0;
  GENPYC(istat);
  EXPECT_EQ(istat, 0);
  EXPECT_NE(
      rep.read(32).find("         CURVE NOT GENERATED SINCE REQUIRED DEPTH,       0.10E+02 FT,\n"
                        "         IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM,   0.00E+00 FT\n"),
      std::string::npos);
  EXPECT_EQ(rep.read(17), "     * GENERATED P-Y CURVES *\n         1\n    1    1    0\n");
}

TEST(GENPYC, NoRequestsWriteTheHeadersOnly) {
  familyProfile();
  NPYPRT = 0;
  pyfix::Reports rep;
  int istat = 0;
  GENPYC(istat);
  EXPECT_EQ(rep.read(32), "\n\n     * GENERATED P-Y CURVES *\n\n     NUMBER OF CURVES  :    0\n");
  EXPECT_EQ(rep.read(17), "     * GENERATED P-Y CURVES *\n         0\n");
}

// A status already set: every request still gets its heading and its request
// line, and no model builds a curve.
TEST(GENPYC, StatusSetBeforeLeavesHeadingsWithoutCurves) {
  familyProfile();
  request(1, 1, 60.0);
  pyfix::Reports rep;
  int istat = 23;
  GENPYC(istat);
  EXPECT_EQ(istat, 23);
  EXPECT_EQ(rep.read(17), "     * GENERATED P-Y CURVES *\n         1\n    1    1   17\n");
}

TEST(PrintRequests, EchoRefusesMissingGroupsAndLongDeflectionLists) {
  struct Case {
    int group, ndef, kplot, kpydef, npydef, nplseg, status;
    const char* why;
  };
  const Case cases[] = {
      {2, 25, 1, 1, 25, 4, 0, "every limit met"},
      {3, 0, 0, 0, 0, 0, ST_PRGROUP, "pile group beyond the two rows"},
      {0, 0, 0, 0, 0, 0, ST_PRGROUP, "pile group 0"},
      {1, 26, 0, 0, 0, 0, ST_PRNDEF, "26 deflections in a request"},
      {1, 0, 1, 1, 26, 4, ST_PLNDEF, "26 plot deflections"},
      {1, 0, 0, 1, 26, 4, 0, "plot deflections without a plot data file"},
      {1, 0, 1, 0, 0, 0, ST_PLNSEG, "plot data file with no segment"},
      {1, 0, 1, 0, 0, -2, ST_PLNSEG, "negative segment count"},
  };
  for (const Case& c : cases) {
    resetRunState();
    IANTYP = 2;
    NPG2D = 2;
    KPYGEN = 1;
    request(1, c.group, 10.0);
    PRNDEF(1) = c.ndef;
    KPLOT = c.kplot;
    KPYDEF = c.kpydef;
    NPYDEF = c.npydef;
    NPLSEG = c.nplseg;
    int istat = 0;
    PYPRTCHK(istat);
    EXPECT_EQ(istat, c.status) << c.why;
  }
}

}  // namespace
}  // namespace korva
