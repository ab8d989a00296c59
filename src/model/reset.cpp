#include "model/reset.h"

#include <vector>

namespace korva {

namespace {
std::vector<ResetFn>& hooks() {
  static std::vector<ResetFn> list;
  return list;
}
}  // namespace

ResetHook::ResetHook(ResetFn fn) { hooks().push_back(fn); }

void resetRunState() {
  for (ResetFn fn : hooks()) fn();
}

}  // namespace korva
