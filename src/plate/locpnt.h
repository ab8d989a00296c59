// Location of points given by their x, y in the plate mesh: the element that
// holds each point and the point's natural coordinates there, by Newton's
// method on the element's geometric mapping.
#pragma once

#include "model/table.h"
#include "plate/elwork.h"

namespace korva {

constexpr double LOCTOL = 1.0E-10;  // convergence limit on the change of xi and of eta
constexpr double LOCEDGE = 1.0E-9;  // a point this close outside an element's edge lies in it
constexpr int LOCMAXIT = 50;        // Newton steps per point and element

// Locates the N points of POS (x, y per column) in the mesh (connectivity
// LNODS, node coordinates COORD; PLCTL.NELEM, NNODE, NPOIN). Elements are
// tried in order and the first that holds a point wins: IEL(p) becomes its
// number and POS(., p) the point's xi, eta there. A point in no element keeps
// IEL(p) = 0 and its x, y (LOCRPT names it on the listing). An element that
// names a node outside 1..NPOIN is passed over (the mesh check refuses it).
// The elements are taken into the element work W.
void LOCPNT(int N, Tab2<double>& POS, Tab1<int>& IEL, const Tab2<int>& LNODS,
            const Tab2<double>& COORD, ElementWork& W);

}  // namespace korva
