#include "foundation/axhead.h"

#include "axial/axpile.h"
#include "io/pilescope.h"
#include "model/analysis.h"
#include "model/curves.h"
#include "model/working.h"

namespace korva {

namespace {

void reportBeyondCurve(int kind, int ipile, double u, double limit) {
  if (KWRNAX != 1) return;
  pileWarning(kind, ipile, u, limit, 0.0);
  if (kind == PWBEAR)
    ++NFBEAR;
  else
    ++NFPULL;
}

}  // namespace

void AXHEAD(int IPILE, double& PAX, double UAX, NodeArray& UXNOD, NodeArray& PXNOD, int& ISTAT) {
  UXNOD.fill(0.0);
  PXNOD.fill(0.0);
  const double u = UAX;
  if (u == 0.0) {
    PAX = 0.0;
    return;
  }
  const int ncv = ILSCRV(IPILE);
  const int npt = axCurvePoints(ncv);
  if (npt < 2) {
    PAX = 0.0;
    reportBeyondCurve(PWBEAR, IPILE, u, 0.0);
    return;
  }
  int k = 2;
  while (k <= npt && axCurveDisp(ncv, k) < u) ++k;
  if (k > npt) {
    PAX = 0.0;
    reportBeyondCurve(PWBEAR, IPILE, u, axCurveDisp(ncv, npt));
    return;
  }
  if (u < axCurveDisp(ncv, 1)) {
    PAX = 0.0;
    reportBeyondCurve(PWPULL, IPILE, u, axCurveDisp(ncv, 1));
    return;
  }
  const double x0 = axCurveDisp(ncv, k - 1), x1 = axCurveDisp(ncv, k);
  const double y0 = axCurveLoad(ncv, k - 1), y1 = axCurveLoad(ncv, k);
  // Two points at one movement (a vertical step of the curve) can only be met
  // at that movement: take the upper point's force there.
  PAX = x1 > x0 ? y0 + (y1 - y0) * (u - x0) / (x1 - x0) : y1;

  if (KAXVAR != 1 || ncv > 0) return;
  // Variation of the axial load along a pile with a generated curve: the
  // pile is solved along its length with its own t-z and q-w curves, and the
  // head force of that solution replaces the curve value.
  const int p = IPROP(IPILE);
  AxialWork w;
  TZSIDE(IPILE, p, u, ISTAT, w);
  if (ISTAT != 0) return;
  QWTIP(IPILE, p, u, ISTAT, w);
  if (ISTAT != 0) return;
  AXPILE(IPILE, p, u, ISTAT, npt, UXNOD, PXNOD, w);
  PAX = PXNOD[1 + NODOFF];  // the head node
  for (double& v : PXNOD) v *= FACTAX(IPILE);
}

}  // namespace korva
