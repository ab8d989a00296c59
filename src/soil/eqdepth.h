// Multipliers along depth (TABLE J1) and the equivalent depth of the top of a
// layer in layered soil, for the p-y models.
#pragma once

namespace korva {

// p- and y-multipliers PF, YF of pile IPILE at coordinate X from its TABLE J1
// set; ISET receives the set (IRFLSET of the pile), 1.0 outside the set.
void J1MULT(int IPILE, int& ISET, double X, double& PF, double& YF);

// Equivalent depth of the top of layer L (L >= 2) of pile IPILE: the depth in a
// uniform soil of the layer's kind at which the integral of its ultimate
// lateral resistance equals what the layers above offered (sum of ULTACC).
// Stores ZEQ0(L, IPILE); a zero or negative divisor or a non-finite result
// stores 0 (no shift). D diameter, C cohesion, CAVG average cohesion, GAMMA
// average unit weight, PHI friction angle (rad), ALPHAS and BETAS wedge
// angles, K0, KA, KP earth-pressure coefficients, ZN node depth below the
// ground, J of soft clay with user J, ZD[0..9] the z/D abscissae of the sand
// and silt A-factor tables.
void EQDEPTH(int IPILE, int L, int KPROP, double D, double C, double CAVG, double GAMMA, double PHI,
             double ALPHAS, double BETAS, double K0, double KA, double KP, double ZN, double J,
             const double* ZD);

}  // namespace korva
