// The control-value check and the mesh check of a plate deck, the front
// width and the copy of a refused deck.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "plate/plate_files.h"
#include "plate/plate_fixture.h"

namespace korva {
namespace {

using namespace platefix;

// Control values of a deck that passes: 9 nodes, 4 four-node elements.
PlateControl goodControl() {
  PlateControl c;
  c.NPOIN = 9;
  c.NELEM = 4;
  c.NMATS = 1;
  c.NNODE = 4;
  c.NGAUS = 2;
  c.NVFIX = 1;
  setPlateFixed(c);
  return c;
}

const std::string kDeckRest = "REST OF THE DECK\n  2, 3.5\n";
const std::string kDeckCopy = std::string(5, ' ') + "REST OF THE DECK" + std::string(64, ' ') +
                              "\n" + std::string(5, ' ') + "  2, 3.5" + std::string(72, ' ') + "\n";
const std::string kDisaster = "\n\n NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS\n\n";

TEST(PlateCheck1, NodesPerElementMustHaveShapeFunctions) {
  // Four, eight and nine nodes have shape functions; every other count is
  // refused with diagnosis 6.
  for (int nnode = 2; nnode <= 10; ++nnode) {
    SCOPED_TRACE(nnode);
    PLCTL = goodControl();
    PLCTL.NNODE = nnode;
    PLCTL.NPOIN = std::min(PLCTL.NPOIN, PLCTL.NELEM * nnode);
    PlateFiles files;
    ::testing::internal::CaptureStderr();
    const int st = CHECK1();
    ::testing::internal::GetCapturedStderr();
    const bool shaped = nnode == 4 || nnode == 8 || nnode == 9;
    EXPECT_EQ(st, shaped ? 0 : PLST_CHECK1);
    EXPECT_EQ(NDIAG(6), shaped ? 0 : 1);
  }
}

TEST(PlateCheck1, ReportsEveryErrorOnThreeChannelsAndCopiesTheDeck) {
  // Source: NPOIN = 0, NMATS = 0 and NVFIX = 0 give errors 1 and 8, in this
  // order, on the convergence log, the listing and standard error.
  PLCTL = goodControl();
  PLCTL.NPOIN = 0;
  PLCTL.NMATS = 0;
  PLCTL.NVFIX = 0;
  NDIAG.fill(7);  // the check clears all 24 counters first
  PlateFiles files(kDeckRest);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(CHECK1(), PLST_CHECK1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string diag =
      "\n\n *** DIAGNOSIS BY CHECK1, ERROR  1\n\n\n *** DIAGNOSIS BY CHECK1, ERROR  8\n";
  EXPECT_EQ(err, diag);
  EXPECT_EQ(files.logText(), diag);
  EXPECT_EQ(files.listingText(), diag + kDisaster + kDeckCopy);
  for (int k = 1; k <= NPLDIAG; ++k) EXPECT_EQ(NDIAG(k), k == 1 || k == 8 ? 1 : 0) << k;
}

TEST(PlateCheck1, EveryRangeIsTested) {
  struct RangeCase {
    int flag;
    void (*spoil)(PlateControl&);
  };
  const RangeCase cases[] = {
      {2, [](PlateControl& c) { c.NPOIN = 17; }}, {3, [](PlateControl& c) { c.NVFIX = -1; }},
      {3, [](PlateControl& c) { c.NVFIX = 10; }}, {4, [](PlateControl& c) { c.NCASE = 0; }},
      {5, [](PlateControl& c) { c.NTYPE = 3; }},  {7, [](PlateControl& c) { c.NDOFN = 7; }},
      {8, [](PlateControl& c) { c.NMATS = 5; }},  {9, [](PlateControl& c) { c.NPROP = 2; }},
      {10, [](PlateControl& c) { c.NGAUS = 4; }}, {11, [](PlateControl& c) { c.NDIME = 0; }},
      {12, [](PlateControl& c) { c.NSTRE = 9; }},
  };
  PLCTL = goodControl();
  EXPECT_EQ(CHECK1(), 0);
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.flag);
    PLCTL = goodControl();
    c.spoil(PLCTL);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CHECK1(), PLST_CHECK1);
    ::testing::internal::GetCapturedStderr();
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(NDIAG(k), k == c.flag ? 1 : 0) << k;
  }
}

struct FrontCase {
  const char* name;
  int nnode, nx, ny;
  bool byColumns;  // elements ordered along y first
  int width, maxfrw;
};

TEST(PlateCheck2, LargestFrontWidthSetsTheFrontPositions) {
  // Widths by hand: a row-ordered mesh of nx by ny four-node elements holds
  // nx + 3 nodes at its widest, 6 variables each; the 3 x 2 mesh of eight
  // nodes holds twelve at its third element.
  const FrontCase cases[] = {
      {"4-node 2 x 2", 4, 2, 2, false, 30, 60},
      {"4-node 7 x 2: exactly 60", 4, 7, 2, false, 60, 60},
      {"4-node 8 x 2: 66", 4, 8, 2, false, 66, 67},
      {"4-node 8 x 2 by columns", 4, 8, 2, true, 30, 60},
      {"8-node 3 x 2", 8, 3, 2, false, 72, 73},
  };
  for (const FrontCase& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m = rectMesh(c.nnode, c.nx, c.ny, 1.0 * c.nx, 1.0 * c.ny);
    if (c.byColumns) {
      std::vector<std::vector<int>> el;
      for (int i = 0; i < c.nx; ++i)
        for (int j = 0; j < c.ny; ++j) el.push_back(m.el[j * c.nx + i]);
      m.el = el;
    }
    auto pl = makePlate(m, 2, Material{}, {{1, {1, 1, 1, 1, 1, 1}, {}}});
    PlateFiles files;
    NDIAG.fill(0);
    EXPECT_EQ(CHECK2(pl->COORD, pl->NOFIX, pl->IFPRE, pl->LNODS, pl->MATNO), 0);
    EXPECT_EQ(MAXFRW, c.maxfrw);
    char line[64];
    std::snprintf(line, sizeof line, "\n\n MAXIMUM FRONTWIDTH ENCOUNTERED =%5d\n", c.width);
    EXPECT_EQ(files.listingText(), line);
  }
}

struct MeshFault {
  const char* name;
  void (*spoil)(Mesh&, std::vector<Fix>&);
  std::map<int, int> counts;  // diagnosis number -> count
};

TEST(PlateCheck2, CountsEveryKindOfError) {
  // The 2 x 2 mesh of four-node elements over [0, 2]^2: nodes 1-3 along
  // y = 0, 4-6 along y = 1, 7-9 along y = 2; elements {1 2 5 4},
  // {2 3 6 5}, {4 5 8 7}, {5 6 9 8}; node 1 restrained.
  const MeshFault cases[] = {
      {"three nodes at one place: three pairs",
       [](Mesh& m, std::vector<Fix>&) { m.x[2] = m.y[2] = m.x[8] = m.y[8] = 0.0; },
       {{13, 3}}},
      {"material numbers outside 1..NMATS", [](Mesh&, std::vector<Fix>&) {}, {{14, 2}}},
      {"an entry 0 leaves node 9 in no element",
       [](Mesh& m, std::vector<Fix>&) { m.el[3][2] = 0; },
       {{15, 1}, {18, 1}, {19, 1}}},
      {"negative and too large entries",
       [](Mesh& m, std::vector<Fix>&) {
         m.el[1][1] = -3;  // node 3 is in no other element
         m.el[2][0] = 10;
       },
       {{16, 2}, {18, 1}, {19, 1}}},
      {"a node twice in an element", [](Mesh& m, std::vector<Fix>&) { m.el[0][2] = 2; }, {{17, 1}}},
      {"a node three times in an element",
       [](Mesh& m, std::vector<Fix>&) {
         m.el[0] = {1, 2, 2, 2};
       },
       {{17, 2}}},
      {"a node in no element at the origin (no coordinate)",
       [](Mesh& m, std::vector<Fix>&) {
         m.x.push_back(1.0E-31);
         m.y.push_back(0.0);
       },
       {{18, 1}}},
      {"restraints on a node in no element",
       [](Mesh& m, std::vector<Fix>& f) {
         m.x.push_back(5.0);
         m.y.push_back(5.0);
         f.push_back({10, {1, 0, 0, 0, 0, 0}, {}});
         f.push_back({10, {0, 1, 0, 0, 0, 0}, {}});
       },
       {{18, 1}, {19, 1}, {20, 2}, {24, 1}}},
      {"restraint lists",
       [](Mesh&, std::vector<Fix>& f) {
         f.push_back({0, {1, 0, 0, 0, 0, 0}, {}});   // node 0
         f.push_back({2, {0, 0, 0, 0, 0, 0}, {}});   // no positive code
         f.push_back({1, {0, 0, 1, 0, 0, 0}, {}});   // node 1 again
         f.push_back({1, {0, 0, 0, 1, 0, 0}, {}});   // and again: 1 + 2 repeats
         f.push_back({12, {1, 0, 0, 0, 0, 0}, {}});  // beyond NPOIN
       },
       {{22, 2}, {23, 1}, {24, 3}}},
  };
  for (const MeshFault& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m = rectMesh(4, 2, 2, 2.0, 2.0);
    std::vector<Fix> fixes = {{1, {1, 1, 1, 1, 1, 1}, {}}};
    c.spoil(m, fixes);
    auto pl = makePlate(m, 2, Material{}, fixes);
    if (c.counts.count(14)) {
      pl->MATNO(1) = 0;
      pl->MATNO(4) = 2;
    }
    PlateFiles files(kDeckRest);
    NDIAG.fill(0);
    EXPECT_EQ(CHECK2(pl->COORD, pl->NOFIX, pl->IFPRE, pl->LNODS, pl->MATNO), PLST_CHECK2);
    std::string diag;
    for (int k = 1; k <= NPLDIAG; ++k) {
      const auto it = c.counts.find(k);
      EXPECT_EQ(NDIAG(k), it == c.counts.end() ? 0 : it->second) << "error " << k;
      if (it == c.counts.end()) continue;
      char line[96];
      std::snprintf(line, sizeof line,
                    "\n\n *** DIAGNOSIS BY CHECK2, ERROR%3d%6s ASSOCIATED NUMBER%5d\n", k, "",
                    it->second);
      diag += line;
    }
    const std::string text = files.listingText();
    // The diagnosis lines in order, then the rest of the deck.
    EXPECT_EQ(text.substr(text.find("\n\n *** DIAGNOSIS")), diag + kDisaster + kDeckCopy);
  }
}

TEST(PlateCheck2, NodesInNoElementAreNamedBeforeTheFrontWidth) {
  Mesh m = rectMesh(4, 2, 2, 2.0, 2.0);
  m.el[3][2] = 0;  // node 9 leaves element 4, the only one that held it
  auto pl = makePlate(m, 2, Material{}, {{1, {1, 1, 1, 1, 1, 1}, {}}});
  PlateFiles files;  // an empty rest of the deck
  NDIAG.fill(0);
  EXPECT_EQ(CHECK2(pl->COORD, pl->NOFIX, pl->IFPRE, pl->LNODS, pl->MATNO), PLST_CHECK2);
  EXPECT_EQ(files.listingText(),
            "\n CHECK WHY NODE   9 NEVER APPEARS\n"
            "\n\n MAXIMUM FRONTWIDTH ENCOUNTERED =   30\n"
            "\n\n *** DIAGNOSIS BY CHECK2, ERROR 15       ASSOCIATED NUMBER    1\n"
            "\n\n *** DIAGNOSIS BY CHECK2, ERROR 18       ASSOCIATED NUMBER    1\n"
            "\n\n *** DIAGNOSIS BY CHECK2, ERROR 19       ASSOCIATED NUMBER    1\n" +
                kDisaster);
}

}  // namespace
}  // namespace korva
