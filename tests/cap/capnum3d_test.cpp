// Numerics of the three-dimensional cap: products, measures, and the bordered
// system of values prescribed at a point of the cap, checked by what the
// system must do (the point reaches its prescribed displacement in one
// increment, the leading block of an unconstrained system is the inverse).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "cap/capnum.h"
#include "model/algebra.h"
#include "model/labels.h"
#include "model/reset.h"

using namespace korva;

namespace {

// A symmetric, diagonally dominant 6 x 6 tangent with pile-like scales.
void tangent(Mat6& K) {
  const double d[6] = {4.0E6, 2.0E5, 3.0E5, 5.0E9, 8.0E10, 9.0E10};
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) K[ix6(i, j)] = i == j ? d[i - 1] : 1.0E3 * std::sin(1.0 * i * j);
}

TEST(CapNumerics3D, ProductsAndMeasures) {
  double A[144], X[12], Y[12];
  for (int k = 0; k < 144; ++k) A[k] = 0.5 * k - 3.0;
  for (int k = 0; k < 12; ++k) X[k] = 1.0 - 0.25 * k;
  MATVEC12(Y, A, X);
  for (int i = 0; i < 12; ++i) {
    double s = 0.0;
    for (int j = 0; j < 12; ++j) s += A[i + 12 * j] * X[j];
    EXPECT_EQ(Y[i], s) << i;
  }
  Mat6 A6;
  Vec6 X6, Y6;
  for (int k = 0; k < 36; ++k) A6[k] = A[k];
  for (int k = 0; k < 6; ++k) X6[k] = X[k];
  MATVEC6(Y6, A6, X6);
  double C[6];
  MMUL6(C, A, X, 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Y6[i], C[i]);

  const Vec6 V{3.0, -4.0, 12.0, -1.0E-3, 2.0E-3, -2.0E-3};
  double a, b;
  VNORM6(V, a, b);
  EXPECT_EQ(a, 13.0);
  EXPECT_DOUBLE_EQ(b, 3.0E-3);
  VMAX6(V, a, b);
  EXPECT_EQ(a, 12.0);
  EXPECT_EQ(b, 2.0E-3);
  // A NaN component is not passed over by the tolerance test.
  const Vec6 N{1.0, std::numeric_limits<double>::quiet_NaN(), 2.0, 0.0, 0.0, 0.0};
  VMAX6(N, a, b);
  EXPECT_TRUE(std::isnan(a));
  EXPECT_EQ(b, 0.0);
  Vec6 W;
  VNEG6(V, W);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(W[k], -V[k]);
  const Vec6 Z{};
  VNEG6(Z, W);
  EXPECT_TRUE(std::signbit(W[0]));
}

TEST(CapNumerics3D, BorderedSystemWithoutPrescribedDisplacementCarriesTheInverse) {
  Mat6 K;
  double M[144];
  tangent(K);
  const double D[3] = {5.0, -20.0, 40.0};
  for (const int other : {1, 7}) {  // any code but 0 is a given load
    const int kode[6] = {other, other, other, other, other, other};
    SPECMAT(M, K, D, kode);
    for (int k = 7; k <= 12; ++k)
      for (int c = 1; c <= 12; ++c) {
        EXPECT_EQ(M[(k - 1) + 12 * (c - 1)], k == c ? 1.0 : 0.0);
        EXPECT_EQ(M[(c - 1) + 12 * (k - 1)], k == c ? 1.0 : 0.0);
      }
    int ierr = 0;
    MATINV(M, 12, 12, ierr);
    ASSERT_EQ(ierr, 0);
    Mat6 Kinv = K;
    MATINV(Kinv.data(), 6, 6, ierr);
    for (int j = 1; j <= 6; ++j)
      for (int i = 1; i <= 6; ++i)
        EXPECT_NEAR(M[(i - 1) + 12 * (j - 1)], Kinv[ix6(i, j)],
                    1.0E-12 * std::fabs(Kinv[ix6(i, i)]));
  }
}

TEST(CapNumerics3D, PrescribedPointDisplacementsAreReachedInOneIncrement) {
  // Vertical and Z displacement and the rotation about Y prescribed at D;
  // the other components loaded. One Newton increment from any U puts the
  // point exactly (to rounding) at its prescribed values, and the rows of the
  // loaded components balance.
  Mat6 K;
  double M[144];
  tangent(K);
  const double D[3] = {-3.0, 24.0, -36.0};
  const int kode[6] = {0, 1, 0, 1, 0, 1};
  SPECMAT(M, K, D, kode);
  // Row 7 is the transfer of the vertical displacement to D: (1, 0, 0, 0, Z, -Y).
  const double row7[6] = {1.0, 0.0, 0.0, 0.0, D[2], -D[1]};
  for (int c = 1; c <= 6; ++c) {
    EXPECT_EQ(M[6 + 12 * (c - 1)], row7[c - 1]);
    EXPECT_EQ(M[(c - 1) + 12 * 6], row7[c - 1]);
  }
  const Vec6 U{0.02, -0.01, 0.005, 1.0E-4, -2.0E-4, 3.0E-4};
  const Vec6 R{1.0E3, -2.0E3, 5.0E2, 1.0E4, -3.0E4, 2.0E4};
  const Vec6 G{1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  const double P[6] = {0.05, 9.0, -0.03, 9.0, 1.0E-3, 9.0};
  double A[12], B[12];
  SPECRHS(A, B, R, G, P, U, D, kode);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(A[k], R[k]);
    EXPECT_EQ(B[k], G[k]);
    EXPECT_EQ(B[6 + k], kode[k] == 0 ? P[k] : 0.0);
  }
  EXPECT_EQ(A[6], 0.05 - (U[0] - U[5] * D[1] + U[4] * D[2]));
  EXPECT_EQ(A[10], 1.0E-3 - U[4]);
  EXPECT_EQ(A[7], 0.0);
  double M0[144];
  for (int k = 0; k < 144; ++k) M0[k] = M[k];
  int ierr = 0;
  MATINV(M, 12, 12, ierr);
  ASSERT_EQ(ierr, 0);
  double dUV[12];
  MATVEC12(dUV, M, A);
  Vec6 Un;
  for (int k = 0; k < 6; ++k) Un[k] = U[k] + dUV[k];
  Vec6 UD, FD, F{};
  int iflag = 0;
  SPECPT(Un, F, D, UD, FD, P, kode, iflag);
  EXPECT_EQ(iflag, 1);
  EXPECT_NEAR(UD[0], 0.05, 1.0E-14);
  EXPECT_NEAR(UD[2], -0.03, 1.0E-14);
  EXPECT_NEAR(UD[4], 1.0E-3, 1.0E-17);
  // The cap rows balance the residual with the constraint reactions
  // dUV(7..12): K dU + C' lambda = R.
  for (int i = 1; i <= 6; ++i) {
    double s = 0.0;
    for (int j = 1; j <= 12; ++j) s += M0[(i - 1) + 12 * (j - 1)] * dUV[j - 1];
    EXPECT_NEAR(s, R[i - 1], 1.0E-6 * std::fabs(R[i - 1])) << i;
  }
}

TEST(CapNumerics3D, PointResultsAndMarks) {
  resetRunState();
  int ksys = 1;
  UNITLBL(ksys);
  const Vec6 U{0.01, 0.02, -0.03, 1.0E-3, 2.0E-3, -4.0E-3};
  const double P[6] = {11.0, 12.0, 13.0, 14.0, 15.0, 16.0};
  // KODE 1 gives the load, 0 the displacement, and another code counts as
  // neither here: the computed value is shown.
  const int kode[6] = {1, 0, 2, 0, 1, 5};
  Vec6 F{100.0, 200.0, 300.0, 400.0, 500.0, 600.0};
  Vec6 UD{7, 7, 7, 7, 7, 7}, FD{7, 7, 7, 7, 7, 7};
  int iflag = 9;
  const double O[3] = {0.0, 0.0, 0.0};
  SPECPT(U, F, O, UD, FD, P, kode, iflag);  // point at the origin: nothing
  EXPECT_EQ(iflag, 0);
  EXPECT_EQ(UD[0], 7.0);
  EXPECT_EQ(FD[5], 7.0);
  EXPECT_EQ(F[0], 100.0);

  const double D[3] = {2.0, -3.0, 4.0};
  SPECPT(U, F, D, UD, FD, P, kode, iflag);
  EXPECT_EQ(iflag, 1);
  EXPECT_EQ(UD[0], U[0] - U[5] * D[1] + U[4] * D[2]);
  EXPECT_EQ(UD[1], U[1] - U[3] * D[2] + U[5] * D[0]);
  EXPECT_EQ(UD[2], U[2] - U[4] * D[0] + U[3] * D[1]);
  for (int k = 3; k < 6; ++k) EXPECT_EQ(UD[k], U[k]);
  EXPECT_EQ(FD[0], 11.0);
  EXPECT_EQ(F[0], 11.0);  // a given force replaces the caller's
  EXPECT_EQ(FD[1], 200.0);
  EXPECT_EQ(FD[2], 300.0);
  EXPECT_EQ(F[2], 300.0);
  // Moments about the point of the forces as they stood: M = Mo - D x F.
  EXPECT_EQ(FD[3], 400.0 - D[1] * 300.0 + D[2] * 200.0);
  EXPECT_EQ(FD[4], 15.0);
  EXPECT_EQ(F[4], 500.0);  // moments of the caller never change
  EXPECT_EQ(FD[5], 600.0 - D[0] * 200.0 + D[1] * 100.0);

  Text<1> c1[6], c2[6];
  SPECMARK(kode, c1, c2);
  const char* want1 = "* * **";
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(c1[k].c[0], want1[k]) << k;
    EXPECT_EQ(c2[k].c[0], want1[k] == '*' ? ' ' : '*') << k;
  }
}

}  // namespace

// The direction the reduction factors of closely spaced piles are combined
// for, re-estimation after re-estimation within step attempts: the cap's
// horizontal translations (u2, u3), the lateral movement the twist gives
// the farthest head, the largest movement the cap gives a head and that of
// the correction that brought the cap there, the horizontal load (l2, l3),
// the direction given for KRFMODE 3 (3, -4). The direction follows the
// movement, and the load's (or (1, 0)) where the movement gives none; rows
// name the edge they pin.
TEST(CapNumerics3D, ReductionFactorDirectionFollowsTheMovementAboveItsNoise) {
  struct Move {
    double u2, u3, twist, cap, correction = 0.0;
  };
  using Attempts = std::vector<std::vector<Move>>;  // re-estimations of each attempt
  // Along Y back and forth on a cap whose heads move by 0.1, Z staying.
  const Move y1{1.0E-3, 2.0E-3, 0.0, 0.1}, y2{-1.0E-3, 2.0E-3, 0.0, 0.1};
  // The edges on a cap whose heads move by 0.1: the round-off of that
  // movement, and the size up to which a translation that turned back is
  // the iteration's scatter; the values one rounding above them.
  const double noise = kTranslationNoise * 0.1, small = kNegligibleMove * 0.1;
  const double aboveNoise = std::nextafter(noise, 1.0), aboveSmall = std::nextafter(small, 1.0);
  // The share of a correction of 1E-3 that it may carry into the
  // translation: a translation within it is no reference for a turn.
  const double carried = kCorrectionNoise * 1.0E-3, aboveCarried = std::nextafter(carried, 1.0);
  const Move back{-2.0E-11, 0.0, 0.0, 0.1};
  // The user's precision: a cap's tolerance of 1E-5 of the step's movement,
  // below which a translation of the cap on 0.1 is not resolved; the value
  // one rounding above it.
  const double tolcap = 1.0E-5, userEdge = tolcap * 0.1;
  const double aboveUserEdge = std::nextafter(userEdge, 1.0);
  // A translation that the factors of the two directions put on either side
  // of the noise's edge (the twelve piles under a push of 1.58E-5 lbs: 1.006
  // and 0.998 of it), and below it by more than a factor of two; the edge of
  // that reach and the value one rounding above it.
  const Move over{1.006 * noise, 0.0, 0.0, 0.1}, under{0.998 * noise, 0.0, 0.0, 0.1};
  const Move far{0.4 * noise, 0.0, 0.0, 0.1};
  const double band = kEdgeHold * noise, aboveBand = std::nextafter(band, 1.0);
  // The twelve-pile group settling 0.1 and twisted by 3.4E-2 at its
  // farthest head: a pure torque's translation and that of a push of
  // 6.5E-5 lbs along the diagonal.
  const Move torque{-2.1E-13, 6.6E-16, 3.4E-2, 0.134}, pushed{4.21E-11, 3.88E-11, 3.4E-2, 0.134};
  // A translation of 4E-11 swinging from side to side, as in soft clay
  // under a torque alone, and one turned by a little less than a right angle.
  const Move swing1{4.0E-11, 3.0E-11, 3.4E-2, 0.134}, swing2{-4.0E-11, -2.0E-11, 3.4E-2, 0.134};
  const Move skew{-2.9E-11, 3.9E-11, 3.4E-2, 0.134};
  const struct Row {
    const char* what;
    int mode;
    Attempts attempts;
    double load[2];    // l2, l3
    double expect[4];  // a, b, senseY, senseZ of the last re-estimation
    // The cap's tolerance; 0 where the row pins an edge of the round-off or
    // of the iteration's scatter.
    double precision = 0.0;
  } rows[] = {
      {"mode 2, a cap at rest: the load's direction",
       2,
       Attempts{{{0.0, 0.0, 0.0, 0.0}}},
       {2.0E3, -5.0E3},
       {2.0E3, 5.0E3, 1.0, 1.0}},
      {"mode 2, a translation clear of the noise turning back once: the movement",
       2,
       Attempts{{y1, {-1.0E-3, -2.0E-3, 0.0, 0.1}}},
       {2.0E3, -5.0E3},
       {1.0E-3, 2.0E-3, 1.0, 1.0}},
      {"mode 2, ... whose Y turns twice: the load's direction for the attempt",
       2,
       Attempts{{y1, y2, y1, {1.0E-3, 3.0E-3, 0.0, 0.1}}},
       {2.0E3, -5.0E3},
       {2.0E3, 5.0E3, 1.0, 1.0}},
      {"mode 2, ... and once in each of two attempts: the movement",
       2,
       Attempts{{y1, y2}, {y1}},
       {2.0E3, -5.0E3},
       {1.0E-3, 2.0E-3, 1.0, 1.0}},
      {"mode 2, a pure torque's translation within the noise: the load's direction",
       2,
       Attempts{{torque}},
       {6.5E-5, 6.5E-5},
       {6.5E-5, 6.5E-5, 1.0, 1.0}},
      {"mode 2, ... and with no horizontal load, along Y",
       2,
       Attempts{{torque}},
       {0.0, 0.0},
       {1.0, 0.0, 1.0, 1.0}},
      {"mode 2, a small push's translation above the round-off: the movement",
       2,
       Attempts{{torque, pushed}},
       {6.5E-5, 6.5E-5},
       {4.21E-11, 3.88E-11, 1.0, 1.0}},
      {"mode 2, a small translation that turned back: the load's direction",
       2,
       Attempts{{swing1, swing2}},
       {0.0, 0.0},
       {1.0, 0.0, 1.0, 1.0}},
      {"mode 2, ... turning again and again, then keeping its side: the movement",
       2,
       Attempts{{swing1, swing2, swing1, swing2, swing2}},
       {0.0, 0.0},
       {4.0E-11, 2.0E-11, 1.0, 1.0}},
      {"mode 2, ... whose turns do not count once it grows clear of the noise",
       2,
       Attempts{{swing1, swing2, swing1, swing2, y2}},
       {0.0, 0.0},
       {1.0E-3, 2.0E-3, 1.0, 1.0}},
      {"mode 2, a small translation carried by a large correction is no reference",
       2,
       Attempts{{{-1.3503E-10, 7.5675E-12, 3.4E-2, 0.134, 6.685E-2},
                 {3.7123E-11, 3.4256E-11, 3.4E-2, 0.134, 1.26E-4}}},
       {6.5E-5, 6.5E-5},
       {3.7123E-11, 3.4256E-11, 1.0, 1.0}},
      {"mode 2, a reference just within what its correction carries: the movement",
       2,
       Attempts{{{0.9 * carried, 0.0, 0.0, 0.1, 1.0E-3}, back}},
       {0.0, -5.0E3},
       {2.0E-11, 0.0, 1.0, 1.0}},
      {"mode 2, a reference at the edge of what its correction carries: the movement",
       2,
       Attempts{{{carried, 0.0, 0.0, 0.1, 1.0E-3}, back}},
       {0.0, -5.0E3},
       {2.0E-11, 0.0, 1.0, 1.0}},
      {"mode 2, a reference one rounding beyond it: the turn counts",
       2,
       Attempts{{{aboveCarried, 0.0, 0.0, 0.1, 1.0E-3}, back}},
       {0.0, -5.0E3},
       {0.0, 5.0E3, 1.0, 1.0}},
      {"mode 2, a reference just beyond it: the turn counts",
       2,
       Attempts{{{1.1 * carried, 0.0, 0.0, 0.1, 1.0E-3}, back}},
       {0.0, -5.0E3},
       {0.0, 5.0E3, 1.0, 1.0}},
      {"mode 2, a small translation turned by less than a right angle: the movement",
       2,
       Attempts{{swing1, skew}},
       {0.0, 0.0},
       {2.9E-11, 3.9E-11, 1.0, 1.0}},
      {"mode 2, a turn from the attempt before does not count",
       2,
       Attempts{{swing1}, {swing2}},
       {0.0, 0.0},
       {4.0E-11, 2.0E-11, 1.0, 1.0}},
      {"mode 2, a translation just within the noise: the load's direction",
       2,
       Attempts{{{0.9 * noise, 0.0, 0.0, 0.1}}},
       {0.0, -5.0E3},
       {0.0, 5.0E3, 1.0, 1.0}},
      {"mode 2, a translation at the edge of the noise: the load's direction",
       2,
       Attempts{{{noise, 0.0, 0.0, 0.1}}},
       {0.0, -5.0E3},
       {0.0, 5.0E3, 1.0, 1.0}},
      {"mode 2, a translation one rounding beyond the noise: the movement",
       2,
       Attempts{{{aboveNoise, 0.0, 0.0, 0.1}}},
       {0.0, -5.0E3},
       {aboveNoise, 0.0, 1.0, 1.0}},
      {"mode 2, a translation just beyond the noise: the movement",
       2,
       Attempts{{{1.1 * noise, 0.0, 0.0, 0.1}}},
       {0.0, -5.0E3},
       {1.1 * noise, 0.0, 1.0, 1.0}},
      {"mode 2, a small push's translation within the cap's tolerance: the load's direction",
       2,
       Attempts{{torque, pushed}},
       {6.5E-5, 6.5E-5},
       {6.5E-5, 6.5E-5, 1.0, 1.0},
       tolcap},
      {"mode 2, a translation at the edge of the cap's tolerance: the load's direction",
       2,
       Attempts{{{userEdge, 0.0, 0.0, 0.1}}},
       {0.0, -5.0E3},
       {0.0, 5.0E3, 1.0, 1.0},
       tolcap},
      {"mode 2, a translation one rounding beyond it: the movement",
       2,
       Attempts{{{aboveUserEdge, 0.0, 0.0, 0.1}}},
       {0.0, -5.0E3},
       {aboveUserEdge, 0.0, 1.0, 1.0},
       tolcap},
      {"mode 2, a cap's tolerance finer than the round-off: the round-off's edge, within",
       2,
       Attempts{{{noise, 0.0, 0.0, 0.1}}},
       {0.0, -5.0E3},
       {0.0, 5.0E3, 1.0, 1.0},
       1.0E-12},
      {"mode 2, ... and one rounding beyond it",
       2,
       Attempts{{{aboveNoise, 0.0, 0.0, 0.1}}},
       {0.0, -5.0E3},
       {aboveNoise, 0.0, 1.0, 1.0},
       1.0E-12},
      {"mode 2, ... a translation turning back and forth across the cap's tolerance",
       2,
       Attempts{{{1.006 * userEdge, 0.0, 0.0, 0.1},
                 {0.998 * userEdge, 0.0, 0.0, 0.1},
                 {1.006 * userEdge, 0.0, 0.0, 0.1},
                 {0.998 * userEdge, 0.0, 0.0, 0.1}}},
       {0.0, -5.0E3},
       {0.998 * userEdge, 0.0, 1.0, 1.0},
       tolcap},
      {"mode 2, a translation that fell below the noise's edge: the load's direction",
       2,
       Attempts{{over, under}},
       {0.0, -5.0E3},
       {0.0, 5.0E3, 1.0, 1.0}},
      {"mode 2, ... back and forth across it: the movement on either side",
       2,
       Attempts{{over, under, over, under}},
       {0.0, -5.0E3},
       {0.998 * noise, 0.0, 1.0, 1.0}},
      {"mode 2, ... but not beyond the edge's reach below it",
       2,
       Attempts{{over, under, over, far}},
       {0.0, -5.0E3},
       {0.0, 5.0E3, 1.0, 1.0}},
      {"mode 2, ... at the edge of that reach: the load's direction",
       2,
       Attempts{{over, under, over, {band, 0.0, 0.0, 0.1}}},
       {0.0, -5.0E3},
       {0.0, 5.0E3, 1.0, 1.0}},
      {"mode 2, ... one rounding within it: the movement",
       2,
       Attempts{{over, under, over, {aboveBand, 0.0, 0.0, 0.1}}},
       {0.0, -5.0E3},
       {aboveBand, 0.0, 1.0, 1.0}},
      {"mode 2, ... crossings from the attempt before do not count",
       2,
       Attempts{{over, under, over}, {over, under}},
       {0.0, -5.0E3},
       {0.0, 5.0E3, 1.0, 1.0}},
      {"mode 2, ... nor swings a correction carried over the edge",
       2,
       Attempts{{{1.006 * noise, 0.0, 0.0, 0.1, 1.0E-3}, under, over, under}},
       {0.0, -5.0E3},
       {0.0, 5.0E3, 1.0, 1.0}},
      {"mode 2, turned back just within the scatter's reach: the load's direction",
       2,
       Attempts{{{1.0E-3, 0.0, 0.0, 0.1}, {-0.9 * small, 0.0, 0.0, 0.1}}},
       {0.0, -5.0E3},
       {0.0, 5.0E3, 1.0, 1.0}},
      {"mode 2, turned back at the edge of the scatter's reach: the load's direction",
       2,
       Attempts{{{1.0E-3, 0.0, 0.0, 0.1}, {-small, 0.0, 0.0, 0.1}}},
       {0.0, -5.0E3},
       {0.0, 5.0E3, 1.0, 1.0}},
      {"mode 2, turned back one rounding beyond the scatter's reach: the movement",
       2,
       Attempts{{{1.0E-3, 0.0, 0.0, 0.1}, {-aboveSmall, 0.0, 0.0, 0.1}}},
       {0.0, -5.0E3},
       {aboveSmall, 0.0, 1.0, 1.0}},
      {"mode 2, turned back just beyond the scatter's reach: the movement",
       2,
       Attempts{{{1.0E-3, 0.0, 0.0, 0.1}, {-1.1 * small, 0.0, 0.0, 0.1}}},
       {0.0, -5.0E3},
       {1.1 * small, 0.0, 1.0, 1.0}},
      {"mode 2, a cap moving only sideways, however little: the movement",
       2,
       Attempts{{{-3.0E-30, 4.0E-30, 0.0, 5.0E-30}}},
       {2.0E3, 0.0},
       {3.0E-30, 4.0E-30, 1.0, 1.0}},
      {"mode 1, a pure torque's noise beside the twist is no direction at once",
       1,
       Attempts{{{1.0E-15, -2.0E-15, 1.0E-2, 1.0E-2}}},
       {0.0, 0.0},
       {1.0, 0.0, 1.0, 1.0}},
      {"mode 1, one reversal: the rows follow the sense",
       1,
       Attempts{{y1, y2}},
       {0.0, 0.0},
       {1.0E-3, 2.0E-3, -1.0, 1.0}},
      {"mode 1, two reversals along Y: its sense held, no direction along Y",
       1,
       Attempts{{y1, y2, y1, y2}},
       {0.0, 0.0},
       {0.0, 2.0E-3, 1.0, 1.0}},
      {"mode 1, one reversal in each of two attempts: the rows follow the sense",
       1,
       Attempts{{y1, y2}, {y1}},
       {0.0, 0.0},
       {1.0E-3, 2.0E-3, 1.0, 1.0}},
      {"mode 3, the direction given", 3, Attempts{{y1, y2, y1}}, {0.0, 0.0}, {3.0, 4.0, 1.0, 1.0}},
  };
  for (const Row& row : rows) {
    FactorSenses s;
    FactorDirection d;
    for (const auto& attempt : row.attempts) {
      startFactorAttempt(s);
      for (const Move& m : attempt)
        d = factorDirection(row.mode, s, m.u2, m.u3, m.twist, m.cap, m.correction, row.precision,
                            row.load[0], row.load[1], 3.0, -4.0);
    }
    const double got[4] = {d.a, d.b, d.senseY, d.senseZ};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(got[k], row.expect[k]) << row.what << ", value " << k;
  }
}

// Whether an iterate that passes the convergence test stands on its
// factors: the changes that the re-estimation at each such iterate of one
// attempt would make, and the answer at the last. A change within the
// edge, at it and one rounding above it; a change that falls, and one that
// no longer does (the scatter of the solution); a new attempt starting
// afresh; a change that is not a number, or infinite, holds no iterate back.
TEST(CapNumerics3D, IterateStandsOnItsFactorsOnceTheyHaveSettled) {
  const double edge = 1.0E-5, aboveEdge = std::nextafter(edge, 1.0);  // the cap's tolerance
  const double inf = std::numeric_limits<double>::infinity();
  using Attempts = std::vector<std::vector<double>>;
  const struct Row {
    const char* what;
    Attempts changes;
    bool stands;
  } rows[] = {
      {"no change", {{0.0}}, true},
      {"within the edge", {{0.5 * edge}}, true},
      {"at the edge", {{edge}}, true},
      {"one rounding above it", {{aboveEdge}}, false},
      {"the factors of a swing, 1.2E-3", {{1.2E-3}}, false},
      {"... falling", {{1.2E-3, 3.0E-4}}, false},
      {"... then within the edge", {{1.2E-3, 3.0E-4, 5.0E-6}}, true},
      {"... no longer falling: the scatter", {{1.2E-3, 3.0E-4, 3.0E-4}}, true},
      {"... rising again", {{1.2E-3, 3.0E-4, 5.0E-4}}, true},
      {"a fall in the attempt before does not count", {{1.2E-3}, {3.0E-3}}, false},
      {"an infinite change", {{inf}}, true},
      {"not a number", {{std::nan("")}}, true},
  };
  for (const Row& row : rows) {
    FactorSenses s;
    bool stands = false;
    for (const auto& attempt : row.changes) {
      startFactorAttempt(s);
      for (const double change : attempt) stands = factorsSettled(s, change, edge);
    }
    EXPECT_EQ(stands, row.stands) << row.what;
  }
}
