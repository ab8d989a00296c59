#include "axial/axpile.h"

#include <cmath>

#include "io/pilescope.h"
#include "io/status.h"
#include "model/curves.h"
#include "model/f32.h"
#include "model/working.h"

namespace korva {

namespace {

constexpr int MXUPD = 25;  // updates of the tip movement before the search gives up

// One march at the tip movement of magnitude a: the head movement, signed
// as s, and (when STORE) the node values into the node arrays.
double marchHead(const AxialWork& W, int p, double a, double s, bool store, NodeArray& UXNOD,
                 NodeArray& PXNOD) {
  const int ninc = NINC(p);
  double Q[MXINC + 2], U[MXINC + 2];
  marchUp(W, p, a, Q, U);
  const double sgn = s <= 0.0 ? -1.0 : 1.0;
  if (store)
    for (int i = 1; i <= ninc + 1; ++i) {
      // March point i counts up from the tip: node NINC + 2 - i of the pile.
      const int pos = ninc + 2 - i + NODOFF;
      UXNOD[pos] = sgn * U[i];
      PXNOD[pos] = sgn * Q[i];
    }
  return sgn * U[ninc + 1];
}

// Linear through (x0, y0) and (x1, y1) at x; two points at one abscissa
// give the mean.
double lerp(double x, double x0, double y0, double x1, double y1) {
  return lerpPts(x, x0, y0, x1, y1);
}

}  // namespace

void TZSIDE(int IPILE, int KPROP, [[maybe_unused]] double UAX, int& ISTAT, AxialWork& W) {
  sideCurves(KPROP, IPILE, W, ISTAT);
}

void QWTIP(int IPILE, int KPROP, double UAX, int& ISTAT, AxialWork& W) {
  toHeadDepths(IPILE, W);
  const int nsect = NSECT(KPROP);
  // Pull-out: practically no end bearing.
  const double atip = UAX >= 0.0 ? (nsect >= 1 ? PSECT.AREAB(KPROP, nsect) : 0.0) : f32(1.0E-4);
  tipCurve(KPROP, IPILE, atip, false, W, ISTAT);
}

void AXPILE([[maybe_unused]] int IPILE, int KPROP, double UAX, [[maybe_unused]] int& ISTAT,
            [[maybe_unused]] int NLS, NodeArray& UXNOD, NodeArray& PXNOD, const AxialWork& W) {
  const int p = KPROP;
  const int m = NAXPT >= 2 ? NAXPT : NLSCOL;
  const double U = UAX;

  // Starting tip movement from the stored table, with its bracket.
  double s, xlo = 0.0, slo = 0.0, xhi = 0.0, shi = 0.0;
  bool search = true;
  if (U < LSTOPM(p, 1)) {
    s = LSTIPM(p, 1);
    search = false;
  } else if (U > LSTOPM(p, m)) {
    s = LSTIPM(p, m);
    search = false;
  } else {
    int k = 2;
    while (k < m && !(LSTOPM(p, k) > U)) ++k;
    xlo = LSTOPM(p, k - 1);
    slo = LSTIPM(p, k - 1);
    xhi = LSTOPM(p, k);
    shi = LSTIPM(p, k);
    s = lerp(U, xlo, slo, xhi, shi);
  }

  const double eps6 = f32(1.0E-6);
  int updates = 0;
  while (true) {
    // Three marches: either side of the tip movement for the slope, then at
    // it, which leaves the node values.
    double a = std::fabs(s);
    const double delta = a >= eps6 ? eps6 : a / 2.0;
    const double h1 = marchHead(W, p, a - delta, s, false, UXNOD, PXNOD);
    const double h2 = marchHead(W, p, a + delta, s, false, UXNOD, PXNOD);
    const double H = marchHead(W, p, a, s, true, UXNOD, PXNOD);
    if (!search) return;

    const double err = U - H;
    if (std::fabs(U) < EPS14F && std::fabs(err) <= f32(1.0E-4)) return;
    if (std::fabs(U) >= EPS14F && std::fabs(err / U) <= f32(1.0E-4)) return;
    if (updates > 10 && std::fabs(err / U) <= f32(1.0E-3)) return;
    if (++updates > MXUPD) {
      pileFail(KF_AXCONV);
      return;
    }

    // Regula falsi inside the bracket, or a Newton step when it stays there.
    if (H > U) {
      xhi = H;
      shi = s;
    } else {
      xlo = H;
      slo = s;
    }
    double snew = lerp(U, xlo, slo, xhi, shi);
    if (h2 != h1) {
      double g = 2.0 * delta / (h2 - h1);
      if (U < 0.0) {
        g = -g;
        a = -a;
      }
      const double sn = g * err + a;
      if (slo <= sn && sn <= shi) snew = sn;
    }
    s = snew;
  }
}

}  // namespace korva
