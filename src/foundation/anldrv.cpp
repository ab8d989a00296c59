#include "control/stages.h"

namespace korva {

// Placeholder until the analysis driver lands: leaves ISTAT unchanged.
void ANLDRV(int& PYFLAG, int& ISTAT) {}

}  // namespace korva
