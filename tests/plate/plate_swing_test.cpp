// Whole runs of soft plates on soft piles whose first plate step swings:
// the project of decks/sixpiles.dat (six 24 in pipes 60 ft long, 3 x 2 at
// 72 in, soft clay over sand, a 204 x 132 in cap of 6 x 4 plate elements;
// 600 kips down, 40 and 20 kips along Y and Z, 2.4E6 lb-in about Z) with a
// plate of modulus E and thickness t, in plate steps of 0.1. Near no load
// the piles' lateral tangents are far from what their forces do, and the
// corrections of the first step swing back and forth, then grow or hold: a
// step that went on so to its iteration limit at every halving ended the
// case "3 NO CONVERGENCE ON PILE CAP". Each now solves, and its plate under
// the whole load is the one the same deck gives in a single step of the
// whole load, where nothing swings, within the plate's tolerance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "control/stages.h"
#include "plate/plate_run.h"
#include "plate/pldata.h"

using korva::testing::RunDir;
using namespace korva::platefix;

namespace {

// The project with plate modulus E (psi) and thickness T (in), the plate
// option KPLATE, plate steps of STEP and THREADS asked for by the case.
std::string softPlate(const std::string& E, const std::string& T, char kplate,
                      const std::string& step, int threads = 0) {
  std::string in = RunDir::read(std::string(KORVA_SOURCE_DIR) + "/tests/plate/decks/sixpiles.dat");
  auto edit = [&](const std::string& what, const std::string& by) {
    const std::size_t at = in.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) in.replace(at, what.size(), by);
  };
  in[in.find("\n1 3 0 1 ") + 7] = kplate;
  edit("204.0 132.0 48.0\n", "204.0 132.0 " + T + "\n");
  edit("0.0 0.0 6 4 3.6E6 0.2\n", "0.0 0.0 6 4 " + E + " 0.2\n");
  edit("1 1 1.0 0 0.1 0.01 0 0\n", "1 1 1.0 0 " + step + " 0.01 0 0\n");
  edit("0 0 0 1 100 100 100\n", "0 0 " + std::to_string(threads) + " 1 100 100 100\n");
  return in;
}

// Runs the project twice, the plate decks written first; the status of the
// analysing run.
int runPlate(const std::string& E, const std::string& T, const std::string& step, int threads = 0) {
  int status = -1;
  for (char kplate : {'2', '1'}) {
    RunDir::write(kNames[0], softPlate(E, T, kplate, step, threads));
    korva::RUNMAIN(status);
    if (status != 0) break;
  }
  return status;
}

// The plate's six displacements at every node of the last step of the
// listing (six digits).
std::vector<std::vector<double>> lastDisplacements(const std::string& listing) {
  std::vector<std::vector<double>> rows, block;
  bool in = false;
  for (const std::string& l : lines(listing)) {
    if (l.find("DISPLACEMENTS") != std::string::npos) {
      in = true;
      block.clear();
      continue;
    }
    if (!in) continue;
    std::istringstream f(l);
    int node = 0;
    std::vector<double> v(6);
    if (f >> node && f >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5]) {
      block.push_back(v);
    } else if (!block.empty()) {
      rows = block;
      in = false;
    }
  }
  return rows;
}

// Plates whose first step swings, and the plate iterations the case may
// take at most: the corrections of a plate of 18,000 psi, 10 in, fall and
// then grow from the twelfth (57 iterations, where a step cured only in the
// last ten iterations of its attempts took 137); those of 13,000 psi, 12 in,
// fall for six swings, then grow into a swing between two states that holds
// to the limit; those of 6,000 psi, 14 in, swing on to the limit at every
// halving unless cured (a cure from the second swung pair took 141).
TEST(FlexibleCapRun, SoftPlateWhoseFirstStepSwingsSolvesWithTheAnswerOfTheWholeLoad) {
  RunDir dir("plswing");
  RunDir::writeNames(kNames);
  struct Row {
    const char *E, *t;
    int iterations;
  } rows[] = {{"18000.0", "10.0", 57}, {"13000.0", "12.0", 52}, {"6000.0", "14.0", 141}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("E ") + r.E + " psi, t " + r.t + " in");
    ASSERT_EQ(runPlate(r.E, r.t, "1.0"), 0) << RunDir::read(kNames[5]);
    ASSERT_NE(RunDir::read(kNames[6]).find("1 ANALYSIS COMPLETED"), std::string::npos);
    const std::vector<std::vector<double>> whole = lastDisplacements(RunDir::read(listingName()));
    ASSERT_EQ(runPlate(r.E, r.t, "0.1"), 0) << RunDir::read(kNames[5]);
    EXPECT_NE(RunDir::read(kNames[6]).find("1 ANALYSIS COMPLETED"), std::string::npos)
        << RunDir::read(kNames[6]);
    EXPECT_LE(korva::PLRUN.NITTOT, r.iterations);
    const std::string log = RunDir::read(logName());
    EXPECT_EQ(occurrences(log, "\nSTEP "), 10) << "a step halved";
    const std::vector<std::vector<double>> stepped = lastDisplacements(RunDir::read(listingName()));
    ASSERT_EQ(stepped.size(), whole.size());
    ASSERT_FALSE(whole.empty());
    // The translations against the largest translation, the rotations
    // against the largest rotation, as the plate measures its corrections.
    for (int first : {0, 3}) {
      double big = 0.0;
      for (const auto& n : whole)
        for (int v = first; v < first + 3; ++v) big = std::max(big, std::fabs(n[v]));
      for (std::size_t i = 0; i < whole.size(); ++i)
        for (int v = first; v < first + 3; ++v)
          EXPECT_NEAR(stepped[i][v], whole[i][v], 1.0E-4 * big)
              << "node " << i + 1 << " value " << v + 1;
    }
  }
  // The cured step gives the same plate reports at one thread and at eight.
  std::string reports[2];
  for (int k = 0; k < 2; ++k) {
    ASSERT_EQ(runPlate("13000.0", "12.0", "0.1", k == 0 ? 1 : 8), 0);
    reports[k] = RunDir::read(listingName()) + RunDir::read(stepsName()) + RunDir::read(logName()) +
                 RunDir::read(kNames[6]);
  }
  EXPECT_TRUE(reports[0] == reports[1]) << "plate reports differ between 1 and 8 threads";
}

}  // namespace
