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
void refuseText(int& ISTAT, int code, const std::string& text) {
  const std::string line = " *** INPUT DATA ERROR: " + text;
  writeLine(IURUN, line);
  flushChannel(IURUN);
  echoLine(line);
  ISTAT = code;
}

void refuse(int& ISTAT, int code, const char* fmt, int a = 0, int b = 0, int c = 0, int d = 0,
            int e = 0, int f = 0) {
  char text[240];
  std::snprintf(text, sizeof text, fmt, a, b, c, d, e, f);
  refuseText(ISTAT, code, text);
}

// A value of the input as a message shows it.
std::string shown(double v) {
  const std::string s = fG(v, 14, 5, 1);
  const std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? s : s.substr(a, b - a + 1);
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
  const bool plane = planeAnalysis();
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
  for (int k = 1; k <= NCOMB; ++k) {
    for (int m = 1; m <= NCBMEM(k); ++m) {
      const int ic = CBMEMB(k, m);
      if (ic < 1 || ic > NLCASE)
        return refuse(ISTAT, ST_ECMEMB,
                      "LOAD COMBINATION %d, MEMBER %d: LOAD CASE %d IS NOT DEFINED (1 TO %d)", k, m,
                      ic, NLCASE);
    }
    // The demand/capacity ratios of an analysed combination divide by its
    // resistance factors: 0 gives infinities, a negative one a ratio of the
    // wrong sign.
    if (CBSKIP(k) == 1) continue;
    const char* const factor[2] = {"BENDING", "SHEAR"};
    for (int f = 1; f <= 2; ++f)
      if (!(CBRF(k, f) > 0.0))
        return refuseText(ISTAT, ST_ECCBRF,
                          "LOAD COMBINATION " + std::to_string(k) + ": " + factor[f - 1] +
                              " RESISTANCE FACTOR " + shown(CBRF(k, f)) + ", EXPECTED ABOVE 0");
  }
}

// The codes of a load case that choose between two readings of its data: the
// echo and the analysis read any other value differently (the echo a pile-axes
// load where the profiles take global axes, specified values that the reader
// never read), so only 0 and 1 are taken.
void checkLoadCases(int& ISTAT) {
  const bool plane = planeAnalysis();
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
  if (KTABI == 1 && !planeAnalysis())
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

// Every p-y model divides the deflection by the pile's y-multiplier. The
// multipliers of the pile rows are used as given unless TABLE K estimates
// them (KRFMODE 1 and 3); the Z pair of a three-dimensional row joins them
// when the cap merges the two directions (KRFMODE 2). TABLE J1's act along
// depth on every pile of their set.
void checkYMultipliers(int& ISTAT) {
  const bool plane = planeAnalysis();
  const bool given = KRFMODE != 1 && KRFMODE != 3;
  const int nrow = plane ? NPG2D : NPG;
  for (int i = 1; i <= nrow && given; ++i) {
    const double y = plane ? PGREAL2D(i, 4) : PGREAL(i, 4);
    const double z = plane || KRFMODE != 2 ? 1.0 : PGREAL(i, 6);
    if (!(y > 0.0) || !(z > 0.0))
      return refuseText(ISTAT, ST_YFAC,
                        "PILE GROUP " + std::to_string(i) + ": Y-MULTIPLIER " +
                            shown(y > 0.0 ? z : y) +
                            (plane     ? ""
                             : y > 0.0 ? " (Z)"
                                       : " (Y)") +
                            ", EXPECTED ABOVE 0");
  }
  if (KJ1 != 1) return;
  for (int j = 1; j <= NJ1SET; ++j)
    for (int k = 1; k <= NJ1PT(j); ++k)
      if (!(J1YFAC(j, k) > 0.0))
        return refuseText(ISTAT, ST_YFAC,
                          "TABLE J1, SET " + std::to_string(j) + ", POINT " + std::to_string(k) +
                              ": Y-MULTIPLIER " + shown(J1YFAC(j, k)) + ", EXPECTED ABOVE 0");
}

// The user p-y curves are read between neighbouring points, in deflection
// along a curve and in depth between the curves of a set: a curve needs two
// points, and both must rise, or the interpolation divides by zero.
void checkUserPyCurves(int& ISTAT) {
  if (KPYIN != 1) return;
  for (int k = 1; k <= NPYGIN; ++k)
    for (int c = 1; c <= PYGNCV(k); ++c) {
      const std::string curve =
          "TABLE G, SET " + std::to_string(k) + ", CURVE " + std::to_string(c) + ": ";
      if (PYGNPT(k, c) < 2)
        return refuseText(ISTAT, ST_ECPYCURVE,
                          curve + std::to_string(PYGNPT(k, c)) + " POINTS, AT LEAST 2");
      for (int q = 2; q <= PYGNPT(k, c); ++q)
        if (!(PYGY(k, c, q) > PYGY(k, c, q - 1)))
          return refuseText(ISTAT, ST_ECPYCURVE,
                            curve + "DEFLECTION " + shown(PYGY(k, c, q)) + " OF POINT " +
                                std::to_string(q) + " DOES NOT EXCEED THE ONE BEFORE IT");
      if (c > 1 && !(PYGDEP(k, c) > PYGDEP(k, c - 1)))
        return refuseText(ISTAT, ST_ECPYCURVE,
                          curve + "DEPTH " + shown(PYGDEP(k, c)) +
                              " DOES NOT EXCEED THE ONE OF THE CURVE BEFORE IT");
    }
}

// The plate of a flexible cap divides the cap length and width by its
// element counts: a count below 1 gives no element and a division by zero.
void checkPlateMesh(int& ISTAT) {
  if (planeAnalysis() || KPLATE <= 0 || (NPLX >= 1 && NPLY >= 1)) return;
  refuse(ISTAT, ST_ECPLMESH,
         "FLEXIBLE CAP: NPLX = %d, NPLY = %d PLATE ELEMENTS ALONG THE CAP LENGTH AND WIDTH, "
         "EXPECTED 1 OR MORE EACH",
         NPLX, NPLY);
}

// The working multipliers of every pile, estimated by TABLE K and merged
// over the directions of movement, scale every p-y curve of the pile; a
// direction of movement (RFDIRY, RFDIRZ) whose squares leave the numbers made
// them NaN, and every case failed on piles that did not close.
void checkMultipliers(int& ISTAT) {
  struct Column {
    const Tab1<double>& v;
    const char* name;
  };
  const Column cols[] = {{PFAC, "P-MULTIPLIER"},          {YFAC, "Y-MULTIPLIER"},
                         {PFACY, "P-MULTIPLIER ALONG Y"}, {YFACY, "Y-MULTIPLIER ALONG Y"},
                         {PFACZ, "P-MULTIPLIER ALONG Z"}, {YFACZ, "Y-MULTIPLIER ALONG Z"}};
  for (int i = 1; i <= NPILES; ++i)
    for (const Column& c : cols)
      if (!std::isfinite(c.v(i)))
        return refuseText(ISTAT, ST_NONFINITE,
                          "TABLE K, PILE " + std::to_string(i) + ": " + c.name + " " +
                              shown(c.v(i)) + ", NOT A FINITE NUMBER");
}

}  // namespace

void ECHOCHK(int& ISTAT) {
  checkPlateMesh(ISTAT);
  if (ISTAT == 0) checkCombinations(ISTAT);
  if (ISTAT == 0) checkLoadCases(ISTAT);
  if (ISTAT == 0) checkProperties(ISTAT);
  if (ISTAT == 0) checkPileRows(ISTAT);
  if (ISTAT == 0) checkCurvePoints(ISTAT);
  if (ISTAT == 0) checkUserPyCurves(ISTAT);
  if (ISTAT == 0) checkYMultipliers(ISTAT);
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
  if (!planeAnalysis()) ZZ = std::sqrt(YY * YY + ZZ * ZZ);
  ECHOLOAD();
  ECHOPILE();
  ECHOPROP();
  ECHOSOIL(ISTAT);
  if (ISTAT != 0) return;
  ECHOCURV(ISTAT);
  if (ISTAT != 0) return;
  ECHOREDF(ISTAT);
  if (ISTAT == 0) checkMultipliers(ISTAT);
}

}  // namespace korva
