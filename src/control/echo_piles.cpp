// TABLE D: the pile-group arrangement. Expands the rows of the input into the
// per-pile working arrays, places the embedded cap in the slot after the last
// pile as a pseudo-pile, echoes the rows, and converts the pile angles from
// degrees to radians.
#include <cmath>
#include <string>

#include "control/echo.h"
#include "io/channels.h"
#include "io/writers.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/working.h"

namespace korva {

namespace {

constexpr int IU = IUECHO;
constexpr double kPi = 3.141592653589793;

// Head connection words. The analysis takes every code other than 1 (pinned)
// and 2 (fixed) as an elastic rotational restraint, so such codes print as one.
std::string connectionWord(int code) {
  if (code == 1) return "PIN";
  if (code == 2) return "FIX";
  return "RES";
}

// The cap as pile NPILES + 1: its top lies the cap thickness above the
// highest pile head (X positive downward), and its ground distance is
// measured from there to the top of the first soil layer.
void capSlot(double xmin, bool plane) {
  const int s = NPILES + 1;
  CAPTOP = xmin - XX;
  CorX(s) = CAPTOP;
  XHEAD(s) = CAPTOP;
  GROUND(s) = SLXTOP(1) - CAPTOP;
  CAPTHK = XX;
  CAPWID = ZZ;
  CorY(s) = 0.0;
  ALPHA(s) = 0.0;
  NOPILE(s) = 1.0;
  if (!plane) {
    CorZ(s) = 0.0;
    BETA(s) = kPi / 2.0;
    ANG3(s) = 0.0;
  }
  PI = kPi;
}

void spaceArrangement() {
  echoBlank();
  echoLine(fX(3) + "  GROUP  CONNECTY   CONNECTZ   PILE PROP " +
           " P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET " + (KAXFAC != 0 ? " FACT.AX.LD" : ""));
  NPILES = NPG;
  double xmin = 0.0;
  for (int i = 1; i <= NPILES; ++i) {
    CONNECTY(i) = PGINT(i, 1);
    CONNECTZ(i) = PGINT(i, 2);
    IPROP(i) = PGINT(i, 3);
    IPYSET(i) = PGINT(i, 4);
    ILSCRV(i) = PGINT(i, 5);
    ITRCRV(i) = PGINT(i, 6);
    IRFLSET(i) = PGINT(i, 7);
    SPy(i) = PGREAL(i, 1);
    SPz(i) = PGREAL(i, 2);
    PFAC(i) = PGREAL(i, 3);
    PFACY(i) = PGREAL(i, 3);
    YFAC(i) = PGREAL(i, 4);
    YFACY(i) = PGREAL(i, 4);
    PFACZ(i) = PGREAL(i, 5);
    YFACZ(i) = PGREAL(i, 6);
    FACTAX(i) = PGREAL(i, 7);
    CorX(i) = PGGEOM(i, 1);
    CorY(i) = PGGEOM(i, 2);
    CorZ(i) = PGGEOM(i, 3);
    ALPHA(i) = PGGEOM(i, 4);
    BETA(i) = PGGEOM(i, 5);
    GROUND(i) = PGGEOM(i, 6);
    ANG3(i) = 0.0;
    NOPILE(i) = 1.0;
    XHEAD(i) = CorX(i);
    if (i == 1 || CorX(i) < xmin) xmin = CorX(i);
  }
  capSlot(xmin, false);
  for (int i = 1; i <= NPILES; ++i) {
    std::string s = fX(3) + fI(i, 5) + fX(7) + fA(connectionWord(CONNECTY(i)), 3) + fX(8) +
                    fA(connectionWord(CONNECTZ(i)), 3) + fX(5) + fI(IPROP(i), 5);
    for (int v : {IPYSET(i), ILSCRV(i), ITRCRV(i), IRFLSET(i)}) s += fX(6) + fI(v, 5);
    if (KAXFAC != 0) s += fX(6) + fE(FACTAX(i), 10, 4);
    echoLine(s);
  }
  const std::string ft = unitCell(UDEP2.view(), 2), deg = unitCell(UDEG.view(), 3);
  echoBlank();
  echoLine(fX(5) + "GROUP" + fX(3) + "CorX," + ft + fX(4) + "CorY," + ft + fX(4) + "CorZ," + ft +
           fX(1) + " ALPHA," + deg + fX(1) + "  BETA," + deg + fX(2) + "GROUND," + ft + fX(1) +
           "SPy," + momentLabel() + fX(1) + "SPz," + momentLabel());
  for (int i = 1; i <= NPILES; ++i) {
    WRBLNK(IU, 4);
    WRINT(IU, 4, i);
    WRBLNK(IU, 1);
    WRBLNK(IU, 1);
    const double v[] = {CVFT(CorX(i)), CVFT(CorY(i)),   CVFT(CorZ(i)), ALPHA(i),
                        BETA(i),       CVFT(GROUND(i)), SPy(i),        SPz(i)};
    for (int k = 0; k < 8; ++k) {
      if (k > 0) WRBLNK(IU, 1);
      WRREAL(IU, 10, 3, v[k]);
    }
    WREOL(IU);
  }
  // Angles are held in radians from here on.
  for (int i = 1; i <= NPILES; ++i) {
    ALPHA(i) = ALPHA(i) * kPi / 180.0;
    BETA(i) = BETA(i) * kPi / 180.0;
    ANG3(i) = 0.0;
  }
  PI = kPi;
}

void planeArrangement() {
  echoBlank();
  echoLine(fX(7) + "GROUP   CONNECT   NO OF PILE   PILE PROP " +
           (KAXFAC != 0
                ? std::string("   P-Y CURVE    L-S CURVE    R-F-L SET   ") + "FACT. AXIAL LOAD"
                : std::string("   P-Y CURVE    L-S CURVE    R-F-L SET")));
  NPILES = NPG2D;
  double xmin = 0.0;
  for (int i = 1; i <= NPILES; ++i) {
    CONNECTY(i) = PGINT2D(i, 1);
    NOPILE(i) = static_cast<double>(PGINT2D(i, 2));
    IPROP(i) = PGINT2D(i, 3);
    IPYSET(i) = PGINT2D(i, 4);
    ILSCRV(i) = PGINT2D(i, 5);
    IRFLSET(i) = PGINT2D(i, 6);
    SPy(i) = PGREAL2D(i, 1);
    SPACING(i) = PGREAL2D(i, 2);
    PFAC(i) = PGREAL2D(i, 3);
    YFAC(i) = PGREAL2D(i, 4);
    FACTAX(i) = PGREAL2D(i, 5);
    CorX(i) = PGGEOM2D(i, 1);
    CorY(i) = PGGEOM2D(i, 2);
    ALPHA(i) = PGGEOM2D(i, 3);
    GROUND(i) = PGGEOM2D(i, 4);
    if (i == 1 || CorX(i) < xmin) xmin = CorX(i);
  }
  capSlot(xmin, true);
  for (int i = 1; i <= NPILES; ++i) {
    std::string s = fX(5) + fI(i, 5) + fX(7) + fA(connectionWord(CONNECTY(i)), 3) + fX(5) +
                    fI(static_cast<long long>(NOPILE(i)), 5) + fX(8) + fI(IPROP(i), 5) + fX(7) +
                    fI(IPYSET(i), 5) + fX(8) + fI(ILSCRV(i), 5) + fX(8) + fI(IRFLSET(i), 5);
    if (KAXFAC != 0) s += fX(6) + fE(FACTAX(i), 10, 4);
    echoLine(s);
  }
  const std::string ft = unitCell(UDEP2.view(), 2), len = unitCell(ULEN2.view(), 2);
  echoBlank();
  echoLine(fX(7) + "GROUP" + fX(5) + "VERT," + ft + fX(7) + "HOR," + ft + fX(4) + "SLOPE," + len +
           unitCell(USLASH.view(), 1) + len + fX(3) + "GROUND," + ft + fX(2) + "SPRING," +
           momentLabel() + fX(2) + "SPACING," + ft);
  for (int i = 1; i <= NPILES; ++i) {
    XHEAD(i) = CorX(i);
    YHEAD(i) = CorY(i);
    BATTER(i) = ALPHA(i);
  }
  for (int i = 1; i <= NPILES; ++i) {
    PI = kPi;
    ALPHA(i) = ALPHA(i) * kPi / 180.0;
    BATTER(i) = ALPHA(i);
    // The batter is shown as the slope of the pile, the tangent of its angle.
    const double slope = std::tan(ALPHA(i));
    WRBLNK(IU, 5);
    WRINT(IU, 5, i);
    WRBLNK(IU, 3);
    for (double v :
         {CVFT(XHEAD(i)), CVFT(YHEAD(i)), slope, CVFT(GROUND(i)), SPy(i), CVFT(SPACING(i))})
      WRREAL(IU, 13, 5, v);
    WREOL(IU);
  }
}

}  // namespace

void ECHOPILE() {
  echoBlank(3);
  echoLine(fX(5) + "* TABLE D *   ARRANGEMENT OF PILE GROUPS");
  if (!planeAnalysis())
    spaceArrangement();
  else
    planeArrangement();
}

}  // namespace korva
