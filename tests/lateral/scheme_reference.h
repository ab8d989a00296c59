// The difference scheme of one bending plane of a lateral pile solution set
// up as a dense system and solved by plain Gaussian elimination with partial
// pivoting: a reference independent of the banded elimination of the
// solvers. Positions as in the solvers: node k at position k + 3, head at 4,
// tip at t = n + 4, imaginary nodes 3, t + 1 and t + 2.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace korvatest {

// Plain Gaussian elimination with partial pivoting, A row-major n x n.
inline std::vector<double> denseSolve(std::vector<double> A, std::vector<double> b) {
  const int n = static_cast<int>(b.size());
  for (int c = 0; c < n; ++c) {
    int piv = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(A[r * n + c]) > std::fabs(A[piv * n + c])) piv = r;
    for (int k = 0; k < n; ++k) std::swap(A[c * n + k], A[piv * n + k]);
    std::swap(b[c], b[piv]);
    for (int r = c + 1; r < n; ++r) {
      const double f = A[r * n + c] / A[c * n + c];
      for (int k = c; k < n; ++k) A[r * n + k] -= f * A[c * n + k];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  for (int r = n - 1; r >= 0; --r) {
    double sum = b[r];
    for (int k = r + 1; k < n; ++k) sum -= A[r * n + k] * x[k];
    x[r] = sum / A[r * n + r];
  }
  return x;
}

// One plane: stiffness, axial force, soil modulus and load by position; the
// imposed head deflection y0 and the imposed head slope (connection code 2)
// or zero head moment (code 1).
struct Scheme {
  int n = 0;
  double h = 0.0;
  std::function<double(int)> R, P, Es, W;
  int connect = 2;
  double y0 = 0.0, slope = 0.0;
};

// The fixture pile of n increments over length, its stiffness falling
// linearly from eiTop at the head to eiTip at the tip, on a constant soil
// modulus es without load, under a constant axial force pax.
inline Scheme taperedPile(int n, double length, double eiTop, double eiTip, double pax, double es) {
  Scheme s;
  s.n = n;
  s.h = length / n;
  s.R = [=](int p) {
    const int k = std::min(std::max(p - 3, 1), n + 1);
    return eiTop + (eiTip - eiTop) * (k - 1) / n;
  };
  s.P = [=](int) { return pax; };
  s.Es = [=](int) { return es; };
  s.W = [](int) { return 0.0; };
  return s;
}

// Deflections by position (element p = position p, 0 .. t + 2).
inline std::vector<double> schemeDeflections(const Scheme& s) {
  const int t = s.n + 4, nu = s.n + 4;  // unknowns y(3) .. y(n + 6)
  const double h2 = s.h * s.h;
  auto col = [](int p) { return p - 3; };
  std::vector<double> A(nu * nu, 0.0), b(nu, 0.0);
  int row = 0;
  A[row * nu + col(4)] = 1.0;  // imposed deflection
  b[row++] = s.y0;
  if (s.connect == 2) {  // imposed slope
    A[row * nu + col(5)] = 1.0;
    A[row * nu + col(3)] = -1.0;
    b[row++] = 2.0 * s.h * s.slope;
  } else {  // zero moment
    A[row * nu + col(3)] = 1.0;
    A[row * nu + col(4)] = -2.0;
    A[row * nu + col(5)] = 1.0;
    ++row;
  }
  for (int m = 5; m <= t; ++m, ++row) {
    const double rm1 = s.R(m - 1), rm = s.R(m), rp1 = s.R(m + 1), ph2 = s.P(m) * h2;
    A[row * nu + col(m - 2)] = rm1;
    A[row * nu + col(m - 1)] = -2.0 * rm1 - 2.0 * rm + ph2;
    A[row * nu + col(m)] = rm1 + 4.0 * rm + rp1 - 2.0 * ph2 + s.Es(m) * h2 * h2;
    A[row * nu + col(m + 1)] = -2.0 * rm - 2.0 * rp1 + ph2;
    A[row * nu + col(m + 2)] = rp1;
    b[row] = s.W(m) * h2 * h2;
  }
  A[row * nu + col(t - 1)] = 1.0;  // zero moment at the tip
  A[row * nu + col(t)] = -2.0;
  A[row * nu + col(t + 1)] = 1.0;
  ++row;
  const double kk = s.P(t) * h2 / s.R(t) - 2.0;  // zero shear at the tip
  A[row * nu + col(t + 2)] = 1.0;
  A[row * nu + col(t - 2)] = -1.0;
  A[row * nu + col(t + 1)] += kk;
  A[row * nu + col(t - 1)] -= kk;
  const std::vector<double> x = denseSolve(A, b);
  std::vector<double> y(t + 3, 0.0);
  for (int p = 3; p <= t + 2; ++p) y[p] = x[col(p)];
  return y;
}

// Head moment -R y'' and the head shear of the solvers' quadrature: the
// trapezoid sum of the soil reactions with the loads at full weight.
inline double schemeHeadMoment(const Scheme& s, const std::vector<double>& y) {
  return -s.R(4) * (y[3] - 2.0 * y[4] + y[5]) / (s.h * s.h);
}
inline double schemeHeadShear(const Scheme& s, const std::vector<double>& y) {
  const int t = s.n + 4;
  double sum = 0.5 * s.Es(4) * y[4] - s.W(4) + 0.5 * s.Es(t) * y[t] - s.W(t);
  for (int p = 5; p < t; ++p) sum += s.Es(p) * y[p] - s.W(p);
  return s.h * sum;
}

}  // namespace korvatest
