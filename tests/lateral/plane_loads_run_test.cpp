// A whole plane run with the loads along the piles: the four-row project of
// the result-table tests with a uniform distributed load on every pile in its
// third case, soil movement along the whole soil (TABLE J2) and a linear
// moment-curvature set on the upper section (TABLE J). The run completes,
// the last solution (0.9 x the third case) carries its factored load along
// every pile, the linear set keeps the elastic stiffness, and the reports are
// the same at one and at four threads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "model/analysis.h"
#include "support/golden.h"
#include "support/rundir.h"
#include "threads/count.h"

extern "C" int IKORVA(int code);

using korva::testing::RunDir;

namespace {

std::string replaced(std::string t, const std::string& from, const std::string& to) {
  const auto at = t.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) t.replace(at, from.size(), to);
  return t;
}

std::string loadedDeck() {
  const std::filesystem::path dir = korva::testing::deckPath("results", "plane_run");
  std::string t = RunDir::read((dir / "input.dat").string());
  t = replaced(t, "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "1 2 0 0 0 0 0 0 1 0 0 0 0 1 0 0");
  t = replaced(t, "-40000.0 -15000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n",
               "-40000.0 -15000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n1\n1 0 1 4 1 1 1.0 0 0.0\n");
  t = replaced(t, "* DISTRIBUTED-LOAD SETS\n0\n",
               "* DISTRIBUTED-LOAD SETS\n1\n2\n0.0 10.0\n600.0 10.0\n");
  t = replaced(t, "0.0 240.0 1 29.0E6 0 0", "0.0 240.0 1 29.0E6 1 0");
  return t +
         "* MOMENT-CURVATURE SETS\n1\n1 1\n0.0\n0 2\n0.0 0.0\n2.12251E10 1.0\n"
         "* SOIL MOVEMENT\n2\n0.0 0.02 0.0\n1200.0 0.02 0.0\n";
}

std::vector<std::string> runLoaded(int nproc) {
  RunDir d("plane_loads_" + std::to_string(nproc));
  std::filesystem::copy_file(
      std::filesystem::path(korva::testing::deckPath("results", "plane_run")) / "Names.dat",
      d.dir / "Names.dat");
  RunDir::write("input.dat", loadedDeck());
  korva::setProcessorCount(nproc);
  const int status = IKORVA(3);
  korva::setProcessorCount(0);
  EXPECT_EQ(status, 0) << d.read("plane.run");
  std::vector<std::string> v;
  for (const char* f : {"plane.out", "plane.sum", "plane.ptab"})
    v.push_back(std::regex_replace(d.read(f), std::regex("Date:  [^\n]*"), "Date: <masked>"));
  return v;
}

TEST(PlaneRunWithPileLoads, CompletesWithTheLoadsAlongThePilesAtAnyThreadCount) {
  const std::vector<std::string> one = runLoaded(1);
  using namespace korva;
  for (int pile = 1; pile <= 4; ++pile)
    for (int p = 4; p <= 24; ++p) {
      EXPECT_NEAR(PNVAL(pile, p, PNWY), 9.0, 1.0E-12) << pile << " " << p;
      if (p <= 12) {  // section 1, to 240 in: the linear set of slope E Iz
        EXPECT_NEAR(PNVAL(pile, p, PNEIZ), 2.12251E10, 1.0E-4) << pile << " " << p;
      }
      EXPECT_TRUE(std::isfinite(PNVAL(pile, p, PNMZ)));
    }
  EXPECT_NE(one[0].find("DISTRIBUT."), std::string::npos);
  const std::vector<std::string> four = runLoaded(6);
  for (size_t k = 0; k < one.size(); ++k)
    EXPECT_TRUE(korva::testing::sameReport(four[k], one[k])) << k;
}

}  // namespace
