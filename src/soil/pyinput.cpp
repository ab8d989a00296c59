#include "soil/pyinput.h"

namespace korva {

// Placeholder: the user-curve reading of the curve sets lands next; until
// then a user-curve pile or code-5 layer offers no soil reaction.
void PYINPUT(int IPILE, const NodeArray& Y, NodeArray& ES, const NodeArray& SMY,
             const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  ES.fill(0.0);
  FSM.fill(0.0);
}

void PYUSER(int KPROP, int L, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {}

}  // namespace korva
