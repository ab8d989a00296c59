// Input echo, last steps: TABLE J1 (reduction factors along depth) when
// KJ1 = 1, TABLE J2 (soil movement) when KJ2 = 1, then TABLE K (group
// reduction factors), which also sets the p- and y-multipliers the analysis
// starts from.
#pragma once

namespace korva {

void ECHOREDF();

}  // namespace korva
