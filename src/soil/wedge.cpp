/*
 * Builds the passive wedge of the sand criteria and the equivalent depth that the wedge resists.
 * wedge turns a friction angle into the wedge angles and earth-pressure coefficients. wedgeZeq
 * passes these, with SAND_K0, SAND_ZD and the model's form, to EQDEPTH, then reads the depth back
 * through pyZeq. The three eqDepth forms are wedgeForm with two switches: whether A comes from the
 * z/D tables or the API rule, and whether the cohesive terms are added.
 */
#include "soil/wedge.h"

#include <algorithm>
#include <cmath>

#include "model/input.h"
#include "model/pystate.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/pyframe.h"
#include "soil/soilprop.h"

namespace korva {

// FACZD reads ten entries from each of these tables against these abscissae.
const double SAND_ZD[10] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
const double SAND_AS[10] = {f32(2.83), f32(2.48), f32(2.11), f32(1.76), f32(1.48),
                            f32(1.23), f32(1.06), f32(0.90), f32(0.88), f32(0.88)};
const double SAND_BS[10] = {f32(2.14), f32(1.83), f32(1.54), f32(1.27), f32(1.05),
                            f32(0.86), f32(0.71), f32(0.53), f32(0.50), f32(0.50)};
const double SAND_AC[10] = {f32(0.75), f32(0.93), f32(1.07), f32(1.11), f32(1.03),
                            f32(0.98), f32(0.94), f32(0.90), f32(0.88), f32(0.88)};
const double SAND_BC[10] = {f32(0.53), f32(0.72), f32(0.83), f32(0.86), f32(0.82),
                            f32(0.77), f32(0.70), f32(0.55), f32(0.55), f32(0.55)};

namespace {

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
  if (!eqDepthUsable(c1) || !eqDepthUsable(D)) return false;
  // zr is the depth at which c1·zd² + c2·zd equals c3·zd. For example, c3 − c2 = 6, c1 = 2 and D =
  // 1 give zr = 3.
  const double zr = (c3 - c2) * D / c1;
  auto resistance = [&](double z) {
    double A;
    // Under the API rule, static A falls from 3 by 0.8 per diameter to a floor of 0.9: z/D = 1
    // gives 2.2, and z/D = 3 gives 0.9. Cyclic A is 0.9 throughout. The table path passes
    // REFGROUND + z, so zdFactor's X − REFGROUND gives z back.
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
    // The deep form uses the node depth ZN, not the stepped z.
    double pd = f32(0.88) * s.ZN * c3 * GAMMA * D;
    if (cohesive) pd += 9.0 * C * D;
    return pd;
  };
  return eqDepthSteppedForm(S, zr, 50, resistance, deep, zeq);
}

}  // namespace

Wedge wedge(double phi, double pi) {
  Wedge w;
  w.alpha = phi / 2.0;
  w.beta = pi / 4.0 + phi / 2.0;
  // For example, phi = 30° gives ka = tan²(30°) = 1/3, beta = 60° and t = 3.
  const double ta = std::tan(pi / 4.0 - phi / 2.0);
  w.ka = ta * ta;
  const double tb = std::tan(w.beta);
  w.t = tb * tb;
  return w;
}

double wedgeZeq(const PyLayer& ly, const PyNode& nd, double d, double c, double gamma, double phi,
                const Wedge& w, EqDepthForm form) {
  if (pyNeedEqDepth(ly, nd)) {
    // A node depth below 1e-7 is replaced by the distance from the top of layer 1.
    const double zn = nd.Z < 1.0E-7 ? nd.X - XLTOP(1) : nd.Z;
    EQDEPTH(form, ly.IPILE, ly.L, ly.KPROP, d, c, 0.0, gamma, phi, w.alpha, w.beta, SAND_K0, w.ka,
            w.t, zn, 0.0, SAND_ZD);
  }
  double zeq = pyZeq(ly, nd, false);
  if (ly.L > 1 && (XLBOT(1) < -1.0E-8 || XLBOT(2) < -1.0E-8)) zeq = nd.X - XLTOP(1);
  return zeq;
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
