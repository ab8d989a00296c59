// Axial load-settlement curve of a pile property: the load at the head of a
// single pile against the movement of its head, for nine assumed movements of
// the tip, from t-z curves at depth points of the soil profile and the q-w
// curve of the tip. Movements and loads are positive; the pull-out branch is
// stored and reported with negative sign.
#pragma once

#include <array>

namespace korva {

constexpr int NLSPTS = 9;  // points of one branch of a load-settlement or torque curve

// Points 1..9 of one branch, element 0 unused.
using BranchPts = std::array<double, NLSPTS + 1>;

// Assumed movements (in) that set the nine points: the tip movements of the
// load-settlement curve and the surface movements behind the torque curve's
// tip rotations.
constexpr double kBranchMovesIn[NLSPTS] = {0.0001, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0, 2.0};

// Branch ITYPE (1 pull-out, 2 compression) of pile property KPROP, placed in
// the soil by the head X and ground of pile IG. Out: N = 9, A head load
// (force), B head movement (length), from the smallest tip movement outward.
// Writes the t-z listing (pull-out) or the q-w listing (compression) and the
// load-settlement table on the load-transfer curve file, the axial
// distributions on the axial distribution file, and fills the property's
// columns of LSTOPM and LSTIPM. A failing soil look-up or tip check leaves
// its status in ISTAT; N, A, B and the stored table are then unchanged.
void LSCURV(int KPROP, int ITYPE, int IG, int& ISTAT, int& N, BranchPts& A, BranchPts& B);

}  // namespace korva
