#include "plate/pllist.h"

#include <string>

#include "io/files.h"
#include "io/fmt.h"
#include "plate/pldata.h"

namespace korva {

namespace {

void blankLines(int iu, int n) {
  for (int k = 0; k < n; ++k) writeLine(iu, "");
}

}  // namespace

void wrJacobFail(int IELEM) {
  blankLines(IUPLST, 2);
  writeLine(IUPLST, " PROGRAM HALTED IN SUBROUTINE JACOB2");
  writeLine(IUPLST, fX(11) + " ZERO OR NEGATIVE AREA");
  writeLine(IUPLST, fX(10) + " ELEMENT NUMBER " + fI(IELEM, 5));
}

}  // namespace korva
