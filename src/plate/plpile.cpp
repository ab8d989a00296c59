/*
 * Hands the plate displacements at each pile head to the pile response. PLPILE interpolates each
 * located pile's six values from its element's nodal displacements, converts them with
 * capFromPlate, and calls PILERESP for every pile in parallel through PILELOOP, with the trace
 * records kept per pile. PLPILEPAST does the same interpolation on the total displacement without
 * threads, and collects the piles that have gone past their axial curve.
 */
#include "plate/plpile.h"

#include <string>

#include "io/channels.h"
#include "io/fmt.h"
#include "io/pileloop.h"
#include "io/pilescope.h"
#include "model/algebra.h"
#include "model/run.h"
#include "model/working.h"
#include "pile/pileresp.h"
#include "plate/pllist.h"
#include "plate/plstif.h"
#include "plate/shape.h"

namespace korva {

void PLPILE(const Tab1<double>& ASDIS, const Tab1<int>& ICTSTI, const Tab2<int>& LNODS,
            const Tab2<double>& PCTSTI) {
  const PlateControl& c = PLCTL;
  // Without concentrated stiffness, nothing is written, not even the iteration record.
  if (c.KCTSTI <= 0 || c.NCTSTI <= 0) return;
  wrTraceIter(PLRUN.ITER, 0);
  // The piles as the iterations solved them.
  const double closure = platePileClosure(ASDIS, nullptr).force;
  // The piles side by side through the one pile loop; each keeps its trace
  // records and messages in its pile scope, written in pile order after it.
  int loop = 0;
  PILELOOP(
      c.NCTSTI, loop, TPAR,
      [&](int ip, int&) {
        const int e = ICTSTI(ip);
        // A pile its locator put in no element (element 0) is skipped.
        if (e == 0) return;
        double N[MXPLNN], dN[2 * MXPLNN], ue[MXEVAB], u[6];
        shapeAt(PCTSTI(1, ip), PCTSTI(2, ip), c.NNODE, N, dN);
        for (int k = 1; k <= c.NNODE; ++k)
          for (int d = 1; d <= 6; ++d) ue[6 * (k - 1) + d - 1] = ASDIS(6 * (LNODS(k, e) - 1) + d);
        pointValues(N, ue, u);
        Vec6 U, F;
        capFromPlate(u, U.data());
        pileLine(IUPDBG, ldInt(ip));
        std::string t;
        appendTraceVec(t, "DDD  ", u);
        pileLine(IUPDBG, t);
        t.clear();
        appendTraceVec(t, "DD2  ", U.data());
        pileLine(IUPDBG, t);
        int status = 0;
        // The status set by PILERESP is not read here.
        PILERESP(ip, F, U, status, closure);
      },
      [](int, int) {});
}

bool PLPILEPAST(const Tab1<double>& ASDIS, const Tab1<double>& TSDIS, const Tab1<int>& ICTSTI,
                const Tab2<int>& LNODS, const Tab2<double>& PCTSTI, AxialFailure& f) {
  const PlateControl& c = PLCTL;
  f.bearing.clear();
  f.pullOut.clear();
  if (c.KCTSTI <= 0) return false;
  for (int ip = 1; ip <= c.NCTSTI; ++ip) {
    const int e = ICTSTI(ip);
    if (e == 0) continue;
    double N[MXPLNN], dN[2 * MXPLNN], ue[MXEVAB], u[6];
    shapeAt(PCTSTI(1, ip), PCTSTI(2, ip), c.NNODE, N, dN);
    for (int k = 1; k <= c.NNODE; ++k)
      for (int d = 1; d <= 6; ++d) {
        const int g = 6 * (LNODS(k, e) - 1) + d;
        // Adds the two vectors at each global dof before interpolating the point value.
        ue[6 * (k - 1) + d - 1] = ASDIS(g) + TSDIS(g);
      }
    pointValues(N, ue, u);
    Vec6 U;
    capFromPlate(u, U.data());
    notePastAxialCurve(ip, U, f);
  }
  // True when at least one pile is listed under bearing or pull-out.
  return !f.bearing.empty() || !f.pullOut.empty();
}

}  // namespace korva
