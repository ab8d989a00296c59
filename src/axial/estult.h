// Program estimates of the ultimate unit side friction and unit tip resistance
// at a point of the soil profile where the input gives zero, for driven piles
// and drilled shafts (units of IUNITS: psi or kPa).
#pragma once

namespace korva {

// How the side friction of a soil-model code is estimated: adhesion of a
// cohesive soil (the clays, the liquefied sand, and any code below 1),
// cohesionless (sand), rock, silt (both forms), or not at all (user curves,
// elastic subgrade).
enum class SideRule { Cohesive, Cohesionless, Rock, Silt, None };
SideRule sideRule(int ISOIL);

// ISOIL soil-model code, X coordinate of the point. KFSEST = 1 when the input
// side friction at X is zero and FSDRV (driven) and FSDRL (drilled) hold
// estimates; KQTEST, QTDRV, QTDRL likewise for the tip resistance. A soil
// look-up past the profile leaves its code in ISTAT and returns at once.
void ESTULT(int ISOIL, double X, int& KFSEST, double& FSDRV, double& FSDRL, int& KQTEST,
            double& QTDRV, double& QTDRL, int& ISTAT);

}  // namespace korva
