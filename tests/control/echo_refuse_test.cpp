// References between the input tables that the engine would read through are
// refused before the echo derives anything: each with its status, a runtime
// line that names the item, and the status message of the end of run. The
// decks are the full echo decks with one line changed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "control/echo.h"
#include "control/echo_fixture.h"
#include "io/status.h"
#include "model/input.h"
#include "model/reset.h"
#include "model/table.h"
#include "support/textfile.h"

using namespace korva;
using korvatest::changed;

namespace {

std::string deck(const std::string& name) {
  return korva::testing::readText(std::string(KORVA_SOURCE_DIR) + "/tests/control/echo/" + name);
}

struct Case {
  const char* what;
  std::string input;
  int status;
  const char* detail;  // the runtime line after " *** INPUT DATA ERROR: "
};

// The run stops at the echo with the case's status, its runtime and echo
// line naming the item, and the status message of the end of run.
void expectRefused(const Case& c) {
  const auto r = korvatest::runToEcho(c.input);
  EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.runtime;
  const std::string line = std::string(" *** INPUT DATA ERROR: ") + c.detail + "\n";
  EXPECT_NE(r.runtime.find(line), std::string::npos) << c.what << "\n" << r.runtime;
  EXPECT_NE(r.echo.find(line), std::string::npos) << c.what;
  for (const std::string& s : statusLines(c.status))
    EXPECT_NE(r.runtime.find(s), std::string::npos) << c.what << ": " << s;
  // Nothing of the echo is written after a refusal.
  EXPECT_EQ(r.echo.find("INPUT INFORMATION"), std::string::npos) << c.what;
}

}  // namespace

TEST(EchoRefuses, BadReferencesEachWithItsStatus) {
  const std::string plane = deck("plane_full.dat");
  const std::string space = deck("space_full.dat");
  const std::string pyTable = "* USER P-Y CURVES\n0\n";
  const std::string j1Table = "* J1\n1\n1 2\n0.0 1.0 1.0\n100.0 1.0 1.0\n";
  const Case cases[] = {
      {"combination member beyond the cases", changed(plane, "3 -0.5", "7 -0.5"), ST_ECMEMB,
       "LOAD COMBINATION 1, MEMBER 3: LOAD CASE 7 IS NOT DEFINED (1 TO 3)"},
      {"combination member 0", changed(plane, "1 1.2\n", "0 1.2\n"), ST_ECMEMB,
       "LOAD COMBINATION 1, MEMBER 1: LOAD CASE 0 IS NOT DEFINED (1 TO 3)"},
      {"pile property beyond the table", changed(plane, "3 1 2 0 0 0", "3 1 5 0 0 0"), ST_ECPROP,
       "PILE GROUP 3: PILE PROPERTY 5 IS NOT DEFINED (1 TO 2)"},
      {"cross section beyond the table", changed(plane, "360.0 720.0 3", "360.0 720.0 9"),
       ST_ECXSEC, "PILE PROPERTY 2, SECTION 2: CROSS SECTION 9 IS NOT DEFINED (1 TO 4)"},
      {"p-y set beyond TABLE G",
       changed(changed(plane, "1 2 2 0 0 0 0 0 0 1", "1 2 2 0 1 0 0 0 0 1"), "1 3 1 0 0 0",
               "1 3 1 2 0 0") +
           pyTable,
       ST_ECPYSET, "PILE GROUP 1: P-Y CURVE SET 2 IS NOT DEFINED (1 TO 0)"},
      {"user load-settlement curve without TABLE H", changed(plane, "2 2 2 0 0 0", "2 2 2 0 1 0"),
       ST_ECLSCRV,
       "PILE GROUP 2: L-S CURVE 1 IS NOT DEFINED (USER CURVES 1 TO 0, PROPERTIES 1 TO 2)"},
      {"generated curve of a property beyond the table",
       changed(plane, "2 2 2 0 0 0", "2 2 2 0 -3 0"), ST_ECLSCRV,
       "PILE GROUP 2: L-S CURVE -3 IS NOT DEFINED (USER CURVES 1 TO 0, PROPERTIES 1 TO 2)"},
      {"generated curve number at the integer bound",
       changed(plane, "2 2 2 0 0 0", "2 2 2 0 -2147483648 0"), ST_ECLSCRV,
       "PILE GROUP 2: L-S CURVE -2147483648 IS NOT DEFINED (USER CURVES 1 TO 0, PROPERTIES 1 TO "
       "2)"},
      {"torque-rotation curve without TABLE I",
       changed(space, "1 3 1 0 0 0 0 0", "1 3 1 0 0 4 0 0"), ST_ECTRCRV,
       "PILE GROUP 1: T-R CURVE 4 IS NOT DEFINED (USER CURVES 1 TO 0, PROPERTIES 1 TO 1)"},
      {"reduction-factor set beyond TABLE J1",
       changed(changed(plane, "1 2 2 0 0 0 0 0 0 1 0 0 0", "1 2 2 0 0 0 0 0 0 1 0 0 1"),
               "3 1 2 0 0 0", "3 1 2 0 0 2") +
           j1Table,
       ST_ECRFLSET, "PILE GROUP 3: R-F-L SET 2 IS NOT DEFINED (1 TO 1)"},
      {"load set beyond the sets", changed(plane, "1 0 1 0 0 1 1.0", "1 0 1 0 0 4 1.0"), ST_ECDLSET,
       "LOAD CASE 1, DISTRIBUTED LOAD 1: LOAD SET 4 IS NOT DEFINED (1 TO 3)"},
      {"Z load set beyond the sets, 3-D",
       changed(space, "1 0 1 3 2 1 1.0 2 0.5", "1 0 1 3 2 1 1.0 3 0.5"), ST_ECDLSET,
       "LOAD CASE 1, DISTRIBUTED LOAD 1: LOAD SET 3 IS NOT DEFINED (1 TO 2)"},
      {"piles beyond the groups", changed(plane, "2 1 3 1 1 1 -2.0", "2 1 4 1 1 1 -2.0"),
       ST_ECPRANGE,
       "LOAD CASE 1, DISTRIBUTED LOAD 2: PILES 4 TO 1 STEP 1, THE PILE GROUPS ARE 1 TO 3"},
      {"negative pile step", changed(plane, "2 1 3 1 1 1 -2.0", "2 1 3 1 -1 1 -2.0"), ST_ECPRANGE,
       "LOAD CASE 1, DISTRIBUTED LOAD 2: PILES 3 TO 1 STEP -1, THE PILE GROUPS ARE 1 TO 3"},
      {"axis code 2, which the echo would show as pile axes and the profiles take as global",
       changed(plane, "2 1 3 1 1 1 -2.0", "2 2 3 1 1 1 -2.0"), ST_ECAXIS,
       "LOAD CASE 1, DISTRIBUTED LOAD 2: AXIS CODE 2, EXPECTED 0 (PILE AXES) OR 1 (GLOBAL AXES)"},
      {"axis code -1", changed(plane, "1 0 1 0 0 1 1.0", "1 -1 1 0 0 1 1.0"), ST_ECAXIS,
       "LOAD CASE 1, DISTRIBUTED LOAD 1: AXIS CODE -1, EXPECTED 0 (PILE AXES) OR 1 (GLOBAL AXES)"},
      {"specified-values code 2, whose values the reader never reads",
       changed(plane, "4 1 0 0 0 0 1 0", "4 1 0 0 0 0 1 2"), ST_ECSPEC,
       "LOAD CASE 1: SPECIFIED CAP VALUES CODE 2, EXPECTED 0 (NONE) OR 1 (DISPLACEMENTS OR LOADS "
       "AT A POINT)"},
      {"moment-curvature set beyond TABLE J",
       changed(space, "0.0 8.0 1 2.5E7 1 1", "0.0 8.0 1 2.5E7 1 2"), ST_ECMPSET,
       "PILE GROUP 1, PILE PROPERTY 1, SECTION 1: MOMENT-CURVATURE SET 2 IS NOT DEFINED (1 TO 1)"},
      {"flexible cap without plate elements across the cap",
       changed(changed(space, "2 3 1 0 0 0 0 0 1 1", "2 3 1 2 0 0 0 0 1 1"), "4.0 3.0 1.0\n",
               "4.0 3.0 1.0\n0.0 0.0 4 0 3.0E7 0.2\n"),
       ST_ECPLMESH,
       "FLEXIBLE CAP: NPLX = 4, NPLY = 0 PLATE ELEMENTS ALONG THE CAP LENGTH AND WIDTH, EXPECTED 1 "
       "OR MORE EACH"},
      {"pile property without sections",
       changed(plane, "1 1\n40 480.0 1\n0.0 480.0 1 29.0E6 0 0\n", "1 0\n40 480.0 1\n"),
       ST_ECNOSECT, "PILE GROUP 1: PILE PROPERTY 1 HAS NO SECTIONS"},
  };
  for (const Case& c : cases) expectRefused(c);
}

TEST(EchoRefuses, CurvesOfFewerThanTwoPoints) {
  // An axial, torque or moment-curvature curve is read between neighbouring
  // points: one point gives no segment, and the refusal names the curve.
  const std::string space = korva::testing::readText(std::string(KORVA_SOURCE_DIR) +
                                                     "/tests/axial/data/curves_space.dat");
  const Case cases[] = {
      {"axial curve of one point",
       changed(space, "1 3\n-50000.0 -0.5\n0.0 0.0\n100000.0 0.5\n", "1 1\n0.0 0.0\n"),
       ST_ECCURVPTS, "TABLE H, CURVE 1: 1 POINTS, AT LEAST 2"},
      {"torque curve of one point",
       changed(space, "1 3\n-1.0E6 -0.01\n0.0 0.0\n1.0E6 0.01\n", "1 1\n0.0 0.0\n"), ST_ECCURVPTS,
       "TABLE I, CURVE 1: 1 POINTS, AT LEAST 2"},
      {"moment-curvature level of one point",
       changed(space, "100000.0\n0 3\n0.0 0.0\n6.0E6 1.0E-4\n9.0E6 1.0E-3\n",
               "100000.0\n0 1\n0.0 0.0\n"),
       ST_ECCURVPTS, "TABLE J, MOMENT-CURVATURE SET 1, CURVE 2: 1 POINTS, AT LEAST 2"},
  };
  for (const Case& c : cases) expectRefused(c);
  EXPECT_EQ(korvatest::runToEcho(space).status, 0);
}

TEST(EchoRefuses, ReferencesTheEngineDoesNotReadPass) {
  const std::string plane = deck("plane_full.dat");
  const Case cases[] = {
      {"plane analysis ignores the Z load set",
       changed(plane, "1 0 1 0 0 1 1.0 0 0.0", "1 0 1 0 0 1 1.0 9 0.0"), 0, ""},
      {"p-y set without user curves", changed(plane, "1 3 1 0 0 0", "1 3 1 7 0 0"), 0, ""},
      {"reduction-factor set without TABLE J1", changed(plane, "3 1 2 0 0 0", "3 1 2 0 0 5"), 0,
       ""},
      {"unused cross section without diameter",
       changed(plane, "12.0 0.0 8.08 12.2", "0.0 0.0 8.08 12.2"), 0, ""},
      {"pile range starting below 1", changed(plane, "2 1 3 1 1 1 -2.0", "2 1 -2 1 1 1 -2.0"), 0,
       ""},
  };
  for (const Case& c : cases) {
    const auto r = korvatest::runToEcho(c.input);
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.runtime;
  }
}

TEST(EchoRefuses, MoreThan2000PileRows) {
  // The reader refuses such a count already; the echo checks it again before
  // it fills the 2001 per-pile slots.
  resetRunState();
  IANTYP = 2;
  NPG2D = 2001;
  int ISTAT = 0;
  ECHOCHK(ISTAT);
  EXPECT_EQ(ISTAT, ST_ECNPILE);
}

// The reader refuses a length or diameter the analysis divides by (below);
// the echo checks the tables once more before it divides, for tables that
// did not come through the reader.
TEST(EchoRefuses, LengthAndDiameterAreCheckedAgainOnTheTables) {
  resetRunState();
  IANTYP = 2;
  NPPROP = 1;
  PPLEN(1) = 0.0;
  int ISTAT = 0;
  ECHOCHK(ISTAT);
  EXPECT_EQ(ISTAT, ST_ECPLENG);
  PPLEN(1) = 480.0;
  PPNSEC(1) = 1;
  PPXSEC(1, 1) = 1;
  NXSECT = 1;
  XSGEOT(1, 1) = 14.0;
  XSGEOB(1, 1) = -14.0;
  NPG2D = 1;
  sizePileTables(NPG2D);
  PGINT2D(1, 3) = 1;
  PGREAL2D(1, 4) = 1.0;
  ISTAT = 0;
  ECHOCHK(ISTAT);
  EXPECT_EQ(ISTAT, ST_ECDIAM);
  resetRunState();
}

// Bad decks, each a fault that made a run report Infinity or NaN, run
// without end, or take a value its field cannot mean: each ends the run at
// the reader, the echo or before the first case with a status of its own
// and a line naming the item, and nothing is analysed.
TEST(EchoRefuses, BadDecksEndWithTheirStatusAndMessage) {
  const std::string plane = deck("plane_full.dat");
  const std::string space = deck("space_full.dat");
  const std::string control = "1 2 2 0 0 0 0 0 0 1 0 0 0 0 0 0\n";
  // The control line with one switch turned on (value k of the 16).
  auto withSwitch = [&](int k) {
    std::string c = control;
    c[2 * (k - 1)] = '1';
    return changed(plane, control, c);
  };
  const std::string pyHead = "* USER P-Y CURVES\n1\n1 2\n";
  const std::string pyTail = "600.0\n2\n0.0 0.0\n100.0 1.0\n";
  const std::string reading = " *** INPUT DATA ERROR IN SECTION ";
  const std::string echo = " *** INPUT DATA ERROR: ";
  const Case cases[] = {
      {"empty units field", changed(plane, control, ",2 2 0 0 0 0 0 0 1 0 0 0 0 0 0\n"), ST_INUNITS,
       "1, CONTROL, LINE 4: IUNITS, THE FIRST VALUE OF THE CONTROL LINE, IS EMPTY; EXPECTED 1 "
       "(ENGLISH), 2 (SI) OR 3 (OTHER)"},
      {"value beyond 1.0E+20", changed(plane, "2.5E6 48.0 1.0", "2.5E21 48.0 1.0"), ST_INVALUE,
       "6, PILE GROUPS, LINE 118: NUMBER OF MAGNITUDE AT MOST 1.0E+20 EXPECTED AS VALUE 1 OF "
       "PGREAL2D(3, 1..5), FOUND \"2.5E21\""},
      {"embedded cap without width", changed(plane, "144.0 72.0 48.0", "144.0 0.0 48.0"),
       ST_INVALUE,
       "2, PILE CAP, LINE 6: ZZ = 0, EXPECTED AT LEAST 1.0E-06 (THE CAP WIDTH, DIAMETER OF THE "
       "CAP'S P-Y CURVES)"},
      {"pile length zero", changed(plane, "40 480.0 1", "40 0.0 1"), ST_INVALUE,
       "7, PILE PROPERTIES, LINE 123: PPLEN(1) = 0, EXPECTED AT LEAST 1.0E-06 (THE PILE LENGTH, "
       "DIVIDED INTO INCREMENTS)"},
      {"pile length negative", changed(plane, "48 720.0 2", "48 -720.0 2"), ST_INVALUE,
       "PPLEN(2) = -720, EXPECTED AT LEAST 1.0E-06"},
      {"pile length below 1.0E-6", changed(plane, "40 480.0 1", "40 5.0E-7 1"), ST_INVALUE,
       "PPLEN(1) = 5E-07, EXPECTED AT LEAST 1.0E-06"},
      // A decimal comma in the pile length leaves the pile type 0: no pile
      // took side friction or tip resistance and every case ended singular
      // in a run that completed.
      {"pile type 0 after a decimal comma", changed(plane, "40 480.0 1", "40 480,0 1"), ST_INVALUE,
       "7, PILE PROPERTIES, LINE 123: PPTYPE(1) = 0, EXPECTED 1 (DRIVEN PILE) OR 2 (DRILLED "
       "SHAFT)"},
      {"pile type 3", changed(plane, "48 720.0 2", "48 720.0 3"), ST_INVALUE,
       "PPTYPE(2) = 3, EXPECTED 1 (DRIVEN PILE) OR 2"},
      {"elastic modulus zero", changed(plane, "0.0 480.0 1 29.0E6 0 0", "0.0 480.0 1 0.0 0 0"),
       ST_INVALUE,
       "7, PILE PROPERTIES, LINE 124: PPE(1, 1) = 0, EXPECTED AT LEAST 1.0E-06 (THE ELASTIC "
       "MODULUS OF A PILE, IN AE AND EI)"},
      {"diameter zero",
       changed(plane, "14.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0", "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"),
       ST_INVALUE,
       "8, CROSS SECTIONS, LINE 133: XSGEOT(1, 1) = 0, EXPECTED AT LEAST 1.0E-06 (THE PILE "
       "DIAMETER OF THE P-Y CURVES)"},
      {"bottom diameter of a tapered section negative",
       changed(plane, "24.0 0.0 24.0 24.0 18.0", "-24.0 0.0 24.0 24.0 18.0"), ST_INVALUE,
       "XSGEOB(2, 1) = -24, EXPECTED AT LEAST 1.0E-06"},
      {"resistance factor zero", changed(plane, "1.0 0.9 3", "0.0 0.9 3"), ST_ECCBRF,
       "LOAD COMBINATION 1: BENDING RESISTANCE FACTOR 0.0000, EXPECTED ABOVE 0"},
      {"resistance factor negative", changed(plane, "1.0 0.9 3", "1.0 -0.9 3"), ST_ECCBRF,
       "LOAD COMBINATION 1: SHEAR RESISTANCE FACTOR -0.90000, EXPECTED ABOVE 0"},
      {"y-multiplier of a pile row zero",
       changed(plane, "0.0 48.0 0.8 1.0 1.0", "0.0 48.0 0.8 0.0 1.0"), ST_YFAC,
       "PILE GROUP 2: Y-MULTIPLIER 0.0000, EXPECTED ABOVE 0"},
      {"y-multiplier of TABLE J1 negative",
       withSwitch(13) + "* J1\n1\n1 2\n0.0 1.0 1.0\n100.0 1.0 -1.0\n", ST_YFAC,
       "TABLE J1, SET 1, POINT 2: Y-MULTIPLIER -1.0000, EXPECTED ABOVE 0"},
      {"user p-y deflections not increasing",
       withSwitch(5) + pyHead + "0.0\n3\n0.0 0.0\n100.0 0.5\n90.0 0.5\n" + pyTail, ST_ECPYCURVE,
       "TABLE G, SET 1, CURVE 1: DEFLECTION 0.50000 OF POINT 3 DOES NOT EXCEED THE ONE BEFORE IT"},
      {"user p-y curve of one point", withSwitch(5) + pyHead + "0.0\n1\n0.0 0.0\n" + pyTail,
       ST_ECPYCURVE, "TABLE G, SET 1, CURVE 1: 1 POINTS, AT LEAST 2"},
      {"user p-y curves not increasing in depth",
       withSwitch(5) + pyHead + "600.0\n2\n0.0 0.0\n100.0 1.0\n" + pyTail, ST_ECPYCURVE,
       "TABLE G, SET 1, CURVE 2: DEPTH 600.00 DOES NOT EXCEED THE ONE OF THE CURVE BEFORE IT"},
      {"plot segments beyond the plot data file", withSwitch(15) + "* PLOT\n10001 0 0\n",
       ST_PLNSEGMAX, "PLOT OPTIONS: 10001 PILE SEGMENTS, AT MOST 10000"},
      // A layer 1E-310 thick: the look-ups' slope over it overflowed, and
      // NaN reached the echo, plot and load-transfer files of a run that
      // completed.
      {"subnormal layer thickness",
       changed(changed(space, "1 1\n0.0 6.0\n", "1 1\n0.0 1.0E-310\n"), "2 4\n6.0 40.0\n",
               "2 4\n1.0E-310 40.0\n"),
       ST_INVALUE,
       "9, SOIL LAYERS, LINE 134: SLXBOT(1) - SLXTOP(1) = 1E-310, EXPECTED AT LEAST 1.0E-06 (THE "
       "LAYER THICKNESS, OVER WHICH ITS VALUES ARE INTERPOLATED)"},
      {"deepest layer of no thickness", changed(space, "2 4\n6.0 40.0\n", "2 4\n6.0 6.0\n"),
       ST_INVALUE,
       "9, SOIL LAYERS, LINE 139: SLXBOT(2) - SLXTOP(2) = 0, EXPECTED AT LEAST 1.0E-06"},
      {"layer below 1.0E-6 thick",
       changed(plane, "1 1\n0.0 1200.0\n", "1 1\n1200.0 1200.0000005\n"), ST_INVALUE,
       "SLXBOT(1) - SLXTOP(1) = 5E-07, EXPECTED AT LEAST 1.0E-06"},
      {"layer upside down", changed(plane, "1 1\n0.0 1200.0\n", "1 1\n1200.0 0.0\n"), ST_INVALUE,
       "SLXBOT(1) - SLXTOP(1) = -1200, EXPECTED AT LEAST 1.0E-06"},
      {"load increment 1.0E-30",
       changed(plane, "1.0E-4 2.0E-5 0.5 0.05", "1.0E-4 2.0E-5 1.0E-30 0.05"), ST_FACINC,
       "LOAD CASE     1: FACTOR TO APPLY THE LOAD IN INCREMENTS IS BELOW 1.0E-4 (AT MOST 10000 "
       "LOAD STEPS)"},
  };
  for (const Case& c : cases) {
    const auto r = korvatest::runEntry(c.input);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.runtime;
    const bool read = c.status >= ST_INEOF && c.status < ST_ECMEMB;
    const auto at = r.runtime.find(read ? reading : echo);
    ASSERT_NE(at, std::string::npos) << c.what << "\n" << r.runtime;
    EXPECT_NE(r.runtime.find(c.detail, at), std::string::npos)
        << c.what << "\n"
        << r.runtime.substr(at, r.runtime.find('\n', at) - at);
    for (const std::string& s : statusLines(c.status))
      EXPECT_NE(r.runtime.find(s), std::string::npos) << c.what << ": " << s;
    EXPECT_EQ(r.runtime.find("LOAD CASE :"), std::string::npos) << c.what;
  }
  // A skipped combination divides by nothing: its factors may be anything.
  EXPECT_EQ(korvatest::runToEcho(changed(plane, "0.85 0.7 0", "0.0 -0.7 0")).status, 0);
}

// The pile type builds the generated load-settlement curves (and the plot
// data file's axial springs): piles on the user's curves alone never read
// it, and their stored decks run whatever type they carry.
TEST(EchoRefuses, PileTypeIsCheckedOnlyWhereACurveIsGeneratedFromIt) {
  std::string user = deck("plane_full.dat");
  user = changed(user, "1 2 2 0 0 0 0 0 0 1 0 0 0 0 0 0\n", "1 2 2 0 0 1 0 0 0 1 0 0 0 0 0 0\n");
  for (const char* row : {"1 3 1 0 ", "2 2 2 0 ", "3 1 2 0 "})
    user = changed(user, std::string(row) + "0 0\n", std::string(row) + "1 0\n");
  user = changed(changed(user, "40 480.0 1", "40 480.0 0"), "48 720.0 2", "48 720.0 3");
  user += "* TABLE H\n1\n1 3\n-1.0 -2.0E5\n0.0 0.0\n1.0 3.0E5\n";
  const auto r = korvatest::runToEcho(user);
  EXPECT_EQ(r.status, 0) << r.runtime;
  // The plot data file's axial springs are generated from it.
  std::string plot =
      changed(user, "1 2 2 0 0 1 0 0 0 1 0 0 0 0 0 0\n", "1 2 2 0 0 1 0 0 0 1 0 0 0 0 1 0\n");
  plot += "* PLOT\n4 0 0\n";
  const auto p = korvatest::runToEcho(plot);
  EXPECT_EQ(p.status, ST_INVALUE);
  EXPECT_NE(p.runtime.find("PPTYPE(1) = 0, EXPECTED 1 (DRIVEN PILE) OR 2"), std::string::npos)
      << p.runtime;
}
