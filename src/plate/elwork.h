// Work of the plate's element routines: the fixed room of one element, the
// Gauss rule they integrate with, and the work arrays of one element.
//
// The element routines (shape.h, elmat.h) keep nothing of their own: every
// array they fill or read is a member of the ElementWork their caller hands
// them, and the rule comes from the constant table of GAUSPT (shape.h).
// A caller that forms elements on several threads at once owns one
// ElementWork per thread; the plate run keeps them (PlateArrays::EWORK) from
// its start to its end, so that no element allocates.
#pragma once

#include "model/table.h"

namespace korva {

// ---- Fixed room of the element routines. ----------------------------------
constexpr int MXPLNN = 9;   // nodes of one element
constexpr int MXPLGS = 3;   // Gauss points per direction
constexpr int MXPLGP = 9;   // integration points of one element
constexpr int MXEVAB = 54;  // element variables: nine nodes of six
constexpr int NDOFM = 2;    // membrane variables per node (UX, UY)
constexpr int NDOFP = 3;    // plate variables per node (UZ, ROTX, ROTY)
constexpr int NSTRM = 3;    // membrane stresses (sigma x, sigma y, tau xy)
constexpr int NSTRP = 5;    // plate resultants (Mx, My, Mxy, Qxz, Qyz)

// Gauss-Legendre rule of NGAUS points per direction (0: a rule of no
// points), abscissae ascending. Integration point g = (i - 1) NGAUS + j lies
// at (xi, eta) = (POSGP(i), POSGP(j)) with weight WEIGP(i) WEIGP(j).
struct GaussRule {
  int NGAUS = 0;
  double pos[MXPLGS] = {};
  double weig[MXPLGS] = {};
  double POSGP(int i) const { return pos[i - 1]; }
  double WEIGP(int i) const { return weig[i - 1]; }
};

// Work arrays of one element, room for nine nodes and nine integration
// points; each evaluation overwrites what the previous one left. Made zero;
// what a routine does not write (the columns beyond the element's nodes, the
// points beyond its rule) stays as it was.
struct ElementWork {
  // Geometry and shape functions (shape.h).
  Tab2<double> ELCOD{{2, MXPLNN}};  // x, y (length) of the element's nodes, local order
  Tab1<double> SHAPE{{MXPLNN}};     // N(k) at the current point
  Tab2<double> DERIV{{2, MXPLNN}};  // dN(k)/dxi, dN(k)/deta at the current point
  Tab2<double> CARTD{{2, MXPLNN}};  // dN(k)/dx, dN(k)/dy at the current integration point
  Tab2<double> GPCOD{{2, MXPLGP}};  // x, y (length) of integration points 1..9
  // Element matrices (elmat.h).
  // Membrane rigidity E / (1 - nu^2) [1 nu 0; nu 1 0; 0 0 (1-nu)/2],
  // force/length^2 (no thickness).
  Tab2<double> DMATM{{NSTRM, NSTRM}};
  // Bending rigidity Db (rows 1-3, force x length) and shear rigidity Ds
  // (4, 5, force/length).
  Tab2<double> DMATP{{NSTRP, NSTRP}};
  Tab2<double> BMATM{{NSTRM, NDOFM* MXPLNN}};           // membrane strain-displacement matrix
  Tab2<double> BMATP{{NSTRP, NDOFP* MXPLNN}};           // plate strain-displacement matrix
  Tab2<double> DBMATM{{NSTRM, NDOFM* MXPLNN}};          // DMATM BMATM
  Tab2<double> DBMATP{{NSTRP, NDOFP* MXPLNN}};          // DMATP BMATP
  Tab2<double> KMATM{{NDOFM * MXPLNN, NDOFM* MXPLNN}};  // membrane matrix
  Tab2<double> KMATP{{NDOFP * MXPLNN, NDOFP* MXPLNN}};  // plate matrix
  Tab2<double> EMAT{{MXEVAB, MXEVAB}};  // element matrix, variable 6(k - 1) + r of node k
  // Element data for the stress recovery: slot g holds integration point g.
  // The x, y of the points are GPCOD.
  Tab3<double> DBPGP{{NSTRP, NDOFP* MXPLNN, MXPLGP}};  // DBMATP of every integration point
  Tab3<double> DBMGP{{NSTRM, NDOFM* MXPLNN, MXPLGP}};  // DBMATM of every integration point
};

// Element-data record of one element, written by the tangent assembly for
// the stress recovery on channel IUPSC3: DBPGP (5, 27, 9), DBMGP (3, 18, 9)
// and GPCOD (2, 9), 8-byte reals in this order (13,752 bytes).
constexpr int NEDDBP = NSTRP * NDOFP * MXPLNN * MXPLGP;
constexpr int NEDDBM = NSTRM * NDOFM * MXPLNN * MXPLGP;
constexpr int NEDGPC = 2 * MXPLGP;
constexpr int NEDWRD = NEDDBP + NEDDBM + NEDGPC;

}  // namespace korva
