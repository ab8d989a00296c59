#include "control/echo_redfac.h"

namespace korva {

// Placeholder body; the reduction-factor tables follow.
void ECHOREDF() {}

}  // namespace korva
