#include "axial/estult.h"

namespace korva {

// Placeholder body; the estimates follow.
void ESTULT(int, double, int& KFSEST, double& FSDRV, double& FSDRL, int& KQTEST, double& QTDRV,
            double& QTDRL, int&) {
  KFSEST = KQTEST = 0;
  FSDRV = FSDRL = QTDRV = QTDRL = 0.0;
}

}  // namespace korva
