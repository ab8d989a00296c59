#include <omp.h>

#include "control/stages.h"
#include "foundation/anldrv.h"
#include "model/input.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"

namespace korva {

void RUNMAIN(int& ISTAT) {
  ISTAT = 0;
  // Every run starts from the state of a fresh process.
  resetRunState();
  TSTEP = omp_get_wtime();
  TTOTAL = omp_get_wtime();
  TLAST = 0.0;
  TPAR = 0.0;
  TSER = 0.0;
  TPRINT = 0.0;
  RUNFILES(ISTAT);
  if (ISTAT == 0) READIN(ISTAT);
  // Set whatever happened, so that the processor line of the runtime file
  // prints them also after a failed read.
  NMAXTH = omp_get_max_threads();
  NTHUSE(1) = 1;
  NTHUSE(2) = 1;
  if (ISTAT == 0) ECHOIN(ISTAT);
  if (ISTAT == 0) {
    // The cases and combinations are analysed with KPYGEN = 0; the driver sets
    // it back from PYFLAG before it prints the requested p-y curves.
    int PYFLAG = KPYGEN;
    KPYGEN = 0;
    KPASS = 0;
    ANLDRV(PYFLAG, ISTAT);
  }
  TTOTAL = omp_get_wtime() - TTOTAL;
  ENDRUN(ISTAT);
}

}  // namespace korva
