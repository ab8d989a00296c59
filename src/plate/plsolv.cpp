/*
 * Scales each global variable's pivot by summing the magnitudes of its diagonal entries over the
 * elements that hold it.
 */
#include "plate/plsolv.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "plate/pldata.h"

namespace korva {

void pivotScales(const Tab3<double>& ESTIF, const Tab2<int>& LNODS, std::vector<double>& S) {
  const PlateControl& c = PLCTL;
  S.assign(static_cast<std::size_t>(std::max(c.NPOIN, 0)) * std::max(c.NDOFN, 0), 0.0);
  for (int e = 1; e <= c.NELEM; ++e)
    for (int k = 1; k <= c.NEVAB; ++k) {
      // With NDOFN 6, k 8 is local node 2, degree 2; the LNODS entry is read as its magnitude.
      const int node = std::abs(LNODS((k - 1) / c.NDOFN + 1, e));
      S[static_cast<std::size_t>(node - 1) * c.NDOFN + (k - 1) % c.NDOFN] +=
          std::fabs(ESTIF(k, k, e));
    }
}

}  // namespace korva
