#include "control/stages.h"
#include "model/reset.h"

namespace korva {

void RUNMAIN(int& ISTAT) {
  ISTAT = 0;
  resetRunState();
  RUNFILES(ISTAT);
  if (ISTAT == 0) READIN(ISTAT);
  if (ISTAT == 0) ECHOIN(ISTAT);
  if (ISTAT == 0) {
    int PYFLAG = 0;
    ANLDRV(PYFLAG, ISTAT);
  }
  ENDRUN(ISTAT);
}

// Placeholders until the run-control, reader, echo and driver stages land.
void RUNFILES(int& ISTAT) {}
void ENDRUN(int& ISTAT) {}

}  // namespace korva
