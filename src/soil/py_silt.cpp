#include "soil/py_silt.h"

#include <algorithm>
#include <cmath>

#include "model/f32.h"

namespace korva {

SiltCurve siltCurve(double d, double gamma, double c, double phi, double k, double zeq, double a) {
  SiltCurve s{};
  s.d = d;
  s.zeq = zeq;
  s.kz = k * zeq;
  const double pi = 3.141592653589793;
  const double alpha = phi / 2.0;
  const double beta = pi / 4.0 + phi / 2.0;
  const double k0 = f32(0.4);
  const double tka = std::tan(pi / 4.0 - phi / 2.0);
  const double ka = tka * tka;
  const double tb = std::tan(beta);
  const double tphi = std::tan(phi);
  const double ta = std::tan(alpha);
  const double tbp = std::tan(beta - phi);
  const double sb = std::sin(beta);
  s.pct = gamma * zeq *
          (k0 * zeq * tphi * sb / (std::cos(alpha) * tbp) - ka * d +
           tb * (d + zeq * tb * ta) / tbp + k0 * zeq * tb * (tphi * sb - ta));
  const double tb2 = tb * tb;
  const double tb4 = tb2 * tb2;
  const double tb8 = tb4 * tb4;
  s.pcd = ((tb8 - 1.0) * ka + k0 * tphi * tb4) * d * gamma * zeq;
  s.pphi = s.pcd < s.pct ? s.pcd : s.pct;
  // No cohesion, no cohesive part (Nc would divide by c).
  if (c > 0.0) {
    const double nc = 3.0 + gamma * zeq / c + 0.5 * zeq / d;
    s.pc = nc < 9.0 ? nc * c * d : 9.0 * c * d;
  } else {
    s.pc = 0.0;
  }
  s.pu = a * s.pphi + s.pc;
  s.pm = 1.5 * (s.pphi + s.pc);
  s.ym = d / 60.0;
  s.yu = 3.0 * d / 80.0;
  if (zeq > 0.0) {
    s.m = (s.pm - s.pu) / (s.yu - s.ym);
    // With pm = pu the straight segment is flat and the parabola's exponent
    // infinite: the curve is the initial line up to pm.
    s.parabola = s.m != 0.0;
    if (s.parabola) {
      s.n = s.pm / (s.m * s.ym);
      s.cpar = s.pm / std::pow(s.ym, 1.0 / s.n);
      s.yk = std::pow(s.cpar / s.kz, s.n / (s.n - 1.0));
    } else {
      s.yk = s.ym;
    }
  } else {
    // k Zeq = 0 caps the curve at 0 everywhere.
    s.parabola = true;
    s.yk = 2.0 * d;
  }
  return s;
}

double siltP(const SiltCurve& s, double y) {
  double p;
  if (!s.parabola && y <= s.yu)
    p = s.pm;
  else if (y <= s.yk)
    p = s.kz * y;
  else if (y <= s.ym)
    p = s.cpar * std::pow(y, 1.0 / s.n);
  else if (y <= s.yu)
    p = s.pm + s.m * (y - s.ym);
  else
    p = s.pu;
  return std::min(p, s.kz * y);
}

void siltLadder(double d, double (&y)[17]) {
  const double step = d / 720.0;
  y[0] = 0.0;
  for (int i = 1; i < 13; ++i) y[i] = y[i - 1] + step;
  y[13] = 3.0 * d / 80.0;
  for (int i = 14; i < 17; ++i) y[i] = y[i - 1] + d;
}

}  // namespace korva
