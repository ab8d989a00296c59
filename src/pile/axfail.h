// Piles past an end of their axial curve in a state of the cap that a load
// stepping refused as no solution (the group's bearing or pull-out
// failure), and the warning that names them.
#pragma once

#include <vector>

#include "model/algebra.h"

namespace korva {

struct AxialFailure {
  double level = 0.0;        // fraction of the load at the state refused last; 0: none
  bool converged = true;     // the state converged (false: the last iterate of a step that did not)
  std::vector<int> bearing;  // piles past the last point of their curve (compression)
  std::vector<int> pullOut;  // piles before its first point (tension)
};

// The piles of a rigid cap displaced by U (n components at the origin: 3
// plane, 6 three-dimensional) whose axial head movement lies beyond an end
// of their axial curve where they lose that end's load (axialCurveEnd,
// pile/axhead.h), in pile order, into failure (its level left as it is).
// A row whose axial load factor is 0 carries no axial force whatever its
// curve says: its curve is no capacity of the group, and it is not judged.
// True when there is any.
bool pilesPastAxialCurve(const double* U, int n, AxialFailure& failure);

// The judgement of a step that did not converge, made from the state it
// started from and never from its iterates: U0 the last converged cap
// displacement, DU1 the step's first Newton correction from it (the cap's
// response to the load the step added, by the tangent of that state; n
// components each, as above). Each judged pile on its curve at U0 heads for
// the end its axial movement under DU1 points to; t, the fraction of DU1
// that takes it there, says how near the step drives it. The piles heading
// for ends that carry load are judged; where none does (piles that take no
// tension under a load that lifts them), those heading for ends that carry
// none. Named into failure (its level left as it is), in pile order: the
// piles that DU1 drives to or past their end (t <= 1), or where there are
// none, the nearest (t within kSameReach of the least). True when some pile
// is so driven to its end.
constexpr double kSameReach = 1.0E-6;
bool pilesDrivenPastAxialCurve(const double* U0, const double* DU1, int n, AxialFailure& failure);

// The same judgement of one pile P of the three-dimensional analysis whose
// head is displaced by UH (cap axes, as PILERESP takes it), noted in
// failure; for heads that do not move with one rigid cap (the flexible
// cap).
void notePastAxialCurve(int P, const Vec6& UH, AxialFailure& failure);

// The stepping stopped short of the full load after it refused the state
// at f.level because piles passed an end of their axial curve (a state
// that converged, or the last iterate of a step that did not), named
// axialCurve as in the pile warnings ("LOAD-SETTLEMENT CURVE" plane,
// "AXIAL LOAD-DISPLACEMENT CURVE" three-dimensional): the load exceeds the
// axial capacity of the group, the load of that state and whether the cap
// converged there, the piles past the last point (bearing) and before the
// first (pull out), in pile order, and that no load at which a pile is past
// its curve counts as solved (output results and runtime files).
void axialCapacityWarning(const char* axialCurve, const AxialFailure& f);

// Whether a load stepping judges its converged states by the piles'
// axial curves: not at the points of a stiffness estimation, whose records take every
// level as the solution reaches it, nor where the case prescribes a
// displacement of the cap at its point (KODE 0 among the n codes).
bool judgesAxialCurves(bool pointMode, const int* KODE, int n);

}  // namespace korva
