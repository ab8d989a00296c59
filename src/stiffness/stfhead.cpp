#include "stiffness/stfhead.h"

#include <cmath>
#include <string>

#include "cap/capwork.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/writers.h"
#include "model/estimation.h"
#include "model/sizes.h"
#include "stiffness/stfio.h"

namespace korva {

namespace {

// A load component below this magnitude (force or moment) is no load: the
// flexibility of its DOF cannot be measured.
constexpr double ZEROLOAD = 1.0E-12;

}  // namespace

void STFHEAD(int IFLAG) {
  estimationTitle(true);
  const char* basis =
      IFLAG == 0 ? "     - BASED ON TOTAL APPLIED LOAD  " : "     - BASED ON TARGET DEFLECTION   ";
  writeLine(IUOUT, basis);
  writeLine(IUSUM, basis);
}

void STFDOF(int MODE, int JDOF, int ITYPE, int NLEV, int NDOF, const double LOAD[6], int& ISKIP) {
  ISKIP = 0;
  if (MODE != EST_FLEX || JDOF < 1 || JDOF > 6) return;
  const std::string name = capDofName(JDOF, ITYPE == 2);
  for (int iu : {IUOUT, IUSUM}) {
    writeLine(iu, "");
    writeLine(iu, "     DOF   : " + std::to_string(JDOF) + " (" + name + ")");
  }
  writeLine(IUPTAB, "     CAP FLEX., " + std::to_string(JDOF) + ", " + name);
  if (!(std::fabs(LOAD[JDOF - 1]) < ZEROLOAD)) return;

  for (int iu : {IUOUT, IUSUM}) {
    writeLine(iu, "");
    writeLine(iu, "             DOF NOT CONSIDERED SINCE APPLIED FORCE AT CAP IS ZERO");
  }
  const int ndof = NDOF < 1 ? 1 : (NDOF > 6 ? 6 : NDOF);
  double unit[6] = {};
  if (JDOF <= ndof) unit[JDOF - 1] = 1.0;
  for (int k = 1; k <= NLEV; ++k) {
    writeLine(IUSTAT, "      DOF : " + fI(JDOF, 5) + " POINT : " + fI(k, 5));
    writeLine(IUSTAT, "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO");
  }
  for (int k = 1; k <= NLEV; ++k) {
    // Stands where the level's displacements per unit load would be; the
    // stiffness tables recognise it by the 1.0 in the DOF's own position.
    responseRecord(IUSTF1, k, unit, ndof);
    rowStart(IUPTAB, -k);
    WRBLNK(IUPTAB, 2);
    WRREAL(IUPTAB, 18, 8, 0.0);
    WREOL(IUPTAB);
  }
  ISKIP = 1;
}

}  // namespace korva
