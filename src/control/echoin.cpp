#include <cmath>
#include <cstdio>
#include <string>

#include "control/echo.h"
#include "control/echo_curves.h"
#include "control/echo_redfac.h"
#include "control/echo_soil.h"
#include "control/stages.h"
#include "io/channels.h"
#include "io/status.h"
#include "model/input.h"
#include "model/run.h"
#include "model/working.h"
#include "soil/pyprint.h"

namespace korva {

namespace {

// Names the refused item on the runtime file and the output echo file, and
// leaves the status for ENDRUN.
void refuse(int& ISTAT, int code, const char* fmt, int a = 0, int b = 0, int c = 0, int d = 0,
            int e = 0, int f = 0) {
  char text[240];
  std::snprintf(text, sizeof text, fmt, a, b, c, d, e, f);
  const std::string line = std::string(" *** INPUT DATA ERROR: ") + text;
  writeLine(IURUN, line);
  flushChannel(IURUN);
  echoLine(line);
  ISTAT = code;
}

// A curve number of a pile row: n > 0 user curve n of a table that holds
// nUser curves (none when the table is not given), -p the curve generated for
// pile property p, 0 a curve to be generated.
bool curveDefined(int n, bool userTable, int nUser) {
  if (n > 0) return userTable && n <= nUser;
  if (n < 0) return n >= -NPPROP;  // compared without negating n, which may be INT_MIN
  return true;
}

void checkPileRows(int& ISTAT) {
  const bool plane = IANTYP == 2;
  const int nrow = plane ? NPG2D : NPG;
  if (nrow > MXPILE)
    return refuse(ISTAT, ST_ECNPILE, "%d PILE GROUP ROWS, AT MOST %d", nrow, MXPILE);
  for (int i = 1; i <= nrow; ++i) {
    const int iprop = plane ? PGINT2D(i, 3) : PGINT(i, 3);
    const int ipy = plane ? PGINT2D(i, 4) : PGINT(i, 4);
    const int ils = plane ? PGINT2D(i, 5) : PGINT(i, 5);
    const int irfl = plane ? PGINT2D(i, 6) : PGINT(i, 7);
    if (iprop < 1 || iprop > NPPROP)
      return refuse(ISTAT, ST_ECPROP, "PILE GROUP %d: PILE PROPERTY %d IS NOT DEFINED (1 TO %d)", i,
                    iprop, NPPROP);
    if (KPYIN == 1 && ipy > NPYGIN)
      return refuse(ISTAT, ST_ECPYSET, "PILE GROUP %d: P-Y CURVE SET %d IS NOT DEFINED (1 TO %d)",
                    i, ipy, NPYGIN);
    if (!curveDefined(ils, KTABH == 1, NAXHIN))
      return refuse(ISTAT, ST_ECLSCRV,
                    "PILE GROUP %d: L-S CURVE %d IS NOT DEFINED (USER CURVES 1 TO %d, "
                    "PROPERTIES 1 TO %d)",
                    i, ils, KTABH == 1 ? NAXHIN : 0, NPPROP);
    if (!plane) {
      const int itr = PGINT(i, 6);
      if (!curveDefined(itr, KTABI == 1, NTQIIN))
        return refuse(ISTAT, ST_ECTRCRV,
                      "PILE GROUP %d: T-R CURVE %d IS NOT DEFINED (USER CURVES 1 TO %d, "
                      "PROPERTIES 1 TO %d)",
                      i, itr, KTABI == 1 ? NTQIIN : 0, NPPROP);
    }
    if (KJ1 == 1 && irfl > NJ1SET)
      return refuse(ISTAT, ST_ECRFLSET, "PILE GROUP %d: R-F-L SET %d IS NOT DEFINED (1 TO %d)", i,
                    irfl, NJ1SET);
    // The section look-ups need at least one section, and the p-y models
    // divide by the diameter at every node.
    if (PPNSEC(iprop) < 1)
      return refuse(ISTAT, ST_ECNOSECT, "PILE GROUP %d: PILE PROPERTY %d HAS NO SECTIONS", i,
                    iprop);
    for (int s = 1; s <= PPNSEC(iprop); ++s) {
      const int x = PPXSEC(iprop, s);
      if (x < 1 || x > NXSECT) continue;  // refused with the pile properties
      if (!(XSGEOT(x, 1) > 0.0) || !(XSGEOB(x, 1) > 0.0))
        return refuse(ISTAT, ST_ECDIAM,
                      "PILE GROUP %d, PILE PROPERTY %d, SECTION %d: CROSS SECTION %d HAS A "
                      "DIAMETER THAT IS NOT POSITIVE",
                      i, iprop, s, x);
      // With nonlinear bending stiffness the pile solvers read the section's
      // moment-curvature sets (0 or less: none); a plane analysis bends about
      // one axis only.
      if (KMPHI == 1) {
        const int ny = PPNLEY(iprop, s), nz = PPNLEZ(iprop, s);
        const int bad = ny > NMPJIN ? ny : (!plane && nz > NMPJIN ? nz : 0);
        if (bad != 0)
          return refuse(ISTAT, ST_ECMPSET,
                        "PILE GROUP %d, PILE PROPERTY %d, SECTION %d: MOMENT-CURVATURE SET %d IS "
                        "NOT DEFINED (1 TO %d)",
                        i, iprop, s, bad, NMPJIN);
      }
    }
  }
}

void checkProperties(int& ISTAT) {
  for (int p = 1; p <= NPPROP; ++p) {
    if (!(PPLEN(p) > 0.0))
      return refuse(ISTAT, ST_ECPLENG, "PILE PROPERTY %d: THE LENGTH IS NOT POSITIVE", p);
    for (int s = 1; s <= PPNSEC(p); ++s) {
      const int x = PPXSEC(p, s);
      if (x < 1 || x > NXSECT)
        return refuse(ISTAT, ST_ECXSEC,
                      "PILE PROPERTY %d, SECTION %d: CROSS SECTION %d IS NOT DEFINED (1 TO %d)", p,
                      s, x, NXSECT);
    }
  }
}

void checkCombinations(int& ISTAT) {
  for (int k = 1; k <= NCOMB; ++k)
    for (int m = 1; m <= NCBMEM(k); ++m) {
      const int ic = CBMEMB(k, m);
      if (ic < 1 || ic > NLCASE)
        return refuse(ISTAT, ST_ECMEMB,
                      "LOAD COMBINATION %d, MEMBER %d: LOAD CASE %d IS NOT DEFINED (1 TO %d)", k, m,
                      ic, NLCASE);
    }
}

// The codes of a load case that choose between two readings of its data: the
// echo and the analysis read any other value differently (the echo a pile-axes
// load where the profiles take global axes, specified values that the reader
// never read), so only 0 and 1 are taken.
void checkLoadCases(int& ISTAT) {
  const bool plane = IANTYP == 2;
  const int npiles = plane ? NPG2D : NPG;
  for (int i = 1; i <= NLCASE; ++i) {
    if (LCSPEC(i) != 0 && LCSPEC(i) != 1)
      return refuse(ISTAT, ST_ECSPEC,
                    "LOAD CASE %d: SPECIFIED CAP VALUES CODE %d, EXPECTED 0 (NONE) OR 1 "
                    "(DISPLACEMENTS OR LOADS AT A POINT)",
                    i, LCSPEC(i));
    for (int r = 1; r <= NDLOAD(i); ++r) {
      const int axis = LCDIST(i, r, 2);
      if (axis != 0 && axis != 1)
        return refuse(ISTAT, ST_ECAXIS,
                      "LOAD CASE %d, DISTRIBUTED LOAD %d: AXIS CODE %d, EXPECTED 0 (PILE AXES) "
                      "OR 1 (GLOBAL AXES)",
                      i, r, axis);
      const int ini = LCDIST(i, r, 3), iend = LCDIST(i, r, 4), inc = LCDIST(i, r, 5);
      const int setY = LCDIST(i, r, 6), setZ = LCDIST(i, r, 7);
      if (ini > npiles || iend > npiles || inc < 0)
        return refuse(ISTAT, ST_ECPRANGE,
                      "LOAD CASE %d, DISTRIBUTED LOAD %d: PILES %d TO %d STEP %d, THE PILE "
                      "GROUPS ARE 1 TO %d",
                      i, r, ini, iend, inc, npiles);
      if (setY > NDLSET || (!plane && setZ > NDLSET))
        return refuse(ISTAT, ST_ECDLSET,
                      "LOAD CASE %d, DISTRIBUTED LOAD %d: LOAD SET %d IS NOT DEFINED (1 TO %d)", i,
                      r, setY > NDLSET ? setY : setZ, NDLSET);
    }
  }
}

// The curves read point by point between neighbouring points: the axial
// curves (TABLE H), in a three-dimensional analysis the torque curves
// (TABLE I), and every level of the moment-curvature sets (TABLE J). A curve
// of fewer than two points has no segment to read.
void checkCurvePoints(int& ISTAT) {
  constexpr int kMin = 2;
  if (KTABH == 1)
    for (int n = 1; n <= NAXHIN; ++n)
      if (AXHNPT(n) < kMin)
        return refuse(ISTAT, ST_ECCURVPTS, "TABLE H, CURVE %d: %d POINTS, AT LEAST %d", n,
                      AXHNPT(n), kMin);
  if (KTABI == 1 && IANTYP != 2)
    for (int n = 1; n <= NTQIIN; ++n)
      if (TQINPT(n) < kMin)
        return refuse(ISTAT, ST_ECCURVPTS, "TABLE I, CURVE %d: %d POINTS, AT LEAST %d", n,
                      TQINPT(n), kMin);
  if (KMPHI == 1)
    for (int s = 1; s <= NMPJIN; ++s)
      for (int c = 1; c <= MPJNCV(s); ++c)
        if (MPJNPT(s, c) < kMin)
          return refuse(ISTAT, ST_ECCURVPTS,
                        "TABLE J, MOMENT-CURVATURE SET %d, CURVE %d: %d POINTS, AT LEAST %d", s, c,
                        MPJNPT(s, c), kMin);
}

// The plate of a flexible cap divides the cap length and width by its
// element counts: a count below 1 gives no element and a division by zero.
void checkPlateMesh(int& ISTAT) {
  if (IANTYP == 2 || KPLATE <= 0 || (NPLX >= 1 && NPLY >= 1)) return;
  refuse(ISTAT, ST_ECPLMESH,
         "FLEXIBLE CAP: NPLX = %d, NPLY = %d PLATE ELEMENTS ALONG THE CAP LENGTH AND WIDTH, "
         "EXPECTED 1 OR MORE EACH",
         NPLX, NPLY);
}

}  // namespace

void ECHOCHK(int& ISTAT) {
  checkPlateMesh(ISTAT);
  if (ISTAT == 0) checkCombinations(ISTAT);
  if (ISTAT == 0) checkLoadCases(ISTAT);
  if (ISTAT == 0) checkProperties(ISTAT);
  if (ISTAT == 0) checkPileRows(ISTAT);
  if (ISTAT == 0) checkCurvePoints(ISTAT);
  if (ISTAT == 0) PYPRTCHK(ISTAT);
}

void ECHOIN(int& ISTAT) {
  ECHOCHK(ISTAT);
  if (ISTAT != 0) return;
  CEND.set("END ");
  ECHOFRM();
  ECHOCAP();
  // Every later reader of the cap width, the embedded-cap slot among them,
  // works with the diagonal of a three-dimensional cap.
  if (IANTYP == 3) ZZ = std::sqrt(YY * YY + ZZ * ZZ);
  ECHOLOAD();
  ECHOPILE();
  ECHOPROP();
  ECHOSOIL(ISTAT);
  if (ISTAT != 0) return;
  ECHOCURV(ISTAT);
  if (ISTAT != 0) return;
  ECHOREDF(ISTAT);
}

}  // namespace korva
