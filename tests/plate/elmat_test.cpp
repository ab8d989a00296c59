// Element matrices of the flat shell: rigidities, the drilling term, the
// block pattern, rigid-body motions.
#include "plate/elmat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

// The square [-1, 1]^2 of NN nodes.
void unitSquare(int nn, ElementWork& w) {
  for (int k = 1; k <= nn; ++k) {
    w.ELCOD(1, k) = kXi[k - 1];
    w.ELCOD(2, k) = kEta[k - 1];
  }
}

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

TEST(PlateElement, DrillingDiagonalIsPositiveEverywhere) {
  // Source: the 2 x 2 square of eight nodes, NGAUS = 2: DETJ = 1, A = 8/3,
  // C = (8/3) G / t; C N(a) at xi = eta = 1/sqrt(3) is -0.0962 C at corner 1,
  // -C/6 at corners 2 and 4, +0.0962 C at corner 3, 0.1409 C at midsides 5
  // and 8 and 0.5258 C at 6 and 7. The stiffness taken is its magnitude.
  const double E = 1000.0, nu = 0.25, t = 0.2;
  OneElement el(8, 2, E, nu, t);
  unitSquare(8, el.w);
  ASSERT_TRUE(el.form());
  const Tab2<double>& EMAT = el.w.EMAT;
  const double C = (8.0 / 3.0) * (E / (2.0 * (1.0 + nu))) / t;
  const double r3 = 1.0 / std::sqrt(3.0);
  const double corner1 = (1 - r3) * (1 - r3) * (-2 * r3 - 1) / 4;
  const double expect[8] = {-corner1, 1.0 / 6, -corner1, 1.0 / 6, 0.1409, 0.5258, 0.5258, 0.1409};
  EXPECT_NEAR(-corner1, 0.0962, 1e-4);
  for (int a = 1; a <= 8; ++a) {
    const double tol = a <= 4 ? 1e-12 : 1e-4;
    EXPECT_NEAR(EMAT(6 * a, 6 * a) / C, expect[a - 1], tol) << "node " << a;
  }
}

TEST(PlateElement, SymmetricWithUncoupledBlocks) {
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
      // Variable kinds: 0 membrane (UX, UY), 1 plate (UZ, ROTX, ROTY), 2 ROTZ.
      auto kind = [](int v) {
        const int r = (v - 1) % 6 + 1;
        return r <= 2 ? 0 : (r <= 5 ? 1 : 2);
      };
      for (int p = 1; p <= nv; ++p)
        for (int q = 1; q <= nv; ++q) {
          EXPECT_EQ(EMAT(p, q), EMAT(q, p));
          const bool coupled = kind(p) == kind(q) && (kind(p) != 2 || p == q);
          if (!coupled) {
            EXPECT_EQ(EMAT(p, q), 0.0) << p << " " << q;
          }
        }
      for (int a = 1; a <= nn; ++a) EXPECT_GT(EMAT(6 * a, 6 * a), 0.0);
    }
}

TEST(PlateElement, RigidBodyMotionsGiveNoForces) {
  // The six rigid motions of a distorted element, under both Gauss rules. Only the in-plane
  // rotation meets the drilling springs, which tie ROTZ to the ground: its force at node a is the
  // drilling diagonal times the rotation.
  for (int ngaus : {2, 3}) {
    OneElement el(8, ngaus, 2.0E5, 0.3, 0.4);
    distorted(el.w);
    ASSERT_TRUE(el.form());
    const Tab2<double>&EMAT = el.w.EMAT, &ELCOD = el.w.ELCOD;
    const double th = 0.01;
    for (int motion = 1; motion <= 6; ++motion) {
      SCOPED_TRACE("NGAUS " + std::to_string(ngaus) + ", motion " + std::to_string(motion));
      double u[49] = {};
      for (int a = 1; a <= 8; ++a) {
        const double x = ELCOD(1, a), y = ELCOD(2, a);
        double* n = u + 6 * (a - 1);
        switch (motion) {
          case 1:
            n[1] = 1.0;
            break;  // along x
          case 2:
            n[2] = 1.0;
            break;  // along y
          case 3:
            n[3] = 1.0;
            break;  // along z
          case 4:   // about z: u = -th y, v = th x, ROTZ = th
            n[1] = -th * y;
            n[2] = th * x;
            n[6] = th;
            break;
          case 5:  // tilt: w = th x with the slope ROTX = th
            n[3] = th * x;
            n[4] = th;
            break;
          case 6:  // tilt: w = th y with the slope ROTY = th
            n[3] = th * y;
            n[5] = th;
            break;
        }
      }
      for (int p = 1; p <= 48; ++p) {
        double f = 0.0;
        for (int q = 1; q <= 48; ++q) f += EMAT(p, q) * u[q];
        const bool rotz = p % 6 == 0;
        const double expect = rotz ? EMAT(p, p) * u[p] : 0.0;
        EXPECT_NEAR(f, expect, 1e-9 * EMAT(1, 1)) << "row " << p;
      }
    }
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
