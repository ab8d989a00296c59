#include "axial/estult.h"

#include <algorithm>
#include <cmath>

#include "model/f32.h"
#include "model/input.h"
#include "model/soil.h"
#include "soil/soilprop.h"

namespace korva {

namespace {

enum class TipRule { Cohesive, Cohesionless, None };

}  // namespace

SideRule sideRule(int ISOIL) {
  // The clays of codes 1 to 3, and any code below 1.
  if (ISOIL <= SOIL_STIFF_CLAY) return SideRule::Cohesive;
  switch (ISOIL) {
    case SOIL_SAND:
    case SOIL_API_SAND:
      return SideRule::Cohesionless;
    case SOIL_VUGGY_LIMESTONE:
    case SOIL_WEAK_ROCK:
      return SideRule::Rock;
    case SOIL_SILT:
      return SideRule::Silt;
    case SOIL_STIFF_CLAY_K:
    case SOIL_LIQUEFIED_SAND:
    case SOIL_SOFT_CLAY_J:
      return SideRule::Cohesive;
    default:  // user curves, elastic subgrade, codes above NSOILCODE
      return SideRule::None;
  }
}

namespace {

TipRule tipRule(int ISOIL) {
  if (ISOIL <= SOIL_STIFF_CLAY) return TipRule::Cohesive;
  switch (ISOIL) {
    case SOIL_SAND:
    case SOIL_API_SAND:
      return TipRule::Cohesionless;
    case SOIL_USER:
    case SOIL_VUGGY_LIMESTONE:
    case SOIL_WEAK_ROCK:
    case SOIL_STIFF_CLAY_K:
    case SOIL_LIQUEFIED_SAND:
    case SOIL_SOFT_CLAY_J:
      return TipRule::Cohesive;
    default:  // silt, elastic subgrade, codes above NSOILCODE
      return TipRule::None;
  }
}

// Bearing factor Nq of a driven pile in sand by the friction angle in degrees.
double bearingNq(double phiDeg) {
  if (phiDeg <= 20.0) return 8.0;
  if (phiDeg <= 25.0) return 8.0 + (phiDeg - 20.0) * 4.0 / 5.0;
  if (phiDeg <= 30.0) return 12.0 + (phiDeg - 25.0) * 8.0 / 5.0;
  if (phiDeg <= 35.0) return 20.0 + (phiDeg - 30.0) * 20.0 / 5.0;
  if (phiDeg <= 40.0) return 40.0 + (phiDeg - 35.0) * 10.0 / 5.0;
  return 50.0;
}

}  // namespace

void ESTULT(int ISOIL, double X, int& KFSEST, double& FSDRV, double& FSDRL, int& KQTEST,
            double& QTDRV, double& QTDRL, int& ISTAT) {
  KFSEST = 0;
  KQTEST = 0;
  FSDRV = FSDRL = QTDRV = QTDRL = 0.0;

  double z = X - XLTOP(1);  // depth below the top of the profile

  // ---- Side friction ----
  const double fin = SOILFS(X, ISTAT);
  if (ISTAT != 0) return;
  if (fin < f32(1.0E-10)) {
    KFSEST = 1;
    double gamma = SOILGAVG(X, ISTAT);
    if (ISTAT != 0) return;
    double phi = SOILPHI(X, ISTAT);
    if (ISTAT != 0) return;
    // At the very top of the profile the estimates are taken one length unit down.
    if (z < f32(1.0E-10)) z = 1.0;
    const double c = SOILC(X, ISTAT);
    if (ISTAT != 0) return;

    // Adhesion factor from the strength ratio c / sigma'v; soft clays take
    // full adhesion. Without unit weight and strength the ratio is undefined
    // and takes its floor; without unit weight alone it is unbounded.
    const double ratio = c / z / gamma;
    const double psi = std::isnan(ratio) ? f32(1.0E-10) : std::max(f32(1.0E-10), ratio);
    double alpha = psi <= 1.0 ? 0.5 / std::sqrt(psi) : 0.5 / std::pow(psi, f32(0.25));
    if (IUNITS == 1 && alpha < 0.5 && c < f32(3.47)) alpha = 1.0;
    if (IUNITS == 2 && alpha < 0.5 && c < 24.0) alpha = 1.0;

    const SideRule rule = sideRule(ISOIL);
    switch (rule) {
      case SideRule::Cohesive:
        FSDRV = alpha * c;
        break;
      case SideRule::Rock:
        FSDRV = f32(0.1) * c;
        break;
      case SideRule::Cohesionless:
        FSDRV = f32(0.8) * gamma * z * std::tan(phi - f32(0.087));
        break;
      case SideRule::Silt:
        FSDRV = f32(0.8) * gamma * z * std::tan(phi - f32(0.087)) + alpha * c;
        break;
      case SideRule::None:
        FSDRV = fin;
        break;
    }
    switch (rule) {
      case SideRule::Cohesive:
        FSDRL = f32(0.55) * c;
        break;
      case SideRule::Rock:
        FSDRL = f32(0.1) * c;
        break;
      case SideRule::Cohesionless:
      case SideRule::Silt: {
        gamma = SOILGAVG(X, ISTAT);
        if (ISTAT != 0) return;
        SOILPHI(X, ISTAT);  // looked up again for its status only
        if (ISTAT != 0) return;
        // beta method of drilled shafts with the depth in feet.
        double zft = f32(1.0E-7);
        if (IUNITS == 1) zft = std::max(f32(1.0E-7), z / 12.0);
        if (IUNITS == 2) zft = std::max(f32(1.0E-7), z / f32(0.3048));
        const double beta =
            std::max(f32(0.25), std::min(f32(1.2), f32(1.5) - f32(0.135) * std::sqrt(zft)));
        FSDRL = beta * gamma * z;
        if (rule == SideRule::Silt) FSDRL += f32(0.55) * c;
        break;
      }
      case SideRule::None:
        FSDRL = fin;
        break;
    }
  }

  // ---- Tip resistance ----
  const double qin = SOILQT(X, ISTAT);
  if (ISTAT != 0 || qin >= f32(1.0E-10)) return;
  const double c = SOILC(X, ISTAT);
  if (ISTAT != 0) return;
  double phi = SOILPHI(X, ISTAT);
  if (ISTAT != 0) return;

  TipRule rule = tipRule(ISOIL);
  // A point with strength and no friction bears as a clay whatever its code.
  if (c > f32(0.1) && phi < f32(1.0E-4)) rule = TipRule::Cohesive;
  switch (rule) {
    case TipRule::Cohesive:
      QTDRV = QTDRL = 9.0 * c;
      KQTEST = 1;
      break;
    case TipRule::Cohesionless: {
      phi = SOILPHI(X, ISTAT);
      if (ISTAT != 0) return;
      const double phiDeg = f32(57.296) * phi;
      const double Nq = bearingNq(phiDeg);
      const double gamma = SOILGAVG(X, ISTAT);
      if (ISTAT != 0) return;
      QTDRV = Nq * gamma * z;
      if (phi < f32(0.5236))
        QTDRL = f32(0.1);
      else if (phi < f32(0.628))
        QTDRL = IUNITS == 1 ? f32(222.2) : IUNITS == 2 ? 1530.0 : QTDRV;
      else
        QTDRL = IUNITS == 1 ? f32(555.56) : IUNITS == 2 ? 3830.0 : QTDRV;
      KQTEST = 1;
      break;
    }
    case TipRule::None:
      break;
  }
}

}  // namespace korva
