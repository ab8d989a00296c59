#include "soil/py_subgrade.h"

#include "model/f32.h"

namespace korva {

double elasticSubgradeP(double k, double d, double c, double y) {
  if (c > 0.0 && y >= c / k) return c * d;
  return k * d * y;
}

double elasticSubgradeStep(double k, double d, double c) {
  if (c > 0.0 && k > 0.0) return c / k / 15.0;
  return d / 160.0;
}

VuggyCurve vuggyCurve(double c, double d) {
  VuggyCurve v;
  v.su = 0.5 * c;
  v.d = d;
  v.ya = f32(0.0004) * d;
  v.pa = 2000.0 * v.su * v.ya;
  // yb = (su D - pa) / (100 su) + ya; su cancels, and without strength the
  // limit keeps the default ladder's steps finite.
  if (v.su > 0.0)
    v.yb = (v.su * d - v.pa) / (100.0 * v.su) + v.ya;
  else
    v.yb = (d - 2000.0 * v.ya) / 100.0 + v.ya;
  return v;
}

double vuggyP(const VuggyCurve& v, double y) {
  if (!(v.su > 0.0)) return 0.0;
  if (y < v.ya) return 2000.0 * v.su * y;
  if (y < v.yb) return v.pa + 100.0 * v.su * (y - v.ya);
  return v.su * v.d;
}

}  // namespace korva
