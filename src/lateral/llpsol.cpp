#include "lateral/llpsol.h"

#include "io/pilescope.h"
#include "io/status.h"

namespace korva {

// Not solved yet: every pile reports a lateral non-closure, so no cap
// solution can take its forces.
void LLPSOL(int IPILE, double YT, double RTY, double ZT, double RTZ, double PAX, double TAX,
            double& VY, double& VZ, double& MY, double& MZ, int& ISTAT, const Vec6& UHEAD,
            const Mat6& RMAT, const NodeArray& UXNOD, const NodeArray& PXNOD) {
  if (ISTAT != 0) return;
  pileFail(KF_NOCLOSE);  // PLACEHOLDER until the three-dimensional solver lands
}

}  // namespace korva
