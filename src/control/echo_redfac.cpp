// Last tables of the input echo: the reduction factors along depth (TABLE J1)
// and the soil movement (TABLE J2) as read, then the group reduction factors
// of closely spaced piles (TABLE K), where the p- and y-multipliers that the
// analysis starts from are set: kept from the input, or estimated for the
// direction of the first load case's load or of a given movement, and in a
// three-dimensional analysis merged from the Y and Z estimates by the weights
// of that direction.
#include "control/echo_redfac.h"

#include <cmath>
#include <string>

#include "cap/capout.h"
#include "control/echo.h"
#include "driver/loads.h"
#include "io/channels.h"
#include "io/status.h"
#include "io/writers.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/sizes.h"
#include "model/working.h"
#include "soil/pmult.h"

namespace korva {

namespace {

constexpr int IU = IUECHO;

void tableJ1() {
  echoBlank(3);
  echoLine("     * TABLE J1 *  REDUCTION FACTORS ALONG DEPTH  ");
  if (NJ1SET <= 0) return;
  echoBlank();
  echoLine(fX(7) + "NUM OF SETS :" + fI(NJ1SET, 3));
  for (int j = 1; j <= NJ1SET; ++j) {
    echoBlank();
    echoLine(fX(8) + "  SET" + fI(j, 3) + fX(10) + "NUM OF POINTS" + fI(NJ1PT(j), 3));
    echoBlank();
    echoLine(fX(12) + "     DEPTH," + fA(UDEP2.view(), 2) + fX(10) + "P-FACTOR   " + fX(10) +
             "Y-FACTOR   ");
    for (int k = 1; k <= NJ1PT(j); ++k) {
      WRBLNK(IU, 11);
      WRREAL(IU, 12, 5, CVFT(J1DEP(j, k)));
      WRBLNK(IU, 9);
      WRREAL(IU, 12, 5, J1PFAC(j, k));
      WRBLNK(IU, 9);
      WRREAL(IU, 12, 5, J1YFAC(j, k));
      WREOL(IU);
    }
  }
}

void tableJ2() {
  const bool space = !planeAnalysis();
  echoBlank(3);
  echoLine("     * TABLE J2 *  SOIL MOVEMENT DATA       ");
  const std::string dep = fA(UDEP2.view(), 2), len = fA(ULEN2.view(), 2);
  if (space) {
    echoLine(fX(12) + "POINT" + fX(9) + "DEPTH" + fX(13) + "MOVE Y-DIR" + fX(13) + "MOVE Z-DIR");
    echoLine(fX(12) + "     " + fX(9) + fX(2) + dep + fX(18) + len + fX(18) + len);
  } else {
    echoLine(fX(12) + "POINT" + fX(9) + "DEPTH" + fX(13) + "MOVE Y-DIR");
    echoLine(fX(12) + "     " + fX(9) + fX(2) + dep + fX(18) + len);
  }
  for (int k = 1; k <= NJ2PT; ++k) {
    WRBLNK(IU, 10);
    WRINT(IU, 5, k);
    WRBLNK(IU, 11);
    WRREAL(IU, 12, 5, CVFT(J2DEP(k)));
    WRBLNK(IU, 9);
    WRREAL(IU, 12, 5, J2MOVY(k));
    if (space) {
      WRBLNK(IU, 9);
      WRREAL(IU, 12, 5, J2MOVZ(k));
    }
    WREOL(IU);
  }
}

// ---- TABLE K pieces -------------------------------------------------------------

const char* word(double sense) { return sense < 0.0 ? "(-)" : "(+)"; }

void heading() {
  echoBlank(3);
  echoLine("     * TABLE K *   REDUCTION FACTORS        ");
}

// D is the head diameter of section 1 of the first pile's property.
double groupDiameter() { return NPILES >= 1 ? PSECT.DIAT(IPROP(1), 1) : 0.0; }

void diameterLine(double d, std::string_view unit) {
  echoBlank();
  echoLine(fX(7) + "PILE DIAMETER = " + fE(d, 10, 3) + fX(1) + fA(unit, 3));
}

const std::string kTitle = "REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS";
const std::string kColumns = "     GROUP NO     P-FACTOR     Y-FACTOR        ";

// A block heading: the title with its direction (none in a plane analysis),
// an optional estimate line, the blank line and the column line, then an
// empty record.
void blockHeading(const std::string& direction, const std::string& estimate) {
  echoBlank();
  echoLine(fX(7) + kTitle + (direction.empty() ? "" : fX(1) + direction));
  if (!estimate.empty()) echoLine(fX(7) + estimate);
  echoLine(fX(7) + "                                 ");
  echoLine(fX(7) + kColumns);
  echoBlank();
}

std::string fromLoad(char axis, double sense) {
  return std::string("ESTIMATED ASSUMING MOVEMENT IN") + fX(1) + "THE DIRECTION OF " + axis +
         "-FORCE " + word(sense);
}
std::string fromDirection(char axis, double sense) {
  return std::string("ESTIMATED BASED ON DEFINED MOVEMENT IN") + fX(1) + "THE " + axis +
         "-DIRECTION OF " + word(sense);
}

// Equivalent load of the first load case at the origin, 0 without one.
void firstCaseLoad(double F[6]) {
  for (int k = 0; k < 6; ++k) F[k] = 0.0;
  if (NLCASE >= 1) EQLCASE(1, F);
}

// Merged working multipliers: the Y and Z estimates weighted by the direction
// cosines of (A, B).
void merge(double A, double B) {
  for (int i = 1; i <= NPILES; ++i) {
    PFACY(i) = PFAC(i);
    YFACY(i) = YFAC(i);
  }
  PMCOMBINE(A, B);
}

// The estimates work on every individual pile; a plane row stands for NOPILE
// of them, and more than the group limit cannot be placed.
bool tooManyPiles(int& ISTAT) {
  double total = 0.0;
  for (int i = 1; i <= NPILES; ++i)
    if (NOPILE(i) >= 1.0) total += std::floor(NOPILE(i));
  if (total <= MXPILE) return false;
  const std::string line =
      " *** INPUT DATA ERROR: " + std::to_string(static_cast<long long>(total)) +
      " PILES IN THE GROUP, AT MOST " + std::to_string(MXPILE) + " FOR ESTIMATED REDUCTION FACTORS";
  writeLine(IURUN, line);
  echoLine(line);
  ISTAT = ST_RFNPILE;
  return true;
}

void tableKPlane(int& ISTAT) {
  if (KRFMODE == 0) return;
  double F[6];
  firstCaseLoad(F);
  double sign = F[1] < 0.0 ? -1.0 : 1.0;
  const bool estimate = KRFMODE == 1 || KRFMODE == 3;
  if (estimate) {
    if (tooManyPiles(ISTAT)) return;
    if (KRFMODE == 3 && RFDIRY < 0.0) sign = -1.0;
    REDFACY(sign);
  }
  heading();
  if (estimate) diameterLine(CVMM(groupDiameter()), USML3.view());
  blockHeading("", "");
  factorRows(IU, PFAC, YFAC);
}

void tableKSpace(int& ISTAT) {
  switch (KRFMODE) {
    case 2:
      heading();
      blockHeading("ALONG Y-DIRECTION", "");
      factorRows(IU, PFACY, YFACY);
      blockHeading("ALONG Z-DIRECTION", "");
      factorRows(IU, PFACZ, YFACZ);
      return;
    case 1: {
      if (tooManyPiles(ISTAT)) return;
      double F[6];
      firstCaseLoad(F);
      REDFACY(F[1] < 0.0 ? -1.0 : 1.0);
      REDFACZ(F[2] < 0.0 ? -1.0 : 1.0);
      heading();
      diameterLine(CVMM(groupDiameter()), USML3.view());
      blockHeading("ALONG Y-DIRECTION", fromLoad('Y', F[1]));
      factorRows(IU, PFAC, YFAC);
      blockHeading("ALONG Z-DIRECTION", fromLoad('Z', F[2]));
      factorRows(IU, PFACZ, YFACZ);
      // Without a horizontal load the moments give the direction: a moment
      // about Z moves the cap along Y, one about Y along Z.
      double A = std::fabs(F[1]), B = std::fabs(F[2]);
      if (A == 0.0 && B == 0.0) {
        A = std::fabs(F[5]);
        B = std::fabs(F[4]);
      }
      merge(A, B);
      return;
    }
    case 3:
      if (tooManyPiles(ISTAT)) return;
      REDFACY(RFDIRY < 0.0 ? -1.0 : 1.0);
      REDFACZ(RFDIRZ < 0.0 ? -1.0 : 1.0);
      heading();
      diameterLine(groupDiameter(), ULEN3.view());
      blockHeading("ALONG Y-DIRECTION", fromDirection('Y', RFDIRY));
      factorRows(IU, PFAC, YFAC);
      blockHeading("ALONG Z-DIRECTION", fromDirection('Z', RFDIRZ));
      factorRows(IU, PFACZ, YFACZ);
      merge(std::fabs(RFDIRY), std::fabs(RFDIRZ));
      return;
    default:
      return;
  }
}

}  // namespace

void ECHOREDF(int& ISTAT) {
  if (KJ1 == 1) tableJ1();
  if (KJ2 == 1) tableJ2();
  if (planeAnalysis())
    tableKPlane(ISTAT);
  else
    tableKSpace(ISTAT);
}

}  // namespace korva
