// Piles past an end of their axial curve in a state of the cap that a load
// stepping refused as no solution (the group's bearing or pull-out
// failure), and the warning that names them.
#pragma once

#include <vector>

namespace korva {

struct AxialFailure {
  double level = 0.0;        // fraction of the load at the state refused last; 0: none
  std::vector<int> bearing;  // piles past the last point of their curve (compression)
  std::vector<int> pullOut;  // piles before its first point (tension)
};

// The stepping stopped short of the full load after it refused the state
// at f.level because piles passed an end of their axial curve, named
// axialCurve as in the pile warnings ("LOAD-SETTLEMENT CURVE" plane,
// "AXIAL LOAD-DISPLACEMENT CURVE" three-dimensional): the load exceeds the
// axial capacity of the group, the piles past the last point (bearing) and
// before the first (pull out), in pile order, and that no load at which a
// pile is past its curve counts as solved (output results and runtime
// files).
void axialCapacityWarning(const char* axialCurve, const AxialFailure& f);

// Whether a load stepping judges its converged states by the piles'
// axial curves: not at the points of a stiffness estimation, whose records take every
// level as the solution reaches it, nor where the case prescribes a
// displacement of the cap at its point (KODE 0 among the n codes).
bool judgesAxialCurves(bool pointMode, const int* KODE, int n);

}  // namespace korva
