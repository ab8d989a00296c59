// Side load-transfer shapes at their table points, the friction-angle
// stiffness of the sand hyperbola and the shape selection by pile type.
#include "axial/tzshape.h"

#include <gtest/gtest.h>

#include "model/f32.h"
#include "model/input.h"
#include "model/reset.h"

namespace korva {
namespace {

struct TzShapes : ::testing::Test {
  void SetUp() override {
    resetRunState();
    IUNITS = 1;
  }
};

TEST_F(TzShapes, NormalisedCurveScalesByDiameterAndPeak) {
  // Worked table: t_max = 100, D = 10.
  TzCurve c;
  TZNORM(c, 10.0, 100.0);
  const double z[] = {0, 0.016, 0.031, 0.057, 0.08, 0.1, 0.2, 0.3, 0.5, 1.0};
  const double t[] = {0, 30, 50, 75, 90, 100, 80, 80, 80, 80};
  for (int i = 1; i <= NTZPT; ++i) {
    EXPECT_NEAR(c.z[i], z[i - 1], 1e-6) << "point " << i;
    EXPECT_NEAR(c.t[i], t[i - 1], 1e-5) << "point " << i;
  }
}

TEST_F(TzShapes, ClayCurveUsesMetresOutsideEnglishUnits) {
  TzCurve c;
  TZCLAY(c, 10.0);
  EXPECT_DOUBLE_EQ(c.z[10], f32(10.0));
  EXPECT_NEAR(c.t[6], 10.0, 1e-12);
  EXPECT_NEAR(c.t[10], 9.3, 1e-6);
  for (int units : {2, 3}) {
    IUNITS = units;
    TZCLAY(c, 10.0);
    EXPECT_DOUBLE_EQ(c.z[10], 10.0 * f32(0.0254)) << "IUNITS " << units;
    EXPECT_NEAR(c.z[2], 0.000254, 1e-9);
  }
}

TEST_F(TzShapes, SandHyperbolaStiffnessByFrictionAngle) {
  // t = w / (w/t_max + 144/k) at w = 0.5 in; rows: phi, k.
  struct Row {
    double phi, k;
  } rows[] = {{25.0, 6000.0},
              {34.0, 10000.0 + f32(1333.3) * 2.0},  // end of the second ramp
              {34.5, 14000.0},                      // plateau just above 34
              {38.0, 14000.0 + f32(1333.3) * 3.0},
              {40.0, 18000.0}};
  for (const Row& r : rows) {
    TzCurve c;
    double tmax = 10.0;
    TZSAND(c, tmax, r.phi);
    const double w = f32(0.5);
    EXPECT_DOUBLE_EQ(c.t[9], w / (w / 10.0 + 144.0 / r.k)) << "phi " << r.phi;
    EXPECT_DOUBLE_EQ(c.z[9], w);
  }
  // Worked number: phi 25, t_max 10 psi: 0.5 / (0.05 + 0.024) = 6.757 psi.
  TzCurve c;
  double tmax = 10.0;
  TZSAND(c, tmax, 25.0);
  EXPECT_NEAR(c.t[9], 6.757, 5e-4);
  EXPECT_EQ(c.t[1], 0.0);
  EXPECT_EQ(c.z[1], 0.0);
}

TEST_F(TzShapes, SandHyperbolaReplacesZeroPeakAndKeepsItInSI) {
  TzCurve c;
  double tmax = 0.0;
  TZSAND(c, tmax, 30.0);
  EXPECT_DOUBLE_EQ(tmax, f32(0.001));
  EXPECT_GT(c.t[10], 0.0);
  EXPECT_LT(c.t[10], f32(0.001));

  IUNITS = 2;
  tmax = 50.0;
  TZSAND(c, tmax, 30.0);
  EXPECT_NEAR(tmax, 50.0, 1e-12);
  EXPECT_DOUBLE_EQ(c.z[10], f32(0.0254) * f32(2.5));  // 0.0635 m
  const double k = 6000.0 + f32(1333.3) * 2.0, w = f32(2.5), psf = f32(20.88);
  EXPECT_NEAR(c.t[10], w / (w / (psf * 50.0) + 1.0 / k) / psf, 1e-12);
}

TEST_F(TzShapes, DrilledShaftCurvesPeakAndSoften) {
  TzCurve cl, sa;
  TZDCLAY(cl, 20.0, 10.0);
  TZDSAND(sa, 20.0, 10.0);
  // Peaks at z/D = 0.008 (clay) and 0.012 (sand); residual at z/D = 0.10.
  EXPECT_NEAR(cl.t[7], 9.55, 1e-6);
  EXPECT_NEAR(cl.z[7], 0.16, 1e-7);
  EXPECT_NEAR(sa.t[8], 9.65, 1e-6);
  EXPECT_NEAR(sa.z[8], 0.24, 1e-7);
  EXPECT_NEAR(cl.t[10], 8.35, 1e-6);
  EXPECT_NEAR(sa.t[10], 9.5, 1e-6);
  EXPECT_NEAR(cl.z[10], 2.0, 1e-7);
}

TEST_F(TzShapes, SelectionByPileTypeAndSoilCode) {
  // Rows: pile type, soil code, friction angle, the shape it must equal (or
  // none, an all-zero curve).
  enum Shape { Sand, Clay, Norm, DSand, DClay, None };
  struct Row {
    int iptype, ksoil;
    double phi;
    Shape shape;
  } rows[] = {{1, 4, 30, Sand},  {1, 7, 30, Sand},   {1, 8, 30, Sand},   {1, 1, 0, Clay},
              {1, 0, 0, Clay},   {1, 11, 0, Clay},   {1, 13, 0, Clay},   {1, 5, 0, Norm},
              {1, 12, 0, Norm},  {1, 14, 0, None},   {2, 4, 30, DSand},  {2, 12, 0, DClay},
              {2, 11, 0, DClay}, {2, 5, 1.5, DSand}, {2, 5, 0.5, DClay}, {2, 5, 1.0, None},
              {3, 1, 0, None}};
  for (const Row& r : rows) {
    TzCurve got, want;
    got.t[5] = 123.0;  // leftover data must never survive
    double tmax = 10.0, tref = 10.0;
    const bool built = TZBUILD(got, r.iptype, r.ksoil, 12.0, tmax, r.phi);
    switch (r.shape) {
      case Sand:
        TZSAND(want, tref, r.phi);
        break;
      case Clay:
        TZCLAY(want, tref);
        break;
      case Norm:
        TZNORM(want, 12.0, tref);
        break;
      case DSand:
        TZDSAND(want, 12.0, tref);
        break;
      case DClay:
        TZDCLAY(want, 12.0, tref);
        break;
      case None:
        break;
    }
    EXPECT_EQ(built, r.shape != None) << r.iptype << " " << r.ksoil;
    for (int i = 1; i <= NTZPT; ++i) {
      EXPECT_EQ(got.t[i], want.t[i]) << r.iptype << " " << r.ksoil << " point " << i;
      EXPECT_EQ(got.z[i], want.z[i]) << r.iptype << " " << r.ksoil << " point " << i;
    }
  }
}

TEST_F(TzShapes, ValueOnCurveInterpolatesAndHoldsLastPoint) {
  TzCurve c;
  TZNORM(c, 10.0, 100.0);
  EXPECT_DOUBLE_EQ(tzValue(c, 0.0), 0.0);
  EXPECT_NEAR(tzValue(c, 0.008), 15.0, 1e-5);               // half of the first segment
  EXPECT_NEAR(tzValue(c, 0.1), 100.0, 1e-5);                // on a point
  EXPECT_NEAR(tzValue(c, 50.0), 80.0, 1e-5);                // beyond the end: held
  EXPECT_DOUBLE_EQ(lerpPts(3.0, 2.0, 4.0, 2.0, 6.0), 5.0);  // equal abscissae: mean
}

}  // namespace
}  // namespace korva
