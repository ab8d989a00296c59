// Element matrices of the plate: a flat shell in the x, y plane made of a
// plane-stress membrane (UX, UY) and a Mindlin plate in bending with
// transverse shear (UZ, ROTX, ROTY), uncoupled. The in-plane (drilling)
// rotation ROTZ belongs to the membrane: it is tied to the rotation of the
// membrane, (dv/dx - du/dy) / 2, by a penalty of modulus G (Hughes and
// Brezzi's drilling form), so that every node carries six variables and a
// moment about z at a node, a pile's torsion among them, goes into the
// membrane.
//
// Strains at a point (sums over the element nodes k):
//   membrane  ex = dN/dx u, ey = dN/dy v, gxy = dN/dy u + dN/dx v;
//   plate     kx = -dN/dx ROTX, ky = -dN/dy ROTY,
//             kxy = -(dN/dy ROTX + dN/dx ROTY),
//             gxz = dN/dx w - N ROTX, gyz = dN/dy w - N ROTY.
// DMATM holds no thickness, so DMATM BMATM gives stresses (force/length^2);
// DMATP BMATP gives moments and shear forces per unit width.
//
// Membrane, bending and transverse shear are integrated with the same
// NGAUS x NGAUS rule of the plate run; the decks of the flexible-cap link
// (eight nodes, NGAUS = 2) so integrate them with the reduced rule. The
// drilling penalty takes the element's full rule (2 x 2 points for four
// nodes, 3 x 3 for eight and nine), which no nodal rotation escapes.
//
// Source of the element: the isoparametric plane-stress and Reissner-Mindlin
// plate elements of O. C. Zienkiewicz and R. L. Taylor, "The Finite Element
// Method", 5th ed., Butterworth-Heinemann, 2000, vol. 1 ch. 8-9 (the
// isoparametric map and Gauss-Legendre integration) and vol. 2 ch. 5 (the
// thick plate), after R. D. Mindlin, "Influence of rotatory inertia and
// shear on flexural motions of isotropic, elastic plates", J. Appl. Mech.
// 18 (1951) 31-38.
#pragma once

#include "model/table.h"
#include "plate/elwork.h"

namespace korva {

// The routines below fill and read the work arrays of the element work W
// (elwork.h): DMATM, DMATP, BMATM, BMATP, DBMATM, DBMATP, KMATM, KMATP,
// EMAT, and the element data DBPGP, DBMGP (slot g holds integration point g;
// columns beyond 3 NNODE (plate), 2 NNODE (membrane) and slots beyond
// NGAUS^2 keep what they held), with the x, y of the points in GPCOD.

// Fill W.DMATM and W.DMATP from material IMAT of MATP (Young modulus, Poisson
// ratio, thickness per column): Db = E t^3 / (12 (1 - nu^2)),
// Ds = E t / (2.4 (1 + nu)), that is 5/6 G t.
void DMEMB(int IMAT, const Tab2<double>& MATP, ElementWork& W);
void DPLATE(int IMAT, const Tab2<double>& MATP, ElementWork& W);
// Fill W.BMATM and W.BMATP from the shape functions W.SHAPE and Cartesian
// derivatives W.CARTD of the current integration point (JACOB2).
void BMEMB(ElementWork& W);
void BPLATE(ElementWork& W);
// DBMATM = DMATM BMATM and DBMATP = DMATP BMATP over the element's columns.
void DBMEMB(ElementWork& W);
void DBPLAT(ElementWork& W);

// Element matrix W.EMAT of material IMAT, whose node coordinates the caller
// has put in W.ELCOD, integrated with the rule G, with its element data
// W.DBPGP, W.DBMGP and W.GPCOD. The thickness is positive: the plate deck
// refuses a material of no thickness, or one too thin to carry bending, when
// it is read (PLINPUT). Returns false when an integration point of any of its parts
// has a zero or negative Jacobian determinant: the caller writes the failure
// record of its element (JACOB2).
bool ELSTIF(int IMAT, const Tab2<double>& PROPS, const GaussRule& G, ElementWork& W);

// The full rule of an element of NNODE nodes, with which its drilling part
// is integrated whatever the deck's rule: 2 x 2 points for four nodes, 3 x 3
// for eight and nine.
const GaussRule& drillingRule(int NNODE);

}  // namespace korva
