// The passive wedge of the sand criteria, shared by the sand, API sand and
// silt models: the wedge's angles and earth-pressure coefficients, the
// empirical z/D factor tables, and the equivalent depth of a layer that the
// wedge resists (its stepped form, and the step of the model frame that
// calls it). Lengths in in or m, unit weights in pci or kN/m^3, angles in
// radians.
#pragma once

#include "model/f32.h"
#include "soil/eqdepth.h"
#include "soil/pynode.h"

namespace korva {

// z/D abscissae of the A- and B-factor tables of sand and silt.
extern const double SAND_ZD[10];
// Factor tables by z/D (single precision values): A and B, static and cyclic.
extern const double SAND_AS[10];
extern const double SAND_BS[10];
extern const double SAND_AC[10];
extern const double SAND_BC[10];

// Earth-pressure coefficient at rest of the sand wedge.
constexpr double SAND_K0 = f32(0.4);

// Wedge coefficients of a cohesionless wedge with friction angle phi (rad),
// shared with the equivalent depth: alpha, beta, Ka, T = tan^2(beta). pi
// differs by model: the sand models take the program-wide PI (single
// precision as read until TABLE D), the silt model the exact value.
struct Wedge {
  double alpha, beta, ka, t;
};
Wedge wedge(double phi, double pi);

// Equivalent-depth forms of the wedge, stepped over 50 steps: A from the z/D
// tables (sand, silt; SAND_AS[0] or SAND_AC[0] without abscissae) or from the
// API rule; silt adds the cohesive terms.
bool eqDepthSand(const EqDepthSoil& s, double S, double& zeq);
bool eqDepthSilt(const EqDepthSoil& s, double S, double& zeq);
bool eqDepthApiSand(const EqDepthSoil& s, double S, double& zeq);

// Equivalent depth of a node of the API sand and silt models (diameter d,
// cohesion c, unit weight gamma, friction angle phi, wedge w, the model's
// form): EQDEPTH at the layer's first node where still due, then a layer
// below a first layer or second layer that ends above the ground takes the
// depth from the top of layer 1.
double wedgeZeq(const PyLayer& ly, const PyNode& nd, double d, double c, double gamma, double phi,
                const Wedge& w, EqDepthForm form);

}  // namespace korva
