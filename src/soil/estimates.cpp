#include "soil/estimates.h"

#include <algorithm>
#include <cmath>

#include "model/f32.h"

namespace korva {

namespace {

constexpr double RAD2DEG = 180.0 / 3.141592653589793;

// Class of a cohesion among ascending boundaries, each boundary belonging to
// the class above it; a negative cohesion falls in the first class.
int cohesionClass(double C, double b1, double b2, double b3) {
  if (C < b1) return 0;
  if (C < b2) return 1;
  if (C < b3) return 2;
  return 3;
}

}  // namespace

// Table T1: E50 of soft clays (and silt). Boundary 3.472222 psi (500 psf / 144)
// or 47.88026 kPa.
void softClayE50(double C, double& E50, int KUNITS) {
  static const double e50[4] = {f32(0.02), f32(0.01), f32(0.005), f32(0.004)};
  double c0;
  if (KUNITS == 1)
    c0 = f32(3.472222);
  else if (KUNITS == 2)
    c0 = f32(47.88026);
  else {
    E50 = f32(0.001);
    return;
  }
  E50 = e50[cohesionClass(C, c0, 2.0 * c0, 8.0 * c0)];
}

// Table T2: E50 of stiff clays. Boundary 6.944444 psi or 47.88026 kPa; other
// unit systems keep E50.
void stiffClayE50(double C, double& E50, int KUNITS) {
  static const double e50[4] = {f32(0.011), f32(0.007), f32(0.005), f32(0.004)};
  double c0;
  if (KUNITS == 1)
    c0 = f32(6.944444);
  else if (KUNITS == 2)
    c0 = f32(47.88026);
  else
    return;
  E50 = e50[cohesionClass(C, c0, 2.0 * c0, 4.0 * c0)];
}

// Table T3: p-y subgrade modulus of clays by cohesion, KFLAG 1 static, else
// cyclic. The boundaries are the same numbers in both unit systems.
void clayK(double C, double& K, int KUNITS, int KFLAG) {
  static const double engStatic[4] = {250.0, 500.0, 1000.0, 2000.0};
  static const double engCyclic[4] = {100.0, 200.0, 400.0, 800.0};
  static const double siStatic[4] = {f32(67861.78), f32(135723.56), f32(271447.13), f32(542894.25)};
  static const double siCyclic[4] = {f32(27144.71), f32(54289.42), f32(108578.84), f32(217157.69)};
  const double* row;
  if (KUNITS == 1)
    row = KFLAG == 1 ? engStatic : engCyclic;
  else if (KUNITS == 2)
    row = KFLAG == 1 ? siStatic : siCyclic;
  else
    return;
  K = row[cohesionClass(C, f32(6.944444), f32(13.88889), f32(27.77778))];
}

namespace {

// Table T4: increment of the silt subgrade modulus by friction angle and unit
// weight; none with other unit systems.
double siltKIncrement(double GAMMA, double PHI, int KUNITS) {
  static const double engHeavy[3] = {25.0, 90.0, 225.0};
  static const double engLight[3] = {20.0, 60.0, 125.0};
  static const double siHeavy[3] = {f32(6786.18), f32(24430.24), f32(61075.60)};
  static const double siLight[3] = {f32(5428.94), f32(16286.83), f32(33930.90)};
  const double* row;
  if (KUNITS == 1)
    row = GAMMA > f32(0.045) ? engHeavy : engLight;
  else if (KUNITS == 2)
    row = GAMMA > f32(12.225) ? siHeavy : siLight;
  else
    return 0.0;
  const double phiDeg = PHI * RAD2DEG;
  if (phiDeg <= 30.0) return row[0];
  if (phiDeg <= 36.0) return row[1];
  return row[2];
}

}  // namespace

void SILTE50(double C, double& E50, int KUNITS) { softClayE50(C, E50, KUNITS); }

void SILTK(double GAMMA, double C, double PHI, double& K, int KUNITS, int KFLAG) {
  if (KUNITS != 1 && KUNITS != 2) return;
  clayK(C, K, KUNITS, KFLAG);
  K = K + siltKIncrement(GAMMA, PHI, KUNITS);
}

void STFCK(double C, double& K, int KUNITS, int KFLAG) { clayK(C, K, KUNITS, KFLAG); }

void STFCE50(double C, double& E50, int KUNITS) { stiffClayE50(C, E50, KUNITS); }

// Rule T5: k = a phi^b (phi in degrees, at most 40), fitted separately for
// loose (light) and dense (heavy) sand.
double sandSubgradeModulus(double PHI, double GAMMA, int KUNITS) {
  double a, b;
  if (KUNITS == 1) {
    const bool heavy = GAMMA > f32(0.045);
    a = heavy ? f32(1.5258031E-08) : f32(1.2098290E-07);
    b = heavy ? f32(6.416118) : f32(5.694468);
  } else if (KUNITS == 2) {
    const bool heavy = GAMMA > f32(12.225);
    a = heavy ? f32(4.1417488E-06) : f32(3.2840464E-05);
    b = heavy ? f32(6.416118) : f32(5.694468);
  } else {
    return 0.0;
  }
  // A negative angle (no friction) gives no modulus rather than a NaN power.
  const double phiDeg = std::clamp(PHI * RAD2DEG, 0.0, 40.0);
  return a * std::pow(phiDeg, b);
}

}  // namespace korva
