/*
 * Turns one ultimate unit side transfer into a ten-point t-z curve, and reads transfer back from
 * such curves. Each shape writes point 1 at the origin and fills points 2 to 10 from a hyperbola
 * (driven sand) or from ratio tables, scaled by t_max and by either absolute movements or the
 * diameter. TZBUILD picks the shape from the pile type and soil code. tzValue interpolates one
 * curve in movement, and sideTransfer interpolates between the curves of neighbouring depth
 * points. Callers therefore build the curves once per depth point, then query any depth and
 * movement.
 */
#include "axial/tzshape.h"

#include "model/f32.h"
#include "model/input.h"
#include "model/soil.h"

namespace korva {

namespace {

// Metres per inch, as the method's single-precision factor.
const double kInch = f32(0.0254);

// Fills the curve from movement and transfer ratios, both scaled.
void fillScaled(TzCurve& c, const double (&zr)[NTZPT], double zscale, const double (&tr)[NTZPT],
                double tmax) {
  // The ratio tables are zero-based and the curve is one-based, so table entry i-1 fills point i;
  // each ratio is rounded through f32 before scaling.
  for (int i = 1; i <= NTZPT; ++i) {
    c.z[i] = f32(zr[i - 1]) * zscale;
    c.t[i] = f32(tr[i - 1]) * tmax;
  }
}

}  // namespace

void TZSAND(TzCurve& c, double& TMAX, double PHID) {
  // Movements in inches; initial stiffness k in psf per inch of movement.
  static const double w[NTZPT] = {0.0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 2.5};
  // The replacement is written back through the reference, so the caller's TMAX changes too.
  if (TMAX <= f32(1.0E-15)) TMAX = f32(0.001);
  const double ramp = f32(1333.3);
  double k;
  // k rises linearly between the plateaus: PHID 30 gives 6000 + 1333.3*2 = 8666.6.
  if (PHID <= 28.0)
    k = 6000.0;
  else if (PHID <= 31.0)
    k = 6000.0 + ramp * (PHID - 28.0);
  else if (PHID <= 32.0)
    k = 10000.0;
  else if (PHID <= 34.0)
    k = 10000.0 + ramp * (PHID - 32.0);
  else if (PHID <= 35.0)
    k = 14000.0;
  else if (PHID <= 38.0)
    k = 14000.0 + ramp * (PHID - 35.0);
  else
    k = 18000.0;
  c.t[1] = 0.0;
  c.z[1] = 0.0;
  if (IUNITS == 1) {
    // t_max in psi, k/144 in psi per inch.
    for (int i = 2; i <= NTZPT; ++i) {
      const double wi = f32(w[i - 1]);
      c.z[i] = wi;
      c.t[i] = wi / (wi / TMAX + 144.0 / k);
    }
  } else {
    // t_max in kPa: taken to psf (20.88 psf per kPa) for the stiffness and
    // back, the movements to metres.
    const double psf = f32(20.88);
    // TMAX is scaled to psf for the hyperbola and divided back at the end, so the caller gets its
    // kPa value back up to round-off.
    TMAX = TMAX * psf;
    for (int i = 2; i <= NTZPT; ++i) {
      const double wi = f32(w[i - 1]);
      c.t[i] = wi / (wi / TMAX + 1.0 / k) / psf;
      c.z[i] = kInch * wi;
    }
    TMAX = TMAX / psf;
  }
}

void TZCLAY(TzCurve& c, double TMAX) {
  static const double z[NTZPT] = {0.0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 10.0};
  static const double r[NTZPT] = {0.0, 0.18, 0.38, 0.79, 0.97, 1.00, 0.97, 0.93, 0.93, 0.93};
  fillScaled(c, z, 1.0, r, TMAX);
  // Clay movements are absolute inches, so SI curves convert them to metres; the transfer values
  // need no change.
  if (IUNITS != 1)
    for (int i = 1; i <= NTZPT; ++i) c.z[i] = f32(z[i - 1]) * kInch;
}

void TZNORM(TzCurve& c, double DIAM, double TMAX) {
  static const double zd[NTZPT] = {0.0,  0.0016, 0.0031, 0.0057, 0.008,
                                   0.01, 0.02,   0.03,   0.05,   0.10};
  static const double r[NTZPT] = {0.0, 0.30, 0.50, 0.75, 0.90, 1.00, 0.80, 0.80, 0.80, 0.80};
  fillScaled(c, zd, DIAM, r, TMAX);
}

namespace {
const double kDrilledZ[NTZPT] = {0.0, 0.001, 0.002, 0.003, 0.005, 0.006, 0.008, 0.012, 0.016, 0.10};
}

void TZDSAND(TzCurve& c, double DIAM, double TMAX) {
  static const double r[NTZPT] = {0.0, 0.335, 0.58, 0.72, 0.86, 0.91, 0.95, 0.965, 0.96, 0.95};
  fillScaled(c, kDrilledZ, DIAM, r, TMAX);
}

void TZDCLAY(TzCurve& c, double DIAM, double TMAX) {
  static const double r[NTZPT] = {0.0, 0.51, 0.72, 0.90, 0.925, 0.945, 0.955, 0.925, 0.90, 0.835};
  fillScaled(c, kDrilledZ, DIAM, r, TMAX);
}

bool TZBUILD(TzCurve& c, int IPTYP, int ISOIL, double DIAM, double& TMAX, double PHID) {
  // Sand-type codes are tested first, so for a driven pile they take the hyperbola before the
  // user, subgrade and general clay branches are reached.
  const bool sand = ISOIL == SOIL_SAND || ISOIL == SOIL_SILT || ISOIL == SOIL_API_SAND;
  if (IPTYP == 1) {
    if (sand) {
      TZSAND(c, TMAX, PHID);
      return true;
    }
    if (ISOIL == SOIL_USER || ISOIL == SOIL_ELASTIC_SUBGRADE) {
      TZNORM(c, DIAM, TMAX);
      return true;
    }
    if (ISOIL <= NSOILCODE) {
      TZCLAY(c, TMAX);
      return true;
    }
  } else if (IPTYP == 2) {
    if (sand || (ISOIL == SOIL_USER && PHID > 1.0)) {
      TZDSAND(c, DIAM, TMAX);
      return true;
    }
    if (ISOIL <= NSOILCODE && (ISOIL != SOIL_USER || PHID < 1.0)) {
      TZDCLAY(c, DIAM, TMAX);
      return true;
    }
  }
  // Resets every point, so a failed call leaves no values from an earlier curve.
  c = TzCurve{};
  return false;
}

double tzValue(const TzCurve& c, double u) {
  for (int i = 1; i <= NTZPT; ++i) {
    if (c.z[i] >= u) {
      // A movement at or before point 1 returns t[1], and an exact hit returns its point without
      // dividing.
      if (i == 1 || c.z[i] == u) return c.t[i];
      return c.t[i - 1] + (c.t[i] - c.t[i - 1]) * (u - c.z[i - 1]) / (c.z[i] - c.z[i - 1]);
    }
  }
  return c.t[NTZPT];
}

double sideTransfer(const double* XDEP, const TzCurve* CV, int NP, double d, double u) {
  int j = 1;
  while (j < NP && XDEP[j] < d) ++j;
  if (XDEP[j] == d || j == NP) return tzValue(CV[j], u);
  // Depths above the first point carry no transfer.
  if (j == 1) return 0.0;
  return lerpPts(d, XDEP[j - 1], tzValue(CV[j - 1], u), XDEP[j], tzValue(CV[j], u));
}

}  // namespace korva
