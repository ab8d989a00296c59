// Input echo, last steps: TABLE J1 (reduction factors along depth) when
// KJ1 = 1, TABLE J2 (soil movement) when KJ2 = 1, then TABLE K (group
// reduction factors), which also sets the p- and y-multipliers the analysis
// starts from.
#pragma once

namespace korva {

// A plane group of more than 2000 individual piles cannot be estimated: ISTAT
// is set and the table is not written.
void ECHOREDF(int& ISTAT);

}  // namespace korva
