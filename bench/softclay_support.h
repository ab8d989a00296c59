// The soil, the lateral solution controls and the pile of the pile-group
// benchmarks: one layer of soft clay from the ground surface to xbot (in),
// undrained shear strength 3 psi at the top rising linearly to 10 psi at
// xbot, effective unit weight 0.02 pci, E50 0.02; pile tolerance 1.0E-5 in
// 100 iterations at most, no reduction of bending or shear stiffness.
#pragma once

#include "model/input.h"
#include "model/soil.h"
#include "model/working.h"

namespace korva::bench {

// Pile property 1: 24 in diameter, len in long in ninc increments, one
// uniform elastic section (E 29.0E6 psi, EI 1.0E10 lb-in^2 in both bending
// planes, GJ 4.0E9 lb-in^2, area 100 in^2, capacities 5.0E6 lb-in and
// 2.0E5 lb).
inline void uniformPile(double len, int ninc) {
  NINC(1) = ninc;
  PLENG(1) = len;
  NSECT(1) = 1;
  PSECT.FROM(1, 1) = 0.0;
  PSECT.TO(1, 1) = len;
  PSECT.E(1, 1) = 29.0E6;
  PSECT.DIAT(1, 1) = PSECT.DIAB(1, 1) = 24.0;
  PSECT.EIZT(1, 1) = PSECT.EIZB(1, 1) = PSECT.EIYT(1, 1) = PSECT.EIYB(1, 1) = 1.0E10;
  PSECT.IZT(1, 1) = PSECT.IZB(1, 1) = PSECT.IYT(1, 1) = PSECT.IYB(1, 1) = 1.0E10 / 29.0E6;
  PSECT.GJT(1, 1) = PSECT.GJB(1, 1) = 4.0E9;
  PSECT.AREAT(1, 1) = PSECT.AREAB(1, 1) = 100.0;
  PSECT.MNT(1, 1) = PSECT.MNB(1, 1) = 5.0E6;
  PSECT.VNT(1, 1) = PSECT.VNB(1, 1) = 2.0E5;
}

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
