/*
 * Defines the run-control state declared in run.h and registers resetRun, so resetRunState blanks
 * every file name and the version text, zeroes the timers and switches, and sets the thread
 * counters to 1 before each run.
 */
#include "model/run.h"

#include "model/reset.h"

namespace korva {

Text<12> VERTXT;
Text<256> FNINP, FNECHO, FNOUT, FNSUM, FNPLOT, FNRUN, FNSTAT, FNPTAB, FNPROG, FNTZQ, FNSTF1, FNSTF2,
    FNENVS, FNSTOP, FNEQST, FNSLOG, FNWARN, FNTRC, FNTZPL, FNPDAT, FNPDMP, FNSUMS;

double TSTEP = 0.0, TTOTAL = 0.0, TLAST = 0.0, TPAR = 0.0, TSER = 0.0, TPRINT = 0.0;

int NMAXTH = 1;
Tab1<int> NTHUSE({2});

int KRUNSW = 0;
int METHOD = 0;

namespace {
void resetRun() {
  VERTXT = Text<12>();
  for (Text<256>* f : {&FNINP,  &FNECHO, &FNOUT,  &FNSUM,  &FNPLOT, &FNRUN,  &FNSTAT, &FNPTAB,
                       &FNPROG, &FNTZQ,  &FNSTF1, &FNSTF2, &FNENVS, &FNSTOP, &FNEQST, &FNSLOG,
                       &FNWARN, &FNTRC,  &FNTZPL, &FNPDAT, &FNPDMP, &FNSUMS})
    *f = Text<256>();
  TSTEP = TTOTAL = TLAST = TPAR = TSER = TPRINT = 0.0;
  NMAXTH = 1;
  NTHUSE.fill(1);
  KRUNSW = 0;
  METHOD = 0;
}
// Made during static initialisation, which appends resetRun to the hook list in creation order.
const ResetHook hook(&resetRun);
}  // namespace

}  // namespace korva
