#include "soil/soilmodels.h"

#include <algorithm>

#include "model/input.h"
#include "model/pystate.h"
#include "model/sizes.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/py_liqsand.h"
#include "soil/py_sand.h"
#include "soil/py_silt.h"
#include "soil/py_softclay.h"
#include "soil/py_stiffclay.h"
#include "soil/py_subgrade.h"
#include "soil/py_weakrock.h"
#include "soil/pyentry.h"
#include "soil/pyframe.h"
#include "soil/pyinput.h"

namespace korva {

namespace {

// The user curves take no status word: their look-ups on the user's set
// cannot fail.
void userCurveLayer(int KPROP, int L, int&, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
                    const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  PYUSER(KPROP, L, IPILE, IPF, Y, ES, SMY, SMZ, FSM, P);
}

constexpr SoilModel SOILMODELS[NSOILCODE] = {
    {SOIL_SOFT_CLAY, PYSOFT, CycleRule::Given, false},
    {SOIL_STIFF_CLAY_WATER, PYSTFW, CycleRule::Given, false},
    {SOIL_STIFF_CLAY, PYSTF, CycleRule::StaticIsOne, false},
    {SOIL_SAND, PYSAND, CycleRule::Given, false},
    {SOIL_USER, userCurveLayer, CycleRule::Given, true},
    {SOIL_VUGGY_LIMESTONE, PYVUGGY, CycleRule::Given, false},
    {SOIL_SILT, PYSILT, CycleRule::Given, false},
    {SOIL_API_SAND, PYAPISND, CycleRule::Given, false},
    {SOIL_WEAK_ROCK, PYWROCK, CycleRule::ZeroIsOne, false},
    {SOIL_STIFF_CLAY_K, PYSTFK, CycleRule::StaticIsOne, false},
    {SOIL_LIQUEFIED_SAND, PYLIQSND, CycleRule::NonPositiveIsOne, false},
    {SOIL_ELASTIC_SUBGRADE, PYELAST, CycleRule::Given, false},
    {SOIL_SOFT_CLAY_J, PYSOFTJ, CycleRule::Given, false},
};

constexpr bool inCodeOrder() {
  for (int i = 0; i < NSOILCODE; ++i)
    if (SOILMODELS[i].code != i + 1) return false;
  return true;
}
static_assert(inCodeOrder(), "row i of the soil-model table is code i + 1");

}  // namespace

const SoilModel& soilModel(int code) {
  const int row = code >= 1 && code <= NSOILCODE ? code : SOIL_SOFT_CLAY;
  return SOILMODELS[row - 1];
}

void pyEvalLayers(int KPROP, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
                  const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  const int n = pyPropIncrements(IPROP(IPILE));
  const bool refresh = KPYGEN == 0 || KPYGEN == 1;
  if (refresh) REFGROUND(IPILE) = GROUND(IPILE);

  // A failing model leaves ISTAT set; every remaining layer is still called
  // and returns at its first status test.
  for (int L = 1; L <= NSLAY; ++L) {
    const int l1 = LAYNOD1(IPILE, L);
    if (l1 == 0) continue;
    // The node set-up leaves the tip marker in the first layer below the pile.
    if (KPYGEN == 0 && l1 == n + 1 && LAYNOD2(IPILE, L) == n + 1) continue;
    soilModel(KSOIL(L)).py(KPROP, L, ISTAT, IPILE, IPF, Y, ES, SMY, SMZ, FSM, P);
  }
  if (ISTAT != 0) return;

  // Every node at or above the ground surface has no soil spring, including
  // nodes that no layer reaches; P is the caller's there.
  if (refresh) REFGROUND(IPILE) = GROUND(IPILE);
  const double ref = REFGROUND(IPILE);
  const int kmax = std::min(n + 1, MXNODE - NODOFF);
  for (int k = 1; k <= kmax; ++k)
    if (XNODE(IPILE, k) - XHEAD(IPILE) <= ref) {
      ES[k + NODOFF] = 0.0;
      pyKeepGround(IPILE, k);
    }
}

}  // namespace korva
