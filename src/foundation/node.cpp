/*
 * Sets up one three-dimensional pile's nodes and p-y curves through the node set-up shared with
 * the plane analysis.
 */
#include "foundation/node.h"

#include "foundation/node2d.h"
#include "io/status.h"

namespace korva {

// ST_NODEDEEP is the status reported for a node below the deepest soil layer.
void NODE(int IPILE, int& ISTAT) { setUpPileNodes(IPILE, ISTAT, ST_NODEDEEP); }

}  // namespace korva
