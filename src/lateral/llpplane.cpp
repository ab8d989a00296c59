#include "lateral/llpplane.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/channels.h"
#include "io/fmt.h"
#include "io/pilescope.h"
#include "io/status.h"
#include "model/f32.h"
#include "model/pystate.h"
#include "model/working.h"
#include "soil/pyeval.h"
#include "soil/sectprop.h"
#include "soil/soilprop.h"

namespace korva {

namespace {

// Solves of the last call, per pile. The count is written after every solve
// while the neighbouring piles are solved on other threads: each pile's on a
// cache line of its own. Sized for the run's piles, and so empty at the
// start of every run.
struct alignas(CACHELINE) SolveCount {
  int n = 0;
};
Tab1<SolveCount> NSOLVE(PILES);

bool countedSlot(int IPILE) { return IPILE >= 1 && IPILE <= NSOLVE.hi(1); }

// A section value the solution divides by (what: "BENDING STIFFNESS" or
// "SECTION AREA") that is zero, negative or not a number at a node.
void badSection(int ipile, const char* what, int code, int& ISTAT) {
  for (int iu : {IUOUT, IURUN}) {
    pileLine(iu, "");
    pileLine(iu, "");
    pileLine(iu, "     **** FATAL ERROR ****");
    pileLine(iu, std::string("     THE ") + what + " OF PILE GROUP" + fI(ipile, 5) +
                     " IS ZERO OR NEGATIVE AT A NODE.");
  }
  ISTAT = code;
}

bool positive(double v) { return v > 0.0 && std::isfinite(v); }

}  // namespace

bool llpStart(int ipile, int& ISTAT, int& ip, int& n, double& h) {
  if (ISTAT != 0) return false;
  ip = IPROP(ipile);
  if (ip < 1 || ip > MXPPROP || NINC(ip) < 1 || NINC(ip) > MXINC) {
    ISTAT = ST_PILENODES;
    return false;
  }
  n = NINC(ip);
  h = PLENG(ip) / static_cast<double>(n);  // HINC(ip)
  return true;
}

void llpClear(NodeArray& v, int tip) {
  std::fill(v.begin(), v.begin() + tip + NODOFF + 1, 0.0);  // positions 0 .. tip + 3
}

void llpClear(LlpPlane& pl, int tip) {
  for (NodeArray* a : {&pl.y, &pl.yold, &pl.R, &pl.W, &pl.W0, &pl.a, &pl.b, &pl.c})
    llpClear(*a, tip);
}

bool llpHeadRows(LlpPlane& pl, int conn, double spring, double ytop, double slope, double h) {
  const int hd = LLPHEAD;
  pl.a[hd] = ytop;
  pl.b[hd] = pl.c[hd] = 0.0;
  pl.b[hd - 1] = 0.0;
  if (conn == 2) {  // the head takes the slope of the cap
    pl.a[hd - 1] = -2.0 * h * slope;
    pl.c[hd - 1] = 1.0;
  } else if (conn == 1) {  // free to rotate: zero moment
    pl.a[hd - 1] = 2.0 * ytop;
    pl.c[hd - 1] = -1.0;
  } else {  // rotational spring: head moment = spring x (slope - imposed slope)
    const double r4 = pl.R[hd];
    const double den = 2.0 * r4 + h * spring;
    if (den == 0.0 || !std::isfinite(den)) return false;
    pl.a[hd - 1] = (4.0 * r4 * ytop - 2.0 * h * h * spring * slope) / den;
    pl.c[hd - 1] = (h * spring - 2.0 * r4) / den;
  }
  return true;
}

bool llpSolve(LlpPlane& pl, const NodeArray& P, const NodeArray& Es, int tip, double h) {
  const double h2 = h * h, h4 = h2 * h2;
  const double* R = pl.R.data();
  double* a = pl.a.data();
  double* b = pl.b.data();
  double* c = pl.c.data();
  // Forward elimination of the five-term rows of nodes 2 .. N.
  for (int m = LLPHEAD + 1; m <= tip; ++m) {
    const double rm1 = R[m - 1], rm = R[m], rp1 = R[m + 1];
    const double ph2 = P[m] * h2;
    const double A = rm1;
    const double B = -2.0 * rm1 - 2.0 * rm + ph2;
    const double C = rm1 + 4.0 * rm + rp1 - 2.0 * ph2 + Es[m] * h4;
    const double D = -2.0 * rm - 2.0 * rp1 + ph2;
    const double E = rp1;
    const double F = pl.W[m] * h4;
    const double G = A * b[m - 2] + B;
    const double Q = C + G * b[m - 1] + A * c[m - 2];
    const double x = Q == 0.0 ? 0.0 : -1.0 / Q;
    c[m] = E * x;
    b[m] = (D + G * c[m - 1]) * x;
    a[m] = (A * a[m - 2] + G * a[m - 1] - F) * x;
  }
  double* y = pl.y.data();
  std::copy(y + LLPHEAD, y + tip + 1, pl.yold.data() + LLPHEAD);

  // Tip: zero moment and zero shear (R y''' + P y' = 0) give two equations
  // in the imaginary deflections y(t+1), y(t+2).
  const int t = tip;
  if (R[t] == 0.0) return false;
  const double kk = P[t] * h2 / R[t] - 2.0;
  // y(t), y(t-1), y(t-2) as c0 + c1 y(t+1) + c2 y(t+2).
  const double t0 = a[t], t1 = b[t], t2 = c[t];
  const double m0 = a[t - 1] + b[t - 1] * t0;
  const double m1 = b[t - 1] * t1 + c[t - 1];
  const double m2 = b[t - 1] * t2;
  const double n0 = a[t - 2] + b[t - 2] * m0 + c[t - 2] * t0;
  const double n1 = b[t - 2] * m1 + c[t - 2] * t1;
  const double n2 = b[t - 2] * m2 + c[t - 2] * t2;
  const double a1 = m1 - 2.0 * t1 + 1.0, b1 = m2 - 2.0 * t2, g1 = -(m0 - 2.0 * t0);
  const double a2 = -n1 + kk * (1.0 - m1), b2 = 1.0 - n2 - kk * m2, g2 = n0 + kk * m0;
  const double det = a1 * b2 - b1 * a2;
  if (det == 0.0) {
    y[t + 1] = y[t + 2] = 0.0;
  } else {
    y[t + 1] = (g1 * b2 - b1 * g2) / det;
    y[t + 2] = (a1 * g2 - g1 * a2) / det;
  }
  y[t + 3] = 0.0;
  // The sum of the deflections is finite only when every one is: a NaN or
  // an infinity fails the solve at once, as a singular one does, instead of
  // being iterated on up to the iteration limit.
  double sum = 0.0;
  for (int p = tip; p >= 1; --p) {
    y[p] = a[p] + b[p] * y[p + 1] + c[p] * y[p + 2];
    sum += y[p];
  }
  return std::isfinite(sum);
}

bool llpClosed(const LlpPlane& pl, int tip, double tol) {
  for (int p = LLPHEAD; p <= tip; ++p)
    if (!(std::fabs(pl.yold[p] - pl.y[p]) < tol)) return false;
  return true;
}

LlpClosure llpSolutionClosed(std::initializer_list<const LlpPlane*> planes, int tip, int it,
                             double tol, double far) {
  if (it == 1) return LlpClosure::Open;
  for (const LlpPlane* pl : planes)
    if (!llpClosed(*pl, tip, TOLPIL)) return LlpClosure::Open;
  if (it == MAXITLLP) return LlpClosure::Closed;
  if (!(far < TOLPIL)) return LlpClosure::Within;
  if (!(tol > 0.0 && tol < TOLPIL)) return LlpClosure::Closed;
  for (const LlpPlane* pl : planes)
    if (!llpClosed(*pl, tip, tol)) return LlpClosure::Within;
  return far < tol ? LlpClosure::Closed : LlpClosure::Within;
}

bool llpUpdateStalled(double cNow, double cAgo, int solve, int maxit, double tol) {
  if (solve < LlpStallRule::kMinSolves || !(cNow >= tol) || !(cAgo > 0.0)) return false;
  const double rate = std::pow(cNow / cAgo, 1.0 / LlpStallRule::kWindow);
  if (!(rate < 1.0)) return true;
  return rate >= LlpStallRule::kPace && cNow * std::pow(rate, maxit - solve) >= tol;
}

void llpIterationStart(LlpSoilIteration& it) {
  std::fill(std::begin(it.corr), std::end(it.corr), 0.0);
  it.mixing = false;
  it.held = 0;
  it.stall = 0;
  it.lag = 0.0;
}

namespace {

// The real nodes of the planes as one vector: its length.
int gatherPlanes(std::initializer_list<LlpPlane*> planes, int tip, double* x, double* f) {
  int len = 0;
  for (const LlpPlane* pl : planes)
    for (int p = LLPHEAD; p <= tip; ++p, ++len) {
      x[len] = pl->yold[p];
      f[len] = pl->y[p] - pl->yold[p];
    }
  return len;
}

double dot(const double* a, const double* b, int len) {
  double s = 0.0;
  for (int i = 0; i < len; ++i) s += a[i] * b[i];
  return s;
}

// Anderson's step from the point x with correction f and the history held:
// the combination of the last corrections that is least in the mean square
// (by Gram-Schmidt; a column that adds nothing new ends the history there),
// then x + kMix f less the same combination of the point and correction
// differences, left in it.next.
void andersonStep(LlpSoilIteration& it, const double* x, const double* f, int len) {
  constexpr int D = LlpSoilIteration::kDepth;
  constexpr double beta = LlpSoilIteration::kMix;
  double q[D][LlpSoilIteration::kLen];
  double r[D][D] = {};
  int m = 0;
  for (int j = 0; j < it.held; ++j) {
    std::copy_n(it.dF[j], len, q[m]);
    const double n0 = std::sqrt(dot(q[m], q[m], len));
    for (int i = 0; i < m; ++i) {
      r[i][m] = dot(q[i], q[m], len);
      for (int k = 0; k < len; ++k) q[m][k] -= r[i][m] * q[i][k];
    }
    const double nm = std::sqrt(dot(q[m], q[m], len));
    if (!(nm > 1.0E-10 * n0)) break;
    r[m][m] = nm;
    for (int k = 0; k < len; ++k) q[m][k] /= nm;
    ++m;
  }
  it.held = m;
  double g[D];
  for (int i = m - 1; i >= 0; --i) {
    double s = dot(q[i], f, len);
    for (int k = i + 1; k < m; ++k) s -= r[i][k] * g[k];
    g[i] = s / r[i][i];
  }
  for (int k = 0; k < len; ++k) {
    double v = x[k] + beta * f[k];
    for (int j = 0; j < m; ++j) v -= g[j] * (it.dX[j][k] + beta * it.dF[j][k]);
    it.next[k] = v;
  }
}

// The largest correction of the planes' real nodes in the solve just made.
double largestCorrection(std::initializer_list<LlpPlane*> planes, int tip) {
  double c = 0.0;
  for (const LlpPlane* pl : planes)
    for (int p = LLPHEAD; p <= tip; ++p) c = std::max(c, std::fabs(pl->y[p] - pl->yold[p]));
  return c;
}

}  // namespace

double llpMixedStep(LlpSoilIteration& it, std::initializer_list<LlpPlane*> planes, int tip,
                    int solve) {
  const double c = largestCorrection(planes, tip);
  const double cPrev = it.corr[LlpStallRule::slot(solve - 1)];
  it.corr[LlpStallRule::slot(solve)] = c;
  double x[LlpSoilIteration::kLen], f[LlpSoilIteration::kLen];
  const int len = gatherPlanes(planes, tip, x, f);
  if (c > LlpSoilIteration::kGrowth * cPrev) {
    // A correction that grew: the history no longer describes the curves
    // where the iterate has gone (a node past a change of its curve);
    // start it again from this point.
    it.held = 0;
  } else {
    constexpr int D = LlpSoilIteration::kDepth;
    for (int j = std::min(it.held, D - 1); j > 0; --j) {
      std::copy_n(it.dX[j - 1], len, it.dX[j]);
      std::copy_n(it.dF[j - 1], len, it.dF[j]);
    }
    for (int k = 0; k < len; ++k) {
      it.dX[0][k] = x[k] - it.x[k];
      it.dF[0][k] = f[k] - it.f[k];
    }
    it.held = std::min(it.held + 1, D);
  }
  std::copy_n(x, len, it.x);
  std::copy_n(f, len, it.f);
  andersonStep(it, x, f, len);
  const double far = it.lag * c;
  if (c < TOLPIL && far < it.nearest) {
    it.nearest = far;
    std::copy_n(x, len, it.nearPoint);
  }
  return far;
}

void llpWatchOrMix(LlpSoilIteration& it, std::initializer_list<LlpPlane*> planes, int tip,
                   int solve, LlpClosure found) {
  if (it.mixing) {
    int k = 0;
    for (LlpPlane* pl : planes) {
      for (int p = LLPHEAD; p <= tip; ++p) pl->y[p] = it.next[k++];
      // The imaginary nodes next to the ends, through which a
      // moment-curvature set reads the curvature of the end nodes, as the
      // head row and the tip's zero moment place them.
      const int hd = LLPHEAD;
      pl->y[hd - 1] = pl->a[hd - 1] + pl->b[hd - 1] * pl->y[hd] + pl->c[hd - 1] * pl->y[hd + 1];
      pl->y[tip + 1] = 2.0 * pl->y[tip] - pl->y[tip - 1];
    }
    return;
  }
  // Within TOLPIL, the correction's bound for its measure (see the header).
  const bool moved = found == LlpClosure::Open;
  const double c = moved ? largestCorrection(planes, tip) : TOLPIL;
  it.corr[LlpStallRule::slot(solve)] = c;
  if (moved && it.stall == 0 &&
      llpUpdateStalled(c, it.corr[LlpStallRule::slot(solve - LlpStallRule::kWindow)], solve,
                       MAXITLLP, TOLPIL)) {
    it.stall = solve;
    int k = 0;
    for (const LlpPlane* pl : planes)
      for (int p = LLPHEAD; p <= tip; ++p, ++k) {
        it.keptY[k] = pl->y[p];
        it.keptYold[k] = pl->yold[p];
        it.keptR[k] = pl->R[p];
      }
    std::copy(std::begin(it.corr), std::end(it.corr), std::begin(it.keptCorr));
  }
  // The correction before the last solve allowed, for the update's own
  // rate where the iteration goes back to its stall.
  if (it.stall != 0 && solve == MAXITLLP - 1) gatherPlanes(planes, tip, it.x, it.f);
}

bool llpBackToStall(LlpSoilIteration& it, std::initializer_list<LlpPlane*> planes, int tip,
                    int& solve) {
  if (it.mixing) {
    // Mixed up to the last solve allowed without coming within TOLPIL of
    // the fixed point, and unclosed at it: back to the point of the mixed
    // solve that closed at TOLPIL nearest the fixed point, whose solve,
    // made once more as the last one allowed, stands as closed.
    if (it.atNearest || !(it.nearest < HUGE_VAL)) return false;
    std::copy(std::begin(it.nearPoint), std::end(it.nearPoint), std::begin(it.next));
    it.atNearest = true;
    solve = MAXITLLP;
    return true;
  }
  if (it.stall == 0) return false;
  // The update's own rate: the ratio of its corrections at the last solve
  // allowed and the one before, the eigenvalue of its slowest mode as the
  // power method finds it.
  {
    double x[LlpSoilIteration::kLen], f[LlpSoilIteration::kLen];
    const int len = gatherPlanes(planes, tip, x, f);
    const double ff = dot(it.f, it.f, len);
    const double lambda = ff > 0.0 ? dot(f, it.f, len) / ff : 0.0;
    it.lag = std::fabs(lambda / (1.0 - lambda));
  }
  int k = 0;
  for (LlpPlane* pl : planes)
    for (int p = LLPHEAD; p <= tip; ++p, ++k) {
      pl->y[p] = it.keptY[k];
      pl->yold[p] = it.keptYold[k];
      pl->R[p] = it.keptR[k];
    }
  std::copy(std::begin(it.keptCorr), std::end(it.keptCorr), std::begin(it.corr));
  it.mixing = true;
  it.held = 0;
  it.nearest = HUGE_VAL;
  it.atNearest = false;
  // The first mixed point, from the stall without a history.
  const int len = gatherPlanes(planes, tip, it.x, it.f);
  andersonStep(it, it.x, it.f, len);
  solve = it.stall + 1;
  return true;
}

double llpResponse(LlpPlane& pl, const NodeArray& P, const NodeArray& Es, int tip, double h) {
  const int hd = LLPHEAD;
  const double h2 = h * h;
  for (int p = hd; p <= tip + 1; ++p) {
    pl.S[p] = (pl.y[p + 1] - pl.y[p - 1]) / (2.0 * h);
    pl.M[p] = -pl.R[p] * (pl.y[p - 1] - 2.0 * pl.y[p] + pl.y[p + 1]) / h2;
  }
  pl.V[hd] = P[hd] * pl.S[hd] - (pl.M[hd + 1] - pl.M[hd]) / h;
  for (int p = hd + 1; p <= tip; ++p)
    pl.V[p] = P[p] * pl.S[p] - (pl.M[p + 1] - pl.M[p - 1]) / (2.0 * h);
  for (int p = hd; p <= tip; ++p) pl.s[p] = Es[p] * pl.y[p];

  double sum = 0.5 * pl.s[hd] - pl.W[hd];
  for (int p = hd + 1; p <= tip - 1; ++p) sum += pl.s[p] - pl.W[p];
  sum += 0.5 * pl.s[tip] - pl.W[tip];
  return h * sum;
}

bool llpSoilModuli(int ipile, int ip, bool userCurves, const NodeArray& defl, LlpPy& py,
                   NodeArray& Es, int tip, int& ISTAT) {
  if (userCurves) {
    llpClear(py.ES, tip);
    llpClear(py.p, tip);
    PYINPUT(ipile, defl, py.ES, py.SMY, py.SMZ, py.FSM, py.p);
  } else {
    PYEVAL(ip, ISTAT, ipile, ipile, defl, py.ES, py.SMY, py.SMZ, py.FSM, py.p);
    if (ISTAT != 0) return false;
  }
  for (int p = LLPHEAD; p <= tip; ++p) Es[p] = py.ES[p];
  return true;
}

void llpMovementLoad(LlpPlane& pl, const NodeArray& ES, const NodeArray& sm, int tip) {
  for (int p = LLPHEAD; p <= tip; ++p) pl.W[p] = pl.W0[p] + ES[p] * sm[p];
}

void llpMovementReaction(LlpPlane& pl, const NodeArray& Es, const NodeArray& sm, int tip) {
  for (int p = LLPHEAD; p <= tip; ++p) pl.s[p] = Es[p] * (pl.y[p] - sm[p]);
}

void llpAxialForce(NodeArray& P, int ipile, double PAX, const NodeArray& PXNOD, int tip) {
  if (KAXVAR == 1 && ILSCRV(ipile) <= 0) {
    for (int p = LLPHEAD; p <= tip; ++p) P[p] = PXNOD[p];
    P[LLPHEAD - 1] = PXNOD[LLPHEAD];
    P[tip + 1] = P[tip + 2] = PXNOD[tip];
  } else {
    for (int p = LLPHEAD - 1; p <= tip + 2; ++p) P[p] = PAX;
  }
}

bool llpBendingStiffness(NodeArray& R, int ipile, int ip, int n, double (*eiAt)(int, int, double),
                         int& ISTAT) {
  for (int k = 1; k <= n + 1; ++k) {
    const double r = eiAt(ipile, ip, XNODE(ipile, k));
    if (!positive(r)) {
      badSection(ipile, "BENDING STIFFNESS", ST_PILEEI, ISTAT);
      return false;
    }
    R[k + NODOFF] = r;
  }
  const int tip = n + LLPHEAD;
  R[LLPHEAD - 1] = R[LLPHEAD];
  R[tip + 1] = R[tip + 2] = R[tip];
  return true;
}

bool llpSectionArea(int ipile, int ip, int n, int& ISTAT) {
  for (int k = 1; k <= n + 1; ++k)
    if (!positive(SECAREA(ipile, ip, XNODE(ipile, k)))) {
      badSection(ipile, "SECTION AREA", ST_PILEAREA, ISTAT);
      return false;
    }
  return true;
}

void llpNoClosure(int ipile, int solves) {
  const std::string line = std::string(5, ' ') + "** WARNING **  " + "NO CLOSURE OF A LLP AFTER " +
                           fI(solves, 5) + fX(2) + "ITERATIONS" + fX(10) + "PILE GROUP" +
                           fI(ipile, 5);
  for (int iu : {IUOUT, IURUN}) {
    pileLine(iu, "");
    pileLine(iu, "");
    pileLine(iu, line);
  }
  pileFail(KF_NOCLOSE);
}

NodeStress llpNodeStress(int ipile, int ip, double x, double mY, double mZ, double vY, double vZ,
                         double p, bool plane) {
  NodeStress r;
  // The section shape code is never filled, so the diameter rule applies.
  const double cdep =
      SECTYPE(ipile, ip, x) < 2 ? SECDIA(ipile, ip, x) / 2.0 : SECHZ(ipile, ip, x) / 2.0;
  const double sy = std::fabs(mY) * cdep / SECIZ(ipile, ip, x);
  const double bend = plane ? sy : RSS2(sy, std::fabs(mZ) * cdep / SECIY(ipile, ip, x));
  r.sig = bend + std::fabs(p) / SECAREA(ipile, ip, x);
  const double m = plane ? std::fabs(mY) : RSS2(mY, mZ);
  const double v = plane ? std::fabs(vY) : RSS2(vY, vZ);
  const double mn = SECMN(ipile, ip, x), vn = SECVN(ipile, ip, x);
  r.rhoM = mn > EPS14F ? m / mn / BENDRF : 0.0;
  r.rhoV = vn > EPS14F ? v / vn / SHEARRF : 0.0;
  return r;
}

int llpSolves(int IPILE) { return countedSlot(IPILE) ? NSOLVE(IPILE).n : 0; }

void llpCountSolves(int IPILE, int solves) {
  if (countedSlot(IPILE)) NSOLVE(IPILE).n = solves;
}

}  // namespace korva
