#include "model/input.h"

#include "model/reset.h"

namespace korva {

int IUNITS = 1;
int IANTYP = 2;

namespace {
void resetInput() {
  IUNITS = 1;
  IANTYP = 2;
}
const ResetHook hook(&resetInput);
}  // namespace

}  // namespace korva
