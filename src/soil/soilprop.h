// Soil properties at a depth from the working soil profile, and the empirical
// z/D factors of the stiff-clay and sand criteria. X is a coordinate on the
// layer axis (XLTOP, XLBOT), positive downward. The look-ups only read the
// profile; those with a status word set it (never clear it) and write a
// "**** WARNING ****" block on the results and runtime files when X lies
// below the last point of their list, returning 0.
#pragma once

namespace korva {

// Point rule with the mean of both layers at an interface; 0 below the profile.
double SOILK(double X);     // p-y subgrade modulus, force/length^3
double SOILER(double X);    // rock mass modulus, stress
double SOILE50(double X);   // strain at 50 % stress (KRM of weak rock)
double SOILRQDJ(double X);  // RQD in % (weak rock) or J (soft clay with user J)
// As SOILK, but 0 above the first point and a default of 50 pci (13575 kN/m^3
// in SI) for a layer without a modulus.
double SOILKD(double X);

double SOILPHI(double X, int& ISTAT);  // friction angle, rad; ST_DEPPHI below the profile
double SOILC(double X, int& ISTAT);    // strength (lower layer at an interface); ST_DEPCOH
double SOILFS(double X, int& ISTAT);   // ultimate unit side friction, stress; ST_DEPSIDE
double SOILQT(double X, int& ISTAT);   // ultimate unit tip resistance, stress; ST_DEPTIP
double SOILBPHI(double X,
                int& ISTAT);  // friction angle of the side-transfer column, rad; ST_DEPBPHI
double SOILGAVG(double X, int& ISTAT);  // mean effective unit weight from the surface; ST_DEPGAMMA
double SOILCAVG(double X, int& ISTAT);  // mean strength from the surface; warns, no status

// z/D factors at z = X - REFGROUND(IPILE), D = SECDIA(IPILE, IPROP, X).
double ASZD(int IPILE, int KPROP, double X);  // AS of stiff clay with free water
double ACZD(int IPILE, int KPROP, double X);  // AC of stiff clay with free water
// The caller's table: A[0..9] the values at the abscissae ZD[0..9] (A(1..10),
// ZD(1..10) of the method).
double FACZD(int IPILE, int KPROP, double X, const double* A, const double* ZD);

// Resultant sqrt(A^2 + B^2), an argument below 1.0E-24 in magnitude taken as 0.
double RSS2(double A, double B);

}  // namespace korva
