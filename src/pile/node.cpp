/*
 * Sets up three-dimensional pile nodes through the shared set-up, with ST_NODEDEEP marking a node
 * below the deepest layer.
 */
#include "pile/node.h"

#include "io/status.h"
#include "pile/node2d.h"

namespace korva {

void NODE(int IPILE, int& ISTAT) { setUpPileNodes(IPILE, ISTAT, ST_NODEDEEP); }

}  // namespace korva
