// Finite-difference nodes of a pile of the three-dimensional analysis and the
// nodes of every soil layer, for the lateral solution and the p-y dispatcher.
// The node X coordinates run from the head along the pile as if it were
// vertical: a battered pile gets the node depths of a vertical one.
#pragma once

namespace korva {

// Before every pile loop, on the calling thread, setNodeIncrements
// (pile/node2d.h) puts the increment lengths HINC and the bottom
// sentinel XLTOP(NSLAY + 1) in place; NODE only reads them.
// Node X coordinates XNODE(IPILE, 1..NINC + 1) down from the head X (nodeX,
// model/depth.h), and the layer map LAYNOD1, LAYNOD2 of the pile
// (none for a pile on user p-y curves), then the pile's p-y set-up, both by
// setUpPileNodes (pile/node2d.h). A node below the deepest layer sets
// ISTAT = ST_NODEDEEP after its message; a profile without layers
// ST_NOSOILLAY; an increment count outside 1..100 ST_PILENODES. ISTAT is never
// cleared: a code the pile's axial head response left stays and stops the
// analysis.
void NODE(int IPILE, int& ISTAT);

}  // namespace korva
