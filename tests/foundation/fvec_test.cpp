// Pile force and tangent sums of the three-dimensional cap: the rigid-body
// transfer of the cap movement to the heads and of the head forces to the
// origin, the axial and torsional springs seen through the sums, fatal piles,
// warning records and counts, and identical results at 1 and 8 threads.
#include "foundation/fvec.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "foundation/group3d_fixture.h"
#include "foundation/pileresp.h"
#include "foundation/ptrans.h"
#include "io/channels.h"
#include "io/status.h"
#include "io/threads.h"

using namespace korva;
using korvatest::KAX;
using korvatest::KTQ;
using korvatest::PlanePile;

namespace {

std::string scratchName(const char* stem) {
  return std::string(stem) + "_" + std::to_string(::getpid()) + ".txt";
}

// Pinned vertical piles with their heads at cap level: a cap movement
// without lateral translation of the heads is carried by the axial springs
// alone, whatever the lateral solution.
void pinnedPile(double y, double z) {
  PlanePile g;
  g.connect = 1;
  g.ninc = 20;
  korvatest::setUpGroup3D(g);
  korvatest::placeHead(1, 0.0, y, z);
}

TEST(PileForceSum, AxialPileTakesTheRigidMoveOfItsHeadToTheOrigin) {
  const double Y = -30.0, Z = 48.0;
  pinnedPile(Y, Z);
  const Vec6 U{0.01, 0.0, 0.0, 0.0, 2.0E-4, -3.0E-4};
  Vec6 F;
  int st = 0;
  FVEC(F, U, st);
  ASSERT_EQ(st, 0);
  // Head settlement U1 + (theta x r)_X with r = (0, Y, Z); the pile pushes
  // back with the axial force, whose moments about the origin are
  // r x (-P, 0, 0).
  const double uax = U[0] + U[4] * Z - U[5] * Y;
  const double P = KAX * uax;
  const Vec6 want{-P, 0.0, 0.0, 0.0, -Z * P, Y * P};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(F[i], want[i], 1.0E-9 * std::fabs(P * Z)) << i;
}

TEST(PileStiffnessSum, AxialPileTangentIsTheAxialSpringMovedToTheOrigin) {
  // The worked case of the method: a head stiffness with only the axial
  // term ka gives ka t t' with t = (1, 0, 0, 0, Z, -Y) at the origin; the
  // pile force opposes the settlement, so ka = -KAX here. Columns 1, 5 and 6
  // move the head only along its axis.
  const double Y = 36.0, Z = -24.0;
  pinnedPile(Y, Z);
  Mat6 K;
  int st = 0;
  STIFF(K, Vec6{0.001, 0.0, 0.0, 0.0, 0.0, 0.0}, st);
  ASSERT_EQ(st, 0);
  const double t[6] = {1.0, 0.0, 0.0, 0.0, Z, -Y};
  for (int j : {1, 5, 6})
    for (int i = 1; i <= 6; ++i) {
      const double want = -KAX * t[i - 1] * t[j - 1];
      EXPECT_NEAR(K[ix6(i, j)], want, 2.0E-6 * KAX * Y * Y) << i << " " << j;
    }
}

TEST(PileResponse, BatteredPileIsTheVerticalPileTurnedByItsRotation) {
  // Pile 1 battered, pile 2 vertical with its lateral axes along Y and Z,
  // both with the node depths of a vertical pile: the battered pile's force
  // for a head displacement U is R times the vertical pile's force for the
  // displacement RT U, and the rotation keeps the lengths of the force and
  // of the moment.
  PlanePile g;
  g.npiles = 2;
  g.ninc = 30;
  korvatest::setUpGroup3D(g);
  ALPHA(1) = 0.7;
  BETA(1) -= 0.3;
  const Vec6 U{0.02, 0.15, -0.1, 4.0E-3, -1.0E-3, 2.0E-3};
  Mat6 TT, T, R, RT;
  PTRANS(1, TT, T, R, RT);
  Vec6 UL, F1, F2, RF2;
  MATVEC6(UL, RT, U);
  int st = 0;
  PILERESP(1, F1, U, st);
  PILERESP(2, F2, UL, st);
  ASSERT_EQ(st, 0);
  MATVEC6(RF2, R, F2);
  double f1 = 0.0, f2 = 0.0, m1 = 0.0, m2 = 0.0;
  for (int i = 0; i < 3; ++i) {
    f1 += F1[i] * F1[i];
    f2 += F2[i] * F2[i];
    m1 += F1[3 + i] * F1[3 + i];
    m2 += F2[3 + i] * F2[3 + i];
  }
  ASSERT_GT(f1, 0.0);
  ASSERT_GT(m1, 0.0);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(F1[i], RF2[i], 1.0E-12 * std::sqrt(i < 3 ? f1 : m1)) << i;
  EXPECT_NEAR(std::sqrt(f1), std::sqrt(f2), 1.0E-12 * std::sqrt(f1));
  EXPECT_NEAR(std::sqrt(m1), std::sqrt(m2), 1.0E-12 * std::sqrt(m1));
}

TEST(PileForceSum, PinnedHeadInEitherPlaneCarriesNoTorque) {
  // A twist of the cap about the vertical twists a pile at the origin only.
  const Vec6 U{0.0, 0.0, 0.0, 0.01, 0.0, 0.0};
  struct Case {
    int cy, cz;
    double torque;
  } cases[] = {{2, 2, KTQ * 0.01}, {1, 2, 0.0}, {2, 1, 0.0}, {3, 3, KTQ * 0.01}};
  for (const Case& c : cases) {
    PlanePile g;
    g.ninc = 20;
    korvatest::setUpGroup3D(g);
    CONNECTY(1) = c.cy;
    CONNECTZ(1) = c.cz;
    Vec6 F;
    int st = 0;
    FVEC(F, U, st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(F[3], -c.torque, 1.0E-6 * KTQ * 0.01) << c.cy << c.cz;
  }
}

TEST(PileForceSum, StatusOnEntryEvaluatesNothing) {
  pinnedPile(0.0, 0.0);
  Vec6 F{1, 1, 1, 1, 1, 1};
  Mat6 K;
  K.fill(1.0);
  int st = ST_DEPCOH;
  FVEC(F, Vec6{0.01, 0, 0, 0, 0, 0}, st);
  STIFF(K, Vec6{0.01, 0, 0, 0, 0, 0}, st);
  EXPECT_EQ(st, ST_DEPCOH);
  for (double f : F) EXPECT_EQ(f, 0.0);
  for (double k : K) EXPECT_EQ(k, 0.0);
}

TEST(PileForceSum, FatalPileAddsNothingAndEveryOtherPileIsStillSolved) {
  // Pile 2 of three reaches below the deepest layer: the sums hold piles 1
  // and 3 (each twice a single pile's pull, heads at the origin), the status
  // is the node set-up's, and its message is written once per evaluation.
  PlanePile g;
  g.npiles = 3;
  g.ninc = 20;
  g.connect = 1;
  korvatest::setUpGroup3D(g);
  korvatest::placeHead(2, 4500.0, 0.0, 0.0);  // tip at 5500, the layer ends at 5000
  korvatest::ChannelFile out(IUOUT, scratchName("fvec_fatal"));
  const Vec6 U{0.01, 0.0, 0.0, 0.0, 0.0, 0.0};
  Vec6 F;
  int st = 0;
  FVEC(F, U, st);
  EXPECT_EQ(st, ST_NODEDEEP);
  EXPECT_NEAR(F[0], -2.0 * KAX * 0.01, 1.0E-6);
  Mat6 K;
  st = 0;
  STIFF(K, U, st);
  EXPECT_EQ(st, ST_NODEDEEP);
  EXPECT_NEAR(K[ix6(1, 1)], -2.0 * KAX, 1.0E-3 * KAX);
  const std::string text = out.text();
  size_t n = 0;
  for (size_t at = text.find("EXTENDS BELOW THE"); at != std::string::npos;
       at = text.find("EXTENDS BELOW THE", at + 1))
    ++n;
  EXPECT_EQ(n, 2u);  // once in FVEC, once in the tangent's first evaluation
}

TEST(PileStiffness, ThirteenEvaluationsTheFirstAtTheDisplacementItself) {
  // In a warning pass every evaluation of a head beyond its axial curve
  // writes one record: thirteen of them, the first with the unperturbed
  // settlement.
  pinnedPile(0.0, 0.0);
  korvatest::ChannelFile warn(IUWARN, scratchName("pilestif_warn"));
  KWRNAX = 1;
  Mat6 K;
  int st = 0;
  PILESTIF(1, K, Vec6{2.5, 0.0, 0.0, 0.0, 0.0, 0.0}, st);
  KWRNAX = 0;
  EXPECT_EQ(st, 0);
  EXPECT_EQ(NFBEAR, 13);
  const std::string text = warn.text();
  EXPECT_EQ(text.substr(text.find("AX. DISP.="), 22), "AX. DISP.=  0.2500E+01");
  // No axial resistance, no axial stiffness; the lateral terms are those of
  // the pile's lateral solution (only rounding of the pile's rotation reaches
  // the axial row and column).
  for (int j = 1; j <= 6; ++j) {
    EXPECT_NEAR(K[ix6(1, j)], 0.0, 1.0E-6) << j;
    EXPECT_NEAR(K[ix6(j, 1)], 0.0, 1.0E-6) << j;
  }
}

TEST(PileStiffness, TranslationStepFollowsTheUnitSystem) {
  // A kink of the axial curve 5.0E-8 below the settlement: the inch step
  // (1.0E-7) reaches across it and averages the two slopes; the metre step
  // (2.54E-9) stays on the upper branch.
  pinnedPile(0.0, 0.0);
  const double u0 = 0.5, below = 1.0E6, above = 3.0E6;
  NAXGPT(1) = 3;
  AXGD(1, 1) = -2.0;
  AXGL(1, 1) = -2.0 * below;
  AXGD(1, 2) = u0 - 5.0E-8;
  AXGL(1, 2) = below * AXGD(1, 2);
  AXGD(1, 3) = 2.0;
  AXGL(1, 3) = AXGL(1, 2) + above * (2.0 - AXGD(1, 2));
  const Vec6 U{u0, 0.0, 0.0, 0.0, 0.0, 0.0};
  Mat6 K;
  int st = 0;
  PILESTIF(1, K, U, st);
  EXPECT_NEAR(-K[ix6(1, 1)], 0.25 * below + 0.75 * above, 1.0E-3 * above);
  IUNITS = 2;
  PILESTIF(1, K, U, st);
  EXPECT_NEAR(-K[ix6(1, 1)], above, 1.0E-3 * above);
  EXPECT_EQ(st, 0);
}

}  // namespace

namespace {

// Nine piles on a 3 x 3 grid of 60 in, some battered, every head condition,
// two on a torque curve that begins above zero twist. Under the cap movement
// below, the settlement 0.5 + 0.03 Z - 0.02 Y passes the ends of the axial
// curve (+-2 in) at pile 3 (pull-out), pile 7 and the battered pile 8
// (bearing), and piles 2 and 7 fail in torsion at zero twist.
void warnedGroup() {
  PlanePile g;
  g.npiles = 9;
  g.ninc = 30;
  korvatest::setUpGroup3D(g);
  for (int p = 1; p <= 9; ++p) {
    korvatest::placeHead(p, 0.0, 60.0 * ((p - 1) % 3 - 1), 60.0 * ((p - 1) / 3 - 1));
    CONNECTY(p) = 1 + p % 3;
    CONNECTZ(p) = 1 + (p / 3) % 3;
    SPy(p) = SPz(p) = 1.0E9;
    if (p % 4 == 0) {
      ALPHA(p) = 0.3 * p;
      BETA(p) -= 0.15;
    }
  }
  NTQUPT(1) = 2;
  TQUR(1, 1) = 0.001;
  TQUR(1, 2) = 0.02;
  TQUT(1, 1) = 0.0;
  TQUT(1, 2) = 1.0E6;
  ITRCRV(2) = ITRCRV(7) = 1;
  CONNECTY(2) = CONNECTZ(2) = CONNECTY(7) = CONNECTZ(7) = 2;
}

const Vec6 WARNED_MOVE{0.5, 0.02, -0.01, 0.0, 0.03, 0.02};

struct Snapshot {
  Vec6 F{};
  Mat6 K{};
  int status = 0, kfail = 0, nbear = 0, npull = 0, ntors = 0;
  std::string warn, out;
};

Snapshot warningPassAt(int threads) {
  warnedGroup();
  NTHREQ = threads;
  Snapshot s;
  {
    korvatest::ChannelFile out(IUOUT, scratchName("fvec_threads_out"));
    korvatest::ChannelFile warn(IUWARN, scratchName("fvec_threads_warn"));
    KWRNAX = 1;
    FVEC(s.F, WARNED_MOVE, s.status);
    KWRNAX = 0;
    s.warn = warn.text();
    s.nbear = NFBEAR;
    s.npull = NFPULL;
    s.ntors = NFTORS;
    STIFF(s.K, WARNED_MOVE, s.status);
    s.out = out.text();
  }
  s.kfail = KFAIL;
  return s;
}

TEST(PileForceSum, WarningRecordsAndCountsComeInPileOrderAtAnyThreadCount) {
  setProcessorCount(8);
  const Snapshot a = warningPassAt(1), b = warningPassAt(8);
  setProcessorCount(0);
  EXPECT_EQ(NTHUSE(1), 8);
  EXPECT_EQ(a.nbear, 2);
  EXPECT_EQ(a.npull, 1);
  EXPECT_EQ(a.ntors, 2);
  // In pile order, and within a pile the axial record before the torsion one.
  const char* order[] = {"TORSION     ", "PULL OUT    ", "BEARING    ,", "TORSION     ",
                         "BEARING    ,"};
  const char* piles[] = {"    2", "    3", "    7", "    7", "    8"};
  size_t at = 0;
  for (int r = 0; r < 5; ++r) {
    at = a.warn.find(std::string("APPARENT FAILURE IN ") + order[r], at);
    ASSERT_NE(at, std::string::npos) << r;
    EXPECT_EQ(a.warn.substr(at + 44, 5), piles[r]) << r;
    ++at;
  }
  EXPECT_EQ(a.warn.size(), 5u * (1 + 69 + 1 + 84 + 1));
  EXPECT_EQ(std::memcmp(a.F.data(), b.F.data(), sizeof a.F), 0);
  EXPECT_EQ(std::memcmp(a.K.data(), b.K.data(), sizeof a.K), 0);
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.kfail, b.kfail);
  EXPECT_EQ(a.nbear, b.nbear);
  EXPECT_EQ(a.npull, b.npull);
  EXPECT_EQ(a.ntors, b.ntors);
  EXPECT_EQ(a.warn, b.warn);
  EXPECT_EQ(a.out, b.out);
}

}  // namespace
