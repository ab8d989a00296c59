// Boundaries typed exactly at a node depth, run whole through both roads.
// Each row changes the space example (SI, 18.0 m piles in 60 increments of
// 0.3 m) or the plane example shortened to 151.2 in in 60 increments of
// 2.52 in, once with the boundary exactly on a node and once moved 1E-6 to
// the side its rule gives the node (a layer top just above the node, a
// bottom or a last profile point just below the tip, ...). Both runs must
// end with status 0 and print the same value of the quantity the boundary
// decides. Formed by arithmetic, the node depths differ from the typed
// boundary by round-off, and exact comparisons put such nodes on either side.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "support/example_deck.h"
#include "support/golden.h"
#include "support/rundir.h"
#include "support/textfile.h"

using korva::testing::editDeck;
using korva::testing::exampleDeck;
using korva::testing::maskRunStamps;
using korva::testing::RunReports;
using korva::testing::runWhole;
using korva::testing::sameReport;

namespace {

// Switch v (1-based) of the control line set to the digit value.
std::string control(std::string deck, int v, char value = '1') {
  std::size_t at = deck.find('\n', deck.find("* CONTROL")) + 1;
  for (int i = 1; i < v; ++i) at = deck.find(' ', at) + 1;
  deck[at] = value;
  return deck;
}

// The plane example on 151.2 in piles in 60 increments (2.52 in), the clay
// down to 40 in: no typed depth meets a node.
std::string plane() {
  std::string d = exampleDeck("plane");
  d = editDeck(d, "60 600.0 1", "60 151.2 1");
  d = editDeck(d, "0.0 240.0 1", "0.0 50.0 1");
  d = editDeck(d, "240.0 600.0 2", "50.0 151.2 2");
  d = editDeck(d, "1 1\n0.0 180.0", "1 1\n0.0 40.0");
  return editDeck(d, "180.0 1200.0", "40.0 1200.0");
}

// Column col (0-based) of the first along-pile row at x (as printed).
std::string cell(const std::string& out, const std::string& x, int col) {
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string v[20];
    int n = 0;
    while (n < 20 && f >> v[n]) ++n;
    if (n > 6 && v[0] == x && col < n) return v[col];
  }
  return "";
}

// The cap's lateral displacement of the first case (Y in three dimensions).
std::string capLateral(const std::string& out) {
  std::smatch m;
  static const std::regex re("HORIZONTAL[^\n]*\n\\s*(\\S+)\\s+(\\S+)");
  return std::regex_search(out, m, re) ? m[2].str() : "";
}

using korva::testing::count;

const char* const kMomentCurvature =
    "* MOMENT-CURVATURE SETS\n1\n1 1\n0.0\n0 3\n0.0 0.0\n%M 0.001\n5.0E7 0.01\n";

std::string withSet(const std::string& deck, const std::string& m) {
  std::string set = kMomentCurvature;
  return deck + set.replace(set.find("%M"), 2, m);
}

TEST(DepthsAsTyped, BoundaryOnANodeGivesItsNeighboursReports) {
  struct Row {
    const char* change;
    std::function<std::string(const std::string&)> deck;
    const char *exact, *neighbour;
    const char* quantity;
    std::function<std::string(const RunReports&)> value;
  };
  const std::string space = exampleDeck("space");
  const auto soilReact = [](const char* x, int col) {
    return [=](const RunReports& r) { return cell(r["out"], x, col); };
  };
  const auto cap = [](const RunReports& r) { return capLateral(r["out"]); };
  const Row rows[] = {
      {"space: deepest layer ends at the tip",
       [&](const std::string& v) { return editDeck(space, "5.0 30.0", "5.0 " + v); }, "18.0",
       "18.000001", "cap Y (a pile below the profile stops the run)", cap},
      {"space: sand from a node down (clay above)",
       [&](const std::string& v) {
         return editDeck(editDeck(space, "1 1\n0.0 5.0", "1 1\n0.0 " + v), "5.0 30.0", v + " 30.0");
       },
       "6.0", "5.999999", "soil reaction y at 6.0 m", soilReact("6.0000", 10)},
      {"space: section end at a node, interpolated look-ups",
       [&](const std::string& v) {
         return editDeck(editDeck(space, "0.0 6.0 1", "0.0 " + v + " 1"), "6.0 18.0 2",
                         v + " 18.0 2");
       },
       "12.0", "12.000001", "EI z at 12.0 m", soilReact("12.000", 14)},
      {"space: moment-curvature section from a node",
       [&](const std::string& v) {
         std::string d = editDeck(space, "0.0 6.0 1 2.0E8 0 0", "0.0 " + v + " 1 2.0E8 0 0");
         d = editDeck(d, "6.0 18.0 2 2.0E8 0 0", v + " 18.0 2 2.0E8 1 1");
         return withSet(control(d, 9), "80.815");
       },
       "6.0", "5.999999", "EI z at 6.0 m", soilReact("6.0000", 14)},
      {"space: TABLE J1 ends at the tip",
       [&](const std::string& v) {
         const std::string d = editDeck(control(space, 13), "2 2 1 0 0 0 0 0", "2 2 1 0 0 0 1 0");
         return d + "* J1\n1\n1 2\n0.0 1.0 1.0\n" + v + " 0.5 1.0\n";
       },
       "18.0", "18.000001", "soil reaction y at the tip", soilReact("18.000", 10)},
      {"space: TABLE J1 starts at a node",
       [&](const std::string& v) {
         const std::string d = editDeck(control(space, 13), "2 2 1 0 0 0 0 0", "2 2 1 0 0 0 1 0");
         return d + "* J1\n1\n1 2\n" + v + " 0.5 1.0\n30.0 0.5 1.0\n";
       },
       "6.0", "5.999999", "soil reaction y at 6.0 m", soilReact("6.0000", 10)},
      {"space: TABLE J2 ends at the tip",
       [&](const std::string& v) {
         return control(space, 14) + "* J2\n2\n0.0 0.01 0.0\n" + v + " 0.01 0.0\n";
       },
       "18.0", "18.000001", "cap Y", cap},
      {"space: TABLE J2 starts at a node",
       [&](const std::string& v) {
         return control(space, 14) + "* J2\n2\n" + v + " 0.01 0.0\n30.0 0.01 0.0\n";
       },
       "6.0", "5.999999", "soil reaction y at 6.0 m", soilReact("6.0000", 10)},
      {"space: embedded cap, a layer top at a cap node",
       [&](const std::string& v) {
         std::string d =
             editDeck(control(space, 3, '2'), "3.6 3.6 1.2", "3.6 3.6 0.9\n1 0 3 0.0 0.0 0.0");
         for (int p = 0; p < 4; ++p) d = editDeck(d, "0.0 90.0 0.0\n", "0.0 90.0 -3.0\n");
         d = editDeck(d, "1 1\n0.0 5.0", "1 1\n-3.0 " + v);
         d = editDeck(d, "2 4\n5.0 30.0", "2 1\n" + v + " 30.0");
         d = editDeck(d, "8.0 25.0", "8.0 10.0");
         d = editDeck(d, "8.0 35.0", "8.0 10.0");
         for (int p = 0; p < 2; ++p)
           d = editDeck(d, "10.0 0.0 34.0 24400.0 0.0 0.0", "8.0 60.0 0.0 0.0 0.0 0.020");
         return d;
       },
       "-0.6", "-0.600001", "cap Y", cap},
      {"space: p-y print request at the tip (head 0.9, length 18.2)",
       [&](const std::string& v) {
         std::string d = editDeck(control(space, 11), "60 18.0 1", "60 18.2 1");
         d = editDeck(d, "6.0 18.0 2", "6.0 18.2 2");
         for (const char* y : {"0.0 -1.2 -1.2", "0.0 1.2 -1.2", "0.0 -1.2 1.2", "0.0 1.2 1.2"})
           d = editDeck(d, y, std::string("0.9") + (y + 3));
         for (int p = 0; p < 4; ++p) d = editDeck(d, "0.0 90.0 0.0\n", "0.0 90.0 -0.9\n");
         return d + "* PRINT\n1\n1 " + v + "\n0\n";
       },
       "19.1", "19.099999", "curve printed",
       [](const RunReports& r) {
         return count(r["echo"], "BELOW TIP") == 0 && count(r["echo"], "NUMBER OF POINTS") == 1
                    ? "printed"
                    : "refused";
       }},
      {"plane: deepest layer ends at the tip",
       [&](const std::string& v) { return editDeck(plane(), "40.0 1200.0", "40.0 " + v); }, "151.2",
       "151.200001", "cap horizontal displacement", cap},
      {"plane: sand from a node down (clay above)",
       [&](const std::string& v) {
         return editDeck(editDeck(plane(), "1 1\n0.0 40.0", "1 1\n0.0 " + v), "40.0 1200.0",
                         v + " 1200.0");
       },
       "100.8", "100.799999", "soil reaction at 8.4 ft", soilReact("8.4000", 4)},
      {"plane: section end at a node, interpolated look-ups",
       [&](const std::string& v) {
         return editDeck(editDeck(plane(), "0.0 50.0 1", "0.0 " + v + " 1"), "50.0 151.2 2",
                         v + " 151.2 2");
       },
       "75.6", "75.600001", "flexural rigidity at 6.3 ft", soilReact("6.3000", 6)},
      {"plane: moment-curvature section from a node",
       [&](const std::string& v) {
         std::string d = editDeck(plane(), "0.0 50.0 1 29.0E6 0 0", "0.0 " + v + " 1 29.0E6 0 0");
         d = editDeck(d, "50.0 151.2 2 29.0E6 0 0", v + " 151.2 2 29.0E6 1 1");
         return withSet(control(d, 9), "2.0E7");
       },
       "100.8", "100.799999", "flexural rigidity at 8.4 ft", soilReact("8.4000", 6)},
      {"plane: TABLE J1 ends at the tip",
       [&](const std::string& v) {
         std::string d = control(plane(), 13);
         for (int p = 0; p < 2; ++p) d = editDeck(d, "2 2 1 0 0 0\n", "2 2 1 0 0 1\n");
         return d + "* J1\n1\n1 2\n0.0 1.0 1.0\n" + v + " 0.5 1.0\n";
       },
       "151.2", "151.200001", "soil reaction at the tip", soilReact("12.600", 4)},
      {"plane: TABLE J2 ends at the tip",
       [&](const std::string& v) {
         return control(plane(), 14) + "* J2\n2\n0.0 0.5 0.0\n" + v + " 0.5 0.0\n";
       },
       "151.2", "151.200001", "cap horizontal displacement", cap},
      {"plane: user curves of a layer, the last at the tip",
       [&](const std::string& v) {
         std::string d = control(plane(), 5);
         for (int p = 0; p < 2; ++p) d = editDeck(d, "2 2 1 0 0 0\n", "2 2 1 -1 0 0\n");
         d = editDeck(d, "2 4\n40.0", "2 5\n40.0");
         return d + "* USER P-Y\n1\n1 2\n40.0\n3\n0.0 0.0\n500.0 0.5\n800.0 2.0\n" + v +
                "\n3\n0.0 0.0\n1500.0 0.5\n2000.0 2.0\n";
       },
       "151.2", "151.200001", "messages that the curves end above the tip, and cap displacement",
       [](const RunReports& r) {
         return std::to_string(count(r["echo"], "DO NOT EXTEND")) + " " + capLateral(r["out"]);
       }},
  };
  for (const Row& row : rows) {
    const RunReports exact = runWhole(row.deck(row.exact), "depth_exact");
    const RunReports side = runWhole(row.deck(row.neighbour), "depth_side");
    EXPECT_EQ(exact.status, 0) << row.change;
    EXPECT_EQ(side.status, 0) << row.change;
    const std::string a = row.value(exact), b = row.value(side);
    EXPECT_FALSE(b.empty()) << row.change;
    EXPECT_EQ(a, b) << row.change << ": " << row.quantity << " at " << row.exact << " and "
                    << row.neighbour;
  }
}

// Two soil layers that meet within the reader's tolerance (a millionth) at a
// node depth are one interface, the upper layer's bottom: every report is
// the one of the deck with that depth typed for both. Formed by arithmetic,
// a node depth is compared with a layer top by round-off only, so a top that
// differs from the bottom above by more put the node in the lower layer with
// the upper layer's values (a sand without friction angle). Each row gives
// the upper layer's bottom and the lower layer's top; the space example has
// nodes at 5.1 m and 7.8 m, the plane example at 180 in.
TEST(DepthsAsTyped, LayersMeetingWithinTheReadersToleranceAreOneInterface) {
  struct Row {
    const char* change;
    const char* road;
    const char *bottom, *top;
  };
  const Row rows[] = {
      {"overlap of 1E-7 below the node", "space", "5.1000001", "5.1"},
      {"overlap of 1.1E-6 below the node", "space", "5.1000011", "5.1"},
      {"overlap of one unit in the last place", "space", "5.1000000000000005", "5.1"},
      {"overlap above the node", "space", "5.1", "5.0999999"},
      {"gap of one unit in the last place (2.6 + 5.2)", "space", "7.8", "7.800000000000001"},
      {"gap of two units in the last place", "space", "7.8", "7.800000000000002"},
      {"gap of 1E-7", "space", "5.1", "5.1000001"},
      {"plane: gap of one unit in the last place", "plane", "180.0", "180.00000000000003"},
      {"plane: overlap of 1E-4 (within 1E-6 of the depth)", "plane", "180.0001", "180.0"},
  };
  for (const Row& row : rows) {
    const bool plane = std::string(row.road) == "plane";
    const std::string clay = plane ? "1 1\n0.0 180.0" : "1 1\n0.0 5.0";
    const std::string sand = plane ? "180.0 1200.0" : "5.0 30.0";
    const std::string deep = plane ? " 1200.0" : " 30.0";
    const auto deck = [&](const std::string& bottom, const std::string& top) {
      const std::string d = editDeck(exampleDeck(row.road), clay, "1 1\n0.0 " + bottom);
      return editDeck(d, sand, top + deep);
    };
    const RunReports exact = runWhole(deck(row.bottom, row.bottom), "layers_exact");
    const RunReports near = runWhole(deck(row.bottom, row.top), "layers_near");
    EXPECT_EQ(exact.status, 0) << row.change;
    EXPECT_EQ(near.status, 0) << row.change;
    for (const auto& [ext, text] : exact.text)
      EXPECT_TRUE(sameReport(maskRunStamps(near[ext]), maskRunStamps(text)))
          << row.change << ": report " << ext;
  }
}

}  // namespace
