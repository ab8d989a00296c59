/*
 * Defines the p-y node layout, the mode flags and the working tables, and returns all of them to
 * their initial values at each per-run reset. Node and layer-range tables are indexed by pile
 * first; ULTACC and ZEQ0 are indexed by layer first.
 */
#include "model/pystate.h"

#include "model/reset.h"

namespace korva {

Tab2<double> XNODE(PILES, {MXNODE});
Tab2<int> LAYNOD1(PILES, {MXSLAY});
Tab2<int> LAYNOD2(PILES, {MXSLAY});

// These start-up values match the ones resetPyState restores, so the first run and later runs
// begin alike.
int KPYMODE = PYMODE_ANALYSIS;
int KPLPAS = PLPAS_OFF;
int KPYOUT = 0;
int IPYPRT = 0;
int KCAPPY = 0;
double CAPDEFL = 0.0;

Tab1<double> REFGROUND(PILES);
Tab2<double> ULTACC({MXSLAY}, PILES);
Tab2<double> ZEQ0({MXSLAY}, PILES);
Tab1<double> CAPRES(PILES);

int KPYTYP = 0;
int KPLCUR = 0;
int KPLPRV = 0;
double PYLAST = 0.0;
Tab1<double> PLOTY({MXPYPTS});
Tab1<double> PLOTP({MXPYPTS});
double PLDZ = 0.0;
int NPLREC = 0;

namespace {

// ZEQ0 is kept for the whole run once computed; a new run starts without it.
void resetPyState() {
  XNODE.fill(0.0);
  LAYNOD1.fill(0);
  LAYNOD2.fill(0);
  KPYMODE = PYMODE_ANALYSIS;
  KPLPAS = PLPAS_OFF;
  KPYOUT = 0;
  IPYPRT = 0;
  KCAPPY = 0;
  CAPDEFL = 0.0;
  REFGROUND.fill(0.0);
  ULTACC.fill(0.0);
  ZEQ0.fill(0.0);
  CAPRES.fill(0.0);
  KPYTYP = 0;
  KPLCUR = 0;
  KPLPRV = 0;
  PYLAST = 0.0;
  PLOTY.fill(0.0);
  PLOTP.fill(0.0);
  PLDZ = 0.0;
  NPLREC = 0;
}

const ResetHook hook(&resetPyState);

}  // namespace

}  // namespace korva
