#include "soil/py_weakrock.h"

#include <algorithm>
#include <cmath>

#include "model/f32.h"

namespace korva {

double weakRockAlpha(double rqd) { return 1.0 - rqd * f32(1.0 / 150.0); }

WeakRockCurve weakRockCurve(double d, double alphar, double savg, double xr, double er,
                            double krm) {
  WeakRockCurve w;
  // With qu = 2 savg: pur = alphar qu D (1 + 1.4 xr / D) near the surface,
  // 5.2 alphar qu D below three diameters, where both branches meet.
  if (xr <= 3.0 * d) {
    w.pur = alphar * 2.0 * savg * (d + 1.4 * xr);
    w.kir = er * (100.0 + 400.0 * xr / (3.0 * d));
  } else {
    w.pur = 10.4 * alphar * savg * d;
    w.kir = 500.0 * er;
  }
  w.yrm = krm * d;
  w.ya = std::pow(w.pur / 2.0 / std::pow(w.yrm, 0.25) / w.kir, 4.0 / 3.0);
  return w;
}

double weakRockP(const WeakRockCurve& w, double y) {
  if (y < w.ya) return w.kir * y;
  return std::min(w.pur, w.pur / 2.0 * std::pow(y / w.yrm, 0.25));
}

double weakRockLadder(int i) {
  static const double factor[17] = {f32(0.0005), f32(0.001), f32(0.003), f32(0.006), f32(0.009),
                                    f32(0.02),   f32(0.04),  f32(0.06),  f32(0.08),  f32(0.1),
                                    f32(0.25),   f32(0.5),   f32(0.75),  1.0,        4.0,
                                    8.0,         12.0};
  return factor[i - 1];
}

}  // namespace korva
