#include "pile/pileresp.h"

#include "lateral/llpsol.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/working.h"
#include "pile/axhead.h"
#include "pile/node.h"
#include "pile/ptrans.h"

namespace korva {

void PILERESP(int IPILE, Vec6& F, const Vec6& U, int& ISTAT) {
  Mat6 TT, T, R, RT;
  PTRANS(IPILE, TT, T, R, RT);
  // U is read before F is cleared: a caller may hand in one array for both.
  Vec6 UL;
  MATVEC6(UL, RT, U);
  F.fill(0.0);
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
  if (ISTAT == 0)
    LLPSOL(IPILE, UL[1], -UL[5], UL[2], UL[4], pax, tq, vy, vz, my, mz, ISTAT, UL, R, axl, axm);
  if (ISTAT != 0) return;

  // Load on the head in pile axes; the pile pushes back on the cap.
  const Vec6 h{pax, vy, vz, tq, -mz, my};
  Vec6 f;
  for (int k = 0; k < 6; ++k) f[k] = -NOPILE(IPILE) * h[k];
  MATVEC6(F, R, f);
}

void PILESTIF(int IPILE, Mat6& K, const Vec6& U, int& ISTAT) {
  const double h = IUNITS == 2 ? f32(2.54E-9) : f32(1.0E-7);
  const double r = f32(1.0E-11);
  // The unperturbed evaluation first, as the pile's state of this tangent.
  Vec6 f0;
  PILERESP(IPILE, f0, U, ISTAT);
  centralDiff6(K, U, h, r, [&](Vec6& F, const Vec6& W) { PILERESP(IPILE, F, W, ISTAT); });
}

}  // namespace korva
