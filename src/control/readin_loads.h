// Sections 3 and 4 of the input data file, read by READIN in their place:
// the load cases (LOADCASE) and the load combinations (LOADCOMB).
#pragma once

#include "control/readin_io.h"

namespace korva {

// Section 3: header, count line, envelope flags and every load case.
bool readLoadCases(InputSource& in);

// Section 4: header, count line, envelope flags and every combination.
bool readCombinations(InputSource& in);

}  // namespace korva
