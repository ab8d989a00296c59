// The soil and the lateral solution controls of the plane benchmarks: one
// layer of soft clay from the ground surface to xbot (in), undrained shear
// strength 3 psi at the top rising linearly to 10 psi at xbot, effective unit
// weight 0.02 pci, E50 0.02; pile tolerance 1.0E-5 in 100 iterations at
// most, no reduction of bending or shear stiffness.
#pragma once

#include "model/input.h"
#include "model/soil.h"
#include "model/working.h"

namespace korva::bench {

inline void softClayLayer(double xbot) {
  NSLAY = 1;
  KSOIL(1) = 1;
  XLTOP(1) = 0.0;
  XLBOT(1) = xbot;
  SOILPT.SPX(1) = SOILPT.SPXG(1) = 0.0;
  SOILPT.SPX(2) = SOILPT.SPXG(2) = xbot;
  SOILPT.SPGAM(1) = SOILPT.SPGAM(2) = 0.02;
  SOILPT.SPC(1) = 3.0;
  SOILPT.SPC(2) = 10.0;
  SOILPT.SPE50(1) = SOILPT.SPE50(2) = 0.02;
  NSOILPT = NGAMPT = 2;
  TOLPIL = 1.0E-5;
  MAXITLLP = 100;
  BENDRF = SHEARRF = 1.0;
}

}  // namespace korva::bench
