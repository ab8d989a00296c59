// Side load-transfer (t-z) curve shapes: one ultimate unit side transfer
// t_max (stress) turns into a curve of ten points of unit transfer t against
// movement z (length), point 1 at the origin. The same shapes serve the
// axial curves and, read as rotation z/R and torque t*R, the torsional ones.
#pragma once

#include "model/interp.h"

namespace korva {

constexpr int NTZPT = 10;  // points of one side curve

// One side curve, one-based: point i at t[i], z[i]; element 0 unused.
struct TzCurve {
  double t[NTZPT + 1] = {};
  double z[NTZPT + 1] = {};
};

// Driven pile in sand: hyperbola t = w / (w/t_max + 1/k), k by the friction
// angle PHID (deg). A t_max not above 1.0E-15 is replaced by 0.001 in TMAX.
void TZSAND(TzCurve& c, double& TMAX, double PHID);
// Driven pile in clay: absolute movements (in; m unless IUNITS = 1).
void TZCLAY(TzCurve& c, double TMAX);
// Driven pile in elastic subgrade or user-curve soil: movements over DIAM,
// residual 0.8 t_max after the peak at z/D = 0.01.
void TZNORM(TzCurve& c, double DIAM, double TMAX);
// Drilled shaft, cohesionless and cohesive side curves: movements over DIAM.
void TZDSAND(TzCurve& c, double DIAM, double TMAX);
void TZDCLAY(TzCurve& c, double DIAM, double TMAX);

// The shape for pile type IPTYP (1 driven, 2 drilled) in soil code ISOIL.
// Where no shape applies (code above 13, a drilled shaft in code 5 with PHID
// exactly 1.0, another pile type) the curve is all zeros: no transfer.
// Returns false then.
bool TZBUILD(TzCurve& c, int IPTYP, int ISOIL, double DIAM, double& TMAX, double PHID);

// Unit transfer of a curve at movement u: linear between the points around
// u, the last t held beyond the last point.
double tzValue(const TzCurve& c, double u);

// Unit transfer at depth d and movement u from the side curves CV[1..NP] of
// the depth points XDEP[1..NP] (same measure as d): the curve of the first
// point at or below d alone when it lies at d or is the last point, 0 above
// the first point, else linear in depth between the curves around d.
double sideTransfer(const double* XDEP, const TzCurve* CV, int NP, double d, double u);

}  // namespace korva
