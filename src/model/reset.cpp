#include "model/reset.h"

#include <vector>

#include "model/table.h"

namespace korva {

namespace {
std::vector<ResetFn>& hooks() {
  static std::vector<ResetFn> list;
  return list;
}
}  // namespace

ResetHook::ResetHook(ResetFn fn) { hooks().push_back(fn); }

void resetRunState() {
  // A fresh run has no pile yet: the per-pile tables lose their slots (the
  // reader sizes them for the run's piles).
  clearPileTables();
  for (ResetFn fn : hooks()) fn();
}

}  // namespace korva
