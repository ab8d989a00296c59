/*
 * J1MULT returns a pile's p- and y-multipliers, interpolated linearly in depth over its TABLE J1
 * set, or 1.0 outside the set. EQDEPTH sums ULTACC over the layers above, passes that sum and the
 * soil values to the layer's form, and stores the depth it returns in ZEQ0. A failed or non-finite
 * result is stored as 0.
 */
#include "soil/eqdepth.h"

#include <algorithm>
#include <cmath>

#include "model/depth.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/sizes.h"
#include "model/working.h"

namespace korva {

void J1MULT(int IPILE, int& ISET, double X, double& PF, double& YF) {
  ISET = IRFLSET(IPILE);
  PF = 1.0;
  YF = 1.0;
  // With no valid set, both multipliers stay 1.0.
  if (ISET < 1 || ISET > MXJ1SET) return;
  const int n = std::min(NJ1PT(ISET), MXJ1PT);
  if (n < 1) return;
  // X is a node coordinate formed from the head (or a distance below it):
  // within round-off of a point of the set it lies on that point.
  const double scale = std::fabs(XHEAD(IPILE));
  if (depthAbove(X, J1DEP(ISET, 1), scale) || depthBelow(X, J1DEP(ISET, n), scale)) return;
  if (depthsMeet(X, J1DEP(ISET, 1), scale)) {
    PF = J1PFAC(ISET, 1);
    YF = J1YFAC(ISET, 1);
    return;
  }
  if (depthsMeet(X, J1DEP(ISET, n), scale)) {
    PF = J1PFAC(ISET, n);
    YF = J1YFAC(ISET, n);
    return;
  }
  // Takes the first point whose depth is not above X and interpolates from the point before it:
  // depths 0 and 10 with PF 1 and 0.5 give PF 0.8 at X = 4.
  for (int i = 2; i <= n; ++i) {
    if (depthsMeet(X, J1DEP(ISET, i), scale)) {
      PF = J1PFAC(ISET, i);
      YF = J1YFAC(ISET, i);
      return;
    }
    if (X <= J1DEP(ISET, i)) {
      const double t = (X - J1DEP(ISET, i - 1)) / (J1DEP(ISET, i) - J1DEP(ISET, i - 1));
      PF = J1PFAC(ISET, i - 1) + t * (J1PFAC(ISET, i) - J1PFAC(ISET, i - 1));
      YF = J1YFAC(ISET, i - 1) + t * (J1YFAC(ISET, i) - J1YFAC(ISET, i - 1));
      return;
    }
  }
}

void EQDEPTH(EqDepthForm form, int IPILE, int L, int KPROP, double D, double C, double CAVG,
             double GAMMA, double PHI, double ALPHAS, double BETAS, double K0, double KA, double KP,
             double ZN, double J, const double* ZD) {
  // An out-of-range layer or pile leaves ZEQ0 untouched.
  if (L < 1 || L > MXSLAY || IPILE < 1 || IPILE > ZEQ0.hi(2)) return;
  double S = 0.0;
  // For layer 1 the loop is empty and S is 0.
  for (int l = 1; l <= L - 1; ++l) S += ULTACC(l, IPILE);
  const EqDepthSoil soil{IPILE, KPROP, D,  C,  CAVG, GAMMA, PHI, ALPHAS,
                         BETAS, K0,    KA, KP, ZN,   J,     ZD};
  double zeq = 0.0;
  const bool ok = form != nullptr && form(soil, S, zeq);
  ZEQ0(L, IPILE) = ok && std::isfinite(zeq) ? zeq : 0.0;
}

bool eqDepthClosedForm(double S, double a, double b, double zr, double fzr, double pd, double ratio,
                       double& zeq) {
  if (!eqDepthUsable(a)) return false;
  if (S > ratio * fzr) {
    if (!eqDepthUsable(ratio * pd)) return false;
    zeq = zr + (S - ratio * fzr) / (ratio * pd);
  } else {
    // This is the positive root of ratio (a z^2 + b z) = S: with a = 1, b = 0, ratio = 1 and S = 4
    // it gives zeq = 2.
    zeq = (std::sqrt(b * b + 4.0 * a * S / ratio) - b) / (2.0 * a);
  }
  return true;
}

}  // namespace korva
