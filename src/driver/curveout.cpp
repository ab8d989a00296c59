/*
 * Prints the requested p-y curves, then, when plotting is on, writes the plot header and each pile
 * group's geometry and spring curves, and finally sets KPASS back to the iteration pass.
 */
#include "driver/curveout.h"

#include "axial/plotcurves.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/run.h"
#include "model/working.h"
#include "soil/plotdata.h"
#include "soil/pyprint.h"

namespace korva {

void CURVEOUT(int PYFLAG, int& ISTAT) {
  KPYGEN = PYFLAG;
  if (KPYGEN != 0) {
    KPLPAS = PLPAS_OFF;
    for (int i = 0; i < 5; ++i) writeLine(IUECHO, "");
    writeLine(IUECHO, fX(5) + "* TABLE N *   PRINTED P-Y CURVES");
    GENPYC(ISTAT);
  }
  if (KPLOT == 1) {
    plotInts({NPILES, IANTYP, IUNITS});
    KPLPAS = PLPAS_PLOT;
    // With no pile groups, only the header integers are written.
    if (NPILES <= 0) {
      KPYGEN = 0;
      KPASS = PASS_ITER;
      return;
    }
    // The curves of the plot pass are evaluated with each group's own
    // multipliers.
    KPYGEN = 1;
    for (int IG = 1; IG <= NPILES; ++IG) {
      GEOMPG(IG, ISTAT);
      PYCURVPG(IG, ISTAT);
      LSCURVPG(IG, ISTAT);
      if (!planeAnalysis()) TRCURVPG(IG, ISTAT);
    }
  }
  // A print request other than 0 or 1 survives when no plot was written.
  if (KPYGEN == 1) KPYGEN = 0;
  KPASS = PASS_ITER;
}

}  // namespace korva
