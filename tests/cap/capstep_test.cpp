// Load stepping shared by the plane and the three-dimensional cap solutions,
// driven by a scripted attempt in place of the Newton iteration: the load
// factor of every attempt, the step numbers, the halving of a failed step,
// the last step landing on the full load, and the three ways the halving
// ends (the minimum increment, a half that no longer moves the load factor,
// a stop).
#include "cap/capstep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cap/capnum.h"
#include "io/channels.h"
#include "io/status.h"
#include "lateral/pile2d_fixture.h"
#include "model/analysis.h"
#include "model/working.h"

using namespace korva;
using korvatest::ChannelFile;

namespace {

// What one attempt saw.
struct Seen {
  double TCUR, DTCUR;
  int ISTEP;
  double SMFAC;
  bool lastChance;
};

// The attempts fail where the script says so (true = converged), and
// converge past its end; failAlways fails every attempt past it instead.
struct Script {
  CapSteps steps;
  std::vector<bool> converges;
  bool failAlways = false;
  bool stopAt3 = false;
  std::vector<Seen> seen;
  int starts = 0, keeps = 0, restores = 0;
};

Script& script(void* state) { return *static_cast<Script*>(state); }

void startStep(void* state) { ++script(state).starts; }

Attempt attempt(void* state, int& ISTAT) {
  Script& s = script(state);
  s.seen.push_back({s.steps.TCUR, s.steps.DTCUR, s.steps.ISTEP, SMFAC, lastChance(s.steps)});
  const std::size_t n = s.seen.size();
  if (s.stopAt3 && n == 3) {
    ISTAT = ST_STOP;
    return Attempt::Stop;
  }
  const bool ok = n <= s.converges.size() ? s.converges[n - 1] : !s.failAlways;
  return ok ? Attempt::Converged : Attempt::Failed;
}

void keepStep(void* state) { ++script(state).keeps; }
void restoreStep(void* state) { ++script(state).restores; }

// Runs the stepping on the script with the increment factors given.
// KFAIL stands for the failure code the attempts leave.
bool run(Script& s, double facinc, double facmin, int& ISTAT, int kfail = 0) {
  FACINC = facinc;
  FACMIN = facmin;
  MAXITF = 10;
  KFAIL = kfail;
  const CapStepActions act{&s, startStep, attempt, keepStep, restoreStep};
  return loadSteps(s.steps, act, ISTAT);
}

}  // namespace

// FACINC 0.3, every step converging: 0.3, 0.6, 0.9, then the last step cut
// to land on 1.0, numbered 1 to 4.
TEST(CapSteps, StepsAdvanceByTheIncrementAndLandOnTheFullLoad) {
  ChannelFile run_(IURUN, "run.txt");
  Script s;
  int ISTAT = 0;
  ASSERT_TRUE(run(s, 0.3, 0.1, ISTAT));
  EXPECT_EQ(ISTAT, 0);
  ASSERT_EQ(s.seen.size(), 4U);
  const double tcur[4] = {0.3, 0.6, 0.3 + 0.3 + 0.3, 1.0};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(s.seen[k].TCUR, tcur[k]) << k;
    EXPECT_EQ(s.seen[k].SMFAC, tcur[k]) << k;
    EXPECT_EQ(s.seen[k].ISTEP, k + 1);
    EXPECT_EQ(s.seen[k].DTCUR, 0.3);
  }
  EXPECT_EQ(s.steps.TCONV, 1.0);
  EXPECT_FALSE(s.steps.failed);
  EXPECT_EQ(s.starts, 4);
  EXPECT_EQ(s.keeps, 4);
  EXPECT_EQ(s.restores, 0);
  const std::string r = run_.text();
  EXPECT_NE(r.find("     STEP     4, TCUR     1.0000, DTCUR     0.3000\n"), std::string::npos);
}

// The step at 0.6 fails once: retried from 0.3 at 0.45 with the halved
// increment under the same number 2; the halved increment serves the later
// steps; the last lands on 1.0.
TEST(CapSteps, FailedStepIsRetriedWithHalfTheIncrementUnderItsNumber) {
  ChannelFile run_(IURUN, "run.txt");
  Script s;
  s.converges = {true, false};
  int ISTAT = 0;
  ASSERT_TRUE(run(s, 0.3, 0.1, ISTAT));
  ASSERT_GE(s.seen.size(), 4U);
  EXPECT_EQ(s.seen[1].TCUR, 0.6);
  EXPECT_EQ(s.seen[2].TCUR, 0.6 - 0.15);
  EXPECT_EQ(s.seen[2].DTCUR, 0.15);
  EXPECT_EQ(s.seen[2].ISTEP, 2);
  EXPECT_EQ(s.seen[3].TCUR, 0.6 - 0.15 + 0.15);
  EXPECT_EQ(s.seen[3].ISTEP, 3);
  EXPECT_EQ(s.seen.back().TCUR, 1.0);
  EXPECT_EQ(s.restores, 1);
  EXPECT_EQ(s.starts, static_cast<int>(s.seen.size()));
  EXPECT_FALSE(s.steps.failed);
  EXPECT_NE(run_.text().find("     STEP     2, TCUR     0.4500, DTCUR     0.1500\n"),
            std::string::npos);
}

// FACINC 0.25, FACMIN 0.1, nothing converging: 0.25, then 0.125; the next
// half, 0.0625, is below the minimum. The stepping fails on step 1 with the
// non-convergence warning, which a singular tangent has already replaced.
TEST(CapSteps, HalvingEndsBelowTheMinimumIncrement) {
  for (const int kfail : {0, KF_SINGULAR}) {
    ChannelFile run_(IURUN, "run.txt"), out(IUOUT, "out.txt");
    Script s;
    s.failAlways = true;
    int ISTAT = 0;
    ASSERT_TRUE(run(s, 0.25, 0.1, ISTAT, kfail));
    ASSERT_EQ(s.seen.size(), 2U);
    EXPECT_EQ(s.seen[0].TCUR, 0.25);
    EXPECT_EQ(s.seen[1].TCUR, 0.125);
    EXPECT_EQ(s.seen[1].ISTEP, 1);
    EXPECT_TRUE(s.steps.failed);
    EXPECT_EQ(s.steps.ISTEP, 1);
    EXPECT_EQ(s.steps.TCONV, 0.0);
    EXPECT_EQ(s.restores, 2);
    const bool warned =
        out.text().find("PILE CAP DISPL DOES NOT CONVERGE AFTER,   10  ITERATIONS") !=
        std::string::npos;
    EXPECT_EQ(warned, kfail == 0) << kfail;
    run_.text();
  }
  KFAIL = 0;
}

// Rows: FACINC, FACMIN and how many attempts fail before the rest converge;
// which attempts are a last chance, whose failure would end the stepping
// (the half of their increment below FACMIN): the attempt that the halving
// can no longer follow, never one that it can.
TEST(CapSteps, ALastChanceIsAnAttemptWhoseFailureWouldEndTheStepping) {
  struct Row {
    const char* what;
    double facinc, facmin;
    int failing;
    std::vector<bool> lastChance;  // of the first attempts
  } rows[] = {
      {"0.25 and 0.125 failing, FACMIN 0.1: the half of 0.125 is below it",
       0.25,
       0.1,
       2,
       {false, true}},
      {"0.01 halved to 0.00125, FACMIN 0.001: then every step of it",
       0.01,
       0.001,
       3,
       {false, false, false, true, true, true}},
      {"the half at FACMIN exactly: one more halving", 0.2, 0.1, 1, {false, true, true}},
      {"the half a round-off below FACMIN: the first attempt",
       0.2,
       std::nextafter(0.1, 1.0),
       1,
       {true}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ChannelFile run_(IURUN, "run.txt"), out(IUOUT, "out.txt");
    Script s;
    s.converges.assign(static_cast<std::size_t>(r.failing), false);
    int ISTAT = 0;
    run(s, r.facinc, r.facmin, ISTAT);
    ASSERT_GE(s.seen.size(), r.lastChance.size());
    for (std::size_t k = 0; k < r.lastChance.size(); ++k)
      EXPECT_EQ(s.seen[k].lastChance, r.lastChance[k]) << "attempt " << k + 1;
  }
  KFAIL = 0;
}

// FACMIN far below the precision of the load factor: after the step at 0.5
// has converged, the failing next step is halved, never retrying the load
// factor already solved, until the half no longer moves 0.5 (2^-54): the
// attempts at 1.0 and at 0.5 + 2^-k for k = 2 to 53, then the warning.
TEST(CapSteps, HalvingEndsWhenTheHalfNoLongerMovesTheLoadFactor) {
  ChannelFile run_(IURUN, "run.txt"), out(IUOUT, "out.txt");
  Script s;
  s.converges = {true};
  s.failAlways = true;
  int ISTAT = 0;
  ASSERT_TRUE(run(s, 0.5, 1.0E-300, ISTAT));
  EXPECT_TRUE(s.steps.failed);
  EXPECT_FALSE(s.steps.bounded);
  EXPECT_EQ(s.steps.TCONV, 0.5);
  EXPECT_EQ(s.steps.ISTEP, 2);
  ASSERT_EQ(s.seen.size(), 54U);
  for (std::size_t k = 1; k < s.seen.size(); ++k) EXPECT_GT(s.seen[k].TCUR, 0.5) << k;
  EXPECT_EQ(s.seen.back().TCUR, 0.5 + 0x1p-53);
  EXPECT_NE(out.text().find("PILE CAP DISPL DOES NOT CONVERGE"), std::string::npos);
  run_.text();
}

// A stop in the third attempt ends the stepping at once (false, ISTAT
// kept); an increment factor below the smallest one is refused before any
// step.
TEST(CapSteps, StopAndRefusedIncrementEndTheSolutionAtOnce) {
  ChannelFile run_(IURUN, "run.txt");
  Script s;
  s.stopAt3 = true;
  int ISTAT = 0;
  EXPECT_FALSE(run(s, 0.25, 0.1, ISTAT));
  EXPECT_EQ(ISTAT, ST_STOP);
  EXPECT_EQ(s.seen.size(), 3U);
  EXPECT_EQ(s.keeps, 2);
  EXPECT_EQ(s.restores, 0);

  Script r;
  ISTAT = 0;
  EXPECT_FALSE(run(r, 0.0, 0.1, ISTAT));
  EXPECT_EQ(ISTAT, ST_FACINC);
  EXPECT_TRUE(r.seen.empty());
  run_.text();
}

// The bound of MXLSTEP step attempts. A halved increment stays halved, and
// steps of it go on converging up to the bound; the load reached then stands
// as the solution, with a warning that names the attempts and the increment
// in use, also when the attempt that met the bound failed on a pile without
// closure. While the full load can be reached within the bound, the steps
// go on to it.
TEST(CapSteps, StepsGoOnToTheFullLoadOrTheBoundOfAttempts) {
  struct Row {
    const char* what;
    double facinc;
    // Whether attempt n, at the increment dt, converges.
    bool (*converges)(int n, double dt);
    int kfail;  // the failure code a failed attempt leaves
    double facmin;
    int attempts;  // made
    double tconv;  // load factor reached
    bool bounded;
    int lastChances;  // attempts whose failure would have ended the stepping
  };
  const double runaway = 1.0E-3 / 512.0;
  const Row rows[] = {
      // FACINC 1E-3, FACMIN 1E-6: nine halvings to 1E-3 / 512, then steps of
      // it to the bound.
      {"runaway", 1.0E-3, [](int, double dt) { return dt <= 2.0E-6; }, 0, 1.0E-6, MXLSTEP,
       (MXLSTEP - 9) * runaway, true, MXLSTEP - 9},
      // The same where the last attempt fails on a pile that does not close
      // and is halved once more: the converged steps are reported all the
      // same.
      {"runaway, piles not closing", 1.0E-3,
       [](int n, double dt) { return dt <= 2.0E-6 && n < MXLSTEP; }, KF_NOCLOSE, 1.0E-9, MXLSTEP,
       (MXLSTEP - 10) * runaway, true, 1},
      // Halved three times after 450 steps: 4,400 steps of 1.25E-4 reach the
      // full load.
      {"reachable", 1.0E-3, [](int n, double dt) { return n <= 450 || dt <= 1.25E-4; }, 0, 1.0E-6,
       450 + 3 + 4400, 1.0, false, 0},
      // FACINC 1E-4 halved once after 9,000 steps: the 1,000 attempts left
      // take steps of 5E-5 to 0.95.
      {"late halving", 1.0E-4, [](int n, double dt) { return n <= 9000 || dt <= 5.0E-5; }, 0,
       1.0E-6, MXLSTEP, 0.9 + 1000 * 5.0E-5, true, 1},
      // Steps of 0.1 reach the full load in ten, the tenth exactly at 1.0.
      {"tenths", 0.1, [](int, double) { return true; }, 0, 0.1, 10, 1.0, false, 10},
  };
  for (const Row& row : rows) {
    ChannelFile run_(IURUN, "run.txt"), out(IUOUT, "out.txt");
    struct Scripted {
      CapSteps steps;
      bool (*converges)(int, double);
      int kfail;
      int attempts = 0;
      int lastChances = 0;
    } sc{{}, row.converges, row.kfail};
    int ISTAT = 0;
    FACINC = row.facinc;
    FACMIN = row.facmin;
    MAXITF = 10;
    KFAIL = 0;
    const CapStepActions act{&sc, [](void*) {},
                             [](void* state, int&) {
                               auto& t = *static_cast<Scripted*>(state);
                               ++t.attempts;
                               if (lastChance(t.steps)) ++t.lastChances;
                               if (t.converges(t.attempts, t.steps.DTCUR))
                                 return Attempt::Converged;
                               KFAIL = t.kfail;
                               return Attempt::Failed;
                             },
                             [](void*) {}, [](void*) {}};
    EXPECT_TRUE(loadSteps(sc.steps, act, ISTAT)) << row.what;
    EXPECT_EQ(ISTAT, 0) << row.what;
    EXPECT_EQ(sc.attempts, row.attempts) << row.what;
    EXPECT_EQ(sc.lastChances, row.lastChances) << row.what;
    EXPECT_NEAR(sc.steps.TCONV, row.tconv, 1.0E-9) << row.what;
    if (!row.bounded) {
      EXPECT_EQ(sc.steps.TCONV, 1.0) << row.what;
    }
    EXPECT_EQ(sc.steps.failed, row.bounded) << row.what;
    EXPECT_EQ(sc.steps.bounded, row.bounded) << row.what;
    EXPECT_EQ(KFAIL, 0) << row.what;
    EXPECT_GT(sc.steps.ISTEP, 1) << row.what;
    const std::string o = out.text(), r = run_.text();
    EXPECT_EQ(o.find("PILE CAP DISPL DOES NOT CONVERGE"), std::string::npos) << row.what;
    const std::string bound =
        "LOAD STEPPING STOPPED AFTER  10001 STEP ATTEMPTS WITH AN INCREMENT OF";
    EXPECT_EQ(o.find(bound) != std::string::npos, row.bounded) << row.what << o;
    EXPECT_EQ(r.find(bound) != std::string::npos, row.bounded) << row.what;
    if (row.bounded) {
      EXPECT_NE(o.find("FEWER, LARGER STEPS: RAISE MAXITF, FACINC OR FACMIN OF THE CASE"),
                std::string::npos);
    }
  }
  KFAIL = 0;
}

// A converged state that leaves a pile past the end of its axial curve is no
// solution: the step is retried with half the increment as after a failed
// attempt, and the stepping ends at the furthest load at which no pile is
// past its curve, without the non-convergence warning. Here every state
// above 90 % of the load leaves pile 3 past its curve. FACINC 0.35, FACMIN
// 0.1: 0.35 and 0.70 converge; the step cut to 1.0 is refused and retried
// 0.175 below it, at 0.825, which converges; 1.0 is refused again, and its
// half increment, 0.0875, is below FACMIN. Where the solution takes every
// converged state (a displacement prescribed), the same attempts reach the
// full load.
TEST(CapSteps, StatePastAnAxialCurveIsRetriedWithLessLoad) {
  struct Scripted {
    CapSteps steps;
    std::vector<double> tried;
  };
  const auto attempt = [](void* state, int&) {
    auto& t = *static_cast<Scripted*>(state);
    t.tried.push_back(t.steps.TCUR);
    return Attempt::Converged;
  };
  const auto past = [](void* state, AxialFailure& f) {
    f.bearing = {3};
    return static_cast<Scripted*>(state)->steps.TCUR > 0.9;
  };
  for (const bool judged : {true, false}) {
    ChannelFile run_(IURUN, "run.txt"), out(IUOUT, "out.txt");
    Scripted sc;
    FACINC = 0.35;
    FACMIN = 0.1;
    MAXITF = 10;
    KFAIL = 0;
    int ISTAT = 0;
    const CapStepActions act{&sc,          [](void*) {}, attempt,
                             [](void*) {}, [](void*) {}, judged ? +past : nullptr};
    ASSERT_TRUE(loadSteps(sc.steps, act, ISTAT)) << judged;
    const std::vector<double> tried = judged ? std::vector<double>{0.35, 0.7, 1.0, 0.825, 1.0}
                                             : std::vector<double>{0.35, 0.7, 1.0};
    ASSERT_EQ(sc.tried.size(), tried.size()) << judged;
    for (std::size_t k = 0; k < tried.size(); ++k)
      EXPECT_NEAR(sc.tried[k], tried[k], 1.0E-15) << judged << " " << k;
    EXPECT_EQ(sc.steps.failed, judged);
    EXPECT_NEAR(sc.steps.TCONV, judged ? 0.825 : 1.0, 1.0E-15);
    EXPECT_EQ(sc.steps.axial.level, judged ? 1.0 : 0.0);
    EXPECT_EQ(sc.steps.axial.bearing, judged ? std::vector<int>{3} : std::vector<int>{});
    EXPECT_EQ(out.text().find("DOES NOT CONVERGE"), std::string::npos);
    run_.text();
  }
}

// The ending of a stepping whose last attempt did not converge. FACINC 0.5,
// FACMIN 0.3: 0.5 converges, 1.0 does not, and its half is below FACMIN.
// The attempt ran into the group's axial capacity where its first
// correction drives piles to their curve ends (drivenPastAxialCurve true),
// or, unless a pile did not close, where its last iterate is past a curve
// (pastAxialCurve true), with piles named from the converged state; the
// iterate's own piles (9) are never named. The capacity is then the one
// ending told: no warning of the piles without closure. Otherwise the
// stepping ends as it always did. The cap's non-convergence is said in
// every row.
TEST(CapSteps, StepThatDidNotConvergeEndsOnOneMechanism) {
  struct Scripted {
    CapSteps steps;
    bool driven, iteratePast, named;
    int kfail;
  };
  const struct Row {
    const char* what;
    bool driven, iteratePast, named;  // named: the converged state names pile 2
    int kfail;
    bool capacity, closure;
  } rows[] = {
      {"driven, a pile unclosed", true, false, true, KF_NOCLOSE, true, false},
      {"driven, at the iteration limit", true, true, true, 0, true, false},
      {"iterate past, nearest named", false, true, true, 0, true, false},
      {"iterate past, a pile unclosed", false, true, true, KF_NOCLOSE, false, true},
      {"iterate past, none to name", false, true, false, 0, false, false},
      {"neither", false, false, true, 0, false, false},
  };
  for (const Row& row : rows) {
    ChannelFile run_(IURUN, "run.txt"), out(IUOUT, "out.txt"), stat(IUSTAT, "stat.txt");
    Scripted sc{{}, row.driven, row.iteratePast, row.named, row.kfail};
    const auto attempt = [](void* state, int&) {
      auto& t = *static_cast<Scripted*>(state);
      if (t.steps.TCUR < 0.75) return Attempt::Converged;
      KFAIL = t.kfail;
      return Attempt::Failed;
    };
    // The converged state at 0.5 is on every curve.
    const auto past = [](void* state, AxialFailure& f) {
      const auto& t = *static_cast<Scripted*>(state);
      f.bearing = {9};
      return t.steps.TCUR > 0.75 && t.iteratePast;
    };
    const auto driven = [](void* state, AxialFailure& f) {
      const auto& t = *static_cast<Scripted*>(state);
      if (t.named) f.bearing = {2};
      return t.driven;
    };
    FACINC = 0.5;
    FACMIN = 0.3;
    MAXITF = 10;
    KFAIL = 0;
    int ISTAT = 0;
    const CapStepActions act{&sc, [](void*) {}, attempt, [](void*) {}, [](void*) {}, past, driven};
    ASSERT_TRUE(loadSteps(sc.steps, act, ISTAT)) << row.what;
    EXPECT_EQ(sc.steps.TCONV, 0.5) << row.what;
    EXPECT_TRUE(sc.steps.diverged) << row.what;
    EXPECT_EQ(sc.steps.capacityEnded, row.capacity) << row.what;
    EXPECT_EQ(sc.steps.axial.level, row.capacity ? 1.0 : 0.0) << row.what;
    const double U[3] = {}, F[3] = {}, L[3] = {};
    double FCAP[3], UCAP[3];
    EXPECT_EQ(capEnding(sc.steps, 3, U, F, L, L, "LOAD-SETTLEMENT CURVE", FCAP, UCAP),
              CapNext::PrintPass)
        << row.what;
    EXPECT_EQ(KFAIL, 0) << row.what;
    const std::string o = out.text();
    EXPECT_EQ(o.find("AXIAL CAPACITY") != std::string::npos, row.capacity) << row.what;
    if (row.capacity) {
      EXPECT_NE(o.find("                    AND THE PILE CAP DID NOT CONVERGE\n"
                       "                    IN BEARING :    2\n"),
                std::string::npos)
          << row.what << o;
    }
    EXPECT_EQ(o.find("DOES NOT CLOSE") != std::string::npos, row.closure) << row.what;
    // The cap did not converge, whatever the mechanism.
    EXPECT_NE(o.find("PILE CAP DISPL DOES NOT CONVERGE"), std::string::npos) << row.what;
    run_.text();
    stat.text();
  }
  KFAIL = 0;
}
