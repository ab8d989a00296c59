/*
 * Defines the estimation state of model/estimation.h and resets it: one estimation point, every
 * index, flag and search value zero.
 */
#include "model/estimation.h"

#include "model/reset.h"

namespace korva {

int NESTPT = 1;
int IDOF = 0;
int NREC = 0;
int ESTMODE = EST_NONE;
int KTGT = 0;
int KTGTST = TGT_ACCEPTED;
int KTGTDOF = 0;
int KTGTONE = 0;
double TGTFAC = 0.0;
double SETGT = 0.0;
double SEVAL = 0.0;
double TGTTOL = 0.0;
int NTGTH = 0;
Tab1<double> TGTHVAL({MXTGTH});
Tab1<double> TGTHFAC({MXTGTH});
double TGTV1 = 0.0, TGTF1 = 0.0;

namespace {

void resetEstimation() {
  NESTPT = 1;
  // The zeros here are EST_NONE for ESTMODE and TGT_ACCEPTED for KTGTST, the same states their
  // definitions start with.
  IDOF = NREC = ESTMODE = KTGT = KTGTST = KTGTDOF = KTGTONE = NTGTH = 0;
  TGTFAC = SETGT = SEVAL = TGTTOL = TGTV1 = TGTF1 = 0.0;
  TGTHVAL.fill(0.0);
  TGTHFAC.fill(0.0);
}

const ResetHook hook(&resetEstimation);

}  // namespace

}  // namespace korva
