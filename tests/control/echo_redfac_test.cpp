// TABLE J1, J2 and K of the input echo on the example projects with the
// reduction-factor switches turned on: the printed tables against a golden
// file, and the working multipliers the analysis starts from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "control/echo_fixture.h"
#include "io/status.h"
#include "model/f32.h"
#include "model/working.h"
#include "support/golden.h"

namespace korva {
namespace {

using korva::testing::fileText;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// An example deck with its control line replaced, a direction line after it,
// the first load case's concentrated load line replaced, and optional
// sections appended after the soil layers.
std::string deck(const char* example, const std::string& control, const std::string& direction,
                 const std::string& firstLoad, const std::string& tail) {
  std::vector<std::string> in =
      lines(fileText(std::string(KORVA_SOURCE_DIR) + "/examples/" + example + "/input.dat"));
  in[3] = control;
  std::string out;
  bool loadDone = firstLoad.empty();
  for (std::size_t k = 0; k < in.size(); ++k) {
    std::string l = in[k];
    // The first concentrated load line holds nine values and starts with the vertical load.
    if (!loadDone && k > 5 && std::count(l.begin(), l.end(), '.') == 9) {
      l = firstLoad;
      loadDone = true;
    }
    out += l + "\n";
    if (k == 3 && !direction.empty()) out += direction + "\n";
  }
  return out + tail;
}

// The echo from the first of TABLE J1, J2 or K to its end.
std::string fromTableJ1(const std::string& echo) {
  std::size_t a = echo.find("     * TABLE J1 *");
  if (a == std::string::npos) a = echo.find("     * TABLE J2 *");
  if (a == std::string::npos) a = echo.find("     * TABLE K *");
  return a == std::string::npos ? "" : echo.substr(a);
}

void checkGolden(const std::string& got, const std::string& name) {
  korva::testing::compareGolden(got, "control", name);
}

const std::string kJ1J2 =
    "* REDUCTION FACTORS ALONG DEPTH\n2\n1 3\n0.0 0.5 1.0\n2.0 0.7 1.0\n4.0 1.0 1.0\n"
    "2 5\n0.0 0.4 1.0\n1.0 0.5 1.0\n2.0 0.6 1.0\n3.0 0.8 1.0\n6.0 1.0 1.0\n"
    "* SOIL MOVEMENT\n2\n0.0 0.02 0.01\n4.0 0.0 0.0\n";

// Three-dimensional, factors estimated from a first load case of -300 kN
// along Y and 400 kN along Z: the Y block shows "(-)" and the Z block "(+)",
// the weights are 0.6 and 0.8. The golden file was checked by hand: the four
// piles stand 3.934 D apart (2.4 m, D = 0.61 m); moving along -Y the leading
// pair gets 0.70 x 3.934^0.26 = 0.9993 and the trailing pair 0.48 x
// 3.934^0.38 = 0.808 times 0.9618 from its skewed neighbour, 0.777.
TEST(EchoRedfac, SpaceEstimatedFromTheLoad) {
  const auto r = korvatest::runToEcho(deck("space", "2 3 0 0 0 0 0 1 0 0 0 0 1 1 0 0", "",
                                           "2000.0 -300.0 0.0 400.0 0.0 0.0 0.0 0.0 0.0", kJ1J2));
  ASSERT_EQ(r.status, 0) << r.runtime;
  const std::string t = fromTableJ1(r.echo);
  checkGolden(t, "redfac_space_load.echo");
  EXPECT_NE(t.find("THE DIRECTION OF Y-FORCE (-)"), std::string::npos);
  EXPECT_NE(t.find("THE DIRECTION OF Z-FORCE (+)"), std::string::npos);
  EXPECT_NE(t.find("       PILE DIAMETER =  0.610E+03  MM"), std::string::npos) << t;
  EXPECT_NE(t.find("NUM OF POINTS  3"), std::string::npos);
  EXPECT_NE(t.find("NUM OF POINTS  5"), std::string::npos);
  EXPECT_NE(t.find("MOVE Z-DIR"), std::string::npos) << "three-dimensional J2 has a Z column";
  for (int i = 1; i <= NPILES; ++i) {
    EXPECT_NEAR(PFAC(i), std::hypot(PFACY(i) * 0.6, PFACZ(i) * 0.8), 1e-15) << i;
    EXPECT_NEAR(YFAC(i), 1.0, 1e-15) << i;
  }
  const double lead = f32(0.70) * std::pow(2.4 / 0.61, f32(0.26));
  EXPECT_DOUBLE_EQ(PFACY(1), lead) << "pile 1 at Y = -1.2 leads the movement along -Y";
  EXPECT_NEAR(PFACY(2), 0.777, 1e-3);
}

TEST(EchoRedfac, SpaceEstimatedForADefinedDirection) {
  const auto r =
      korvatest::runToEcho(deck("space", "2 3 0 0 0 0 0 3 0 0 0 0 0 0 0 0", "0.0 -1.0", "", ""));
  ASSERT_EQ(r.status, 0) << r.runtime;
  const std::string t = fromTableJ1(r.echo);
  EXPECT_NE(t.find("THE Y-DIRECTION OF (+)"), std::string::npos) << t;
  EXPECT_NE(t.find("THE Z-DIRECTION OF (-)"), std::string::npos) << t;
  EXPECT_NE(t.find("       PILE DIAMETER =  0.610E+00   M"), std::string::npos) << t;
  EXPECT_EQ(t.find("TABLE J"), std::string::npos);
  for (int i = 1; i <= NPILES; ++i) {
    EXPECT_DOUBLE_EQ(PFAC(i), PFACZ(i)) << "WY = 0, WZ = 1";
    EXPECT_DOUBLE_EQ(YFAC(i), YFACZ(i));
  }
}

TEST(EchoRedfac, UserFactorsAndVerticalLoadOnly) {
  // User-defined: both directions listed, nothing recomputed.
  auto r = korvatest::runToEcho(deck("space", "2 3 0 0 0 0 0 2 0 0 0 0 0 0 0 0", "", "", ""));
  ASSERT_EQ(r.status, 0) << r.runtime;
  std::string t = fromTableJ1(r.echo);
  EXPECT_EQ(t.find("PILE DIAMETER"), std::string::npos);
  EXPECT_NE(t.find("REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS ALONG Z-DIRECTION"),
            std::string::npos);
  EXPECT_NE(t.find("                1           1.0000       1.0000 "), std::string::npos) << t;
  for (int i = 1; i <= NPILES; ++i) EXPECT_EQ(PFAC(i), PFACY(i));
  // Estimated from a first case with only a vertical load: equal weights.
  r = korvatest::runToEcho(deck("space", "2 3 0 0 0 0 0 1 0 0 0 0 0 0 0 0", "",
                                "2000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0", ""));
  ASSERT_EQ(r.status, 0) << r.runtime;
  const double w = 1.0 / std::sqrt(2.0);
  for (int i = 1; i <= NPILES; ++i)
    EXPECT_NEAR(PFAC(i), std::hypot(PFACY(i) * w, PFACZ(i) * w), 1e-15);
}

// Derived by hand: TABLE J2 holds the one movement point of the input (0 ft,
// 0.5 in; its Z value 0.25 is not printed in a plane analysis), TABLE K the
// example's factors 1.0 and 1.0 of both groups.
TEST(EchoRedfac, PlaneTables) {
  // Mode 2: the input factors without a diameter line; J2 without a Z column.
  auto r = korvatest::runToEcho(deck("plane", "1 2 0 0 0 0 0 2 0 0 0 0 0 1 0 0", "", "",
                                     "* SOIL MOVEMENT\n1\n0.0 0.5 0.25\n"));
  ASSERT_EQ(r.status, 0) << r.runtime;
  std::string t = fromTableJ1(r.echo);
  checkGolden(t, "redfac_plane_user.echo");
  EXPECT_EQ(t.find("MOVE Z-DIR"), std::string::npos);
  EXPECT_EQ(t.find("PILE DIAMETER"), std::string::npos);
  // Mode 0: no TABLE K.
  r = korvatest::runToEcho(deck("plane", "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "", "", ""));
  EXPECT_EQ(r.echo.find("* TABLE K *"), std::string::npos);
  // Mode 1: two rows of two piles, 72 in apart in the plane, 36 in across.
  r = korvatest::runToEcho(deck("plane", "1 2 0 0 0 0 0 1 0 0 0 0 0 0 0 0", "", "", ""));
  ASSERT_EQ(r.status, 0) << r.runtime;
  t = fromTableJ1(r.echo);
  EXPECT_NE(t.find("       PILE DIAMETER =  0.160E+02  IN"), std::string::npos) << t;
  EXPECT_LT(PFAC(1), 1.0);
  EXPECT_EQ(YFAC(1), 1.0);
}

TEST(EchoRedfac, PlaneGroupBeyondTheLimitIsRefused) {
  std::string d = deck("plane", "1 2 0 0 0 0 0 1 0 0 0 0 0 0 0 0", "", "", "");
  // 1500 piles in each of the two rows.
  const std::string row = "2 2 1 0 0 0\n";
  for (std::size_t p = d.find(row); p != std::string::npos; p = d.find(row, p + 1))
    d.replace(p, row.size(), "2 1500 1 0 0 0\n");
  const auto r = korvatest::runToEcho(d);
  EXPECT_EQ(r.status, ST_RFNPILE);
  EXPECT_NE(r.runtime.find(" *** INPUT DATA ERROR: 3000 PILES IN THE GROUP, AT MOST 2000"),
            std::string::npos)
      << r.runtime;
  EXPECT_EQ(r.echo.find("* TABLE K *"), std::string::npos);
}

}  // namespace
}  // namespace korva
