// The curve tables of the input echo (print requests, TABLE G, H, I, J), the
// generated curves on the plot output file, and the load-transfer and axial
// distribution listings of the generated curves, for two decks run through
// the stages up to the echo, compared with golden files (date lines
// masked). The golden files were checked by hand against the record layouts
// of the echo and of the listings, and their generated curves against the
// worked load-settlement numbers. To rewrite them after a deliberate change:
//   KORVA_UPDATE_GOLDEN=1 ctest --test-dir build -R axial
// and check the difference before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "control/stages.h"
#include "model/curves.h"
#include "model/reset.h"
#include "model/working.h"
#include "support/golden.h"
#include "support/rundir.h"

namespace {

using korva::testing::compareGolden;
using korva::testing::defaultNames;
using korva::testing::fileText;
using korva::testing::RunDir;

std::string masked(const std::string& text) {
  return std::regex_replace(text, std::regex("Date:  [^\n]*"), "Date:  <masked>");
}

// The echo from the first curve-table heading up to the reduction-factor
// tables that follow it.
std::string curveTables(const std::string& echo) {
  static const std::regex first("\n {5}\\* (DATA TO PRINT GENERATED P-Y CURVES|TABLE [GHIJ]) \\*");
  static const std::regex after("\n {5}\\* TABLE (J1|J2|K) \\*");
  std::smatch m;
  if (!std::regex_search(echo, m, first)) return std::string();
  std::string tail = echo.substr(m.position(0) + 1);
  if (std::regex_search(tail, m, after)) tail = tail.substr(0, m.position(0) + 1);
  return tail;
}

struct Reports {
  int status = -1;
  std::string echo, plot, tzq, tzpl, out, run;
};

Reports runDeck(const std::string& deck, const std::string& tag) {
  RunDir d("axial_" + tag);
  d.writeNames(defaultNames());
  d.write("input.dat", fileText(std::string(KORVA_SOURCE_DIR) + "/tests/axial/data/" + deck));
  int ISTAT = 0;
  korva::resetRunState();
  korva::RUNFILES(ISTAT);
  if (ISTAT == 0) korva::READIN(ISTAT);
  if (ISTAT == 0) korva::ECHOIN(ISTAT);
  Reports r;
  r.status = ISTAT;
  korva::ENDRUN(ISTAT);
  r.echo = d.read("job.echo");
  r.plot = d.read("job.plot");
  r.tzq = d.read("job.tzq");
  r.tzpl = d.read("job.tzpl");
  r.out = d.read("job.out");
  r.run = d.read("job.run");
  return r;
}

// Derived by hand in both decks: every generated axial curve has 19 points,
// the tenth at the origin, the loads rising with the movement on both sides;
// no value of the curves themselves (their worked numbers are checked in
// lscurv_test.cpp).
TEST(EchoCurvesGolden, SpaceDeckWithEveryCurveTable) {
  const Reports r = runDeck("curves_space.dat", "space");
  ASSERT_EQ(r.status, 0) << r.run;
  compareGolden(curveTables(r.echo), "axial", "curves_space.echo");
  compareGolden(masked(r.plot), "axial", "curves_space.plot");
  compareGolden(masked(r.tzq), "axial", "curves_space.tzq");
  compareGolden(masked(r.tzpl), "axial", "curves_space.tzpl");
  // Piles without user curves point at their property's generated curves;
  // the pile with user curves keeps them.
  EXPECT_EQ(korva::ILSCRV(1), -1);
  EXPECT_EQ(korva::ITRCRV(1), -1);
  EXPECT_EQ(korva::ILSCRV(2), 1);
  EXPECT_EQ(korva::ITRCRV(2), 1);
  EXPECT_EQ(korva::ILSCRV(3), -2);
  EXPECT_EQ(korva::ITRCRV(3), -2);
}

TEST(EchoCurvesGolden, PlaneDeckWithoutUserCurves) {
  const Reports r = runDeck("curves_plane.dat", "plane");
  ASSERT_EQ(r.status, 0) << r.run;
  compareGolden(curveTables(r.echo), "axial", "curves_plane.echo");
  compareGolden(masked(r.plot), "axial", "curves_plane.plot");
  // No torque table in a plane analysis: the curve numbers stay as read.
  EXPECT_EQ(r.echo.find("TABLE I"), std::string::npos);
  EXPECT_EQ(korva::ITRCRV(1), 0);
  EXPECT_EQ(r.tzq.find("T-q CURVES"), std::string::npos);
}

}  // namespace
