// Whole runs under soil movement (TABLE J2), one plane and one
// three-dimensional, on decks written for these tests: four pipe piles in
// clay over sand, the clay moving (plane: 1 in along +Y to 120 in, fading
// to 0 at 180 in; three-dimensional: 0.03 m along +Y and 0.015 m along +Z
// to 3 m, fading to 0 at 4.5 m), the cap pushed along Y (plane: against the
// movement) and a distributed load on the first piles. The piles move more
// than their soil in some nodes of the moving layer and less in others, and
// resist in the sand below.
//
// Checked from the results data file (nine significant digits, every node):
// - Equilibrium of every pile in every plane: the printed soil reactions
//   summed with the trapezoid rule over the node spacing, less the printed
//   distributed loads at full weight (the solver's quadrature), give the
//   lateral force of the pile-top table in pile axes, as they do without
//   movement (before the mend they missed it by up to three times its size
//   and with the wrong sign).
// - The reaction of a node has the sign of its deflection relative to the
//   soil, y - SMY, and in three dimensions both planes share the node's one
//   soil modulus: s_y / (y - SMY) = s_z / (z - SMZ), the resultant column is
//   the root of squares of the two.
// The golden files (results file Table M and results data file) hold the
// rest; their soil response along the piles is the engine's own.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/golden.h"
#include "support/rundir.h"

namespace {

using korva::testing::RunReports;

RunReports runDeck(const std::string& name) {
  return korva::testing::runWhole(
      korva::testing::fileText(korva::testing::deckPath("lateral", name)), "movement_" + name);
}

std::vector<double> numbers(const std::string& line) {
  std::istringstream s(line);
  std::vector<double> v;
  double x;
  while (s >> x) v.push_back(x);
  return s.eof() ? v : std::vector<double>{};
}

// One pile of the results data file: its pile-top row in pile axes
// (displacements, forces, stress) and its along-pile table, per node the
// depth below the head (quantity 0) and the printed quantities by their
// Table M numbers.
struct PileTable {
  std::vector<double> local;
  std::vector<std::map<int, double>> nodes;
};

// The along-pile tables of the results data file, pile by pile (one case).
std::vector<PileTable> pileTables(const std::string& ptab) {
  std::vector<PileTable> piles;
  std::istringstream in(ptab);
  std::string line;
  std::vector<int> quantities;
  while (std::getline(in, line)) {
    if (line.find("REACT. LOCAL") != std::string::npos) {
      std::getline(in, line);
      piles.push_back({numbers(line), {}});
    } else if (line.find("EFFECTS FOR LATERALLY") != std::string::npos && !piles.empty()) {
      std::getline(in, line);
      const std::vector<double> flags = numbers(line);
      quantities.clear();
      for (std::size_t q = 1; q < flags.size(); ++q)
        if (flags[q] == 1.0) quantities.push_back(static_cast<int>(q));
    } else if (line.find('*') != std::string::npos) {
      quantities.clear();
    } else if (!quantities.empty()) {
      const std::vector<double> v = numbers(line);
      if (v.size() != quantities.size() + 1) continue;
      std::map<int, double> node{{0, v[0]}};
      for (std::size_t k = 0; k < quantities.size(); ++k) node[quantities[k]] = v[k + 1];
      piles.back().nodes.push_back(node);
    }
  }
  return piles;
}

// Soil movement of the decks at depth x below the head (the heads lie at
// X = 0): m up to x1, falling linearly to 0 at x2, 0 below.
double movement(double x, double m, double x1, double x2) {
  if (x <= x1) return m;
  return x < x2 ? m * (x2 - x) / (x2 - x1) : 0.0;
}

// One plane: the position of its lateral force in the pile-top row (plane:
// 3 displacements, then axial force, shear, moment; three-dimensional: 6
// displacements, then axial force, shear y, shear z, ...) and the Table M
// numbers of its soil reaction, distributed load and deflection.
struct Plane {
  std::size_t shear;
  int reaction, load, defl;
};
const Plane kPlane{4, 15, 22, 2}, kY{7, 15, 22, 2}, kZ{8, 16, 23, 3};

// The printed reactions with the loads, integrated along the pile, against
// the pile-top lateral force; the reactions' own size bounds the error of
// nine printed digits.
void expectEquilibrium(const PileTable& pile, const Plane& pl, const std::string& what) {
  const auto& t = pile.nodes;
  ASSERT_GE(t.size(), 3u) << what;
  ASSERT_GT(pile.local.size(), pl.shear) << what;
  const double h = t[1].at(0) - t[0].at(0);
  double sum = 0.0, size = 0.0;
  for (std::size_t k = 0; k < t.size(); ++k) {
    const double w = (k == 0 || k + 1 == t.size()) ? 0.5 : 1.0;
    sum += w * t[k].at(pl.reaction) - t[k].at(pl.load);
    size += std::fabs(t[k].at(pl.reaction)) + std::fabs(t[k].at(pl.load));
  }
  EXPECT_NEAR(h * sum, pile.local[pl.shear], 1.0E-7 * h * size) << what;
}

// The reaction has the sign of the deflection relative to the soil: s and
// y - m never of opposite signs; counts the nodes where the pile moves
// less than its soil (the soil drags it) and more (the soil resists).
void expectRelativeSign(const PileTable& t, const Plane& pl, double m, double x1, double x2,
                        int& drag, int& resist, const std::string& what) {
  for (const auto& node : t.nodes) {
    const double rel = node.at(pl.defl) - movement(node.at(0), m, x1, x2);
    const double s = node.at(pl.reaction);
    EXPECT_GE(s * rel, -1.0E-7 * std::fabs(s) * std::fabs(rel) - 1.0E-30)
        << what << " at " << node.at(0);
    if (std::fabs(rel) > 1.0E-3 * std::fabs(m) && std::fabs(s) > 0.0) ++(rel < 0.0 ? drag : resist);
  }
}

TEST(SoilMovementRun, PlaneReactionsBalanceTheHeadShearWithTheRelativeMovementSign) {
  const RunReports r = runDeck("movement_plane.dat");
  ASSERT_EQ(r.status, 0) << r["run"];
  const std::vector<PileTable> piles = pileTables(r["ptab"]);
  ASSERT_EQ(piles.size(), 4u);
  int drag = 0, resist = 0;
  for (std::size_t p = 0; p < piles.size(); ++p) {
    const std::string what = "pile " + std::to_string(p + 1);
    expectEquilibrium(piles[p], kPlane, what);
    expectRelativeSign(piles[p], kPlane, 1.0, 120.0, 180.0, drag, resist, what);
  }
  EXPECT_GT(drag, 0);
  EXPECT_GT(resist, 0);
  korva::testing::compareGolden(korva::testing::maskRunStamps(r["out"]), "lateral",
                                "movement_plane.out");
  korva::testing::compareGolden(korva::testing::maskRunStamps(r["ptab"]), "lateral",
                                "movement_plane.ptab");
}

TEST(SoilMovementRun, SpaceReactionsBalanceTheHeadShearsAndShareOneModulus) {
  const RunReports r = runDeck("movement_space.dat");
  ASSERT_EQ(r.status, 0) << r["run"];
  const std::vector<PileTable> piles = pileTables(r["ptab"]);
  ASSERT_EQ(piles.size(), 4u);
  int drag = 0, resist = 0;
  for (std::size_t p = 0; p < piles.size(); ++p) {
    const std::string what = "pile " + std::to_string(p + 1);
    expectEquilibrium(piles[p], kY, what + " y");
    expectEquilibrium(piles[p], kZ, what + " z");
    expectRelativeSign(piles[p], kY, 0.03, 3.0, 4.5, drag, resist, what + " y");
    expectRelativeSign(piles[p], kZ, 0.015, 3.0, 4.5, drag, resist, what + " z");
    for (const auto& node : piles[p].nodes) {
      const double x = node.at(0);
      const double ry = node.at(kY.defl) - movement(x, 0.03, 3.0, 4.5);
      const double rz = node.at(kZ.defl) - movement(x, 0.015, 3.0, 4.5);
      const double sy = node.at(kY.reaction), sz = node.at(kZ.reaction);
      // s_y rz = Es ry rz = s_z ry, to the printed digits.
      EXPECT_NEAR(sy * rz, sz * ry, 1.0E-6 * (std::fabs(sy * rz) + std::fabs(sz * ry)) + 1.0E-12)
          << what << " at " << x;
      EXPECT_NEAR(node.at(17), std::hypot(sy, sz), 1.0E-7 * std::hypot(sy, sz) + 1.0E-8) << what;
    }
  }
  EXPECT_GT(drag, 0);
  EXPECT_GT(resist, 0);
  korva::testing::compareGolden(korva::testing::maskRunStamps(r["out"]), "lateral",
                                "movement_space.out");
  korva::testing::compareGolden(korva::testing::maskRunStamps(r["ptab"]), "lateral",
                                "movement_space.ptab");
}

}  // namespace

TEST(SoilMovementRun, UserCurvesBalanceTheHeadShearWithoutTheMovementLoad) {
  // The plane deck of two pipe-pile rows on user p-y curves with the soil
  // moving 0.5 in along +Y to 120 in: with user curves the movement changes
  // the moduli but loads no node, so the reactions that balance the head
  // shear are the moduli times the deflections themselves.
  std::string deck =
      korva::testing::fileText(KORVA_SOURCE_DIR "/tests/axial/data/userpy_plane.dat");
  deck = std::regex_replace(deck, std::regex("THREADS"), "1");
  const std::string control = "\n1 2 0 0 1 0 0 0 0 0 0 0 0 0 0 0\n";
  ASSERT_NE(deck.find(control), std::string::npos);
  deck.replace(deck.find(control), control.size(), "\n1 2 0 0 1 0 0 0 0 0 0 0 0 1 0 0\n");
  deck += "* SOIL MOVEMENT\n3\n0.0 0.5 0.0\n120.0 0.5 0.0\n180.0 0.0 0.0\n";
  const RunReports r = korva::testing::runWhole(deck, "movement_user");
  ASSERT_EQ(r.status, 0) << r["run"];
  const std::vector<PileTable> piles = pileTables(r["ptab"]);
  ASSERT_EQ(piles.size(), 6u);  // three cases of two rows
  for (std::size_t p = 0; p < piles.size(); ++p)
    expectEquilibrium(piles[p], kPlane, "table " + std::to_string(p + 1));
}

TEST(SoilMovementRun, AbutmentInMovingSoilSolvesEveryCaseAtOneAndEightThreads) {
  // An abutment on three rows of five HP360x152 piles, 20 m, the front row
  // battered 1H:4V toward the movement, in soft clay over dense sand that
  // moves 30 mm along +Y at the ground, fading to 0 at 8 m; three cases and
  // two combinations stepped by tenths of their load (FACINC = FACMIN =
  // 0.1). The fixed heads hold the piles back below the moving soil, and
  // down the piles their deflection passes against the movement. Every case
  // and combination solves (before the mend the curves read the deflection
  // less the size of the movement at such nodes, the soil iteration of many
  // piles cycled there, and three of the five ended "6 NO CONVERGENCE ON
  // PILES"); the reactions of every pile balance its head shears in both
  // planes, and the reports are the same at one thread and at eight.
  const std::string deck =
      korva::testing::fileText(korva::testing::deckPath("lateral", "abutment_movement.dat"));
  const auto run = [&](const char* threads) {
    return korva::testing::runWhole(std::regex_replace(deck, std::regex("THREADS"), threads),
                                    std::string("movement_abutment_") + threads);
  };
  const RunReports one = run("1"), eight = run("8");
  ASSERT_EQ(one.status, 0) << one["run"];
  ASSERT_EQ(eight.status, 0) << eight["run"];
  std::size_t solved = 0;
  for (std::size_t at = 0;
       (at = one["stat"].find("    1 ANALYSIS COMPLETED", at)) != std::string::npos; ++at)
    ++solved;
  EXPECT_EQ(solved, 5u) << one["stat"];
  const std::vector<PileTable> piles = pileTables(one["ptab"]);
  ASSERT_EQ(piles.size(), 5u * 15u);
  for (std::size_t p = 0; p < piles.size(); ++p) {
    const std::string what = "table " + std::to_string(p + 1);
    expectEquilibrium(piles[p], kY, what + " y");
    expectEquilibrium(piles[p], kZ, what + " z");
  }
  for (const char* report : {"out", "ptab", "stat", "sum"})
    EXPECT_EQ(korva::testing::maskRunStamps(one[report]),
              korva::testing::maskRunStamps(eight[report]))
        << report;
}
