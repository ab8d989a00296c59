// Shape functions and integration of the plate's quadrilateral elements:
// the Gauss rules and the services that fill the element work (elwork.h)
// at one point of an element.
//
// Natural coordinates xi, eta run from -1 to 1 over the element. Local nodes:
// corners 1 (-1, -1), 2 (1, -1), 3 (1, 1), 4 (-1, 1); midsides 5 (0, -1),
// 6 (1, 0), 7 (0, 1), 8 (-1, 0); centre 9 (0, 0). Four-node elements use
// nodes 1-4, eight-node elements 1-8, nine-node elements 1-9. The corners run
// anticlockwise in the x, y plane when the Jacobian determinant is positive.
#pragma once

#include "model/table.h"
#include "plate/elwork.h"

namespace korva {

// The six nodal values UE (6 (a - 1) + d - 1 for node a, variable d)
// interpolated into U with the shape functions N (N(k) in N[k - 1]) of
// shapeAt.
void pointValues(const double* N, const double* UE, double U[6]);

// Puts the x, y of the PLCTL.NNODE nodes of element IELEM into W.ELCOD.
void gatherElcod(const Tab2<double>& COORD, const Tab2<int>& LNODS, int IELEM, ElementWork& W);

// The Gauss rule of NGAUS points per direction (1, 2 or 3), from a constant
// table; any other count gives the rule of no points.
const GaussRule& GAUSPT(int NGAUS);

// N, dN/dxi and dN/deta of an NN-node element (4, 8 or 9) at (S, T) into
// W.SHAPE and W.DERIV; any other NN leaves them unchanged.
void SHAPEF(double S, double T, int NN, ElementWork& W);
// The same values into arrays of the caller, N(k) in N[k - 1] and dN(k)/dxi,
// dN(k)/deta in D[2 (k - 1)], D[2 (k - 1) + 1] (room for nine nodes), for
// work that needs the functions at a point and nothing else of an element
// (the pile responses). Any other NN leaves both unchanged.
void shapeAt(double S, double T, int NN, double* N, double* D);

// For the point of the last SHAPEF and the nodes in W.ELCOD (PLCTL.NNODE of
// them): the x, y of integration point G into W.GPCOD, the Jacobian
// determinant DETJ and the Cartesian derivatives W.CARTD. Returns false when
// DETJ <= 0 (zero or negative area, clockwise corners), W.CARTD left as it
// was: the caller abandons its work, writes the failure record naming its
// element (wrJacobFail) and ends the plate run. It writes nothing itself,
// so that elements are formed side by side and the record still names the
// first failing element in element order.
bool JACOB2(double& DETJ, int G, ElementWork& W);

// Edge intensities along side S (1..4) of the element in WK.ELCOD, which runs
// from corner S to corner S + 1 (corner 1 for side 4) through midside S + 4
// (elements of more than four nodes): at abscissa I of the Gauss rule G, the
// intensity q = q1 N1 + q2 N2 (+ q3 N5) of the side's functions of its first
// corner, second corner and midside, times the weight and the length factor
// |d(x, y)/dxi| of the side, shared out to the side's nodes by the same
// functions. Fills NODE and W (the element's local node numbers and their
// shares) and returns their count, 2 or 3. WK.SHAPE and WK.DERIV are
// overwritten.
int edgePoint(int S, int I, const double Q[3], int NODE[3], double W[3], const GaussRule& G,
              ElementWork& WK);

}  // namespace korva
