/*
 * Keeps one constant row per soil code and serves it by code: soilModel falls back to the
 * soft-clay row for a code outside the table, while knownSoilModel returns null. pyEvalLayers is
 * the full p-y pass over a pile. It calls the model of each layer the pile reaches through that
 * row's py pointer, then clears ES at every node at or above the reference ground and hands those
 * nodes to pyKeepGround. When KPYGEN is 0 or 1, REFGROUND is copied from GROUND both before and
 * after the layer calls.
 */
#include "soil/soilmodels.h"

#include <algorithm>

#include "model/f32.h"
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
  // PYUSER is given no status word, so a user-curve layer never changes ISTAT.
  PYUSER(KPROP, L, IPILE, IPF, Y, ES, SMY, SMZ, FSM, P);
}

// Clay rows leave the friction angle, subgrade modulus and RQD unread; sand rows leave strength,
// rock modulus, strain and RQD unread. A row that does read one of these uses its own mask: the
// stiff clay with free water drops SV_K so its modulus is kept.
constexpr unsigned CLAY_UNREAD = SV_PHI | SV_K | SV_RQD;
constexpr unsigned SAND_UNREAD = SV_C | SV_ER | SV_E50 | SV_RQD;
constexpr unsigned ALL_UNREAD = SV_C | SV_PHI | SV_K | SV_ER | SV_E50 | SV_RQD;
// Shared echo lines of the clay and sand rows; the silt row prints both sets.
constexpr unsigned CLAY_LINES = EL_COHESION | EL_STRAIN;
constexpr unsigned SAND_LINES = EL_FRICTION | EL_SUBGRADE;

// Only the user row sets userCurves, and only the vuggy limestone fixes a strain at 50 % stress.
constexpr SoilModel SOILMODELS[NSOILCODE] = {
    {SOIL_SOFT_CLAY, PYSOFT, CycleRule::Given, false, "THE SOIL IS A SOFT CLAY", CLAY_UNREAD, 0.0,
     CLAY_LINES, E50Rule::SoftClay, KRule::None},
    {SOIL_STIFF_CLAY_WATER, PYSTFW, CycleRule::Given, false,
     "THE SOIL IS A STIFF CLAY WITH FREE WATER", SV_PHI | SV_RQD, 0.0, CLAY_LINES | EL_SUBGRADE,
     E50Rule::StiffClay, KRule::Clay},
    {SOIL_STIFF_CLAY, PYSTF, CycleRule::StaticIsOne, false,
     "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER", CLAY_UNREAD, 0.0, CLAY_LINES,
     E50Rule::StiffClay, KRule::None},
    {SOIL_SAND, PYSAND, CycleRule::Given, false, "THE SOIL IS A SAND", SAND_UNREAD, 0.0, SAND_LINES,
     E50Rule::None, KRule::Sand},
    {SOIL_USER, userCurveLayer, CycleRule::Given, true,
     "THE SOIL-RESISTANCE CURVES SPECIFIED BY THE USER", ALL_UNREAD, 0.0, 0, E50Rule::None,
     KRule::None},
    {SOIL_VUGGY_LIMESTONE, PYVUGGY, CycleRule::Given, false, "THE LAYER IS A VUGGY LIMESTONE",
     SV_PHI | SV_K | SV_ER | SV_RQD, f32(0.0005), EL_ROCK_STRENGTH, E50Rule::None, KRule::None},
    {SOIL_SILT, PYSILT, CycleRule::Given, false, "THE SOIL IS A SILT", SV_ER | SV_E50, 0.0,
     CLAY_LINES | SAND_LINES, E50Rule::SoftClay, KRule::Silt},
    {SOIL_API_SAND, PYAPISND, CycleRule::Given, false, "THE SOIL IS A SAND USING API CRITERIA",
     SAND_UNREAD, 0.0, SAND_LINES, E50Rule::None, KRule::Sand},
    {SOIL_WEAK_ROCK, PYWROCK, CycleRule::ZeroIsOne, false, "THE LAYER IS A WEAK ROCK",
     SV_PHI | SV_K, 0.0, EL_ROCK_STRENGTH | EL_ROCK_MODULI, E50Rule::None, KRule::None},
    {SOIL_STIFF_CLAY_K, PYSTFK, CycleRule::StaticIsOne, false,
     "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER, USING INITIAL K VALUE", SV_PHI | SV_RQD, 0.0,
     CLAY_LINES | EL_SUBGRADE, E50Rule::StiffClay, KRule::Clay},
    {SOIL_LIQUEFIED_SAND, PYLIQSND, CycleRule::NonPositiveIsOne, false,
     "THE SOIL IS A LIQUEFIED SAND", ALL_UNREAD, 0.0, 0, E50Rule::None, KRule::None},
    {SOIL_ELASTIC_SUBGRADE, PYELAST, CycleRule::Given, false, "THE SOIL IS AN ELASTIC SUBGRADE", 0,
     0.0, EL_ELASTIC, E50Rule::None, KRule::None},
    {SOIL_SOFT_CLAY_J, PYSOFTJ, CycleRule::Given, false,
     "THE SOIL IS A SOFT CLAY WITH USER DEFINED J", SV_PHI | SV_K, 0.0, CLAY_LINES | EL_J,
     E50Rule::SoftClay, KRule::None},
};

// Because this runs at compile time, a row out of code order stops the build rather than giving a
// layer another code's model.
constexpr bool inCodeOrder() {
  for (int i = 0; i < NSOILCODE; ++i)
    if (SOILMODELS[i].code != i + 1) return false;
  return true;
}
static_assert(inCodeOrder(), "row i of the soil-model table is code i + 1");

}  // namespace

const SoilModel& soilModel(int code) {
  // Example: code 0 or 14 reads row 1, the soft clay, so an unknown code still gets a p-y model.
  const int row = code >= 1 && code <= NSOILCODE ? code : SOIL_SOFT_CLAY;
  return SOILMODELS[row - 1];
}

const SoilModel* knownSoilModel(int code) {
  return code >= 1 && code <= NSOILCODE ? &SOILMODELS[code - 1] : nullptr;
}

void pyEvalLayers(int KPROP, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
                  const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  const int n = pyPropIncrements(IPROP(IPILE));
  // In other KPYGEN modes REFGROUND keeps whatever value was stored before this call.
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
  // A failed layer skips the ground pass, leaving ES as the models wrote it.
  if (ISTAT != 0) return;

  // Every node at or above the ground surface has no soil spring, including
  // nodes that no layer reaches; P is the caller's there.
  if (refresh) REFGROUND(IPILE) = GROUND(IPILE);
  const double ref = REFGROUND(IPILE);
  // Clamped so that k + NODOFF never indexes past MXNODE, even when n + 1 nodes would.
  const int kmax = std::min(n + 1, MXNODE - NODOFF);
  for (int k = 1; k <= kmax; ++k)
    if (XNODE(IPILE, k) - XHEAD(IPILE) <= ref) {
      ES[k + NODOFF] = 0.0;
      pyKeepGround(IPILE, k);
    }
}

}  // namespace korva
