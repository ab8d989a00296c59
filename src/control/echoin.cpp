#include "control/stages.h"

namespace korva {

// Placeholder until the input echo lands.
void ECHOIN(int& ISTAT) {}

}  // namespace korva
