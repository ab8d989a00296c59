// Patch tests on distorted meshes of eight-node elements: the boundary nodes
// take a field the elements reproduce exactly, the inner nodes are solved by
// the frontal solver, and the inner values, the stresses at every
// integration point and the boundary reactions must be those of the field.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "plate/plate_fixture.h"

namespace korva {
namespace {

using namespace platefix;

// Sides used by one element only: (element, side 1..4); side s runs from
// corner s to corner s % 4 + 1 through midside node s + 4.
std::vector<std::pair<int, int>> boundarySides(const Mesh& m) {
  std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> users;
  for (int e = 1; e <= m.nelem(); ++e)
    for (int s = 1; s <= 4; ++s) {
      int a = m.el[e - 1][s - 1], b = m.el[e - 1][s % 4];
      users[{std::min(a, b), std::max(a, b)}].push_back({e, s});
    }
  std::vector<std::pair<int, int>> out;
  for (const auto& [key, list] : users)
    if (list.size() == 1) out.push_back(list[0]);
  return out;
}

std::set<int> boundaryNodes(const Mesh& m) {
  std::set<int> nodes;
  for (auto [e, s] : boundarySides(m))
    for (int k : {s, s % 4 + 1, s + 4}) nodes.insert(m.el[e - 1][k - 1]);
  return nodes;
}

using Field = std::function<std::array<double, 6>(double x, double y)>;

// Boundary nodes prescribed to the field in all six variables, or in all
// but ROTZ when ROTZFREE; inner nodes free; the elements integrated by the
// Gauss rule of order ngaus. Returns the solved plate.
std::unique_ptr<PlateArrays> solvePatch(const Mesh& m, const Material& mat, const Field& f,
                                        int ngaus, bool rotzFree = false) {
  std::vector<Fix> fixes;
  for (int n : boundaryNodes(m)) {
    Fix fx{n, {1, 1, 1, 1, 1, rotzFree ? 0 : 1}, f(m.x[n - 1], m.y[n - 1])};
    fixes.push_back(fx);
  }
  auto pl = makePlate(m, ngaus, mat, fixes);
  EXPECT_TRUE(assemble(*pl));
  EXPECT_EQ(solve(*pl), 0);
  return pl;
}

// Inner nodes hold the field.
void expectField(const Mesh& m, const PlateArrays& a, const Field& f, double scale) {
  for (int n = 1; n <= m.npoin(); ++n) {
    const auto v = f(m.x[n - 1], m.y[n - 1]);
    for (int d = 1; d <= 6; ++d)
      EXPECT_NEAR(a.DSDIS(6 * (n - 1) + d), v[d - 1], 1e-11 * scale)
          << "node " << n << " dof " << d;
  }
}

// The eight resultants at integration point g of element e from the element
// data of its last ELSTIF in w and the solved displacements.
std::array<double, 8> resultants(const PlateArrays& a, const ElementWork& w, int e, int g) {
  std::array<double, 8> R{};
  for (int k = 1; k <= PLCTL.NNODE; ++k) {
    const int base = 6 * (a.LNODS(k, e) - 1);
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 2; ++c) R[r - 1] += w.DBMGP(r, 2 * (k - 1) + c, g) * a.DSDIS(base + c);
    for (int r = 1; r <= 5; ++r)
      for (int c = 1; c <= 3; ++c)
        R[r + 2] += w.DBPGP(r, 3 * (k - 1) + c, g) * a.DSDIS(base + 2 + c);
  }
  return R;
}

// Every integration point of every element holds the resultants R within
// tol (the element data come from ELSTIF of the element again).
void expectResultants(const PlateArrays& a, const std::array<double, 8>& R, double tol) {
  ElementWork w;
  for (int e = 1; e <= PLCTL.NELEM; ++e) {
    loadElement(a, e, w);
    ASSERT_TRUE(ELSTIF(a.MATNO(e), a.PROPS, GAUSPT(PLCTL.NGAUS), w));
    for (int g = 1; g <= PLCTL.NGAUS * PLCTL.NGAUS; ++g) {
      const auto got = resultants(a, w, e, g);
      for (int r = 0; r < 8; ++r)
        EXPECT_NEAR(got[r], R[r], tol) << "element " << e << " point " << g;
    }
  }
}

TEST(PlatePatch, LinearMembraneFieldGivesConstantStressAndExactNodalForces) {
  // A 3 x 3 mesh of general quadrilaterals (straight sides) over [0, 6]^2.
  // The drilling rotation of the field is the membrane's own rotation,
  // (dv/dx - du/dy) / 2; held on the boundary (where it takes no moment) or
  // free everywhere, every node takes it.
  const double inner[2][2][2] = {{{1.7, 2.3}, {2.4, 4.1}}, {{4.4, 1.6}, {4.2, 4.5}}};
  const Mesh m = gridMesh(8, 3, 3, [&](int i, int j) {
    if (i >= 1 && i <= 2 && j >= 1 && j <= 2)
      return std::array<double, 2>{inner[i - 1][j - 1][0], inner[i - 1][j - 1][1]};
    return std::array<double, 2>{2.0 * i, 2.0 * j};
  });
  const Material mat{1.0E4, 0.3, 0.5};
  const double ex = 0.002, ey = -0.004, gxy = 0.004;
  const Field f = [](double x, double y) {
    return std::array<double, 6>{
        0.01 + 0.002 * x + 0.003 * y, -0.02 + 0.001 * x - 0.004 * y, 0, 0, 0,
        (0.001 - 0.003) / 2.0};
  };
  // Plane stress from the strains.
  const double c = mat.E / (1.0 - mat.nu * mat.nu);
  const double sx = c * (ex + mat.nu * ey), sy = c * (ey + mat.nu * ex);
  const double sxy = c * (1.0 - mat.nu) / 2.0 * gxy;
  // Both Gauss rules of the decks integrate the element exactly here, with
  // the drilling rotations held to the field's rotation or free.
  for (int ngaus : {2, 3})
    for (bool rotzFree : {false, true}) {
      SCOPED_TRACE("NGAUS " + std::to_string(ngaus) + (rotzFree ? ", ROTZ free" : ", ROTZ held"));
      auto pl = solvePatch(m, mat, f, ngaus, rotzFree);
      expectField(m, *pl, f, 0.05);
      expectResultants(*pl, {sx, sy, sxy, 0, 0, 0, 0, 0}, 1e-9 * std::fabs(sy));

      // Reactions: the consistent forces of the boundary tractions, L/6 at
      // each corner of a side and 2L/3 at its midside node, times the
      // thickness.
      std::map<int, std::array<double, 2>> force;
      for (auto [e, s] : boundarySides(m)) {
        const int a = m.el[e - 1][s - 1], b = m.el[e - 1][s % 4], mid = m.el[e - 1][s + 3];
        const double dx = m.x[b - 1] - m.x[a - 1], dy = m.y[b - 1] - m.y[a - 1];
        // Anticlockwise element: the outward normal of a side times its length.
        const double nx = dy, ny = -dx;
        const double tx = (sx * nx + sxy * ny) * mat.t, ty = (sxy * nx + sy * ny) * mat.t;
        for (auto [node, w] :
             {std::pair{a, 1.0 / 6}, std::pair{b, 1.0 / 6}, std::pair{mid, 2.0 / 3}}) {
          force[node][0] += w * tx;
          force[node][1] += w * ty;
        }
      }
      for (int n = 1; n <= m.npoin(); ++n) {
        const auto it = force.find(n);
        const double fx = it == force.end() ? 0.0 : it->second[0];
        const double fy = it == force.end() ? 0.0 : it->second[1];
        EXPECT_NEAR(pl->TREAC(6 * (n - 1) + 1), fx, 1e-9 * std::fabs(sy)) << "node " << n;
        EXPECT_NEAR(pl->TREAC(6 * (n - 1) + 2), fy, 1e-9 * std::fabs(sy)) << "node " << n;
        if (!rotzFree) {
          EXPECT_NEAR(pl->TREAC(6 * (n - 1) + 6), 0.0, 1e-9 * std::fabs(sy)) << "node " << n;
        }
      }
    }
}

TEST(PlatePatch, ConstantCurvatureGivesConstantMoments) {
  // A 3 x 3 mesh of parallelograms of different shapes: columns of widths 2,
  // 1.5, 2.5 sheared by slopes 0.2, -0.3, 0.1, rows of heights 1.5, 2.5, 2.
  // (The eight-node functions hold a quadratic w exactly on parallelograms.)
  const double xs[4] = {0.0, 2.0, 3.5, 6.0}, ys[4] = {0.0, 1.5, 4.0, 6.0};
  const double g[4] = {0.0, 0.4, -0.05, 0.2};  // rise of the sheared rows at each column line
  const Mesh m = gridMesh(8, 3, 3, [&](int i, int j) {
    return std::array<double, 2>{xs[i], ys[j] + g[i]};
  });
  const Material mat{1.0E4, 0.3, 0.5};
  // w = a x^2 + b y^2 + c x y + ..., ROTX = dw/dx, ROTY = dw/dy: no shear.
  const double a = 1.0E-3, b = -5.0E-4, c = 7.0E-4;
  const Field f = [=](double x, double y) {
    return std::array<double, 6>{0,
                                 0,
                                 a * x * x + b * y * y + c * x * y + 0.01 * x - 0.02 * y + 0.05,
                                 2 * a * x + c * y + 0.01,
                                 2 * b * y + c * x - 0.02,
                                 0};
  };
  const double kx = -2 * a, ky = -2 * b, kxy = -2 * c;
  const double Db = mat.E * std::pow(mat.t, 3) / (12.0 * (1.0 - mat.nu * mat.nu));
  const double Mx = Db * (kx + mat.nu * ky), My = Db * (ky + mat.nu * kx);
  const double Mxy = Db * (1.0 - mat.nu) / 2.0 * kxy;
  for (int ngaus : {2, 3}) {
    SCOPED_TRACE("NGAUS " + std::to_string(ngaus));
    auto pl = solvePatch(m, mat, f, ngaus);
    expectField(m, *pl, f, 0.05);
    expectResultants(*pl, {0, 0, 0, Mx, My, Mxy, 0, 0}, 1e-9 * std::fabs(Mx));
  }
}

}  // namespace
}  // namespace korva
