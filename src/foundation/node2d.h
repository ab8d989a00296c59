// Finite-difference nodes of a pile of the plane analysis along the vertical
// X (positive downward; the node depths do not follow the batter) and the
// nodes of every soil layer, for the lateral solution and the p-y dispatcher.
#pragma once

namespace korva {

// Before every pile loop, on the calling thread: the increment length
// HINC(p) = PLENG(p) / NINC(p) of every pile property, and the bottom
// sentinel XLTOP(NSLAY + 1) = XLBOT(NSLAY). The per-pile node set-up only
// reads them, so the loop writes no shared value.
void setNodeIncrements();

// Node X coordinates XNODE(IPILE, 1..NINC + 1) by repeated addition of the
// increment from the head X, and the layer map LAYNOD1, LAYNOD2 of the pile
// (none for a pile on user p-y curves), then the pile's p-y set-up: the
// node set-up below with ST_NODE2DDEEP for a node below the deepest layer.
// A profile without layers sets ISTAT = ST_NOSOILLAY; an increment count
// outside 1..100 ST_PILENODES. ISTAT is never cleared.
void NODE2D(int IPILE, int& ISTAT);

// The node set-up of every pile solution of the analysis, plane (NODE2D) and
// three-dimensional (NODE): the node layout (layOutPileNodes, belowCode the
// status of a node below the deepest layer), then, while ISTAT is 0, the
// pile's p-y set-up PYSETUP (soil/pysetup.h), with its own codes. Within a
// case scope (pyNewCase) a pile already set up keeps its layout and set-up
// and the call does nothing; outside one both are made at every call.
void setUpPileNodes(int IPILE, int& ISTAT, int belowCode);

// The node march and layer map of NODE2D with the status of a node below the
// deepest layer as an argument (ST_NODE2DDEEP for the plane analysis), so that every
// node set-up of the analysis shares one layout rule.
void layOutPileNodes(int IPILE, int& ISTAT, int belowCode);

}  // namespace korva
