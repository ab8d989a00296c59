// The soil models, one row per soil code (SOIL_* of model/soil.h): the p-y
// routine the dispatcher calls for a layer's nodes, how the case's cycle
// count reads for the layer, and whether the layer takes its curves from the
// user's set. Every routine that asks what a layer's soil does reads this
// table; a code outside 1..NSOILCODE reads the soft-clay row. A model lives
// in its own file below this table and knows nothing of it: it takes the
// frame, the node and the shared readings, hands the equivalent depth its own
// form, and keeps its curves for the per-case set-up through the frame.
#pragma once

#include "soil/pynode.h"

namespace korva {

// The call of one soil model for the nodes of soil layer L of pile IPILE,
// LAYNOD1(IPILE, L) to LAYNOD2(IPILE, L); arguments as PYEVAL
// (soil/pyeval.h). Each model returns at its first status test that finds
// ISTAT set.
using PyModel = void (*)(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y,
                         NodeArray& ES, const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM,
                         NodeArray& P);

// How the case's NCYCLE reads where a layer of the soil exists (PYNCYCLE).
enum class CycleRule : unsigned char {
  Given,             // as given
  StaticIsOne,       // 1 under static loading: the stiff clays without free water
  NonPositiveIsOne,  // 1 when NCYCLE <= 0: the liquefied sand
  ZeroIsOne,         // 1 when NCYCLE = 0: the weak rock
};

struct SoilModel {
  int code;    // SOIL_* of the row
  PyModel py;  // p-y model of the layer's nodes (PYEVAL)
  CycleRule cycles;
  bool userCurves;  // curves of the pile's user set (PYUSER): no per-case set-up,
                    // printed with the set's own curves
};

// The row of soil code code.
const SoilModel& soilModel(int code);

// Every layer's model called in full, then ES = 0 at the nodes at or above
// the ground surface: PYEVAL when no set-up serves the pile, and the
// set-up's own pass (soil/pysetup.h). Arguments as PYEVAL.
void pyEvalLayers(int KPROP, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
                  const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);

}  // namespace korva
