#include "plate/locpnt.h"

#include <algorithm>
#include <cmath>

#include "plate/pldata.h"
#include "plate/shape.h"

namespace korva {

namespace {

bool nodesInRange(const Tab2<int>& LNODS, int e) {
  for (int k = 1; k <= PLCTL.NNODE; ++k) {
    const int n = LNODS(k, e);
    if (n < 1 || n > PLCTL.NPOIN) return false;
  }
  return true;
}

bool inside(double s) { return std::fabs(s) <= 1.0 + LOCEDGE; }

// Natural coordinates (S, T) of the point (X, Y) in the element of W.ELCOD;
// false when the iteration does not settle inside the element.
bool invertMapping(double X, double Y, double& S, double& T, ElementWork& W) {
  const int nn = PLCTL.NNODE;
  S = 0.0;
  T = 0.0;
  for (int step = 1; step <= LOCMAXIT; ++step) {
    SHAPEF(S, T, nn, W);
    const Tab2<double>& X0 = W.ELCOD;
    double x = 0.0, y = 0.0, A = 0.0, B = 0.0, C = 0.0, D = 0.0;
    for (int k = 1; k <= nn; ++k) {
      x += W.SHAPE(k) * X0(1, k);
      y += W.SHAPE(k) * X0(2, k);
      A += W.DERIV(1, k) * X0(1, k);
      B += W.DERIV(1, k) * X0(2, k);
      C += W.DERIV(2, k) * X0(1, k);
      D += W.DERIV(2, k) * X0(2, k);
    }
    // x = X and y = Y to first order: A dS + C dT = rx, B dS + D dT = ry.
    const double det = A * D - B * C;
    if (det == 0.0) return false;
    const double rx = X - x, ry = Y - y;
    const double dT = (A * ry - B * rx) / det;
    const double dS = (D * rx - C * ry) / det;
    S += dS;
    T += dT;
    if (!std::isfinite(S) || !std::isfinite(T)) return false;
    // Absolute changes: a point on a centre line has S or T near 0, where a
    // relative change would never settle.
    if (step >= 2 && std::fabs(dS) < LOCTOL && std::fabs(dT) < LOCTOL)
      return inside(S) && inside(T);
  }
  return false;
}

// Reach of an element about the centre of its nodes' box, as a multiple of
// the box's half sizes: a point at (xi, eta) lies at the centre plus
// sum N(k) (x(k) - centre), within sum |N(k)| half sizes of it, and that sum
// is at most 1 (four nodes), 3 (eight) or 1.5625 (nine) over the element,
// its edge tolerance included. A point beyond the reach cannot be located in
// the element: the mapping need not be inverted there, and a large mesh is
// searched in a time that grows with its points and elements, not with
// their product.
constexpr double kReach = 4.0;

// Centre and reach of the element in W.ELCOD along x (D = 1) or y (D = 2).
void reach(int D, double& C, double& R, const ElementWork& W) {
  double lo = W.ELCOD(D, 1), hi = lo;
  for (int k = 2; k <= PLCTL.NNODE; ++k) {
    lo = std::min(lo, W.ELCOD(D, k));
    hi = std::max(hi, W.ELCOD(D, k));
  }
  C = 0.5 * (lo + hi);
  R = kReach * 0.5 * (hi - lo);
}

}  // namespace

void LOCPNT(int N, Tab2<double>& POS, Tab1<int>& IEL, const Tab2<int>& LNODS,
            const Tab2<double>& COORD, ElementWork& W) {
  for (int p = 1; p <= N; ++p) IEL(p) = 0;
  int nloc = 0;
  for (int e = 1; e <= PLCTL.NELEM && nloc < N; ++e) {
    if (!nodesInRange(LNODS, e)) continue;
    gatherElcod(COORD, LNODS, e, W);
    double cx = 0.0, rx = 0.0, cy = 0.0, ry = 0.0;
    reach(1, cx, rx, W);
    reach(2, cy, ry, W);
    const double slack = 1.0E-6 * (rx + ry);
    for (int p = 1; p <= N; ++p) {
      if (IEL(p) != 0) continue;
      if (std::fabs(POS(1, p) - cx) > rx + slack || std::fabs(POS(2, p) - cy) > ry + slack)
        continue;
      double S = 0.0, T = 0.0;
      if (!invertMapping(POS(1, p), POS(2, p), S, T, W)) continue;
      IEL(p) = e;
      POS(1, p) = S;
      POS(2, p) = T;
      ++nloc;
    }
  }
}

}  // namespace korva
