// Whole runs of three-dimensional projects whose cap lies in the ground:
// vertical pipe piles 48 in apart with their heads at the cap origin's
// level, the ground surface 30 in above them, a cap 36 in thick.
// The cap as a lateral spring takes its share of a lateral load (the pile
// forces and the cap's force balance the load), the passive resistance is
// printed against the movement at the third point of the embedded height,
// a symmetric group under a centric load does not rotate, a cap below the
// deepest layer ends the run with its status, and the reports are the same
// at one and at many threads.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>

#include "cap/capspring.h"
#include "control/stages.h"
#include "driver/anldrv.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/status.h"
#include "model/input.h"
#include "model/working.h"
#include "support/rundir.h"
#include "support/scratch.h"
#include "support/space_deck.h"
#include "support/space_run.h"
#include "threads/count.h"

using namespace korva;
using korva::testing::RunDir;
using korvatest::SpaceCase;
using korvatest::SpaceDeck;
using korvatest::SpaceReports;

namespace {

void edit(std::string& t, const std::string& what, const std::string& by) {
  const std::size_t at = t.find(what);
  ASSERT_NE(at, std::string::npos) << what;
  t.replace(at, what.size(), by);
}

// Soil codes of the decks: an elastic subgrade (p = k D y, k = 200 pci) for
// the spring, and sand by the API criteria (phi = 34 deg, k = 200 pci),
// whose curves leave the reaction at the pile heads for the cap's width that
// the passive resistance reads (the subgrade leaves none).
constexpr int kSubgrade = 12, kSand = 8;

// A grid of n x m piles 48 in apart (four on a square by default) under
// one case with load L; the ground (the layer top and every pile's GROUND)
// 30 in above the heads; KCAPOPT and, above 1, the embedded-cap line with
// KCAPEMB and 6 increments over the cap.
std::string embeddedDeck(const double L[6], int kcapopt, int kcapemb, int soil, int iprint = 2,
                         int n = 2, int m = 2) {
  SpaceDeck deck;
  deck.heads = korvatest::grid(n, m, 48.0);
  deck.ninc = 10;
  deck.soil = soil;
  SpaceCase c;
  for (int k = 0; k < 6; ++k) c.load[k] = L[k];
  c.tolcap = 1.0E-9;
  c.iprint = iprint;
  deck.cases.push_back(c);
  std::string t = deck.text();
  edit(t, "\n1 3 0 0 ", "\n1 3 " + std::to_string(kcapopt) + " 0 ");
  if (kcapopt > 1)
    edit(t, "120.0 120.0 36.0\n", "120.0 120.0 36.0\n" + std::to_string(kcapemb) + " 0 6 0 0 0\n");
  edit(t, "\n0.0 1200.0\n", "\n-30.0 1200.0\n");
  for (int p = 0; p < n * m; ++p) edit(t, " 0.0 90.0 0.0\n", " 0.0 90.0 -30.0\n");
  return t;
}

// The three values of the passive-resistance row: |P2|, |P3| and the
// position in feet.
bool passiveRow(const std::string& out, double v[3]) {
  const std::size_t at = out.find("* PASIVE RESISTANCE IN PILE CAP *");
  if (at == std::string::npos) return false;
  const std::size_t head = out.find("HOR. LOAD Y,", at);
  std::istringstream row(out.substr(out.find('\n', head) + 1));
  return static_cast<bool>(row >> v[0] >> v[1] >> v[2]);
}

int globalIterations(const std::string& out) {
  const std::string key = "NUMBER OF GLOBAL ITERATIONS =";
  const std::size_t at = out.rfind(key);
  return at == std::string::npos ? -1 : std::stoi(out.substr(at + key.size(), 5));
}

}  // namespace

TEST(EmbeddedCapRun, SpringTakesItsShareOfALateralLoad) {
  const double L[6] = {4.0E5, 6.0E4, -2.0E4, 0.0, 0.0, 0.0};
  const SpaceReports r = korvatest::runDeckText(embeddedDeck(L, 2, 1, kSubgrade), "spring");
  ASSERT_EQ(r.status, 0) << r.run;
  EXPECT_NE(r.stat.find("    1 ANALYSIS COMPLETED"), std::string::npos);
  // The cap's force at the final displacement, and the pile-head forces at
  // the origin: together they carry the load.
  Vec6 U, Fc;
  for (int k = 0; k < 6; ++k) U[k] = korvatest::capU(k + 1);
  korva::testing::ScratchDir dir("capembed");
  openChannel(IUOUT, dir.path + "/listing.txt");
  int st = 0;
  CAPFORCE(Fc, U, st);
  closeChannel(IUOUT);
  ASSERT_EQ(st, 0);
  double F[6];
  korvatest::originForce(F);
  for (int k = 0; k < 6; ++k) {
    const double scale = k < 3 ? 4.0E5 : 4.0E6;
    EXPECT_NEAR(F[k] - Fc[k], L[k], 1.0E-6 * scale) << k;
  }
  // The cap holds back a real part of the lateral load, against the movement.
  EXPECT_LT(Fc[1], -0.05 * L[1]);
  EXPECT_GT(Fc[2], -0.05 * L[2]);
  EXPECT_GT(U[1], 0.0);
  // One listing for the force and twelve for the tangent per iteration.
  const int iter = globalIterations(r.out);
  ASSERT_GT(iter, 1);
  EXPECT_EQ(korvatest::count(r.out, " REACTIONS CAP\n"), 13 * iter);
}

TEST(EmbeddedCapRun, PassiveResistanceIsPrintedAgainstTheMovement) {
  // Triangle of pressures over the 30 in embedded height (the cap is 36 in
  // thick), cap bottom at the last pile's head (X = 0): the resultant lies
  // at X = -30 / 3 = -10 in, -0.83333 ft. The pile heads carry the load
  // less the resistance.
  const double L[6] = {4.0E5, 3.0E4, 0.0, 0.0, 0.0, 0.0};
  const SpaceReports r = korvatest::runDeckText(embeddedDeck(L, 1, 0, kSand, 2, 2, 1), "passive");
  ASSERT_EQ(r.status, 0) << r.run;
  double v[3];
  ASSERT_TRUE(passiveRow(r.out, v)) << r.out;
  ASSERT_TRUE(passiveRow(r.sum, v));
  double F[6];
  korvatest::originForce(F);
  const double P2 = F[1] - L[1], P6 = F[5] - L[5];
  EXPECT_LT(P2, -0.01 * L[1]);
  EXPECT_NEAR(v[0], -P2, 1.0E-4 * -P2);
  EXPECT_EQ(v[1], 0.0);
  EXPECT_NEAR(v[2], -10.0 / 12.0, 1.0E-5);
  EXPECT_NEAR(P6 / P2, -10.0, 1.0E-4);
  // Print level 0 leaves the table out.
  const SpaceReports quiet =
      korvatest::runDeckText(embeddedDeck(L, 1, 0, kSand, 0, 2, 1), "passive0");
  ASSERT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out.find("PASIVE RESISTANCE"), std::string::npos);
}

TEST(EmbeddedCapRun, PassiveResistanceUnderCapOptionTwoAsUnderOptionOne) {
  // Cap option 2 with the equivalent lateral load reads the pile heads'
  // curves on the piles' own 16 in, option 1 on the cap width, which a
  // three-dimensional analysis takes as the cap's diagonal: a cap 9.6 by
  // 12.8 in (diagonal 16 in) makes them the same curves, so both options
  // give the same resistance and the same cap movement. Under option 2 the
  // cap width plays no part: the 120 in cap of the other decks resists alike.
  const double L[6] = {4.0E5, 3.0E4, 0.0, 0.0, 0.0, 0.0};
  double v[2][3];
  double u[2][6];
  for (int opt : {1, 2}) {
    std::string deck = embeddedDeck(L, opt, 0, kSand, 2, 2, 1);
    edit(deck, "120.0 120.0 36.0\n", "9.6 12.8 36.0\n");
    const SpaceReports r = korvatest::runDeckText(deck, "option");
    ASSERT_EQ(r.status, 0) << r.run;
    ASSERT_TRUE(passiveRow(r.out, v[opt - 1])) << opt;
    for (int k = 0; k < 6; ++k) u[opt - 1][k] = korvatest::capU(k + 1);
  }
  EXPECT_GT(v[1][0], 0.01 * L[1]);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(v[1][k], v[0][k]) << k;
  for (int k = 0; k < 6; ++k) EXPECT_EQ(u[1][k], u[0][k]) << k;

  const SpaceReports wide = korvatest::runDeckText(embeddedDeck(L, 2, 0, kSand, 2, 2, 1), "wide");
  ASSERT_EQ(wide.status, 0) << wide.run;
  double w[3];
  ASSERT_TRUE(passiveRow(wide.out, w));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(w[k], v[1][k]) << k;
}

TEST(EmbeddedCapRun, SymmetricGroupUnderCentricLoadStaysWithoutRotation) {
  // Both treatments: at no lateral displacement neither adds a force, so the
  // cap settles as the pile curve carries a quarter of the load (0.2 in)
  // and neither moves sideways nor rotates.
  const double L[6] = {4.0 * 1.5E5, 0.0, 0.0, 0.0, 0.0, 0.0};
  struct Row {
    int kcapopt, kcapemb, soil;
  } rows[] = {{2, 1, kSubgrade}, {1, 0, kSand}, {2, 0, kSand}};
  for (const Row& w : rows) {
    const SpaceReports r =
        korvatest::runDeckText(embeddedDeck(L, w.kcapopt, w.kcapemb, w.soil), "centric");
    ASSERT_EQ(r.status, 0) << r.run;
    EXPECT_NEAR(korvatest::capU(1), 0.2, 1.0E-7) << w.kcapopt << w.kcapemb;
    for (int k = 2; k <= 6; ++k) EXPECT_LT(std::fabs(korvatest::capU(k)), 1.0E-12) << k;
  }
}

TEST(EmbeddedCapRun, CapBelowTheDeepestLayerEndsTheRunWithStatusThree) {
  // The input cannot put the cap below the piles' tips; a cap thickness
  // made to reach 1964 in, below the layer's bottom at 1200 in, after the
  // echo stands for it. The cap's own status must end the case.
  const double L[6] = {4.0E5, 6.0E4, 0.0, 0.0, 0.0, 0.0};
  RunDir d("capembed_deep");
  RunDir::write("input.dat", embeddedDeck(L, 2, 1, kSubgrade));
  RunDir::writeNames(korva::testing::defaultNames());
  int st = 0;
  RUNFILES(st);
  READIN(st);
  ECHOIN(st);
  ASSERT_EQ(st, 0);
  CAPTHK = 2000.0;
  int pyflag = 0;
  ANLDRV(pyflag, st);
  ENDRUN(st);
  EXPECT_EQ(st, ST_NODEDEEP);
  const std::string out = RunDir::read("job.out"), run = RunDir::read("job.run");
  for (const std::string& t : {out, run}) {
    EXPECT_NE(t.find("     **** FATAL ERROR ****\n"
                     "     THE PILE LENGTH,   0.20E+04( IN), EXTENDS BELOW THE\n"),
              std::string::npos);
  }
  EXPECT_NE(run.find("* ERROR IN ANALYSIS *"), std::string::npos);
  EXPECT_EQ(RunDir::read("job.stat").find("ANALYSIS COMPLETED"), std::string::npos);
  EXPECT_EQ(out.find("* TABLE L *"), std::string::npos);
}

// Nine piles: eight threads at ten processors offered.
TEST(EmbeddedCapRun, OneAndManyThreadsWriteTheSameReports) {
  const double L[6] = {4.0E5, 5.0E4, -3.0E4, 0.0, 1.0E6, 0.0};
  const std::regex masks[] = {std::regex("Date:  [^\n]*"), std::regex("Execution Time    :[^\n]*"),
                              std::regex("processing :[^\n]*"),
                              std::regex("Number Processors :[^\n]*"),
                              std::regex(" \\([ 0-9]{2}/[ 0-9]{2} proc\\.\\)")};
  auto masked = [&](std::string t) {
    for (const std::regex& m : masks) t = std::regex_replace(t, m, "<masked>");
    return t;
  };
  for (int kcapemb : {0, 1}) {
    const std::string deck =
        embeddedDeck(L, kcapemb == 1 ? 2 : 1, kcapemb, kcapemb == 1 ? kSubgrade : kSand, 2, 3, 3);
    setProcessorCount(1);
    const SpaceReports one = korvatest::runDeckText(deck, "threads1");
    setProcessorCount(10);
    const SpaceReports many = korvatest::runDeckText(deck, "threads8");
    setProcessorCount(0);
    ASSERT_EQ(one.status, 0) << one.run;
    ASSERT_EQ(many.status, 0);
    EXPECT_NE(many.run.find("Number Processors :  8/"), std::string::npos);
    EXPECT_EQ(masked(one.out), masked(many.out)) << kcapemb;
    EXPECT_EQ(masked(one.sum), masked(many.sum));
    EXPECT_EQ(one.stat, many.stat);
    EXPECT_EQ(masked(one.run), masked(many.run));
    EXPECT_EQ(one.trc, many.trc);
  }
}
