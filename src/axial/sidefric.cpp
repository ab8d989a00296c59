/*
 * Returns the ultimate unit side friction at a point. It gives the input value from SOILFS when
 * that is at least 1.0E-10 or its look-up failed, else an estimate by soil rule and pile type.
 * Driven piles use an alpha factor on strength for clay and silt and a term in unit weight,
 * overburden depth and friction angle for sand and silt. Drilled shafts use 0.55 times strength
 * and a depth-dependent beta. Rock takes 0.1 times the strength under both.
 */
#include "axial/sidefric.h"

#include <algorithm>
#include <cmath>

#include "axial/axtransfer.h"
#include "axial/estult.h"
#include "io/fmt.h"
#include "io/pilescope.h"
#include "io/status.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/run.h"
#include "soil/soilprop.h"

namespace korva {

namespace {

void zeroWeightWarning(double X) {
  axialWarning("THE UNIT WEIGHT IS ZERO WHERE THE SIDE FRICTION IS ESTIMATED, X =" +
               fE(X, 12, 4, 1));
}

}  // namespace

double SIDEFS(int IPTYP, int ISOIL, double X, double ZOVER, double ZBETA, bool FORCED, int& ISTAT) {
  const double fin = SOILFS(X, ISTAT);
  if (ISTAT != 0 || fin >= f32(1.0E-10)) return fin;
  const double tanShift = f32(0.087);
  const SideRule rule = sideRule(ISOIL);
  if (IPTYP == 1) {
    const double gam = SOILGAVG(X, ISTAT);
    if (ISTAT != 0) return fin;
    const double phi = SOILPHI(X, ISTAT);
    if (ISTAT != 0) return fin;
    const double z = ZOVER < f32(1.0E-10) ? 1.0 : ZOVER;
    const double c = SOILC(X, ISTAT);
    if (ISTAT != 0) return fin;
    const bool adhesion = rule == SideRule::Cohesive || rule == SideRule::Silt;
    if (adhesion && c > 0.0 && !(gam > 0.0)) {
      // c / z / gamma would make the adhesion factor meaningless.
      if (!FORCED) {
        zeroWeightWarning(X);
        ISTAT = ST_TZGAMMA;
      }
      return fin;
    }
    // psi is strength over unit weight times depth. alpha is 0.5/sqrt(psi) up to psi 1 and
    // 0.5*psi^-0.25 above it: psi 0.25 gives 1.0, and psi 16 gives 0.25. The floor keeps psi
    // positive when c is zero.
    const double psi = std::max(f32(1.0E-10), c / z / gam);
    double alpha = psi <= 1.0 ? 0.5 * std::pow(psi, -0.5) : 0.5 * std::pow(psi, -0.25);
    if (IUNITS == 1 && alpha < 0.5 && c < f32(3.47)) alpha = 1.0;
    if (IUNITS == 2 && alpha < 0.5 && c < 24.0) alpha = 1.0;
    if (rule == SideRule::Cohesive) return alpha * c;
    if (rule == SideRule::Rock) return f32(0.1) * c;
    if (rule == SideRule::Cohesionless) return f32(0.8) * gam * z * std::tan(phi - tanShift);
    if (rule == SideRule::Silt) return f32(0.8) * gam * z * std::tan(phi - tanShift) + alpha * c;
    return fin;
  }
  if (IPTYP == 2) {
    // The strength look-up has no check of its own: a failure there is caught
    // by the next check of the point.
    const double c = SOILC(X, ISTAT);
    double gam = 0.0;
    // The cohesive and rock rules never read the unit weight, so gam stays 0 for them.
    if (rule == SideRule::Cohesionless || rule == SideRule::Silt) {
      gam = SOILGAVG(X, ISTAT);
      if (ISTAT != 0) return fin;
      SOILPHI(X, ISTAT);
      if (ISTAT != 0) return fin;
    }
    double zft = 1.0E-7;
    if (IUNITS == 1) zft = std::max(f32(1.0E-7), ZBETA / 12.0);
    if (IUNITS == 2) zft = std::max(f32(1.0E-7), ZBETA / f32(0.3048));
    // beta = 1.5 - 0.135*sqrt(depth in ft), held between 0.25 and 1.2: 4 ft gives 1.2 (1.23
    // clipped), 25 ft gives 0.825, and 100 ft gives 0.25.
    const double beta =
        std::max(f32(0.25), std::min(f32(1.2), f32(1.5) - f32(0.135) * std::sqrt(zft)));
    if (rule == SideRule::Cohesive) return f32(0.55) * c;
    if (rule == SideRule::Rock) return f32(0.1) * c;
    if (rule == SideRule::Cohesionless) return gam * ZOVER * beta;
    if (rule == SideRule::Silt) return f32(0.55) * c + gam * ZOVER * beta;
    return fin;
  }
  // Other pile types keep the input value.
  return fin;
}

}  // namespace korva
