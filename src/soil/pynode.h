// The node of a p-y evaluation: the lateral solvers' node arrays, the soil
// layer a model is called for and one node of it. Every soil model, the
// per-case set-up that replays them and the dispatcher work on these.
#pragma once

#include <array>

#include "model/f32.h"
#include "model/sizes.h"

namespace korva {

// A node array of a lateral pile solution, one-based: element p is position
// p, element 0 is unused. Node k of a pile (k = 1 at the head to NINC + 1 at
// the tip) lies in element k + NODOFF (model/sizes.h).
using NodeArray = std::array<double, MXNODE + 1>;

// Depth below which a node counts as at or above the ground surface, and the
// threshold of a stored equivalent depth that is still to be computed.
constexpr double PYGROUNDTOL = f32(1.0E-6);

// One model call: the layer, the pile and the running values of the layer.
struct PyLayer {
  int KPROP = 0, L = 0, IPILE = 0;
  int first = 0, last = 0;  // first and last node of the pile in the layer
  double hstep = 0.0;       // node spacing, from the layer's first two nodes
  int m = 0;                // pile whose PFAC/YFAC apply
  double pfac = 1.0;        // PFAC(m) and YFAC(m), read once per call
  double yfac = 1.0;
  bool unit = true;  // both 1: multiplying and dividing by them is exact
  double acc = 0.0;  // running integral of pu over the layer (ULTACC)
};

// One node of the call.
struct PyNode {
  int k = 0;          // node number
  bool cap = false;   // cap pass
  double X = 0.0;     // node coordinate
  double Z = 0.0;     // depth below the ground surface
  double D = 0.0;     // diameter (the cap width where the cap rules say so)
  bool j1 = false;    // TABLE J1 factors apply (KJ1 = 1 and a set > 0)
  double pj1 = 1.0;   // TABLE J1 p-multiplier
  double yj1 = 1.0;   // TABLE J1 y-multiplier
  double smov = 0.0;  // soil movement at the node, length
};

}  // namespace korva
