#include "cap/cappass.h"

#include <cmath>

#include "cap/capnum.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/working.h"
#include "pile/fvec.h"

namespace korva {

void CAPPASF(Vec6& P, const Vec6& U, int& ISTAT) {
  // A copy: one array may serve for both P and U.
  const Vec6 u = U;
  // Every pile solved at U leaves its soil values for that state; the soil
  // evaluations read the CAPDEFL of the previous call.
  Vec6 scratch;
  FVEC(scratch, u, ISTAT);
  P.fill(0.0);
  const double g = pileMean(REFGROUND);
  const double pB = pileMean(CAPRES);
  // The cap bottom lies at the head of the last pile.
  const double Xb = NPILES >= 1 ? CorX(NPILES) : 0.0;
  const CapPassive c = capPassive(g, pB, XX, Xb, 0.0);
  CAPDEFL = std::sqrt(u[1] * u[1] + u[2] * u[2]);

  const double S = std::fabs(u[1]) + std::fabs(u[2]);
  if (!(S > EPS14F)) return;
  const double ry = std::fabs(u[1]) / S;
  const double rz = 1.0 - ry;
  const double sy = u[1] >= 0.0 ? 1.0 : -1.0;
  const double sz = u[2] >= 0.0 ? 1.0 : -1.0;
  P[1] = -sy * ry * c.H;
  P[2] = -sz * rz * c.H;
  P[4] = -sz * rz * c.M;
  P[5] = sy * ry * c.M;
}

void CAPPASK(Mat6& J, const Vec6& U, int& ISTAT) {
  const double ht = IUNITS == 2 ? f32(2.54E-9) : f32(1.0E-7);
  const double hr = f32(1.0E-11);
  centralDiff6(J, U, ht, hr, [&](Vec6& P, const Vec6& W) { CAPPASF(P, W, ISTAT); });
}

}  // namespace korva
