// A vertical steel pipe (24 in x 0.5 in, 80 ft in 100 increments) with its
// head fixed to a free cap, in soft clay (c 3 to 9 psi, e50 0.02 to 0.01 down
// to 125 ft, gamma' 0.0208 pci) that moves along the ground: s from the
// surface to 20 ft and nothing from 40 ft down (uniform), or s to 10 ft
// reversing to -0.6 s at 25 ft and nothing from 40 ft (reversing); no cap
// load. The decks of the plane and the three-dimensional analysis, and an
// independent finite-difference solution of the single pile against which
// the caps' answers are read.
#pragma once

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace korvatest {

struct MovingClay {
  bool plane = false;
  bool reversing = false;
  double s = 1.0;             // movement at the surface, in
  double dy = 1.0, dz = 0.0;  // its direction: components along Y and Z (3-D)
  double facinc = 1.0;        // the load-increment factor
  double tol = 1.0E-10;       // TOLCAP and TOLPIL, in
  bool group = false;         // two rows of two piles, 72 in apart, in place of one
};

// The deck of the case: the whole movement in steps of facinc, one thread.
inline std::string movingClayDeck(const MovingClay& c) {
  // The movement to the last digit (components of a direction at 45
  // degrees); the rest as typed.
  auto typed = [](double x) {
    std::ostringstream v;
    v << std::setprecision(17) << x;
    return v.str();
  };
  const std::string sy = typed(c.s * c.dy), sz = typed(c.plane ? 0.0 : c.s * c.dz);
  const std::string ry = typed(-0.6 * c.s * c.dy), rz = typed(c.plane ? 0.0 : -0.6 * c.s * c.dz);
  std::ostringstream o;
  o << "Soft clay moving past a single pipe pile under a free cap\nEnglish units\n";
  o << "* CONTROL\n1 " << (c.plane ? 2 : 3) << " 0 0 0 1 " << (c.plane ? 0 : 1)
    << " 0 0 0 0 0 0 1 0 0\n";
  o << "* PILE CAP\n120.0 120.0 36.0\n";
  o << "* LOAD CASES\n1 0 0 0 0\n0 0 1 1 100 100 100\n"
    << c.tol << " " << c.tol << " " << c.facinc
    << " 0.001\nSoil movement only\n1 0 0 0 0 0 0 0\n2 1 1.0 0 0.0 0.0 0 0\n0\n";
  for (int k = 0; k < 25; ++k) o << "1 ";
  o << "\n1\n0 0 0 0 0 0 0.0 0.0 0.0\n0\n0\n";
  o << "* LOAD COMBINATIONS\n0 0 0 0 0\n* DISTRIBUTED-LOAD SETS\n0\n* PILE GROUPS\n";
  if (!c.group) {
    o << "1\n";
    if (c.plane)
      o << "2 1 1 0 1 0\n0.0 120.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n";
    else
      o << "2 2 1 0 1 1 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0 90.0 0.0\n";
  } else if (c.plane) {
    o << "2\n";
    for (const char* y : {"-36.0", "36.0"})
      o << "2 2 1 0 1 0\n0.0 72.0 1.0 1.0 1.0\n0.0 " << y << " 0.0 0.0\n";
  } else {
    o << "4\n";
    for (const char* y : {"-36.0", "36.0"})
      for (const char* z : {"-36.0", "36.0"})
        o << "2 2 1 0 1 1 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " << y << " " << z
          << " 0.0 90.0 0.0\n";
  }
  o << "* PILE PROPERTIES\n1\n1 1\n100 960.0 1\n0.0 960.0 1 29.0E6 0 0\n";
  o << "* CROSS SECTIONS\n1\n1 1 1\n'PIPE 24 X 0.500'\n24.0 23.0 0 0 0 0 0 0\n"
    << "11.2E6 36.91 2549.4 2549.4 0.0 5.71E10 1.0E7 5.0E5 0.0 0\n";
  o << "* SOIL LAYERS\n1\n1 1\n0.0 1500.0\n2 9\n"
    << "0.0208 3.0 0.0 0.0 0.0 0.02 0.0 0.0 0.0\n0.0208 9.0 0.0 0.0 0.0 0.01 0.0 0.0 0.0\n";
  o << "* TABLE H\n1\n1 3\n-1.0E6 -1.0\n0.0 0.0\n1.0E6 1.0\n";
  if (!c.plane) o << "* TABLE I\n1\n1 3\n-1.0E8 -0.1\n0.0 0.0\n1.0E8 0.1\n";
  if (c.reversing)
    o << "* SOIL MOVEMENT\n4\n0 " << sy << " " << sz << "\n120 " << sy << " " << sz << "\n300 "
      << ry << " " << rz << "\n480 0.0 0.0\n";
  else
    o << "* SOIL MOVEMENT\n3\n0 " << sy << " " << sz << "\n240 " << sy << " " << sz
      << "\n480 0.0 0.0\n";
  return o.str();
}

// The single pile of the decks above solved whole, independently of the
// engine's pile and cap solutions: the difference rows of the beam (EI y''''
// + p = 0) at nodes 2 to 101, zero moment and shear at the tip, zero moment at
// the head and no resultant soil force (the head carries nothing: the cap is
// free and unloaded); the soil reaction p = 0.5 pu (|d| / y50)^(1/3) read at
// the relative deflection d = y - sm of each node below the head (the head
// node lies at the ground, without soil), pu = min(3 + gamma z / c + z / (2 D),
// 9) c D, y50 = 2.5 e50 D, the soil movement sm along the pile as the deck
// gives it. The cusp of the curve at d = 0, where the secant modulus has no
// bound, is taken out by writing each relative deflection as t^3: the
// reaction is then linear in t, and Newton's method with a backtracking line
// search converges on the smooth system from the pile moving with its soil.
// Returns the head deflection and the head slope (in, rad) of the uniform
// movement s.
inline std::pair<double, double> movingClayReference(double s) {
  constexpr int N = 101, U = N + 3;  // real nodes; unknowns with the imaginary nodes
  const double h = 9.6, EI = 29.0E6 * 2549.4, D = 24.0;
  std::vector<double> a(N + 1, 0.0), sm(N + 1, 0.0);
  for (int k = 1; k <= N; ++k) {
    const double z = (k - 1) * h;
    const double c = 3.0 + 6.0 * z / 1500.0, e50 = 0.02 - 0.01 * z / 1500.0;
    const double pu = std::min(3.0 + 0.0208 * z / c + 0.5 * z / D, 9.0) * c * D;
    if (k >= 2) a[k] = 0.5 * pu / std::cbrt(2.5 * e50 * D);
    sm[k] = z <= 240.0 ? s : z <= 480.0 ? s * (480.0 - z) / 240.0 : 0.0;
  }
  // v[0] the node above the head, v[1] the head, v[k] = t of node k (2..N),
  // v[N + 1], v[N + 2] the nodes below the tip.
  auto y = [&](const std::vector<double>& v, int j) {
    return j >= 2 && j <= N ? sm[j] + v[j] * v[j] * v[j] : v[j];
  };
  auto dy = [&](const std::vector<double>& v, int j) {
    return j >= 2 && j <= N ? 3.0 * v[j] * v[j] : 1.0;
  };
  using Row = std::vector<std::pair<int, double>>;  // the unknowns of an equation and their factors
  auto rows = [&]() {
    std::vector<Row> r;
    const double k4 = EI / (h * h * h * h);
    for (int m = 2; m <= N; ++m)
      r.push_back({{m - 2, k4}, {m - 1, -4 * k4}, {m, 6 * k4}, {m + 1, -4 * k4}, {m + 2, k4}});
    r.push_back({{N - 1, 1}, {N, -2}, {N + 1, 1}});                   // tip moment
    r.push_back({{N + 2, 1}, {N - 2, -1}, {N + 1, -2}, {N - 1, 2}});  // tip shear
    r.push_back({{0, 1}, {1, -2}, {2, 1}});                           // head moment
    return r;
  }();
  auto residual = [&](const std::vector<double>& v) {
    std::vector<double> r;
    for (std::size_t e = 0; e < rows.size(); ++e) {
      double f = 0.0;
      for (const auto& [j, c] : rows[e]) f += c * y(v, j);
      if (e < N - 1) f += a[e + 2] * v[e + 2];  // the soil reaction of the beam rows
      r.push_back(f);
    }
    double force = 0.5 * a[N] * v[N];  // the reactions summed, the tip at half weight
    for (int k = 2; k < N; ++k) force += a[k] * v[k];
    r.push_back(force);
    return r;
  };
  auto norm = [](const std::vector<double>& r) {
    double q = 0.0;
    for (double x : r) q += x * x;
    return std::sqrt(q);
  };
  std::vector<double> v(U, 0.0);
  v[0] = v[1] = sm[1];
  std::vector<double> r = residual(v);
  for (int it = 0; it < 200 && norm(r) > 0.0; ++it) {
    std::vector<std::vector<double>> J(U, std::vector<double>(U + 1, 0.0));
    for (std::size_t e = 0; e < rows.size(); ++e) {
      for (const auto& [j, c] : rows[e]) J[e][j] += c * dy(v, j);
      if (e < N - 1) J[e][e + 2] += a[e + 2];
    }
    for (int k = 2; k <= N; ++k) J[U - 1][k] = k < N ? a[k] : 0.5 * a[N];
    for (int e = 0; e < U; ++e) J[e][U] = -r[e];
    for (int i = 0; i < U; ++i) {  // Gaussian elimination, partial pivoting
      int p = i;
      for (int q = i + 1; q < U; ++q)
        if (std::fabs(J[q][i]) > std::fabs(J[p][i])) p = q;
      std::swap(J[i], J[p]);
      for (int q = i + 1; q < U; ++q) {
        const double f = J[q][i] / J[i][i];
        for (int c = i; c <= U; ++c) J[q][c] -= f * J[i][c];
      }
    }
    std::vector<double> dv(U);
    for (int i = U - 1; i >= 0; --i) {
      double t = J[i][U];
      for (int c = i + 1; c < U; ++c) t -= J[i][c] * dv[c];
      dv[i] = t / J[i][i];
    }
    double lambda = 1.0, stepMax = 0.0;
    std::vector<double> trial(U);
    for (;;) {
      for (int i = 0; i < U; ++i) trial[i] = v[i] + lambda * dv[i];
      const std::vector<double> rt = residual(trial);
      if (norm(rt) < (1.0 - 1.0E-4 * lambda) * norm(r) || lambda < 1.0E-6) {
        r = rt;
        break;
      }
      lambda *= 0.5;
    }
    for (int i = 0; i < U; ++i) stepMax = std::max(stepMax, std::fabs(lambda * dv[i]));
    v = trial;
    if (stepMax <= 1.0E-15 * std::max(1.0, std::fabs(v[1]))) break;
  }
  return {v[1], (y(v, 2) - v[0]) / (2.0 * h)};
}

}  // namespace korvatest
