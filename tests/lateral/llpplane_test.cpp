// The closure of a lateral pile solution, the one rule of the plane pile and
// of the two planes of the three-dimensional pile: closed at TOLPIL (never on
// the first solve), carried on to a finer closure a caller asks for, and
// standing as closed at the last solve allowed; the rule that says when the
// soil iteration's own update stalls, and the mixing that takes over where
// that update does not close by the last solve allowed; the deflection the
// p-y curves read under soil movement.
#include "lateral/llpplane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "model/input.h"
#include "model/reset.h"
#include "model/working.h"
#include "soil/pyframe.h"

using namespace korva;

namespace {

// A plane of a pile of 10 increments whose nodes all moved by d since the
// previous solve but node 6, which moved by d6 (from 0, so that a movement
// is the tolerance exactly).
LlpPlane movedPlane(double d, double d6) {
  LlpPlane pl{};
  for (int p = LLPHEAD; p <= 10 + LLPHEAD; ++p) pl.y[p] = p == 5 + LLPHEAD ? d6 : d;
  return pl;
}

TEST(LateralClosure, ClosedAtTolpilOnToAFinerToleranceOrAtTheLastSolve) {
  resetRunState();
  TOLPIL = 1.0E-6;
  MAXITLLP = 10;
  const int tip = 10 + LLPHEAD;
  // Rows: the solve, the largest movement of the y plane (at node 6) and of
  // the z plane, the finer closure asked for, and whether the solution
  // closes with the y plane alone and with both planes; for a mixed solve,
  // the distance of its solved deflections from the fixed point.
  struct Row {
    int it;
    double dy, dz, tol;
    bool yAlone, both;
    double far = 0.0;
  };
  const Row rows[] = {
      {1, 0.0, 0.0, 0.0, false, false},          // the first solve never closes
      {2, 0.0, 0.0, 0.0, true, true},            // earliest closure
      {2, 1.0E-6, 0.0, 0.0, false, false},       // a movement of exactly TOLPIL
      {2, 0.0, 1.0E-6, 0.0, true, false},        // the z plane holds both back
      {2, -0.9E-6, 0.0, 0.0, true, true},        // movements by magnitude
      {2, 0.9E-6, 0.0, 1.0E-6, true, true},      // TOLPIL itself asks nothing more
      {2, 0.9E-6, 0.0, 1.0, true, true},         // nor does a coarser one
      {2, 0.9E-6, 0.0, -1.0E-9, true, true},     // nor a negative one
      {2, 0.9E-6, 0.0, 1.0E-8, false, false},    // a finer one carries on
      {5, 0.9E-8, 0.0, 1.0E-8, true, true},      // ... until it is met
      {5, 0.9E-8, 0.5E-7, 1.0E-8, true, false},  // in both planes
      {5, 1.0E-8, 0.0, 1.0E-8, false, false},    // strictly
      {10, 0.9E-6, 0.9E-6, 1.0E-8, true, true},  // the last solve stands closed at TOLPIL
      {10, 1.0E-6, 0.0, 1.0E-8, false, false},   // but not without it
      // A mixed solve closes where its deflections lie within TOLPIL of the
      // fixed point, however small its correction: a correction of 5E-8
      // where the update settles at 3 % a solve is 1.6E-6 from it.
      {2, 0.05E-6, 0.0, 0.0, true, true, 0.9E-6},
      {2, 0.05E-6, 0.0, 0.0, false, false, 1.0E-6},
      {2, 0.05E-6, 0.0, 0.0, false, false, 1.6E-6},
      {5, 0.9E-8, 0.0, 1.0E-8, true, true, 0.9E-8},  // a finer closure, finer from it
      {5, 0.9E-8, 0.0, 1.0E-8, false, false, 1.0E-8},
      {10, 0.9E-6, 0.0, 1.0E-8, true, true, 1.0E-4},  // the last solve stands at TOLPIL
  };
  for (const Row& r : rows) {
    const LlpPlane y = movedPlane(0.5 * r.dy, r.dy), z = movedPlane(r.dz, 0.0);
    const LlpClosure found = llpSolutionClosed({&y}, tip, r.it, r.tol, r.far);
    EXPECT_EQ(found == LlpClosure::Closed, r.yAlone)
        << r.it << " " << r.dy << " " << r.tol << " " << r.far;
    // Open where a node moved by TOLPIL (or on the first solve): the solves
    // whose correction the stall watch measures.
    EXPECT_EQ(found == LlpClosure::Open, r.it == 1 || !(std::fabs(r.dy) < TOLPIL))
        << r.it << " " << r.dy;
    EXPECT_EQ(llpSolutionClosed({&y, &z}, tip, r.it, r.tol, r.far) == LlpClosure::Closed, r.both)
        << r.it << " " << r.dy << " " << r.dz << " " << r.tol << " " << r.far;
  }
}

TEST(LateralSoilIteration, StallRuleFiresOnlyWhereTheUpdateCannotClose) {
  // Rows: the largest correction of the solve and that of kWindow solves
  // before, the solve, the limit, and whether the update is taken as
  // stalled; tol = 1.0E-6. A pace p a solve is a ratio p^kWindow over the
  // window.
  constexpr int W = LlpStallRule::kWindow, K = LlpStallRule::kMinSolves;
  const double tol = 1.0E-6;
  const auto ago = [](double c, double pace) { return c / std::pow(pace, W); };
  struct Row {
    const char* what;
    double cNow, cAgo;
    int solve, maxit;
    bool stalled;
  };
  const Row rows[] = {
      {"a cycle that does not shrink", 1.0E-3, 1.0E-3, K, 100, true},
      {"the same cycle before kMinSolves", 1.0E-3, 1.0E-3, K - 1, 100, false},
      {"corrections that grow", 2.0E-3, 1.0E-3, K, 100, true},
      {"a cycle at the last solve but one", 1.0E-3, 1.0E-3, 99, 100, true},
      {"a slow fall that needs more solves than are left", 1.0E-4, 1.01E-4, K, 100, true},
      // The pace: just slower than kPace stalls, just faster is the
      // update's own fall, left to its limit even where it will not reach
      // it closed.
      {"a pace of 0.91, far from tol", 1.0E-2, ago(1.0E-2, 0.91), K, 100, true},
      {"a pace of 0.89, far from tol", 1.0E-2, ago(1.0E-2, 0.89), K, 100, false},
      {"a pace of 0.5 short of the limit", 1.0E-3, ago(1.0E-3, 0.5), K, K + 5, false},
      // The limit: at a pace of 0.95 from 1.5 tol, ten solves more bring the
      // correction to 0.90 tol, five only to 1.16 tol.
      {"a slow fall that closes by the limit", 1.5 * tol, ago(1.5 * tol, 0.95), K, K + 10, false},
      {"the same fall with five solves left", 1.5 * tol, ago(1.5 * tol, 0.95), K, K + 5, true},
      {"closed at tol already (a finer closure on its way)", 0.5 * tol, 0.5 * tol, K, 100, false},
      {"no correction before", 1.0E-3, 0.0, K, 100, false},
      // A solve within tol, closing on to a finer tolerance, keeps its
      // correction unmeasured as tol, its bound: the answers it gives are
      // those of any correction below tol.
      {"a correction of tol after one below it", tol, 0.5 * tol, K, 100, true},
      {"a correction of tol after one kept as tol", tol, tol, K, 100, true},
      {"a cycle above tol after one below it", 1.0E-3, 0.5 * tol, K, 100, true},
      {"a cycle above tol after one kept as tol", 1.0E-3, tol, K, 100, true},
  };
  for (const Row& r : rows)
    EXPECT_EQ(llpUpdateStalled(r.cNow, r.cAgo, r.solve, r.maxit, tol), r.stalled) << r.what;
}

// The soil iteration of a pile solution run as the pile solvers run it, on
// a plane of three real nodes whose solve is a map of the deflections the
// moduli were taken at: the head held at 0, node k (2, 3) solved to g_k of
// its point (the first solve, from no point yet, to the row's start). What
// the run ends with: its solves, whether it closed and whether it mixed,
// the solve of the stall and the deflections of the last solve.
struct MappedRun {
  int solves = 0;
  bool closed = false, mixed = false;
  int stall = 0;
  double y2 = 0.0, y3 = 0.0;
  double lag = 0.0;  // distance from the fixed point per correction, once mixed
  bool atNearest = false;
};

using NodeMap = double (*)(double);

MappedRun runMapped(NodeMap g2, NodeMap g3, double start2, double start3, int maxit) {
  resetRunState();
  TOLPIL = 1.0E-6;
  MAXITLLP = maxit;
  const int tip = LLPHEAD + 2;
  LlpPlane pl{};
  LlpSoilIteration it;
  llpIterationStart(it);
  MappedRun r;
  for (int s = 1;;) {
    for (int p = LLPHEAD; p <= tip; ++p) pl.yold[p] = pl.y[p];
    pl.y[LLPHEAD + 1] = s == 1 ? start2 : g2(pl.yold[LLPHEAD + 1]);
    pl.y[LLPHEAD + 2] = s == 1 ? start3 : g3(pl.yold[LLPHEAD + 2]);
    r.solves = s;
    const double far = llpMixedDistance(it, {&pl}, tip, s);
    const LlpClosure found = llpSolutionClosed({&pl}, tip, s, 0.0, far);
    r.closed = found == LlpClosure::Closed;
    if (r.closed || (++s > MAXITLLP && !llpBackToStall(it, {&pl}, tip, s))) break;
    llpNextPoint(it, {&pl}, tip, s - 1, found);
  }
  r.mixed = it.mixing;
  r.stall = it.stall;
  r.lag = it.lag;
  r.atNearest = it.atNearest;
  r.y2 = pl.y[LLPHEAD + 1];
  r.y3 = pl.y[LLPHEAD + 2];
  return r;
}

// Falls by 3 % a solve down to 0.3, then closes in one solve: the pace of a
// soft branch until the nodes settle on it.
double slowThenFast(double x) { return std::fabs(x) > 0.3 ? 0.97 * x : 0.0; }
// Carries 0 and 0.75 into each other: a two-cycle about 0.375.
double twoCycle(double x) { return 0.75 - x; }
// A fall by 0.9 a solve with alternating sign, to 0.5 / 1.9.
double damped(double x) { return 0.5 - 0.9 * x; }
// A swing about 0.75 / 2.02 that grows by 2 % a solve.
double growing(double x) { return 0.75 - 1.02 * x; }
// A fall by 3 % a solve to 0.25: a soft branch that settles slowly.
double settling(double x) { return 0.25 + 0.97 * (x - 0.25); }
// The same fall with a saw-tooth of 1E-6 on it (a function of the point's
// digits): noise that keeps the corrections about TOLPIL.
double settlingNoisily(double x) {
  return settling(x) + 1.0E-6 * (std::fmod(std::fabs(x) * 1.0E7, 1.0) - 0.5);
}

TEST(LateralSoilIteration, MixesFromItsStallOnlyWhereTheUpdateAloneDoesNotClose) {
  // Every row's update is seen to stall at solve kMinSolves (a cycle, or a
  // fall of 3 % a solve from 1.5E-2, which at that pace would take some 300
  // solves more to reach TOLPIL).
  // Where the update alone then closes by the last solve allowed, however
  // late, it is left as it is; where it does not, the iteration goes back to
  // the stall and mixes from there.
  struct Row {
    const char* what;
    NodeMap g2, g3;
    double start2, start3;
    int maxit;
    int solves;
    bool closed, mixed;
    int stall = LlpStallRule::kMinSolves;
  };
  constexpr int K = LlpStallRule::kMinSolves;
  const Row rows[] = {
      // The edge: left to itself the slow fall comes within 0.3 on its 41st
      // solve, falls to 0 on its 42nd and closes on its 43rd.
      {"a slow fall that closes at the last solve allowed", slowThenFast, slowThenFast, 1.0, 0.5,
       43, 43, true, false},
      {"the same fall one solve short of closing", slowThenFast, slowThenFast, 1.0, 0.5, 42, K + 2,
       true, true},
      // Walker & Ni's step from the stall, without a history: the point plus
      // kMix of its correction, the centre of the cycle (0.75 - 2 x is the
      // correction at x), which the next solve closes on.
      {"a two-cycle", twoCycle, twoCycle, 0.75, 0.75, 100, K + 1, true, true},
      // With a history of one correction, then two: in the plane of the two
      // nodes two independent differences span the affine map, whose zero
      // of the correction Anderson's least squares then find exactly.
      {"a two-cycle beside a damped fall", twoCycle, damped, 0.75, 0.5, 100, K + 3, true, true},
      {"a growing swing beside a damped fall", growing, damped, 0.75, 0.5, 100, K + 3, true, true},
      // A limit of kMinSolves leaves no solve after the one the stall rule
      // first reads; one more is enough for the cycle's centre.
      {"a two-cycle whose limit comes before its stall is seen", twoCycle, twoCycle, 0.75, 0.75, K,
       K, false, false, 0},
      {"a two-cycle with one solve left after its stall", twoCycle, twoCycle, 0.75, 0.75, K + 1,
       K + 1, true, true},
  };
  for (const Row& r : rows) {
    const MappedRun m = runMapped(r.g2, r.g3, r.start2, r.start3, r.maxit);
    EXPECT_EQ(m.solves, r.solves) << r.what;
    EXPECT_EQ(m.closed, r.closed) << r.what;
    EXPECT_EQ(m.mixed, r.mixed) << r.what;
    EXPECT_EQ(m.stall, r.stall) << r.what;
  }
  // Where they close, the answers: the fixed points of the maps.
  const MappedRun cycle = runMapped(twoCycle, twoCycle, 0.75, 0.75, 100);
  EXPECT_EQ(cycle.y2, 0.375);
  EXPECT_EQ(cycle.y3, 0.375);
  const MappedRun beside = runMapped(twoCycle, damped, 0.75, 0.5, 100);
  EXPECT_EQ(beside.y2, 0.375);
  EXPECT_NEAR(beside.y3, 0.5 / 1.9, 1.0E-12);
  const MappedRun swing = runMapped(growing, damped, 0.75, 0.5, 100);
  EXPECT_NEAR(swing.y2, 0.75 / 2.02, 1.0E-12);
  EXPECT_NEAR(swing.y3, 0.5 / 1.9, 1.0E-12);
  const MappedRun alone = runMapped(slowThenFast, slowThenFast, 1.0, 0.5, 43);
  EXPECT_EQ(alone.y2, 0.0);
  EXPECT_EQ(alone.y3, 0.0);
}

TEST(LateralSoilIteration, MixedSolvesCloseOnTheUpdatesOwnRate) {
  // Where the iteration goes back to its stall, the update's last two
  // corrections give its rate lambda, sign and all, and a mixed solve's
  // distance from the fixed point is lambda / (1 - lambda) times its
  // correction: some 32 where the update settles by 3 % a solve (a
  // correction just under TOLPIL is 32 TOLPIL from the answer), under 1
  // where it swings. Each row mixes from its stall at kMinSolves and closes
  // on the fixed point.
  struct Row {
    const char* what;
    NodeMap g;
    double start, lag, answer;
  };
  const Row rows[] = {
      {"a slow fall", settling, 1.0, 0.97 / 0.03, 0.25},
      {"a two-cycle", twoCycle, 0.75, 0.5, 0.375},
      {"a damped swing", damped, 0.5, 0.9 / 1.9, 0.5 / 1.9},
      {"a growing swing", growing, 0.75, 1.02 / 2.02, 0.75 / 2.02},
  };
  for (const Row& r : rows) {
    const MappedRun m = runMapped(r.g, r.g, r.start, r.start, 40);
    EXPECT_TRUE(m.closed && m.mixed) << r.what;
    EXPECT_EQ(m.stall, LlpStallRule::kMinSolves) << r.what;
    EXPECT_NEAR(m.lag, r.lag, 1.0E-9 * r.lag) << r.what;
    EXPECT_NEAR(m.y2, r.answer, 1.0E-12) << r.what;
  }
}

TEST(LateralSoilIteration, MixingShortOfItsFixedPointStandsAtItsNearestSolveClosedAtTolpil) {
  // A slow fall under noise of about TOLPIL: mixed from its stall, its
  // corrections come below TOLPIL now and then but never so far below that
  // they bound its distance from the fixed point (32 times the correction)
  // below TOLPIL, and at the last solve allowed (45) the correction is
  // above TOLPIL. The iteration goes back to the point of its mixed solve
  // closed at TOLPIL nearest the fixed point, solves it once more as the
  // last solve allowed and stands there, closed. At a limit of 40 the last
  // solve closed at TOLPIL and stands, as the last solve of a solution does.
  const MappedRun m = runMapped(settlingNoisily, settlingNoisily, 1.0, 0.5, 45);
  EXPECT_TRUE(m.mixed);
  EXPECT_TRUE(m.atNearest);
  EXPECT_TRUE(m.closed);
  EXPECT_EQ(m.solves, 45);
  const MappedRun last = runMapped(settlingNoisily, settlingNoisily, 1.0, 0.5, 40);
  EXPECT_TRUE(last.mixed && last.closed);
  EXPECT_FALSE(last.atNearest);
  EXPECT_EQ(last.solves, 40);
}

TEST(LateralCurveDeflections, TheCurvesReadTheDeflectionRelativeToTheSoil) {
  // The deflection a node is handed and what the soil models' frame makes
  // of it (pyNodeDeflection: its distance from the size of the node's
  // movement): the size of the deflection relative to the soil, whatever
  // the senses, exactly in the plane and to a rounding across two planes.
  // Rows: the deflections y, z (z ignored in the plane) and the movement
  // smy, smz of node 2, and the value handed.
  resetRunState();
  const int tip = LLPHEAD + 2;
  struct Row {
    const char* what;
    bool plane, user;
    int nj2pt;
    double y, z, smy, smz;
    double handed;
  };
  const Row rows[] = {
      {"plane, soil along +y, the pile behind it", true, false, 2, 0.25, 0.0, 1.0, 0.0, 0.25},
      {"plane, soil along +y, the pile against it", true, false, 2, -0.5, 0.0, 1.0, 0.0, -0.5},
      {"plane, soil along -y: mirrored", true, false, 2, 0.5, 0.0, -1.0, 0.0, -0.5},
      {"plane, pile moving with soil along -y", true, false, 2, -1.0, 0.0, -1.0, 0.0, 1.0},
      {"plane, no soil movement", true, false, 0, -0.5, 0.0, 0.0, 0.0, -0.5},
      {"plane, user curves under movement", true, true, 2, 0.5, 0.0, -1.0, 0.0, 0.5},
      // 3-D: |sm| + |d - sm|, 0.25 + 1.25 against the movement, 0.75 + 1.25
      // across it.
      {"3-D, against the movement", false, false, 2, -0.6, -0.8, 0.15, 0.2, 1.5},
      {"3-D, across it", false, false, 2, 0.0, 1.0, 0.75, 0.0, 2.0},
      {"3-D, no soil movement: the resultant", false, false, 0, 0.6, -0.8, 0.0, 0.0, 1.0},
      {"3-D, user curves: the resultant", false, true, 2, 0.6, -0.8, 0.15, 0.2, 1.0},
  };
  for (const Row& r : rows) {
    NJ2PT = r.nj2pt;
    KPYGEN = 0;
    NodeArray y{}, z{};
    LlpPy py{};
    const int p = LLPHEAD + 1;
    y[p] = r.y;
    z[p] = r.z;
    py.SMY[p] = r.smy;
    py.SMZ[p] = r.smz;
    const NodeArray& d = llpCurveDeflections(y, r.plane ? nullptr : &z, py, r.user, tip);
    EXPECT_EQ(d[p], r.handed) << r.what;
    // Where the plane hands y as it is, it hands y itself.
    if (r.plane) {
      EXPECT_EQ(&d == &y, r.handed == r.y) << r.what;
    }
    if (r.user || r.nj2pt == 0) continue;
    PyNode nd;
    nd.k = 2;
    pySoilMovement(nd, py.SMY, py.SMZ);
    const double relative = std::hypot(r.y - r.smy, (r.plane ? 0.0 : r.z) - r.smz);
    EXPECT_NEAR(pyNodeDeflection(nd, d), relative, r.plane ? 0.0 : 1.0E-15) << r.what;
  }
}

}  // namespace
