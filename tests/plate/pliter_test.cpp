// The rules of the plate's Newton iteration within a load step, each as a
// table at its edges: the closure of the pile tangents, the kept factor,
// the cure of a swing that goes on and the stall within the whole movement.
#include "plate/pliter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

using namespace korva;

namespace {

// The closure of the solutions behind the plate's pile tangents iteration
// by iteration in one step (TOLPIL 1E-6 m), from the largest nodal
// translation of each increment: fine at the first iteration (the tangent
// of the last converged state that carries the whole increment), TOLPIL
// while the increments stay above ten times TOLPIL, fine from the iteration
// after the first within it to the end of the step, without waiting for a
// stall.
TEST(PlateTangentClosure, FineAtTheFirstIterationAndFromTheFirstIncrementWithinTheNoise) {
  constexpr double TOLPIL = 1.0E-6;
  struct Row {
    const char* what;
    bool fine;         // the tangents of this iteration close finely
    double increment;  // largest nodal translation of its increment, m
  };
  auto run = [&](const char* name, std::initializer_list<Row> rows) {
    SCOPED_TRACE(name);
    CapStepClosure c;
    c.startStep();
    int iter = 0;
    for (const Row& r : rows) {
      EXPECT_EQ(plateTangentsFine(c, iter, TOLPIL), r.fine)
          << "iteration " << iter + 1 << " " << r.what;
      c.increment(r.increment);
      ++iter;
    }
  };
  // Increments of the kind of a 20 x 20 group's load step of a quarter.
  run("a step that falls through the noise", {{"the predictor", true, 1.2E-2},
                                              {"far above the noise", false, 1.4E-3},
                                              {"", false, 1.1E-4},
                                              {"8 um: within ten times TOLPIL", false, 8.0E-6},
                                              {"fine at once", true, 1.0E-8},
                                              {"and to the end", true, 2.0E-5}});
  run("a predictor within the noise", {{"", true, 4.0E-6}, {"", true, 1.0E-8}});
  run("a slow fall above the noise",
      {{"", true, 1.0E-3}, {"", false, 6.0E-4}, {"", false, 4.0E-4}, {"", false, 3.0E-4}});
  run("a correction that is not a number",
      {{"", true, 1.0E-3}, {"", false, std::nan("")}, {"", true, 1.0E-3}});
  // The edge, ten times TOLPIL: just outside, at it as the rule forms it,
  // and just inside.
  run("just outside the noise", {{"", true, 1.0E-3}, {"", false, 1.1E-5}, {"", false, 1.0E-6}});
  run("at ten times TOLPIL", {{"", true, 1.0E-3}, {"", false, 10.0 * TOLPIL}, {"", true, 1.0E-6}});
  run("just inside the noise", {{"", true, 1.0E-3}, {"", false, 9.9E-6}, {"", true, 1.0E-6}});
}

// The factor of a plate iteration, iteration by iteration: each row the
// translation norms of the last two corrections as solved (LAST, BEFORE)
// and whether the iteration solves with the factor of the iteration before.
// Fresh at the first two iterations of an attempt, kept from the third
// where the last correction fell to a tenth or less, fresh again as soon as
// one falls less.
TEST(PlateKeptFactor, KeptFromTheThirdIterationWhileTheCorrectionsFallTenfold) {
  struct Row {
    const char* what;
    int iter;  // 0 the first of the attempt
    double LAST, BEFORE;
    bool keeps;
  };
  const Row rows[] = {
      {"the first iteration", 0, 0.0, 0.0, false},
      {"the second, after the predictor", 1, 1.2E-2, 0.0, false},
      {"the third after a tenfold fall", 2, 1.2E-3, 1.2E-2, true},
      {"the third after a smaller fall", 2, 1.3E-3, 1.2E-2, false},
      {"a chord step that fell tenfold again", 3, 1.0E-5, 1.2E-3, true},
      {"a chord step that fell less: fresh", 4, 4.0E-6, 1.0E-5, false},
      {"exactly a tenth", 5, 1.0E-7, 1.0E-6, true},
      {"a correction that grew", 5, 2.0E-6, 1.0E-6, false},
      {"corrections of nothing", 6, 0.0, 0.0, true},
      {"not a number", 3, std::nan(""), 1.0, false},
      {"after one not a number", 3, 1.0E-3, std::nan(""), false},
  };
  for (const Row& r : rows) EXPECT_EQ(keepsFactor(r.iter, r.LAST, r.BEFORE), r.keeps) << r.what;
}

// The swing of a plate step's corrections, correction by correction: each
// row the cosine of the translations of the correction in hand against
// those of the one before it, their norms (D, PREV, as solved), and the
// fraction at which the correction in hand is taken (1: whole). A pair has
// swung when the two point against each other (cosine below -0.9) and the
// later is no less than half the earlier. The swing is cured only once it
// goes on: three swung pairs running each no smaller than the one before, or
// twelve running over which the corrections fell by less than a quarter;
// from there each swung pair's later correction is taken at Aitken's
// fraction of the two, which for two corrections pointing straight against
// each other, the later r times the earlier after a whole one, is
// 1 / (1 + r): the point between the two states the step swings between.
struct SwingRow {
  const char* what;
  double cosine, D, PREV;
  double part;  // the fraction the correction is taken at
};

void swingRun(PlateSwing& s, const char* name, std::initializer_list<SwingRow> rows) {
  SCOPED_TRACE(name);
  for (const SwingRow& r : rows)
    EXPECT_NEAR(s.fraction(r.cosine * r.D * r.PREV, r.D, r.PREV), r.part, 1.0E-14) << r.what;
}

void swingRun(const char* name, std::initializer_list<SwingRow> rows) {
  PlateSwing s;
  swingRun(s, name, rows);
}

// A swing of eleven pairs running from 1.0, each correction 0.02 below the
// one before (falling, so never growing), and a twelfth pair reversed to
// LAST: whether it confirms the swing, taken at 1 / (1 + r).
void slowSwing(double LAST, bool cured) {
  PlateSwing s;
  double d = 1.0;
  s.fraction(0.0, d, 0.0);
  for (int k = 1; k < 12; ++k, d -= 0.02) s.fraction(-0.99 * (d - 0.02) * d, d - 0.02, d);
  EXPECT_FALSE(s.confirmed) << "eleven pairs";
  EXPECT_NEAR(s.fraction(-LAST * d, LAST, d), cured ? d / (d + LAST) : 1.0, 1.0E-14)
      << "the twelfth pair at " << LAST << " of the first correction";
}

TEST(PlateSwing, CuredWhereTheSwingGoesOnWhereverItIsInTheAttempt) {
  const double nan = std::nan("");
  // A raft's step of 0.1 (corrections from a run): the swing falls by some
  // tenths an iteration and dies away, whole.
  swingRun("a swing that dies away", {{"the first", 0.0, 1.3E-3, 0.0, 1.0},
                                      {"falls", -0.3, 2.0E-4, 1.3E-3, 1.0},
                                      {"swings", -0.99, 1.2E-4, 2.0E-4, 1.0},
                                      {"", -0.99, 8.0E-5, 1.2E-4, 1.0},
                                      {"", -0.99, 5.6E-5, 8.0E-5, 1.0},
                                      {"", -0.99, 4.2E-5, 5.6E-5, 1.0},
                                      {"", -0.99, 3.3E-5, 4.2E-5, 1.0}});
  // A 4 x 4 raft's step of 0.002: the swing at the noise of the piles rises
  // for two pairs and falls on; it dies away by itself.
  swingRun("two pairs that grow", {{"", 0.0, 1.0E-9, 0.0, 1.0},
                                   {"", -0.99, 9.0E-10, 1.0E-9, 1.0},
                                   {"grows", -0.98, 1.1E-9, 9.0E-10, 1.0},
                                   {"grows again", -0.99, 1.3E-9, 1.1E-9, 1.0},
                                   {"falls", -0.99, 1.2E-9, 1.3E-9, 1.0},
                                   {"grows", -0.99, 1.25E-9, 1.2E-9, 1.0},
                                   {"grows again", -0.99, 1.3E-9, 1.25E-9, 1.0},
                                   {"turns less", -0.85, 1.4E-9, 1.3E-9, 1.0},
                                   {"grows", -0.99, 1.5E-9, 1.4E-9, 1.0}});
  // A soft plate's step that swings and grows: the third growing pair
  // confirms the swing and is taken at 1 / (1 + r); the correction after it
  // falls below half and is whole; a pair that swings again, after a whole
  // correction, at 1 / (1 + r); one that does not swing, whole.
  swingRun("three pairs that grow", {{"the first", 0.0, 1.0, 0.0, 1.0},
                                     {"swings, falling", -1.0, 0.8, 1.0, 1.0},
                                     {"grows", -1.0, 0.8, 0.8, 1.0},
                                     {"grows", -1.0, 1.0, 0.8, 1.0},
                                     {"grows a third time: r 1.5", -1.0, 1.5, 1.0, 1.0 / 2.5},
                                     {"the swing is cut", -1.0, 0.1, 1.5, 1.0},
                                     {"swings again, r 0.6", -1.0, 0.06, 0.1, 1.0 / 1.6},
                                     {"turns aside", -0.5, 0.06, 0.06, 1.0}});
  // A swing held at its size: the twelfth swung pair running whose
  // correction has fallen by a quarter from the first confirms it, one that
  // has fallen by a round-off more does not, nor do eleven that hold.
  slowSwing(0.75, true);
  slowSwing(std::nextafter(0.75, 0.0), false);
  {
    PlateSwing s;
    s.fraction(0.0, 1.0, 0.0);
    for (int run = 0; run < 2; ++run) {
      for (int k = 1; k < 12; ++k) {
        const double D = 1.0 - 0.001 * k, PREV = 1.0 - 0.001 * (k - 1);
        s.fraction(-0.9999 * D * PREV, D, PREV);
      }
      EXPECT_FALSE(s.confirmed) << "eleven pairs that hold, run " << run + 1;
      EXPECT_EQ(s.fraction(0.5, 1.0, 1.0), 1.0) << "a turn aside starts the count again";
    }
  }
  // The cure starts where the swing goes on, whatever the iterations before
  // it: the same swing after 80 corrections that fall is cured alike.
  {
    PlateSwing s;
    s.fraction(0.0, 1.0, 0.0);
    for (int k = 1; k <= 80; ++k) s.fraction(0.0, 1.0 / k, 1.0 / (k - 1 > 0 ? k - 1 : 1));
    swingRun(s, "after 80 corrections",
             {{"swings", -1.0, 0.01, 0.0125, 1.0},
              {"grows", -1.0, 0.01, 0.01, 1.0},
              {"grows", -1.0, 0.011, 0.01, 1.0},
              {"grows a third time", -1.0, 0.011, 0.011, 0.5}});
  }
  // Once confirmed, the edges of a swing: only a swung pair is taken in part.
  // After a relaxed correction, its fraction carries into the next: a
  // correction half taken that leaves 0.6 of the one before, reversed, tells
  // of an overshoot of 3.2, and the next is taken at 1 / 3.2. A correction
  // twenty times the one before is taken at a tenth, no less.
  {
    PlateSwing s;
    swingRun(s, "confirmed",
             {{"", 0.0, 1.0, 0.0, 1.0},
              {"", -1.0, 1.0, 1.0, 1.0},
              {"", -1.0, 1.0, 1.0, 1.0},
              {"half", -1.0, 1.0, 1.0, 0.5}});
    swingRun(s, "the edges of a swing",
             {{"0.6 of it after half", -1.0, 0.6, 1.0, 1.0 / 3.2},
              {"cosine -0.9 has not swung", -0.9, 1.0, 1.0, 1.0},
              {"below half has not", -0.95, 0.49, 1.0, 1.0},
              {"half has", -1.0, 0.5, 1.0, 1.0 / 1.5},
              {"one way", 0.99, 1.0, 1.0, 1.0},
              {"at right angles", 0.0, 1.0, 1.0, 1.0},
              {"a leap", -1.0, 20.0, 1.0, 0.1},
              {"not a number", -1.0, nan, 1.0, 1.0},
              {"after it", -1.0, 1.0, nan, 1.0},
              {"swings again", -1.0, 1.0, 1.0, 0.5}});
  }
}

// A step whose corrections have stopped falling stands as converged within
// the plate's whole movement: each row the iteration (1 the first
// correction), whether the pile tangents close finely, the last correction
// (D, m; R, rad) and the one before (PREVD, PREVR), against the tolerance
// 1E-4 of the whole movement W 1 m of a plate of size 2 m: D within 1E-4 m
// and R within 5E-5 rad.
TEST(PlateStall, StandsWhereTheCorrectionsStopFallingWithinTheWholeMovement) {
  constexpr double W = 1.0, SIZE = 2.0, TOL = 1.0E-4;
  struct Row {
    const char* what;
    int iter;
    bool fine;
    double D, R, PREVD, PREVR;
    bool stands;
  };
  const double edgeD = TOL * W, edgeR = 5.0E-5;  // 5E-5 x 2 is 1E-4 to the bit
  const double nan = std::nan("");
  const Row rows[] = {
      {"both stopped, well within", 3, true, 1.0E-6, 1.0E-7, 1.0E-6, 1.0E-7, true},
      {"both falling", 3, true, 0.9E-6, 0.9E-7, 1.0E-6, 1.0E-7, false},
      {"the translations stopped", 3, true, 1.0E-6, 0.9E-7, 1.0E-6, 1.0E-7, true},
      {"the rotations stopped", 3, true, 0.9E-6, 1.1E-7, 1.0E-6, 1.0E-7, true},
      {"the second correction", 2, true, 1.0E-6, 1.0E-7, 1.0E-6, 1.0E-7, false},
      {"the pile tangents at TOLPIL", 5, false, 1.0E-6, 1.0E-7, 1.0E-6, 1.0E-7, false},
      {"D at the tolerance of W", 4, true, edgeD, 1.0E-7, edgeD, 1.0E-7, true},
      {"D just beyond", 4, true, std::nextafter(edgeD, 1.0), 1.0E-7, edgeD, 1.0E-7, false},
      {"D 1.1E-4", 4, true, 1.1E-4, 1.0E-7, 1.0E-4, 1.0E-7, false},
      {"R x SIZE at the tolerance of W", 4, true, 1.0E-6, edgeR, 1.0E-6, edgeR, true},
      {"R x SIZE just beyond", 4, true, 1.0E-6, std::nextafter(edgeR, 1.0), 1.0E-6, edgeR, false},
      {"R 1E-4 rad: 2E-4 m over the plate", 4, true, 1.0E-6, 1.0E-4, 1.0E-6, 1.0E-4, false},
      {"D not a number", 4, true, nan, 1.0E-7, 1.0E-6, 1.0E-7, false},
      {"R not a number", 4, true, 1.0E-6, nan, 1.0E-6, 1.0E-7, false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(stalledWithinWholeMovement(r.iter, r.fine, r.D, r.R, r.PREVD, r.PREVR, W, SIZE, TOL),
              r.stands)
        << r.what;
  EXPECT_FALSE(stalledWithinWholeMovement(4, true, 1.0E-6, 1.0E-7, 1.0E-6, 1.0E-7, nan, SIZE, TOL))
      << "a whole movement that is not a number";
}

}  // namespace
