// Whole plate problems through the kernel: element matrices, consistent
// loads, mesh check and plate solver, against closed-form plate theory.
#include <gtest/gtest.h>

#include <cmath>

#include "plate/plate_fixture.h"
#include "plate/spsolv.h"

namespace korva {
namespace {

using namespace platefix;

constexpr double kPi = 3.14159265358979323846;

// Centre deflection of a simply supported square plate of side a under a
// uniform pressure q, thin-plate (Navier) series: w = c q a^4 / D.
double navierCentre() {
  double s = 0.0;
  for (int m = 1; m < 400; m += 2)
    for (int n = 1; n < 400; n += 2) {
      const double sign = ((m + n) / 2 - 1) % 2 == 0 ? 1.0 : -1.0;
      s += sign / (m * n * std::pow(m * m + n * n, 2));
    }
  return 16.0 / std::pow(kPi, 6) * s;
}

// Centre value of the moment sum (Mx + My) / (1 + nu) of the same plate, the
// solution of lap(M) = -q with M = 0 on the edges: M = c q a^2.
double marcusCentre() {
  double s = 0.0;
  for (int m = 1; m < 2000; m += 2)
    for (int n = 1; n < 2000; n += 2) {
      const double sign = ((m + n) / 2 - 1) % 2 == 0 ? 1.0 : -1.0;
      s += sign / (static_cast<double>(m) * n * (m * m + n * n));
    }
  return 16.0 / std::pow(kPi, 4) * s;
}

// Centre deflection of the simply supported square plate of side a and
// thickness t on an n x n mesh of eight-node elements, 2 x 2 Gauss points.
double squarePlateCentre(double a, double t, double q, int n = 8) {
  const Mesh m = rectMesh(8, n, n, a, a);
  Material mat;
  mat.t = t;
  auto pl = makePlate(m, 2, mat, simpleSupport(m, a, a));
  EXPECT_TRUE(assemble(*pl));
  addPressure(*pl, q);
  EXPECT_EQ(solve(*pl), 0);
  // The centre is a corner node of the grid.
  for (int k = 1; k <= m.npoin(); ++k)
    if (std::fabs(m.x[k - 1] - a / 2) < 1e-9 && std::fabs(m.y[k - 1] - a / 2) < 1e-9)
      return pl->DSDIS(6 * (k - 1) + 3);
  ADD_FAILURE() << "no centre node";
  return 0.0;
}

TEST(PlateSolution, ThinSquarePlateMatchesNavierSeries) {
  // Source: thin-plate series, w = 0.00406 q a^4 / D at the centre.
  const double c = navierCentre();
  EXPECT_NEAR(c, 0.00406, 0.000005);
  const double a = 10.0, t = 0.05, q = 1.0;
  const Material mat;
  const double D = mat.E * t * t * t / (12.0 * (1.0 - mat.nu * mat.nu));
  const double w = squarePlateCentre(a, t, q);
  EXPECT_NEAR(w / (c * q * std::pow(a, 4) / D), 1.0, 0.01);
}

TEST(PlateSolution, ThinSquarePlateOnAFineMeshMatchesNavierSeries) {
  // The same plate on a 24 x 24 mesh, whose equations go to the sparse
  // solve: within 0.2 % of the series as on the 8 x 8 mesh.
  const double c = navierCentre();
  const double a = 10.0, t = 0.05, q = 1.0;
  const Material mat;
  const double D = mat.E * t * t * t / (12.0 * (1.0 - mat.nu * mat.nu));
  const double w = squarePlateCentre(a, t, q, 24);
  EXPECT_GT(sparseFactorValues(), 0u);
  EXPECT_NEAR(w / (c * q * std::pow(a, 4) / D), 1.0, 0.002);
  FRFREE();
}

TEST(PlateSolution, ThickSquarePlateMatchesMindlinSolution) {
  // Source: for a simply supported polygonal plate the Mindlin deflection is
  // the thin-plate one plus the moment sum over the shear rigidity,
  // w = w_K + M / (5/6 G t).
  const double a = 10.0, t = 1.0, q = 1.0;
  const Material mat;
  const double D = mat.E * t * t * t / (12.0 * (1.0 - mat.nu * mat.nu));
  const double Ds = mat.E * t / (2.4 * (1.0 + mat.nu));
  const double wK = navierCentre() * q * std::pow(a, 4) / D;
  const double wM = wK + marcusCentre() * q * a * a / Ds;
  EXPECT_GT(wM / wK, 1.02);  // the shear share is visible at a / t = 10
  const double w = squarePlateCentre(a, t, q);
  EXPECT_NEAR(w / wM, 1.0, 0.01);
}

}  // namespace
}  // namespace korva
