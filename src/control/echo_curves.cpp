#include "control/echo_curves.h"

namespace korva {

// Placeholder: the curve-table echo lands next.
void ECHOCURV(int& ISTAT) {}

}  // namespace korva
