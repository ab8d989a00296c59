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
// (none for a pile on user p-y curves). A node below the deepest layer sets
// ISTAT = ST_NODE2DDEEP after its message; a profile without layers ST_NOSOILLAY; an
// increment count outside 1..100 ST_PILENODES. ISTAT is never cleared.
void NODE2D(int IPILE, int& ISTAT);

// The node march and layer map of NODE2D with the status of a node below the
// deepest layer as an argument (ST_NODE2DDEEP for the plane analysis), so that every
// node set-up of the analysis shares one layout rule.
void layOutPileNodes(int IPILE, int& ISTAT, int belowCode);

}  // namespace korva
