// The output echo file of whole runs, from its head through TABLE E, compared
// line by line with golden files (date line masked): the two example projects
// through the entry point, and two decks written to pass through every branch
// of TABLE B to E (plane and three-dimensional) through the stages up to the
// echo. The golden files were checked against the layouts of the input echo
// line by line. The tables that follow TABLE E (soil, curves, reduction
// factors) are cut off here and checked with their own subsystems. Rewritten
// after a deliberate change as support/golden.h says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "control/echo_fixture.h"
#include "support/golden.h"

using korvatest::maskDate;

namespace {

using korva::testing::fileText;

void checkGolden(const std::string& echo, const std::string& name) {
  korva::testing::compareGolden(echo, "control", name);
}

// The echo up to the first table after TABLE E, without the empty lines that
// open that table.
std::string throughTableE(const std::string& echo) {
  static const std::regex next(
      "\n {5}\\* (TABLE [F-K][12]? \\*|DATA TO PRINT GENERATED P-Y CURVES \\*)");
  std::smatch m;
  if (!std::regex_search(echo, m, next)) return echo;
  std::string head = echo.substr(0, m.position(0) + 1);
  while (head.size() >= 2 && head[head.size() - 1] == '\n' && head[head.size() - 2] == '\n')
    head.pop_back();
  return head;
}

std::string source(const std::string& rel) { return fileText(std::string(KORVA_SOURCE_DIR) + rel); }

}  // namespace

// Derived by hand: the lengths in feet of the plane example (600 in =
// 50.000 ft, the section change at 240 in = 20.0000 ft) and the equivalent
// load at the origin of the first case of plane_full, its scale factor 1.5
// times the two loads carried to the origin: (1.5E5, 2500,
// 20000 + 12 x 5000 + 24 x 1.0E5 - 36 x 5.0E4) x 1.5 = (2.25E5, 3750, 1.02E6).
TEST(EchoGolden, PlaneExampleThroughTheEntryPoint) {
  const auto r = korvatest::runEntry(source("/examples/plane/input.dat"));
  checkGolden(maskDate(throughTableE(r.echo)), "plane_example.echo");
}

TEST(EchoGolden, SpaceExampleThroughTheEntryPoint) {
  const auto r = korvatest::runEntry(source("/examples/space/input.dat"));
  checkGolden(maskDate(throughTableE(r.echo)), "space_example.echo");
}

TEST(EchoGolden, PlaneDeckWithEveryBranch) {
  const auto r = korvatest::runToEcho(source("/tests/control/echo/plane_full.dat"));
  ASSERT_EQ(r.status, 0) << r.runtime;
  checkGolden(maskDate(throughTableE(r.echo)), "plane_full.echo");
}

TEST(EchoGolden, SpaceDeckWithEveryBranch) {
  const auto r = korvatest::runToEcho(source("/tests/control/echo/space_full.dat"));
  ASSERT_EQ(r.status, 0) << r.runtime;
  checkGolden(maskDate(throughTableE(r.echo)), "space_full.echo");
}
