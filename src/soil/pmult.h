// Group reduction factors (p-multipliers) of closely spaced piles for one
// direction of movement, from the positions of every pile of the foundation.
#pragma once

namespace korva {

// Movement along Y (SIGN +1.0 positive, -1.0 negative): fills PFAC and YFAC
// of every pile row.
void REDFACY(double SIGN);
// Movement along Z: fills PFACZ and YFACZ.
void REDFACZ(double SIGN);

}  // namespace korva
