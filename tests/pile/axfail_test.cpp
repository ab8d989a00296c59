// Who a load stepping judges by the piles' axial curves, and which piles of
// a rigid cap its judgement names.
#include "pile/axfail.h"

#include <gtest/gtest.h>

#include <vector>

#include "io/pilescope.h"
#include "lateral/pile2d_fixture.h"
#include "model/curves.h"
#include "model/estimation.h"
#include "model/input.h"
#include "model/working.h"

using namespace korva;

namespace {

// A converged state is judged by the axial curves only where the solution
// finds the cap's movement itself: the points of the flexibility estimation
// (ESTMODE EST_FLEX) and the trials of the target search (KTGT 1) take the
// state they reach, and so does a case that prescribes a displacement of its
// point (a KODE 0 among the first n codes; every other code gives a load).
TEST(AxialCurveJudgement, OnlySolutionsThatFindTheirOwnMovementAreJudged) {
  const struct Row {
    int estmode, ktgt;
    bool point;
    std::vector<int> kode;  // the codes, of which the first n are read
    int n;
    bool judged;
  } rows[] = {
      {EST_NONE, 0, false, {1, 1, 1}, 3, true},           // a load case
      {EST_NONE, 0, false, {0, 0, 0, 0, 0, 0}, 6, true},  // codes read only in point mode
      {EST_NONE, 0, true, {1, 1, 1}, 3, true},            // loads given at the point
      {EST_NONE, 0, true, {1, 1, 1, 1, 1, 1}, 6, true},   // the same, three-dimensional
      {EST_NONE, 0, true, {2, -1, 7}, 3, true},           // any code but 0 gives a load
      {EST_NONE, 0, true, {0, 1, 1}, 3, false},           // a displacement given: X
      {EST_NONE, 0, true, {1, 0, 1}, 3, false},           // Y
      {EST_NONE, 0, true, {1, 1, 0}, 3, false},           // rotation
      {EST_NONE, 0, true, {1, 1, 1, 1, 1, 0}, 6, false},  // the last of six
      {EST_NONE, 0, true, {0, 0, 0, 0, 0, 0}, 6, false},  // every displacement given
      {EST_NONE, 0, true, {1, 1, 1, 0}, 3, true},         // a fourth code of a plane case
      {EST_FLEX, 0, false, {1, 1, 1}, 3, false},          // a flexibility point
      {EST_FLEX, 0, true, {1, 1, 1, 1, 1, 1}, 6, false},  //
      {EST_NONE, 1, false, {1, 1, 1}, 3, false},          // a target trial
      {EST_NONE, 1, true, {1, 1, 1, 1, 1, 1}, 6, false},  //
  };
  for (const Row& r : rows) {
    ESTMODE = r.estmode;
    KTGT = r.ktgt;
    EXPECT_EQ(judgesAxialCurves(r.point, r.kode.data(), r.n), r.judged)
        << "ESTMODE " << r.estmode << " KTGT " << r.ktgt << " point " << r.point << " codes "
        << ::testing::PrintToString(r.kode);
  }
  ESTMODE = EST_NONE;
  KTGT = 0;
}

// Four vertical piles of a plane cap at Y = -1, 1, 1, 2 in, so that a cap
// movement (X, Y, theta) moves their heads axially by X - Y theta. Piles 1,
// 3 and 4 stand on the generated curve of property 1 (-0.9 to 0.9 in, -90 to
// 180 kips); pile 3 carries no axial load (FACTAX 0); pile 2 on a user curve
// that starts at (0, 0) and ends at 0.5 in and 1,000 lb: a pile that takes
// no tension.
void fourPiles() {
  korvatest::PlanePile g;
  g.npiles = 4;
  korvatest::setUpPlanePiles(g);
  NAXGPT(1) = 19;
  for (int k = 1; k <= 19; ++k) {
    const double u = 0.1 * (k - 10);
    AXGD(1, k) = u;
    AXGL(1, k) = u < 0.0 ? 1.0E5 * u : 2.0E5 * u;
  }
  NAXUPT(1) = 2;
  AXUD(1, 1) = 0.0;
  AXUL(1, 1) = 0.0;
  AXUD(1, 2) = 0.5;
  AXUL(1, 2) = 1000.0;
  ILSCRV(2) = 1;
  const double y[4] = {-1.0, 1.0, 1.0, 2.0};
  for (int p = 1; p <= 4; ++p) YHEAD(p) = y[p - 1];
  FACTAX(3) = 0.0;
}

TEST(AxialCurveJudgement, NamesThePilesThatLoseTheLoadOfACurveEnd) {
  fourPiles();
  const struct Row {
    double U[3];
    std::vector<int> bearing, pullOut;
  } rows[] = {
      // Heads 0.85, -0.85, -, -1.7: pile 2 lifts off its (0, 0) end and
      // loses nothing; pile 4 passes the pull-out end of 90 kips.
      {{0.0, 0.0, 0.85}, {}, {4}},
      // Every head 1.0 in down: past 0.9 and past 0.5 in with 1,000 lb.
      {{1.0, 0.0, 0.0}, {1, 2, 4}, {}},
      // Every head exactly at pile 2's last point: on every curve.
      {{0.5, 0.0, 0.0}, {}, {}},
      // Heads -0.85, -1.15, -, -1.3: pile 1 on its curve, pile 2 lifted.
      {{-1.0, 0.0, 0.15}, {}, {4}},
  };
  for (const Row& r : rows) {
    AxialFailure f;
    f.level = 0.25;
    const bool any = pilesPastAxialCurve(r.U, 3, f);
    EXPECT_EQ(f.bearing, r.bearing) << r.U[0] << " " << r.U[2];
    EXPECT_EQ(f.pullOut, r.pullOut) << r.U[0] << " " << r.U[2];
    EXPECT_EQ(any, !r.bearing.empty() || !r.pullOut.empty());
    EXPECT_EQ(f.level, 0.25);
  }
}

// A step that did not converge is judged from the state it started from
// (U0) and its first correction (DU1), never from where it diverged to.
// Each pile on its curve heads for the end DU1 points it to; the piles
// driven to or past their ends by DU1 are named, or where none is, the
// nearest (the least fraction t of DU1 that takes a pile there). Ends that
// carry load are judged first: pile 2 lifting off its (0, 0) end fails
// nothing while piles head for ends that carry load.
TEST(AxialCurveJudgement, StepThatDidNotConvergeNamesThePilesItDrivesToTheirEnds) {
  fourPiles();
  const struct Row {
    const char* what;
    double U0[3], DU1[3];
    std::vector<int> bearing, pullOut;
    bool driven;
  } rows[] = {
      // Heads 0.4 moving 0.2 down: pile 2 reaches 0.5 at t = 0.5, piles 1
      // and 4 reach 0.9 at t = 2.5.
      {"push", {0.4, 0.0, 0.0}, {0.2, 0.0, 0.0}, {2}, {}, true},
      // Moving 0.05: none reaches its end; pile 2 is nearest (t = 2).
      {"short push", {0.4, 0.0, 0.0}, {0.05, 0.0, 0.0}, {2}, {}, false},
      // Tilting from rest: heads move 0.1, -0.1, -, -0.2; pile 2 lifts off
      // an end without load; pile 4 is nearest its pull-out end (t = 4.5
      // against pile 1's 9).
      {"tilt", {0.0, 0.0, 0.0}, {0.0, 0.0, 0.1}, {}, {4}, false},
      // Tilted further: pile 2 lifted already (off its curve, not judged),
      // pile 4 at -0.6 moving -0.4 passes -0.9 at t = 0.75.
      {"tilt on", {0.0, 0.0, 0.3}, {0.0, 0.0, 0.2}, {}, {4}, true},
      // A step that made no correction drives no pile anywhere.
      {"no correction", {0.4, 0.0, 0.0}, {0.0, 0.0, 0.0}, {}, {}, false},
  };
  for (const Row& r : rows) {
    AxialFailure f;
    f.level = 0.5;
    EXPECT_EQ(pilesDrivenPastAxialCurve(r.U0, r.DU1, 3, f), r.driven) << r.what;
    EXPECT_EQ(f.bearing, r.bearing) << r.what;
    EXPECT_EQ(f.pullOut, r.pullOut) << r.what;
    EXPECT_EQ(f.level, 0.5) << r.what;
  }
  // Every pile that carries axial load takes no tension: an uplift from
  // rest drives each off its end at once (t = 0); pile 3 carries no axial
  // load and is not named.
  ILSCRV(1) = ILSCRV(4) = 1;
  const double U0[3] = {0.0, 0.0, 0.0}, DU1[3] = {-0.1, 0.0, 0.0};
  AxialFailure f;
  EXPECT_TRUE(pilesDrivenPastAxialCurve(U0, DU1, 3, f));
  EXPECT_EQ(f.pullOut, (std::vector<int>{1, 2, 4}));
  EXPECT_TRUE(f.bearing.empty());
}

}  // namespace
