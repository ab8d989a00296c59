#include "soil/sectprop.h"

namespace korva {

// Placeholder bodies; the look-ups follow.
double SECDIA(int, int, double) { return 0.0; }
double SECIZ(int, int, double) { return 0.0; }
double SECIY(int, int, double) { return 0.0; }
double SECAREA(int, int, double) { return 0.0; }
double SECGJ(int, int, double) { return 0.0; }
double SECMN(int, int, double) { return 0.0; }
double SECVN(int, int, double) { return 0.0; }
double SECEIZ(int, int, double) { return 0.0; }
double SECEIY(int, int, double) { return 0.0; }
double SECHZ(int, int, double) { return 0.0; }
double SECHY(int, int, double) { return 0.0; }
int SECTYPE(int, int, double) { return 0; }
double SECE(int, int, double) { return 0.0; }
int SECNLEIY(int, int, double) { return 0; }
int SECNLEIZ(int, int, double) { return 0; }

}  // namespace korva
