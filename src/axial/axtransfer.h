// The axial load transfer of one pile as the load-settlement curve of its
// property and the axial solution along a pile both use it: t-z curves at
// depth points of the soil profile, the axial stiffness AE along the pile,
// the q-w curve of the tip, and the march from the tip up to the head for
// an assumed tip movement. Work arrays live in the caller's AxialWork (on
// the caller's stack; nothing is allocated).
#pragma once

#include <string_view>

#include "axial/tzshape.h"
#include "model/sizes.h"

namespace korva {

constexpr int MXDEP = 3 * MXSLAY + 2;  // depth points: two above the profile, three per layer
constexpr int MXAEPT = 2 * MXPSEC;     // points of the AE profile, two per section

// Warning block of the curve builders: a blank line, "**** WARNING ****"
// after 29 blanks, the message after 5 blanks; on the results file, then on
// the runtime file, each record whole (also from inside a pile loop).
void axialWarning(std::string_view msg);

struct AxialWork {
  // Depth points 1..np: X on the layer axis (below the pile head once
  // toHeadDepths has run), soil code, ultimate unit side friction (stress),
  // friction angle (deg) and t-z curve.
  int np = 0;
  double XDEP[MXDEP + 1] = {}, TMAX[MXDEP + 1] = {}, PHID[MXDEP + 1] = {};
  int KDEP[MXDEP + 1] = {};
  TzCurve CV[MXDEP + 1];
  // AE profile 1..nae: depth below the head (length) and AE (force).
  int nae = 0;
  double XAE[MXAEPT + 1] = {}, EAPROF[MXAEPT + 1] = {};
  // q-w curve of the tip: movement (length) and load (force), point 1 the origin.
  double WTIP[NTZPT + 1] = {}, QTIP[NTZPT + 1] = {};
  double dhead = 0.0;  // diameter at the top of section 1: shapes and perimeter
};

// Depth points of the profile and the AE profile of property p; the side
// curves of every point for pile ip (head X and ground). A look-up past the
// profile leaves its status in ISTAT and returns before the curve of its
// point; a clay-type estimate without unit weight sets ST_TZGAMMA.
void sideCurves(int p, int ip, AxialWork& w, int& ISTAT);

// q-w curve of the tip of pile ip of property p with tip area ATIP. A
// missing E50 at the tip takes DEFE50T (curves of a property) or DEFE50 (one
// pile in the analysis, PROPCURVE false). A driven pile on a clay tip
// without E50 or strength sets 32 or 33 after its warning ("LS CURVE").
void tipCurve(int p, int ip, double ATIP, bool PROPCURVE, AxialWork& w, int& ISTAT);

// From here on the depth points are measured down the pile from its head.
void toHeadDepths(int ip, AxialWork& w);

// AE at depth d below the head: linear between the profile points around d,
// the last value below the profile.
double aeAt(const AxialWork& w, double d);

// Tip load at tip movement wt, linear in the q-w curve, the last segment
// extended beyond its end.
double tipLoad(const AxialWork& w, double wt);

// March from the tip (node 1, load Q[1] = tip load, movement U[1] = WT) up
// to the head (node NINC + 1) of property p: each segment's side transfer at
// its settled mid movement. Returns false when a segment did not settle in
// the bounded number of passes (its last pass is kept).
bool marchUp(const AxialWork& w, int p, double WT, double* Q, double* U);

}  // namespace korva
