#include "soil/eqdepth.h"

#include <algorithm>
#include <cmath>

#include "model/f32.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/sizes.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/py_sand.h"
#include "soil/py_softclay.h"
#include "soil/soilmodels.h"
#include "soil/soilprop.h"

namespace korva {

namespace {

// A divisor of the method that is zero or negative (zero strength or unit
// weight, a degenerate wedge) leaves no equivalent depth to find.
bool usable(double divisor) { return divisor > 0.0 && std::isfinite(divisor); }

// Closed form: shallow resistance pu(z) = b + 2 a z per unit length (integral
// F(z) = a z^2 + b z) down to the transition depth zr, the constant deep
// resistance pd below it. fzr is F(zr) as the soil defines it, and ratio the
// cyclic reduction of the whole resistance (1 under static loading). Returns
// false when a divisor is unusable.
bool closedForm(double S, double a, double b, double zr, double fzr, double pd, double ratio,
                double& zeq) {
  if (!usable(a)) return false;
  if (S > ratio * fzr) {
    if (!usable(ratio * pd)) return false;
    zeq = zr + (S - ratio * fzr) / (ratio * pd);
  } else {
    zeq = (std::sqrt(b * b + 4.0 * a * S / ratio) - b) / (2.0 * a);
  }
  return true;
}

// Stepped form: N steps of dz = zr / N, summing dz times the resistance at
// each step until S is reached, linear between the last two steps; past zr the
// deep resistance pd (which may depend on the last step) carries the rest.
template <class Resistance, class Deep>
bool steppedForm(double S, double zr, int N, Resistance resistance, Deep deep, double& zeq) {
  const double dz = zr / N;
  double sum = 0.0;
  for (int i = 1; i <= N; ++i) {
    const double z = i * dz;
    const double prev = sum;
    sum += dz * resistance(z);
    if (sum > S) {
      if (!usable(sum - prev)) return false;
      zeq = z - dz * (sum - S) / (sum - prev);
      return true;
    }
  }
  const double pd = deep();
  if (!usable(pd)) return false;
  zeq = zr + (S - sum) / pd;
  return true;
}

}  // namespace

void J1MULT(int IPILE, int& ISET, double X, double& PF, double& YF) {
  ISET = IRFLSET(IPILE);
  PF = 1.0;
  YF = 1.0;
  if (ISET < 1 || ISET > MXJ1SET) return;
  const int n = std::min(NJ1PT(ISET), MXJ1PT);
  if (n < 1) return;
  if (X < J1DEP(ISET, 1) || X > J1DEP(ISET, n)) return;
  if (X == J1DEP(ISET, 1)) {
    PF = J1PFAC(ISET, 1);
    YF = J1YFAC(ISET, 1);
    return;
  }
  if (X == J1DEP(ISET, n)) {
    PF = J1PFAC(ISET, n);
    YF = J1YFAC(ISET, n);
    return;
  }
  for (int i = 2; i <= n; ++i) {
    if (X <= J1DEP(ISET, i)) {
      const double t = (X - J1DEP(ISET, i - 1)) / (J1DEP(ISET, i) - J1DEP(ISET, i - 1));
      PF = J1PFAC(ISET, i - 1) + t * (J1PFAC(ISET, i) - J1PFAC(ISET, i - 1));
      YF = J1YFAC(ISET, i - 1) + t * (J1YFAC(ISET, i) - J1YFAC(ISET, i - 1));
      return;
    }
  }
}

void EQDEPTH(int IPILE, int L, int KPROP, double D, double C, double CAVG, double GAMMA, double PHI,
             double ALPHAS, double BETAS, double K0, double KA, double KP, double ZN, double J,
             const double* ZD) {
  if (L < 1 || L > MXSLAY || IPILE < 1 || IPILE > ZEQ0.hi(2)) return;
  double S = 0.0;
  for (int l = 1; l <= L - 1; ++l) S += ULTACC(l, IPILE);
  const EqDepthSoil soil{IPILE, KPROP, D,  C,  CAVG, GAMMA, PHI, ALPHAS,
                         BETAS, K0,    KA, KP, ZN,   J,     ZD};
  const EqDepthForm form = soilModel(KSOIL(L)).eqDepth;
  double zeq = 0.0;
  const bool ok = form != nullptr && form(soil, S, zeq);
  ZEQ0(L, IPILE) = ok && std::isfinite(zeq) ? zeq : 0.0;
}

bool eqDepthStiffWater(const EqDepthSoil& s, double S, double& zeq) {
  // The A factors vary with z/D, so the integral is stepped.
  const double D = s.D, C = s.C, CAVG = s.CAVG;
  const double den = s.GAMMA * D + f32(2.83) * CAVG;
  if (!usable(den)) return false;
  const double zr = (11.0 * C - 2.0 * CAVG) * D / den;
  double F = 0.0;
  auto resistance = [&](double z) {
    const double X = REFGROUND(s.IPILE) + z;
    const double AS = ASZD(s.IPILE, s.KPROP, X);
    const double AC = ACZD(s.IPILE, s.KPROP, X);
    if (KSTATIC == 1)
      F = f32(1.225) * std::sqrt(AS) - f32(0.411) - f32(0.75) * AS;
    else if (KSTATIC == 0)
      F = f32(0.936) * AC - f32(0.418) * AS;
    return F * (den * z + 2.0 * CAVG * D);
  };
  return steppedForm(
      S, zr, 40, resistance, [&] { return 11.0 * C * F * D; }, zeq);
}

bool eqDepthStiffClay(const EqDepthSoil& s, double S, double& zeq) {
  const double D = s.D, C = s.C;
  const double den = 0.5 * C + s.GAMMA * D;
  if (!usable(den)) return false;
  const double zr = (9.0 * C - 3.0 * s.CAVG) * D / den;
  const double a = 0.25 * C + 0.5 * s.GAMMA * D, b = 3.0 * C * D;
  return closedForm(S, a, b, zr, a * zr * zr + b * zr, 9.0 * C * D, 1.0, zeq);
}

namespace {

// Soft clay with the empirical J: the user's (code 13) or 0.5. The
// integral to the transition depth takes J D GAMMA where the quadratic
// takes 0.5 GAMMA D; the two agree for J = 0.5.
bool softClayForm(const EqDepthSoil& s, double S, double J, double& zeq) {
  const double D = s.D, C = s.C, GAMMA = s.GAMMA;
  const double den = J * C + GAMMA * D;
  if (!usable(den)) return false;
  const double zr = 6.0 * C * D / den;
  const double a = 0.25 * C + 0.5 * GAMMA * D, b = 3.0 * C * D;
  const double fzr = (J * D * GAMMA + 0.25 * C) * zr * zr + b * zr;
  return closedForm(S, a, b, zr, fzr, 9.0 * C * D, KSTATIC == 1 ? 1.0 : SOFT_CYCLIC, zeq);
}

// The sand wedge, stepped: A from the z/D tables (sand, silt) or from the
// API rule (apiFactor); silt (cohesive) adds the cohesive terms.
bool wedgeForm(const EqDepthSoil& s, double S, bool apiFactor, bool cohesive, double& zeq) {
  const double D = s.D, C = s.C, GAMMA = s.GAMMA, KP = s.KP, K0 = s.K0;
  const bool isStatic = KSTATIC == 1;
  const double tb = std::tan(s.BETAS), ta = std::tan(s.ALPHAS), tp = std::tan(s.PHI);
  const double c1 =
      tb * (KP * ta + K0 * (std::sin(s.BETAS) * (1.0 + 1.0 / std::cos(s.ALPHAS)) * tp - ta));
  const double c2 = KP - s.KA;
  const double c3 = KP * KP * (KP + K0 * tp) - s.KA;
  if (!usable(c1) || !usable(D)) return false;
  const double zr = (c3 - c2) * D / c1;
  auto resistance = [&](double z) {
    double A;
    if (apiFactor)
      A = isStatic ? std::max(f32(0.9), 3.0 - f32(0.8) * z / D) : f32(0.9);
    else if (s.ZD == nullptr)
      A = isStatic ? SAND_AS[0] : SAND_AC[0];
    else
      A = FACZD(s.IPILE, s.KPROP, REFGROUND(s.IPILE) + z, isStatic ? SAND_AS : SAND_AC, s.ZD);
    const double zd = z / D;
    double p = A * GAMMA * D * D * (c1 * zd * zd + c2 * zd);
    if (cohesive) p += (3.0 * D + 0.5 * z) * C + GAMMA * D * z;
    return p;
  };
  auto deep = [&] {
    double pd = f32(0.88) * s.ZN * c3 * GAMMA * D;
    if (cohesive) pd += 9.0 * C * D;
    return pd;
  };
  return steppedForm(S, zr, 50, resistance, deep, zeq);
}

}  // namespace

bool eqDepthSoftClay(const EqDepthSoil& s, double S, double& zeq) {
  return softClayForm(s, S, 0.5, zeq);
}

bool eqDepthSoftClayJ(const EqDepthSoil& s, double S, double& zeq) {
  return softClayForm(s, S, s.J, zeq);
}

bool eqDepthSand(const EqDepthSoil& s, double S, double& zeq) {
  return wedgeForm(s, S, false, false, zeq);
}

bool eqDepthSilt(const EqDepthSoil& s, double S, double& zeq) {
  return wedgeForm(s, S, false, true, zeq);
}

bool eqDepthApiSand(const EqDepthSoil& s, double S, double& zeq) {
  return wedgeForm(s, S, true, false, zeq);
}

}  // namespace korva
