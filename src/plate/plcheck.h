// The two checks of a plate deck. CHECK1 tests the control values before the
// deck's sections are read; CHECK2 tests the mesh once they are, and sets the
// front width of the frontal solver. Either one, on an error, reports it on
// the plate listing, copies the rest of the deck after it and returns a
// status that ends the plate run without a solve.
#pragma once

#include "model/table.h"

namespace korva {

// Clears the 24 diagnosis counters NDIAG and sets those of the control
// values of PLCTL that lie outside their ranges (1..12): 1 NPOIN <= 0;
// 2 NPOIN > NELEM NNODE; 3 NVFIX < 0 or > NPOIN; 4 NCASE <= 0; 5 NTYPE
// outside 0..2; 6 NNODE other than 4, 8 or 9 (the element shapes there are);
// 7 NDOFN outside 2..6; 8 NMATS <= 0 or > NELEM; 9 NPROP outside 3..5;
// 10 NGAUS outside 1..3; 11 NDIME outside 1..3; 12 NSTRE outside 2..8.
// Returns 0 when none is set, else PLST_CHECK1 after the report.
int CHECK1();

// Mesh check: counts in NDIAG(13..24) the coincident nodes (13), material
// numbers outside 1..NMATS (14), connectivity entries 0 (15) or negative or
// above NPOIN (16), nodes repeated within an element (17), nodes in no
// element (18) and those of them with a coordinate (19), restraints on such
// nodes (20), restraint node numbers outside 1..NPOIN (22), restraints
// without a positive code (23) and repeated restraint nodes (24). Sets
// MAXFRW from the largest front width W of the element order: W + 1 when W
// exceeds MINFRW, else MINFRW. Returns 0, or PLST_CHECK2 after the report.
int CHECK2(const Tab2<double>& COORD, const Tab1<int>& NOFIX, const Tab2<int>& IFPRE,
           const Tab2<int>& LNODS, const Tab1<int>& MATNO);

}  // namespace korva
