// Lines that the plate kernel writes on the files of a plate run: the
// failure records of the element routines and of the frontal solver, the
// reports of the two deck checks, the copy of the rest of a refused deck and
// the points that lie in no element. The numerical routines compute; these
// write. A line for a channel that is not open goes nowhere.
#pragma once

#include <string_view>

#include "model/table.h"

namespace korva {

// Zero or negative area of element IELEM (JACOB2), on the plate listing.
void wrJacobFail(int IELEM);
// Zero or NaN pivot of global variable IVAR (FRSOLV), on the plate listing.
void wrPivotFail(int IVAR, double PIVOT);
// The frontal solver cannot go on: its work storage is not available, or its
// data hold what the mesh check refuses (a node number outside 1..NPOIN, a
// front wider than MAXFRW, an element of more than nine nodes). WHAT names it.
void wrSolverFault(std::string_view WHAT);

// One diagnosis of CHECK1 (error number IERR), on the convergence log, the
// plate listing and the standard error stream.
void wrCheck1Diag(int IERR);
// CHECK2: a node that no element holds; the largest front width; one
// diagnosis with its count.
void wrNeverAppears(int NODE);
void wrFrontWidth(int W);
void wrCheck2Diag(int IERR, int COUNT);
// After a refused deck: the heading, then every remaining line of the plate
// deck (channel IUPDECK) behind five blanks, each shown as 80 characters.
void copyDeckRest();

// Names on the plate listing every point of one kind of point data (KIND:
// "CONCENTRATED LOAD", "CONCENTRATED STIFFNESS", "PILE SPRING") that the
// point locator found in no element (element number 0), with its x, y;
// located points are passed over.
void LOCRPT(std::string_view KIND, int N, const Tab2<double>& POS, const Tab1<int>& IEL);

}  // namespace korva
