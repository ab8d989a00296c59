// Pile-section properties at a point of a pile. Every look-up takes the pile
// slot IPILE (1..NPILES+1), its pile property KPROP and a coordinate X on the
// pile axis in the measure of XHEAD, and works on the distance below the head
// d = X - XHEAD(IPILE). They only read the section table, so they are safe
// inside the parallel pile loops; nothing is allocated and nothing reported.
// The embedded cap, slot NPILES + 1, has no property (KPROP 0): its diameter
// is the cap width ZZ and every other value 0.
#pragma once

namespace korva {

// Interpolating look-ups: TOP value of section 1 above the first section,
// BOTTOM value of the last section below it, else linear within the first
// section whose TO is at or below d (so a section boundary gives the upper
// section's BOTTOM value).
double SECDIA(int IPILE, int KPROP, double X);   // diameter, length; tiny -> last TOP diameter
double SECIZ(int IPILE, int KPROP, double X);    // Iz, length^4
double SECIY(int IPILE, int KPROP, double X);    // Iy, length^4
double SECAREA(int IPILE, int KPROP, double X);  // area, length^2
double SECGJ(int IPILE, int KPROP, double X);    // torsional rigidity, force x length^2
double SECMN(int IPILE, int KPROP, double X);    // nominal moment capacity, force x length
double SECVN(int IPILE, int KPROP, double X);    // nominal shear capacity, force
double SECEIZ(int IPILE, int KPROP, double X);   // E x Iz, force x length^2
double SECEIY(int IPILE, int KPROP, double X);   // E x Iy, force x length^2
double SECHZ(int IPILE, int KPROP, double X);    // stress depth about z (never filled: 0)
double SECHY(int IPILE, int KPROP, double X);    // stress depth about y (never filled: 0)
int SECTYPE(int IPILE, int KPROP, double X);     // shape code (never filled: 0)

// Section look-ups: the section that contains d, a boundary belonging to the
// lower section; the section after the last begins at 1.2 x PLENG.
double SECE(int IPILE, int KPROP, double X);   // elastic modulus, stress
int SECNLEIY(int IPILE, int KPROP, double X);  // moment-curvature set, bending about y
int SECNLEIZ(int IPILE, int KPROP, double X);  // moment-curvature set, bending about z

}  // namespace korva
