// Plate runs from the run list: the reports of a small plate, the load
// levels of the stepping, halved increments, the convergence of the
// rotations, and the end of a run.
#include "plate/planal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pile/pileresp.h"
#include "plate/elmat.h"
#include "plate/plate_run.h"
#include "plate/pldata.h"
#include "plate/shape.h"
#include "support/group3d_fixture.h"

using namespace korva;
using namespace korva::platefix;

namespace {

// "   STEP =    n   TIME =  t" lines of a listing: the load levels reported.
std::vector<double> reportedLevels(const std::string& listing) {
  std::vector<double> t;
  for (const std::string& l : lines(listing))
    if (l.rfind("   STEP =", 0) == 0) t.push_back(std::stod(l.substr(23)));
  return t;
}

TEST(PlateRun, SmallPlateReportsAsGolden) {
  // Golden files: listing, step results and convergence log of the square
  // plate on its four corners (squareDeck). By hand: by symmetry and
  // equilibrium each corner carries a quarter of the load, the Z reaction
  // -125 at level 0.5 and -250 at 1.0; the four midsides deflect alike, the
  // corners not at all; every reaction other than Z at a corner is 0; a
  // linear plate converges at its second iteration of each step.
  PlateRunDir run("plsquare");
  run.writeDeck(squareDeck().text());
  const PlateOutcome o = PLANAL();
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.level, 1.0);
  const std::string listing = PlateRunDir::read(listingName());
  const std::string steps = PlateRunDir::read(stepsName());
  const std::string log = PlateRunDir::read(logName());
  korva::testing::compareGolden(listing, "plate", "square.plst");
  korva::testing::compareGolden(steps, "plate", "square.pstp");
  korva::testing::compareGolden(log, "plate", "square.plog");

  EXPECT_EQ(reportedLevels(listing), (std::vector<double>{0.5, 1.0}));
  const auto l = lines(listing);
  int reactions = 0;
  for (std::size_t k = 0; k < l.size(); ++k) {
    if (l[k] != "      REACTIONS") continue;
    const double want = reactions == 0 ? -125.0 : -250.0;
    for (int n = 1; n <= 8; ++n) {
      const std::string& row = l[k + 2 + n];
      const bool corner = n == 1 || n == 3 || n == 6 || n == 8;
      EXPECT_NEAR(std::stod(row.substr(38, 14)), corner ? want : 0.0, 1.0E-9) << row;
      for (int d : {1, 2, 4, 5, 6}) EXPECT_EQ(std::stod(row.substr(10 + 14 * (d - 1), 14)), 0.0);
    }
    ++reactions;
  }
  EXPECT_EQ(reactions, 2);
  const auto rows = lastStep(steps);
  ASSERT_EQ(rows.size(), 8u);
  for (int n : {2, 4, 5, 7}) EXPECT_EQ(rows[n - 1].v[2], rows[1].v[2]);
  for (int n : {1, 3, 6, 8}) EXPECT_EQ(rows[n - 1].v[2], 0.0);
  EXPECT_EQ(lines(steps).back(), "END_STEP_DATA");
  int iterLines = 0;
  for (const std::string& s : lines(log)) iterLines += s.rfind("ITER =", 0) == 0;
  EXPECT_EQ(iterLines, 4);
}

TEST(PlateRun, LoadLevelsRiseByTheIncrementAndEndOnTheFinalLevel) {
  // Source: the stepping rules; the last step is cut to TEND (or lands on
  // it where the summed increments fall short by round-off) and is never
  // repeated. (A first level beyond TEND, which would run no step, refuses
  // the deck: PlateDeckReader.)
  struct Case {
    const char* step;
    std::vector<double> levels;
  };
  const Case cases[] = {
      {"    0.3000    0.0000    1.0000    0.1000        10  0.10000E-03", {0.3, 0.6, 0.9, 1.0}},
      {"    0.4000    0.0000    1.0000    0.1000        10  0.10000E-03", {0.4, 0.8, 1.0}},
      {"    1.0000    0.0000    1.0000    0.1000        10  0.10000E-03", {1.0}},
      // Ten increments of 0.1 sum to 0.9999999999999999: the tenth step is
      // the final level, and no eleventh is taken on the round-off.
      {"    0.1000    0.0000    1.0000    0.0100        10  0.10000E-03",
       {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}},
  };
  for (const Case& c : cases) {
    PlateRunDir run("pllevels");
    DeckText d = squareDeck();
    d.step = c.step;
    run.writeDeck(d.text());
    const PlateOutcome o = PLANAL();
    EXPECT_EQ(o.status, 0);
    const auto got = reportedLevels(PlateRunDir::read(listingName()));
    ASSERT_EQ(got.size(), c.levels.size()) << c.step;
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.levels[k], 1.0E-12);
  }
}

// The stiffness of ROTZ at local node K of one element of the deck's
// material, its membrane held: the ROTZ block of the element matrix
// condensed onto that node (the other nodes' ROTZ free and unloaded).
double heldRotzStiffness(const DeckText& d, int K, double E, double nu, double t) {
  PLCTL = PlateControl{};
  PLCTL.NNODE = 8;
  PLCTL.NGAUS = d.n[4];
  setPlateFixed(PLCTL);
  Tab2<double> props({3, 1});
  props(1, 1) = E;
  props(2, 1) = nu;
  props(3, 1) = t;
  ElementWork w;
  const double xy[8][2] = {{0, 0},  {100, 0},  {100, 100}, {0, 100},
                           {50, 0}, {100, 50}, {50, 100},  {0, 50}};
  for (int k = 1; k <= 8; ++k) {
    w.ELCOD(1, k) = xy[k - 1][0];
    w.ELCOD(2, k) = xy[k - 1][1];
  }
  EXPECT_TRUE(ELSTIF(1, props, GAUSPT(PLCTL.NGAUS), w));
  // Gaussian elimination of the other seven nodes' ROTZ, in place.
  double k[8][8];
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b) k[a][b] = w.EMAT(6 * (a + 1), 6 * (b + 1));
  for (int p = 0; p < 8; ++p) {
    if (p == K - 1) continue;
    for (int a = 0; a < 8; ++a) {
      if (a == p) continue;
      const double f = k[a][p] / k[p][p];
      for (int b = 0; b < 8; ++b) k[a][b] -= f * k[p][b];
    }
  }
  return k[K - 1][K - 1];
}

TEST(PlateRun, StepWaitsForItsRotationsToConverge) {
  // A moment alone about the plate's normal at the node of a fixed-head
  // pile (node 5 of the square plate, NGAUS 2, its membrane held at every
  // node) whose torque curve softens, T = 5.0E6 tanh(r / 0.005) lb-in in 49
  // points: the translations are not loaded and are converged from the
  // start, the rotation takes Newton iterations, and the step is accepted
  // only when its rotations have converged too. Then the moment M is held by
  // the pile's torque and the plate's drilling term at the node, S r with S
  // the element's ROTZ stiffness condensed onto the node (a plate of 10 psi
  // keeps that term near 1.0E-4 M). The twist comes from the trace with five
  // digits, which moves the torque by far less than the limit of 1.0E-5 M.
  PlateRunDir run("plrot");  // fresh tables first, then the pile in them
  korvatest::PlanePile g;
  g.connect = 2;
  g.ninc = 20;
  korvatest::setUpGroup3D(g);
  korvatest::placeHead(1, 0.0, 100.0, 50.0);  // the pile spring of the deck
  NTQGPT(1) = 49;
  for (int k = 1; k <= 49; ++k) {
    const double r = 0.001 * (k - 25);
    TQGR(1, k) = r;
    TQGT(1, k) = 5.0E6 * std::tanh(r / 0.005);
  }
  const double M = 4.5E6, E = 10.0, nu = 0.2, t = 10.0;
  DeckText d = squareDeck();
  d.n[4] = 2;   // NGAUS
  d.n[5] = 8;   // NVFIX
  d.n[6] = 1;   // NNLOD
  d.n[10] = 0;  // NCLOD
  d.n[14] = 1;  // NCTSTI
  d.n[15] = 1;  // KCTSTI
  d.step = "    1.0000    0.0000    1.0000    0.1000        10  0.10000E-03";
  d.fix.clear();
  for (int n = 1; n <= 8; ++n) {
    const bool corner = n == 1 || n == 3 || n == 6 || n == 8;
    d.fix.push_back(" " + std::to_string(n) + (corner ? "  1 1 1" : "  1 1 0") +
                    " 0 0 0  0 0 0 0 0 0");
  }
  d.mat = {"       1  0.10000E+02  0.20000E+00  0.10000E+02"};
  d.rest = {" 5  0.0 0.0 0.0 0.0 0.0 4.5E6", " 0.0 100.0 50.0"};
  run.writeDeck(d.text());
  const PlateOutcome o = PLANAL();
  ASSERT_EQ(o.status, 0) << PlateRunDir::read(logName());

  // The log's long lines: per iteration the translation correction D and
  // the relative rotation correction ERR2.
  auto value = [](const std::string& l, const std::string& label) {
    const std::size_t at = l.find(label);
    return at == std::string::npos ? -1.0 : std::stod(l.substr(at + label.size()));
  };
  std::vector<double> D, err2;
  for (const std::string& l : lines(PlateRunDir::read(logName()))) {
    if (l.rfind("ITER =", 0) == 0) D.push_back(value(l, " D = "));
    if (l.find(" ERR2 =") != std::string::npos) err2.push_back(value(l, " ERR2 ="));
  }
  ASSERT_EQ(D.size(), err2.size());
  ASSERT_GE(D.size(), 2u);
  EXPECT_GE(D.size(), 3u) << "accepted with the rotations of the second iteration";
  for (double v : D) EXPECT_LE(v, 1.0E-10);
  EXPECT_GT(err2[1], 1.0E-2);
  EXPECT_LE(err2.back(), 1.0E-4);

  // The twist of the pile (head displacement 4, the plate's ROTZ) from the
  // final pile pass.
  const auto l = lines(PlateRunDir::read(traceFile()));
  ASSERT_GE(l.size(), 1u);
  ASSERT_EQ(l.back().substr(0, 5), "DD2  ");
  Vec6 U, F;
  for (int k = 0; k < 6; ++k) U[k] = std::stod(l.back().substr(5 + 13 * k, 13));
  int st = 0;
  PILERESP(1, F, U, st);
  ASSERT_EQ(st, 0);
  const double r = U[3];
  const double S = heldRotzStiffness(d, 6, E, nu, t);
  EXPECT_GT(r, 0.0);
  EXPECT_GT(S * r, 1.0E-5 * M);  // the drilling term counts
  EXPECT_NEAR(-F[3] + S * r, M, 1.0E-5 * M);
}

TEST(PlateRun, DeckCheckAdmitsAtMostTenThousandSteps) {
  // The deck is read and checked without a load step (as before the first
  // case of a run): (TEND - TINI) / DT up to 10,000 is taken, beyond it
  // refused; the check writes no step.
  struct Case {
    const char* step;
    int status;
  };
  const Case cases[] = {
      {" 1.0E-4 0.0 1.0 1.0E-4 10 1.0E-4", 0},
      {" 2.0E-4 -1.0 1.0 1.0E-4 10 1.0E-4", 0},
      {" 0.99E-4 0.0 1.0 1.0E-4 10 1.0E-4", PLST_DECK},
  };
  for (const Case& c : cases) {
    PlateRunDir run("plbound");
    DeckText d = squareDeck();
    d.step = c.step;
    run.writeDeck(d.text());
    const PlateOutcome o = PLDECKCHK();
    EXPECT_EQ(o.status, c.status) << c.step;
    EXPECT_EQ(PlateRunDir::read(stepsName()), "END_STEP_DATA\n") << c.step;
    EXPECT_EQ(PlateRunDir::read(listingName()).find("   STEP ="), std::string::npos) << c.step;
    if (c.status != 0) {
      ASSERT_EQ(o.diag.size(), 1u);
      EXPECT_EQ(o.diag[0],
                "LOAD STEPPING RECORD TAKES MORE THAN 10000 STEPS: (TEND - TINI) / DT = 10101.");
    }
  }
}

}  // namespace
