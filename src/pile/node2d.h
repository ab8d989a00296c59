// Finite-difference nodes of a pile of the plane analysis along the vertical
// X (positive downward; the node depths do not follow the batter) and the
// nodes of every soil layer, for the lateral solution and the p-y dispatcher.
#pragma once

#include <string_view>

namespace korva {

// Before every pile loop, on the calling thread: the increment length
// HINC(p) = PLENG(p) / NINC(p) of every pile property, and the bottom
// sentinel XLTOP(NSLAY + 1) = XLBOT(NSLAY). The per-pile node set-up only
// reads them, so the loop writes no shared value.
void setNodeIncrements();

// Node X coordinates XNODE(IPILE, 1..NINC + 1) down from the head X (nodeX,
// model/depth.h),
// and the layer map LAYNOD1, LAYNOD2 of the pile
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

// The layout rule itself, for pile slot IPILE or the embedded cap's slot
// after the last pile: the NINCR + 1 nodes of nodeX (model/depth.h) on row
// IPILE of XNODE; with USERPY (the member reads its own p-y curves) nothing
// more. Otherwise the layer map LAYNOD1, LAYNOD2 of the row: at most one
// layer opened per node, at the first node at or below the layer top; the
// first layer no node opens starts at node N; each layer ends a node before
// the next begins, or at node N when its bottom is at or below the last node,
// and the deepest layer always at N. Depths within round-off of each other
// meet (model/depth.h): a node on a layer top opens the layer, and a tip on
// the bottom of the deepest layer is inside the profile. A node below the
// deepest layer writes the fatal message with LENGTH (the member's length, in
// the input's length unit), sets ISTAT = belowCode and ends the march, the
// nodes below it not laid; no soil layer at all sets ST_NOSOILLAY.
void marchNodes(int IPILE, double X0, int NINCR, double LENGTH, bool USERPY, int& ISTAT,
                int belowCode);

// The fatal message block of a node set-up, on the output results file and
// the runtime file, each record whole (kept with the pile inside a pile
// loop); line2 is left out when empty.
void nodeFatalMessage(std::string_view line1, std::string_view line2);

}  // namespace korva
