// Element matrices of the flat shell: rigidities, the drilling part of the
// membrane, the block pattern, rigid-body motions and zero-energy modes.
#include "plate/elmat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "plate/plate_fixture.h"
#include "plate/pldata.h"
#include "plate/shape.h"

namespace korva {
namespace {

constexpr double kXi[9] = {-1, 1, 1, -1, 0, 1, 0, -1, 0};
constexpr double kEta[9] = {-1, -1, 1, 1, -1, 0, 1, 0, 0};

// One element of NN nodes and material 1 of PROPS, with its element work
// and Gauss rule.
struct OneElement {
  Tab2<double> props{{3, 1}};
  ElementWork w;
  const GaussRule& g;
  OneElement(int nn, int ngaus, double E, double nu, double t) : g(GAUSPT(ngaus)) {
    PLCTL = PlateControl{};
    PLCTL.NNODE = nn;
    PLCTL.NGAUS = ngaus;
    setPlateFixed(PLCTL);
    props(1, 1) = E;
    props(2, 1) = nu;
    props(3, 1) = t;
  }
  bool form() { return ELSTIF(1, props, g, w); }
};

// A distorted eight-node element: a general quadrilateral with one curved
// side (midside node 6 off the chord).
void distorted(ElementWork& w) {
  Tab2<double>& X = w.ELCOD;
  const double c[4][2] = {{0.0, 0.0}, {3.0, 0.4}, {2.6, 2.5}, {-0.3, 1.9}};
  for (int k = 1; k <= 4; ++k) {
    X(1, k) = c[k - 1][0];
    X(2, k) = c[k - 1][1];
  }
  for (int s = 1; s <= 4; ++s) {
    const int a = s, b = s % 4 + 1;
    X(1, s + 4) = (X(1, a) + X(1, b)) / 2.0;
    X(2, s + 4) = (X(2, a) + X(2, b)) / 2.0;
  }
  X(1, 6) += 0.2;
}

TEST(PlateElement, RigiditiesOfTheMaterial) {
  // Source: nu = 0.2, t = 0.5 gives Db = E / (12 x 0.96) x 0.125, Ds = E x 0.5 / 2.88.
  const double E = 3.0E6;
  OneElement el(8, 2, E, 0.2, 0.5);
  DPLATE(1, el.props, el.w);
  DMEMB(1, el.props, el.w);
  const Tab2<double>&DMATP = el.w.DMATP, &DMATM = el.w.DMATM;
  EXPECT_NEAR(DMATP(1, 1), E / (12.0 * 0.96) * 0.125, 1e-9 * E);
  EXPECT_NEAR(DMATP(1, 2), 0.2 * E / (12.0 * 0.96) * 0.125, 1e-9 * E);
  EXPECT_NEAR(DMATP(3, 3), 0.4 * E / (12.0 * 0.96) * 0.125, 1e-9 * E);
  EXPECT_NEAR(DMATP(4, 4), E * 0.5 / 2.88, 1e-9 * E);
  EXPECT_NEAR(DMATP(5, 5), E * 0.5 / 2.88, 1e-9 * E);
  EXPECT_EQ(DMATP(4, 5), 0.0);
  EXPECT_EQ(DMATP(1, 4), 0.0);
  EXPECT_NEAR(DMATM(1, 1), E / 0.96, 1e-9 * E);  // no thickness: stresses
  EXPECT_NEAR(DMATM(3, 3), 0.4 * E / 0.96, 1e-9 * E);
}

TEST(PlateElement, DrillingRotationsOfAHeldMembraneCarryTheShearModulusOverTheArea) {
  // Source: with the membrane held (u = v = 0) the drilling energy is
  // 1/2 G t Int psi^2 dA, so the ROTZ block is G t Int N(a) N(b) dA, which
  // the 3 x 3 rule integrates exactly: on a rectangle of area A the
  // eight-node matrix is A / 180 times 6 on a corner's own diagonal, 2 to a
  // corner along a side, 3 across, -6 from a corner to the midsides beside
  // it, -8 to the others, 32 on a midside's diagonal, 20 to the midsides
  // beside it and 16 across (its rows sum to -A/12 and A/3, the integrals
  // of the corner and midside functions). The same whatever rule the deck
  // gives the other parts.
  const double E = 1000.0, nu = 0.25, t = 0.2, G = E / (2.0 * (1.0 + nu));
  // Local nodes 1-4 corners anticlockwise, 5-8 the midsides of sides 1-4.
  auto expected = [](int a, int b) {
    const bool ca = a <= 4, cb = b <= 4;
    if (ca && cb) {
      if (a == b) return 6.0;
      return (a + b) % 2 == 1 ? 2.0 : 3.0;  // along a side : across
    }
    if (ca != cb) {
      const int c = ca ? a : b, m = ca ? b : a;
      // Corner c lies on sides c - 1 and c, whose midsides are m = c + 3 and c + 4.
      const bool beside = m == c + 4 || m == (c == 1 ? 8 : c + 3);
      return beside ? -6.0 : -8.0;
    }
    if (a == b) return 32.0;
    return (a - b) % 2 == 0 ? 16.0 : 20.0;  // across : beside
  };
  for (int ngaus : {1, 2, 3}) {
    SCOPED_TRACE(ngaus);
    OneElement el(8, ngaus, E, nu, t);
    // A rectangle 3 x 2 (area 6) at an offset from the origin.
    for (int k = 1; k <= 8; ++k) {
      el.w.ELCOD(1, k) = 5.0 + 1.5 * kXi[k - 1];
      el.w.ELCOD(2, k) = -2.0 + kEta[k - 1];
    }
    ASSERT_TRUE(el.form());
    for (int a = 1; a <= 8; ++a)
      for (int b = 1; b <= 8; ++b)
        EXPECT_NEAR(el.w.EMAT(6 * a, 6 * b), G * t * 6.0 / 180.0 * expected(a, b), 1e-12 * G)
            << a << " " << b;
    // The element data keep the points of the deck's rule, the slots beyond
    // them what they held.
    const GaussRule& R = GAUSPT(ngaus);
    for (int g = 1; g <= 9; ++g) {
      const int i = (g - 1) / ngaus + 1, j = (g - 1) % ngaus + 1;
      const bool used = g <= ngaus * ngaus;
      EXPECT_DOUBLE_EQ(el.w.GPCOD(1, g), used ? 5.0 + 1.5 * R.POSGP(i) : 0.0) << g;
      EXPECT_DOUBLE_EQ(el.w.GPCOD(2, g), used ? -2.0 + R.POSGP(j) : 0.0) << g;
    }
  }
}

TEST(PlateElement, SymmetricWithUncoupledMembraneAndPlate) {
  // The membrane with its drilling rotation (UX, UY, ROTZ) and the plate
  // (UZ, ROTX, ROTY) share no entry, under both Gauss rules of the deck.
  for (int nn : {4, 8, 9})
    for (int ngaus : {2, 3}) {
      SCOPED_TRACE(std::to_string(nn) + " nodes, NGAUS " + std::to_string(ngaus));
      OneElement el(nn, ngaus, 2.0E5, 0.3, 0.4);
      distorted(el.w);
      if (nn == 4) el.w.ELCOD(1, 6) -= 0.2;
      if (nn == 9) {
        el.w.ELCOD(1, 9) = 1.3;
        el.w.ELCOD(2, 9) = 1.2;
      }
      ASSERT_TRUE(el.form());
      const Tab2<double>& EMAT = el.w.EMAT;
      const int nv = 6 * nn;
      auto plate = [](int v) {
        const int r = (v - 1) % 6 + 1;
        return r >= 3 && r <= 5;
      };
      for (int p = 1; p <= nv; ++p)
        for (int q = 1; q <= nv; ++q) {
          EXPECT_EQ(EMAT(p, q), EMAT(q, p));
          if (plate(p) != plate(q)) {
            EXPECT_EQ(EMAT(p, q), 0.0) << p << " " << q;
          }
        }
      for (int p = 1; p <= nv; ++p) EXPECT_GT(EMAT(p, p), 0.0) << p;
    }
}

// The six rigid motions of a plate at (x, y), rotation th: along x, y, z;
// about z (u = -th y, v = th x, ROTZ = th); the tilts w = th x (ROTX = th)
// and w = th y (ROTY = th).
void rigidMotion(int motion, double x, double y, double th, double* n) {
  for (int d = 0; d < 6; ++d) n[d] = 0.0;
  switch (motion) {
    case 1:
      n[0] = 1.0;
      break;
    case 2:
      n[1] = 1.0;
      break;
    case 3:
      n[2] = 1.0;
      break;
    case 4:
      n[0] = -th * y;
      n[1] = th * x;
      n[5] = th;
      break;
    case 5:
      n[2] = th * x;
      n[3] = th;
      break;
    case 6:
      n[2] = th * y;
      n[4] = th;
      break;
  }
}

TEST(PlateElement, RigidBodyMotionsGiveNoForces) {
  // The six rigid motions of a distorted element, the in-plane rotation
  // with every ROTZ equal to it, for every rule of the deck.
  for (int ngaus : {1, 2, 3}) {
    SCOPED_TRACE(ngaus);
    OneElement el(8, ngaus, 2.0E5, 0.3, 0.4);
    distorted(el.w);
    ASSERT_TRUE(el.form());
    const Tab2<double>&EMAT = el.w.EMAT, &ELCOD = el.w.ELCOD;
    double scale = 0.0;
    for (int p = 1; p <= 48; ++p) scale = std::max(scale, EMAT(p, p));
    for (int motion = 1; motion <= 6; ++motion) {
      SCOPED_TRACE(motion);
      double u[48];
      for (int a = 1; a <= 8; ++a)
        rigidMotion(motion, ELCOD(1, a), ELCOD(2, a), 0.01, u + 6 * (a - 1));
      for (int p = 1; p <= 48; ++p) {
        double f = 0.0;
        for (int q = 1; q <= 48; ++q) f += EMAT(p, q) * u[q - 1];
        EXPECT_NEAR(f, 0.0, 1e-12 * scale) << "row " << p;
      }
    }
  }
}

// Eigenvalues of the symmetric N x N matrix A (row-major), by cyclic
// Jacobi rotations.
std::vector<double> eigenvalues(std::vector<double> A, int N) {
  auto at = [&](int i, int j) -> double& { return A[static_cast<std::size_t>(i) * N + j]; };
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0.0, diag = 0.0;
    for (int i = 0; i < N; ++i) {
      diag += at(i, i) * at(i, i);
      for (int j = i + 1; j < N; ++j) off += at(i, j) * at(i, j);
    }
    if (off <= 1e-30 * diag) break;
    for (int p = 0; p < N; ++p)
      for (int q = p + 1; q < N; ++q) {
        if (at(p, q) == 0.0) continue;
        const double theta = (at(q, q) - at(p, p)) / (2.0 * at(p, q));
        const double t =
            (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1.0 / std::sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < N; ++k) {
          const double akp = at(k, p), akq = at(k, q);
          at(k, p) = c * akp - s * akq;
          at(k, q) = s * akp + c * akq;
        }
        for (int k = 0; k < N; ++k) {
          const double apk = at(p, k), aqk = at(q, k);
          at(p, k) = c * apk - s * aqk;
          at(q, k) = s * apk + c * aqk;
        }
      }
  }
  std::vector<double> ev(static_cast<std::size_t>(N));
  for (int i = 0; i < N; ++i) ev[static_cast<std::size_t>(i)] = at(i, i);
  return ev;
}

// Zero-energy modes of a stiffness matrix: eigenvalues below 1E-9 of the
// largest.
int zeroModes(const std::vector<double>& K, int N) {
  const std::vector<double> ev = eigenvalues(K, N);
  const double top = *std::max_element(ev.begin(), ev.end());
  return static_cast<int>(
      std::count_if(ev.begin(), ev.end(), [&](double v) { return v < 1e-9 * top; }));
}

// The rows and columns of the variables kept by KEEP(d), d = 1..6, of an
// element matrix of NN nodes.
std::vector<double> block(const Tab2<double>& K, int nn, const std::function<bool(int)>& keep,
                          int& n) {
  std::vector<int> v;
  for (int p = 1; p <= 6 * nn; ++p)
    if (keep((p - 1) % 6 + 1)) v.push_back(p);
  n = static_cast<int>(v.size());
  std::vector<double> out;
  for (int p : v)
    for (int q : v) out.push_back(K(p, q));
  return out;
}

TEST(PlateElement, DrillingAddsNoZeroEnergyMode) {
  // One distorted element of each kind and rule, counted by eigenvalues:
  // the membrane with its drilling rotations has no zero-energy mode beyond
  // those of the membrane alone (its rigid in-plane rotation takes every
  // ROTZ along), and the whole element none beyond those of the membrane
  // with its rotations and of the plate. The eight-node membrane on 2 x 2
  // points has one mode of its own, which the drilling term holds; the
  // nine-node one on 2 x 2 points three, which it leaves.
  struct Row {
    int nn, ngaus;
    int membrane;  // zero modes of the membrane (UX, UY) alone
    int drilled;   // of the membrane with its ROTZ
  } const rows[] = {{8, 2, 4, 3}, {8, 3, 3, 3}, {9, 3, 3, 3}, {4, 2, 3, 3}, {9, 2, 6, 6}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.nn) + " nodes, rule " + std::to_string(r.ngaus));
    OneElement el(r.nn, r.ngaus, 2.0E5, 0.3, 0.4);
    distorted(el.w);
    if (r.nn == 4) el.w.ELCOD(1, 6) -= 0.2;
    if (r.nn == 9) {
      el.w.ELCOD(1, 9) = 1.3;
      el.w.ELCOD(2, 9) = 1.2;
    }
    ASSERT_TRUE(el.form());
    int nm = 0, nmd = 0, np = 0, nall = 0;
    const int nvm = 2 * r.nn;
    std::vector<double> m;
    for (int p = 1; p <= nvm; ++p)
      for (int q = 1; q <= nvm; ++q) m.push_back(el.w.KMATM(p, q));
    nm = nvm;
    const auto md = block(
        el.w.EMAT, r.nn, [](int d) { return d <= 2 || d == 6; }, nmd);
    const auto p = block(
        el.w.EMAT, r.nn, [](int d) { return d >= 3 && d <= 5; }, np);
    const auto all = block(
        el.w.EMAT, r.nn, [](int) { return true; }, nall);
    EXPECT_EQ(zeroModes(m, nm), r.membrane);
    EXPECT_EQ(zeroModes(md, nmd), r.drilled);
    EXPECT_EQ(zeroModes(all, nall), r.drilled + zeroModes(p, np));
  }
}

TEST(PlateElement, MeshHasOnlyTheSixRigidMotions) {
  // A free 2 x 2 mesh of distorted eight-node elements on the deck's 2 x 2
  // rule: six zero-energy modes, the rigid motions of the plate, with the
  // in-plane rotation carrying every ROTZ.
  const platefix::Mesh mesh = platefix::gridMesh(8, 2, 2, platefix::wavy(2, 2));
  auto pl = platefix::makePlate(mesh, 2, platefix::Material{2.0E5, 0.3, 0.4}, {});
  ASSERT_TRUE(platefix::assemble(*pl));
  const int N = 6 * mesh.npoin();
  std::vector<double> K(static_cast<std::size_t>(N) * N, 0.0);
  for (int e = 1; e <= mesh.nelem(); ++e)
    for (int a = 1; a <= 8; ++a)
      for (int b = 1; b <= 8; ++b)
        for (int i = 1; i <= 6; ++i)
          for (int j = 1; j <= 6; ++j) {
            const int gp = 6 * (mesh.el[e - 1][a - 1] - 1) + i - 1;
            const int gq = 6 * (mesh.el[e - 1][b - 1] - 1) + j - 1;
            K[static_cast<std::size_t>(gp) * N + gq] +=
                pl->ESTIF(6 * (b - 1) + j, 6 * (a - 1) + i, e);
          }
  EXPECT_EQ(zeroModes(K, N), 6);
  // The in-plane rotation is one of them.
  std::vector<double> u(static_cast<std::size_t>(N));
  for (int n = 1; n <= mesh.npoin(); ++n)
    rigidMotion(4, mesh.x[n - 1], mesh.y[n - 1], 0.01, &u[6 * (n - 1)]);
  double scale = 0.0;
  for (int p = 0; p < N; ++p) scale = std::max(scale, K[static_cast<std::size_t>(p) * N + p]);
  for (int p = 0; p < N; ++p) {
    double f = 0.0;
    for (int q = 0; q < N; ++q) f += K[static_cast<std::size_t>(p) * N + q] * u[q];
    EXPECT_NEAR(f, 0.0, 1e-12 * scale) << p;
  }
}

TEST(PlateElement, NoAreaAtAPointOfTheDrillingRuleEndsTheElement) {
  // Source: the square [-1, 1]^2 with midside node 5 moved along its side
  // to x = 0.75 keeps a positive Jacobian determinant at the 2 x 2 points
  // (0.317 at least) but not at the 3 x 3 points of the drilling term
  // (-0.031 at least): the element is refused as one of zero or negative
  // area. At x = 0.6 (0.175 at least) it is formed.
  for (double x5 : {0.6, 0.75}) {
    SCOPED_TRACE(x5);
    OneElement el(8, 2, 2.0E5, 0.3, 0.4);
    for (int k = 1; k <= 8; ++k) {
      el.w.ELCOD(1, k) = kXi[k - 1];
      el.w.ELCOD(2, k) = kEta[k - 1];
    }
    el.w.ELCOD(1, 5) = x5;
    EXPECT_EQ(el.form(), x5 < 0.7);
  }
}

TEST(PlateElement, MembraneScalesWithTheThickness) {
  // Source: the membrane takes t dV: half the thickness halves its entries.
  OneElement half(8, 2, 1000.0, 0.3, 0.5);
  distorted(half.w);
  ASSERT_TRUE(half.form());
  OneElement unit(8, 2, 1000.0, 0.3, 1.0);
  distorted(unit.w);
  ASSERT_TRUE(unit.form());
  for (int p = 1; p <= 48; ++p)
    for (int q = 1; q <= 48; ++q) {
      const int rp = (p - 1) % 6 + 1, rq = (q - 1) % 6 + 1;
      if (rp <= 2 && rq <= 2) {
        EXPECT_DOUBLE_EQ(half.w.EMAT(p, q), 0.5 * unit.w.EMAT(p, q)) << p << " " << q;
      }
    }
}

}  // namespace
}  // namespace korva
