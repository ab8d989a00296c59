#include "model/envelope.h"

#include "model/reset.h"

namespace korva {

EnvRecord ENVMIN;
EnvRecord ENVMAX;
int NENVCAS = 0;

namespace {

void resetEnvelopes() {
  for (EnvRecord* r : {&ENVMIN, &ENVMAX}) {
    r->ENVCAPL.fill(0.0);
    r->ENVCAPD.fill(0.0);
    r->ENVTOP1.fill(0.0);
    r->ENVTOP2.fill(0.0);
    r->ENVPILE.fill(0.0);
  }
  NENVCAS = 0;
}

const ResetHook hook(&resetEnvelopes);

}  // namespace

}  // namespace korva
