/*
 * Applies the E50 or k rule that the soil model table names for a soil code, and leaves the
 * outputs as they came in when the code has no row or no rule. The echo forms first copy the given
 * value. They estimate only when that value is not positive, and set IEST, and for k also IEST2,
 * to report whether an estimate was made.
 */
#include "soil/defaults.h"

#include "soil/estimates.h"
#include "soil/soilmodels.h"

namespace korva {

void DEFE50T(double C, double& E50, int ISOIL, int KUNITS) {
  const SoilModel* m = knownSoilModel(ISOIL);
  if (!m) return;
  if (m->e50 == E50Rule::SoftClay) softClayE50(C, E50, KUNITS);
  if (m->e50 == E50Rule::StiffClay) stiffClayE50(C, E50, KUNITS);
}

void DEFE50(double C, double& E50, int ISOIL, int KUNITS) { DEFE50T(C, E50, ISOIL, KUNITS); }

void DEFE50L(double C, double E50IN, double& E50, int KUNITS, int ISOIL, int& IEST) {
  E50 = E50IN;
  if (E50IN > 0.0) {
    IEST = 0;
    return;
  }
  IEST = 1;
  DEFE50T(C, E50, ISOIL, KUNITS);
}

void DEFKL(double C, double PHI, double GAMMA, double KIN, double& KS, double& KC, int KUNITS,
           int ISOIL, int& IEST, int& IEST2) {
  KS = KIN;
  KC = KIN;
  IEST = 0;
  IEST2 = 0;
  if (KIN > 0.0) return;
  IEST = 1;
  const SoilModel* m = knownSoilModel(ISOIL);
  // A code with no row is treated as having no rule, so KS and KC keep KIN.
  switch (m ? m->k : KRule::None) {
    case KRule::Clay:
      clayK(C, KS, KUNITS, 1);
      clayK(C, KC, KUNITS, 0);
      IEST2 = 1;
      break;
    case KRule::Silt:
      SILTK(GAMMA, C, PHI, KS, KUNITS, 1);
      SILTK(GAMMA, C, PHI, KC, KUNITS, 0);
      IEST2 = 1;
      break;
    case KRule::Sand:
      // Sand gives only a static estimate: KC keeps KIN and IEST2 stays 0.
      KS = sandSubgradeModulus(PHI, GAMMA, KUNITS);
      break;
    case KRule::None:
      break;
  }
}

}  // namespace korva
