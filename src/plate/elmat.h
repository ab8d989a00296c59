// Element matrices of the plate: a flat shell in the x, y plane made of a
// plane-stress membrane (UX, UY) and a Mindlin plate in bending with
// transverse shear (UZ, ROTX, ROTY), uncoupled, plus a fictitious stiffness
// of the in-plane rotation ROTZ so that every node carries six variables.
//
// Strains at a point (sums over the element nodes k):
//   membrane  ex = dN/dx u, ey = dN/dy v, gxy = dN/dy u + dN/dx v;
//   plate     kx = -dN/dx ROTX, ky = -dN/dy ROTY,
//             kxy = -(dN/dy ROTX + dN/dx ROTY),
//             gxz = dN/dx w - N ROTX, gyz = dN/dy w - N ROTY.
// DMATM holds no thickness, so DMATM BMATM gives stresses (force/length^2);
// DMATP BMATP gives moments and shear forces per unit width.
//
// Every part (membrane, bending, transverse shear) is integrated with the
// same NGAUS x NGAUS rule of the plate run; the decks of the flexible-cap
// link (eight nodes, NGAUS = 2) so integrate all of it with the reduced rule.
#pragma once

#include "model/table.h"

namespace korva {

// Shared work areas of one element (room for nine nodes).
extern Tab2<double>
    DMATM;  // (3, 3) membrane rigidity E / (1 - nu^2) [1 nu 0; nu 1 0; 0 0 (1-nu)/2]
extern Tab2<double> DMATP;   // (5, 5) bending rigidity Db (rows 1-3), shear rigidity Ds (4, 5)
extern Tab2<double> BMATM;   // (3, 18) membrane strain-displacement matrix
extern Tab2<double> BMATP;   // (5, 27) plate strain-displacement matrix
extern Tab2<double> DBMATM;  // (3, 18) DMATM BMATM
extern Tab2<double> DBMATP;  // (5, 27) DMATP BMATP
extern Tab2<double> KMATM;   // (18, 18) membrane matrix
extern Tab2<double> KMATP;   // (27, 27) plate matrix
extern Tab2<double> EMAT;    // (54, 54) element matrix, variable 6(k - 1) + r of node k
// Element data kept for the stress recovery: slot g holds integration point
// g; columns beyond 3 NNODE (plate), 2 NNODE (membrane) and slots beyond
// NGAUS^2 keep what they held. The x, y of the points are GPCOD (shape.h).
extern Tab3<double> DBPGP;  // (5, 27, 9) DBMATP of every integration point
extern Tab3<double> DBMGP;  // (3, 18, 9) DBMATM of every integration point

// Fill DMATM and DMATP from material IMAT of MATP (Young modulus, Poisson
// ratio, thickness per column): Db = E t^3 / (12 (1 - nu^2)),
// Ds = E t / (2.4 (1 + nu)), that is 5/6 G t.
void DMEMB(int IMAT, const Tab2<double>& MATP);
void DPLATE(int IMAT, const Tab2<double>& MATP);
// Fill BMATM and BMATP from the shape functions and Cartesian derivatives of
// the current integration point (JACOB2).
void BMEMB();
void BPLATE();
// DBMATM = DMATM BMATM and DBMATP = DMATP BMATP over the element's columns.
void DBMEMB();
void DBPLAT();

// Element matrix EMAT of element IELEM of material IMAT, whose node
// coordinates the caller has put in ELCOD, with its element data DBPGP,
// DBMGP and GPCOD. A thickness of exactly 0 gives no bending or shear
// stiffness and a membrane (and drilling constant) of unit thickness. The
// drilling stiffness of node a is |C N(a)|, C = A G / t, A the second moment
// of the integration weights about the element centre and N(a) taken at the
// last integration point. Returns false when an integration point has a zero
// or negative Jacobian determinant (the failure record is on the listing).
bool ELSTIF(int IELEM, int IMAT, const Tab2<double>& PROPS);

}  // namespace korva
