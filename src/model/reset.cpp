#include "model/reset.h"

#include "model/table.h"

namespace korva {

namespace {
// Constant-initialised: set before any hook of any file is made.
const ResetHook* gFirst = nullptr;
const ResetHook* gLast = nullptr;
}  // namespace

ResetHook::ResetHook(ResetFn f) : fn(f) {
  if (gLast)
    gLast->next = this;
  else
    gFirst = this;
  gLast = this;
}

void resetRunState() {
  // A fresh run has no pile yet: the per-pile tables lose their slots (the
  // reader sizes them for the run's piles).
  clearPileTables();
  for (const ResetHook* h = gFirst; h; h = h->next) h->fn();
}

}  // namespace korva
