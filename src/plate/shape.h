// Shape functions and integration of the plate's quadrilateral elements: the
// Gauss rule of the plate run and the element work area that every routine
// working inside an element fills and reads, one element at a time.
//
// Natural coordinates xi, eta run from -1 to 1 over the element. Local nodes:
// corners 1 (-1, -1), 2 (1, -1), 3 (1, 1), 4 (-1, 1); midsides 5 (0, -1),
// 6 (1, 0), 7 (0, 1), 8 (-1, 0); centre 9 (0, 0). Four-node elements use
// nodes 1-4, eight-node elements 1-8, nine-node elements 1-9. The corners run
// anticlockwise in the x, y plane when the Jacobian determinant is positive.
#pragma once

#include "model/table.h"

namespace korva {

// Gauss-Legendre rule of NGAUS points per direction (room for 3), abscissae
// ascending. Integration point g = (i - 1) NGAUS + j lies at
// (xi, eta) = (POSGP(i), POSGP(j)) with weight WEIGP(i) WEIGP(j).
extern Tab1<double> POSGP;
extern Tab1<double> WEIGP;

// Element work area (room for 9 nodes and 9 integration points); each
// evaluation overwrites what the previous one left.
extern Tab2<double> ELCOD;  // (2, 9) x, y of the element's nodes, local order (set by the caller)
extern Tab1<double> SHAPE;  // (9) N(k) at the current point
extern Tab2<double> DERIV;  // (2, 9) dN(k)/dxi, dN(k)/deta at the current point
extern Tab2<double> CARTD;  // (2, 9) dN(k)/dx, dN(k)/dy at the current integration point
extern Tab2<double> GPCOD;  // (2, 9) x, y of integration points 1..9

// The six nodal values UE (6 (a - 1) + d - 1 for node a, variable d)
// interpolated into U with the shape functions N (N(k) in N[k - 1]) of
// shapeAt.
void pointValues(const double* N, const double* UE, double U[6]);

// Puts the x, y of the PLCTL.NNODE nodes of element IELEM into ELCOD.
void gatherElcod(const Tab2<double>& COORD, const Tab2<int>& LNODS, int IELEM);

// Sets POSGP and WEIGP for PLCTL.NGAUS (1, 2 or 3; any other count leaves
// them unchanged).
void GAUSPT();

// N, dN/dxi and dN/deta of an NN-node element (4, 8 or 9) at (S, T); any
// other NN leaves the work area unchanged.
void SHAPEF(double S, double T, int NN);
// The same values into arrays of the caller, N(k) in N[k - 1] and dN(k)/dxi,
// dN(k)/deta in D[2 (k - 1)], D[2 (k - 1) + 1] (room for nine nodes): for
// work that runs on several threads at once, which must not share the work
// area. Any other NN leaves both unchanged.
void shapeAt(double S, double T, int NN, double* N, double* D);

// For the point of the last SHAPEF and the nodes in ELCOD (PLCTL.NNODE of
// them): the x, y of integration point G, the Jacobian determinant DETJ and
// the Cartesian derivatives CARTD. Returns false when DETJ <= 0 (zero or
// negative area, clockwise corners): the failure record naming IELEM is then
// on the plate listing and CARTD is left as it was; the caller abandons its
// work and ends the plate run.
bool JACOB2(int IELEM, double& DETJ, int G);

// Edge intensities along side S (1..4) of the element in ELCOD, which runs
// from corner S to corner S + 1 (corner 1 for side 4) through midside S + 4
// (elements of more than four nodes): at abscissa I of the Gauss rule, the
// intensity q = q1 N1 + q2 N2 (+ q3 N5) of the side's functions of its first
// corner, second corner and midside, times the weight and the length factor
// |d(x, y)/dxi| of the side, shared out to the side's nodes by the same
// functions. Fills NODE and W (the element's local node numbers and their
// shares) and returns their count, 2 or 3.
int edgePoint(int S, int I, const double Q[3], int NODE[3], double W[3]);

}  // namespace korva
