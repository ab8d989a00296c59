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
// Stores ZEQ0(L, IPILE) by the form of the layer's soil (EqDepthForm below);
// a soil without one, a zero or negative divisor or a non-finite result
// stores 0 (no shift). D diameter, C cohesion, CAVG average cohesion, GAMMA
// average unit weight, PHI friction angle (rad), ALPHAS and BETAS wedge
// angles, K0, KA, KP earth-pressure coefficients, ZN node depth below the
// ground, J of soft clay with user J, ZD[0..9] the z/D abscissae of the sand
// and silt A-factor tables.
void EQDEPTH(int IPILE, int L, int KPROP, double D, double C, double CAVG, double GAMMA, double PHI,
             double ALPHAS, double BETAS, double K0, double KA, double KP, double ZN, double J,
             const double* ZD);

// The arguments of EQDEPTH after L, handed to the form of the layer's soil.
struct EqDepthSoil {
  int IPILE, KPROP;
  double D, C, CAVG, GAMMA, PHI, ALPHAS, BETAS, K0, KA, KP, ZN, J;
  const double* ZD;
};

// Equivalent-depth form of one soil (the soil-model table, soil/soilmodels.h,
// names each code's): zeq, the depth at which the integral of the soil's
// ultimate resistance from the surface reaches S, the sum of ULTACC over the
// layers above. False when a divisor of the method is zero, negative or not
// finite. The soft clays, the stiff clays without free water: closed forms
// of the shallow and deep resistances; the stiff clay with free water (40
// steps) and the sand wedges (50 steps): stepped integrals. Soft clay takes
// J = 0.5 whatever J holds; the soft clay with the user's J takes J.
using EqDepthForm = bool (*)(const EqDepthSoil& s, double S, double& zeq);
bool eqDepthSoftClay(const EqDepthSoil& s, double S, double& zeq);
bool eqDepthSoftClayJ(const EqDepthSoil& s, double S, double& zeq);
bool eqDepthStiffWater(const EqDepthSoil& s, double S, double& zeq);
bool eqDepthStiffClay(const EqDepthSoil& s, double S, double& zeq);  // with and without initial k
bool eqDepthSand(const EqDepthSoil& s, double S, double& zeq);
bool eqDepthSilt(const EqDepthSoil& s, double S, double& zeq);
bool eqDepthApiSand(const EqDepthSoil& s, double S, double& zeq);

}  // namespace korva
