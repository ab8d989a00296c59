// Soil layers thinner than the offsets at which the generated axial and
// torsional curves sample a layer (1.0 above its bottom, 0.1 below its top,
// in the input's length unit): whole runs of the example projects solve, and
// every depth point of the t-z and T-q listings lies in the layer whose
// curve it carries. A point laid outside its layer took the soil of another
// layer, of no layer above the ground (no unit weight) or below the profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/example_deck.h"
#include "support/rundir.h"

using korva::testing::editDeck;
using korva::testing::exampleDeck;
using korva::testing::RunReports;
using korva::testing::runWhole;

namespace {

struct Listed {
  int table;  // 0 the t-z curves, 1 the T-q curves
  int curve;
  double depth;
};

// Curve number and depth of every curve of the listings of the load-transfer
// curve file ("CURVE N. POINTS DEPTH" rows: three numbers, the second 10).
std::vector<Listed> listedDepths(const std::string& tzq) {
  std::vector<Listed> v;
  std::istringstream in(tzq);
  int table = -1;
  for (std::string line; std::getline(in, line);) {
    if (line.find("T-Z CURVES") != std::string::npos) table = 0;
    if (line.find("T-q CURVES") != std::string::npos) table = 1;
    std::istringstream f(line);
    int j = 0, n = 0;
    double x = 0.0;
    std::string rest;
    if (table >= 0 && (f >> j >> n >> x) && n == 10 && !(f >> rest)) v.push_back({table, j, x});
  }
  return v;
}

TEST(ThinLayers, AxialCurvePointsStayInTheirLayers) {
  const std::string sandRow = "10.0 0.0 34.0 24400.0 0.0 0.0 0.0 0.0 0.0\n";
  const std::string sand = "2 9\n" + sandRow + sandRow;
  const std::string looseRow = "9.0 0.0 30.0 24400.0 0.0 0.0 0.0 0.0 0.0\n";
  const std::string loose = "2 9\n" + looseRow + looseRow;
  // The space example's profile as layers: code and X of top and bottom
  // after the change; the piles reach 18.0 m.
  struct Row {
    const char* change;
    const char* road;
    std::vector<double> bounds;  // X of the layer tops, then the last bottom
    std::string (*deck)(const std::string& s, const std::string& l);
  };
  const Row rows[] = {
      {"SI: clay 0.3 m thick at the ground",
       "space",
       {0.0, 0.3, 30.0},
       [](const std::string&, const std::string&) {
         return editDeck(editDeck(exampleDeck("space"), "1 1\n0.0 5.0", "1 1\n0.0 0.3"), "5.0 30.0",
                         "0.3 30.0");
       }},
      {"SI: clay 0.6 m thick at the ground",
       "space",
       {0.0, 0.6, 30.0},
       [](const std::string&, const std::string&) {
         return editDeck(editDeck(exampleDeck("space"), "1 1\n0.0 5.0", "1 1\n0.0 0.6"), "5.0 30.0",
                         "0.6 30.0");
       }},
      {"SI: clay 0.9 m thick at the ground",
       "space",
       {0.0, 0.9, 30.0},
       [](const std::string&, const std::string&) {
         return editDeck(editDeck(exampleDeck("space"), "1 1\n0.0 5.0", "1 1\n0.0 0.9"), "5.0 30.0",
                         "0.9 30.0");
       }},
      {"SI: loose sand 0.5 m thick between the clay and the sand",
       "space",
       {0.0, 5.0, 5.5, 30.0},
       [](const std::string& s, const std::string& l) {
         std::string d = editDeck(exampleDeck("space"), "* SOIL LAYERS\n2", "* SOIL LAYERS\n3");
         return editDeck(d, "2 4\n5.0 30.0\n" + s, "2 4\n5.0 5.5\n" + l + "3 4\n5.5 30.0\n" + s);
       }},
      {"SI: sand 0.05 m thick at the bottom of the profile, below the tips",
       "space",
       {0.0, 5.0, 18.5, 18.55},
       [](const std::string& s, const std::string&) {
         std::string d = editDeck(exampleDeck("space"), "* SOIL LAYERS\n2", "* SOIL LAYERS\n3");
         return editDeck(d, "2 4\n5.0 30.0\n" + s, "2 4\n5.0 18.5\n" + s + "3 4\n18.5 18.55\n" + s);
       }},
      {"English: clay 0.5 in thick at the ground",
       "plane",
       {0.0, 0.5, 1200.0},
       [](const std::string&, const std::string&) {
         return editDeck(editDeck(exampleDeck("plane"), "1 1\n0.0 180.0", "1 1\n0.0 0.5"),
                         "180.0 1200.0", "0.5 1200.0");
       }},
  };
  for (const Row& row : rows) {
    const RunReports r = runWhole(row.deck(sand, loose), "thin_layer");
    EXPECT_EQ(r.status, 0) << row.change << "\n" << r["run"];
    const std::vector<Listed> pts = listedDepths(r["tzq"]);
    const int nlay = static_cast<int>(row.bounds.size()) - 1;
    int tz = 0, tq = 0;
    for (const Listed& p : pts) {
      // t-z: points 1 and 2 above the profile, then three per layer from
      // point 3; T-q: three per layer from point 1.
      if (p.table == 0 && p.curve <= 2) continue;
      const int L = p.table == 0 ? p.curve / 3 : (p.curve + 2) / 3;
      ++(p.table == 0 ? tz : tq);
      ASSERT_TRUE(L >= 1 && L <= nlay) << row.change;
      // The listing prints four digits: allow its rounding.
      const double top = row.bounds[L - 1], bot = row.bounds[L];
      const double slack = 5.0E-5 * std::max(1.0, bot);
      EXPECT_GE(p.depth, top - slack) << row.change << ": curve " << p.curve << " of layer " << L;
      EXPECT_LE(p.depth, bot + slack) << row.change << ": curve " << p.curve << " of layer " << L;
    }
    // Every layer listed in the t-z curves, and in three dimensions in the
    // T-q curves too.
    EXPECT_EQ(tz, 3 * nlay) << row.change;
    EXPECT_EQ(tq, std::string(row.road) == "space" ? 3 * nlay : 0) << row.change;
  }
}

}  // namespace
