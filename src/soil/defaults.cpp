#include "soil/defaults.h"

namespace korva {

// Placeholder bodies; the tables follow.
void DEFE50T(double, double&, int, int) {}
void DEFE50(double, double&, int, int) {}
void DEFE50L(double, double E50IN, double& E50, int, int, int& IEST) {
  E50 = E50IN;
  IEST = 0;
}
void DEFKL(double, double, double, double KIN, double& KS, double& KC, int, int, int& IEST,
           int& IEST2) {
  KS = KC = KIN;
  IEST = IEST2 = 0;
}
void SILTE50(double, double&, int) {}
void SILTK(double, double, double, double&, int, int) {}
void STFCK(double, double&, int, int) {}
void STFCE50(double, double&, int) {}
double sandSubgradeModulus(double, double, int) { return 0.0; }

}  // namespace korva
