// Short piles with a free head and a free tip in an elastic subgrade, where
// the tip rows of the plane difference scheme (zero moment and zero shear at
// the tip) decide the answer, against the exact solution of the beam on an
// elastic foundation. The long-pile test never reaches the tip: there the
// deflection has died out before it.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "lateral/llpsol2d.h"
#include "lateral/pile2d_fixture.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/working.h"

using namespace korva;
using korvatest::PlanePile;

namespace {

// EI y'''' + k y = 0 on 0 <= x <= L with y(0) = y0, y''(0) = 0 (free head)
// and y''(L) = y'''(L) = 0 (free tip). With lambda = (k / 4 EI)^(1/4) its
// solutions are e^(a x) for a = lambda (+-1 + i) and their imaginary parts:
// four functions whose n-th derivatives are Re and Im of a^n e^(a x). The four
// boundary conditions fix their weights (a 4 x 4 system, solved by
// elimination here). The head shear is EI y'''(0), which is the sum of the
// soil reactions k y over the pile.
struct Exact {
  double lam, w[4];
  // n-th derivative of basis function j at x.
  double basis(int j, int n, double x) const {
    const std::complex<double> a(j < 2 ? lam : -lam, lam);
    const std::complex<double> v = std::pow(a, n) * std::exp(a * x);
    return j % 2 == 0 ? v.real() : v.imag();
  }
  double y(int n, double x) const {
    double s = 0.0;
    for (int j = 0; j < 4; ++j) s += w[j] * basis(j, n, x);
    return s;
  }
};

Exact freeFreeBeam(double ei, double k, double len, double y0) {
  Exact e{};
  e.lam = std::pow(k / (4.0 * ei), 0.25);
  const int deriv[4] = {0, 2, 2, 3};
  const double at[4] = {0.0, 0.0, len, len};
  double a[4][5];
  for (int r = 0; r < 4; ++r) {
    for (int j = 0; j < 4; ++j) a[r][j] = e.basis(j, deriv[r], at[r]);
    a[r][4] = r == 0 ? y0 : 0.0;
  }
  for (int c = 0; c < 4; ++c) {  // elimination with row pivoting
    int p = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    for (int j = 0; j < 5; ++j) std::swap(a[c][j], a[p][j]);
    for (int r = 0; r < 4; ++r)
      if (r != c) {
        const double f = a[r][c] / a[c][c];
        for (int j = c; j < 5; ++j) a[r][j] -= f * a[c][j];
      }
  }
  for (int j = 0; j < 4; ++j) e.w[j] = a[j][4] / a[j][j];
  return e;
}

struct Solved {
  double v, tip, slope;
};

// Print pass of pile 1 with a pinned head (zero moment) at deflection y0.
Solved solve(const PlanePile& g, double y0) {
  korvatest::setUpPlanePiles(g);
  KPASS = 1;
  NENVCAS = 1;
  const korvatest::HeadForce r = korvatest::solveLateral(1, y0, 0.0);
  EXPECT_EQ(r.status, 0);
  EXPECT_NEAR(r.m, 0.0, 1.0E-9 * std::fabs(r.v) * g.length);
  return {r.v, PNVAL(1, g.ninc + 1 + NODOFF, PNDY), PTOP(1, PTOPPILE + TOP2D + 2)};
}

}  // namespace

TEST(ShortPlanePile, FreeTipMatchesTheFiniteBeamOnElasticFoundation) {
  // The fixture's subgrade: k = Es = 1000 psi along the whole pile; 120 in
  // long, head deflection 0.5 in.
  const double k = 1000.0, y0 = 0.5;
  struct Row {
    double ei;
    const char* source;
  } rows[] = {
      {1.0E10, "lambda L = 1.51: short, bending and tilting"},
      {1.0E13, "lambda L = 0.27: nearly rigid"},
  };
  for (const Row& row : rows) {
    PlanePile g;
    g.length = 120.0;
    g.ei = row.ei;
    g.connect = 1;
    const Exact e = freeFreeBeam(g.ei, k, g.length, y0);
    const double v = g.ei * e.y(3, 0.0), tip = e.y(0, g.length), slope = e.y(1, 0.0);
    double errV[3], errTip[3];
    const int incs[3] = {20, 40, 80};
    for (int i = 0; i < 3; ++i) {
      g.ninc = incs[i];
      const Solved s = solve(g, y0);
      errV[i] = s.v - v;
      errTip[i] = s.tip - tip;
      if (g.ninc == 80) {
        EXPECT_NEAR(s.v, v, 2.0E-3 * v) << row.source;
        EXPECT_NEAR(s.tip, tip, 2.0E-3 * y0) << row.source;
        EXPECT_NEAR(s.slope, slope, 2.0E-3 * std::fabs(slope)) << row.source;
      }
    }
    // Second order: the error falls about fourfold as the increment halves,
    // at the tip as at the head.
    EXPECT_NEAR(errV[1] / errV[2], 4.0, 0.3) << row.source;
    EXPECT_NEAR(errTip[1] / errTip[2], 4.0, 0.3) << row.source;
  }
}

TEST(ShortPlanePile, RigidPileTurnsAboutTheLowerThird) {
  // By hand, a rigid pile of length L in a subgrade k with a free head and
  // tip: y = a + b x, force k (a L + b L^2 / 2) = V and moment about the head
  // k (a L^2 / 2 + b L^3 / 3) = 0 give a = 4 V / (k L), b = -6 V / (k L^2):
  // V = k L y0 / 4, the tip at -y0 / 2, the pile turning about x = 2 L / 3.
  PlanePile g;
  g.length = 120.0;
  g.ei = 1.0E14;  // lambda L = 0.15
  g.connect = 1;
  g.ninc = 40;
  const double k = 1000.0, y0 = 0.5;
  const Solved s = solve(g, y0);
  EXPECT_NEAR(s.v, k * g.length * y0 / 4.0, 1.0E-3 * s.v);
  EXPECT_NEAR(s.tip, -y0 / 2.0, 1.0E-3 * y0);
  EXPECT_NEAR(s.slope, -6.0 * y0 / (4.0 * g.length), 1.0E-3 * std::fabs(s.slope));
}
