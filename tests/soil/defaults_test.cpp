// Default soil parameters: class boundaries of the E50 and k tables, the
// echo forms and the unit systems.
#include "soil/defaults.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/f32.h"
#include "soil/estimates.h"

namespace korva {
namespace {

// Angles go to the soil routines in radians; the expected values below are written with the angle
// in degrees (30, 35), as the routines use it.
const double kDeg = 3.141592653589793 / 180.0;

TEST(DefaultSoil, StrainAtFiftyPercentByClassAndCode) {
  struct Row {
    int soil, units;
    double c, expect;
    const char* why;
  } rows[] = {
      {1, 1, 3.47, f32(0.02), "soft clay below C0 = 3.472222"},
      {1, 1, f32(3.472222), f32(0.01), "exactly on C0: upper class"},
      {1, 1, 4.0, f32(0.01), "C0..2 C0"},
      {1, 1, 20.0, f32(0.005), "2 C0..8 C0"},
      {1, 1, 30.0, f32(0.004), "8 C0 and above"},
      {13, 1, -1.0, f32(0.02), "negative cohesion: first class"},
      {7, 2, 60.0, f32(0.01), "silt, SI C0 = 47.88026"},
      {2, 2, 40.0, f32(0.011), "stiff clay SI"},
      {2, 2, 50.0, f32(0.007), "stiff clay SI, C0..2 C0"},
      {10, 2, 100.0, f32(0.005), "stiff clay SI, 2 C0..4 C0"},
      {3, 1, f32(6.944444) * 4, f32(0.004), "stiff clay English, on 4 C0"},
      {4, 1, 50.0, -7.0, "sand: unchanged"},
      {1, 3, 50.0, f32(0.001), "soft clay, other units"},
      {2, 3, 50.0, -7.0, "stiff clay, other units: unchanged"},
  };
  // Each row is checked through both DEFE50T and DEFE50, so the two must agree on every class
  // boundary, unit system and soil code.
  for (const Row& r : rows) {
    // The strain starts at -7.0, so a row expecting -7.0 shows that the routine left the strain
    // untouched (sand, or stiff clay in other units).
    double e = -7.0;
    DEFE50T(r.c, e, r.soil, r.units);
    EXPECT_EQ(e, r.expect) << r.why;
    double e2 = -7.0;
    DEFE50(r.c, e2, r.soil, r.units);
    EXPECT_EQ(e2, r.expect) << r.why;
  }
  // The direct silt and stiff-clay routines at the same cohesion of 4.0 differ: 0.01 against
  // 0.011. The strain is not reset between the calls because each call overwrites it.
  double e = 0;
  SILTE50(4.0, e, 1);
  EXPECT_EQ(e, f32(0.01));
  STFCE50(4.0, e, 1);
  EXPECT_EQ(e, f32(0.011));
}

TEST(DefaultSoil, EchoFormOfTheStrain) {
  double e;
  int est;
  // A nonzero input strain is kept with flag 0; a zero input gets the class default with flag 1.
  // For sand the flag is still set but the value stays 0.
  DEFE50L(4.0, 0.008, e, 1, 1, est);
  EXPECT_EQ(e, 0.008);
  EXPECT_EQ(est, 0);
  DEFE50L(4.0, 0.0, e, 1, 1, est);
  EXPECT_EQ(e, f32(0.01));
  EXPECT_EQ(est, 1);
  DEFE50L(4.0, 0.0, e, 1, 4, est);
  EXPECT_EQ(e, 0.0) << "sand: estimated flag, value stays the input";
  EXPECT_EQ(est, 1);
}

TEST(DefaultSoil, SubgradeModulusEchoForm) {
  double ks, kc;
  int est, est2;
  // A given modulus of 150 fills both the static and the cyclic value with no flags. A zero
  // modulus gets estimates of 500 and 200 for code 10 at cohesion 10.
  DEFKL(10, 0, 0.07, 150, ks, kc, 1, 10, est, est2);
  EXPECT_EQ(ks, 150);
  EXPECT_EQ(kc, 150);
  EXPECT_EQ(est + est2, 0);

  DEFKL(10, 0, 0.07, 0, ks, kc, 1, 10, est, est2);
  EXPECT_EQ(ks, 500);
  EXPECT_EQ(kc, 200);
  EXPECT_EQ(est, 1);
  EXPECT_EQ(est2, 1);

  DEFKL(10, 32 * kDeg, 0.07, 0, ks, kc, 1, 7, est, est2);
  EXPECT_EQ(ks, 590) << "silt: 500 + 90";
  EXPECT_EQ(kc, 290) << "silt: 200 + 90";

  // With code 4 and no cohesion the static value comes from the power law in the angle in degrees,
  // and the cyclic value and its flag stay 0.
  DEFKL(0, 35 * kDeg, 0.07, 0, ks, kc, 1, 4, est, est2);
  EXPECT_NEAR(ks, f32(1.5258031E-08) * std::pow(35.0, f32(6.416118)), 1e-9);
  EXPECT_EQ(kc, 0.0) << "sand: no cyclic estimate";
  EXPECT_EQ(est2, 0);

  DEFKL(10, 0, 0.07, 0, ks, kc, 1, 1, est, est2);
  EXPECT_EQ(ks, 0.0) << "soft clay: flagged, nothing estimated";
  EXPECT_EQ(est, 1);
}

TEST(DefaultSoil, ClayModulusClassesInBothUnitSystems) {
  struct Row {
    int units, kflag;
    double c, expect;
  } rows[] = {
      {1, 1, 6.9, 250},           {1, 1, f32(6.944444), 500},
      {1, 0, f32(13.88889), 400}, {1, 1, 100, 2000},
      {2, 1, 20, f32(271447.13)},                  // SI keeps the English boundaries
      {2, 0, 5, f32(27144.71)},   {3, 1, 20, -1},  // other units: unchanged
  };
  // k starts at -1 so that the row with units 3 shows the routine left it alone.
  for (const Row& r : rows) {
    double k = -1;
    STFCK(r.c, k, r.units, r.kflag);
    EXPECT_EQ(k, r.expect) << r.units << " " << r.c;
  }
  double k = -1;
  SILTK(0.07, 10, 40 * kDeg, k, 3, 1);
  EXPECT_EQ(k, -1) << "silt, other units: unchanged";
  k = 0;
  // In SI the silt modulus is the sum of two parts: 135723.56 plus 6786.18.
  SILTK(13.0, 10, 30 * kDeg, k, 2, 1);
  EXPECT_EQ(k, f32(135723.56) + f32(6786.18));
}

// Angles above 40 degrees give the same modulus as 40; units 3 and a negative angle both give 0.
TEST(DefaultSoil, SandModulusCapsTheAngleAtForty) {
  EXPECT_EQ(sandSubgradeModulus(45 * kDeg, 0.07, 1), sandSubgradeModulus(40 * kDeg, 0.07, 1));
  EXPECT_NEAR(sandSubgradeModulus(30 * kDeg, 0.04, 1),
              f32(1.2098290E-07) * std::pow(30.0, f32(5.694468)), 1e-9);
  EXPECT_NEAR(sandSubgradeModulus(30 * kDeg, 18.0, 2),
              f32(4.1417488E-06) * std::pow(30.0, f32(6.416118)), 1e-6);
  EXPECT_EQ(sandSubgradeModulus(30 * kDeg, 0.07, 3), 0.0);
  EXPECT_EQ(sandSubgradeModulus(-5 * kDeg, 0.07, 1), 0.0) << "no angle, no modulus, no NaN";
}

}  // namespace
}  // namespace korva
