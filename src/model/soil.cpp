/*
 * Defines the working soil profile declared in soil.h; its reset hook empties it, so each run
 * starts from no layers and zeroed point lists.
 */
#include "model/soil.h"

#include "model/reset.h"

namespace korva {

int NSLAY = 0;
Tab1<int> KSOIL({MXSLAY});
Tab1<double> XLTOP({MXSLAY + 1});
Tab1<double> XLBOT({MXSLAY});
SoilPointTable SOILPT;
int NSOILPT = 0;
int NGAMPT = 0;

namespace {

void resetSoilProfile() {
  NSLAY = 0;
  KSOIL.fill(0);
  // Clears all MXSLAY + 1 slots, the bottom sentinel included.
  XLTOP.fill(0.0);
  XLBOT.fill(0.0);
  for (Tab1<double>* t :
       {&SOILPT.SPX, &SOILPT.SPXG, &SOILPT.SPGAM, &SOILPT.SPC, &SOILPT.SPPHI, &SOILPT.SPK,
        &SOILPT.SPER, &SOILPT.SPE50, &SOILPT.SPRQD, &SOILPT.SPFS, &SOILPT.SPQT})
    t->fill(0.0);
  NSOILPT = 0;
  NGAMPT = 0;
}

const ResetHook hook(&resetSoilProfile);

}  // namespace

}  // namespace korva
