// Three-dimensional rigid-cap solution, whole runs through the entry point on
// the decks of space_deck.h (vertical pipe piles in an elastic subgrade, user
// axial and torque curves): equilibrium of the pile-head forces with the cap
// load in all six components, the closed forms of a symmetric group under a
// centric load and under a pure torque, the convergence test waiting for
// the rotations, the group reduction factors estimated for a given
// direction, the load steps, a case without load, a case stopped short of
// the full load, the values given at a point, the stop request, and the
// fatal status of the print pass.
#include "cap/capsol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "control/stages.h"
#include "driver/anldrv.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/status.h"
#include "io/writers.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "soil/pyeval.h"
#include "soil/pysetup.h"
#include "support/example_deck.h"
#include "support/golden.h"
#include "support/rundir.h"
#include "support/space_deck.h"
#include "support/space_run.h"
#include "threads/count.h"

using namespace korva;
using korva::testing::RunDir;
using korvatest::SpaceCase;
using korvatest::SpaceDeck;

using Reports = korvatest::SpaceReports;
using korvatest::capLoad;
using korvatest::capU;
using korvatest::count;
using korvatest::originForce;
using korvatest::runDeck;

// Writes the deck and the run-control file into the current run directory
// and takes a fresh run through opening its files, reading and echoing the
// deck, as the driver does before its first case; the status.
static int readAndEcho(const SpaceDeck& deck) {
  RunDir::write("input.dat", deck.text());
  RunDir::writeNames(korva::testing::defaultNames());
  resetRunState();
  int st = 0;
  RUNFILES(st);
  READIN(st);
  ECHOIN(st);
  return st;
}

// Nine piles on a 3 x 3 grid under a vertical load at the origin: no lateral
// movement or rotation, nine equal axial forces summing to the load, and the
// settlement at which the pile's axial curve carries a ninth of the load
// (1.5E5 lbs between the points (0.1, 1.0E5) and (0.5, 3.0E5): 0.2 in).
TEST(SpaceCap, SymmetricGroupUnderCentricLoadSettlesAsItsPileCurveSays) {
  SpaceDeck deck;
  deck.heads = korvatest::grid(3, 3, 48.0);
  SpaceCase c;
  c.load[0] = 9.0 * 1.5E5;
  deck.cases.push_back(c);
  const Reports r = runDeck(deck, "centric");
  ASSERT_EQ(r.status, 0) << r.run;
  EXPECT_EQ(r.stat.find("    1 ANALYSIS COMPLETED"), r.stat.rfind("    1 ANALYSIS COMPLETED"));
  EXPECT_NEAR(capU(1), 0.2, 1.0E-7);
  for (int k = 2; k <= 6; ++k) EXPECT_LT(std::fabs(capU(k)), 1.0E-9) << k;
  double sum = 0.0;
  for (int p = 1; p <= 9; ++p) {
    EXPECT_NEAR(PTOP(p, PTOPCAP + TOP3F), PTOP(1, PTOPCAP + TOP3F), 1.0E-6) << p;
    sum += PTOP(p, PTOPCAP + TOP3F);
  }
  EXPECT_NEAR(sum, c.load[0], 1.0E-6 * c.load[0]);
}

// Six piles in an irregular layout under a load with all six components:
// the head forces of the print pass, carried to the origin, balance the load
// of Table L in every component.
TEST(SpaceCap, HeadForcesBalanceAGeneralLoadInAllSixComponents) {
  SpaceDeck deck;
  deck.heads = {{-60.0, -30.0}, {0.0, -40.0}, {70.0, -30.0},
                {-50.0, 35.0},  {10.0, 45.0}, {60.0, 30.0}};
  SpaceCase c;
  const double load[6] = {6.0E5, 4.0E4, -3.0E4, 2.0E6, 3.0E6, -2.5E6};
  for (int k = 0; k < 6; ++k) c.load[k] = load[k];
  c.tolcap = 1.0E-9;
  deck.cases.push_back(c);
  const Reports r = runDeck(deck, "general");
  ASSERT_EQ(r.status, 0) << r.run;
  double F[6];
  originForce(F);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(capLoad(k + 1), load[k]) << k;
    const double scale = k < 3 ? 6.0E5 : 3.0E6;
    EXPECT_NEAR(F[k], load[k], 1.0E-6 * scale) << k;
  }
}

// Four piles on a square about the origin under a torque about X: only the
// twist moves, and the head shears are tangential to the circle through the
// heads and equal.
TEST(SpaceCap, PureTorqueOnASymmetricGroupOnlyTwistsIt) {
  SpaceDeck deck;
  deck.heads = korvatest::grid(2, 2, 60.0);
  SpaceCase c;
  c.load[3] = 4.0E6;
  deck.cases.push_back(c);
  const Reports r = runDeck(deck, "torque");
  ASSERT_EQ(r.status, 0) << r.run;
  EXPECT_GT(std::fabs(capU(4)), 1.0E-6);
  for (int k : {1, 2, 3, 5, 6}) EXPECT_LT(std::fabs(capU(k)), 1.0E-9 * std::fabs(capU(4))) << k;
  const double shear = std::hypot(PTOP(1, PTOPCAP + TOP3F + 1), PTOP(1, PTOPCAP + TOP3F + 2));
  EXPECT_GT(shear, 0.0);
  for (int p = 1; p <= 4; ++p) {
    const double fy = PTOP(p, PTOPCAP + TOP3F + 1), fz = PTOP(p, PTOPCAP + TOP3F + 2);
    EXPECT_NEAR(std::hypot(fy, fz), shear, 1.0E-6 * shear) << p;
    // Radial part: the shear projected on the head position.
    EXPECT_NEAR(fy * CorY(p) + fz * CorZ(p), 0.0, 1.0E-6 * shear * std::hypot(CorY(p), CorZ(p)))
        << p;
  }
}

// The same square under a torque that takes the piles' torque curve (31
// points of 1.5E7 tanh(rotation / 0.002)) near its plateau: the translations
// stay at rest and pass their limit TOLDEF from the second iteration on, the
// twist takes more Newton iterations. The cap converges only once the
// rotations have, and the twisted piles then balance the torque.
TEST(SpaceCap, TorqueConvergesOnlyWhenTheRotationsHaveAfterTheTranslations) {
  SpaceDeck deck;
  deck.heads = korvatest::grid(2, 2, 60.0);
  deck.torque.clear();
  for (int k = -15; k <= 15; ++k) {
    const double t = 0.0005 * k;
    deck.torque.emplace_back(t, 1.5E7 * std::tanh(t / 0.002));
  }
  SpaceCase c;
  c.load[3] = 5.7E7;
  c.kaltol = 1;
  c.toldef = 1.0E-8;
  c.tolrot = 0.0;
  deck.cases.push_back(c);
  const Reports r = runDeck(deck, "torquecurve");
  ASSERT_EQ(r.status, 0) << r.run;
  // The measures of every iteration from the runtime file.
  struct Measures {
    double errRot, maxDsp;
  };
  std::vector<Measures> it;
  const std::regex line("- ErrRot +(\\S+), IncRot +\\S+, TotRot +\\S+\n +- MaxDsp +(\\S+), MaxRot");
  for (std::sregex_iterator m(r.run.begin(), r.run.end(), line), end; m != end; ++m)
    it.push_back({std::stod((*m)[1]), std::stod((*m)[2])});
  ASSERT_GT(it.size(), 3u) << r.run;
  EXPECT_NE(r.out.find("NUMBER OF GLOBAL ITERATIONS =" + fI(static_cast<int>(it.size()), 5)),
            std::string::npos);
  for (size_t k = 1; k < it.size(); ++k) {
    EXPECT_LE(it[k].maxDsp, c.toldef) << "iteration " << k + 1;
    if (k + 1 < it.size()) {
      EXPECT_GT(it[k].errRot, c.tolcap) << "iteration " << k + 1;
    }
  }
  EXPECT_LE(it.back().errRot, c.tolcap);
  double F[6];
  originForce(F);
  EXPECT_NEAR(F[3], c.load[3], 1.0E-7 * c.load[3]);
  for (int k : {0, 1, 2}) EXPECT_NEAR(F[k], 0.0, 1.0E-2) << k;
  for (int k : {4, 5}) EXPECT_NEAR(F[k], 0.0, 1.0E-7 * c.load[3]) << k;
}

// Twelve vertical piles on a 3 x 4 grid under a pure torque, with the
// reduction factors estimated from the sense of the cap movement (mode 1):
// the translations along Y and Z stay at the noise of the solution, whose
// sign must not flip the leading and trailing rows from one iteration to
// the next, nor may the translation that the factors' own asymmetry gives
// a twisted group, which turns from one axis to the other and back. The
// case converges a few iterations after that turning shows (two reversals
// of the sense along an axis), twists further (the factors only soften the
// piles), and its pile-head forces balance the torque.
TEST(SpaceCap, TorqueWithFactorsFromTheCapMovementConverges) {
  double twist[2] = {};
  int iters[2] = {};
  for (const int mode : {0, 1}) {
    SpaceDeck deck;
    deck.heads = korvatest::grid(3, 4, 48.0);
    deck.krfmode = mode;
    SpaceCase c;
    c.load[3] = 8.0E6;
    c.tolcap = 1.0E-5;
    c.tolpil = 1.0E-5;
    deck.cases.push_back(c);
    const Reports r = runDeck(deck, mode == 0 ? "torque0" : "torque1");
    ASSERT_EQ(r.status, 0) << r.run;
    EXPECT_NE(r.stat.find("    1 ANALYSIS COMPLETED"), std::string::npos) << mode << "\n" << r.run;
    twist[mode] = capU(4);
    iters[mode] = count(r.run, "     ITERATION ");
    double F[6];
    originForce(F);
    EXPECT_NEAR(F[3], c.load[3], 1.0E-4 * c.load[3]) << mode;
  }
  EXPECT_LE(iters[1], iters[0] + 6);
  EXPECT_GT(twist[1], twist[0]);

  // The flexibility route of the foundation stiffness loads one component
  // at a time: the torque, a moment or a push along one axis alone, each
  // leaving the other horizontal component at the noise. Every level of
  // every component converges.
  SpaceDeck deck;
  deck.heads = korvatest::grid(3, 4, 48.0);
  deck.krfmode = 1;
  SpaceCase c;
  const double load[6] = {1.2E6, 3.0E4, 2.0E4, 8.0E6, 4.0E6, 3.0E6};
  std::copy(load, load + 6, c.load);
  c.tolcap = 1.0E-5;
  c.tolpil = 1.0E-5;
  c.kfstif = 5;
  c.stf = {0.5, 1.0};
  deck.cases.push_back(c);
  const Reports r = runDeck(deck, "torqueflex");
  ASSERT_EQ(r.status, 0) << r.run;
  EXPECT_EQ(r.stat.find("NO CONVERGENCE"), std::string::npos) << r.stat;
  EXPECT_EQ(count(r.stat, "    1 ANALYSIS COMPLETED"), 6 * 2 + 1) << r.stat;
}

// FACINC = 0.25 steps at 0.25, 0.5, 0.75 and 1.0; 0.3 at 0.3, 0.6, 0.9 and a
// last step cut to 1.0; 2.0 applies the whole load in one step.
TEST(SpaceCap, IncrementFactorSetsTheLoadSteps) {
  for (double f : {0.25, 0.3, 2.0}) {
    SpaceDeck deck;
    deck.heads = korvatest::grid(2, 1, 48.0);
    SpaceCase c;
    c.load[0] = 2.0E5;
    c.load[1] = 1.0E4;
    c.facinc = f;
    deck.cases.push_back(c);
    const Reports r = runDeck(deck, "steps");
    ASSERT_EQ(r.status, 0) << r.run;
    const std::vector<std::string> steps =
        f == 2.0   ? std::vector<std::string>{"1.0000"}
        : f == 0.3 ? std::vector<std::string>{"0.3000", "0.6000", "0.9000", "1.0000"}
                   : std::vector<std::string>{"0.2500", "0.5000", "0.7500", "1.0000"};
    const int n = static_cast<int>(steps.size());
    for (int s = 0; s < n; ++s)
      EXPECT_NE(r.run.find("     STEP " + fI(s + 1, 5) + ", TCUR     " + steps[s]),
                std::string::npos)
          << r.run;
    EXPECT_EQ(r.run.find("     STEP " + fI(n + 1, 5)), std::string::npos);
  }
}

// MAXITF = 1: the first iteration never converges, the second is tested and
// does not meet a tight tolerance in soft clay, and the step (which FACMIN
// keeps from being halved) fails after MAXITF + 1 = 2 iterations; the
// warning names MAXITF, and without a converged step there are no results.
TEST(SpaceCap, StepFailsAfterMaxitfPlusOneIterations) {
  SpaceDeck deck;
  deck.heads = korvatest::grid(2, 1, 48.0);
  deck.soil = 1;
  deck.soilValues = "0.020 3.0 0.0 200.0 0 0 0 0 0";
  SpaceCase c;
  c.load[0] = 1.0E5;
  c.load[1] = 2.0E4;
  c.maxitf = 1;
  c.tolcap = 1.0E-12;
  c.facmin = 1.0;
  deck.cases.push_back(c);
  const Reports r = runDeck(deck, "maxitf");
  ASSERT_EQ(r.status, 0) << r.run;
  EXPECT_EQ(count(r.run, "     ITERATION "), 2);
  EXPECT_NE(r.out.find("PILE CAP DISPL DOES NOT CONVERGE AFTER,    1  ITERATIONS"),
            std::string::npos);
  EXPECT_NE(r.stat.find("    3 NO CONVERGENCE ON PILE CAP\n"), std::string::npos) << r.stat;
  EXPECT_EQ(r.out.find("* TABLE L *"), std::string::npos);
}

// A residual that is not a number fails each attempt at once, as a singular
// tangent does, instead of iterating on NaN: the case ends with its warning
// and status line 8 and reports nothing, and the run goes on.
TEST(SpaceCap, NonNumericLoadFailsTheCaseWithItsOwnStatusLine) {
  SpaceDeck deck;
  deck.heads = korvatest::grid(2, 1, 48.0);
  SpaceCase c;
  c.load[0] = 1.0E5;
  c.maxitf = 2147483647;
  deck.cases.push_back(c);
  RunDir d("capsol_nan");
  int st = readAndEcho(deck);
  ASSERT_EQ(st, 0);
  // The case's control values as the driver sets them.
  ICASE = 1;
  MAXITF = LCCTRL(1, 6);
  MAXITLLP = LCCTRL(1, 7);
  TOLCAP = LCRCTL(1, 1);
  TOLPIL = LCRCTL(1, 2);
  FACINC = LCRCTL(1, 3);
  FACMIN = LCRCTL(1, 4);
  PYNCYCLE();
  pyNewCase();
  double load[6] = {std::nan(""), 0.0, 0.0, 0.0, 0.0, 0.0};
  double fcap[6] = {}, ucap[6] = {}, fpt[6] = {}, dpt[6] = {}, xyz[3] = {};
  int kode[6] = {1, 1, 1, 1, 1, 1};
  int pyflag = 0;
  CAPSOL(0, pyflag, st, fcap, ucap, load, fpt, dpt, xyz, kode);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(KFAIL, KF_NONFINITE);
  ENDRUN(st);
  EXPECT_EQ(RunDir::read("job.stat"), "    8 NON-FINITE SOLUTION       \n");
  const std::string out = RunDir::read("job.out");
  EXPECT_NE(out.find("     ** WARNING **  PILE FORCES OR CAP MOVEMENT ARE NOT FINITE NUMBERS\n"),
            std::string::npos);
  EXPECT_EQ(out.find("DOES NOT CONVERGE"), std::string::npos);
  EXPECT_EQ(out.find("* TABLE L *"), std::string::npos);
}

// Twelve vertical piles on a 3 x 4 grid at 48 in, 1.2E6 lbs down, a
// torque of 8.0E6 lb-in about X and small pushes, TOLCAP = TOLPIL = 1E-5,
// reduction factors from the cap movement. Where the factors settle, the
// sense and direction of every iteration's movement give them, as each
// iteration re-estimates them: with factors given per direction (mode 2:
// 0.8 along Y, 0.5 along Z) and estimated from the sense of the movement
// (mode 1), both under equal pushes along Y and Z; the cap movement, the
// factor of pile 1 and the iterations are those that rule gives (Table L,
// the factor table and the count as printed). Where the translation is
// what the factors make of the group's asymmetry under the twist, the
// sense along an axis turns back and forth, or the movement turns from one
// axis to the other, from one iteration to the next: a push along Y twice
// that along Z, one along Y alone, and the torque alone. The sense in use
// is then kept and the case converges, its pile-head forces balancing the
// load.
TEST(SpaceCap, TwistedGroupFactorsFollowTheMovementWhereItSettlesAndHoldWhereItTurns) {
  const struct {
    int mode;
    double hy, hz;
    const char* capRow;  // Table L displacements, "" where not pinned down
    const char* factor;  // pile 1's row of the factor table
    int iterations;      // of the last step
  } rows[] = {
      {2, 2.0E3, 2.0E3, "0.10008        1.29517E-03        1.19523E-03", "0.6787       1.0000", 6},
      {1, 2.0E3, 2.0E3, "0.10006        6.49138E-04       -3.87883E-04", "0.6702       1.0000", 13},
      {1, 2.0E3, 1.0E3, "", "", 0},
      {1, 3.0E3, 0.0, "", "", 0},
      {1, 0.0, 0.0, "", "", 0},
  };
  for (const auto& row : rows) {
    SpaceDeck deck;
    deck.heads = korvatest::grid(3, 4, 48.0);
    deck.krfmode = row.mode;
    if (row.mode == 2) deck.factors = "0.8 1.0 0.5 1.0";
    SpaceCase c;
    c.load[0] = 1.2E6;
    c.load[1] = row.hy;
    c.load[2] = row.hz;
    c.load[3] = 8.0E6;
    c.tolcap = 1.0E-5;
    c.tolpil = 1.0E-5;
    deck.cases.push_back(c);
    const Reports r = runDeck(deck, "twisted");
    ASSERT_EQ(r.status, 0) << r.run;
    EXPECT_EQ(r.stat.find("    1 ANALYSIS COMPLETED"), r.stat.size() - 25)
        << row.hy << " " << row.hz;
    if (*row.capRow) {
      EXPECT_NE(r.out.find(row.capRow), std::string::npos) << row.mode;
      EXPECT_NE(r.out.find("\n                1           " + std::string(row.factor)),
                std::string::npos)
          << row.mode;
      char iters[64];
      std::snprintf(iters, sizeof iters, "NUMBER OF GLOBAL ITERATIONS = %4d\n", row.iterations);
      EXPECT_NE(r.out.find(iters), std::string::npos) << row.mode;
    }
    double F[6];
    originForce(F);
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(F[k], c.load[k], 1.0E-5 * (k == 3 ? c.load[3] : c.load[0]))
          << row.mode << " " << row.hy << " " << row.hz << " component " << k;
  }
}

// Group reduction factors estimated for a given direction of movement off
// the axes (mode 3, direction (3, -4): cosines 0.6 along +Y and 0.8 along
// -Z). Three piles of 16 in on a line rising 1 in Z for 2 in Y, at (-32,
// -16), (0, 0) and (32, 16): neighbours sqrt(5) = 2.236 D apart, the outer
// pair 4.472 D, every pair skewed to both axes. By hand at r = 2.236 D:
// side 0.64 r^0.34 = 0.84140, leading 0.70 r^0.26 = 0.86291, trailing
// 0.48 r^0.38 = 0.65170; at 4.472 D: side and leading 1, trailing 0.84808.
// Moving along +Y the line makes tan(theta) = 1/2 with the movement
// (sin 0.44721, cos 0.89443): a pair's factor is sqrt((sin fs)^2 + (cos
// fi)^2), 0.85865 leading and 0.69380 trailing at 2.236 D, 1 and 0.88056 at
// 4.472 D. Pile 3 leads both: 0.85865; pile 2 leads pile 1 and trails pile
// 3: 0.85865 x 0.69380 = 0.59573; pile 1 trails both: 0.69380 x 0.88056 =
// 0.61094. Moving along -Z, tan(theta) = 2 (sin 0.89443, cos 0.44721):
// 0.84575 leading, 0.80704 trailing, 1 and 0.97152 at 4.472 D; pile 1 leads
// both: 0.84575; pile 2: 0.84575 x 0.80704 = 0.68255; pile 3 trails both:
// 0.80704 x 0.97152 = 0.78405. Combined: sqrt((0.6 PY)^2 + (0.8 PZ)^2) =
// 0.76952, 0.65263 and 0.81170. The echo sets the combined factors the
// analysis starts from; the cap solution combines them again in every
// iteration by the same direction and prints them after Table L.
TEST(SpaceCap, ReductionFactorsForAGivenDirectionOffTheAxes) {
  const double py[3] = {0.610935, 0.595732, 0.858650};
  const double pz[3] = {0.845749, 0.682552, 0.784053};
  const double combined[3] = {0.769515, 0.652628, 0.811698};
  SpaceDeck deck;
  deck.heads = {{-32.0, -16.0}, {0.0, 0.0}, {32.0, 16.0}};
  deck.krfmode = 3;
  deck.rfdir[0] = 3.0;
  deck.rfdir[1] = -4.0;
  SpaceCase c;
  c.load[0] = 3.0E5;
  c.load[1] = 1.0E4;
  c.load[2] = -1.0E4;
  deck.cases.push_back(c);
  const auto factorsAre = [&](const char* when) {
    for (int i = 1; i <= 3; ++i) {
      EXPECT_NEAR(PFACY(i), py[i - 1], 1.0E-6) << when << ", pile " << i;
      EXPECT_NEAR(PFACZ(i), pz[i - 1], 1.0E-6) << when << ", pile " << i;
      EXPECT_NEAR(PFAC(i), combined[i - 1], 1.0E-6) << when << ", pile " << i;
      EXPECT_EQ(YFAC(i), 1.0) << when << ", pile " << i;
    }
  };
  {
    RunDir d("capsol_rfdir_echo");
    int st = readAndEcho(deck);
    ASSERT_EQ(st, 0);
    factorsAre("echo");
    ENDRUN(st);
    const std::string echo = RunDir::read("job.echo");
    EXPECT_NE(echo.find("THE Y-DIRECTION OF (+)"), std::string::npos) << echo;
    EXPECT_NE(echo.find("THE Z-DIRECTION OF (-)"), std::string::npos);
  }
  const Reports r = runDeck(deck, "rfdir");
  ASSERT_EQ(r.status, 0) << r.run;
  factorsAre("cap solution");
  const size_t at = r.out.find("USING A PREDEFINED MOVEMENT");
  ASSERT_NE(at, std::string::npos) << r.out;
  for (const char* row : {"\n                1           0.7695       1.0000 \n",
                          "\n                2           0.6526       1.0000 \n",
                          "\n                3           0.8117       1.0000 \n"})
    EXPECT_NE(r.out.find(row, at), std::string::npos) << row << r.out.substr(at, 600);
}

// Without any load the second iteration of the step converges at rest.
TEST(SpaceCap, NoLoadConvergesAtTheSecondIterationAtRest) {
  SpaceDeck deck;
  deck.heads = korvatest::grid(2, 2, 48.0);
  deck.cases.push_back(SpaceCase{});
  const Reports r = runDeck(deck, "noload");
  ASSERT_EQ(r.status, 0) << r.run;
  EXPECT_NE(r.out.find("NUMBER OF GLOBAL ITERATIONS =    2"), std::string::npos);
  EXPECT_EQ(count(r.run, "     ITERATION "), 2);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(capU(k), 0.0) << k;
}

// Four piles whose axial curve ends at 1.2E5 lbs: the fourth quarter of
// 6.0E5 lbs asks 1.5E5 of each. The step to the full load fails (the piles
// pass the end of their curve and the tangent loses its vertical stiffness)
// and cannot be halved below FACMIN: the results of 75 % of the load, with
// the warning and status line 2.
TEST(SpaceCap, CaseStoppedShortOfTheFullLoadReportsThePercentageReached) {
  SpaceDeck deck;
  deck.heads = korvatest::grid(2, 2, 48.0);
  deck.axial = {{-2.0, -4.0E5}, {0.0, 0.0}, {0.1, 1.0E5}, {0.5, 1.2E5}};
  SpaceCase c;
  c.load[0] = 6.0E5;
  c.facinc = 0.25;
  c.facmin = 0.25;
  deck.cases.push_back(c);
  const Reports r = runDeck(deck, "partial");
  ASSERT_EQ(r.status, 0) << r.run;
  EXPECT_NE(r.stat.find("    2 SOLUTION AT    75.00 % OF THE TOTAL LOAD\n"), std::string::npos)
      << r.stat;
  EXPECT_NE(r.out.find("  RESULTS ARE FOR    75.00% OF THE TOTAL LOAD"), std::string::npos);
  EXPECT_NE(r.out.find("SOME PILES, MAY FAIL IN BEARING!"), std::string::npos);
  EXPECT_NEAR(capLoad(1), 0.75 * 6.0E5, 1.0E-9);
  // 1.125E5 lbs a pile: 0.1 + 0.4 x 0.125 / 0.2 = 0.35 in.
  EXPECT_NEAR(capU(1), 0.35, 1.0E-6);
}

// Two vertical piles 48 in apart in sand under 2.0E5 lbs down and a push of
// 3.5E5 lbs along Y, FACINC 0.35, FACMIN 0.1: the steps at 0.35 and 0.70
// converge, the step cut to the full load does not: its corrections cycle
// to the iteration limit, and solved again with them damped it fails again
// (the group carries no such load). Its retry lies half the new increment
// below the failed load, at 0.825, and converges; the full load fails
// again, damped from its start as every step after one solved again is, so
// it is not solved again, and the next half, 0.0875, is below FACMIN. A
// retry from the converged load (0.70 + 0.175 = 0.875) fails and reports
// only 70 % of the load.
TEST(SpaceCap, RetryOfAStepCutToTheFullLoadLiesBelowTheFailedLoad) {
  SpaceDeck deck;
  deck.heads = korvatest::grid(2, 1, 48.0);
  deck.soil = 4;
  deck.soilValues = "0.035 0.0 34.0 90.0 0 0 0 0 0";
  SpaceCase c;
  c.load[0] = 2.0E5;
  c.load[1] = 3.5E5;
  c.facinc = 0.35;
  c.facmin = 0.1;
  c.tolcap = 1.0E-5;
  c.tolpil = 1.0E-5;
  deck.cases.push_back(c);
  const Reports r = runDeck(deck, "retry");
  ASSERT_EQ(r.status, 0) << r.run;
  EXPECT_NE(r.stat.find("\n    2 SOLUTION AT    82.50 % OF THE TOTAL LOAD\n"), std::string::npos)
      << r.stat;
  const char* cycled = "THE CORRECTIONS CYCLED: THE STEP IS SOLVED AGAIN, ITS CORRECTIONS DAMPED";
  const char* steps[] = {"STEP     1, TCUR     0.3500, DTCUR     0.3500",
                         "STEP     2, TCUR     0.7000, DTCUR     0.3500",
                         "STEP     3, TCUR     1.0000, DTCUR     0.3500",
                         cycled,
                         "STEP     3, TCUR     1.0000, DTCUR     0.3500",
                         "STEP     3, TCUR     0.8250, DTCUR     0.1750",
                         "STEP     4, TCUR     1.0000, DTCUR     0.1750"};
  std::size_t at = 0;
  for (const char* step : steps) {
    at = r.run.find(step, at);
    ASSERT_NE(at, std::string::npos) << step;
  }
  EXPECT_EQ(count(r.run, "     STEP "), 6);
  EXPECT_EQ(count(r.run, cycled), 1);
  EXPECT_NEAR(capLoad(2), 0.825 * 3.5E5, 1.0E-6);
}

// Load steps that end on piles whose lateral solution does not close (a
// p-y iteration limit MAXITLLP cut low, so that the piles need more
// iterations than it allows as the load grows) keep the steps that
// converged before: Table L and the pile tables of the furthest converged
// load, status line 2 with its per cent, and a warning on the results and
// runtime files that names the load of the last step tried and the piles
// that did not close there; only where no step converged, status line 6 and
// no tables. Three piles in a row along Y in soft clay, pushed along Z and
// twisted (1.2E5 lbs, 4E6 lb-in): the outer piles move farthest and fail
// first, at 12.5 % of the load with MAXITLLP 10, after the step to 6.25 %
// converged; with MAXITLLP 6 not even 6.25 % closes (FACMIN 0.05). The plane
// example's first case pushed three times as hard (6.0E4 lbs) with MAXITLLP
// 8 creeps to 35.94 % (FACMIN 0.01) and fails at 37.50 %, both rows named;
// with MAXITLLP 4 and FACMIN 0.1 nothing converges. The three-dimensional
// pile-head forces balance the load reached, and its reports are the same
// at one and at eight threads.
TEST(SpaceCap, CaseEndedByPilesWithoutClosureReportsTheFurthestLoadReached) {
  const auto spaceDeck = [](int maxitllp, int threads) {
    SpaceDeck deck;
    deck.heads = korvatest::grid(3, 1, 48.0);
    deck.soil = 1;
    deck.soilValues = "0.020 3.0 0.0 200.0 0 0 0 0 0";
    SpaceCase c;
    c.load[0] = 3.0E5;
    c.load[2] = 1.2E5;
    c.load[3] = 4.0E6;
    c.tolcap = c.tolpil = 1.0E-5;
    c.facinc = 0.25;
    c.facmin = 0.05;
    c.maxitllp = maxitllp;
    c.threads = threads;
    deck.cases.push_back(c);
    return deck.text();
  };
  const auto planeDeck = [](const char* maxitllp, const char* steps) {
    using korva::testing::editDeck;
    std::string d = korva::testing::exampleDeck("plane");
    d = editDeck(d, "0 0 0 1 100 100 100", std::string("0 0 0 1 100 100 ") + maxitllp);
    d = editDeck(d, "1.0E-5 1.0E-5 1.0 0.1", std::string("1.0E-5 1.0E-5 ") + steps);
    return editDeck(d, "200000.0 20000.0 ", "200000.0 60000.0 ");
  };
  const struct Row {
    const char* what;
    std::string deck;
    const char* status;  // the case's status line
    const char* tried;   // the warning's line of the load tried, "" for none
    const char* piles;   // ... and of the piles
    const char* loads;   // a row of Table L's loads
  } rows[] = {
      {"space, MAXITLLP 10", spaceDeck(10, 1), "    2 SOLUTION AT     6.25 % OF THE TOTAL LOAD",
       "                    AT    12.50% OF THE LOAD, THE LAST LOAD TRIED:",
       "                    PILE GROUP :    1    3", "              18750.0"},
      {"space, MAXITLLP 6", spaceDeck(6, 1), "    6 NO CONVERGENCE ON PILES   ", "", "", ""},
      {"plane, MAXITLLP 8", planeDeck("8", "0.25 0.01"),
       "    2 SOLUTION AT    35.94 % OF THE TOTAL LOAD",
       "                    AT    37.50% OF THE LOAD, THE LAST LOAD TRIED:",
       "                    PILE GROUP :    1    2", "        71875.0           21562.5 "},
      {"plane, MAXITLLP 4", planeDeck("4", "0.25 0.1"), "    6 NO CONVERGENCE ON PILES   ", "", "",
       ""},
  };
  const std::string head =
      "     ** WARNING **  THE LOAD STEPS ENDED ON PILES WHOSE LATERAL SOLUTION DOES NOT CLOSE\n";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Reports r = korvatest::runDeckText(row.deck, "unclosed");
    ASSERT_EQ(r.status, 0) << r.run;
    // The first case's outcome: the coded line after its first solution.
    const std::size_t at = r.stat.find("ANALYSIS DUE TO TOTAL LOAD");
    ASSERT_NE(at, std::string::npos) << r.stat;
    const std::size_t line = r.stat.find('\n', at) + 1;
    EXPECT_EQ(r.stat.substr(line, r.stat.find('\n', line) - line), row.status) << r.stat;
    EXPECT_NE(r.out.find("NO CLOSURE OF A LLP AFTER"), std::string::npos);
    if (!*row.tried) {
      EXPECT_EQ(r.out.find(head), std::string::npos);
      EXPECT_EQ(r.run.find(head), std::string::npos);
      // No table before the next case's (the plane example has a second).
      const std::size_t next = r.out.find("LOAD CASE :     2");
      EXPECT_EQ(r.out.substr(0, next).find("* TABLE L *"), std::string::npos);
      continue;
    }
    const std::string warning = head + row.tried + "\n" + row.piles +
                                "\n                    RESULTS ARE FOR THE FURTHEST LOAD AT "
                                "WHICH EVERY PILE CLOSED\n";
    EXPECT_EQ(count(r.out, warning), 1) << r.out;
    EXPECT_EQ(count(r.run, warning), 1) << r.run;
    const std::size_t tableL = r.out.find("* TABLE L *");
    ASSERT_NE(tableL, std::string::npos);
    EXPECT_LT(r.out.find(warning), tableL);
    EXPECT_NE(r.out.find(row.loads, tableL), std::string::npos) << r.out.substr(tableL, 900);
    EXPECT_NE(r.out.find("* TABLE M *", tableL), std::string::npos);
    EXPECT_NE(r.out.find("* PILE GROUP *     2", tableL), std::string::npos);
  }

  // The three-dimensional case reached 6.25 % of its load: the pile-head
  // forces balance it, as at eight threads with the same reports.
  const Reports one = korvatest::runDeckText(spaceDeck(10, 1), "unclosed1");
  double F[6];
  originForce(F);
  const double load[6] = {3.0E5, 0.0, 1.2E5, 4.0E6, 0.0, 0.0};
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(F[k], 0.0625 * load[k], 1.0E-4 * (k < 3 ? 1.2E5 : 4.0E6)) << k;
  const Reports eight = korvatest::runDeckText(spaceDeck(10, 8), "unclosed8");
  EXPECT_EQ(korva::testing::maskRunStamps(eight.out), korva::testing::maskRunStamps(one.out));
  EXPECT_EQ(eight.stat, one.stat);
  EXPECT_EQ(korva::testing::maskRunStamps(eight.sum), korva::testing::maskRunStamps(one.sum));
}

// Displacement along Y given at a point off the origin, loads given in the
// other components: the cap meets the given displacement at the point, and
// the point table shows the cap displacement carried there, U + theta x XYZ.
TEST(SpaceCap, PointDisplacementIsTheCapMovedRigidlyToThePoint) {
  SpaceDeck deck;
  deck.heads = korvatest::grid(2, 3, 48.0);
  SpaceCase c;
  c.spec = true;
  c.kode[1] = 0;
  c.disp[1] = 0.05;
  c.force[0] = 5.0E5;
  c.force[2] = 2.0E4;
  c.force[5] = 1.0E6;
  c.xyz[0] = 12.0;
  c.xyz[1] = 30.0;
  c.xyz[2] = -20.0;
  deck.cases.push_back(c);
  const Reports r = runDeck(deck, "point");
  ASSERT_EQ(r.status, 0) << r.run;
  double U[6];
  for (int k = 0; k < 6; ++k) U[k] = capU(k + 1);
  const double* D = c.xyz;
  const double ud[3] = {U[0] - U[5] * D[1] + U[4] * D[2], U[1] - U[3] * D[2] + U[5] * D[0],
                        U[2] - U[4] * D[0] + U[3] * D[1]};
  EXPECT_NEAR(ud[1], 0.05, 1.0E-10);
  std::string row = std::string(5, ' ');
  for (int k = 0; k < 3; ++k) row += realCell(19, 5, ud[k]);
  EXPECT_NE(r.out.find("\n" + row + " \n"), std::string::npos) << row << "\n" << r.out;
  EXPECT_NE(r.out.find("HORIZONTAL Y,IN*"), std::string::npos);
  // The trace of the bordered system: twelve values a vector, the right-hand
  // side twice.
  const std::size_t at = r.trc.find("\nDDUV ");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(r.trc.find('\n', at + 1) - at - 1, 5u + 12u * 13u);
  EXPECT_EQ(count(r.trc, "\nDFUV "), 2 * count(r.trc, "\nDDUV "));
}

// A stop request seen by the poll of the first iteration: status 4 at once,
// nothing of the case on the report files, and the run ends as a stopped run.
TEST(SpaceCap, StopRequestEndsTheSolutionWithStatusFourAndTheFilesIntact) {
  SpaceDeck deck;
  deck.heads = korvatest::grid(2, 2, 48.0);
  SpaceCase c;
  c.load[0] = 4.0E5;
  deck.cases.push_back(c);
  RunDir d("capsol_stop");
  int st = readAndEcho(deck);
  ASSERT_EQ(st, 0);
  RunDir::write("job.stop", "1\n");
  ICASE = 1;
  FACINC = 1.0;
  FACMIN = 0.1;
  MAXITF = 10;
  TOLCAP = 1.0E-6;
  double fcap[6], ucap[6], load[6] = {4.0E5, 0, 0, 0, 0, 0}, fpt[6] = {}, dpt[6] = {}, xyz[3] = {};
  int kode[6] = {1, 1, 1, 1, 1, 1}, pyflag = 0;
  CAPSOL(0, pyflag, st, fcap, ucap, load, fpt, dpt, xyz, kode);
  EXPECT_EQ(st, ST_STOP);
  EXPECT_EQ(KPASS, 0);
  ENDRUN(st);
  const std::string run = RunDir::read("job.run");
  EXPECT_NE(run.find("     GLOBAL ITERATIONS\n     STEP     1, TCUR     1.0000"),
            std::string::npos);
  EXPECT_EQ(run.find("ITERATION "), std::string::npos);
  EXPECT_NE(run.find("*** ANALYSIS STOPPED BY USER ***"), std::string::npos) << run;
  EXPECT_EQ(RunDir::read("job.stat").find("ANALYSIS COMPLETED"), std::string::npos);
  EXPECT_EQ(RunDir::read("job.out").find("TABLE L"), std::string::npos);
  for (int iu : {IUOUT, IUSUM, IURUN, IUSTAT, IUWARN, IUENVS}) EXPECT_FALSE(channelOpen(iu)) << iu;
}

// Two piles in soft clay, the second case with a cap tolerance so loose that
// its second iteration converges and the print pass runs well beyond the
// displacement of the last iteration, where the lateral solution of pile 2
// needs more p-y iterations than the 31 allowed (the first case's smaller
// load closes within them). Pile 2's tables show zeros, not the rows of the
// first case, and a warning names it; pile 1 keeps its results.
TEST(SpaceCap, PileWithoutClosureInThePrintPassPrintsZerosAndIsNamed) {
  SpaceDeck deck;
  deck.heads = korvatest::grid(2, 1, 48.0);
  deck.soil = 1;
  deck.soilValues = "0.020 3.0 0.0 200.0 0 0 0 0 0";
  SpaceCase small, loose;
  small.load[0] = 5.0E4;
  small.load[1] = 5.0E3;
  small.maxitllp = loose.maxitllp = 31;
  loose.load[0] = 2.0E5;
  loose.load[1] = 1.2E5;
  loose.tolcap = 0.99;
  deck.cases = {small, loose};
  const Reports r = runDeck(deck, "printpass");
  ASSERT_EQ(r.status, 0) << r.run;
  EXPECT_EQ(count(r.stat, "    1 ANALYSIS COMPLETED"), 2);
  const std::string w =
      "     ** WARNING **  NO CLOSURE OF PILE GROUP    2 AT THE FINAL CAP "
      "DISPLACEMENT,\n                    ITS RESULTS ARE PRINTED AS ZEROS\n";
  EXPECT_EQ(count(r.out, w), 1) << r.out;
  EXPECT_EQ(count(r.run, w), 1);
  EXPECT_EQ(count(r.out, "PILE GROUP    1 AT THE FINAL"), 0);
  for (int c = 1; c <= NPTOP; ++c) EXPECT_EQ(PTOP(2, c), 0.0) << c;
  EXPECT_EQ(PNVAL(2, NODOFF + 1, PNDY), 0.0);
  EXPECT_NE(PTOP(1, PTOPCAP + TOP3F), 0.0);
  EXPECT_NE(PTOP(1, PTOPCAP + TOP3S), 0.0);
}

// Fatal statuses end the solution with their code, wherever they arise: a
// soil layer that ends above the pile tips stops the first pile-force sum
// (no status line for the case); a pile section without area stops the pile
// solution only where the results are stored, so the case converges, its
// status line is written, and the print pass ends the run before the pile
// tables.
TEST(SpaceCap, FatalStatusEndsTheRunWithItsCode) {
  struct Row {
    const char *what, *by;
    int status;
    bool converged;
  } rows[] = {{"\n0.0 1200.0\n", "\n0.0 300.0\n", ST_NODEDEEP, false},
              {"11.2E6 24.347 ", "11.2E6 0.0 ", ST_PILEAREA, true}};
  for (const Row& row : rows) {
    SpaceDeck deck;
    deck.heads = korvatest::grid(2, 1, 48.0);
    SpaceCase c;
    c.load[0] = 2.0E5;
    deck.cases.push_back(c);
    std::string text = deck.text();
    ASSERT_NE(text.find(row.what), std::string::npos) << row.what;
    text.replace(text.find(row.what), std::string(row.what).size(), row.by);
    RunDir d("capsol_fatal");
    RunDir::write("input.dat", text);
    RunDir::writeNames(korva::testing::defaultNames());
    EXPECT_EQ(IKORVA(3), row.status);
    const std::string stat = RunDir::read("job.stat"), out = RunDir::read("job.out");
    EXPECT_EQ(stat.find("    1 ANALYSIS COMPLETED") != std::string::npos, row.converged) << stat;
    EXPECT_EQ(out.find("* TABLE L *") != std::string::npos, row.converged);
    EXPECT_EQ(out.find("* PILE GROUP *"), std::string::npos);
    EXPECT_EQ(RunDir::read("job.ptab").find("* TABLE M *"), std::string::npos);
  }
}

namespace {

// Every file of a run of the space example with nproc processors offered,
// the date, execution-time and processor-count lines masked (the thread
// count shows in the last, and in the progress message).
std::vector<std::pair<std::string, std::string>> spaceExample(int nproc) {
  const std::filesystem::path src = std::filesystem::path(KORVA_SOURCE_DIR) / "examples" / "space";
  RunDir d("capsol_space_" + std::to_string(nproc));
  for (const char* f : {"Names.dat", "input.dat"}) std::filesystem::copy_file(src / f, d.dir / f);
  setProcessorCount(nproc);
  const int status = IKORVA(3);
  setProcessorCount(0);
  EXPECT_EQ(status, 0) << d.read("space.run");
  if (nproc == 10) {
    EXPECT_NE(d.read("space.run").find("Number Processors :  4/"), std::string::npos);
  }
  std::vector<std::pair<std::string, std::string>> v;
  const std::regex masks[] = {std::regex("Date:  [^\n]*"), std::regex("Execution Time    :[^\n]*"),
                              std::regex("processing :[^\n]*"),
                              std::regex("Number Processors :[^\n]*"),
                              std::regex(" \\([ 0-9]{2}/[ 0-9]{2} proc\\.\\)")};
  for (const std::string& f : d.listing()) {
    std::string t = d.read(f);
    for (const std::regex& m : masks) t = std::regex_replace(t, m, "<masked>");
    v.emplace_back(f, t);
  }
  return v;
}

const std::string* reportOf(const std::vector<std::pair<std::string, std::string>>& v,
                            const std::string& name) {
  for (const auto& [f, t] : v)
    if (f == name) return &t;
  return nullptr;
}

}  // namespace

// The space example (four piles, two load cases, one combination) through
// the entry point: its cap tables, pile tables, results data and status
// lines. The golden files were read against the table layouts; of their
// numbers, the loads at the origin are those of the input (case 2 with the
// moments of its distributed load), and every case converges in a few
// iterations at the full load.
TEST(SpaceExample, ReportsAreTheGoldenFiles) {
  const auto v = spaceExample(1);
  for (const char* f : {"space.out", "space.sum", "space.ptab", "space.stat"}) {
    const std::string* t = reportOf(v, f);
    ASSERT_NE(t, nullptr) << f;
    korva::testing::compareGolden(*t, "cap", std::string("space_example.") + (f + 6));
  }
}

// At one thread and at as many as the piles allow (ten processors offered),
// every file of the run is the same apart from the masked lines.
TEST(SpaceExample, OneAndManyThreadsWriteTheSameFiles) {
  const auto one = spaceExample(1), many = spaceExample(10);
  ASSERT_EQ(one.size(), many.size());
  for (std::size_t k = 0; k < one.size(); ++k) {
    EXPECT_EQ(one[k].first, many[k].first);
    EXPECT_EQ(one[k].second, many[k].second) << one[k].first;
  }
}

// The plane example as shipped with a fine load increment, 2E-3 (every
// case and the combination) and 5E-3 (the combination): the first steps
// move the cap horizontally by some 1E-6 in, a tenth of the tangent's
// difference step, and their iterations cycled between two states, a
// correction of 4.8E-6 in and its reverse, to the iteration limit; every
// case then ended "3 NO CONVERGENCE ON PILE CAP". Each solves now, and the
// cap at the full load is that of the whole load applied at once to the
// printed digits (Table L, whose values agree to TOLCAP of the movement).
TEST(PlaneExample, FineIncrementsSolveEveryCaseWithTheWholeLoadsAnswer) {
  const std::filesystem::path src = std::filesystem::path(KORVA_SOURCE_DIR) / "examples" / "plane";
  const std::string deck = RunDir::read((src / "input.dat").string());
  const std::string control = "1.0E-5 1.0E-5 1.0 0.1";
  auto capTables = [](const std::string& out) {
    std::string caps;
    for (std::size_t at = out.find("AT ORIGIN *"); at != std::string::npos;
         at = out.find("AT ORIGIN *", at + 1))
      caps += out.substr(at, out.find("NUMBER OF", at) - at);
    return caps;
  };
  const Reports whole = korvatest::runDeckText(deck, "planewhole");
  ASSERT_EQ(whole.status, 0);
  ASSERT_EQ(korvatest::count(whole.stat, "    1 ANALYSIS COMPLETED"), 3) << whole.stat;
  for (const char* facinc : {"2.0E-3", "5.0E-3"}) {
    SCOPED_TRACE(facinc);
    std::string d = deck;
    for (std::size_t at = d.find(control); at != std::string::npos; at = d.find(control, at + 1))
      d.replace(at, control.size(), std::string("1.0E-5 1.0E-5 ") + facinc + " 0.1");
    const Reports fine = korvatest::runDeckText(d, "planefine");
    ASSERT_EQ(fine.status, 0);
    EXPECT_EQ(korvatest::count(fine.stat, "    1 ANALYSIS COMPLETED"), 3) << fine.stat;
    EXPECT_EQ(korvatest::count(fine.out, "NUMBER OF ITERATIONS"), 3);
    EXPECT_EQ(capTables(fine.out), capTables(whole.out));
  }
}

// The plane example with a load increment of 1E-3: the first step of the
// first case moves the cap sideways by far less than the piles' closure
// TOLPIL (20 lbs on piles whose p-y curves rise steepest from zero), and its
// iterates wandered within some 5E-6 in, never settling to TOLCAP of the
// step's movement, to the iteration limit; the case ended "3 NO CONVERGENCE
// ON PILE CAP" (and at 1E-4 every case did). Every case and the combination
// solve now, and the cap at the full load is the whole load's answer as far
// as the piles' closure defines it: each component lies between the whole
// load's answers with the piles closed to the deck's TOLPIL and to a
// thousandth of it, widened by TOLCAP of the value and the printed rounding.
TEST(PlaneExample, StepsBelowThePilesClosureSolveEveryCaseWithTheWholeLoadsAnswer) {
  const std::filesystem::path src = std::filesystem::path(KORVA_SOURCE_DIR) / "examples" / "plane";
  const std::string deck = RunDir::read((src / "input.dat").string());
  const std::string control = "1.0E-5 1.0E-5 1.0 0.1";
  auto withControl = [&](const std::string& line) {
    std::string d = deck;
    for (std::size_t at = d.find(control); at != std::string::npos; at = d.find(control, at + 1))
      d.replace(at, control.size(), line);
    return d;
  };
  const auto caps = korvatest::planeCapDisplacements;
  const Reports rough = korvatest::runDeckText(withControl("1.0E-5 1.0E-5 1.0 0.1"), "planerough");
  const Reports close = korvatest::runDeckText(withControl("1.0E-5 1.0E-8 1.0 0.1"), "planeclose");
  const Reports fine = korvatest::runDeckText(withControl("1.0E-5 1.0E-5 1.0E-3 0.1"), "planefine");
  for (const Reports* r : {&rough, &close, &fine}) {
    ASSERT_EQ(r->status, 0);
    ASSERT_EQ(korvatest::count(r->stat, "    1 ANALYSIS COMPLETED"), 3) << r->stat;
  }
  const auto a = caps(rough.out), b = caps(close.out), f = caps(fine.out);
  ASSERT_EQ(f.size(), 3U);
  ASSERT_EQ(a.size(), f.size());
  ASSERT_EQ(b.size(), f.size());
  for (std::size_t c = 0; c < f.size(); ++c)
    for (int k = 0; k < 3; ++k) {
      const double lo = std::min(a[c][k], b[c][k]), hi = std::max(a[c][k], b[c][k]);
      const double tol = (1.0E-5 + 5.0E-6) * std::fabs(f[c][k]);
      EXPECT_GE(f[c][k], lo - tol) << "case " << c + 1 << " value " << k + 1;
      EXPECT_LE(f[c][k], hi + tol) << "case " << c + 1 << " value " << k + 1;
    }
}

// The first case of each example at several times its load, which the
// group carries only in part, with ever finer load increments: the small
// steps move the pile heads by little more than the piles' closure TOLPIL,
// and each reaches the same fraction of the load as the whole load applied
// at once, none less. Both roads: the three-dimensional example in SI units,
// the plane one in English units.
TEST(SpaceExample, FinerIncrementsReachAsFarAsTheWholeLoad) {
  struct Road {
    const char* example;
    const char *load, *heavier;  // the first case's load line, and the heavier one
    const char* control;         // its TOLCAP, TOLPIL, FACINC, FACMIN
    const char* tolerances;
    const char* reached;
  };
  const Road roads[] = {
      {"space", "2000.0 150.0 0.0 80.0 ", "20000.0 1500.0 0.0 800.0 ", "1.0E-5 1.0E-6 1.0 0.1",
       "1.0E-5 1.0E-6 ", "    2 SOLUTION AT    26.02 % OF THE TOTAL LOAD"},
      {"plane", "200000.0 20000.0 0.0", "1000000.0 100000.0 0.0", "1.0E-5 1.0E-5 1.0 0.1",
       "1.0E-5 1.0E-5 ", "    2 SOLUTION AT    50.48 % OF THE TOTAL LOAD"},
  };
  for (const Road& road : roads) {
    const std::filesystem::path src =
        std::filesystem::path(KORVA_SOURCE_DIR) / "examples" / road.example;
    std::string deck = RunDir::read((src / "input.dat").string());
    const std::size_t at = deck.find(road.load);
    ASSERT_NE(at, std::string::npos) << road.example;
    deck.replace(at, std::string(road.load).size(), road.heavier);
    for (const char* facinc : {"1.0", "0.1", "1.0E-2", "1.0E-3"}) {
      std::string d = deck;
      d.replace(d.find(road.control), std::string(road.control).size(),
                std::string(road.tolerances) + facinc + " 1.0E-6");
      const Reports r = korvatest::runDeckText(d, "finer");
      ASSERT_EQ(r.status, 0) << road.example << " " << facinc;
      // The status line of the first case.
      std::smatch m;
      ASSERT_TRUE(std::regex_search(r.stat, m, std::regex("\n(    [0-9] [^\n]*)"))) << r.stat;
      EXPECT_EQ(m[1].str(), road.reached) << road.example << " " << facinc;
    }
  }
}
