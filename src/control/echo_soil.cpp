#include "control/echo_soil.h"

namespace korva {

// Placeholder body; the soil table follows.
void ECHOSOIL(int&) {}

}  // namespace korva
