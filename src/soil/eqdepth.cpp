#include "soil/eqdepth.h"

namespace korva {

// Placeholder bodies; the rules follow.
void J1MULT(int, int& ISET, double, double& PF, double& YF) {
  ISET = 0;
  PF = YF = 1.0;
}
void EQDEPTH(int, int, int, double, double, double, double, double, double, double, double, double,
             double, double, double, const double*) {}

}  // namespace korva
