// Nonlinear bending stiffness: with moment-curvature sets (TABLE J,
// KMPHI = 1) the lateral pile solvers take the bending stiffness of every
// node as the secant of its section's moment-curvature curve at the node's
// curvature, blended linearly between the curves of the two axial-load
// levels around the pile's axial force.
#pragma once

#include "soil/pyinput.h"

namespace korva {

// Y plane (stiffness E Iz, the section's "SET NLEIy") and Z plane (E Iy, its
// "SET NLEIz") of pile IPILE. PAX axial head force, compression positive, the
// one force of the whole pile; Y the plane's deflections and EI its bending
// stiffness (force x length^2), in the position layout. EI is updated at the
// real nodes only; a node whose section has no set, or whose curve has fewer
// than two points or gives no positive finite secant, keeps its stiffness.
void NLEIY(int IPILE, double PAX, NodeArray& EI, const NodeArray& Y);
void NLEIZ(int IPILE, double PAX, NodeArray& EI, const NodeArray& Y);

}  // namespace korva
