#include "lateral/llpsol2d.h"

#include <cmath>

#include "io/status.h"
#include "lateral/envnod.h"
#include "lateral/llpplane.h"
#include "lateral/nlei.h"
#include "lateral/nodeload.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/working.h"
#include "soil/sectprop.h"

namespace korva {

namespace {

// Work arrays of one pile's solution, in the position layout (node k at
// position k + NODOFF; the position before the first imaginary node and the
// one after the last stay 0). They live on the stack
// of the call (about 60 kB), so every worker of a pile loop has its own,
// whatever the team size, and nothing is allocated.
struct Llp2dWork {
  LlpPlane pl;                                // the plane of the analysis
  NodeArray Es, P;                            // soil modulus, axial force
  NodeArray trial;                            // starting deflections
  LlpPy py;                                   // exchanged with the p-y routines
  LlpSoilIteration iter;                      // the soil iteration past a stall
  NodeArray sig, rhoM, rhoV, ax, fx, dX, dY;  // print-pass values
  PileBlock block;
};

// Stresses and demand/capacity ratios of the nodes of a closed solution.
void nodeStresses(Llp2dWork& w, int ipile, int ip, int n) {
  for (int k = 1; k <= n + 1; ++k) {
    const int p = k + NODOFF;
    const NodeStress st =
        llpNodeStress(ipile, ip, XNODE(ipile, k), w.pl.M[p], 0.0, w.pl.V[p], 0.0, w.P[p], true);
    w.sig[p] = st.sig;
    w.rhoM[p] = st.rhoM;
    w.rhoV[p] = st.rhoV;
  }
}

// The along-pile block: quantity columns of the 13 plane values, 0 elsewhere.
void PACKPN2D(Llp2dWork& w, int n) {
  w.block.fill(0.0);
  for (int p = LLPHEAD; p <= n + LLPHEAD; ++p) {
    w.block[packIndex(p, PNDX)] = w.ax[p];
    w.block[packIndex(p, PNDY)] = w.pl.y[p];
    w.block[packIndex(p, PNGX)] = w.dX[p];
    w.block[packIndex(p, PNGY)] = w.dY[p];
    w.block[packIndex(p, PNMZ)] = -w.pl.M[p];
    w.block[packIndex(p, PNVY)] = w.pl.V[p];
    w.block[packIndex(p, PNPY)] = w.pl.s[p];
    w.block[packIndex(p, PNAXF)] = w.fx[p];
    w.block[packIndex(p, PNSIG)] = w.sig[p];
    w.block[packIndex(p, PNEIZ)] = w.pl.R[p];
    w.block[packIndex(p, PNWY)] = w.pl.W0[p];
    w.block[packIndex(p, PNDCM)] = w.rhoM[p];
    w.block[packIndex(p, PNDCV)] = w.rhoV[p];
  }
}

void printPass(Llp2dWork& w, int ipile, int n, double PAX, double VHEAD, double MHEAD,
               const Vec3& UHEAD, const Mat3& T, const NodeArray& ux, const NodeArray& px,
               bool movementLoad) {
  const double beta = BATTER(ipile);
  const double cb = std::cos(beta), sb = std::sin(beta);
  const double fl[3] = {PAX, VHEAD, MHEAD};
  double fg[3];
  for (int i = 0; i < 3; ++i) fg[i] = T[i][0] * fl[0] + T[i][1] * fl[1] + T[i][2] * fl[2];
  const double u = UHEAD[0], y4 = w.pl.y[LLPHEAD], s4 = w.pl.S[LLPHEAD];
  const double top[2 * TOP2S] = {u * cb - y4 * sb,
                                 u * sb + y4 * cb,
                                 s4,
                                 fg[0],
                                 fg[1],
                                 MHEAD,
                                 w.sig[LLPHEAD],
                                 u,
                                 y4,
                                 s4,
                                 PAX,
                                 VHEAD,
                                 MHEAD,
                                 w.sig[LLPHEAD]};
  ENVTOP2D(ipile, top);

  // Demand/capacity ratios are reported for combinations only.
  if (ICOMB == 0)
    for (int p = LLPHEAD; p <= n + LLPHEAD; ++p) w.rhoM[p] = w.rhoV[p] = 0.0;
  // Where the soil movement loaded the solve, the reaction acts on the
  // deflection relative to the soil.
  if (NJ2PT > 0 && movementLoad) llpMovementReaction(w.pl, w.Es, w.py.SMY, n + LLPHEAD);
  const bool alongPile = KAXVAR != 0 && ILSCRV(ipile) <= 0;
  for (int p = LLPHEAD; p <= n + LLPHEAD; ++p) {
    w.ax[p] = alongPile ? ux[p] : 0.0;
    w.fx[p] = alongPile ? px[p] : PAX;
    w.dX[p] = w.ax[p] * cb - w.pl.y[p] * sb;
    w.dY[p] = w.ax[p] * sb + w.pl.y[p] * cb;
  }
  PACKPN2D(w, n);
  ENVNOD(ipile, n + LLPHEAD, IANTYP, HINC(IPROP(ipile)), w.block);
}

void stiffnessPass(const Llp2dWork& w, int ipile, int n, double h, double PAX, const Vec3& UHEAD) {
  const double u = UHEAD[0];
  PTEQ(ipile, PTEQFAX) = PAX;
  PTEQ(ipile, PTEQKAX) = std::fabs(u) > EPS14F ? PAX / u : 0.0;
  PTEQ(ipile, PTEQH2D) = h;
  for (int j = 0; j <= n; ++j) {
    const int p = j + LLPHEAD;
    PTEQ(ipile, PTEQDEP + p) = static_cast<double>(j) * h;
    const double yj = w.pl.y[p];
    PTEQ(ipile, PTEQKY + p) = std::fabs(yj) > EPS14F ? w.pl.s[p] / yj : 0.0;
  }
}

// Soil movement along the plane (none across it) and the distributed load
// of the case.
void pileLoads(Llp2dWork& w, int IPILE, int ip) {
  if (NJ2PT > 0) {
    SMSETUP(IPILE);
    SMNODY(IPILE, w.py.SMY);
  }
  if (NDLPT(IPILE) != 0) {
    DLNODY(ip, IPILE, w.pl.W0);
    w.pl.W = w.pl.W0;
  }
}

// Starting moduli: user curves take the node's distance from the head;
// otherwise the p-y curves at a deflection falling linearly from YTOP at
// the head to 0 at the tip. False when the p-y evaluation set ISTAT.
bool startModuli(Llp2dWork& w, int IPILE, int ip, int n, int tip, double h, double YTOP,
                 bool userCurves, int& ISTAT) {
  if (userCurves) {
    for (int k = 1; k <= n + 1; ++k) w.Es[k + NODOFF] = static_cast<double>(k - 1) * h;
    return true;
  }
  for (int k = 1; k <= n + 1; ++k)
    w.trial[k + NODOFF] = YTOP * (1.0 - static_cast<double>(k - 1) / static_cast<double>(n));
  return llpSoilModuli(IPILE, ip, false, llpCurveDeflections(w.trial, nullptr, w.py, false, tip),
                       w.py, w.Es, tip, ISTAT);
}

// Head shear and moment of the solve just closed.
struct HeadForces {
  double V = 0.0, M = 0.0;
};

// The head forces of the last solve; head forces that are not finite
// numbers (an infinite soil modulus) fail the solution, after IT solves, as
// a closure would: false.
bool headResponse(Llp2dWork& w, int IPILE, int it, int tip, double h, HeadForces& f) {
  f.V = llpResponse(w.pl, w.P, w.Es, tip, h);
  f.M = w.pl.M[LLPHEAD];
  if (std::isfinite(f.V) && std::isfinite(f.M)) return true;
  llpNoClosure(IPILE, it);
  return false;
}

// The solves with the soil moduli iterated until the solution closes
// (llpSolutionClosed: at TOLPIL, on to TOLFINE where that is finer). F the
// head forces of the closing solve. False when the solution failed (its
// message and failure code written) or a soil evaluation set ISTAT.
bool closeSolution(Llp2dWork& w, int IPILE, int ip, int tip, double h, double PAX, bool userCurves,
                   double TOLFINE, HeadForces& F, int& ISTAT) {
  int it = 1;
  llpIterationStart(w.iter);
  for (;;) {
    if (!llpSolve(w.pl, w.P, w.Es, tip, h)) {
      llpNoClosure(IPILE, it - 1);
      return false;
    }
    llpCountSolves(IPILE, it);
    if (KMPHI == 1) NLEIY(IPILE, PAX, w.pl.R, w.pl.y);
    const double far = llpMixedDistance(w.iter, {&w.pl}, tip, it);
    const LlpClosure found = llpSolutionClosed({&w.pl}, tip, it, TOLFINE, far);
    if (found == LlpClosure::Closed) break;
    // Past the last solve allowed, the update alone has not closed: back to
    // where it was seen to stall, to mix from there (mixed, and still not
    // closed, back to its mixed solve nearest the answer).
    if (++it > MAXITLLP && !llpBackToStall(w.iter, {&w.pl}, tip, it)) {
      llpNoClosure(IPILE, MAXITLLP);
      return false;
    }

    // New secant moduli at the deflections just solved (mixed from the
    // solves so far where they do not close by themselves); with soil
    // movement the p-y curves add its load (not the user curves).
    llpNextPoint(w.iter, {&w.pl}, tip, it - 1, found);
    // A mixed point is the point of the bending stiffness too: the moments
    // of the next solve are those of the deflections its moduli are taken
    // at, so that a correction that closes is one of the whole update.
    if (KMPHI == 1 && w.iter.mixing) NLEIY(IPILE, PAX, w.pl.R, w.pl.y);
    if (!llpSoilModuli(IPILE, ip, userCurves,
                       llpCurveDeflections(w.pl.y, nullptr, w.py, userCurves, tip), w.py, w.Es, tip,
                       ISTAT))
      return false;
    if (NJ2PT > 0 && !userCurves) llpMovementLoad(w.pl, w.py.ES, w.py.SMY, tip);
  }
  return headResponse(w, IPILE, it, tip, h, F);
}

}  // namespace

void LLPSOL2D(int IPILE, double YTOP, double RTOP, double PAX, double& VHEAD, double& MHEAD,
              int& ISTAT, const Vec3& UHEAD, const Mat3& T, const NodeArray& UXNOD,
              const NodeArray& PXNOD, double TOLFINE) {
  // A fatal code of this pile's earlier steps (axial force, nodes) ends the
  // call before anything is read.
  int ip = 0, n = 0;
  double h = 0.0;
  if (!llpStart(IPILE, ISTAT, ip, n, h)) return;
  Llp2dWork w;  // only the positions a step reads are set before it
  const int tip = n + LLPHEAD;
  llpCountSolves(IPILE, 0);
  llpClear(w.pl, tip);
  for (NodeArray* a :
       {&w.Es, &w.P, &w.trial, &w.py.defl, &w.py.ES, &w.py.SMY, &w.py.SMZ, &w.py.FSM, &w.py.p})
    llpClear(*a, tip);

  pileLoads(w, IPILE, ip);
  const bool userCurves = KPYIN == 1 && IPYSET(IPILE) > 0;
  if (!startModuli(w, IPILE, ip, n, tip, h, YTOP, userCurves, ISTAT)) return;
  llpAxialForce(w.P, IPILE, PAX, PXNOD, tip);
  if (!llpBendingStiffness(w.pl.R, IPILE, ip, n, &SECEIZ, ISTAT)) return;
  if (KPASS != PASS_ITER && !llpSectionArea(IPILE, ip, n, ISTAT)) return;

  // Head rows, fixed for the whole iteration, with the elastic head
  // stiffness; the cap imposes the slope RTOP.
  if (!llpHeadRows(w.pl, CONNECTY(IPILE), SPy(IPILE), YTOP, RTOP, h)) {
    llpNoClosure(IPILE, 0);
    return;
  }

  HeadForces f;
  if (!closeSolution(w, IPILE, ip, tip, h, PAX, userCurves, TOLFINE, f, ISTAT)) return;
  VHEAD = f.V;
  MHEAD = f.M;

  if (KPASS == PASS_ITER) return;
  nodeStresses(w, IPILE, ip, n);
  if (KPASS == PASS_STIFF)
    stiffnessPass(w, IPILE, n, h, PAX, UHEAD);
  else
    printPass(w, IPILE, n, PAX, VHEAD, MHEAD, UHEAD, T, UXNOD, PXNOD, !userCurves);
}

}  // namespace korva
