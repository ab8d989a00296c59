/*
 * Routes each pile's p-y evaluation either to replay of the curves kept by the set-up or to the
 * layer-by-layer models. It also normalises the shared cycle count and places a lone node in its
 * layer for the curve printers.
 */
#include "soil/pyeval.h"

#include "model/input.h"
#include "model/pystate.h"
#include "model/sizes.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/pysetup.h"
#include "soil/soilmodels.h"

namespace korva {

void PYEVAL(int KPROP, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  // Replay needs a zero status; a non-zero ISTAT falls through to the full layer evaluation.
  if (ISTAT == 0 && pySetUpServes(IPILE, KPROP))
    pyReplay(IPILE, Y, ES, SMY, SMZ, FSM, P);
  else
    pyEvalLayers(KPROP, ISTAT, IPILE, IPF, Y, ES, SMY, SMZ, FSM, P);
}

void PYNCYCLE() {
  for (int L = 1; L <= NSLAY; ++L) {
    // Every rule only sets NCYCLE to 1, so the order of the layers never changes the result.
    switch (soilModel(KSOIL(L)).cycles) {
      case CycleRule::StaticIsOne:
        if (KSTATIC == 1) NCYCLE = 1.0;
        break;
      case CycleRule::NonPositiveIsOne:
        if (NCYCLE <= 0.0) NCYCLE = 1.0;
        break;
      case CycleRule::ZeroIsOne:
        if (NCYCLE == 0.0) NCYCLE = 1.0;
        break;
      case CycleRule::Given:
        break;
    }
  }
}

int pyNodeLayer(double X) {
  for (int L = 1; L <= NSLAY; ++L)
    if (X < XLBOT(L)) return L;
  return 0;
}

int pyOneNode(int IPILE, double X) {
  pyDropSetUp(IPILE);
  const double spacing = XNODE(IPILE, 2) - XNODE(IPILE, 1);
  XNODE(IPILE, 1) = X;
  XNODE(IPILE, 2) = X + spacing;
  // All layers' node ranges are cleared first, so a node below the profile (L = 0) belongs to no
  // layer.
  for (int L = 1; L <= MXSLAY; ++L) LAYNOD1(IPILE, L) = LAYNOD2(IPILE, L) = 0;
  const int L = pyNodeLayer(X);
  if (L > 0) LAYNOD1(IPILE, L) = LAYNOD2(IPILE, L) = 1;
  return L;
}

}  // namespace korva
