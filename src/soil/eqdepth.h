// Multipliers along depth (TABLE J1) and the equivalent depth of the top of a
// layer in layered soil, for the p-y models.
#pragma once

#include <cmath>

namespace korva {

// p- and y-multipliers PF, YF of pile IPILE at coordinate X from its TABLE J1
// set; ISET receives the set (IRFLSET of the pile), 1.0 outside the set.
void J1MULT(int IPILE, int& ISET, double X, double& PF, double& YF);

// The arguments of EQDEPTH after L, handed to the form of the layer's soil.
struct EqDepthSoil {
  int IPILE, KPROP;
  double D, C, CAVG, GAMMA, PHI, ALPHAS, BETAS, K0, KA, KP, ZN, J;
  const double* ZD;
};

// Equivalent-depth form of one soil, given by the soil's model: zeq, the
// depth at which the integral of the soil's ultimate resistance from the
// surface reaches S, the sum of ULTACC over the layers above. False when a
// divisor of the method is zero, negative or not finite. The clays take
// closed forms of their shallow and deep resistances or a stepped integral
// (eqDepthClosedForm, eqDepthSteppedForm below), the sand wedges a stepped
// integral (soil/wedge.h).
using EqDepthForm = bool (*)(const EqDepthSoil& s, double S, double& zeq);

// Equivalent depth of the top of layer L (L >= 2) of pile IPILE: the depth in a
// uniform soil of the layer's kind at which the integral of its ultimate
// lateral resistance equals what the layers above offered (sum of ULTACC).
// Stores ZEQ0(L, IPILE) by form, the form of the layer's soil, which the
// layer's model hands over; no form, a zero or negative divisor or a
// non-finite result stores 0 (no shift). D diameter, C cohesion, CAVG
// average cohesion, GAMMA average unit weight, PHI friction angle (rad),
// ALPHAS and BETAS wedge angles, K0, KA, KP earth-pressure coefficients, ZN
// node depth below the ground, J of soft clay with user J, ZD[0..9] the z/D
// abscissae of the sand and silt A-factor tables.
void EQDEPTH(EqDepthForm form, int IPILE, int L, int KPROP, double D, double C, double CAVG,
             double GAMMA, double PHI, double ALPHAS, double BETAS, double K0, double KA, double KP,
             double ZN, double J, const double* ZD);

// The pieces of the forms. A divisor of the method that is zero or negative
// (zero strength or unit weight, a degenerate wedge) leaves no equivalent
// depth to find.
inline bool eqDepthUsable(double divisor) { return divisor > 0.0 && std::isfinite(divisor); }
// Closed form: shallow resistance pu(z) = b + 2 a z per unit length (integral
// F(z) = a z^2 + b z) down to the transition depth zr, the constant deep
// resistance pd below it. fzr is F(zr) as the soil defines it, and ratio the
// cyclic reduction of the whole resistance (1 under static loading). Returns
// false when a divisor is unusable.
bool eqDepthClosedForm(double S, double a, double b, double zr, double fzr, double pd, double ratio,
                       double& zeq);
// Stepped form: N steps of dz = zr / N, summing dz times the resistance at
// each step until S is reached, linear between the last two steps; past zr the
// deep resistance pd (which may depend on the last step) carries the rest.
template <class Resistance, class Deep>
bool eqDepthSteppedForm(double S, double zr, int N, Resistance resistance, Deep deep, double& zeq) {
  const double dz = zr / N;
  double sum = 0.0;
  for (int i = 1; i <= N; ++i) {
    const double z = i * dz;
    const double prev = sum;
    sum += dz * resistance(z);
    if (sum > S) {
      if (!eqDepthUsable(sum - prev)) return false;
      zeq = z - dz * (sum - S) / (sum - prev);
      return true;
    }
  }
  const double pd = deep();
  if (!eqDepthUsable(pd)) return false;
  zeq = zr + (S - sum) / pd;
  return true;
}

}  // namespace korva
