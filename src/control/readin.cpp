#include "control/stages.h"

namespace korva {

// Placeholder until the input reader lands.
void READIN(int& ISTAT) {}

}  // namespace korva
