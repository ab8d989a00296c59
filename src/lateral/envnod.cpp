#include "lateral/envnod.h"

#include <algorithm>

#include "model/analysis.h"
#include "model/envelope.h"

namespace korva {

void ENVNOD(int IPILE, int NPOS, int KANTYP, double H, const PileBlock& PACK) {
  const int nodes = std::min(NPOS, MXNODE) - NODOFF;
  for (int q = 1; q <= NQUANT; ++q)
    for (int k = 1; k <= nodes; ++k) {
      const int p = k + NODOFF;
      const double v = PACK[packIndex(p, q)];
      foldEnvelope(ENVMIN.ENVPILE(IPILE, p, q), ENVMAX.ENVPILE(IPILE, p, q), v, NENVCAS);
      PNVAL(IPILE, p, q) = v;
    }
}

}  // namespace korva
