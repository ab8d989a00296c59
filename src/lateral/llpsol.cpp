#include "lateral/llpsol.h"

#include <algorithm>
#include <cmath>

#include "io/status.h"
#include "lateral/envnod.h"
#include "lateral/llpplane.h"
#include "lateral/nlei.h"
#include "lateral/nodeload.h"
#include "model/analysis.h"
#include "model/curves.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/pyeval.h"
#include "soil/sectprop.h"
#include "soil/soilprop.h"

namespace korva {

namespace {

// Work arrays of one pile's solution, in the position layout, on the stack of
// the call (about 85 kB), so every worker of a pile loop has its own and
// nothing is allocated.
struct Llp3dWork {
  LlpPlane ly, lz;        // Y plane (E Iz) and Z plane (E Iy)
  NodeArray Es, P;        // soil modulus and axial force, shared by the planes
  LlpPy py;               // exchanged with the p-y routines
  LlpSoilIteration iter;  // the soil iteration past a stall
  NodeArray sig;          // total stress of the print pass
  PileBlock block;        // along-pile values of the print pass
};

// Slope of a curve at the origin: the segment ending at the first point from
// the second on whose abscissa is 0 or more, else the last segment; 0 for a
// curve without a segment or a segment without length.
double originSlope(int np, double (*xAt)(int, int), double (*yAt)(int, int), int n) {
  if (np < 2) return 0.0;
  int k = 2;
  while (k < np && xAt(n, k) < 0.0) ++k;
  const double dx = xAt(n, k) - xAt(n, k - 1);
  return dx != 0.0 ? (yAt(n, k) - yAt(n, k - 1)) / dx : 0.0;
}

// Along-pile values of one node into the block, quantity by quantity.
void pack(PileBlock& block, int p, const double (&v)[NQUANT]) {
  for (int q = 1; q <= NQUANT; ++q) block[packIndex(p, q)] = v[q - 1];
}

void printPass(Llp3dWork& w, int ipile, int ip, int n, double PAX, const double FLOC[6],
               const Vec6& UHEAD, const Mat6& RMAT, const NodeArray& ux, const NodeArray& px,
               bool movementLoad) {
  const int tip = n + LLPHEAD;
  const bool alongPile = KAXVAR == 1 && ILSCRV(ipile) <= 0;
  // Where the soil movement loaded the solve, the reaction of each plane acts
  // on the deflection relative to the soil.
  if (NJ2PT > 0 && movementLoad) {
    llpMovementReaction(w.ly, w.Es, w.py.SMY, tip);
    llpMovementReaction(w.lz, w.Es, w.py.SMZ, tip);
  }
  w.block.fill(0.0);
  for (int p = LLPHEAD; p <= tip; ++p) {
    const double y = w.ly.y[p], z = w.lz.y[p];
    const double mY = w.ly.M[p], mZ = w.lz.M[p], vY = w.ly.V[p], vZ = w.lz.V[p];
    const NodeStress st =
        llpNodeStress(ipile, ip, XNODE(ipile, p - NODOFF), mY, mZ, vY, vZ, w.P[p], false);
    w.sig[p] = st.sig;
    const double sy = w.ly.s[p], sz = w.lz.s[p];
    const double syz = RSS2(sy, sz);
    const double a = alongPile ? ux[p] : 0.0;
    const double f = alongPile ? px[p] : PAX;
    double gx, gy, gz;
    ROTLG(ipile, a, y, z, gx, gy, gz);
    // Demand/capacity ratios are reported for combinations only.
    const bool comb = ICOMB != 0;
    const double v[NQUANT] = {a,
                              y,
                              z,
                              RSS2(y, z),
                              gx,
                              gy,
                              gz,
                              RSS2(gy, gz),
                              -mY,
                              -mZ,
                              RSS2(mY, mZ),
                              vY,
                              vZ,
                              RSS2(vY, vZ),
                              sy,
                              sz,
                              syz,
                              f,
                              st.sig,
                              w.ly.R[p],
                              w.lz.R[p],
                              w.ly.W0[p],
                              w.lz.W0[p],
                              comb ? st.rhoM : 0.0,
                              comb ? st.rhoV : 0.0};
    pack(w.block, p, v);
  }
  Vec6 ug, fg, fl;
  for (int i = 0; i < 6; ++i) fl[i] = FLOC[i];
  const int one = 1;
  MMUL6(ug.data(), RMAT.data(), UHEAD.data(), one);
  MMUL6(fg.data(), RMAT.data(), fl.data(), one);
  ENVTOP(ipile, w.sig[LLPHEAD], ug.data(), UHEAD.data(), fg.data(), fl.data());
  ENVNOD(ipile, tip, IANTYP, PLENG(ip) / static_cast<double>(n), w.block);
}

void stiffnessPass(const Llp3dWork& w, int ipile, int n, double h, double PAX, double TAX,
                   const Vec6& UHEAD) {
  const double u = UHEAD[0], twist = UHEAD[3];
  double slope;
  PTEQ(ipile, PTEQFAX) = PAX;
  if (std::fabs(u) > EPS14F) {
    PTEQ(ipile, PTEQKAX) = PAX / u;
  } else {
    AXSLOP(ipile, slope, 1);
    PTEQ(ipile, PTEQKAX) = slope;
  }
  if (std::fabs(twist) > EPS14F) {
    PTEQ(ipile, PTEQKTOR) = TAX / twist;
  } else {
    TQSLOP(ipile, slope, 1);
    PTEQ(ipile, PTEQKTOR) = slope;
  }
  PTEQ(ipile, PTEQH3D) = h;
  for (int p = LLPHEAD; p <= n + LLPHEAD; ++p) {
    PTEQ(ipile, PTEQDEP + p) = static_cast<double>(p - LLPHEAD) * h;
    const double y = w.ly.y[p], z = w.lz.y[p];
    PTEQ(ipile, PTEQKY + p) = std::fabs(y) > EPS14F ? w.ly.s[p] / y : 0.0;
    PTEQ(ipile, PTEQKZ + p) = std::fabs(z) > EPS14F ? w.lz.s[p] / z : 0.0;
  }
}

}  // namespace

void ROTLG(int IPILE, double UX, double UY, double UZ, double& GX, double& GY, double& GZ) {
  const double al = ALPHA(IPILE), be = BETA(IPILE);
  const double sb = std::sin(be), cb = std::cos(be);
  GX = UX * sb - UY * cb;
  const double hor = UX * cb + UY * sb;
  GY = hor * std::cos(al) - UZ * std::sin(al);
  GZ = hor * std::sin(al) + UZ * std::cos(al);
}

void AXSLOP(int IPILE, double& SLOPE, [[maybe_unused]] int MODE) {
  const int c = ILSCRV(IPILE);
  SLOPE = originSlope(axCurvePoints(c), &axCurveDisp, &axCurveLoad, c);
}

void TQSLOP(int IPILE, double& SLOPE, [[maybe_unused]] int MODE) {
  const int c = ITRCRV(IPILE);
  SLOPE = originSlope(tqCurvePoints(c), &tqCurveRot, &tqCurveMom, c);
}

namespace {

// Soil movement across both planes and the distributed load of the case.
void pileLoads(Llp3dWork& w, int IPILE, int ip) {
  if (NJ2PT > 0) {
    SMSETUP(IPILE);
    SMNODY(IPILE, w.py.SMY);
    SMNODZ(IPILE, w.py.SMZ);
  }
  if (NDLPT(IPILE) != 0) {
    DLNODY(ip, IPILE, w.ly.W0);
    DLNODZ(ip, IPILE, w.lz.W0);
    w.ly.W = w.ly.W0;
    w.lz.W = w.lz.W0;
  }
}

// Starting moduli: the user curves at zero deflection, the caller's start
// where it holds this pile's, or the subgrade modulus times the depth below
// the ground of every node in the soil.
void startModuli(Llp3dWork& w, int IPILE, int ip, int n, int tip, bool userCurves, bool started,
                 const LlpStart* START, int& ISTAT) {
  if (userCurves) {
    llpSoilModuli(IPILE, ip, true, w.py.defl, w.py, w.Es, tip, ISTAT);  // at zero deflection
  } else if (started) {
    std::copy_n(START->Es.begin(), tip + NODOFF + 1, w.Es.begin());
  } else {
    for (int k = 1; k <= n + 1; ++k) {
      const double x = XNODE(IPILE, k);
      w.Es[k + NODOFF] = x >= XLTOP(1) ? SOILKD(x) * (x - XHEAD(IPILE) - GROUND(IPILE)) : 0.0;
    }
  }
}

// Bending stiffness of both planes: the caller's start where it holds this
// pile's; otherwise looked up, and kept in a start given for it with the
// starting moduli. False when a look-up set ISTAT.
bool startStiffness(Llp3dWork& w, int IPILE, int ip, int n, int tip, bool started, LlpStart* START,
                    int& ISTAT) {
  const auto positions = static_cast<std::size_t>(tip + NODOFF + 1);  // as llpClear
  if (started) {
    std::copy_n(START->Ry.begin(), positions, w.ly.R.begin());
    std::copy_n(START->Rz.begin(), positions, w.lz.R.begin());
    return true;
  }
  if (!llpBendingStiffness(w.ly.R, IPILE, ip, n, &SECEIZ, ISTAT)) return false;
  if (!llpBendingStiffness(w.lz.R, IPILE, ip, n, &SECEIY, ISTAT)) return false;
  if (START != nullptr) {
    std::copy_n(w.ly.R.begin(), positions, START->Ry.begin());
    std::copy_n(w.lz.R.begin(), positions, START->Rz.begin());
    std::copy_n(w.Es.begin(), positions, START->Es.begin());
    START->IPILE = IPILE;
  }
  return true;
}

// Head shears and moments of the solve just closed.
struct HeadForces {
  double VY = 0.0, VZ = 0.0, MY = 0.0, MZ = 0.0;
};

// The head forces of the last solve; head forces that are not finite
// numbers (an infinite soil modulus) fail the solution, after IT solves, as
// a closure would: false.
bool headResponse(Llp3dWork& w, int IPILE, int it, int tip, double h, HeadForces& f) {
  f.VY = llpResponse(w.ly, w.P, w.Es, tip, h);
  f.VZ = llpResponse(w.lz, w.P, w.Es, tip, h);
  f.MY = w.ly.M[LLPHEAD];
  f.MZ = w.lz.M[LLPHEAD];
  if (std::isfinite(f.VY + f.VZ + f.MY + f.MZ)) return true;
  llpNoClosure(IPILE, it);
  return false;
}

void keepMid(LlpMid& mid, const HeadForces& f) {
  mid.VY = f.VY;
  mid.VZ = f.VZ;
  mid.MY = f.MY;
  mid.MZ = f.MZ;
}

// The solves of both planes with the soil moduli iterated until no node has
// moved by TOLPIL since the previous solve (the first solve never closes),
// and on to TOLFINE where that is finer, or up to the last solve allowed;
// MID, when given, keeps the head forces of its own closure on the way. F
// the head forces of the closing solve. False when the solution failed
// (its message and failure code written) or a soil evaluation set ISTAT.
bool closeSolution(Llp3dWork& w, int IPILE, int ip, int tip, double h, double PAX, bool userCurves,
                   double TOLFINE, LlpMid* MID, HeadForces& F, int& ISTAT) {
  int it = 1;
  bool midKept = MID == nullptr;
  int midSolve = 0;  // the solve whose head forces MID keeps
  llpIterationStart(w.iter);
  for (;;) {
    if (!llpSolve(w.ly, w.P, w.Es, tip, h) || !llpSolve(w.lz, w.P, w.Es, tip, h)) {
      llpNoClosure(IPILE, it - 1);
      return false;
    }
    llpCountSolves(IPILE, it);
    if (KMPHI == 1) {
      NLEIY(IPILE, PAX, w.ly.R, w.ly.y);
      NLEIZ(IPILE, PAX, w.lz.R, w.lz.y);
    }
    const double far = llpMixedDistance(w.iter, {&w.ly, &w.lz}, tip, it);
    if (!midKept &&
        llpSolutionClosed({&w.ly, &w.lz}, tip, it, MID->TOL, far) == LlpClosure::Closed) {
      HeadForces m;
      if (!headResponse(w, IPILE, it, tip, h, m)) return false;
      keepMid(*MID, m);
      midKept = true;
      midSolve = it;
    }
    const LlpClosure found = llpSolutionClosed({&w.ly, &w.lz}, tip, it, TOLFINE, far);
    if (found == LlpClosure::Closed) break;
    // Past the last solve allowed, the update alone has not closed: back to
    // where it was seen to stall, to mix from there (mixed, and still not
    // closed, back to its mixed solve nearest the answer; MID kept on the
    // way from there).
    if (++it > MAXITLLP) {
      if (!llpBackToStall(w.iter, {&w.ly, &w.lz}, tip, it)) {
        llpNoClosure(IPILE, MAXITLLP);
        return false;
      }
      if (midSolve > w.iter.stall) midKept = false;
    }

    // New secant moduli at the resultant deflection of each node (of the
    // deflections mixed from the solves so far where they do not close by
    // themselves): the one soil spring of the node resists both planes.
    llpNextPoint(w.iter, {&w.ly, &w.lz}, tip, it - 1, found);
    // A mixed point is the point of the bending stiffness too (as in the
    // plane pile).
    if (KMPHI == 1 && w.iter.mixing) {
      NLEIY(IPILE, PAX, w.ly.R, w.ly.y);
      NLEIZ(IPILE, PAX, w.lz.R, w.lz.y);
    }
    const NodeArray& defl = llpCurveDeflections(w.ly.y, &w.lz.y, w.py, userCurves, tip);
    if (!llpSoilModuli(IPILE, ip, userCurves, defl, w.py, w.Es, tip, ISTAT)) return false;
    if (NJ2PT > 0 && !userCurves) {
      llpMovementLoad(w.ly, w.py.ES, w.py.SMY, tip);
      llpMovementLoad(w.lz, w.py.ES, w.py.SMZ, tip);
    }
  }
  if (!headResponse(w, IPILE, it, tip, h, F)) return false;
  if (!midKept) keepMid(*MID, F);
  return true;
}

}  // namespace

void LLPSOL(int IPILE, double YT, double RTY, double ZT, double RTZ, double PAX, double TAX,
            double& VY, double& VZ, double& MY, double& MZ, int& ISTAT, const Vec6& UHEAD,
            const Mat6& RMAT, const NodeArray& UXNOD, const NodeArray& PXNOD, double TOLFINE,
            LlpMid* MID, LlpStart* START) {
  // A fatal code of this pile's earlier steps (axial force, nodes) ends the
  // call before anything is read.
  int ip = 0, n = 0;
  double h = 0.0;
  if (!llpStart(IPILE, ISTAT, ip, n, h)) return;
  Llp3dWork w;  // only the positions a step reads are set before it
  const int tip = n + LLPHEAD;
  llpCountSolves(IPILE, 0);
  llpClear(w.ly, tip);
  llpClear(w.lz, tip);
  for (NodeArray* a : {&w.Es, &w.P, &w.py.defl, &w.py.ES, &w.py.SMY, &w.py.SMZ, &w.py.FSM, &w.py.p})
    llpClear(*a, tip);

  pileLoads(w, IPILE, ip);
  const bool userCurves = KPYIN == 1 && IPYSET(IPILE) > 0;
  // The caller's start, when it holds this pile's, gives the bending
  // stiffness and the subgrade moduli as they were looked up for it.
  const bool started = START != nullptr && START->IPILE == IPILE;
  startModuli(w, IPILE, ip, n, tip, userCurves, started, START, ISTAT);
  llpAxialForce(w.P, IPILE, PAX, PXNOD, tip);
  if (!startStiffness(w, IPILE, ip, n, tip, started, START, ISTAT)) return;
  if (KPASS != PASS_ITER && !llpSectionArea(IPILE, ip, n, ISTAT)) return;

  // Head rows with the elastic head stiffness; the cap imposes the slopes
  // -RTY and -RTZ.
  if (!llpHeadRows(w.ly, CONNECTY(IPILE), SPy(IPILE), YT, -RTY, h) ||
      !llpHeadRows(w.lz, CONNECTZ(IPILE), SPz(IPILE), ZT, -RTZ, h)) {
    llpNoClosure(IPILE, 0);
    return;
  }

  HeadForces f;
  if (!closeSolution(w, IPILE, ip, tip, h, PAX, userCurves, TOLFINE, MID, f, ISTAT)) return;
  VY = f.VY;
  VZ = f.VZ;
  MY = f.MY;
  MZ = f.MZ;

  if (KPASS == PASS_ITER) return;
  if (KPASS == PASS_STIFF) {
    stiffnessPass(w, IPILE, n, h, PAX, TAX, UHEAD);
  } else {
    const double floc[6] = {PAX, VY, VZ, TAX, -MZ, MY};
    printPass(w, IPILE, ip, n, PAX, floc, UHEAD, RMAT, UXNOD, PXNOD, !userCurves);
  }
}

}  // namespace korva
