#include "soil/soilprop.h"

namespace korva {

// Placeholder bodies; the look-ups follow.
double SOILK(double) { return 0.0; }
double SOILER(double) { return 0.0; }
double SOILE50(double) { return 0.0; }
double SOILRQDJ(double) { return 0.0; }
double SOILKD(double) { return 0.0; }
double SOILPHI(double, int&) { return 0.0; }
double SOILC(double, int&) { return 0.0; }
double SOILFS(double, int&) { return 0.0; }
double SOILQT(double, int&) { return 0.0; }
double SOILBPHI(double, int&) { return 0.0; }
double SOILGAVG(double, int&) { return 0.0; }
double SOILCAVG(double, int&) { return 0.0; }
double ASZD(int, int, double) { return 0.0; }
double ACZD(int, int, double) { return 0.0; }
double FACZD(int, int, double, const double*, const double*) { return 0.0; }
double RSS2(double, double) { return 0.0; }

}  // namespace korva
