#include "pile/pileresp.h"

#include "lateral/llpsol.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/working.h"
#include "pile/axhead.h"
#include "pile/node.h"
#include "pile/ptrans.h"

namespace korva {

void PILERESP(int IPILE, Vec6& F, const Vec6& U, int& ISTAT, double TOLFINE, PileMid* MID,
              LlpStart* START) {
  Mat6 TT, T, R, RT;
  PTRANS(IPILE, TT, T, R, RT);
  // U is read before F is cleared: a caller may hand in one array for both.
  Vec6 UL;
  MATVEC6(UL, RT, U);
  F.fill(0.0);
  if (MID) MID->F.fill(0.0);
  if (ISTAT != 0) return;

  double pax = 0.0;
  NodeArray axl, axm;
  AXHEAD(IPILE, pax, UL[0], axl, axm, ISTAT);
  pax *= FACTAX(IPILE);
  double tq = 0.0;
  TORHEAD(IPILE, tq, UL);
  // A pinned head in either plane cannot hold the pile against twisting;
  // the torsion record of the warning pass stays.
  if (CONNECTY(IPILE) == 1 || CONNECTZ(IPILE) == 1) tq = 0.0;

  // A code of the axial solution along the pile is fatal: neither the node
  // set-up nor the lateral solution runs over it.
  if (ISTAT == 0) NODE(IPILE, ISTAT);
  // Shears and moments stay 0 when the lateral solution does not close.
  double vy = 0.0, vz = 0.0, my = 0.0, mz = 0.0;
  LlpMid mid;
  if (MID) mid.TOL = MID->TOL;
  if (ISTAT == 0)
    LLPSOL(IPILE, UL[1], -UL[5], UL[2], UL[4], pax, tq, vy, vz, my, mz, ISTAT, UL, R, axl, axm,
           TOLFINE, MID ? &mid : nullptr, START);
  if (ISTAT != 0) return;

  // Load on the head in pile axes; the pile pushes back on the cap.
  auto onCap = [&](Vec6& G, double VY, double VZ, double MY, double MZ) {
    const Vec6 h{pax, VY, VZ, tq, -MZ, MY};
    Vec6 f;
    for (int k = 0; k < 6; ++k) f[k] = -NOPILE(IPILE) * h[k];
    MATVEC6(G, R, f);
  };
  onCap(F, vy, vz, my, mz);
  if (MID) onCap(MID->F, mid.VY, mid.VZ, mid.MY, mid.MZ);
}

double translationStep() { return IUNITS == 2 ? f32(2.54E-9) : f32(1.0E-7); }
double rotationStep() { return f32(1.0E-11); }

void PILESTIF(int IPILE, Mat6& K, const Vec6& U, int& ISTAT, double TOLFINE, double STEPS,
              Mat6* SPREAD) {
  // The unperturbed evaluation first, as the pile's state of this tangent.
  // The thirteen solutions start from the bending stiffness and subgrade
  // moduli the first looks up, which no head movement changes.
  Vec6 f0;
  LlpStart start;
  PILERESP(IPILE, f0, U, ISTAT, TOLFINE, nullptr, &start);
  centralDiff6(
      K, U, translationStep() * STEPS, rotationStep() * STEPS,
      [&](Vec6& F, const Vec6& W) { PILERESP(IPILE, F, W, ISTAT, TOLFINE, nullptr, &start); }, &f0,
      SPREAD);
}

void PILEDIFF(int IPILE, Mat6& K, const Vec6& U, int& ISTAT, double TOLFINE, const Vec6& F0,
              LlpStart* START) {
  Vec6 f, W = U;
  for (int j = 1; j <= 6; ++j) {
    W[j - 1] = U[j - 1] + (j <= 3 ? translationStep() : rotationStep());
    // The step as the sum holds it.
    const double step = W[j - 1] - U[j - 1];
    PILERESP(IPILE, f, W, ISTAT, TOLFINE, nullptr, START);
    W[j - 1] = U[j - 1];
    for (int i = 1; i <= 6; ++i) K[ix6(i, j)] = (f[i - 1] - F0[i - 1]) / step;
  }
}

}  // namespace korva
