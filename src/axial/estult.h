// Program estimates of the ultimate unit side friction and unit tip resistance
// at a point of the soil profile where the input gives zero, for driven piles
// and drilled shafts (units of IUNITS: psi or kPa).
#pragma once

namespace korva {

// ISOIL soil-model code, X coordinate of the point. KFSEST = 1 when the input
// side friction at X is zero and FSDRV (driven) and FSDRL (drilled) hold
// estimates; KQTEST, QTDRV, QTDRL likewise for the tip resistance. A soil
// look-up past the profile leaves its code in ISTAT and returns at once.
void ESTULT(int ISOIL, double X, int& KFSEST, double& FSDRV, double& FSDRL, int& KQTEST,
            double& QTDRV, double& QTDRL, int& ISTAT);

}  // namespace korva
