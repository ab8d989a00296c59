#include "pile/node2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/channels.h"
#include "io/fmt.h"
#include "io/pilescope.h"
#include "io/status.h"
#include "model/analysis.h"
#include "model/depth.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/pystate.h"
#include "model/run.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/pysetup.h"

namespace korva {

void nodeFatalMessage(std::string_view line1, std::string_view line2) {
  for (int iu : {IUOUT, IURUN}) {
    pileLine(iu, "");
    pileLine(iu, "");
    pileLine(iu, "");
    pileLine(iu, "     **** FATAL ERROR ****");
    pileLine(iu, line1);
    if (!line2.empty()) pileLine(iu, line2);
  }
}

namespace {

bool validIncrements(int ip) {
  return ip >= 1 && ip <= MXPPROP && NINC(ip) >= 1 && NINC(ip) <= MXINC;
}

}  // namespace

void setNodeIncrements() {
  for (int ip = 1; ip <= MXPPROP; ++ip)
    HINC(ip) = (NINC(ip) >= 1) ? PLENG(ip) / static_cast<double>(NINC(ip)) : 0.0;
  if (NSLAY >= 1 && NSLAY < MXSLAY + 1) XLTOP(NSLAY + 1) = XLBOT(NSLAY);
}

void NODE2D(int IPILE, int& ISTAT) { setUpPileNodes(IPILE, ISTAT, ST_NODE2DDEEP); }

void setUpPileNodes(int IPILE, int& ISTAT, int belowCode) {
  // Within a case the layout and the p-y set-up depend on depth only: the
  // pile's first solution of the case makes them for every later one.
  if (pySetUpKept(IPILE)) return;
  layOutPileNodes(IPILE, ISTAT, belowCode);
  if (ISTAT == 0) PYSETUP(IPILE, ISTAT);
}

void layOutPileNodes(int IPILE, int& ISTAT, int belowCode) {
  const int ip = IPROP(IPILE);
  if (!validIncrements(ip)) {
    nodeFatalMessage("     A PILE PROPERTY HAS NO VALID NUMBER OF INCREMENTS (1 TO 100).", "");
    ISTAT = ST_PILENODES;
    return;
  }
  marchNodes(IPILE, XHEAD(IPILE), NINC(ip), PLENG(ip), KPYIN == 1 && IPYSET(IPILE) > 0, ISTAT,
             belowCode);
}

void marchNodes(int IPILE, double X0, int NINCR, double LENGTH, bool USERPY, int& ISTAT,
                int belowCode) {
  const int nsl = std::min(NSLAY, MXSLAY);
  for (int k = 1; k <= std::min(nsl + 1, MXSLAY); ++k) {
    LAYNOD1(IPILE, k) = 0;
    LAYNOD2(IPILE, k) = 0;
  }
  const int n = NINCR + 1;
  XNODE(IPILE, 1) = X0;

  // A member on its own p-y curves needs no soil layers: node depths only.
  if (USERPY) {
    for (int j = 2; j <= n; ++j) XNODE(IPILE, j) = nodeX(X0, NINCR, LENGTH, j);
    return;
  }
  if (nsl < 1) {
    nodeFatalMessage("     NO SOIL LAYER IS DEFINED FOR THE NODES OF THE PILES.", "");
    ISTAT = ST_NOSOILLAY;
    return;
  }

  // Node depths are compared with the typed layer depths within round-off
  // of the head and the length they were formed from: a tip on the bottom of
  // the deepest layer is inside it, and a node on a layer top opens the layer.
  const double scale = std::fabs(X0) + std::fabs(LENGTH);
  const double xbot = XLBOT(nsl);
  int k = 1;
  for (int j = 1; j <= n; ++j) {
    if (j > 1) XNODE(IPILE, j) = nodeX(X0, NINCR, LENGTH, j);
    if (j > 1 && depthBelow(XNODE(IPILE, j), xbot, scale)) {
      nodeFatalMessage("     THE PILE LENGTH, " + fE(LENGTH, 10, 2) + "(" +
                           std::string(ULEN3.view()) + ")" + ", EXTENDS BELOW THE",
                       "     BOTTOM OF THE DEEPEST LAYER.");
      ISTAT = belowCode;
      return;
    }
    // One layer opens per node at most: a layer thinner than the increment
    // is opened by the node after the one that opened the layer above it.
    if (k <= nsl && !depthAbove(XNODE(IPILE, j), XLTOP(k), scale)) {
      LAYNOD1(IPILE, k) = j;
      ++k;
    }
  }
  if (k <= MXSLAY) LAYNOD1(IPILE, k) = n;
  for (k = 1; k < nsl; ++k) LAYNOD2(IPILE, k) = LAYNOD1(IPILE, k + 1) - 1;
  for (k = 1; k <= nsl; ++k)
    if (!depthAbove(XLBOT(k), XNODE(IPILE, n), scale)) LAYNOD2(IPILE, k) = n;
  LAYNOD2(IPILE, nsl) = n;
}

}  // namespace korva
