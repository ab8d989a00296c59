// A pile carried by soft clay moving past it under a free cap with no load
// (the decks of cap/movingclay.h). The pile follows its soil so closely that
// every node of the moving zone reads a relative deflection near zero, where
// the soft clay's reaction rises as the cube root of the deflection and its
// secant modulus has no bound: a Newton iteration of the cap then swings
// about the answer, growing, and a step that sits wholly in that cusp (a
// movement of 0.08 in or less at the ground) ended "3 NO CONVERGENCE ON PILE
// CAP", stopped short, or stood at its limit on either road, where the same
// movement in one step or in other steps solved. Each case now solves, at
// every step, on both roads, to the independent solution of the pile
// (movingClayReference) within what its closure promises.
#include "cap/movingclay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/f32.h"
#include "pile/closure.h"
#include "support/example_deck.h"
#include "support/space_run.h"

using korva::CapStepClosure;
using korvatest::capU;
using korvatest::count;
using korvatest::MovingClay;
using korvatest::movingClayDeck;
using korvatest::movingClayReference;
using korvatest::runDeckText;

namespace {

// What a case's closure promises of its cap (in): the noise reach of its
// piles' closure and its cap tolerance of the movement (TOLPIL and TOLCAP
// are one value in these decks).
double promise(const MovingClay& c) { return CapStepClosure::kNoiseReach * c.tol + c.tol * c.s; }

// The cap of the last run: its translation along the movement and across it
// (in), and its rotation in the plane of the movement, the head slope of a
// single pile (rad).
struct CapAnswer {
  double along = 0.0, across = 0.0, rotation = 0.0;
};
CapAnswer capAnswer(const MovingClay& c) {
  if (c.plane) return {capU(2), 0.0, capU(3)};
  const double uy = capU(2), uz = capU(3);
  return {uy * c.dy + uz * c.dz, uz * c.dy - uy * c.dz, capU(6) * c.dy - capU(5) * c.dz};
}

std::string name(const MovingClay& c) {
  return std::string(c.plane ? "plane" : "3d") + "_s" + std::to_string(c.s) + "_f" +
         std::to_string(c.facinc);
}

// The independent answer of movement s, computed once.
std::pair<double, double> reference(double s) {
  static std::map<double, std::pair<double, double>> known;
  auto it = known.find(s);
  if (it == known.end()) it = known.emplace(s, movingClayReference(s)).first;
  return it->second;
}

const double kDiag = std::sqrt(0.5);
// The rotation correction below which a cap's step is converged (rad).
const double kRotationFloor = korva::f32(1.0E-10);

// The run of the case c (TAG and its name name the run's files), whose
// analysis completes.
auto completedRun(const MovingClay& c, const std::string& TAG) {
  auto r = runDeckText(movingClayDeck(c), TAG + name(c));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(count(r.stat, "    1 ANALYSIS COMPLETED"), 1) << r.stat;
  return r;
}

// The cap of the last run, the case c, against the independent pile: the
// head deflection along the movement and the head slope, nothing across.
void expectIndependentAnswer(const MovingClay& c) {
  const auto [u, slope] = reference(c.s);
  const double sense = c.plane ? c.dy : 1.0;  // the plane's movement along -Y
  const CapAnswer a = capAnswer(c);
  EXPECT_NEAR(a.along, sense * u, promise(c));
  EXPECT_NEAR(a.across, 0.0, promise(c));
  // The slope carried down the moving zone (240 in) moves the pile by no
  // more than that either, or than the rotation the cap's test accepts as
  // converged whatever the tolerance (a correction of 1E-10 rad).
  EXPECT_NEAR(a.rotation * 240.0, sense * slope * 240.0,
              std::max(promise(c), kRotationFloor * 240.0));
}

// Rows: the road, the movement at the ground (in) and its direction, the
// increment factor and the tolerance (TOLPIL = TOLCAP), with what the case
// did before. The head deflection along the movement and the head slope
// against the independent solution; nothing across.
TEST(MovingClayPile, SolvesAtEveryStepOnBothRoadsAtTheIndependentAnswer) {
  struct Row {
    const char* before;
    MovingClay c;
  } rows[] = {
      {"3-D, one step: stopped at 3.12 %", {false, false, 0.05, 1, 0, 1.0, 1.0E-6}},
      {"plane, one step, 1E-10: 3 NO CONVERGENCE", {true, false, 0.05, 1, 0, 1.0, 1.0E-10}},
      {"3-D, one step, 1E-10: 3 NO CONVERGENCE", {false, false, 0.05, 1, 0, 1.0, 1.0E-10}},
      {"plane, 1 in in steps of 0.05: 3 NO CONVERGENCE", {true, false, 1.0, 1, 0, 0.05, 1.0E-8}},
      {"3-D, 1 in in steps of 0.05: 3 NO CONVERGENCE", {false, false, 1.0, 1, 0, 0.05, 1.0E-6}},
      {"3-D, 0.2 in in steps of 0.25: 3 NO CONVERGENCE", {false, false, 0.2, 1, 0, 0.25, 1.0E-8}},
      {"3-D, 0.5 in in steps of 0.1: 3 NO CONVERGENCE", {false, false, 0.5, 1, 0, 0.1, 1.0E-6}},
      {"plane, 0.01 in in steps of 0.1: 3 NO CONVERGENCE", {true, false, 0.01, 1, 0, 0.1, 1.0E-10}},
      {"3-D along -Y, one step: 3 NO CONVERGENCE", {false, false, 0.05, -1, 0, 1.0, 1.0E-8}},
      {"3-D along +Z, in steps of 0.25: stopped at 0.20 %",
       {false, false, 0.05, 0, 1, 0.25, 1.0E-6}},
      {"3-D at 45 degrees, in steps of 0.25: 3 NO CONVERGENCE",
       {false, false, 0.05, kDiag, kDiag, 0.25, 1.0E-10}},
      {"plane along -Y, in steps of 0.25: 3 NO CONVERGENCE",
       {true, false, 0.05, -1, 0, 0.25, 1.0E-8}},
  };
  for (const Row& row : rows) {
    const MovingClay& c = row.c;
    SCOPED_TRACE(row.before);
    const auto r = completedRun(c, "clay_");
    expectIndependentAnswer(c);
  }
}

// Iterations of the runtime file before its first "THE CORRECTIONS CYCLED".
int iterationsBeforeRetry(const std::string& run) {
  return count(run.substr(0, run.find("THE CORRECTIONS CYCLED")), "ITERATION");
}

// A cycle that nothing but the damping ends is solved again at once, not
// run out to the iteration limit or halved down to the last increment:
// - 3-D, undamped, a cycle that holds its amplitude (within two percent
//   over ten turns) is confirmed there (it ran to the limit, 101
//   iterations, before the step was solved again);
// - plane, damped, a step whose halving cycled and failed as well is
//   solved again at the halved increment (it was halved to the last
//   increment, 1/64 of it, and went on in 647 steps of that size).
// Either way the answer is the independent one.
TEST(MovingClayPile, ACycleThatHoldsOrOutlivesItsHalvingIsSolvedAgainAtOnce) {
  struct Row {
    const char* before;
    MovingClay c;
    int mostIterationsBeforeRetry, mostSteps;
  } rows[] = {
      {"3-D, one step, 1E-8: 101 iterations, then solved again",
       {false, false, 0.05, 1, 0, 1.0, 1.0E-8},
       30,
       2},
      {"plane, 0.5 in in steps of 0.1: 647 steps", {true, false, 0.5, 1, 0, 0.1, 1.0E-6}, 250, 25},
  };
  for (const Row& row : rows) {
    const MovingClay& c = row.c;
    SCOPED_TRACE(row.before);
    const auto r = completedRun(c, "clay_held_");
    ASSERT_EQ(count(r.run, "THE CORRECTIONS CYCLED"), 1);
    EXPECT_LE(iterationsBeforeRetry(r.run), row.mostIterationsBeforeRetry);
    EXPECT_LE(count(r.run, "     STEP "), row.mostSteps);
    expectIndependentAnswer(c);
  }
}

// Two rows of two such piles, 72 in apart, along the movement: the rows'
// axial springs hold the cap's rotation, so the group has no single pile's
// answer, but it has one answer on both roads at every step. The 3-D
// group in steps of a quarter stopped at 30.27 % of a movement of 0.05 in
// and at 15.04 % of 0.1 in, in steps of a hundredth at 38.37 % of 0.05 in
// (a step of the damped rules alternating to its limit); now it gives its
// whole movement's cap and the plane twin's, within what the closure
// promises.
TEST(MovingClayGroup, TwoRowsOfTwoSolveInStepsAsInOneOnBothRoads) {
  for (double s : {0.05, 0.1}) {
    SCOPED_TRACE(s);
    MovingClay c;
    c.s = s;
    c.tol = 1.0E-6;
    c.group = true;
    std::vector<CapAnswer> answers;
    std::vector<std::pair<bool, double>> runs{{false, 0.25}, {false, 1.0}, {true, 0.25}};
    if (s == 0.05) runs.emplace_back(false, 0.01);
    for (const auto& [plane, facinc] : runs) {
      c.plane = plane;
      c.facinc = facinc;
      const auto r = completedRun(c, "clay_group_");
      answers.push_back(capAnswer(c));
    }
    for (std::size_t k = 1; k < answers.size(); ++k) {
      EXPECT_NEAR(answers[0].along, answers[k].along, promise(c)) << "run " << k;
      EXPECT_NEAR(answers[0].rotation * 240.0, answers[k].rotation * 240.0, promise(c));
    }
    EXPECT_NEAR(answers[0].across, 0.0, promise(c));
  }
}

// The two measure lines of the first iteration of the attempt that failed
// and of the one that solves its step again (the runtime file's lines
// around "THE CORRECTIONS CYCLED").
std::pair<std::string, std::string> firstIterations(const std::string& run) {
  const std::size_t cycled = run.find("THE CORRECTIONS CYCLED");
  const std::string first = "ITERATION    1\n";
  auto lines = [&](std::size_t at) {
    if (at == std::string::npos) return std::string();
    at += first.size();
    std::size_t end = at;
    for (int k = 0; k < 2 && end != std::string::npos; ++k) end = run.find('\n', end + 1);
    return run.substr(at, end == std::string::npos ? std::string::npos : end - at);
  };
  if (cycled == std::string::npos) return {};
  return {lines(run.rfind(first, cycled)), lines(run.find(first, cycled))};
}

// A step solved again starts where the attempt that failed started (the
// last converged state), not where that attempt's cycle left it: its first
// correction is the failed attempt's first. The plane pile under 0.01 in in
// steps of a tenth, its first step solved again; the 3-D pile under the
// reversing movement of 1 in in two steps, its second step solved again.
TEST(MovingClayPile, AStepSolvedAgainStartsWhereItsFailedAttemptStarted) {
  MovingClay plane;
  plane.plane = true;
  plane.s = 0.01;
  plane.facinc = 0.1;
  MovingClay space;
  space.reversing = true;
  space.facinc = 0.5;
  space.tol = 1.0E-8;
  for (const MovingClay& c : {plane, space}) {
    SCOPED_TRACE(name(c));
    const auto r = completedRun(c, "clay_again_");
    const auto [failed, again] = firstIterations(r.run);
    ASSERT_FALSE(failed.empty()) << "no step solved again";
    EXPECT_EQ(again, failed);
  }
  // The 3-D step solved again is the second.
  const auto r = runDeckText(movingClayDeck(space), "clay_again_step");
  EXPECT_NE(r.run.find("SOLVED AGAIN, ITS CORRECTIONS DAMPED\n     STEP     2,"),
            std::string::npos);
}

// The 3-D pile under 0.05 in in one step with the vertical movement held at
// 0 at a point 12 in from the origin along Y (the bordered system): the
// step is solved again damped, and the bordered solution's cap part is
// relaxed with the cap's correction, so that its running total, the
// trace's DUV, ends at the cap's displacement.
TEST(MovingClayPile, APointHeldOnAStepSolvedAgainCarriesTheCapsRelaxedCorrections) {
  MovingClay c;
  c.s = 0.05;
  c.tol = 1.0E-6;
  std::string deck = movingClayDeck(c);
  deck = korva::testing::editDeck(deck, "1 0 0 0 0 0 0 0\n2 1 1.0", "1 0 0 0 0 0 0 1\n2 1 1.0");
  deck =
      korva::testing::editDeck(deck, "0 0 0 0 0 0 0.0 0.0 0.0\n0\n0\n",
                               "0 0 0 0 0 0 0.0 0.0 0.0\n0\n0\n0 1 1 1 1 1\n"
                               "0.0 0.0 0.0 0.0 0.0 0.0\n0.0 0.0 0.0 0.0 0.0 0.0\n0.0 12.0 0.0\n");
  const auto r = runDeckText(deck, "clay_point");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(count(r.stat, "    1 ANALYSIS COMPLETED"), 1) << r.stat;
  ASSERT_GT(count(r.run, "THE CORRECTIONS CYCLED"), 0);
  const std::size_t last = r.trc.rfind("DUV  ");
  ASSERT_NE(last, std::string::npos);
  double duv[6];
  ASSERT_EQ(std::sscanf(r.trc.c_str() + last + 5, "%lf %lf %lf %lf %lf %lf", &duv[0], &duv[1],
                        &duv[2], &duv[3], &duv[4], &duv[5]),
            6);
  for (int k = 1; k <= 6; ++k)  // the trace's five digits
    EXPECT_NEAR(duv[k - 1], capU(k), 5.0E-5 * std::fabs(capU(k)) + 1.0E-15) << "component " << k;
  EXPECT_GT(std::fabs(capU(1)), 1.0E-6) << "the cap turned about the held point";
}

}  // namespace
