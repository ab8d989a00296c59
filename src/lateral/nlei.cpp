#include "lateral/nlei.h"

#include <cmath>

#include "model/curves.h"
#include "model/f32.h"
#include "model/pystate.h"
#include "model/working.h"
#include "soil/sectprop.h"

namespace korva {

namespace {

// A curvature below this is a straight pile (single precision).
const double kFlat = f32(1.0E-15);

// Secant stiffness of level l of set m at curvature phi (>= 0); the node's
// present stiffness ei where the curve cannot give one.
double levelStiffness(int m, int l, double phi, double ei) {
  const int np = MPNPT(m, l);
  if (np < 2) return ei;
  double s;
  if (phi <= MPCURV(m, l, 1) || phi == 0.0) {
    // Straight or within the first point: the secant to the second point.
    s = MPMOM(m, l, 2) / MPCURV(m, l, 2);
  } else {
    int j = 2;
    while (j <= np && phi > MPCURV(m, l, j)) ++j;
    if (j > np) {
      s = MPMOM(m, l, np) / phi;  // past the last point the moment stays
    } else {
      // MPCURV(j - 1) < phi <= MPCURV(j): the interval has length.
      const double c0 = MPCURV(m, l, j - 1), m0 = MPMOM(m, l, j - 1);
      const double mom = m0 + (phi - c0) * (MPMOM(m, l, j) - m0) / (MPCURV(m, l, j) - c0);
      s = mom / phi;
    }
  }
  return s > 0.0 && std::isfinite(s) ? s : ei;
}

void updateStiffness(int ipile, double PAX, NodeArray& EI, const NodeArray& Y,
                     int (*setAt)(int, int, double)) {
  const int ip = IPROP(ipile);
  const int n = NINC(ip);
  const double h = PLENG(ip) / static_cast<double>(n);  // HINC(ip)
  const double h2 = h * h;
  for (int p = 1 + NODOFF; p <= n + 1 + NODOFF; ++p) {
    const int m = setAt(ipile, ip, XNODE(ipile, p - NODOFF));
    if (m < 1 || m > MXCVSET) continue;
    const int L = NMPLEV(m);
    if (L < 1) continue;
    double phi = std::fabs(Y[p + 1] - 2.0 * Y[p] + Y[p - 1]) / h2;
    if (phi < kFlat) phi = 0.0;
    // Level: the first l with MPAXL(l) <= PAX < MPAXL(l + 1); below the
    // first level the first, at or above the last the last.
    int l0 = 0;
    for (int l = 1; l <= L - 1 && l0 == 0; ++l)
      if (MPAXL(m, l) <= PAX && PAX < MPAXL(m, l + 1)) l0 = l;
    if (l0 == 0) l0 = PAX >= MPAXL(m, L) ? L : 1;
    const double ei1 = levelStiffness(m, l0, phi, EI[p]);
    if (l0 < L && PAX > MPAXL(m, 1)) {
      const double ei2 = levelStiffness(m, l0 + 1, phi, EI[p]);
      const double a1 = MPAXL(m, l0), a2 = MPAXL(m, l0 + 1);
      EI[p] = ei2 - (a2 - PAX) * (ei2 - ei1) / (a2 - a1);
    } else {
      EI[p] = ei1;
    }
  }
}

}  // namespace

void NLEIY(int IPILE, double PAX, NodeArray& EI, const NodeArray& Y) {
  updateStiffness(IPILE, PAX, EI, Y, &SECNLEIY);
}

void NLEIZ(int IPILE, double PAX, NodeArray& EI, const NodeArray& Y) {
  updateStiffness(IPILE, PAX, EI, Y, &SECNLEIZ);
}

}  // namespace korva
