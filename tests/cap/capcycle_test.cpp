// The rigid caps' rules for a load step whose Newton corrections stop
// falling or run away: the turn of a correction back over the one before
// it, the damping it switches on (turns running where they are not the
// piles' noise: two with the piles closed to the finest, six above the
// noise), watched without damping where it is not armed, the acceptance at
// the iteration limit of corrections within the piles' noise, and of a
// damped step's wander twice as far, the best iterate within the piles'
// noise or their measured resolution where a step's failure would end the
// case, the runaway correction and its line search's descent test; then
// decks whose steps cycle, wander or run away and solve only with those:
// two battered rows near the group's axial capacity (the whole load in one
// step, 0.87 and 0.95 of it in steps of 0.01, 0.88 in steps of 0.01 with
// the piles closed finely, as a plane and as a three-dimensional group), the
// plane example's combination in steps of 2E-3 with its piles closed to
// 6E-7 in, and a single pile carried by moving soft clay under a free
// three-dimensional cap in steps of a quarter of the load.
#include "cap/capcycle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cap/movingclay.h"
#include "support/example_deck.h"
#include "support/space_run.h"
#include "support/textfile.h"

using namespace korva;
using korva::testing::editDeck;
using korva::testing::exampleDeck;
using korva::testing::readText;
using korvatest::capU;
using korvatest::count;
using korvatest::planeCapDisplacements;
using korvatest::runDeckText;

namespace {

// Rows: two corrections as they move the farthest head, the later first; a
// turn back is a cycle of two.
TEST(CapCycleTurn, ACorrectionThatReturnsNearlyWhereTheOneBeforeStartedTurnsBack) {
  struct Row {
    const char* what;
    HeadMove d, p;
    bool turns;
  } rows[] = {
      {"exact reversal", {-1.0, 2.0, -3.0}, {1.0, -2.0, 3.0}, true},
      {"returns within 4.9 % of its length", {-0.951, 0.0, 0.0}, {1.0, 0.0, 0.0}, true},
      {"returns within 5.1 % of its length", {-0.949, 0.0, 0.0}, {1.0, 0.0, 0.0}, false},
      {"longer than the one before, within 4.9 %", {-1.049, 0.0, 0.0}, {1.0, 0.0, 0.0}, true},
      {"a sideways miss of 4.9 % of the length", {-1.0, 0.049, 0.0}, {1.0, 0.0, 0.0}, true},
      {"a sideways miss of 5.1 % of the length", {-1.0, 0.051, 0.0}, {1.0, 0.0, 0.0}, false},
      {"the same direction", {1.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, false},
      {"at right angles", {0.0, 1.0, 0.0}, {1.0, 0.0, 0.0}, false},
      {"the first correction of a step (nothing before)", {1.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, false},
      {"no correction at all", {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, false},
  };
  for (const Row& r : rows) {
    const HeadMove d[2] = {r.d, r.p};
    EXPECT_EQ(cycleCloses(d, 2), r.turns) << r.what;
  }
}

// Rows: the corrections so far, the latest first, and whether they close a
// cycle (the iterates back within 5 % of the longest correction of where
// they were some corrections before).
TEST(CapCycleTurn, CorrectionsThatReturnToAnEarlierIterateCloseACycle) {
  constexpr double a = 1.0;
  const HeadMove u{a, 0, 0}, v{0, a, 0}, w{-a, -a, 0};
  struct Row {
    const char* what;
    std::vector<HeadMove> d;
    bool closes;
  } rows[] = {
      {"two states", {u, {-a, 0, 0}}, true},
      {"three states", {w, v, u}, true},
      {"three states, the cycle entered at its second", {u, w, v, u}, true},
      {"eight states: back where they started eight corrections before",
       {{-7 * a, 0, 0}, u, u, u, u, u, u, u},
       true},
      {"three states missing by 6 % of the longest", {{-a, -a + 0.06 * 1.4142, 0}, v, u}, false},
      {"a fall in one direction", {{a / 8, 0, 0}, {a / 4, 0, 0}, {a / 2, 0, 0}, u}, false},
      {"an oscillation falling by a tenth",
       {{0.729 * a, 0, 0}, {-0.81 * a, 0, 0}, {0.9 * a, 0, 0}, {-a, 0, 0}},
       false},
      {"one correction", {u}, false},
      {"no movement at all", {{0, 0, 0}, {0, 0, 0}}, false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(cycleCloses(r.d.data(), static_cast<int>(r.d.size())), r.closes) << r.what;
}

// Rows: two corrections as they move the farthest head, the later first; a
// swing back reverses the one before, reaching at least 95 % as far, off its
// line by no more than 5 % of its own length.
TEST(CapCycleTurn, ACorrectionThatSwingsBackAtLeastAsFarAsTheOneBeforeStartedSwings) {
  const double edge = 1.0 - CapCycleDamping::kReturn;  // as the rule forms it
  struct Row {
    const char* what;
    HeadMove d, p;
    bool swings;
  } rows[] = {
      {"an exact reversal", {-1.0, 2.0, -3.0}, {1.0, -2.0, 3.0}, true},
      {"a reversal 8 % longer (a growing cycle)", {0.0, -1.08, 0.0}, {0.0, 1.0, 0.0}, true},
      {"twice as long (Newton on a cube root)", {0.0, 2.0, 0.0}, {0.0, -1.0, 0.0}, true},
      {"at 95 % of it", {-edge, 0.0, 0.0}, {1.0, 0.0, 0.0}, true},
      {"a round-off short of 95 %", {-std::nextafter(edge, 0.0), 0.0, 0.0}, {1.0, 0.0, 0.0}, false},
      {"a reversal that falls by half", {-0.5, 0.0, 0.0}, {1.0, 0.0, 0.0}, false},
      {"a sideways miss of 4.9 % of its length", {-2.0, 0.098, 0.0}, {1.0, 0.0, 0.0}, true},
      {"a sideways miss of 5.1 % of its length", {-2.0, 0.102, 0.0}, {1.0, 0.0, 0.0}, false},
      {"a twist swinging a translation back",
       {0.0, 0.0, 0.0, 0.0, 0.0, -1.0},
       {0.0, 1.0, 0.0, 0.0, 0.0, 0.0},
       false},
      {"the same direction", {1.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, false},
      {"at right angles", {0.0, 1.0, 0.0}, {1.0, 0.0, 0.0}, false},
      {"the first correction of a step (nothing before)", {1.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, false},
      {"no correction at all", {0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, false},
  };
  for (const Row& r : rows) EXPECT_EQ(swingsBack(r.d, r.p), r.swings) << r.what;
}

// Rows: a three-dimensional correction of one component (translations along
// X, Y, Z, rotations about X, Y, Z), and the head movement it is measured by
// with the farthest head 36 from the origin: a rotation moves it by its lever
// arm. The plane's rotation likewise.
// A step solved again counts as a swing an alternation no shorter than
// kSlowAlternation of the correction before, along its line reversed.
TEST(CapCycleTurn, AnAlternationNoShorterThanFourFifthsOfTheOneBeforeAlternates) {
  const double a = CapCycleDamping::kSlowAlternation;
  const HeadMove before{0.0, 1.0E-3, 0.0, 0.0, 0.0, 0.0};
  struct Row {
    const char* what;
    HeadMove latest;
    bool alternates;
  } rows[] = {
      {"four fifths, reversed", {0.0, -a * 1.0E-3, 0.0, 0.0, 0.0, 0.0}, true},
      {"a part in 1E12 shorter", {0.0, -a * 1.0E-3 * (1.0 - 1.0E-12), 0.0, 0.0, 0.0, 0.0}, false},
      {"longer", {0.0, -2.0E-3, 0.0, 0.0, 0.0, 0.0}, true},
      {"the same way", {0.0, 0.9E-3, 0.0, 0.0, 0.0, 0.0}, false},
      {"off the line by 10 % of itself", {0.09E-3, -0.9E-3, 0.0, 0.0, 0.0, 0.0}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(alternates(row.latest, before, a), row.alternates);
  }
  EXPECT_FALSE(alternates(before, HeadMove{}, a)) << "nothing before";
}

TEST(HeadMove, RotationsMoveTheFarthestHeadByTheirLeverArm) {
  constexpr double kLarm = 36.0;
  for (int k = 0; k < 6; ++k) {
    Vec6 du{};
    du[k] = 2.0;
    HeadMove expected{};
    expected[k] = k < 3 ? 2.0 : 2.0 * kLarm;
    EXPECT_EQ(headMove(du, kLarm), expected) << "component " << k + 1;
  }
  EXPECT_EQ(headMove(Vec3{1.0, -2.0, 0.5}, kLarm), (HeadMove{1.0, -2.0, 0.5 * kLarm, 0, 0, 0}));
}

// n corrections that run through the states of a cycle over and over, from
// its first, then the corrections after.
std::vector<Vec3> cycling(const std::vector<Vec3>& states, int n,
                          const std::vector<Vec3>& after = {}) {
  std::vector<Vec3> d;
  for (int i = 0; i < n; ++i) d.push_back(states[static_cast<std::size_t>(i) % states.size()]);
  d.insert(d.end(), after.begin(), after.end());
  return d;
}

// Rows: a step's corrections, iteration by iteration from the first, with
// whether the piles close to the finest in each, and the fraction the cap
// takes of each. TOLPIL 1E-5, the farthest head 36 from the origin: the
// noise reach is 1E-4 of head movement.
TEST(CapCycleDamping, TurnsRunningThatAreNoNoiseHalveTheCorrectionsFromThere) {
  constexpr double kTolpil = 1.0E-5, kLarm = 36.0;
  constexpr double a = 1.0E-3;          // beyond the noise reach
  constexpr double n = 5.0E-5;          // within it
  constexpr double r = 10.0 * kTolpil;  // at it
  constexpr double t = 1.0E-5;          // a rotation moving the farthest head by 3.6E-4
  const std::vector<bool> coarse(10, false), fine(10, true);
  const std::vector<bool> fineFrom3{false, false, true, true, true, true};
  struct Row {
    const char* what;
    std::vector<Vec3> du;
    std::vector<bool> fine;
    std::vector<double> relax;
  } rows[] = {
      {"a cycle beyond the noise, piles at TOLPIL: halved at the sixth turn running, and at each "
       "further",
       cycling({{a, 0, 0}, {-a, 0, 0}}, 9),
       coarse,
       {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.5, 0.25}},
      {"five turns running beyond the noise, then a fall: a bounce the step leaves, undamped",
       cycling({{a, 0, 0}, {-a, 0, 0}}, 7, {{a / 4, 0, 0}, {-a / 16, 0, 0}}),
       coarse,
       {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}},
      {"the same cycle with the piles closed to the finest: halved at the second turn running",
       cycling({{a, 0, 0}, {-a, 0, 0}}, 5),
       fine,
       {1.0, 1.0, 1.0, 0.5, 0.25}},
      {"a cycle of three states beyond the noise: halved from its sixth turn",
       cycling({{a, 0, 0}, {0, a, 0}, {-a, -a, 0}}, 9),
       coarse,
       {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.5, 0.25}},
      {"a cycle within the noise while the piles close at TOLPIL: their noise, not damped",
       cycling({{n, 0, 0}, {-n, 0, 0}}, 8),
       coarse,
       {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}},
      {"within the noise, damped once the piles close to the finest",
       cycling({{n, 0, 0}, {-n, 0, 0}}, 5),
       fineFrom3,
       {1.0, 1.0, 1.0, 0.5, 0.25}},
      {"at the noise reach exactly: not beyond it",
       cycling({{0, r, 0}, {0, -r, 0}}, 8),
       coarse,
       {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}},
      {"a rotation alone, beyond the noise by what it moves the farthest head",
       cycling({{0, 0, t}, {0, 0, -t}}, 8),
       coarse,
       {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.5}},
      {"the second iteration never turns: the third is the first turn",
       cycling({{a, 0, 0}, {-a, 0, 0}}, 3),
       fine,
       {1.0, 1.0, 1.0}},
      {"turns that do not run: a fall between them",
       cycling({{a, 0, 0}, {-a, 0, 0}}, 3, {{a / 4, 0, 0}, {-a / 4, 0, 0}, {a / 8, 0, 0}}),
       fine,
       {1.0, 1.0, 1.0, 1.0, 1.0, 1.0}},
      {"a fall that alternates by halves converges undamped",
       {{a, 0, 0}, {-a / 2, 0, 0}, {a / 4, 0, 0}, {-a / 8, 0, 0}, {a / 16, 0, 0}},
       fine,
       {1.0, 1.0, 1.0, 1.0, 1.0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CapCycleDamping d;
    d.relax = 0.125;  // a step before this one was damped
    d.turns = 7;
    d.startStep();
    for (std::size_t i = 0; i < row.du.size(); ++i)
      EXPECT_EQ(d.next(row.du[i], kLarm, static_cast<int>(i) + 1, row.fine[i], kTolpil),
                row.relax[i])
          << "iteration " << i + 1;
  }
}

// Rows: three-dimensional corrections (translations along X, Y, Z,
// rotations about X, Y, Z), iteration by iteration, the piles at TOLPIL
// 1E-5 and the farthest head 36 from the origin (noise reach 1E-4 of head
// movement); whether the damping is armed; the fraction the cap takes of
// each, and whether a cycle was seen by the last. Not armed, the damping
// watches the same turns and takes every correction whole.
TEST(CapCycleDamping, ThreeDimensionalCorrectionsTurnAsThePlaneOnesAndAreDampedOnlyWhereArmed) {
  constexpr double kTolpil = 1.0E-5, kLarm = 36.0;
  constexpr double a = 1.0E-3;  // beyond the noise reach
  constexpr double n = 5.0E-5;  // within it
  constexpr double t = 1.0E-5;  // a rotation moving the farthest head by 3.6E-4
  auto cycle = [](const Vec6& u, int k) {
    std::vector<Vec6> d;
    for (int i = 0; i < k; ++i) {
      Vec6 v = u;
      if (i % 2 == 1)
        for (double& x : v) x = -x;
      d.push_back(v);
    }
    return d;
  };
  const std::vector<double> halved{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.5, 0.25};
  const std::vector<double> whole(9, 1.0);
  struct Row {
    const char* what;
    std::vector<Vec6> du;
    bool armed;
    std::vector<double> relax;
    bool seen;
  } rows[] = {
      {"a cycle along Z, armed: halved at the sixth turn running", cycle({0, 0, a, 0, 0, 0}, 9),
       true, halved, true},
      {"the same, not armed: whole, the cycle seen", cycle({0, 0, a, 0, 0, 0}, 9), false, whole,
       true},
      {"a twist alone, beyond the noise by what it moves the farthest head",
       cycle({0, 0, 0, t, 0, 0}, 9), true, halved, true},
      {"a rotation about Y with a translation along Z, not armed", cycle({0, 0, a, 0, t, 0}, 9),
       false, whole, true},
      {"five turns running: no cycle seen", cycle({0, a, 0, 0, 0, 0}, 7), false,
       std::vector<double>(7, 1.0), false},
      {"a cycle within the noise: not seen", cycle({0, n, 0, 0, 0, 0}, 9), false, whole, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CapCycleDamping d;
    d.seen = true;  // an attempt before this one saw a cycle
    d.startStep(row.armed);
    for (std::size_t i = 0; i < row.du.size(); ++i)
      EXPECT_EQ(d.next(row.du[i], kLarm, static_cast<int>(i) + 1, false, kTolpil), row.relax[i])
          << "iteration " << i + 1;
    EXPECT_EQ(d.seen, row.seen);
  }
}

// Rows: a step's corrections along Y (in), iteration by iteration from the
// first, the piles at TOLPIL 1E-6 and a single pile at the origin (the
// rotations move no head); the fraction the cap takes of each where the step
// is solved again, and where the damping armed in a first attempt counts as
// ever (the plane cap's first attempt). The data of a pile carried 0.05 in by
// soft clay in one step: six turns of a cycle about 0.05 in, then a fall in
// one sense, which the first attempt's count reads as seven more turns.
TEST(CapCycleDamping, AStepSolvedAgainJudgesItsTurnsAmongTheCorrectionsAtThePresentFraction) {
  constexpr double kTolpil = 1.0E-6, kLarm = 0.0;
  auto y = [](std::vector<double> v) {
    std::vector<Vec3> d;
    for (double x : v) d.push_back({0.0, x, 0.0});
    return d;
  };
  const std::vector<double> cycle{0.1259, -0.1539, 0.1614, -0.1661,
                                  0.1693, -0.1710, 0.1722, -0.1739};
  std::vector<double> fall = cycle;
  for (double x : {-2.0E-3, -8.3E-4, -5.7E-4, -4.7E-4, -4.3E-4, -4.2E-4, -4.1E-4, -4.0E-4})
    fall.push_back(x);
  // A cycle that grows by 8 % a turn, then, damped, a two-state cycle that
  // holds.
  std::vector<double> grows;
  for (int k = 0; k < 8; ++k) grows.push_back((k % 2 ? -2.5E-3 : 2.5E-3) * std::pow(1.08, k));
  std::vector<double> holds = grows;
  for (int k = 0; k < 6; ++k) holds.push_back(k % 2 ? -5.0E-5 : 5.0E-5);
  // An alternation that shrinks 7 % a turn (of the lengths of two rows of
  // two piles in moving clay, 5E-4 in).
  std::vector<double> shrinks;
  for (int k = 0; k < 10; ++k) shrinks.push_back((k % 2 ? -5.0E-4 : 5.0E-4) * std::pow(0.93, k));
  const double h = 0.5, q = 0.25, e = 0.125;
  struct Row {
    const char* what;
    std::vector<double> du;
    bool again;
    std::vector<double> relax;
    bool seen;
    bool alternating = false;  // solved once more, slow alternations counted as swings
    bool alternated = false;
  } rows[] = {
      {"solved again: halved at the sixth turn, the fall then taken at half",
       fall,
       true,
       {1, 1, 1, 1, 1, 1, 1, h, h, h, h, h, h, h, h, h},
       true,
       false,
       true},
      {"a first attempt: the fall with the cycle before it reads as turns to 1/128",
       fall,
       false,
       {1, 1, 1, 1, 1, 1, 1, h, q, e, e / 2, e / 4, e / 8, e / 16, e / 16, e / 16},
       true},
      {"solved again: a growing cycle halved at its sixth swing",
       grows,
       true,
       {1, 1, 1, 1, 1, 1, 1, h},
       true,
       false,
       true},
      {"a first attempt: a growing cycle never closes, seen but not damped",
       grows,
       false,
       {1, 1, 1, 1, 1, 1, 1, 1},
       true},
      {"solved again: a cycle among the damped corrections halves at every other",
       holds,
       true,
       {1, 1, 1, 1, 1, 1, 1, h, h, q, q, e, e, e / 2},
       true,
       false,
       true},
      {"solved again: an alternation shrinking 7 % a turn is seen as such, no swing", shrinks, true,
       std::vector<double>(10, 1.0), false, false, true},
      {"solved once more counting such alternations: halved at the sixth",
       shrinks,
       true,
       {1, 1, 1, 1, 1, 1, 1, h, h, q},
       true,
       true,
       true},
      {"a first attempt: such an alternation is nothing", shrinks, false,
       std::vector<double>(10, 1.0), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CapCycleDamping d;
    d.startStep(true, row.again, row.alternating);
    const std::vector<Vec3> du = y(row.du);
    ASSERT_EQ(du.size(), row.relax.size());
    for (std::size_t i = 0; i < du.size(); ++i)
      EXPECT_EQ(d.next(du[i], kLarm, static_cast<int>(i) + 1, false, kTolpil), row.relax[i])
          << "iteration " << i + 1;
    EXPECT_EQ(d.seen, row.seen);
    EXPECT_EQ(d.alternated, row.alternated);
  }
}

// Rows: the head movement of a step's last Newton correction, whole (in),
// and the fraction of the plane cap's difference steps (1E-5 in) that a step
// solved again differences its tangent over, at TOLPIL 1E-10 (noise reach
// 1E-9 in) and 1E-6 (1E-5 in, the difference step itself).
// An undamped attempt (the three-dimensional cap's first) confirms its
// cycle where ten turns running hold their amplitude within two percent:
// corrections along Y of the given lengths, alternating in sign, from the
// first iteration; the iteration at which the cycle is confirmed (0: never
// in these corrections).
TEST(CapCycleDamping, AnUndampedCycleIsConfirmedWhereTenTurnsHoldTheirAmplitude) {
  constexpr double kLarm = 0.0;
  auto lengths = [](int n, double first, double ratio) {
    std::vector<double> v;
    for (int k = 0; k < n; ++k) v.push_back(first * std::pow(ratio, k));
    return v;
  };
  const std::vector<double> held(20, 0.94);
  std::vector<double> atBand(20, 1.0), beyondBand(30, 1.0), broken = held;
  atBand[11] = 1.02;  // the eleven lengths of the turns ending at iteration 12
  beyondBand[11] = std::nextafter(1.02, 2.0);
  broken[7] = 0.5;  // a correction that turns nothing back: the count starts again
  struct Row {
    const char* what;
    std::vector<double> length;
    bool armed;
    double tolpil;
    int confirmed;
  } rows[] = {
      {"held: the tenth turn (from the third iteration) confirms", held, false, 1.0E-6, 12},
      {"the lengths at the band's edge", atBand, false, 1.0E-6, 12},
      {"one rounding beyond: confirmed once that length has left the ten turns", beyondBand, false,
       1.0E-6, 23},
      {"a turn missing starts the count again", broken, false, 1.0E-6, 19},
      {"falling 1.3 % a turn, as a cycle that leaves by itself", lengths(30, 2.9E-4, 0.987), false,
       1.0E-8, 0},
      {"within the piles' noise", held, false, 0.1, 0},
      {"armed: damped, not confirmed", held, true, 1.0E-6, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CapCycleDamping d;
    d.startStep(row.armed, false);
    int confirmed = 0;
    for (std::size_t i = 0; i < row.length.size() && confirmed == 0; ++i) {
      const Vec6 du{0.0, i % 2 ? -row.length[i] : row.length[i], 0.0, 0.0, 0.0, 0.0};
      d.next(du, kLarm, static_cast<int>(i) + 1, false, row.tolpil);
      if (d.confirmed) {
        confirmed = static_cast<int>(i) + 1;
        EXPECT_TRUE(d.seen);
      }
    }
    EXPECT_EQ(confirmed, row.confirmed);
  }
}

TEST(CapCycleTangent, AStepSolvedAgainDifferencesOverItsDampedCorrections) {
  constexpr double kH = 1.0E-5;
  struct Row {
    const char* what;
    double move, tolpil, scale;
  } rows[] = {
      {"a correction beyond the difference step: the step itself", 2.5E-4, 1.0E-10, 1.0},
      {"at the difference step", kH, 1.0E-10, 1.0},
      {"the cusp's cycle: half the difference step", 5.0E-6, 1.0E-10, 0.5},
      {"a hundredth of it", 1.0E-7, 1.0E-10, 0.01},
      {"at the noise reach", 1.0E-9, 1.0E-10, 1.0E-4},
      {"within the noise: the noise reach", 1.0E-12, 1.0E-10, 1.0E-4},
      {"no correction: the noise reach", 0.0, 1.0E-10, 1.0E-4},
      {"a noise reach at the difference step: never below it", 5.0E-6, 1.0E-6, 1.0},
      {"a noise reach beyond it: never above it", 5.0E-6, 1.0E-5, 1.0},
  };
  for (const Row& r : rows)
    EXPECT_NEAR(tangentStepScale(r.move, kH, r.tolpil), r.scale, 1.0E-12 * r.scale) << r.what;
}

// The closure of a step at its iteration limit: whether its piles close to
// the finest, its increments so far, the head movements of its last two.
CapStepClosure closureAtTheLimit(bool fine, int increments, double last, double before) {
  CapStepClosure c;
  c.fine = fine;
  c.increments = increments;
  c.last = last;
  c.before = before;
  return c;
}

// Rows: the closure of a step at its iteration limit (whether the piles close
// to the finest, the increments so far, the head movements of the last two)
// and the cap's movement under the whole load so far. TOLPIL 1E-5, TOLCAP
// 1E-5: the noise reach is 1E-4, and TOLCAP of a whole movement of 10 is
// the same.
TEST(CapCycleAcceptance, AtTheLimitTheLastTwoCorrectionsMustLieWithinThePilesNoise) {
  constexpr double kTolpil = 1.0E-5, kTolcap = 1.0E-5;
  struct Row {
    const char* what;
    bool fine;
    int increments;
    double last, before, whole;
    bool accepted;
  } rows[] = {
      {"both at the noise reach", true, 40, 10.0 * kTolpil, 10.0 * kTolpil, 1.0, true},
      {"both well within it", true, 40, 2.0E-6, 3.0E-6, 1.0, true},
      {"the last just beyond it", true, 40, 1.05E-4, 5.0E-5, 1.0, false},
      {"the one before just beyond it", true, 40, 5.0E-5, 1.05E-4, 1.0, false},
      {"within TOLPIL itself is not needed: 5 TOLPIL", true, 40, 5.0E-5, 5.0E-5, 1.0, true},
      {"the piles at TOLPIL, never closed finely: the same reach", false, 40, 1.0E-6, 1.0E-6, 1.0,
       true},
      {"the piles at TOLPIL, the last just beyond it", false, 40, 1.05E-4, 5.0E-5, 1.0, false},
      {"one increment only", true, 1, 1.0E-6, 0.0, 1.0, false},
      {"two increments, the fewest that hold a last two", true, 2, 1.0E-6, 1.0E-6, 1.0, true},
      {"two increments at TOLPIL", false, 2, 1.0E-6, 1.0E-6, 1.0, true},
      {"beyond the noise, within TOLCAP of the whole movement", true, 40, 2.9E-4, 2.9E-4, 30.0,
       true},
      {"beyond both", true, 40, 3.1E-4, 2.9E-4, 30.0, false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(
        lastCorrectionsWithinPileNoise(closureAtTheLimit(r.fine, r.increments, r.last, r.before),
                                       kTolpil, kTolcap, r.whole),
        r.accepted)
        << r.what;
}

// Rows: the closure of a step at its iteration limit, the damping's
// fraction and the cap's movement under the whole load so far. TOLPIL
// 1E-5, TOLCAP 1E-5: the noise reach is 1E-4, doubled to 2E-4 for a damped
// step; the wander seen: corrections of 1.0 to 1.4E-4 after a halving.
TEST(CapDampedWander, AtTheLimitADampedStepsLastCorrectionsMayReachTwiceThePilesNoise) {
  constexpr double kTolpil = 1.0E-5, kTolcap = 1.0E-5;
  struct Row {
    const char* what;
    bool fine;
    int increments;
    double last, before, relax, whole;
    bool accepted;
  } rows[] = {
      {"the wander seen", true, 100, 1.4E-4, 1.0E-4, 0.5, 1.0, true},
      {"the same, never damped", true, 100, 1.4E-4, 1.0E-4, 1.0, 1.0, false},
      {"both at twice the reach", true, 100, 2.0 * (10.0 * kTolpil), 2.0 * (10.0 * kTolpil), 0.5,
       1.0, true},
      {"the last just beyond twice the reach", true, 100, 2.05E-4, 1.0E-4, 0.5, 1.0, false},
      {"the one before just beyond it", true, 100, 1.0E-4, 2.05E-4, 0.5, 1.0, false},
      {"damped further: the reach stays doubled", true, 100, 2.05E-4, 1.0E-4, 0.125, 1.0, false},
      {"the piles at TOLPIL, never closed finely: the same reach", false, 100, 1.0E-6, 1.0E-6, 0.5,
       1.0, true},
      {"the piles at TOLPIL, just beyond twice the reach", false, 100, 2.05E-4, 1.0E-4, 0.5, 1.0,
       false},
      {"one increment only", true, 1, 1.0E-6, 0.0, 0.5, 1.0, false},
      {"two increments, the fewest that hold a last two", false, 2, 1.9E-4, 1.0E-6, 0.5, 1.0, true},
      {"within twice TOLCAP of the whole movement", true, 100, 5.9E-4, 5.9E-4, 0.5, 30.0, true},
      {"beyond it", true, 100, 6.1E-4, 5.9E-4, 0.5, 30.0, false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(dampedWanderWithinPileNoise(closureAtTheLimit(r.fine, r.increments, r.last, r.before),
                                          r.relax, kTolpil, kTolcap, r.whole),
              r.accepted)
        << r.what;
}

// Rows: the least head movement of the Newton corrections of a step at its
// iteration limit (from its second iteration on) and the cap's movement
// under the whole load so far. TOLPIL 1E-5, TOLCAP 1E-5: twice the noise
// reach is 2E-4, and twice TOLCAP of a whole movement of 30 is 6E-4. The
// cycle seen: ten corrections of 1.11 to 2.36E-4 in with the piles at
// TOLPIL, near the group's axial capacity.
TEST(CapBestIterate, AtTheLimitTheStepStandsAtItsBestIterateWithinTwiceThePilesNoise) {
  constexpr double kTolpil = 1.0E-5, kTolcap = 1.0E-5;
  struct Row {
    const char* what;
    double best, whole;
    bool stands;
  } rows[] = {
      {"the ten-correction cycle seen", 1.113E-4, 0.82, true},
      {"at twice the noise reach", 2.0 * (10.0 * kTolpil), 0.82, true},
      {"a round-off beyond it", std::nextafter(2.0 * (10.0 * kTolpil), 1.0), 0.82, false},
      {"just beyond it", 2.05E-4, 0.82, false},
      {"beyond the noise, within twice TOLCAP of the whole movement", 5.9E-4, 30.0, true},
      {"beyond both", 6.1E-4, 30.0, false},
      {"no iterate judged (one iteration)", HUGE_VAL, 0.82, false},
      {"not a number", std::nan(""), 0.82, false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(bestIterateWithinPileNoise(r.best, kTolpil, kTolcap, r.whole), r.stands) << r.what;
}

// Rows: the least head movement of the Newton corrections of a step at its
// iteration limit, the resolution of the pile solutions measured at that
// iterate and the cap's movement under the whole load so far. TOLPIL 1E-8,
// TOLCAP 1E-6 and a whole movement of 0.5 in: the noise reach is 5E-7 (TOLCAP
// of the whole movement, above ten TOLPIL), doubled to 1E-6. The wander
// seen: battered rows near the group's axial capacity, the plane cap's
// corrections at 3.9 to 6.5E-6 in where its tangent resolved 4.8E-6 in.
TEST(CapBestIterate, AtTheLimitTheStepStandsWithinTwiceThePilesResolutionWhereItExceedsTheNoise) {
  constexpr double kTolpil = 1.0E-8, kTolcap = 1.0E-6, kWhole = 0.5;
  const double twice = 2.0 * 4.8E-6;
  struct Row {
    const char* what;
    double best, resolution;
    bool stands;
  } rows[] = {
      {"the wander seen", 3.94E-6, 4.8E-6, true},
      {"at twice the resolution", twice, 4.8E-6, true},
      {"a round-off beyond it", std::nextafter(twice, 1.0), 4.8E-6, false},
      {"just beyond it", 9.7E-6, 4.8E-6, false},
      {"a resolution below the noise: the noise reach serves", 9.9E-7, 1.0E-7, true},
      {"beyond twice the noise reach, the resolution below it", 1.1E-6, 1.0E-7, false},
      {"nothing measured: the noise reach alone", 9.9E-7, 0.0, true},
      {"nothing measured, beyond the noise", 1.1E-6, 0.0, false},
      {"a resolution that is not a number: the noise reach alone", 9.9E-7, std::nan(""), true},
      {"an infinite resolution (a tangent near singular): the noise reach alone", 1.1E-6, HUGE_VAL,
       false},
      {"no iterate judged (one iteration)", HUGE_VAL, 4.8E-6, false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(bestIterateWithinPileResolution(r.best, r.resolution, kTolpil, kTolcap, kWhole),
              r.stands)
        << r.what;
}

// Rows: the closure of a step (its increments so far, the head movements of
// the last two) and whether its corrections have stopped falling, from which
// the piles' resolution is measured where the step's failure would end the
// stepping: the last no smaller than half the one before.
TEST(CapPileResolution, IsMeasuredFromWhereTheCorrectionsStopFalling) {
  struct Row {
    const char* what;
    int increments;
    double last, before;
    bool stopped;
  } rows[] = {
      {"a Newton fall, each a tenth of the one before", 5, 1.0E-6, 1.0E-5, false},
      {"the last half the one before", 5, 0.5E-5, 1.0E-5, true},
      {"the last a round-off below half", 5, std::nextafter(0.5E-5, 0.0), 1.0E-5, false},
      {"a creep, each 1.5 % below the one before", 90, 5.139E-7, 5.217E-7, true},
      {"a wander, the last above the one before", 90, 6.5E-6, 6.1E-6, true},
      {"two increments, the fewest that hold a last two", 2, 0.5E-5, 1.0E-5, true},
      {"one increment only", 1, 1.0E-6, 0.0, false},
      {"not a number", 5, std::nan(""), 1.0E-5, true},
  };
  for (const Row& r : rows)
    EXPECT_EQ(correctionsStoppedFalling(closureAtTheLimit(false, r.increments, r.last, r.before)),
              r.stopped)
        << r.what;
}

// The best iterate of a step keeps the least head movement of its Newton
// corrections, with the resolution measured there and its iteration; a tie
// or a number that is not one keeps the earlier.
TEST(CapBestIterate, KeepsTheIterateOfTheLeastCorrection) {
  CapBestIterate b;
  EXPECT_TRUE(b.keep(3.0E-6, 1.0E-6, 2));
  EXPECT_FALSE(b.keep(4.0E-6, 9.0E-6, 3));
  EXPECT_TRUE(b.keep(2.0E-6, 2.0E-6, 4));
  EXPECT_FALSE(b.keep(2.0E-6, 5.0E-6, 5));
  EXPECT_FALSE(b.keep(std::nan(""), 5.0E-6, 6));
  EXPECT_EQ(b.move, 2.0E-6);
  EXPECT_EQ(b.resolution, 2.0E-6);
  EXPECT_EQ(b.iteration, 4);
}

// Rows: a step at its iteration limit (the head movements of its last two
// corrections, the damping's fraction, its best iterate's correction and
// the resolution measured there) and whether its failure would end the
// stepping; what it stands at. TOLPIL 1E-8, TOLCAP 1E-6, a whole movement
// of 0.5 in: the noise reach 5E-7, twice that 1E-6.
TEST(CapLimitStand, TheBestIterateServesOnlyWhereTheStepsFailureWouldEndTheStepping) {
  constexpr double kTolpil = 1.0E-8, kTolcap = 1.0E-6, kWhole = 0.5;
  struct Row {
    const char* what;
    double last, before, relax, best, resolution;
    bool lastChance;
    LimitStand at;
  } rows[] = {
      {"the last two within the noise", 4.0E-7, 5.0E-7, 1.0, 4.0E-7, 0.0, false,
       LimitStand::LastIterate},
      {"a damped wander within twice the noise", 9.0E-7, 6.0E-7, 0.5, 6.0E-7, 0.0, false,
       LimitStand::LastIterate},
      {"the last within the noise, the best at a last chance", 4.0E-7, 5.0E-7, 1.0, 1.0E-7, 0.0,
       true, LimitStand::LastIterate},
      {"the best within twice the noise, the step halved", 3.0E-6, 2.0E-6, 1.0, 9.0E-7, 0.0, false,
       LimitStand::Fails},
      {"the best within twice the noise, at a last chance", 3.0E-6, 2.0E-6, 1.0, 9.0E-7, 0.0, true,
       LimitStand::BestIterate},
      {"the best within the resolution only, the step halved", 6.5E-6, 6.1E-6, 0.015625, 3.94E-6,
       4.8E-6, false, LimitStand::Fails},
      {"the best within the resolution only, at a last chance", 6.5E-6, 6.1E-6, 0.015625, 3.94E-6,
       4.8E-6, true, LimitStand::Resolution},
      {"beyond twice the resolution, at a last chance", 6.5E-6, 6.1E-6, 0.015625, 3.94E-6, 1.9E-6,
       true, LimitStand::Fails},
  };
  for (const Row& r : rows) {
    CapBestIterate best;
    best.keep(r.best, r.resolution, 7);
    EXPECT_EQ(limitStand(closureAtTheLimit(false, 100, r.last, r.before), r.relax, best, kTolpil,
                         kTolcap, kWhole, r.lastChance),
              r.at)
        << r.what;
  }
}

// Rows: the spread of a tangent over its difference steps and what it moves
// the farthest head through the inverted tangent, each column over its own
// step: a diagonal tangent (force per length, moment per rad) whose inverse
// is known, the farthest head 36 from the origin. Plane: vertical,
// horizontal, rotation; three-dimensional: the same tangent as components
// X, Y and rotation about Z, the other three stiff, which gives the same.
TEST(CapPileResolution, TheSpreadOverAStepMovesTheFarthestHeadThroughTheTangent) {
  constexpr double kv = 2.0E6, kh = 5.0E5, kr = 4.0E10, larm = 36.0;
  constexpr double ht = 1.0E-5, hr = 1.0E-8;
  struct Row {
    const char* what;
    int i, j;  // the spread's one nonzero term, row and column (plane, from 0)
    double spread;
    double resolution;
  } rows[] = {
      {"a straight force sum", 0, 0, 0.0, 0.0},
      {"a vertical kink: the spread over the step against the vertical stiffness", 0, 0, 4.0E5,
       4.0E5 * ht / kv},
      {"a horizontal spread of the vertical column", 1, 0, 1.0E5, 1.0E5 * ht / kh},
      {"a moment spread of the rotation column, carried to the farthest head", 2, 2, 2.0E10,
       2.0E10 * hr / kr * larm},
      {"a moment spread of the horizontal column", 2, 1, 1.0E9, 1.0E9 * ht / kr * larm},
  };
  const int to6[3] = {0, 1, 5};  // plane components among the six
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Mat3 kinv{}, spread{};
    kinv[0][0] = 1.0 / kv;
    kinv[1][1] = 1.0 / kh;
    kinv[2][2] = 1.0 / kr;
    spread[r.i][r.j] = r.spread;
    EXPECT_NEAR(pileResolution(kinv, spread, ht, hr, larm), r.resolution, 1.0E-12 * r.resolution);
    Mat6 kinv6{}, spread6{};
    for (int k = 1; k <= 6; ++k) kinv6[ix6(k, k)] = 1.0E-20;
    for (int k = 0; k < 3; ++k) kinv6[ix6(to6[k] + 1, to6[k] + 1)] = kinv[k][k];
    spread6[ix6(to6[r.i] + 1, to6[r.j] + 1)] = r.spread;
    EXPECT_NEAR(pileResolution(kinv6, spread6, ht, hr, larm), r.resolution, 1.0E-12 * r.resolution);
  }
  // The largest column's movement is the resolution.
  Mat3 kinv{}, spread{};
  kinv[0][0] = 1.0 / kv;
  kinv[1][1] = 1.0 / kh;
  kinv[2][2] = 1.0 / kr;
  spread[0][0] = 4.0E5;
  spread[1][1] = 4.0E5;
  EXPECT_DOUBLE_EQ(pileResolution(kinv, spread, ht, hr, larm), 4.0E5 * ht / kh);
}

// Rows: a Newton correction's head movement, the step's movement so far and
// the last converged step's movement (length). The runaway seen: a first
// correction of 3.15 in after steps of 0.01495 in.
TEST(CapRunaway, ACorrectionOrdersOfMagnitudeBeyondTheStepsAndTheLastStepsMovementRunsAway) {
  struct Row {
    const char* what;
    double move, stepMove, lastMove;
    bool runs;
  } rows[] = {
      {"the runaway seen", 3.15, 0.0, 0.01495, true},
      {"no step converged yet: never", 3.15, 0.0, 0.0, false},
      {"exactly 100 times the last step", 1.5625, 0.0, 0.015625, false},
      {"just beyond 100 times the last step", 1.57, 0.0, 0.015625, true},
      {"near the capacity: ten times the last step", 0.15625, 0.0, 0.015625, false},
      {"within 100 times the step's own movement", 2.0, 0.5, 0.015625, false},
      {"beyond 100 times the step's and the last step's", 60.0, 0.5, 0.015625, true},
      {"a first correction like the last step", 0.0149, 0.0, 0.01495, false},
  };
  for (const Row& r : rows) EXPECT_EQ(runsAway(r.move, r.stepMove, r.lastMove), r.runs) << r.what;
}

// Rows: the residual at a fraction of the correction, the residual at its
// start (force), the fraction and whether every pile closed at the trial
// state; Armijo's condition with kDescent 1E-4.
TEST(CapRunaway, AFractionOfTheCorrectionIsTakenWhereItsResidualFallsEnough) {
  struct Row {
    const char* what;
    double trial, start, lambda;
    bool closed, falls;
  } rows[] = {
      {"falls by 2E-4 of it, whole correction", 99.98, 100.0, 1.0, true, true},
      {"falls by 5E-5 of it, whole correction: not enough", 99.995, 100.0, 1.0, true, false},
      {"the same fall at 1/256 of the correction is enough", 99.999, 100.0, 1.0 / 256.0, true,
       true},
      {"no fall", 100.0, 100.0, 1.0 / 256.0, true, false},
      {"grows forty times (the runaway's first iterate)", 4000.0, 100.0, 1.0, true, false},
      {"not a number", std::nan(""), 100.0, 0.5, true, false},
      {"infinite", HUGE_VAL, 100.0, 0.5, true, false},
      {"a pile without closure at the trial: no fall, however far its residual falls", 1.0, 100.0,
       1.0, false, false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(residualFalls(r.trial, r.start, r.lambda, r.closed), r.falls) << r.what;
}

// Two rows of the plane example's piles battered 10 degrees in opposite
// senses, under 0.96 of a vertical load near the group's axial capacity
// with a horizontal push, the whole load in one step: its iterations
// cycled between two states, corrections of 1.77E-3 in (177 TOLPIL) and
// their reverse, at any closure of the piles, to the iteration limit, and
// the case stopped at 87.50 % of its load; the same load with the piles
// closed at 1E-4 in solved. It solves now, the cap within that answer's
// closure: the two differ by less than 1E-4 in at the farthest head (36 in
// from the origin).
TEST(CapCycleDamping, BatteredRowsNearTheAxialCapacitySolveWithinTheCoarseClosuresAnswer) {
  const std::string deck =
      readText(std::string(KORVA_SOURCE_DIR) + "/tests/cap/decks/battered_rows_plane.dat");
  const auto rep = runDeckText(deck, "battered_rows");
  const auto coarse = runDeckText(editDeck(deck, "1.0E-5 1.0E-5 1.0 0.1", "1.0E-5 1.0E-4 1.0 0.1"),
                                  "battered_rows_coarse");
  for (const auto* r : {&rep, &coarse}) {
    ASSERT_EQ(r->status, 0);
    ASSERT_EQ(count(r->stat, "    1 ANALYSIS COMPLETED"), 1) << r->stat;
  }
  const auto u = planeCapDisplacements(rep.out), c = planeCapDisplacements(coarse.out);
  ASSERT_EQ(u.size(), 1U);
  ASSERT_EQ(c.size(), 1U);
  const double apart =
      std::hypot(u[0][0] - c[0][0], u[0][1] - c[0][1]) + std::fabs(u[0][2] - c[0][2]) * 36.0;
  EXPECT_LE(apart, 1.0E-4);
  EXPECT_GT(u[0][0], 1.3) << "the cap settled under the whole load";
}

// The plane example with its piles closed to 6E-7 in and its combination in
// load steps of 2E-3: the first steps moved the cap sideways by far less
// than the tangent's difference step, and their iterations cycled between
// two states, corrections of some 6.3E-6 in at the farthest head and their
// reverse, just beyond the piles' noise (ten times TOLPIL), to the
// iteration limit; the combination ended "3 NO CONVERGENCE ON PILE CAP"
// (at 1E-3 every case did, at any TOLPIL from 6E-7 down). It solves now
// with the whole load's answer to the printed digits.
TEST(CapCycleDamping, FineStepsCyclingJustBeyondThePilesNoiseSolveWithTheWholeLoadsAnswer) {
  const std::string shipped = "1.0E-5 1.0E-5 1.0 0.1";
  std::string whole = exampleDeck("plane");
  for (int k = 0; k < 3; ++k) whole = editDeck(whole, shipped, "1.0E-5 6.0E-7 1.0 0.1");
  std::string fine = whole;
  const std::size_t last = fine.rfind("1.0E-5 6.0E-7 1.0 0.1");
  ASSERT_NE(last, std::string::npos);
  fine.replace(last, 21, "1.0E-5 6.0E-7 2.0E-3 0.1");
  const auto w = runDeckText(whole, "plane_whole_6e-7");
  const auto f = runDeckText(fine, "plane_fine_6e-7");
  for (const auto* r : {&w, &f}) {
    ASSERT_EQ(r->status, 0);
    ASSERT_EQ(count(r->stat, "    1 ANALYSIS COMPLETED"), 3) << r->stat;
  }
  const auto uw = planeCapDisplacements(w.out), uf = planeCapDisplacements(f.out);
  ASSERT_EQ(uw.size(), 3U);
  ASSERT_EQ(uf.size(), 3U);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(uf[2][k], uw[2][k]) << "component " << k + 1;
}

// The battered rows under 0.87 of the load in steps of 0.01: the step after
// one accepted at its iteration limit took a first correction of 3 in
// (earlier steps moved the cap by 0.015 in), its iterates ran to 310 in,
// past the piles' axial curves, and the case stopped at 97 % of its load.
// The runaway correction now takes a line search; the case solves with the
// answer of the whole load in one step to the printed digits, within the
// closure of the answer with the piles closed at 1E-4 in.
//
// At 0.95 of the load in steps of 0.01 a step's corrections, damped after a
// cycle, wandered with the piles closed finely, jumps of 1.0 to 1.4E-4 in,
// to the iteration limit, and the case stopped at 88 % of its load; that
// step now stands at its limit (a damped wander), and the case solves with
// the same answers.
TEST(CapRunawayAndWander, BatteredRowsInFineStepsSolveWithTheWholeLoadsAnswer) {
  const std::string shipped = "1.0E-5 1.0E-5 1.0 0.1";
  const std::string base =
      readText(std::string(KORVA_SOURCE_DIR) + "/tests/cap/decks/battered_rows_plane.dat");
  struct Row {
    const char* name;
    const char* load;  // the vertical and horizontal load of the case, lb
  } rows[] = {{"rows87", "443626.92 17400.0 "}, {"rows95", "484420.19999999995 19000.0 "}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string deck = editDeck(base, "489519.36 19200.0 ", row.load);
    const std::string name = row.name;
    const auto fine =
        runDeckText(editDeck(deck, shipped, "1.0E-5 1.0E-5 0.01 0.1"), name + "_fine");
    const auto whole = runDeckText(deck, name + "_whole");
    const auto coarse =
        runDeckText(editDeck(deck, shipped, "1.0E-5 1.0E-4 1.0 0.1"), name + "_coarse");
    for (const auto* r : {&fine, &whole, &coarse}) {
      ASSERT_EQ(r->status, 0);
      ASSERT_EQ(count(r->stat, "    1 ANALYSIS COMPLETED"), 1) << r->stat;
    }
    const auto uf = planeCapDisplacements(fine.out), uw = planeCapDisplacements(whole.out),
               uc = planeCapDisplacements(coarse.out);
    ASSERT_EQ(uf.size(), 1U);
    ASSERT_EQ(uw.size(), 1U);
    ASSERT_EQ(uc.size(), 1U);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(uf[0][k], uw[0][k]) << "component " << k + 1;
    const double apart = std::hypot(uf[0][0] - uc[0][0], uf[0][1] - uc[0][1]) +
                         std::fabs(uf[0][2] - uc[0][2]) * 36.0;
    EXPECT_LE(apart, 1.0E-4);
  }
}

// The battered rows near the group's axial capacity in fine load steps,
// each against the same load in one step:
// - 0.900 of the load in steps of 2E-3: a step's corrections cycled through
//   five sizes below TOLPIL (1E-5) to the iteration limit, its piles never
//   closing finely, and the case stopped at 71.40 %;
// - 0.915 in steps of 1E-3: a step's corrections cycled through ten sizes of
//   1.1 to 2.4E-4 in, too many to be counted as a cycle, and the case
//   stopped at 66.30 %;
// - 0.96 in steps of 1E-2 with the piles closed to 3E-7 in: a damped step's
//   corrections wandered at 3.5E-6 in with leaps to 4E-5 in, missing the
//   reach at the limit, and the case stopped at 87.00 %.
// Each step now stands at the limit, at its last iterate or its best, and
// each case gives the whole load's cap to within a unit of its printed
// digits.
TEST(CapBestIterate, BatteredRowsInFineStepsStandAtTheLimitWithTheWholeLoadsAnswer) {
  const std::string base =
      readText(std::string(KORVA_SOURCE_DIR) + "/tests/cap/decks/battered_rows_plane.dat");
  struct Row {
    const char* name;
    const char* load;     // the vertical and horizontal load of the case, lb
    const char* steps;    // the case's tolerances, increment and least increment
    const char* oneStep;  // the same in one step
  } rows[] = {
      {"rows900", "458924.4 18000.0 ", "1.0E-5 1.0E-5 0.002 0.1", "1.0E-5 1.0E-5 1.0 0.1"},
      {"rows915", "466573.14 18300.0 ", "1.0E-5 1.0E-5 0.001 0.1", "1.0E-5 1.0E-5 1.0 0.1"},
      {"rows960", "489519.36 19200.0 ", "1.0E-5 3.0E-7 0.01 0.1", "1.0E-5 3.0E-7 1.0 0.1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string deck = editDeck(base, "489519.36 19200.0 ", row.load);
    const std::string name = row.name;
    const auto fine = runDeckText(editDeck(deck, "1.0E-5 1.0E-5 1.0 0.1", row.steps), name + "_f");
    const auto whole =
        runDeckText(editDeck(deck, "1.0E-5 1.0E-5 1.0 0.1", row.oneStep), name + "_w");
    for (const auto* r : {&fine, &whole}) {
      ASSERT_EQ(r->status, 0);
      ASSERT_EQ(count(r->stat, "    1 ANALYSIS COMPLETED"), 1) << r->stat;
    }
    const auto uf = planeCapDisplacements(fine.out), uw = planeCapDisplacements(whole.out);
    ASSERT_EQ(uf.size(), 1U);
    ASSERT_EQ(uw.size(), 1U);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(uf[0][k], uw[0][k], 1.0E-5 * std::fabs(uw[0][k])) << "component " << k + 1;
  }
}

// The decks of a pile in moving soft clay (cap/movingclay.h) with a
// movement of 1 in, TOLPIL and TOLCAP 1E-10.
std::string movingClayDeck(bool plane, bool reversing, double facinc) {
  korvatest::MovingClay c;
  c.plane = plane;
  c.reversing = reversing;
  c.facinc = facinc;
  return korvatest::movingClayDeck(c);
}

// The decks above, three-dimensional: in steps of a quarter of the load the
// first step's corrections swung between two states to the iteration
// limit (the cap at 0.716, 0.127, 0.761 in ..., every halving the same) and
// the case ended "3 NO CONVERGENCE ON PILE CAP"; under the reversing
// movement the whole load's step cycled between two states 3.8E-3 in apart
// and the case ended at 98.44 %. The pile moves with its soil and reads a
// relative deflection near zero, where the soft clay's curve rises as its
// cube root. Now such a step is solved again with its corrections damped,
// and every run gives the plane analysis's cap (1.10116 in and -5.08585E-4
// rad uniform, 1.25038 in and -5.21401E-3 rad reversing) to its printed
// digits; the uniform movement's whole step, which converged, takes no
// second solution.
TEST(CapCycleDamping, SpaceCapOnAPileInMovingSoftClaySolvesAtEveryStepAsItsPlaneTwin) {
  for (bool reversing : {false, true}) {
    SCOPED_TRACE(reversing ? "reversing movement" : "uniform movement");
    const std::string tag = reversing ? "rev" : "uni";
    const auto plane = runDeckText(movingClayDeck(true, reversing, 1.0), "clay2d_" + tag);
    ASSERT_EQ(plane.status, 0);
    ASSERT_EQ(count(plane.stat, "    1 ANALYSIS COMPLETED"), 1) << plane.stat;
    const auto u2d = planeCapDisplacements(plane.out);
    ASSERT_EQ(u2d.size(), 1U);
    for (double facinc : {1.0, 0.25}) {
      SCOPED_TRACE(facinc);
      const auto r = runDeckText(movingClayDeck(false, reversing, facinc), "clay3d_" + tag);
      ASSERT_EQ(r.status, 0);
      ASSERT_EQ(count(r.stat, "    1 ANALYSIS COMPLETED"), 1) << r.stat;
      EXPECT_EQ(count(r.run, "THE CORRECTIONS CYCLED") > 0, reversing || facinc < 1.0);
      EXPECT_NEAR(capU(2), u2d[0][1], 5.0E-6 * std::fabs(u2d[0][1]));
      EXPECT_NEAR(capU(6), u2d[0][2], 5.0E-6 * std::fabs(u2d[0][2]));
      for (int k : {3, 4, 5}) EXPECT_LE(std::fabs(capU(k)), 1.0E-12) << "component " << k;
    }
  }
}

}  // namespace
