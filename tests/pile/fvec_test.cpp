// Pile force and tangent sums of the three-dimensional cap: the rigid-body
// transfer of the cap movement to the heads and of the head forces to the
// origin, the axial and torsional springs seen through the sums, fatal piles,
// warning records and counts, and identical results at 1 and 8 threads.
#include "pile/fvec.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "io/channels.h"
#include "io/status.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "pile/node2d.h"
#include "pile/pileresp.h"
#include "pile/ptrans.h"
#include "support/group3d_fixture.h"
#include "threads/count.h"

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

TEST(PileForceSum, PrintPassStoresEveryHeadAtTheRigidMoveOfTheCap) {
  // Five piles, heads above, at and below the cap origin, two battered: the
  // print pass stores each head's displacement in cap axes, which is the
  // cap's translation plus its rotation crossed with the head position; in
  // pile axes the same vectors have the same lengths; and the stored head
  // reactions, carried back to the origin, are the force sum.
  PlanePile g;
  g.npiles = 5;
  g.ninc = 30;
  korvatest::setUpGroup3D(g);
  const double head[5][3] = {{0.0, 0.0, 0.0},
                             {-12.0, 48.0, 0.0},
                             {6.0, -36.0, 60.0},
                             {0.0, 30.0, -45.0},
                             {3.0, 0.0, 24.0}};
  for (int p = 1; p <= 5; ++p)
    korvatest::placeHead(p, head[p - 1][0], head[p - 1][1], head[p - 1][2]);
  ALPHA(2) = 1.1;
  BETA(2) -= 0.25;
  ALPHA(5) = -2.0;
  BETA(5) -= 0.1;
  KPASS = 1;
  NENVCAS = 1;
  const Vec6 U{0.03, -0.08, 0.05, 1.0E-3, -6.0E-4, 8.0E-4};
  Vec6 F;
  int st = 0;
  FVEC(F, U, st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(KFAIL, 0);
  Vec6 sum{};
  for (int p = 1; p <= 5; ++p) {
    const double* r = head[p - 1];
    const double move[3] = {U[0] + U[4] * r[2] - U[5] * r[1], U[1] + U[5] * r[0] - U[3] * r[2],
                            U[2] + U[3] * r[1] - U[4] * r[0]};
    auto cap = [&](int c) { return PTOP(p, PTOPCAP + c); };
    auto own = [&](int c) { return PTOP(p, PTOPPILE + c); };
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(cap(TOP3D + i), move[i], 1.0E-15) << p << " " << i;
      EXPECT_NEAR(cap(TOP3D + 3 + i), U[3 + i], 1.0E-18) << p << " " << i;
    }
    // Lengths kept between cap and pile axes: translations, rotations,
    // forces and moments.
    for (int first : {TOP3D, TOP3D + 3, TOP3F, TOP3F + 3}) {
      double a = 0.0, b = 0.0;
      for (int i = 0; i < 3; ++i) {
        a += cap(first + i) * cap(first + i);
        b += own(first + i) * own(first + i);
      }
      EXPECT_NEAR(std::sqrt(a), std::sqrt(b), 1.0E-12 * std::sqrt(a)) << p << " " << first;
    }
    // The pile pushes on the cap with the opposite of its head reaction;
    // moments about the origin gain r x force.
    const double f[3] = {-cap(TOP3F), -cap(TOP3F + 1), -cap(TOP3F + 2)};
    const double m[3] = {r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2],
                         r[0] * f[1] - r[1] * f[0]};
    for (int i = 0; i < 3; ++i) {
      sum[i] += f[i];
      sum[3 + i] += -cap(TOP3F + 3 + i) + m[i];
    }
  }
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(F[i], sum[i], 1.0E-9 * std::fabs(sum[i]) + 1.0E-6) << i;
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

TEST(PileResponse, PileWithoutLateralClosureHasNoShearsOrMoments) {
  // One solve allowed: the lateral solution never closes, reports the
  // failure, and leaves the pile with its axial and torsional springs only.
  PlanePile g;
  g.ninc = 20;
  korvatest::setUpGroup3D(g);
  MAXITLLP = 1;
  korvatest::ChannelFile out(IUOUT, scratchName("pileresp_noclose"));
  Vec6 F;
  int st = 0;
  setNodeIncrements();
  PILERESP(1, F, Vec6{0.01, 0.2, -0.1, 0.002, 1.0E-3, -2.0E-3}, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(KFAIL, KF_NOCLOSE);
  const Vec6 want{-KAX * 0.01, 0.0, 0.0, -KTQ * 0.002, 0.0, 0.0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(F[i], want[i], 1.0E-9 * KTQ * 0.002) << i;
  EXPECT_NE(out.text().find("NO CLOSURE"), std::string::npos);
}

TEST(PileForceSum, OneArrayForDisplacementAndForceIsReadBeforeItIsWritten) {
  pinnedPile(0.0, 0.0);
  Vec6 F;
  int st = 0;
  const Vec6 U{0.01, 0.0, 0.0, 0.0, 0.0, 0.0};
  FVEC(F, U, st);
  Vec6 both = U;
  FVEC(both, both, st);
  EXPECT_EQ(both, F);
  both = U;
  PILERESP(1, both, both, st);
  EXPECT_EQ(both, F);  // a pile at the origin: its head force is the sum
  EXPECT_EQ(st, 0);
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

TEST(PileForceSum, EveryPassCountsAsTimeOfTheParallelPileLoops) {
  // The iterations, the print pass and the stiffness pass alike: the sums
  // are pile work, the print time is the result writers' own.
  for (int pass : {0, 1, 2}) {
    pinnedPile(12.0, -24.0);
    KPASS = pass;
    NENVCAS = 1;
    TPAR = 0.0;
    TPRINT = 0.0;
    Vec6 F;
    int st = 0;
    FVEC(F, Vec6{0.01, 0.02, -0.01, 1.0E-4, 0.0, 0.0}, st);
    ASSERT_EQ(st, 0);
    EXPECT_GT(TPAR, 0.0) << pass;
    EXPECT_EQ(TPRINT, 0.0) << pass;
    const double tpar = TPAR;
    Mat6 K;
    STIFF(K, Vec6{0.01, 0.0, 0.0, 0.0, 0.0, 0.0}, st);
    EXPECT_GT(TPAR, tpar) << pass;
    EXPECT_EQ(TPRINT, 0.0) << pass;
  }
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

TEST(PileStiffness, LinearPileMatchesItsClosedFormHeadStiffness) {
  // A long vertical pile (lambda L = 12.6) with fixed heads on a constant
  // subgrade modulus k = 1000 psi, linear axial and torsion springs: each
  // bending plane is the semi-infinite beam on an elastic foundation
  // (Hetenyi), lambda = (k / 4EI)^(1/4), whose head load for a deflection y
  // and slope s is (4EI lambda^3 y + 2EI lambda^2 s, 2EI lambda^2 y +
  // 2EI lambda s). The slope of the Y plane is the rotation about Z, that of
  // the Z plane minus the rotation about Y, and the pile pushes back on the
  // cap, so the tangent at rest is minus that stiffness in (U2, U6) and in
  // (U3, -U5), with -KAX and -KTQ on the axial and torsion terms. The
  // difference scheme at lambda h = 0.126 is within 1 % of the beam; the
  // central difference of a linear response adds rounding only.
  PlanePile g;
  g.ninc = 100;
  korvatest::setUpGroup3D(g);
  const double ei = g.ei, lam = std::pow(1000.0 / (4.0 * ei), 0.25);
  const double kyy = 4.0 * ei * lam * lam * lam, kys = 2.0 * ei * lam * lam, kss = 2.0 * ei * lam;
  Mat6 want{};
  want[ix6(1, 1)] = -KAX;
  want[ix6(4, 4)] = -KTQ;
  want[ix6(2, 2)] = want[ix6(3, 3)] = -kyy;
  want[ix6(6, 6)] = want[ix6(5, 5)] = -kss;
  want[ix6(2, 6)] = want[ix6(6, 2)] = -kys;
  want[ix6(3, 5)] = want[ix6(5, 3)] = kys;
  setNodeIncrements();
  Mat6 K;
  int st = 0;
  PILESTIF(1, K, Vec6{}, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(KFAIL, 0);
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) {
      const double w = want[ix6(i, j)];
      // Rows and columns of different scales: the tolerance of an element
      // is 1 % of the geometric mean of its two diagonal terms.
      const double scale = std::sqrt(std::fabs(want[ix6(i, i)] * want[ix6(j, j)]));
      const double tol = (i == 1 || i == 4) && i == j ? 1.0E-6 * scale : 0.01 * scale;
      EXPECT_NEAR(K[ix6(i, j)], w, tol) << i << " " << j;
    }
}

TEST(PileStiffnessSum, DoublySymmetricGroupHasASymmetricTangent) {
  // Four fixed-head piles at (Y, Z) = (+-60, +-48), the group symmetric about
  // both vertical planes through the origin. Soft clay reacts along a node's
  // deflection by the resultant deflection alone, an elastic soil with a
  // potential, so the tangent of the group is symmetric, within the
  // difference steps and the closure of the pile iterations: moved sideways
  // without axial springs (an axial force would couple the settlement into
  // the bending of deflected piles one way only), and in the elastic
  // subgrade under a settlement, where the turns' axial terms and the
  // piles' lateral and torsional terms pair up by the symmetry.
  struct Case {
    bool clay;
    Vec6 u;
    double tol;
  } cases[] = {{true, {0.0, 0.3, -0.2, 0.0, 0.0, 0.0}, 1.0E-5},
               {false, {0.05, 0.0, 0.0, 0.0, 0.0, 0.0}, 1.0E-9}};
  for (const Case& c : cases) {
    PlanePile g;
    g.npiles = 4;
    g.ninc = 40;
    korvatest::setUpGroup3D(g);
    if (c.clay) {
      korvatest::softClayLayer();
      for (int k = 1; k <= 3; ++k) AXGL(1, k) = 0.0;
    }
    TOLPIL = 1.0E-10;
    for (int p = 1; p <= 4; ++p)
      korvatest::placeHead(p, 0.0, p % 2 == 0 ? 60.0 : -60.0, p <= 2 ? 48.0 : -48.0);
    Mat6 K;
    int st = 0;
    STIFF(K, c.u, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(KFAIL, 0);
    for (int j = 1; j <= 6; ++j)
      for (int i = j + 1; i <= 6; ++i) {
        // Without an axial spring the first row has no scale of its own.
        const double scale = std::fmax(std::sqrt(std::fabs(K[ix6(i, i)] * K[ix6(j, j)])), 1.0);
        EXPECT_NEAR(K[ix6(i, j)], K[ix6(j, i)], c.tol * scale) << c.clay << " " << i << " " << j;
      }
    for (int i = 2; i <= 6; ++i) EXPECT_LT(K[ix6(i, i)], 0.0) << c.clay << " " << i;
  }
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
  std::vector<double> ptop, pnval;
};

// The warning pass, the tangent and the print pass of the group, each pile
// iteration limited to maxit solves.
Snapshot warningPassAt(int threads, int maxit) {
  warnedGroup();
  korvatest::softClayLayer();
  MAXITLLP = maxit;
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
    s.kfail = KFAIL;
    KPASS = 1;
    NENVCAS = 1;
    Vec6 f;
    FVEC(f, WARNED_MOVE, s.status);
    KPASS = 0;
    s.out = out.text();
  }
  for (int p = 1; p <= 9; ++p) {
    for (int c = 1; c <= NPTOP; ++c) s.ptop.push_back(PTOP(p, c));
    for (int q = 1; q <= NQUANT; ++q)
      for (int k = 1; k <= MXNODE; ++k) s.pnval.push_back(PNVAL(p, k, q));
  }
  return s;
}

TEST(PileForceSum, SumsRecordsAndResultsAreTheSameAtOneAndEightThreads) {
  setProcessorCount(8);
  const Snapshot a = warningPassAt(1, 100), b = warningPassAt(8, 100);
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
  EXPECT_EQ(a.ptop, b.ptop);
  EXPECT_EQ(a.pnval, b.pnval);
  EXPECT_EQ(a.kfail, 0);
  EXPECT_EQ(a.out, "");

  // Piles that do not close within two solves: the same messages in pile
  // order and the same failure code at both thread counts.
  const Snapshot c = warningPassAt(1, 2), d = warningPassAt(8, 2);
  setProcessorCount(0);
  EXPECT_EQ(c.kfail, KF_NOCLOSE);
  EXPECT_EQ(c.kfail, d.kfail);
  EXPECT_EQ(c.out, d.out);
  EXPECT_EQ(std::memcmp(c.F.data(), d.F.data(), sizeof c.F), 0);
  EXPECT_EQ(std::memcmp(c.K.data(), d.K.data(), sizeof c.K), 0);
  size_t next = 0;
  for (int p = 1; p <= 9; ++p) {
    next = c.out.find("PILE GROUP    " + std::to_string(p), next);
    ASSERT_NE(next, std::string::npos) << p;
  }
}

}  // namespace
