#include "soil/pyinput.h"

#include <cmath>

#include "io/channels.h"
#include "io/pilescope.h"
#include "io/status.h"
#include "model/analysis.h"
#include "model/curves.h"
#include "model/depth.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/interp.h"
#include "model/pystate.h"
#include "model/run.h"
#include "model/working.h"
#include "soil/eqdepth.h"
#include "soil/pyframe.h"

namespace korva {

namespace {

// The curves of a set that serve one X: c1 and c2 bracket it (c1 < c2), or
// c1 = c2 serves alone.
struct Serving {
  int c1 = 1, c2 = 1;
};

// Soil reaction p (force/length) of curve c of set k at deflection y.
double curveP(int k, int c, double y) {
  const int n = NPYPT(k, c);
  if (n < 2) return n == 1 ? PYP(k, c, 2) : 0.0;
  auto yy = [&](int q) { return PYY(k, c, 1 + q); };
  auto pp = [&](int q) { return PYP(k, c, 1 + q); };
  if (y <= yy(2) || n < 3) return lerpPts(y, yy(1), pp(1), yy(2), pp(2));
  for (int q = 3; q <= n; ++q)
    if (yy(q) > y) return lerpPts(y, yy(q - 1), pp(q - 1), yy(q), pp(q));
  return pp(n);
}

// Curves of set k around X. The running index c starts at 2 for a call and
// only moves down, as the nodes are visited from the head down. Returns
// false when X lies below the last curve; the last curve then serves. A
// node within the round-off of mag (the magnitudes its X was formed from)
// of a curve's X lies on that curve: a set whose last curve is at the tip
// reaches the tip.
bool findCurves(int k, double X, double mag, int& c, Serving& s) {
  const int nc = NPYCRV(k);
  if (nc <= 1) {
    s = {1, 1};
    return true;
  }
  while (c <= nc && !depthBelow(PYY(k, c, 1), X, mag)) {
    if (depthsMeet(PYY(k, c, 1), X, mag)) {
      s = {c, c};
      return true;
    }
    ++c;
  }
  if (c > nc) {
    c = nc + 1;
    s = {nc, nc};
    return false;
  }
  s = {c - 1, c};
  return true;
}

// Value at X between the values v1, v2 of the serving curves at x1 < x2.
// Two curves given at one X (the first two of a set can bracket a node above
// them) have no slope between them: the mean of their values serves.
double acrossCurves(double X, double x1, double v1, double x2, double v2) {
  if (x2 == x1) return 0.5 * (v1 + v2);
  return v2 - (v2 - v1) * (x2 - X) / (x2 - x1);
}

// One node of a user-curve set: the secant modulus and the reactions of the
// serving curves. PJ1, YJ1 multiply the modulus; m is the multiplier pile.
struct NodeFit {
  double es = 0.0;    // secant modulus, interpolated in X
  double pLow = 0.0;  // reaction of the lower serving curve, raw
  double pX = 0.0;    // raw reaction interpolated in X (for the embedded cap)
  double puX = 0.0;   // last-point reaction interpolated in X
};

NodeFit fitNode(int k, const Serving& s, double X, double y, int m, double pj1, double yj1) {
  auto esc = [&](double p) { return PFAC(m) * p / (y * YFAC(m)) * pj1 / yj1; };
  NodeFit f;
  const double p2 = curveP(k, s.c2, y);
  const double pu2 = PYP(k, s.c2, 1 + NPYPT(k, s.c2));
  f.pLow = p2;
  if (s.c1 == s.c2) {
    f.es = esc(p2);
    f.pX = p2;
    f.puX = pu2;
    return f;
  }
  const double p1 = curveP(k, s.c1, y);
  const double pu1 = PYP(k, s.c1, 1 + NPYPT(k, s.c1));
  const double x1 = PYY(k, s.c1, 1), x2 = PYY(k, s.c2, 1);
  f.es = acrossCurves(X, x1, esc(p1), x2, esc(p2));
  f.pX = acrossCurves(X, x1, p1, x2, p2);
  f.puX = acrossCurves(X, x1, pu1, x2, pu2);
  return f;
}

// The user-curve set of a pile, or 0 when it names none the tables hold.
int curveSet(int IPILE) {
  const int k = std::abs(IPYSET(IPILE));
  return k >= 1 && k <= MXCVSET && NPYCRV(k) >= 1 ? k : 0;
}

// Soil movement at a node (resultant of both directions) when TABLE J2 is
// in use, else 0.
double movement(const NodeArray& SMY, const NodeArray& SMZ, int e) {
  return NJ2PT > 0 ? std::sqrt(SMY[e] * SMY[e] + SMZ[e] * SMZ[e]) : 0.0;
}

// Deflection at which the curves are read: its size (the curves hold for
// either sense; a cap deflection along -Y reads them as one along +Y), never
// below 1.0E-14.
double lifted(double y) { return y < EPS14 ? EPS14 : y; }

}  // namespace

void PYINPUT(int IPILE, const NodeArray& Y, NodeArray& ES, const NodeArray& SMY,
             const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  if (KPYGEN == 0 || KPYGEN == 1) REFGROUND(IPILE) = GROUND(IPILE);
  const int kset = curveSet(IPILE);
  const int ip = IPROP(IPILE);
  const int n = NINC(ip);
  const double mag = std::fabs(XHEAD(IPILE)) + std::fabs(PLENG(ip));
  const bool j1 = KJ1 == 1 && IRFLSET(IPILE) >= 1;
  bool short_ = false;

  for (int pass = KCAPOPT > 0 ? 1 : 2; pass <= 2; ++pass) {
    const bool capPass = pass == 1;
    const int last = capPass ? 2 : n + 1;
    // Each pass walks down from the head, so the search for the serving
    // curves starts afresh: the main pass must not inherit the bracket of
    // the cap pass's second node.
    int c = 2;
    for (int k = 1; k <= last; ++k) {
      const int e = k + NODOFF;
      double pj1 = 1.0, yj1 = 1.0;
      if (j1) {
        int iset = 0;
        J1MULT(IPILE, iset, nodeX(0.0, n, PLENG(ip), k), pj1, yj1);
      }
      const bool capAt = capPass && KCAPOPT == 1;
      const double X = capAt ? f32(0.99) * XHEAD(IPILE) : nodeX(XHEAD(IPILE), n, PLENG(ip), k);
      if (X < 0.0 || kset == 0) {
        ES[e] = 0.0;
        continue;
      }
      const double m = movement(SMY, SMZ, e);
      const double y = lifted(std::fabs(capAt ? CAPDEFL : Y[e] - m));
      Serving s;
      if (!findCurves(kset, X, mag, c, s) && !short_) {
        // Below the last curve: reported once, the last curve serves on.
        short_ = true;
        pileLine(IUOUT, "");
        pileLine(IUOUT, "");
        pileLine(IUOUT, "  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE");
        pileFail(KF_NOCLOSE);
      }
      const NodeFit f = fitNode(kset, s, X, y, IPILE, j1 ? pj1 : 1.0, j1 ? yj1 : 1.0);
      ES[e] = f.es;
      // The cap's reaction at the head: read at the cap deflection with
      // KCAPOPT = 1, else the head node's own reading.
      if (capAt || (capPass && k == 1)) CAPRES(IPILE) = f.pX;
      if (KPYGEN == 0 && NJ2PT > 0) FSM[e] = f.es * m;
      const double pr = PFAC(IPILE) * f.pLow * (j1 ? pj1 : 1.0);
      P[e] = Y[e] > m ? -pr : pr;
    }
  }
}

void PYUSER(int KPROP, int L, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  if (KPYGEN == 0 || KPYGEN == 1) REFGROUND(IPILE) = GROUND(IPILE);
  const int first = LAYNOD1(IPILE, L), lastNode = LAYNOD2(IPILE, L);
  if (first < 1) return;
  const int kset = curveSet(IPILE);
  const double hinc = pyPropStep(KPROP);
  bool short_ = false;
  double acc = 0.0;

  for (int pass = KCAPOPT > 0 ? 1 : 2; pass <= 2; ++pass) {
    const bool capPass = pass == 1;
    const bool capAt = capPass && KCAPOPT == 1;
    const int last = capPass ? first : lastNode;
    int c = 2;  // a fresh search per pass, as in PYINPUT
    for (int k = first; k <= last; ++k) {
      const int e = k + NODOFF;
      const double X = capAt ? f32(0.99) * XHEAD(IPILE) : XNODE(IPILE, k);
      double pj1 = 1.0, yj1 = 1.0;
      bool j1 = false;
      if (KJ1 == 1) {
        int iset = 0;
        J1MULT(IPILE, iset, X, pj1, yj1);
        j1 = iset > 0;
      }
      if (k == first) {
        acc = 0.0;
        ULTACC(L, IPILE) = 0.0;
      }
      const double m = movement(SMY, SMZ, e);
      const double y = lifted(std::fabs(capAt ? CAPDEFL : Y[e] - m));
      Serving s;
      const bool reached =
          kset != 0 && findCurves(kset, X, std::fabs(XHEAD(IPILE)) + std::fabs(X), c, s);
      if (!reached && !short_) {
        short_ = true;
        pileLine(IUECHO, "");
        pileLine(IUECHO, "");
        pileLine(IUECHO, "     P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE");
      }
      if (kset == 0) {
        // A code-5 layer on a pile without a curve set offers no resistance.
        ES[e] = 0.0;
        P[e] = 0.0;
        if (KPYGEN == 0 && NJ2PT > 0) FSM[e] = 0.0;
        continue;
      }
      const NodeFit f = fitNode(kset, s, X, y, IPF, j1 ? pj1 : 1.0, j1 ? yj1 : 1.0);
      ES[e] = f.es;
      if (capAt || (capPass && k == 1)) CAPRES(IPILE) = f.pX;
      acc += f.puX * hinc;
      ULTACC(L, IPILE) = acc;
      if (KPYGEN == 0 && NJ2PT > 0) FSM[e] = f.es * m;
      const double pr = PFAC(IPF) * f.pLow;
      P[e] = Y[e] > m ? -pr : pr;
    }
  }
}

}  // namespace korva
