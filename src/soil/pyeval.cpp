#include "soil/pyeval.h"

#include "model/pystate.h"

namespace korva {

// Placeholder until the soil models answer: no soil support anywhere.
void PYEVAL(int KPROP, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  ES.fill(0.0);
}

}  // namespace korva
