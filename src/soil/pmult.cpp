#include "soil/pmult.h"

namespace korva {

// Placeholder bodies; the estimates follow.
void REDFACY(double) {}
void REDFACZ(double) {}

}  // namespace korva
