// The rules of the plate's Newton iteration within a load step, each as a
// table at its edges: the closure of the pile tangents, the kept factor,
// the cure of a swing and the stall within the whole movement.
#include "plate/pliter.h"

#include <gtest/gtest.h>

#include <climits>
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
// those of the one before it, their norms (D, PREV), and whether the
// correction in hand is taken at half. A pair has swung when the two point
// against each other (cosine below -0.9) and the later is no less than half
// the earlier; the cure takes the correction at half from the second pair
// running, and only in the last ten iterations the attempt may make
// (MAXITER + 1, two at least), where a swing that has lasted so long would
// not converge. Each run starts at iteration FIRST (the iterations made
// before its first row) of an attempt whose limit is MAXITER.
TEST(PlateSwing, CuredFromTheSecondSwingRunningInTheLastTenIterations) {
  struct Row {
    const char* what;
    double cosine, D, PREV;
    bool relaxed;
  };
  auto run = [](const char* name, int maxiter, int first, std::initializer_list<Row> rows) {
    SCOPED_TRACE(name);
    PlateSwing s;
    int iter = first;
    for (const Row& r : rows) {
      EXPECT_EQ(s.relaxes(r.cosine * r.D * r.PREV, r.D, r.PREV, iter, maxiter), r.relaxed)
          << "correction " << iter + 1 << ": " << r.what;
      ++iter;
    }
  };
  // The 3 x 3 raft's first step at 0.002, iteration limit 100 (corrections
  // from a run): the swing sets in at the third correction and falls by 1.5 %
  // an iteration; early on it is left to itself, as the swings that die away
  // are.
  run("a raft's step that swings, far from its limit", 100, 0,
      {{"the first", 0.0, 1.3E-5, 0.0, false},
       {"falls", -0.2, 7.6E-9, 1.3E-5, false},
       {"swings once", -0.99, 4.3E-9, 7.6E-9, false},
       {"twice, 97 iterations left: whole", -0.99, 3.0E-9, 4.3E-9, false},
       {"and on", -0.98, 2.9E-9, 3.0E-9, false}});
  run("and at its limit", 100, 88,
      {{"swings once", -0.99, 3.33E-10, 3.38E-10, false},
       {"twice, 11 iterations left after it", -0.99, 3.28E-10, 3.33E-10, false},
       {"10 left: whole", -0.99, 3.23E-10, 3.28E-10, false},
       {"9 left, the last ten: at half", -0.99, 3.18E-10, 3.23E-10, true},
       {"fallen to a hundredth", -0.99, 4.3E-12, 3.18E-10, false},
       {"swings once again", -0.99, 4.0E-12, 4.3E-12, false},
       {"twice", -0.99, 3.9E-12, 4.0E-12, true}});
  run("Newton's fall at the limit", 3, 0,
      {{"the first", 0.0, 1.0E-3, 0.0, false},
       {"", -0.99, 3.0E-5, 1.0E-3, false},
       {"", -0.99, 1.0E-8, 3.0E-5, false}});
  // A limit of ten or less: every iteration after the first is in the last
  // ten, and every swing is cured from its second pair.
  run("at the edges of a swing", 10, 0,
      {{"cosine -0.9 has not swung", -0.9, 1.0, 1.0, false},
       {"", -0.95, 1.0, 1.0, false},
       {"half has swung", -0.95, 0.5, 1.0, true},
       {"below half has not", -0.95, 0.49, 1.0, false},
       {"one way", 0.99, 1.0, 1.0, false},
       {"at right angles", 0.0, 1.0, 1.0, false}});
  run("an attempt of two iterations", 0, 0,
      {{"", -0.99, 1.0, 1.0, false}, {"", -0.99, 1.0, 1.0, true}});
  run("not a number", 10, 0,
      {{"", -0.99, 1.0, 1.0, false},
       {"", -0.99, 1.0, 1.0, true},
       {"", std::nan(""), 1.0, 1.0, false}});
  // The largest limit a deck can give: the last ten counted without
  // overflow.
  run("a limit of INT_MAX", INT_MAX, INT_MAX - 11,
      {{"", -0.99, 1.0, 1.0, false},
       {"10 left", -0.99, 1.0, 1.0, false},
       {"9 left", -0.99, 1.0, 1.0, true}});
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
