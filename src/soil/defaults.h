// Default soil parameters by soil code, where the soil data leave the strain
// at 50 % stress (E50) or the p-y subgrade modulus (k) at zero: each code's
// rule as the soil model table names it (soil/soilmodels.h), applied by the
// estimate rules below the table (soil/estimates.h). KUNITS 1: C in psi,
// GAMMA and k in pci; KUNITS 2: kPa and kN/m^3. PHI in rad. Plain table
// look-ups: no messages, no status.
#pragma once

namespace korva {

// E50 by the soil code's rule in the soil model table: the soft-clay table
// (1, 7, 13) or the stiff-clay table (2, 3, 10); any other code leaves E50
// unchanged.
void DEFE50T(double C, double& E50, int ISOIL, int KUNITS);
void DEFE50(double C, double& E50, int ISOIL, int KUNITS);
// Echo form: E50 = E50IN when positive (IEST = 0), else the default (IEST = 1).
void DEFE50L(double C, double E50IN, double& E50, int KUNITS, int ISOIL, int& IEST);
// Echo form of k: KS static and KC cyclic estimates where KIN is not positive;
// IEST = 1 when estimated, IEST2 = 1 when KC is a cyclic estimate.
void DEFKL(double C, double PHI, double GAMMA, double KIN, double& KS, double& KC, int KUNITS,
           int ISOIL, int& IEST, int& IEST2);

}  // namespace korva
