// Plane pile-head force sum: the cap displacement carried to the heads and
// the head forces back to the origin, pile-row counts, a fatal pile, and
// identical results, messages and failure codes at 1 and 4 threads.
#include "pile/fvec2d.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "io/channels.h"
#include "io/status.h"
#include "lateral/pile2d_fixture.h"
#include "model/curves.h"
#include "pile/ptrans.h"
#include "threads/count.h"

using namespace korva;
using korvatest::PlanePile;

namespace {

TEST(PlaneForceSum, VerticalPileAtOriginTakesCapDisplacementUnchanged) {
  korvatest::setUpPlanePiles(PlanePile{});
  korvatest::linearAxialSpring();
  KPASS = 1;
  NENVCAS = 1;
  Vec3 F;
  int st = 0;
  FVEC2D(F, {0.1, 0.3, 0.002}, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(PTOP(1, 14), 0.1);
  EXPECT_EQ(PTOP(1, 15), 0.3);
  EXPECT_NEAR(PTOP(1, 16), 0.002, 1.0E-12);
  EXPECT_DOUBLE_EQ(F[0], 1.0E5);
  EXPECT_EQ(F[0], PTOP(1, 17));
  EXPECT_EQ(F[1], PTOP(1, 18));
  EXPECT_EQ(F[2], PTOP(1, 19));
}

TEST(PlaneForceSum, BatteredPileReportsCapAxesAsTheCapMoves) {
  // A pile at the origin battered by 0.2 rad: the cap movement turned into
  // pile axes and the print pass turning it back give the cap movement, and
  // its cap-axis head forces are the force sum at the origin.
  korvatest::setUpPlanePiles(PlanePile{});
  korvatest::linearAxialSpring();
  const double beta = 0.2, c = std::cos(beta), s = std::sin(beta);
  BATTER(1) = beta;
  KPASS = 1;
  NENVCAS = 1;
  const Vec3 u{0.05, 0.3, 0.0};
  Vec3 F;
  int st = 0;
  FVEC2D(F, u, st);
  ASSERT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(PTOP(1, 14), c * u[0] + s * u[1]);
  EXPECT_DOUBLE_EQ(PTOP(1, 15), -s * u[0] + c * u[1]);
  EXPECT_NEAR(PTOP(1, 1), u[0], 1.0E-15);
  EXPECT_NEAR(PTOP(1, 2), u[1], 1.0E-15);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PTOP(1, 4 + i), F[i]) << i;
  // The axial and lateral head forces turned by the batter.
  EXPECT_DOUBLE_EQ(F[0], c * PTOP(1, 17) - s * PTOP(1, 18));
  EXPECT_DOUBLE_EQ(F[1], s * PTOP(1, 17) + c * PTOP(1, 18));
}

TEST(PlaneForceSum, RotationMovesHeadsAndForcesReachOriginAsMoments) {
  PlanePile g;
  korvatest::setUpPlanePiles(g);
  korvatest::linearAxialSpring();
  XHEAD(1) = 24.0;
  YHEAD(1) = -60.0;
  for (int k = 1; k <= 2; ++k) XLBOT(k) = 6000.0;
  KPASS = 1;
  NENVCAS = 1;
  const double u3 = 0.001;
  Vec3 F;
  int st = 0;
  FVEC2D(F, {0.0, 0.0, u3}, st);
  ASSERT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(PTOP(1, 14), 60.0 * u3);  // -Y U3
  EXPECT_DOUBLE_EQ(PTOP(1, 15), 24.0 * u3);  // X U3
  const double p = PTOP(1, 17), v = PTOP(1, 18), m = PTOP(1, 19);
  EXPECT_DOUBLE_EQ(F[0], p);
  EXPECT_DOUBLE_EQ(F[1], v);
  EXPECT_DOUBLE_EQ(F[2], m + 24.0 * v + 60.0 * p);  // M + X V - Y P
}

TEST(PlaneForceSum, PileRowCountAndAxialFactorScaleTheForces) {
  korvatest::setUpPlanePiles(PlanePile{});
  korvatest::linearAxialSpring();
  Vec3 one;
  int st = 0;
  const Vec3 u{0.05, 0.2, 0.0};
  FVEC2D(one, u, st);
  NOPILE(1) = 3.0;
  Vec3 three;
  FVEC2D(three, u, st);
  EXPECT_EQ(st, 0);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(three[i], 3.0 * one[i]);
  // The factor halves the axial force before the lateral solution: less
  // compression, less P-delta softening, a larger head shear.
  FACTAX(1) = 0.5;
  Vec3 half;
  FVEC2D(half, u, st);
  EXPECT_DOUBLE_EQ(half[0], 0.5 * three[0]);
  EXPECT_GT(half[1], three[1]);
}

TEST(PlaneForceSum, FatalPileLeavesStatusAndLaterPilesStillRun) {
  PlanePile g;
  g.npiles = 3;
  korvatest::setUpPlanePiles(g);
  korvatest::linearAxialSpring();
  XHEAD(2) = 4500.0;  // its tip lies below the deepest layer (5000)
  XNODE(3, 101) = -1.0;
  korvatest::ChannelFile out(IUOUT, "fvec2d_out_" + std::to_string(::getpid()) + ".txt");
  Vec3 F;
  int st = 0;
  FVEC2D(F, {0.0, 0.1, 0.0}, st);
  EXPECT_EQ(st, 13);
  EXPECT_EQ(XNODE(3, 101), 1000.0);  // pile 3 was laid out after the failure
  EXPECT_NE(out.text().find("EXTENDS BELOW THE"), std::string::npos);
}

TEST(PlaneForceSum, PropertyWithoutIncrementsIsRefused) {
  korvatest::setUpPlanePiles(PlanePile{});
  korvatest::linearAxialSpring();
  for (int n : {0, 101}) {
    NINC(1) = n;
    Vec3 F;
    int st = 0;
    FVEC2D(F, {0.0, 0.1, 0.0}, st);
    EXPECT_EQ(st, ST_PILENODES) << n;
  }
}

// Battered piles in soft clay, every evaluation closed or not.
void batteredGroup(int npiles) {
  PlanePile g;
  g.npiles = npiles;
  g.ninc = 60;
  korvatest::setUpPlanePiles(g);
  korvatest::linearAxialSpring();
  korvatest::softClayLayer();
  for (int p = 1; p <= npiles; ++p) {
    YHEAD(p) = 36.0 * (p - 4);
    XHEAD(p) = p % 2 == 0 ? 12.0 : 0.0;
    BATTER(p) = 0.05 * (p - 4);
    CONNECTY(p) = 1 + p % 3;
    SPy(p) = 1.0E9;
    NOPILE(p) = 1.0 + p % 2;
  }
}

struct Snapshot {
  Vec3 F{};
  int status = 0, kfail = 0;
  std::vector<double> ptop, pnval;
  std::string out;
};

Snapshot runAt(int threads, int maxit, int npiles = 7) {
  batteredGroup(npiles);
  NTHREQ = threads;
  MAXITLLP = maxit;
  KPASS = 1;
  NENVCAS = 1;
  korvatest::ChannelFile out(IUOUT, "fvec2d_threads.txt");
  Snapshot s;
  FVEC2D(s.F, {0.08, 0.6, -0.001}, s.status);
  s.kfail = KFAIL;
  s.out = out.text();
  for (int p = 1; p <= npiles; ++p) {
    for (int c = 1; c <= NPTOP; ++c) s.ptop.push_back(PTOP(p, c));
    for (int q = 1; q <= NQUANT; ++q)
      for (int k = 4; k <= 64; ++k) s.pnval.push_back(PNVAL(p, k, q));
  }
  return s;
}

TEST(PlaneForceSum, IdenticalResultsAtOneAndFourThreads) {
  setProcessorCount(8);  // four threads also on a machine with fewer processors
  for (int maxit : {100, 3}) {
    const Snapshot a = runAt(1, maxit), b = runAt(4, maxit);
    EXPECT_EQ(NTHUSE(1), 4);
    EXPECT_EQ(std::memcmp(a.F.data(), b.F.data(), sizeof a.F), 0) << "limit " << maxit;
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.kfail, b.kfail);
    EXPECT_EQ(a.ptop, b.ptop);
    EXPECT_EQ(a.pnval, b.pnval);
    EXPECT_EQ(a.out, b.out);
    if (maxit == 3) {
      // Every pile fails to close within 3 solves: the warnings in pile order.
      EXPECT_EQ(a.kfail, 1);
      size_t at = 0;
      for (int p = 1; p <= 7; ++p) {
        const std::string tag = "PILE GROUP    " + std::to_string(p);
        const size_t f = a.out.find(tag, at);
        ASSERT_NE(f, std::string::npos) << tag;
        at = f;
      }
    } else {
      EXPECT_EQ(a.kfail, 0);
      EXPECT_TRUE(a.out.empty());
    }
  }
  setProcessorCount(0);
}

TEST(PlaneForceSum, TeamLargerThanProcessorsGivesSameResults) {
  // Two threads more than the machine has processors, one pile per thread:
  // every worker solves its pile with its own work arrays.
  const int team = omp_get_num_procs() + 2;
  setProcessorCount(team);
  const Snapshot a = runAt(1, 100, team), b = runAt(team, 100, team);
  setProcessorCount(0);
  EXPECT_EQ(NTHUSE(1), team);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(std::memcmp(a.F.data(), b.F.data(), sizeof a.F), 0);
  EXPECT_EQ(a.ptop, b.ptop);
  EXPECT_EQ(a.pnval, b.pnval);
  EXPECT_EQ(b.out, "");
}

}  // namespace

namespace {

// 3 x 3 solve by Cramer's rule, for the cap iteration below.
Vec3 solve3(const double k[3][3], const Vec3& r) {
  auto det = [](const double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double d = det(k);
  Vec3 x{};
  for (int j = 0; j < 3; ++j) {
    double m[3][3];
    for (int i = 0; i < 3; ++i)
      for (int c = 0; c < 3; ++c) m[i][c] = c == j ? r[i] : k[i][c];
    x[j] = det(m) / d;
  }
  return x;
}

TEST(PlaneForceSum, NewtonCapIterationReachesEquilibriumAndPrintPassStoresIt) {
  // Three battered piles in soft clay under a vertical load, a horizontal
  // load and a moment; Newton iteration on the cap displacement with a
  // central-difference tangent, then the print pass: the stored pile-top
  // forces of the rows, summed at the origin, balance the load.
  PlanePile g;
  g.npiles = 3;
  g.ninc = 50;
  korvatest::setUpPlanePiles(g);
  korvatest::linearAxialSpring();
  korvatest::softClayLayer();
  for (int p = 1; p <= 3; ++p) {
    YHEAD(p) = 60.0 * (p - 2);
    BATTER(p) = 0.1 * (p - 2);
    NOPILE(p) = p == 2 ? 2.0 : 1.0;
  }
  const Vec3 load{4.0E5, 3.0E4, 1.0E6};
  Vec3 u{0.0, 0.0, 0.0}, f;
  int st = 0, it = 0;
  for (; it < 30; ++it) {
    FVEC2D(f, u, st);
    ASSERT_EQ(st, 0);
    Vec3 r;
    for (int i = 0; i < 3; ++i) r[i] = load[i] - f[i];
    if (std::fabs(r[0]) < 1.0 && std::fabs(r[1]) < 0.1 && std::fabs(r[2]) < 10.0) break;
    double k[3][3];
    const double step[3] = {1.0E-4, 1.0E-4, 1.0E-6};
    for (int j = 0; j < 3; ++j) {
      Vec3 up = u, dn = u, fp, fm;
      up[j] += step[j];
      dn[j] -= step[j];
      FVEC2D(fp, up, st);
      FVEC2D(fm, dn, st);
      for (int i = 0; i < 3; ++i) k[i][j] = (fp[i] - fm[i]) / (2.0 * step[j]);
    }
    const Vec3 du = solve3(k, r);
    for (int i = 0; i < 3; ++i) u[i] += du[i];
  }
  EXPECT_LT(it, 15);
  EXPECT_EQ(KFAIL, 0);
  KPASS = 1;
  NENVCAS = 1;
  FVEC2D(f, u, st);
  Vec3 sum{0.0, 0.0, 0.0};
  for (int p = 1; p <= 3; ++p) {
    sum[0] += NOPILE(p) * PTOP(p, 4);
    sum[1] += NOPILE(p) * PTOP(p, 5);
    const Mat3 T = pileTransform2D(p);
    sum[2] += NOPILE(p) * (T[2][0] * PTOP(p, 17) + T[2][1] * PTOP(p, 18) + PTOP(p, 6));
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(sum[i], f[i], 1.0E-9 * std::fabs(load[i]));
    EXPECT_NEAR(f[i], load[i], 1.0E-4 * std::fabs(load[i]));
  }
}

}  // namespace
