// The rules that estimate a soil's strain at 50 % stress (E50) and its p-y
// subgrade modulus (k) from strength, friction angle and unit weight where
// the soil data leave them at zero: the tables and the sand's power rule
// that the soil model table names by row (soil/soilmodels.h), and that the
// p-y models read directly. KUNITS 1: C in psi, GAMMA and k in pci;
// KUNITS 2: kPa and kN/m^3; other codes as each routine says. PHI in rad.
// Plain table look-ups: no messages, no status. The defaults that dispatch
// on a soil code stand above the table (soil/defaults.h).
#pragma once

namespace korva {

// E50 by the soft-clay table (the soft clays and silt).
void softClayE50(double C, double& E50, int KUNITS);
// E50 by the stiff-clay table; unit systems other than 1 and 2 keep E50.
void stiffClayE50(double C, double& E50, int KUNITS);
// k of clay by cohesion, KFLAG 1 static, else cyclic; unit systems other
// than 1 and 2 keep K.
void clayK(double C, double& K, int KUNITS, int KFLAG);
// E50 of silt (soft-clay table).
void SILTE50(double C, double& E50, int KUNITS);
// k of silt: clay table by cohesion (KFLAG 1 static, 0 cyclic) plus the
// increment by friction angle and unit weight.
void SILTK(double GAMMA, double C, double PHI, double& K, int KUNITS, int KFLAG);
// k of stiff clay by cohesion (KFLAG 1 static, 0 cyclic).
void STFCK(double C, double& K, int KUNITS, int KFLAG);
// E50 of stiff clay.
void STFCE50(double C, double& E50, int KUNITS);
// k of sand (codes 4 and 8) from the friction angle PHI (rad, capped at 40
// degrees) and the unit weight; 0 for unit codes other than 1 and 2.
double sandSubgradeModulus(double PHI, double GAMMA, int KUNITS);

}  // namespace korva
