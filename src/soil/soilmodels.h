// The soil models, one row per soil code (SOIL_* of model/soil.h): the p-y
// routine the dispatcher calls for a layer's nodes, the form of the layer's
// equivalent depth, how the case's cycle count reads for the layer, and
// whether the layer takes its curves from the user's set. Every routine that
// asks what a layer's soil does reads this table; a code outside
// 1..NSOILCODE reads the soft-clay row.
#pragma once

#include "soil/eqdepth.h"
#include "soil/pyeval.h"

namespace korva {

// How the case's NCYCLE reads where a layer of the soil exists (PYNCYCLE).
enum class CycleRule : unsigned char {
  Given,             // as given
  StaticIsOne,       // 1 under static loading: the stiff clays without free water
  NonPositiveIsOne,  // 1 when NCYCLE <= 0: the liquefied sand
  ZeroIsOne,         // 1 when NCYCLE = 0: the weak rock
};

struct SoilModel {
  int code;             // SOIL_* of the row
  PyModel py;           // p-y model of the layer's nodes (PYEVAL)
  EqDepthForm eqDepth;  // equivalent depth of the layer's top; nullptr for the
                        // models without a depth-dependent resistance (no shift)
  CycleRule cycles;
  bool userCurves;  // curves of the pile's user set (PYUSER): no per-case set-up,
                    // printed with the set's own curves
};

// The row of soil code code.
const SoilModel& soilModel(int code);

}  // namespace korva
