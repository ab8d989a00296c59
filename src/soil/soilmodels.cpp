#include "soil/soilmodels.h"

#include "model/soil.h"
#include "soil/py_liqsand.h"
#include "soil/py_sand.h"
#include "soil/py_silt.h"
#include "soil/py_softclay.h"
#include "soil/py_stiffclay.h"
#include "soil/py_subgrade.h"
#include "soil/py_weakrock.h"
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
    {SOIL_SOFT_CLAY, PYSOFT, eqDepthSoftClay, CycleRule::Given, false},
    {SOIL_STIFF_CLAY_WATER, PYSTFW, eqDepthStiffWater, CycleRule::Given, false},
    {SOIL_STIFF_CLAY, PYSTF, eqDepthStiffClay, CycleRule::StaticIsOne, false},
    {SOIL_SAND, PYSAND, eqDepthSand, CycleRule::Given, false},
    {SOIL_USER, userCurveLayer, nullptr, CycleRule::Given, true},
    {SOIL_VUGGY_LIMESTONE, PYVUGGY, nullptr, CycleRule::Given, false},
    {SOIL_SILT, PYSILT, eqDepthSilt, CycleRule::Given, false},
    {SOIL_API_SAND, PYAPISND, eqDepthApiSand, CycleRule::Given, false},
    {SOIL_WEAK_ROCK, PYWROCK, nullptr, CycleRule::ZeroIsOne, false},
    {SOIL_STIFF_CLAY_K, PYSTFK, eqDepthStiffClay, CycleRule::StaticIsOne, false},
    {SOIL_LIQUEFIED_SAND, PYLIQSND, nullptr, CycleRule::NonPositiveIsOne, false},
    {SOIL_ELASTIC_SUBGRADE, PYELAST, nullptr, CycleRule::Given, false},
    {SOIL_SOFT_CLAY_J, PYSOFTJ, eqDepthSoftClayJ, CycleRule::Given, false},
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

}  // namespace korva
