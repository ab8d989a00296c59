// Stress recovery of a converged step: the eight resultants of the shell at
// every integration point from the element data of the last assembly and
// the total displacements, listed with their extremes, averaged to the
// nodes and written with the displacements to the step-results file.
//
// Resultants, in order: membrane stresses SXX, SYY, SXY (force/length^2)
// and, per unit width, the moments MOM_X, MOM_Y, MOM_XY and the transverse
// shear forces SH_XZ, SH_YZ, with the signs of the element's strains
// (elmat.h). A node's value is the mean of the points of its elements, each
// weighted by the reciprocal of its squared distance to the node.
#pragma once

#include "plate/pldata.h"

namespace korva {

// Reads NELEM element-data records from the first record of channel IUPSC3;
// STRSN and WGTSN are cleared and filled (STRSN holds the nodal averages on
// return). Returns 0, or PLST_FILES after a line on the listing when the
// element data cannot be read back.
int PLSTRS(const Tab2<double>& COORD, const Tab1<double>& ASDIS, const Tab2<int>& LNODS,
           const Tab1<int>& NLABL, const Tab1<int>& ELABL, Tab2<double>& STRSN,
           Tab1<double>& WGTSN);

}  // namespace korva
