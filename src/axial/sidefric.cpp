#include "axial/sidefric.h"

#include <algorithm>
#include <cmath>

#include "axial/axtransfer.h"
#include "io/fmt.h"
#include "io/pilescope.h"
#include "io/status.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/run.h"
#include "model/soil.h"
#include "soil/soilprop.h"

namespace korva {

namespace {

// Codes whose side friction is the adhesion alpha x c of a cohesive soil
// (with every code below 1).
bool cohesiveSide(int k) {
  return k <= SOIL_STIFF_CLAY || k == SOIL_STIFF_CLAY_K || k == SOIL_LIQUEFIED_SAND ||
         k == SOIL_SOFT_CLAY_J;
}
bool rockSide(int k) { return k == SOIL_VUGGY_LIMESTONE || k == SOIL_WEAK_ROCK; }
bool sandSide(int k) { return k == SOIL_SAND || k == SOIL_API_SAND; }

void zeroWeightWarning(double X) {
  axialWarning("THE UNIT WEIGHT IS ZERO WHERE THE SIDE FRICTION IS ESTIMATED, X =" +
               fE(X, 12, 4, 1));
}

}  // namespace

double SIDEFS(int IPTYP, int ISOIL, double X, double ZOVER, double ZBETA, bool FORCED, int& ISTAT) {
  const double fin = SOILFS(X, ISTAT);
  if (ISTAT != 0 || fin >= f32(1.0E-10)) return fin;
  const double tanShift = f32(0.087);
  if (IPTYP == 1) {
    const double gam = SOILGAVG(X, ISTAT);
    if (ISTAT != 0) return fin;
    const double phi = SOILPHI(X, ISTAT);
    if (ISTAT != 0) return fin;
    const double z = ZOVER < f32(1.0E-10) ? 1.0 : ZOVER;
    const double c = SOILC(X, ISTAT);
    if (ISTAT != 0) return fin;
    const bool adhesion = cohesiveSide(ISOIL) || ISOIL == SOIL_SILT;
    if (adhesion && c > 0.0 && !(gam > 0.0)) {
      // c / z / gamma would make the adhesion factor meaningless.
      if (!FORCED) {
        zeroWeightWarning(X);
        ISTAT = ST_TZGAMMA;
      }
      return fin;
    }
    const double psi = std::max(f32(1.0E-10), c / z / gam);
    double alpha = psi <= 1.0 ? 0.5 * std::pow(psi, -0.5) : 0.5 * std::pow(psi, -0.25);
    if (IUNITS == 1 && alpha < 0.5 && c < f32(3.47)) alpha = 1.0;
    if (IUNITS == 2 && alpha < 0.5 && c < 24.0) alpha = 1.0;
    if (cohesiveSide(ISOIL)) return alpha * c;
    if (rockSide(ISOIL)) return f32(0.1) * c;
    if (sandSide(ISOIL)) return f32(0.8) * gam * z * std::tan(phi - tanShift);
    if (ISOIL == SOIL_SILT) return f32(0.8) * gam * z * std::tan(phi - tanShift) + alpha * c;
    return fin;
  }
  if (IPTYP == 2) {
    // The strength look-up has no check of its own: a failure there is caught
    // by the next check of the point.
    const double c = SOILC(X, ISTAT);
    double gam = 0.0;
    if (sandSide(ISOIL) || ISOIL == SOIL_SILT) {
      gam = SOILGAVG(X, ISTAT);
      if (ISTAT != 0) return fin;
      SOILPHI(X, ISTAT);
      if (ISTAT != 0) return fin;
    }
    double zft = 1.0E-7;
    if (IUNITS == 1) zft = std::max(f32(1.0E-7), ZBETA / 12.0);
    if (IUNITS == 2) zft = std::max(f32(1.0E-7), ZBETA / f32(0.3048));
    const double beta =
        std::max(f32(0.25), std::min(f32(1.2), f32(1.5) - f32(0.135) * std::sqrt(zft)));
    if (cohesiveSide(ISOIL)) return f32(0.55) * c;
    if (rockSide(ISOIL)) return f32(0.1) * c;
    if (sandSide(ISOIL)) return gam * ZOVER * beta;
    if (ISOIL == SOIL_SILT) return f32(0.55) * c + gam * ZOVER * beta;
    return fin;
  }
  return fin;
}

}  // namespace korva
