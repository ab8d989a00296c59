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

// Depth point of layer i that stands 1.0 (input length unit) above its
// bottom, on the layer axis. A layer thinner than that would put the point
// above its own top, into the layer above or above the ground: there the
// point takes the layer's middle point `middle` instead, the deepest point
// the layout already gives the layer, so that the points of the layer keep
// their order and its curve carries its own soil. A layer of that thickness
// within round-off keeps the point on its top.
double pointAboveBottom(int i, double middle);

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
// The tip's end bearing and q-w curve (W movement, Q load, point 1 the
// origin) behind tipCurve and the plot spring of the tip, for the tip at
// tipX of pile ip in soil code ktip, with head and tip diameters dhead and
// dtip, tip area atip and the friction angle phiExp (deg) that sets the
// exponent of a sand tip. The two callers take these inputs from different
// places on purpose (see buildTip). False when a look-up or a tip check set
// ISTAT.
bool tipQW(int p, int ip, double tipX, int ktip, double dhead, double dtip, double atip,
           double phiExp, bool PROPCURVE, double (&W)[NTZPT + 1], double (&Q)[NTZPT + 1],
           int& ISTAT);

// From here on the depth points are measured down the pile from its head.
void toHeadDepths(int ip, AxialWork& w);

// AE at depth d below the head: linear between the profile points around d,
// the last value below the profile.
double aeAt(const AxialWork& w, double d);

// Tip load at tip movement wt, linear in the q-w curve, the last segment
// extended beyond its end.
double tipLoad(const AxialWork& w, double wt);

// Passes of the segment iteration of a march before its last pass is kept.
constexpr int MXSEGIT = 100;

// March from the tip (node 1: Q[1], U[1] as given) up to the head (node
// NSEG + 1) of a pile of length PLEN in NSEG segments, the segment below
// node n at mid depth d = PLEN - h/2 - (n - 2) h below the head. The side
// transfer t of a segment is read from the curves CV[1..NP] at the depth
// points XDEP (below the head) at the surface movement SCALE x its mid
// movement, and carried as the force t x CF x CH; STIFF[n] is the rigidity
// of segment n. The axial march moves by length with AE (CF the perimeter,
// CH the segment length, SCALE 1); the torsional one turns by rotation with
// GJ (SCALE the radius, CF the surface times lever arm of a segment, CH 1).
// Each segment iterates on its mid movement until two passes agree within
// 1.0E-4. Returns false when a segment did not settle in MXSEGIT passes
// (its last pass is kept).
bool segmentMarch(const double* XDEP, const TzCurve* CV, int NP, int NSEG, double PLEN,
                  const double* STIFF, double CF, double CH, double SCALE, double* Q, double* U);

// The axial march of property p from the tip movement WT (tip load from the
// q-w curve) with the AE profile of W.
bool marchUp(const AxialWork& w, int p, double WT, double* Q, double* U);

// Soil code of the layer that holds the tip at tipX: the first layer whose
// bottom lies below it (a tip at a layer bottom belongs to the layer below),
// else the last layer.
int tipSoilCode(double tipX);

// Rows of a side-curve listing on the load-transfer curve file: per depth
// point its number, the point count and X, then per curve point the
// transfer and the movement, read at a pile surface of radius R (t x R and
// z / R; R = 1 lists the t-z curves as they stand).
void listSideCurves(const double* XDEP, const TzCurve* CV, int NP, double R);

// The side curves 1..NP at the depth points XDEP and the tip curve (W, Q;
// none when W is null) of the curve WHAT ("LS CURVE", "TR CURVE") of
// property p, checked before anything is listed or marched from them: a
// number that is not finite (a step of the soil values over a sliver of the
// profile overflows the look-ups' slope) gets the warning naming the depth
// point and ST_NONFINITE. False then.
bool curvesFinite(std::string_view what, int p, const double* XDEP, const TzCurve* CV, int NP,
                  const double* W, const double* Q, int& ISTAT);

// Warning that the segment iteration of a curve of property p did not
// settle; WHAT names the curve ("LS CURVE", "TR CURVE").
void unsettledWarning(std::string_view what, int p);

}  // namespace korva
