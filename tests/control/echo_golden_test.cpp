// The output echo file of whole runs, from its head through TABLE E, compared
// line by line with golden files (date line masked): the two example projects
// through the entry point, and two decks written to pass through every branch
// of TABLE B to E (plane and three-dimensional) through the stages up to the
// echo. The golden files were checked against the layouts of the input echo
// line by line. The tables that follow TABLE E (soil, curves, reduction
// factors) are cut off here and checked with their own subsystems. To rewrite
// the golden files after a deliberate change:
//   KORVA_UPDATE_GOLDEN=1 ctest --test-dir build -R control
// and check the difference before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "control/echo_fixture.h"

using korvatest::maskDate;

namespace {

std::string fileText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Compares with the golden file, or rewrites it when KORVA_UPDATE_GOLDEN=1.
void checkGolden(const std::string& echo, const std::string& name) {
  const std::string path = std::string(KORVA_SOURCE_DIR) + "/tests/control/golden/" + name;
  const char* update = std::getenv("KORVA_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << echo;
    return;
  }
  const std::string golden = fileText(path);
  ASSERT_FALSE(golden.empty()) << "missing golden file " << path;
  std::istringstream a(echo), b(golden);
  std::string la, lb;
  int line = 0;
  while (true) {
    const bool ga = static_cast<bool>(std::getline(a, la));
    const bool gb = static_cast<bool>(std::getline(b, lb));
    ++line;
    if (!ga && !gb) break;
    ASSERT_EQ(ga, gb) << name << ": the files differ in length at line " << line;
    ASSERT_EQ(la, lb) << name << ", line " << line;
  }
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
