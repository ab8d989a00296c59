#include "soil/pyentry.h"

#include "model/sizes.h"
#include "model/table.h"

namespace korva {

namespace {

// The list each pile's set-up pass fills; empty slots at the start of every
// run.
Tab1<std::vector<PyEntry>*> KEEP(PILES);

bool validSlot(int IPILE) { return IPILE >= 1 && IPILE <= KEEP.hi(1); }

// A node at or above the ground surface has no soil spring.
void groundRun(const PyLayer&, const PyEntry* en, int n, const NodeArray&, NodeArray& ES,
               const NodeArray&, const NodeArray&, NodeArray&, NodeArray&) {
  for (int i = 0; i < n; ++i) ES[en[i].nd.k + NODOFF] = 0.0;
}

}  // namespace

void pyKeepInto(int IPILE, std::vector<PyEntry>* list) {
  if (validSlot(IPILE)) KEEP(IPILE) = list;
}

bool pyKeeping(int IPILE) { return validSlot(IPILE) && KEEP(IPILE) != nullptr; }

void pyKeep(int IPILE, const PyEntry& en) {
  if (pyKeeping(IPILE)) KEEP(IPILE)->push_back(en);
}

void pyKeepGround(int IPILE, int k) {
  if (!pyKeeping(IPILE)) return;
  PyEntry en;
  en.nd.k = k;
  en.run = groundRun;
  KEEP(IPILE)->push_back(en);
}

}  // namespace korva
