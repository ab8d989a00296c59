// Pile transfer matrices of the three-dimensional analysis: the pile axes of
// the tabled angles, orthonormal right-handed rotations, the rigid-body move
// of the cap to the head, and the work identity between the two transfers.
#include "pile/ptrans.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/algebra.h"
#include "model/reset.h"
#include "model/working.h"

using namespace korva;

namespace {

const double PIH = 2.0 * std::atan(1.0);

struct Pile {
  double x, y, z, alpha, beta;
};

struct Mats {
  Mat6 TT, T, R, RT;
};

// Pile 1 of tables reset by the test.
Mats transfer(const Pile& p) {
  NPILES = 1;
  sizePileTables(NPILES);
  CorX(1) = p.x;
  CorY(1) = p.y;
  CorZ(1) = p.z;
  ALPHA(1) = p.alpha;
  BETA(1) = p.beta;
  Mats m;
  for (Mat6* a : {&m.TT, &m.T, &m.R, &m.RT}) a->fill(99.0);  // every element is written
  PTRANS(1, m.TT, m.T, m.R, m.RT);
  return m;
}

TEST(PileTransfer, PileAxesOfTheTabledAngles) {
  resetRunState();
  // Columns e1, e2, e3 of R (both blocks) for the angle pairs the method
  // names: vertical, horizontal along +Y, vertical with turned lateral axes.
  struct Case {
    double alpha, beta;
    double e[3][3];  // e1, e2, e3
  } cases[] = {
      {0.0, PIH, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      {0.0, 0.0, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}},
      {PIH, PIH, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
  };
  for (const Case& c : cases) {
    const Mats m = transfer({0.0, 0.0, 0.0, c.alpha, c.beta});
    for (int blk = 0; blk <= 3; blk += 3)
      for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) {
          EXPECT_NEAR(m.R[ix6(blk + i, blk + j)], c.e[j - 1][i - 1], 1.0E-15) << i << j;
          EXPECT_EQ(m.RT[ix6(blk + j, blk + i)], m.R[ix6(blk + i, blk + j)]);
        }
    // No coupling between the translation and rotation blocks.
    for (int i = 1; i <= 3; ++i)
      for (int j = 4; j <= 6; ++j) EXPECT_EQ(m.R[ix6(i, j)] + m.R[ix6(j, i)], 0.0);
    // Head at the origin: T and TT are the identity.
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) {
        EXPECT_EQ(m.T[ix6(i, j)], i == j ? 1.0 : 0.0);
        EXPECT_EQ(m.TT[ix6(i, j)], i == j ? 1.0 : 0.0);
      }
  }
}

TEST(PileTransfer, RotationIsOrthonormalAndRightHandedForEveryAngle) {
  resetRunState();
  for (double a : {-2.5, -0.3, 0.0, 0.7, 1.9, 3.0})
    for (double b : {-0.4, 0.2, 1.1, PIH, 2.6}) {
      const Mats m = transfer({1.0, 2.0, 3.0, a, b});
      Mat6 RRT;
      MMUL6(RRT.data(), m.R.data(), m.RT.data(), 6);
      for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j)
          EXPECT_NEAR(RRT[ix6(i, j)], i == j ? 1.0 : 0.0, 1.0E-15) << a << " " << b;
      auto r = [&](int i, int j) { return m.R[ix6(i, j)]; };
      const double det = r(1, 1) * (r(2, 2) * r(3, 3) - r(2, 3) * r(3, 2)) -
                         r(1, 2) * (r(2, 1) * r(3, 3) - r(2, 3) * r(3, 1)) +
                         r(1, 3) * (r(2, 1) * r(3, 2) - r(2, 2) * r(3, 1));
      EXPECT_NEAR(det, 1.0, 1.0E-15);
      // e1 points from the head toward the tip at the angle b to the
      // horizontal plane: its downward component is sin b.
      EXPECT_DOUBLE_EQ(r(1, 1), std::sin(b));
    }
}

TEST(PileTransfer, CapMovesHeadAsARigidBodyAndWorkIsTheSameAtBothEnds) {
  resetRunState();
  const double X = 7.0, Y = -12.0, Z = 30.0;
  const Mats m = transfer({X, Y, Z, 0.4, 1.2});
  // Head displacement = translation + rotation x head position.
  const Vec6 U{0.01, -0.02, 0.03, 1.0E-3, -2.0E-3, 3.0E-3};
  Vec6 uh;
  MATVEC6(uh, m.T, U);
  const double cross[3] = {U[4] * Z - U[5] * Y, U[5] * X - U[3] * Z, U[3] * Y - U[4] * X};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(uh[i], U[i] + cross[i], 1.0E-17) << i;
  for (int i = 3; i < 6; ++i) EXPECT_EQ(uh[i], U[i]);
  // Force at the origin: the head force, and moments gain position x force;
  // the work of the force on the head equals that at the origin.
  const Vec6 F{1.0E5, -2.0E4, 3.0E4, 5.0E5, -7.0E5, 1.1E6};
  Vec6 fo;
  MATVEC6(fo, m.TT, F);
  const double mom[3] = {Y * F[2] - Z * F[1], Z * F[0] - X * F[2], X * F[1] - Y * F[0]};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fo[i], F[i]);
    EXPECT_NEAR(fo[3 + i], F[3 + i] + mom[i], 1.0E-9) << i;
  }
  double wHead = 0.0, wOrigin = 0.0;
  for (int i = 0; i < 6; ++i) {
    wHead += F[i] * uh[i];
    wOrigin += fo[i] * U[i];
  }
  EXPECT_NEAR(wHead, wOrigin, 1.0E-10 * std::fabs(wHead));
}

}  // namespace
