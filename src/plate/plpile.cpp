#include "plate/plpile.h"

#include "model/algebra.h"
#include "pile/pileresp.h"
#include "plate/pllist.h"
#include "plate/shape.h"

namespace korva {

void PLPILE(const Tab1<double>& ASDIS, const Tab1<int>& ICTSTI, const Tab2<int>& LNODS,
            const Tab2<double>& PCTSTI) {
  const PlateControl& c = PLCTL;
  if (c.KCTSTI <= 0 || c.NCTSTI <= 0) return;
  wrTraceIter(PLRUN.ITER, 0);
  for (int ip = 1; ip <= c.NCTSTI; ++ip) {
    const int e = ICTSTI(ip);
    if (e == 0) continue;
    SHAPEF(PCTSTI(1, ip), PCTSTI(2, ip), c.NNODE);
    double ue[MXEVAB], u[6];
    for (int k = 1; k <= c.NNODE; ++k)
      for (int d = 1; d <= 6; ++d) ue[6 * (k - 1) + d - 1] = ASDIS(6 * (LNODS(k, e) - 1) + d);
    pointValues(ue, u);
    Vec6 U, F;
    capFromPlate(u, U.data());
    wrTraceInt(ip);
    wrTraceVec("DDD  ", u);
    wrTraceVec("DD2  ", U.data());
    int status = 0;
    PILERESP(ip, F, U, status);
  }
}

}  // namespace korva
