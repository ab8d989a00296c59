#include "lateral/llpsol2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/channels.h"
#include "io/fmt.h"
#include "io/pilescope.h"
#include "io/status.h"
#include "lateral/envnod.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "soil/sectprop.h"

namespace korva {

namespace {

// Work arrays of one pile's solution, in the position layout (node k at
// position k + NODOFF; the position before the first imaginary node and the
// one after the last stay 0). They live on the stack
// of the call (about 45 kB), so every worker of a pile loop has its own,
// whatever the team size, and nothing is allocated.
struct Llp2dWork {
  NodeArray y, yold, R, Es, P, W, W0, a, b, c;  // solution
  NodeArray trial, ES, SMY, SMZ, FSM, p;        // exchanged with the p-y routines
  NodeArray S, M, V, s;                         // slope, moment, shear, soil reaction
  NodeArray sig, rhoM, rhoV, ax, fx, dX, dY;    // print-pass values
  PileBlock block;
};

Tab1<int> NSOLVE({MXPSLOT});  // solves of the last call, per pile

void resetWork() { NSOLVE.fill(0); }

const ResetHook hook(&resetWork);

// Position of the head node; a pile of n increments has its tip at n + kHead,
// one imaginary node above the head and two below the tip.
constexpr int kHead = 1 + NODOFF;

// Small numbers of the method (single precision).
const double kTiny = f32(1.0E-14);

void noClosureWarning(int ipile) {
  const std::string line = std::string(5, ' ') + "** WARNING **  " + "NO CLOSURE OF A LLP AFTER " +
                           fI(MAXITLLP, 5) + fX(2) + "ITERATIONS" + fX(10) + "PILE GROUP" +
                           fI(ipile, 5);
  for (int iu : {IUOUT, IURUN}) {
    pileLine(iu, "");
    pileLine(iu, "");
    pileLine(iu, line);
  }
}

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

// Stresses and demand/capacity ratios of the nodes of a closed solution.
void nodeStresses(Llp2dWork& w, int ipile, int ip, int n) {
  for (int k = 1; k <= n + 1; ++k) {
    const int p = k + NODOFF;
    const double x = XNODE(ipile, k);
    const double m = std::fabs(w.M[p]);
    // The section shape code is never filled, so the diameter rule applies.
    const double cdep =
        SECTYPE(ipile, ip, x) < 2 ? SECDIA(ipile, ip, x) / 2.0 : SECHZ(ipile, ip, x) / 2.0;
    w.sig[p] = m * cdep / SECIZ(ipile, ip, x) + std::fabs(w.P[p]) / SECAREA(ipile, ip, x);
    const double mn = SECMN(ipile, ip, x), vn = SECVN(ipile, ip, x);
    w.rhoM[p] = mn > kTiny ? m / mn / BENDRF : 0.0;
    w.rhoV[p] = vn > kTiny ? std::fabs(w.V[p]) / vn / SHEARRF : 0.0;
  }
}

// The along-pile block: quantity columns of the 13 plane values, 0 elsewhere.
void PACKPN2D(Llp2dWork& w, int n) {
  w.block.fill(0.0);
  for (int p = kHead; p <= n + kHead; ++p) {
    w.block[packIndex(p, PNDX)] = w.ax[p];
    w.block[packIndex(p, PNDY)] = w.y[p];
    w.block[packIndex(p, PNGX)] = w.dX[p];
    w.block[packIndex(p, PNGY)] = w.dY[p];
    w.block[packIndex(p, PNMZ)] = -w.M[p];
    w.block[packIndex(p, PNVY)] = w.V[p];
    w.block[packIndex(p, PNPY)] = w.s[p];
    w.block[packIndex(p, PNAXF)] = w.fx[p];
    w.block[packIndex(p, PNSIG)] = w.sig[p];
    w.block[packIndex(p, PNEIZ)] = w.R[p];
    w.block[packIndex(p, PNWY)] = w.W0[p];
    w.block[packIndex(p, PNDCM)] = w.rhoM[p];
    w.block[packIndex(p, PNDCV)] = w.rhoV[p];
  }
}

void printPass(Llp2dWork& w, int ipile, int n, double PAX, double VHEAD, double MHEAD,
               const Vec3& UHEAD, const Mat3& T, const NodeArray& ux, const NodeArray& px) {
  const double beta = BATTER(ipile);
  const double cb = std::cos(beta), sb = std::sin(beta);
  const double fl[3] = {PAX, VHEAD, MHEAD};
  double fg[3];
  for (int i = 0; i < 3; ++i) fg[i] = T[i][0] * fl[0] + T[i][1] * fl[1] + T[i][2] * fl[2];
  const double u = UHEAD[0], y4 = w.y[kHead], s4 = w.S[kHead];
  const double top[2 * TOP2S] = {u * cb - y4 * sb,
                                 u * sb + y4 * cb,
                                 s4,
                                 fg[0],
                                 fg[1],
                                 MHEAD,
                                 w.sig[kHead],
                                 u,
                                 y4,
                                 s4,
                                 PAX,
                                 VHEAD,
                                 MHEAD,
                                 w.sig[kHead]};
  ENVTOP2D(ipile, top);

  // Demand/capacity ratios are reported for combinations only.
  if (ICOMB == 0)
    for (int p = kHead; p <= n + kHead; ++p) w.rhoM[p] = w.rhoV[p] = 0.0;
  // With soil movement the reaction is the p-y reaction itself, not Es y.
  if (NJ2PT > 0)
    for (int p = kHead; p <= n + kHead; ++p) w.s[p] = w.p[p];
  const bool alongPile = KAXVAR != 0 && ILSCRV(ipile) <= 0;
  for (int p = kHead; p <= n + kHead; ++p) {
    w.ax[p] = alongPile ? ux[p] : 0.0;
    w.fx[p] = alongPile ? px[p] : PAX;
    w.dX[p] = w.ax[p] * cb - w.y[p] * sb;
    w.dY[p] = w.ax[p] * sb + w.y[p] * cb;
  }
  PACKPN2D(w, n);
  ENVNOD(ipile, n + kHead, IANTYP, HINC(IPROP(ipile)), w.block);
}

void stiffnessPass(const Llp2dWork& w, int ipile, int n, double h, double PAX, const Vec3& UHEAD) {
  const double u = UHEAD[0];
  PTEQ(ipile, PTEQFAX) = PAX;
  PTEQ(ipile, PTEQKAX) = std::fabs(u) > kTiny ? PAX / u : 0.0;
  PTEQ(ipile, PTEQH2D) = h;
  for (int j = 0; j <= n; ++j) {
    const int p = j + kHead;
    PTEQ(ipile, PTEQDEP + p) = static_cast<double>(j) * h;
    const double yj = w.y[p];
    PTEQ(ipile, PTEQKY + p) = std::fabs(yj) > kTiny ? w.s[p] / yj : 0.0;
  }
}

}  // namespace

int llpSolves(int IPILE) { return NSOLVE(IPILE); }

void LLPSOL2D(int IPILE, double YTOP, double RTOP, double PAX, double& VHEAD, double& MHEAD,
              int& ISTAT, const Vec3& UHEAD, const Mat3& T, const NodeArray& UXNOD,
              const NodeArray& PXNOD) {
  // A fatal code of this pile's earlier steps (axial force, nodes) ends the
  // call before anything is read.
  if (ISTAT != 0) return;
  const int ip = IPROP(IPILE);
  if (ip < 1 || ip > MXPPROP || NINC(ip) < 1 || NINC(ip) > MXINC) {
    ISTAT = ST_PILENODES;
    return;
  }
  Llp2dWork w;  // only the positions a step reads are set before it
  const int n = NINC(ip);
  const double h = PLENG(ip) / static_cast<double>(n);  // HINC(ip)
  const int N = n + 1;
  const int tip = n + kHead;
  NSOLVE(IPILE) = 0;
  for (NodeArray* a : {&w.y, &w.yold, &w.R, &w.Es, &w.P, &w.W, &w.W0, &w.a, &w.b, &w.c, &w.trial,
                       &w.ES, &w.SMY, &w.SMZ, &w.FSM, &w.p})
    std::fill(a->begin(), a->begin() + tip + 4, 0.0);  // positions 0 .. tip + 3

  // PLACEHOLDER: soil movement (SMSETUP, SMNODY when NJ2PT > 0) and the
  // distributed load (DLNODY when NDLPT(IPILE) is not 0) on the nodes are
  // not built yet; until they are, SMY, W0 and W stay 0.
  const bool userCurves = KPYIN == 1 && IPYSET(IPILE) > 0;

  // Starting moduli: user curves take the node's distance from the head;
  // otherwise the p-y curves at a deflection falling linearly from YTOP at
  // the head to 0 at the tip.
  if (userCurves) {
    for (int k = 1; k <= N; ++k) w.Es[k + NODOFF] = static_cast<double>(k - 1) * h;
  } else {
    for (int k = 1; k <= N; ++k)
      w.trial[k + NODOFF] = YTOP * (1.0 - static_cast<double>(k - 1) / static_cast<double>(n));
    PYEVAL(ip, ISTAT, IPILE, IPILE, w.trial, w.ES, w.SMY, w.SMZ, w.FSM, w.p);
    if (ISTAT != 0) return;
    for (int k = 1; k <= N; ++k) w.Es[k + NODOFF] = w.ES[k + NODOFF];
  }

  // Axial force from the imaginary node above the head to the two below the
  // tip; with the axial variation of a pile
  // on a generated curve, the force along the pile, the imaginary nodes
  // taking the end values.
  if (KAXVAR == 1 && ILSCRV(IPILE) <= 0) {
    for (int p = kHead; p <= tip; ++p) w.P[p] = PXNOD[p];
    w.P[kHead - 1] = PXNOD[kHead];
    w.P[tip + 1] = w.P[tip + 2] = PXNOD[tip];
  } else {
    for (int p = kHead - 1; p <= tip + 2; ++p) w.P[p] = PAX;
  }

  // Bending stiffness; the imaginary nodes take the nearest end node's.
  for (int k = 1; k <= N; ++k) {
    const double r = SECEIZ(IPILE, ip, XNODE(IPILE, k));
    if (!(r > 0.0) || !std::isfinite(r)) {
      badSection(IPILE, "BENDING STIFFNESS", ST_PILEEI, ISTAT);
      return;
    }
    w.R[k + NODOFF] = r;
  }
  // The stored passes divide the axial force by the section area: a section
  // without area would print no number as the node stress.
  if (KPASS != 0)
    for (int k = 1; k <= N; ++k) {
      const double area = SECAREA(IPILE, ip, XNODE(IPILE, k));
      if (!(area > 0.0) || !std::isfinite(area)) {
        badSection(IPILE, "SECTION AREA", ST_PILEAREA, ISTAT);
        return;
      }
    }
  w.R[kHead - 1] = w.R[kHead];
  w.R[tip + 1] = w.R[tip + 2] = w.R[tip];

  // Head rows, fixed for the whole iteration: the head position the imposed
  // deflection, the imaginary node above it the head condition of the
  // connection code.
  const double h2 = h * h, h4 = h2 * h2;
  w.a[kHead] = YTOP;
  const double r4 = w.R[kHead];
  const double spy = SPy(IPILE);
  const int conn = CONNECTY(IPILE);
  if (conn == 2) {  // the head takes the slope of the cap
    w.a[kHead - 1] = -2.0 * h * RTOP;
    w.c[kHead - 1] = 1.0;
  } else if (conn == 1) {  // free to rotate: zero moment
    w.a[kHead - 1] = 2.0 * YTOP;
    w.c[kHead - 1] = -1.0;
  } else {  // rotational spring: head moment = SPy x (slope - cap slope)
    const double den = 2.0 * r4 + h * spy;
    w.a[kHead - 1] = (4.0 * r4 * YTOP - 2.0 * h2 * spy * RTOP) / den;
    w.c[kHead - 1] = (h * spy - 2.0 * r4) / den;
  }

  int it = 1;
  for (;;) {
    // Forward elimination of the five-term rows of nodes 2 .. N.
    for (int m = kHead + 1; m <= tip; ++m) {
      const double rm1 = w.R[m - 1], rm = w.R[m], rp1 = w.R[m + 1];
      const double ph2 = w.P[m] * h2;
      const double A = rm1;
      const double B = -2.0 * rm1 - 2.0 * rm + ph2;
      const double C = rm1 + 4.0 * rm + rp1 - 2.0 * ph2 + w.Es[m] * h4;
      const double D = -2.0 * rm - 2.0 * rp1 + ph2;
      const double E = rp1;
      const double F = w.W[m] * h4;
      const double G = A * w.b[m - 2] + B;
      const double Q = C + G * w.b[m - 1] + A * w.c[m - 2];
      const double x = Q == 0.0 ? 0.0 : -1.0 / Q;
      w.c[m] = E * x;
      w.b[m] = (D + G * w.c[m - 1]) * x;
      w.a[m] = (A * w.a[m - 2] + G * w.a[m - 1] - F) * x;
    }
    for (int p = kHead; p <= tip; ++p) w.yold[p] = w.y[p];

    // Tip: zero moment and zero shear (E I y''' + P y' = 0) give two
    // equations in the imaginary deflections y(t+1), y(t+2).
    {
      const int t = tip;
      const double kk = w.P[t] * h2 / w.R[t] - 2.0;
      // y(t), y(t-1), y(t-2) as c0 + c1 y(t+1) + c2 y(t+2).
      const double t0 = w.a[t], t1 = w.b[t], t2 = w.c[t];
      const double m0 = w.a[t - 1] + w.b[t - 1] * t0;
      const double m1 = w.b[t - 1] * t1 + w.c[t - 1];
      const double m2 = w.b[t - 1] * t2;
      const double n0 = w.a[t - 2] + w.b[t - 2] * m0 + w.c[t - 2] * t0;
      const double n1 = w.b[t - 2] * m1 + w.c[t - 2] * t1;
      const double n2 = w.b[t - 2] * m2 + w.c[t - 2] * t2;
      const double a1 = m1 - 2.0 * t1 + 1.0, b1 = m2 - 2.0 * t2, g1 = -(m0 - 2.0 * t0);
      const double a2 = -n1 + kk * (1.0 - m1), b2 = 1.0 - n2 - kk * m2, g2 = n0 + kk * m0;
      const double det = a1 * b2 - b1 * a2;
      if (det == 0.0) {
        w.y[t + 1] = w.y[t + 2] = 0.0;
      } else {
        w.y[t + 1] = (g1 * b2 - b1 * g2) / det;
        w.y[t + 2] = (a1 * g2 - g1 * a2) / det;
      }
      w.y[t + 3] = 0.0;
    }
    for (int p = tip; p >= 1; --p) w.y[p] = w.a[p] + w.b[p] * w.y[p + 1] + w.c[p] * w.y[p + 2];
    NSOLVE(IPILE) = it;
    // PLACEHOLDER: with moment-curvature sets (KMPHI = 1) NLEIY updates R at
    // the real nodes from these deflections and PAX; not built yet, so
    // the bending stiffness stays elastic.

    // Closure: every node moved less than TOLPIL since the previous solve;
    // the first solve never closes.
    bool closed = it != 1;
    if (closed)
      for (int p = kHead; p <= tip; ++p)
        if (!(std::fabs(w.yold[p] - w.y[p]) < TOLPIL)) {
          closed = false;
          break;
        }
    if (closed) break;
    if (++it > MAXITLLP) {
      noClosureWarning(IPILE);
      pileFail(KF_NOCLOSE);
      return;
    }

    // New secant moduli at the deflections just solved.
    if (userCurves) {
      // Nodes the user curves do not reach keep no soil support.
      std::fill(w.ES.begin(), w.ES.begin() + tip + 4, 0.0);
      std::fill(w.p.begin(), w.p.begin() + tip + 4, 0.0);
      PYINPUT(IPILE, w.y, w.ES, w.SMY, w.SMZ, w.FSM, w.p);
      for (int p = kHead; p <= tip; ++p) w.Es[p] = w.ES[p];
    } else {
      PYEVAL(ip, ISTAT, IPILE, IPILE, w.y, w.ES, w.SMY, w.SMZ, w.FSM, w.p);
      if (ISTAT != 0) return;
      for (int p = kHead; p <= tip; ++p) w.Es[p] = w.ES[p];
      if (NJ2PT > 0)
        for (int p = kHead; p <= tip; ++p) w.W[p] = w.W0[p] + w.ES[p] * w.SMY[p];
    }
  }

  // Response of the closing solve.
  for (int p = kHead; p <= tip + 1; ++p) {
    w.S[p] = (w.y[p + 1] - w.y[p - 1]) / (2.0 * h);
    w.M[p] = -w.R[p] * (w.y[p - 1] - 2.0 * w.y[p] + w.y[p + 1]) / h2;
  }
  w.V[kHead] = w.P[kHead] * w.S[kHead] - (w.M[kHead + 1] - w.M[kHead]) / h;
  for (int p = kHead + 1; p <= tip; ++p)
    w.V[p] = w.P[p] * w.S[p] - (w.M[p + 1] - w.M[p - 1]) / (2.0 * h);
  for (int p = kHead; p <= tip; ++p) w.s[p] = w.Es[p] * w.y[p];

  // Head shear as the sum of the soil reactions less the loads along the
  // pile; half weights at the two end nodes on the soil reaction only.
  double sum = 0.5 * w.s[kHead] - w.W[kHead];
  for (int p = kHead + 1; p <= tip - 1; ++p) sum += w.s[p] - w.W[p];
  sum += 0.5 * w.s[tip] - w.W[tip];
  VHEAD = h * sum;
  MHEAD = w.M[kHead];

  if (KPASS == 0) return;
  nodeStresses(w, IPILE, ip, n);
  if (KPASS == 2)
    stiffnessPass(w, IPILE, n, h, PAX, UHEAD);
  else
    printPass(w, IPILE, n, PAX, VHEAD, MHEAD, UHEAD, T, UXNOD, PXNOD);
}

}  // namespace korva
