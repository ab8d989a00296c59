// Shape functions, Gauss rule and Jacobian of the plate elements.
#include "plate/shape.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plate/plate_files.h"
#include "plate/pldata.h"

namespace korva {
namespace {

constexpr double kXi[9] = {-1, 1, 1, -1, 0, 1, 0, -1, 0};
constexpr double kEta[9] = {-1, -1, 1, 1, -1, 0, 1, 0, 0};

TEST(PlateShape, CentreValuesOfEightAndNineNodes) {
  // Source: the functions at xi = eta = 0.
  SHAPEF(0.0, 0.0, 8);
  for (int k = 1; k <= 4; ++k) EXPECT_DOUBLE_EQ(SHAPE(k), -0.25);
  for (int k = 5; k <= 8; ++k) EXPECT_DOUBLE_EQ(SHAPE(k), 0.5);
  SHAPEF(0.0, 0.0, 9);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(SHAPE(k), 0.0);
  EXPECT_EQ(SHAPE(9), 1.0);
}

TEST(PlateShape, UnityKroneckerAndExactDerivatives) {
  const double pts[][2] = {{0.3, -0.7}, {-0.9, 0.2}, {1.0, 1.0}, {0.577, 0.123}};
  for (int nn : {4, 8, 9}) {
    SCOPED_TRACE(nn);
    for (const auto& p : pts) {
      SHAPEF(p[0], p[1], nn);
      double s = 0.0, dx = 0.0, de = 0.0;
      double D1[9], D2[9];
      for (int k = 1; k <= nn; ++k) {
        s += SHAPE(k);
        dx += DERIV(1, k);
        de += DERIV(2, k);
        D1[k - 1] = DERIV(1, k);
        D2[k - 1] = DERIV(2, k);
      }
      EXPECT_NEAR(s, 1.0, 1e-14);
      EXPECT_NEAR(dx, 0.0, 1e-14);
      EXPECT_NEAR(de, 0.0, 1e-14);
      // The derivatives against central differences of the functions.
      const double h = 1e-6;
      double Np[9], Nm[9];
      SHAPEF(p[0] + h, p[1], nn);
      for (int k = 1; k <= nn; ++k) Np[k - 1] = SHAPE(k);
      SHAPEF(p[0] - h, p[1], nn);
      for (int k = 1; k <= nn; ++k) Nm[k - 1] = SHAPE(k);
      for (int k = 0; k < nn; ++k) EXPECT_NEAR(D1[k], (Np[k] - Nm[k]) / (2 * h), 1e-8);
      SHAPEF(p[0], p[1] + h, nn);
      for (int k = 1; k <= nn; ++k) Np[k - 1] = SHAPE(k);
      SHAPEF(p[0], p[1] - h, nn);
      for (int k = 1; k <= nn; ++k) Nm[k - 1] = SHAPE(k);
      for (int k = 0; k < nn; ++k) EXPECT_NEAR(D2[k], (Np[k] - Nm[k]) / (2 * h), 1e-8);
    }
    for (int a = 1; a <= nn; ++a) {
      SHAPEF(kXi[a - 1], kEta[a - 1], nn);
      for (int k = 1; k <= nn; ++k) EXPECT_EQ(SHAPE(k), k == a ? 1.0 : 0.0) << a << " " << k;
    }
  }
}

TEST(PlateShape, OtherNodeCountLeavesTheWorkAreaAlone) {
  SHAPEF(0.2, 0.4, 8);
  const double n1 = SHAPE(1), d1 = DERIV(1, 1);
  SHAPEF(-0.5, 0.5, 5);
  EXPECT_EQ(SHAPE(1), n1);
  EXPECT_EQ(DERIV(1, 1), d1);
}

TEST(PlateShape, GaussRules) {
  PLCTL.NGAUS = 1;
  GAUSPT();
  EXPECT_EQ(POSGP(1), 0.0);
  EXPECT_EQ(WEIGP(1) * WEIGP(1), 4.0);  // area of the reference square
  PLCTL.NGAUS = 2;
  GAUSPT();
  EXPECT_DOUBLE_EQ(POSGP(1), -1.0 / std::sqrt(3.0));
  EXPECT_DOUBLE_EQ(POSGP(2), 1.0 / std::sqrt(3.0));
  EXPECT_EQ(WEIGP(1) + WEIGP(2), 2.0);
  PLCTL.NGAUS = 3;
  GAUSPT();
  EXPECT_DOUBLE_EQ(POSGP(1), -std::sqrt(0.6));
  EXPECT_EQ(POSGP(2), 0.0);
  EXPECT_DOUBLE_EQ(WEIGP(1), 5.0 / 9.0);
  EXPECT_DOUBLE_EQ(WEIGP(2), 8.0 / 9.0);
  // The rule integrates xi^4 exactly: 2/5.
  double s = 0.0;
  for (int i = 1; i <= 3; ++i) s += WEIGP(i) * std::pow(POSGP(i), 4);
  EXPECT_NEAR(s, 0.4, 1e-15);
}

// An A x B rectangle with its lower left corner at (x0, y0), local numbering.
void rectangle(int nn, double x0, double y0, double A, double B) {
  for (int k = 1; k <= nn; ++k) {
    ELCOD(1, k) = x0 + A * (kXi[k - 1] + 1.0) / 2.0;
    ELCOD(2, k) = y0 + B * (kEta[k - 1] + 1.0) / 2.0;
  }
}

TEST(PlateShape, RectangleJacobianAndCartesianDerivatives) {
  // Source: x = x0 + A (1 + xi) / 2, so DETJ = A B / 4 and dN/dx = 2/A dN/dxi.
  const double A = 3.0, B = 1.5;
  for (int nn : {4, 8, 9}) {
    PLCTL.NNODE = nn;
    rectangle(nn, 2.0, -1.0, A, B);
    SHAPEF(0.25, -0.6, nn);
    double detj = 0.0;
    ASSERT_TRUE(JACOB2(7, detj, 3));
    EXPECT_DOUBLE_EQ(detj, A * B / 4.0);
    EXPECT_DOUBLE_EQ(GPCOD(1, 3), 2.0 + A * 1.25 / 2.0);
    EXPECT_DOUBLE_EQ(GPCOD(2, 3), -1.0 + B * 0.4 / 2.0);
    for (int k = 1; k <= nn; ++k) {
      EXPECT_NEAR(CARTD(1, k), DERIV(1, k) * 2.0 / A, 1e-14);
      EXPECT_NEAR(CARTD(2, k), DERIV(2, k) * 2.0 / B, 1e-14);
    }
  }
}

TEST(PlateShape, ClockwiseElementFailsWithItsNumber) {
  platefix::PlateFiles files;
  PLCTL.NNODE = 8;
  rectangle(8, 0.0, 0.0, 2.0, 2.0);
  // Mirror in x: the corners now run clockwise.
  for (int k = 1; k <= 8; ++k) ELCOD(1, k) = -ELCOD(1, k);
  SHAPEF(0.1, 0.1, 8);
  double detj = 0.0;
  EXPECT_FALSE(JACOB2(12, detj, 1));
  EXPECT_LT(detj, 0.0);
  EXPECT_EQ(files.listingText(),
            "\n\n PROGRAM HALTED IN SUBROUTINE JACOB2\n"
            "            ZERO OR NEGATIVE AREA\n"
            "           ELEMENT NUMBER    12\n");
}

}  // namespace
}  // namespace korva
