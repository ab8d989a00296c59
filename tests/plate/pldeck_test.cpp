// Plate decks of a flexible cap and the run list: the mesh and its node
// lists, the point loads (the cap torque as eight tangential loads), the
// pile records, the run list, and every generated deck read back whole.
#include "plate/pldeck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/input.h"
#include "model/working.h"
#include "plate/elmat.h"
#include "plate/planal.h"
#include "plate/plate_run.h"
#include "plate/shape.h"

using namespace korva;
using namespace korva::platefix;

namespace {

constexpr double kPi = 3.141592653589793;

// A cap YY x ZZ, XX thick, with NX x NY elements and two piles.
void capInput(int nx, int ny, double yy = 10.0, double zz = 6.0, double xx = 2.0) {
  capPlate(yy, zz, xx, nx, ny, 3.0E6, 0.25, 0.01, 20);
  NPILES = 2;
  sizePileTables(NPILES);
  const double pos[2][2] = {{-2.5, -1.5}, {2.5, 1.5}};
  for (int p = 1; p <= 2; ++p) {
    CorX(p) = 0.5;
    CorY(p) = pos[p - 1][0];
    CorZ(p) = pos[p - 1][1];
    ALPHA(p) = kPi / 2.0;
    BETA(p) = kPi / 2.0;
    ANG3(p) = 0.0;
    CONNECTY(p) = p;  // pile 1 pinned: its spring flags are 0.0
  }
}

// The point-load records of a plate deck: x, y and the six components.
struct Point {
  double x, y, v[6];
};
std::vector<Point> pointRecords(const std::string& deck, int skipTo) {
  std::vector<Point> pts;
  const auto l = lines(deck);
  for (std::size_t k = skipTo; k < l.size(); ++k) {
    if (l[k].size() != 9 * 13) continue;
    Point p{};
    double v[9];
    for (int j = 0; j < 9; ++j) v[j] = std::stod(l[k].substr(13 * j, 13));
    p.x = v[1];
    p.y = v[2];
    for (int j = 0; j < 6; ++j) p.v[j] = v[3 + j];
    pts.push_back(p);
  }
  return pts;
}

TEST(PlateDeck, DecksOfASmallCapAsGolden) {
  // Golden files: both decks of a 2 x 1 mesh of the 10 x 6 cap with a
  // torque. By hand: 13 nodes, element 1 = 9, 11, 3, 1, 10, 7, 2, 6 and
  // element 2 = 11, 13, 5, 3, 12, 8, 4, 7 (anticlockwise from the lower
  // left); nodes 1 to 5 at y = 3, x = -5 .. 5 by 2.5; the main load in plate
  // components (F6(2), F6(3), F6(1), -F6(6), F6(5), 0); D = min(10, 6)/4 =
  // 1.5, F = 120 / 12 = 10 on the axes, G = 7.0711 on the diagonals; pile 1
  // pinned (flags 0.0), pile 2 fixed (1.0), both vertical (direction 0, 0, 0).
  PlateRunDir run("pldeck");
  capInput(2, 1);
  const double F6[6] = {1000.0, -200.0, 300.0, 120.0, -50.0, 75.0};
  std::string what;
  ASSERT_TRUE(PLDECK(F6, what)) << what;
  const std::string deck = PlateRunDir::read(deckName()), key = PlateRunDir::read(keyName());
  korva::testing::compareGolden(deck, "plate", "cap2x1.pdk");
  korva::testing::compareGolden(key, "plate", "cap2x1.pkw");
  const auto l = lines(deck);
  EXPECT_EQ(
      l[3],
      "       1       1       1       9      11       3       1      10       7       2       6");
  EXPECT_EQ(
      l[4],
      "       2       2       1      11      13       5       3      12       8       4       7");
  const auto pts = pointRecords(deck, 0);
  ASSERT_EQ(pts.size(), 9u + 2u);  // nine loads, then the two pile records
  const double main[6] = {-200.0, 300.0, 1000.0, -75.0, -50.0, 0.0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(pts[0].v[k], main[k]) << k;
  // Nothing of the run's own files was replaced: the input data file and
  // the plot output file keep their content.
  EXPECT_FALSE(korva::testing::RunDir::exists(kNames[0]));
}

TEST(PlateDeck, EightTorqueLoadsSumToTheCapTorque) {
  // Sum over the couples of x fy - y fx (the moment about z = X) is F6(4);
  // their forces cancel; every point lies within a quarter of the smaller
  // plan dimension of the origin. Cases: a thin 10 x 8 x 2 cap (D = 2,
  // the thickness), a thick cap (D = a quarter of the width) and a
  // negative torque.
  struct Case {
    double yy, zz, xx, torque, D;
  };
  const Case cases[] = {{10.0, 8.0, 2.0, 200.0, 2.0},
                        {120.0, 96.0, 60.0, 5.0E5, 24.0},
                        {100.0, 140.0, 40.0, -3.0E4, 25.0}};
  for (const Case& c : cases) {
    PlateRunDir run("pltorque");
    capInput(4, 4, c.yy, c.zz, c.xx);
    const double F6[6] = {0.0, 0.0, 0.0, c.torque, 0.0, 0.0};
    std::string what;
    ASSERT_TRUE(PLDECK(F6, what));
    EXPECT_EQ(torqueArm(), c.D);
    const auto pts = pointRecords(PlateRunDir::read(deckName()), 0);
    ASSERT_EQ(pts.size(), 9u + 2u);
    double m = 0.0, fx = 0.0, fy = 0.0;
    for (int k = 1; k <= 8; ++k) {
      const Point& p = pts[k];
      m += p.x * p.v[1] - p.y * p.v[0];
      fx += p.v[0];
      fy += p.v[1];
      EXPECT_NEAR(std::hypot(p.x, p.y), c.D, 1.0E-4 * c.D);
      // Tangential: no radial component.
      EXPECT_NEAR(p.x * p.v[0] + p.y * p.v[1], 0.0, 1.0E-4 * std::fabs(c.torque));
    }
    // Exact before it is written; the deck carries five significant digits
    // (E13.5) of the positions and forces.
    EXPECT_DOUBLE_EQ(8.0 * c.D * torqueForce(c.torque, c.D), c.torque);
    EXPECT_NEAR(m, c.torque, 1.0E-4 * std::fabs(c.torque));
    EXPECT_NEAR(fx, 0.0, 1.0E-5 * std::fabs(c.torque / c.D));
    EXPECT_NEAR(fy, 0.0, 1.0E-5 * std::fabs(c.torque / c.D));
  }
}

TEST(PlateDeck, EveryGeneratedMeshIsReadBackWithPositiveJacobians) {
  // Decks of 1 x 1 to 8 x 6 elements of an off-centre cap: the reader takes
  // each whole (both checks pass, the loads and piles are located), and
  // every element has a positive Jacobian at its Gauss points and its nodes.
  PlateRunDir run("plmeshes");
  for (int nx = 1; nx <= 8; ++nx)
    for (int ny = 1; ny <= 6; ++ny) {
      capInput(nx, ny, 120.0, 84.0, 36.0);
      PLXC = 6.0;
      PLYC = -4.0;
      const double F6[6] = {1.0E5, 0.0, 0.0, 2.0E5, 0.0, 0.0};
      std::string what;
      ASSERT_TRUE(PLDECK(F6, what));
      openChannel(IUPDECK, deckName());
      openChannel(IUPLST, listingName());
      emptyChannel(IUPLST);
      std::unique_ptr<PlateArrays> A;
      DeckSource in;
      ASSERT_EQ(readDeck(in, A), 0) << nx << " x " << ny << "\n"
                                    << PlateRunDir::read(listingName());
      closeChannel(IUPDECK);
      EXPECT_EQ(PLCTL.NELEM, nx * ny);
      EXPECT_EQ(PLCTL.NPOIN, (2 * nx + 1) * (ny + 1) + (nx + 1) * ny);
      for (int r = 1; r <= PLCTL.NCLOD; ++r) EXPECT_GT(A->ICLOD(r), 0);
      for (int p = 1; p <= NPILES; ++p) EXPECT_GT(A->ICTSTI(p), 0);
      const double nodeXi[8][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1},
                                   {0, -1},  {1, 0},  {0, 1}, {-1, 0}};
      ElementWork& w = *A->EWORK[0];
      for (int e = 1; e <= PLCTL.NELEM; ++e) {
        gatherElcod(A->COORD, A->LNODS, e, w);
        EXPECT_TRUE(ELSTIF(1, A->PROPS, GAUSPT(PLCTL.NGAUS), w))
            << nx << " x " << ny << " element " << e;
        for (const auto& s : nodeXi) {
          SHAPEF(s[0], s[1], 8, w);
          double detj = 0.0;
          EXPECT_TRUE(JACOB2(detj, 1, w));
        }
      }
    }
}

// The plate stepping was written in F10.4 fields: a smallest increment of
// 10000 (within its documented range) ran into the field before it and the
// analysing run refused the engine's own deck, and increments of 5E-5 and
// 1.4E-4 were written as 0.0001. Every increment of the documented range
// now reads back as given, in F10.4 where that field gives it back (the
// decks of every other case as before) and in exponent form where not.
TEST(PlateDeck, PlateSteppingReadsBackAsGivenAcrossItsRange) {
  PlateRunDir run("plstep");
  const struct {
    double tdef, trot;
    const char* record;  // the stepping record's first 40 columns
  } rows[] = {
      {0.25, 0.01, "    0.2500    0.0000    1.0000    0.0100"},
      {1.0, 1.0E4, "    1.0000    0.0000    1.0000  1.0E+04"},  // ran together as 1.000010000.0000
      {1.0E-4, 5.0E-5, "    0.0001    0.0000    1.0000  5.0E-05"},  // the lower bounds
      // The upper bound of the smallest increment fills its F10.4 field.
      {1.4E-4, 99999.9999, "  1.4E-04    0.0000    1.0000  9.99999999E+04"},
      {0.1, 9999.9999, "    0.1000    0.0000    1.0000 9999.9999"},
      {1.0 / 3.0, 0.12345, "  3.333333333333333E-01    0.0000    1.0000  1.2345E-01"},
      // Smallest increments below 5E-5 and beyond F10.4, once refused as
      // that field wrote them, are written and read back as given.
      {0.25, 1.0E-5, "    0.2500    0.0000    1.0000  1.0E-05"},
      {0.25, 1.0E5, "    0.2500    0.0000    1.0000  1.0E+05"},
  };
  for (const auto& r : rows) {
    capInput(2, 2);
    TOLDEF = r.tdef;
    TOLROT = r.trot;
    const double F6[6] = {1.0E5, 0.0, 0.0, 0.0, 0.0, 0.0};
    std::string what;
    ASSERT_TRUE(PLDECK(F6, what)) << what;
    const auto l = lines(PlateRunDir::read(deckName()));
    ASSERT_GT(l.size(), 2u);
    EXPECT_EQ(l[2].substr(0, std::string(r.record).size()), r.record) << r.tdef << " " << r.trot;
    openChannel(IUPDECK, deckName());
    openChannel(IUPLST, listingName());
    emptyChannel(IUPLST);
    std::unique_ptr<PlateArrays> A;
    DeckSource in;
    ASSERT_EQ(readDeck(in, A), 0) << r.tdef << " " << r.trot << "\n"
                                  << PlateRunDir::read(listingName());
    closeChannel(IUPDECK);
    EXPECT_EQ(PLCTL.DT, r.tdef);
    EXPECT_EQ(PLCTL.DTMIN, r.trot);
    EXPECT_EQ(PLCTL.TEND, 1.0);
    EXPECT_EQ(PLCTL.MAXITER, 20);
  }
}

TEST(PlateDeck, RunListHoldsTheFivePlateNames) {
  // The run list takes the names of Names.dat lines 9, 5, 6, 7, 8 with
  // their suffixes, each at least 75 characters (blank filled), never cut;
  // an older run list of more lines is replaced whole.
  PlateRunDir run("plrunlist");
  std::vector<std::string> names = kNames;
  names[1] = std::string(80, 'L');  // an 80-character listing name
  korva::testing::RunDir::writeNames(names);
  korva::testing::RunDir::write(PLRUNLIST, "a\nb\nc\nd\ne\nf\ng\n");
  std::string deck, key, what;
  ASSERT_TRUE(PLFILES(deck, key, what));
  EXPECT_EQ(deck, kNames[0] + ".pdk");
  EXPECT_EQ(key, kNames[4] + ".pkw");
  const auto l = lines(korva::testing::RunDir::read(PLRUNLIST));
  ASSERT_EQ(l.size(), 5u);
  const std::string want[5] = {kNames[4] + ".pkw", kNames[0] + ".pdk", names[1] + ".plst",
                               kNames[2] + ".pstp", kNames[3] + ".plog"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_GE(l[k].size(), 75u);
    EXPECT_EQ(l[k].substr(0, want[k].size()), want[k]);
    EXPECT_EQ(l[k].find_first_not_of(' ', want[k].size()), std::string::npos);
  }
  // A run-control file of fewer than nine lines gives no run list.
  korva::testing::RunDir::write("Names.dat", "v\n\n\n\ninput.dat\n");
  EXPECT_FALSE(PLFILES(deck, key, what));
  EXPECT_EQ(what, "Names.dat");
}

}  // namespace
