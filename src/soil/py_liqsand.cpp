#include "soil/py_liqsand.h"

#include <algorithm>
#include <cmath>

#include "model/f32.h"

namespace korva {

LiqSandCurve liqSandCurve(int iunits, double sigma, double d) {
  LiqSandCurve cv;
  cv.english = iunits == 1;
  // Equivalent depth below a 10 kN/m^3 (0.036 lb/in^3) column, in metres.
  if (cv.english)
    cv.s = sigma / f32(0.036) * f32(0.0254) + 1.0;
  else
    cv.s = sigma / 10.0 + 1.0;
  cv.c = f32(2.85) * std::pow(cv.s, f32(-0.41));
  cv.b = f32(2.80) * std::pow(cv.s, f32(0.11));
  cv.a = f32(3.0E-7) * std::pow(cv.s, f32(6.05));
  if (cv.english) {
    cv.pd = f32(3.81) * std::log(f32(0.0254) * d) + f32(5.6);
    // 12.7 D is D / 2 in mm; 5.7143 turns kN/m into lb/in.
    cv.pu = std::pow(f32(12.7) * cv.b * d, cv.c) * f32(5.7143) * cv.a * cv.pd;
    cv.plim = 85.0;
  } else {
    cv.pd = f32(3.81) * std::log(d) + f32(5.6);
    cv.pu = std::pow(500.0 * cv.b * d, cv.c) * cv.a * cv.pd;
    cv.plim = 15.0;
  }
  return cv;
}

double liqSandP(const LiqSandCurve& cv, double y) {
  const double ymm = cv.english ? f32(25.4) * y : 1000.0 * y;
  const double f = cv.english ? f32(5.7143) : 1.0;
  const double p = cv.a * std::pow(cv.b * ymm, cv.c) * cv.pd * f;
  return std::min(std::min(cv.pu, cv.plim), p);
}

double liqSandLadder(int iunits, int i) {
  // The single-precision value of log10(150) / 17.
  constexpr double g = 0.12800537049770355;
  const double ymm = std::pow(10.0, g * i);
  return iunits == 1 ? ymm / f32(25.4) : ymm / 1000.0;
}

}  // namespace korva
