#include "pile/axhead.h"

#include <algorithm>
#include <cmath>

#include "axial/axpile.h"
#include "io/pilescope.h"
#include "model/analysis.h"
#include "model/curves.h"
#include "model/f32.h"
#include "model/reset.h"
#include "model/table.h"
#include "model/working.h"
#include "pile/ptrans.h"

namespace korva {

namespace {

// Where a head movement falls on a point curve of strictly ascending
// abscissae: inside (with the interpolated value), past the last point (or
// on a curve of fewer than two points), or before the first.
enum CurveSide { ON_CURVE, PAST_END, BEFORE_START };
struct CurveHit {
  CurveSide side = ON_CURVE;
  double value = 0.0;  // interpolated ordinate; 0 off the curve
  double limit = 0.0;  // the end passed: X(m), X(1), or 0 without a curve
  double reach = 0.0;  // off the curve: max(|X(1)|, |X(m)|), 0 without points
};

using CurvePoint = double (*)(int n, int k);

double curveReach(int ncv, int npt, CurvePoint xAt) {
  return npt < 1 ? 0.0 : std::max(std::fabs(xAt(ncv, 1)), std::fabs(xAt(ncv, npt)));
}

CurveHit lookUpHeadCurve(int ncv, int npt, CurvePoint xAt, CurvePoint yAt, double u) {
  CurveHit h;
  if (npt < 2) {
    h.side = PAST_END;
    h.reach = curveReach(ncv, npt, xAt);
    return h;
  }
  int k = 2;
  while (k <= npt && xAt(ncv, k) < u) ++k;
  if (k > npt) {
    h.side = PAST_END;
    h.limit = xAt(ncv, npt);
    h.reach = curveReach(ncv, npt, xAt);
    return h;
  }
  if (u < xAt(ncv, 1)) {
    h.side = BEFORE_START;
    h.limit = xAt(ncv, 1);
    h.reach = curveReach(ncv, npt, xAt);
    return h;
  }
  const double x0 = xAt(ncv, k - 1), x1 = xAt(ncv, k);
  const double y0 = yAt(ncv, k - 1), y1 = yAt(ncv, k);
  // Two points at one movement (a vertical step of the curve) can only be met
  // at that movement: take the upper point's value there.
  h.value = x1 > x0 ? y0 + (y1 - y0) * (u - x0) / (x1 - x0) : y1;
  return h;
}

// Per pile, one bit per warning kind (1 << kind): the last record of that
// kind gave a movement beyond any use. Each pile writes its own slot from
// its worker; the copy of the records reads them after the loop. Run state:
// a run starts with no record beyond use.
Tab1<unsigned char> BEYOND(PILES);

void resetBeyondUse() {
  for (int p = 1; p <= BEYOND.hi(1); ++p) BEYOND(p) = 0;
}

const ResetHook hook(&resetBeyondUse);

void noteBeyondUse(int kind, int ipile, bool beyond) {
  if (ipile < 1 || ipile > BEYOND.hi(1)) return;
  const auto bit = static_cast<unsigned char>(1U << kind);
  BEYOND(ipile) = static_cast<unsigned char>(beyond ? BEYOND(ipile) | bit : BEYOND(ipile) & ~bit);
}

// Records and counts an apparent failure, in the warning pass only.
void reportBeyondCurve(int kind, int ipile, double u, const CurveHit& h) {
  if (KWRNAX != 1) return;
  const double limit = h.limit;
  noteBeyondUse(kind, ipile,
                kind == PWTORS ? twistBeyondUse(u, h.reach) : movementBeyondUse(u, h.reach));
  pileWarning(kind, ipile, u, limit, 0.0);
  if (kind == PWBEAR)
    ++NFBEAR;
  else if (kind == PWTORS)
    ++NFTORS;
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
  const CurveHit h = lookUpHeadCurve(ncv, npt, axCurveDisp, axCurveLoad, u);
  PAX = h.value;
  if (h.side != ON_CURVE) {
    int kind = h.side == PAST_END ? PWBEAR : PWPULL;
    // A pile whose curve starts at a point that carries no load takes no
    // tension: below that point it lifts off, and loses nothing.
    if (kind == PWPULL && KWRNAX == 1 && npt >= 2 && !axialCurveEnds(IPILE).firstCarries)
      kind = PWLIFT;
    reportBeyondCurve(kind, IPILE, u, h);
    return;
  }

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
  // The head node's force; a head movement below 1.0E-25 is no movement the
  // march can resolve, and its own size stands for the force instead.
  PAX = std::fabs(u) < f32(1.0E-25) ? u : PXNOD[1 + NODOFF];
  for (double& v : PXNOD) v *= FACTAX(IPILE);
}

bool endCarriesLoad(double endLoad, double peakLoad) {
  return std::fabs(endLoad) > kEndLoadNoise * std::fabs(peakLoad);
}

AxialCurveEnds axialCurveEnds(int IPILE) {
  AxialCurveEnds e;
  const int ncv = ILSCRV(IPILE);
  const int npt = axCurvePoints(ncv);
  if (npt < 2) return e;
  double peak = 0.0;
  for (int k = 1; k <= npt; ++k) peak = std::max(peak, std::fabs(axCurveLoad(ncv, k)));
  e.curve = true;
  e.first = axCurveDisp(ncv, 1);
  e.last = axCurveDisp(ncv, npt);
  e.firstCarries = endCarriesLoad(axCurveLoad(ncv, 1), peak);
  e.lastCarries = endCarriesLoad(axCurveLoad(ncv, npt), peak);
  return e;
}

int axialCurveEnd(int IPILE, double UAX) {
  if (UAX == 0.0) return 0;
  const int ncv = ILSCRV(IPILE);
  const int npt = axCurvePoints(ncv);
  const CurveHit h = lookUpHeadCurve(ncv, npt, axCurveDisp, axCurveLoad, UAX);
  if (h.side == ON_CURVE) return 0;
  // An end that carries no load loses none when the pile moves past it: a
  // curve that starts at (0, 0) is a pile that takes no tension, and one
  // that lifts off carries nothing, as on its curve.
  if (npt >= 2) {
    const AxialCurveEnds e = axialCurveEnds(IPILE);
    if (!(h.side == PAST_END ? e.lastCarries : e.firstCarries)) return 0;
  }
  return h.side == PAST_END ? PWBEAR : PWPULL;
}

int axialCurveEnd(int IPILE, const Vec6& UH) {
  Mat6 TT, T, R, RT;
  PTRANS(IPILE, TT, T, R, RT);
  Vec6 UL;
  MATVEC6(UL, RT, UH);
  return axialCurveEnd(IPILE, UL[0]);
}

void TORHEAD(int IPILE, double& TQ, const Vec6& UL) {
  const double t = UL[3];
  const int ncv = ITRCRV(IPILE);
  const CurveHit h = lookUpHeadCurve(ncv, tqCurvePoints(ncv), tqCurveRot, tqCurveMom, t);
  TQ = h.value;
  // Both ends of the torque curve are the one failure kind.
  if (h.side != ON_CURVE) reportBeyondCurve(PWTORS, IPILE, t, h);
}

bool movementBeyondUse(double u, double reach) {
  if (!std::isfinite(u)) return true;
  return reach > 0.0 && std::fabs(u) > kBeyondUse * reach;
}

bool twistBeyondUse(double t, double reach) {
  return movementBeyondUse(t, reach) || std::fabs(t) > kWholeTurn;
}

bool warnedBeyondUse(int IPILE, int kind) {
  if (IPILE < 1 || IPILE > BEYOND.hi(1)) return false;
  return (BEYOND(IPILE) >> kind & 1U) != 0;
}

}  // namespace korva
