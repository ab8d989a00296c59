// Shape functions, Gauss rules and Jacobian of the plate elements.
#include "plate/shape.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plate/plate_files.h"
#include "plate/pldata.h"
#include "plate/pllist.h"

namespace korva {
namespace {

constexpr double kXi[9] = {-1, 1, 1, -1, 0, 1, 0, -1, 0};
constexpr double kEta[9] = {-1, -1, 1, 1, -1, 0, 1, 0, 0};

TEST(PlateShape, CentreValuesOfEightAndNineNodes) {
  // Source: the functions at xi = eta = 0.
  ElementWork w;
  SHAPEF(0.0, 0.0, 8, w);
  for (int k = 1; k <= 4; ++k) EXPECT_DOUBLE_EQ(w.SHAPE(k), -0.25);
  for (int k = 5; k <= 8; ++k) EXPECT_DOUBLE_EQ(w.SHAPE(k), 0.5);
  SHAPEF(0.0, 0.0, 9, w);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(w.SHAPE(k), 0.0);
  EXPECT_EQ(w.SHAPE(9), 1.0);
}

TEST(PlateShape, UnityKroneckerAndExactDerivatives) {
  const double pts[][2] = {{0.3, -0.7}, {-0.9, 0.2}, {1.0, 1.0}, {0.577, 0.123}};
  ElementWork w;
  for (int nn : {4, 8, 9}) {
    SCOPED_TRACE(nn);
    for (const auto& p : pts) {
      SHAPEF(p[0], p[1], nn, w);
      double s = 0.0, dx = 0.0, de = 0.0;
      double D1[9], D2[9];
      for (int k = 1; k <= nn; ++k) {
        s += w.SHAPE(k);
        dx += w.DERIV(1, k);
        de += w.DERIV(2, k);
        D1[k - 1] = w.DERIV(1, k);
        D2[k - 1] = w.DERIV(2, k);
      }
      EXPECT_NEAR(s, 1.0, 1e-14);
      EXPECT_NEAR(dx, 0.0, 1e-14);
      EXPECT_NEAR(de, 0.0, 1e-14);
      // The derivatives against central differences of the functions.
      const double h = 1e-6;
      double Np[9], Nm[9];
      SHAPEF(p[0] + h, p[1], nn, w);
      for (int k = 1; k <= nn; ++k) Np[k - 1] = w.SHAPE(k);
      SHAPEF(p[0] - h, p[1], nn, w);
      for (int k = 1; k <= nn; ++k) Nm[k - 1] = w.SHAPE(k);
      for (int k = 0; k < nn; ++k) EXPECT_NEAR(D1[k], (Np[k] - Nm[k]) / (2 * h), 1e-8);
      SHAPEF(p[0], p[1] + h, nn, w);
      for (int k = 1; k <= nn; ++k) Np[k - 1] = w.SHAPE(k);
      SHAPEF(p[0], p[1] - h, nn, w);
      for (int k = 1; k <= nn; ++k) Nm[k - 1] = w.SHAPE(k);
      for (int k = 0; k < nn; ++k) EXPECT_NEAR(D2[k], (Np[k] - Nm[k]) / (2 * h), 1e-8);
    }
    for (int a = 1; a <= nn; ++a) {
      SHAPEF(kXi[a - 1], kEta[a - 1], nn, w);
      for (int k = 1; k <= nn; ++k) EXPECT_EQ(w.SHAPE(k), k == a ? 1.0 : 0.0) << a << " " << k;
    }
  }
}

TEST(PlateShape, OtherNodeCountLeavesTheWorkAlone) {
  ElementWork w;
  SHAPEF(0.2, 0.4, 8, w);
  const double n1 = w.SHAPE(1), d1 = w.DERIV(1, 1);
  SHAPEF(-0.5, 0.5, 5, w);
  EXPECT_EQ(w.SHAPE(1), n1);
  EXPECT_EQ(w.DERIV(1, 1), d1);
}

// Closed form of the integral of x^p y^q over a polygon of N corners taken
// anticlockwise, from Green's theorem over its straight sides:
//   p! q! / (p + q + 2)! sum over sides i of (x_i y_i+1 - x_i+1 y_i)
//   sum over k <= p, l <= q of C(k + l, l) C(p + q - k - l, q - l)
//   x_i^k x_i+1^(p - k) y_i^l y_i+1^(q - l).
double binomial(int n, int k) {
  double c = 1.0;
  for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
  return c;
}
double polygonMoment(const double (*xy)[2], int N, int p, int q) {
  double s = 0.0;
  for (int i = 0; i < N; ++i) {
    const double x0 = xy[i][0], y0 = xy[i][1], x1 = xy[(i + 1) % N][0], y1 = xy[(i + 1) % N][1];
    double t = 0.0;
    for (int k = 0; k <= p; ++k)
      for (int l = 0; l <= q; ++l)
        t += binomial(k + l, l) * binomial(p + q - k - l, q - l) * std::pow(x0, k) *
             std::pow(x1, p - k) * std::pow(y0, l) * std::pow(y1, q - l);
    s += (x0 * y1 - x1 * y0) * t;
  }
  double f = 1.0;  // p! q! / (p + q + 2)!
  for (int i = 2; i <= p; ++i) f *= i;
  for (int i = 2; i <= q; ++i) f *= i;
  for (int i = 2; i <= p + q + 2; ++i) f /= i;
  return f * s;
}

TEST(PlateShape, GaussRulesIntegrateElementMomentsInClosedForm) {
  // A four-node quadrilateral with no two sides parallel: x and y are
  // bilinear in xi, eta (degree 1 in each) and the Jacobian determinant is
  // linear, so x^p y^q DETJ has degree p + q + 1 in each direction. The
  // rule of n points is exact to degree 2n - 1: the area needs one point,
  // the first and second moments two, the fourth moments three. Each rule
  // is integrated through SHAPEF and JACOB2 at its points, as the element
  // matrices are, and checked against the closed form of the polygon, where
  // it must be exact, and against being exact, where its order is too low.
  const double corner[4][2] = {{0.3, -0.2}, {2.9, 0.4}, {2.2, 2.1}, {-0.4, 1.3}};
  PLCTL = PlateControl{};
  PLCTL.NNODE = 4;
  ElementWork w;
  for (int k = 1; k <= 4; ++k) {
    w.ELCOD(1, k) = corner[k - 1][0];
    w.ELCOD(2, k) = corner[k - 1][1];
  }
  struct Moment {
    int p, q;
    int points;  // fewest points per direction that integrate it exactly
    const char* name;
  };
  const Moment moments[] = {
      {0, 0, 1, "area"},
      {1, 0, 2, "first moment about y"},
      {0, 1, 2, "first moment about x"},
      {2, 0, 2, "second moment about y"},
      {1, 1, 2, "product moment"},
      {0, 2, 2, "second moment about x"},
      {3, 1, 3, "x^3 y"},
      {4, 0, 3, "fourth moment about y"},
      {2, 2, 3, "x^2 y^2"},
      {0, 4, 3, "fourth moment about x"},
  };
  for (const Moment& m : moments) {
    const double exact = polygonMoment(corner, 4, m.p, m.q);
    for (int n = 1; n <= 3; ++n) {
      const GaussRule& g = GAUSPT(n);
      ASSERT_EQ(g.NGAUS, n);
      double s = 0.0;
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
          const int pt = (i - 1) * n + j;
          SHAPEF(g.POSGP(i), g.POSGP(j), 4, w);
          double detj = 0.0;
          ASSERT_TRUE(JACOB2(detj, pt, w));
          s += std::pow(w.GPCOD(1, pt), m.p) * std::pow(w.GPCOD(2, pt), m.q) * detj * g.WEIGP(i) *
               g.WEIGP(j);
        }
      const double err = std::fabs(s - exact) / std::fabs(exact);
      if (n >= m.points) {
        EXPECT_LT(err, 1e-13) << m.name << ", " << n << " points: " << s << " against " << exact;
      } else {
        EXPECT_GT(err, 1e-4) << m.name << ", " << n << " points: exact below its order";
      }
    }
  }
}

TEST(PlateShape, GaussRuleOfAnOrderOutsideOneToThreeHasNoPoints) {
  for (int n : {0, 4, -1}) EXPECT_EQ(GAUSPT(n).NGAUS, 0) << n;
}

// An A x B rectangle with its lower left corner at (x0, y0), local numbering.
void rectangle(ElementWork& w, int nn, double x0, double y0, double A, double B) {
  for (int k = 1; k <= nn; ++k) {
    w.ELCOD(1, k) = x0 + A * (kXi[k - 1] + 1.0) / 2.0;
    w.ELCOD(2, k) = y0 + B * (kEta[k - 1] + 1.0) / 2.0;
  }
}

TEST(PlateShape, RectangleJacobianAndCartesianDerivatives) {
  // Source: x = x0 + A (1 + xi) / 2, so DETJ = A B / 4 and dN/dx = 2/A dN/dxi.
  const double A = 3.0, B = 1.5;
  ElementWork w;
  for (int nn : {4, 8, 9}) {
    PLCTL.NNODE = nn;
    rectangle(w, nn, 2.0, -1.0, A, B);
    SHAPEF(0.25, -0.6, nn, w);
    double detj = 0.0;
    ASSERT_TRUE(JACOB2(detj, 3, w));
    EXPECT_DOUBLE_EQ(detj, A * B / 4.0);
    EXPECT_DOUBLE_EQ(w.GPCOD(1, 3), 2.0 + A * 1.25 / 2.0);
    EXPECT_DOUBLE_EQ(w.GPCOD(2, 3), -1.0 + B * 0.4 / 2.0);
    for (int k = 1; k <= nn; ++k) {
      EXPECT_NEAR(w.CARTD(1, k), w.DERIV(1, k) * 2.0 / A, 1e-14);
      EXPECT_NEAR(w.CARTD(2, k), w.DERIV(2, k) * 2.0 / B, 1e-14);
    }
  }
}

TEST(PlateShape, ClockwiseElementFailsAndItsCallerNamesIt) {
  // JACOB2 writes nothing (an element loop on several threads writes its
  // failure in element order); the caller's record names the element.
  platefix::PlateFiles files;
  PLCTL.NNODE = 8;
  ElementWork w;
  rectangle(w, 8, 0.0, 0.0, 2.0, 2.0);
  // Mirror in x: the corners now run clockwise.
  for (int k = 1; k <= 8; ++k) w.ELCOD(1, k) = -w.ELCOD(1, k);
  SHAPEF(0.1, 0.1, 8, w);
  w.CARTD.fill(7.0);
  double detj = 0.0;
  EXPECT_FALSE(JACOB2(detj, 1, w));
  EXPECT_LT(detj, 0.0);
  EXPECT_EQ(w.CARTD(1, 1), 7.0);
  wrJacobFail(12);
  EXPECT_EQ(files.listingText(),
            "\n\n PROGRAM HALTED IN SUBROUTINE JACOB2\n"
            "            ZERO OR NEGATIVE AREA\n"
            "           ELEMENT NUMBER    12\n");
}

}  // namespace
}  // namespace korva
