// Run data of a plate run: the axes of the plate in the cap's axes, decided
// by a rigid motion of the plate seen at the pile heads, and the work arrays
// sized from the deck's counts.
#include "plate/pldata.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/algebra.h"
#include "model/reset.h"
#include "model/working.h"
#include "pile/ptrans.h"
#include "plate/elmat.h"
#include "plate/shape.h"

namespace korva {
namespace {

// A rigid motion of the plate in its own variables at (x, y): translations
// (u0, v0, w0), the tilt w = a x + b y with the element's slopes ROTX = a,
// ROTY = b, and the in-plane turn phi (UX = -phi y, UY = phi x, ROTZ = phi).
struct RigidPlate {
  double u0, v0, w0, a, b, phi;
  void at(double x, double y, double u[6]) const {
    const double v[6] = {u0 - phi * y, v0 + phi * x, w0 + a * x + b * y, a, b, phi};
    for (int k = 0; k < 6; ++k) u[k] = v[k];
  }
};

TEST(PlateAxes, RigidMotionOfThePlateIsTheCapMotionThatPtransCarriesToAPileHead) {
  // The deciding test of the axes: the plate motion at a pile's point, taken
  // to the cap's axes, equals the motion that the pile transfer PTRANS gives
  // the pile head at (0, Y, Z) = (0, x, y) from the plate motion at the cap
  // origin, taken to the cap's axes the same way.
  resetRunState();
  const RigidPlate rigid{0.01, -0.02, 0.03, 2.0E-4, -3.0E-4, 5.0E-4};
  double u0[6], U0[6];
  rigid.at(0.0, 0.0, u0);
  capFromPlate(u0, U0);
  const double heads[3][2] = {{36.0, -24.0}, {-60.0, 48.0}, {0.0, 30.0}};
  for (const auto& h : heads) {
    NPILES = 1;
    sizePileTables(NPILES);
    CorX(1) = 0.0;
    CorY(1) = h[0];
    CorZ(1) = h[1];
    Mat6 TT, T, R, RT;
    PTRANS(1, TT, T, R, RT);
    Vec6 want, cap;
    for (int k = 0; k < 6; ++k) cap[k] = U0[k];
    MATVEC6(want, T, cap);
    double u[6], U[6];
    rigid.at(h[0], h[1], u);
    capFromPlate(u, U);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(U[k], want[k], 1.0E-15) << k << " at " << h[0];
  }
  // The tilt about the cap's Y settles the heads at positive Z: X grows
  // downward with b Z.
  EXPECT_EQ(U0[4], rigid.b);
  EXPECT_EQ(U0[5], -rigid.a);
}

TEST(PlateAxes, TiltOfTheElementSlopesStrainsNoElement) {
  // ROTX and ROTY are the slopes of the element (zero transverse shear for
  // w = a x + b y with ROTX = a, ROTY = b), the reading the axes rest on.
  PLCTL = PlateControl{};
  PLCTL.NNODE = 8;
  PLCTL.NGAUS = 2;
  setPlateFixed(PLCTL);
  ElementWork w;
  Tab2<double>&ELCOD = w.ELCOD, &EMAT = w.EMAT;
  Tab2<double> props({3, 1});
  props(1, 1) = 3.0E6;
  props(2, 1) = 0.2;
  props(3, 1) = 12.0;
  const double corner[4][2] = {{-40.0, -35.0}, {55.0, -30.0}, {50.0, 45.0}, {-45.0, 40.0}};
  for (int k = 1; k <= 4; ++k) {
    ELCOD(1, k) = corner[k - 1][0];
    ELCOD(2, k) = corner[k - 1][1];
    ELCOD(1, k + 4) = (corner[k - 1][0] + corner[k % 4][0]) / 2.0;
    ELCOD(2, k + 4) = (corner[k - 1][1] + corner[k % 4][1]) / 2.0;
  }
  ASSERT_TRUE(ELSTIF(1, props, GAUSPT(2), w));
  const RigidPlate tilt{0.0, 0.0, 0.01, 2.0E-4, -3.0E-4, 0.0};
  double ue[48];
  for (int k = 1; k <= 8; ++k) tilt.at(ELCOD(1, k), ELCOD(2, k), ue + 6 * (k - 1));
  for (int p = 1; p <= 48; ++p) {
    double f = 0.0, scale = 0.0;
    for (int q = 1; q <= 48; ++q) {
      f += EMAT(p, q) * ue[q - 1];
      scale += std::fabs(EMAT(p, q) * ue[q - 1]);
    }
    EXPECT_NEAR(f, 0.0, 1.0E-12 * scale + 1.0E-12) << p;
  }
}

TEST(PlateAxes, TransformationIsASignedPermutation) {
  const double u[6] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  double U[6], back[6];
  capFromPlate(u, U);
  const double expect[6] = {3.0, 1.0, 2.0, 6.0, 5.0, -4.0};  // (UZ, UX, UY, ROTZ, ROTY, -ROTX)
  for (int i = 0; i < 6; ++i) EXPECT_EQ(U[i], expect[i]);
  plateFromCap(U, back);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back[i], u[i]);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      double s = 0.0;
      for (int k = 1; k <= 6; ++k) s += TPLCAP(i, k) * TPLCAP(j, k);
      EXPECT_EQ(s, i == j ? 1.0 : 0.0);
    }
}

TEST(PlateRunData, WorkArraysFollowTheCounts) {
  PlateControl c;
  c.NPOIN = 21;
  c.NELEM = 4;
  c.NNODE = 8;
  c.NMATS = 2;
  c.NVFIX = 5;
  c.NCTSTI = 3;
  c.NCLOD = -2;  // a count below 0 gives an empty array
  setPlateFixed(c);
  EXPECT_EQ(c.NEVAB, 48);
  PlateArrays a(c);
  EXPECT_EQ(a.COORD.size(), 42u);
  EXPECT_EQ(a.ESTIF.size(), 48u * 48u * 4u);
  EXPECT_EQ(a.ELOAD.size(), 48u * 4u);
  EXPECT_EQ(a.ASDIS.size(), 126u);
  EXPECT_EQ(a.LNODS.size(), 32u);
  EXPECT_EQ(a.PRESC.size(), 30u);
  EXPECT_EQ(a.PCTSTI.size(), 6u);
  EXPECT_EQ(a.PCLOD.size(), 0u);
  EXPECT_EQ(a.ICLOD.size(), 0u);
  EXPECT_EQ(a.STRSN.size(), 168u);
}

}  // namespace
}  // namespace korva
