// READIN: reads the input data file (channel 15) from top to bottom into the
// input tables, logs each section on the runtime file (channel 10) and opens
// the plot data file (channel 28). Every count is checked against its table
// before a row is stored; a short file, an unreadable value or a count out of
// range ends the read with a status code and one runtime-file line naming the
// section, the line and what was expected.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "control/banner.h"
#include "control/readin_io.h"
#include "control/readin_loads.h"
#include "control/runfiles.h"
#include "control/stages.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/status.h"
#include "model/depth.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/run.h"
#include "model/working.h"

namespace korva {

namespace {

// A length, thickness, diameter or modulus just read that the analysis
// divides by: refused below INDIVMIN (zero and negative values included),
// naming the field and what the analysis does with it.
bool divisorValue(InputSource& in, double v, const Expect& e, const char* role) {
  if (v >= INDIVMIN) return true;
  char t[240];
  std::snprintf(t, sizeof t, "%s = %.6G, EXPECTED AT LEAST %.1E (%s)", expectText(e).c_str(), v,
                INDIVMIN, role);
  return inputFailure(in, ST_INVALUE, linesRead(in.iu), t);
}

// Two values that differ, as texts that show the difference: six
// significant digits, or as many more as reach the first digit in which the
// two differ.
void distinctTexts(double a, double b, std::string& ta, std::string& tb) {
  constexpr int kAllDigits = 17;  // any two doubles differ in as many
  const double diff = std::fabs(a - b), mag = std::max(std::fabs(a), std::fabs(b));
  int d = 6;
  if (diff > 0.0 && std::isfinite(mag / diff))
    d = std::clamp(static_cast<int>(std::floor(std::log10(mag / diff))) + 2, 6, kAllDigits);
  textsApart(a, b, d, &valueText, ta, tb);
}

// A table read between neighbouring points by its first column (a depth
// down the pile, or the movement of a curve from pull to compression), as
// the point checks below name it.
struct PointTable {
  std::string name;    // "TABLE J2", "LOAD SET 2", "TABLE H, CURVE 3"
  const char* column;  // the column read in order
  const char* order;   // how its points are listed, for a refusal
  // Why nothing of the analysis reads curve or set N of the table; nullptr
  // where a pile or a case reads it. Asked only of a table out of order.
  const char* (*unread)(int n);
  int n = 0;
  bool warned = false;  // a table that nothing reads is warned of once
};

// Each point at or past the one before it. Equal values are a step of the
// table, which its readers take; so is a point below the one before by no
// more than the reader's tolerance of typed depths (a depth a front end
// converted or summed: 5.999999999999999 after 6.0), which is taken at the
// value before it, so that every look-up meets one step and not a sliver
// running back. A point further before the one above it would leave the
// rows around it out of every look-up, and the analysis would run without
// them: refused (NaN too) where a pile or a case reads the table; where
// nothing reads it, warned of, and the run goes on as it always did.
bool pointFollows(InputSource& in, int p, double before, double& v, PointTable& t) {
  if (v >= before) return true;
  if (typedDepthsMeet(v, before)) {
    v = before;
    return true;
  }
  if (t.warned) return true;
  std::string tv, tb;
  distinctTexts(v, before, tv, tb);
  const std::string what = t.name + ", POINT " + std::to_string(p) + ": " + t.column + " = " + tv +
                           " IS LESS THAN THE " + tb + " OF POINT " + std::to_string(p - 1);
  const char* why = t.unread(t.n);
  if (why == nullptr) return inputFailure(in, ST_INORDER, linesRead(in.iu), what + "; " + t.order);
  inputWarning(what, "LINE " + std::to_string(linesRead(in.iu)) + ": " + why);
  t.warned = true;
  return true;
}

constexpr const char* kDepthOrder =
    "THE POINTS ARE LISTED FROM THE TOP DOWN, DEPTHS RISING (TWO AT ONE DEPTH MAKE A STEP)";

// A pile-group row names user curve or set n in its column C2D (plane rows)
// or C3D (three-dimensional rows): L-S CURVE 5 and 5, T-R CURVE - and 6,
// R-F-L SET 6 and 7.
bool pileRowNames(int c2d, int c3d, int n) {
  const bool plane = planeAnalysis();
  const int rows = plane ? NPG2D : NPG;
  for (int r = 1; r <= rows; ++r)
    if ((plane ? PGINT2D(r, c2d) : PGINT(r, c3d)) == n) return true;
  return false;
}

// Load case i is analysed, or taken by a combination that is.
bool caseAnalysed(int i) {
  if (LCSKIP(i) != 1) return true;
  for (int k = 1; k <= NCOMB; ++k) {
    if (CBSKIP(k) == 1) continue;
    for (int m = 1; m <= NCBMEM(k); ++m)
      if (CBMEMB(k, m) == i) return true;
  }
  return false;
}

// Distributed-load set s is read: a distributed load of an analysed case
// names it along Y, or along Z in a three-dimensional analysis (a plane
// one reads no Z set).
bool loadSetRead(int s) {
  const bool plane = planeAnalysis();
  for (int i = 1; i <= NLCASE; ++i)
    for (int j = 1; j <= NDLOAD(i); ++j)
      if ((LCDIST(i, j, 6) == s || (!plane && LCDIST(i, j, 7) == s)) && caseAnalysed(i))
        return true;
  return false;
}

// Why nothing reads a table out of order (PointTable::unread), one a table.
const char* loadSetUnread(int s) {
  return loadSetRead(s) ? nullptr
                        : "NO LOAD CASE THAT IS ANALYSED, OR TAKEN BY AN ANALYSED COMBINATION, "
                          "NAMES THIS SET; NOTHING READS IT";
}
const char* axialCurveUnread(int c) {
  return pileRowNames(5, 5, c) ? nullptr
                               : "NO PILE ROW NAMES THIS CURVE AS ITS L-S CURVE; NOTHING READS IT";
}
const char* torqueCurveUnread(int c) {
  return !planeAnalysis() && pileRowNames(0, 6, c)
             ? nullptr
             : "NO PILE ROW NAMES THIS CURVE AS ITS T-R CURVE; NOTHING READS IT";
}
const char* depthSetUnread(int s) {
  return pileRowNames(6, 7, s) ? nullptr
                               : "NO PILE ROW NAMES THIS SET AS ITS R-F-L SET; NOTHING READS IT";
}
// Every pile of the deck moves with the soil.
const char* movementUnread(int) {
  return (planeAnalysis() ? NPG2D : NPG) > 0 ? nullptr
                                             : "THE DECK HAS NO PILE ROW; NOTHING READS IT";
}

// Pile property p is used: a pile row of the analysis refers to it.
bool propertyUsed(int p) {
  const bool plane = planeAnalysis();
  const int n = plane ? NPG2D : NPG;
  for (int r = 1; r <= n; ++r)
    if ((plane ? PGINT2D(r, 3) : PGINT(r, 3)) == p) return true;
  return false;
}

// Pile property p's type (driven pile or drilled shaft) builds a curve: the
// load-settlement curve generated for a pile row of the property without a
// user curve, in a three-dimensional analysis also its torque-rotation
// curve, and the axial springs of the plot data file of every pile row; a
// row may also name the generated curve of the property (-p).
bool propertyTypeUsed(int p) {
  const bool plane = planeAnalysis();
  const int n = plane ? NPG2D : NPG;
  for (int r = 1; r <= n; ++r) {
    const int prop = plane ? PGINT2D(r, 3) : PGINT(r, 3);
    const int ls = plane ? PGINT2D(r, 5) : PGINT(r, 5);
    const int tr = plane ? 1 : PGINT(r, 6);
    if (ls == -p || tr == -p) return true;
    if (prop == p && (ls <= 0 || tr <= 0 || KPLOT == 1)) return true;
  }
  return false;
}

// Cross section k is used: a section of a used pile property refers to it.
bool crossSectionUsed(int k) {
  for (int p = 1; p <= NPPROP; ++p)
    for (int s = 1; s <= PPNSEC(p); ++s)
      if (PPXSEC(p, s) == k && propertyUsed(p)) return true;
  return false;
}

// ---- Section 1: control line and direction line ---------------------------
bool readControl(InputSource& in) {
  if (!readHeader(in, 1)) return false;
  int unused = 0;
  // A null value leaves the analysis type of a fresh process, 0, which no
  // analysis has (the per-run reset holds 2 only for routines driven alone).
  int iantyp = 0;
  if (!readList(in,
                {fInt(IUNITS), fInt(iantyp), fInt(KCAPOPT), fInt(KPLATE), fInt(KPYIN), fInt(KTABH),
                 fInt(KTABI), fInt(KRFMODE), fInt(KMPHI), fInt(KAXFAC), fInt(KPYGEN), fInt(unused),
                 fInt(KJ1), fInt(KJ2), fInt(KPLOT), fInt(KPLBIN)},
                {"THE 16 INTEGERS OF THE CONTROL LINE"}))
    return false;
  // A units field left empty would keep the units of an earlier run, or none.
  if (!(in.given & 1))
    return inputFailure(in, ST_INUNITS, linesRead(in.iu),
                        "IUNITS, THE FIRST VALUE OF THE CONTROL LINE, IS EMPTY; EXPECTED 1 "
                        "(ENGLISH), 2 (SI) OR 3 (OTHER)");
  // Any other analysis type would take the pile-group data for the next
  // section's header and misread the rest of the file.
  if (iantyp != 2 && iantyp != 3) {
    char t[80];
    std::snprintf(t, sizeof t, "IANTYP = %d, EXPECTED 2 (PLANE) OR 3 (THREE-DIMENSIONAL)", iantyp);
    return inputFailure(in, ST_INANTYP, linesRead(in.iu), t);
  }
  IANTYP = iantyp;
  // The echo, the cap solutions and the checks of the multipliers each take
  // another mode for a code they do not know (none, or the rows' own).
  if (KRFMODE < 0 || KRFMODE > 3) {
    char t[200];
    std::snprintf(t, sizeof t,
                  "KRFMODE = %d, EXPECTED 0 (NO GROUP FACTORS), 1 (ESTIMATED FROM THE CAP "
                  "MOVEMENT), 2 (THE PILE ROWS' OWN) OR 3 (ESTIMATED FOR THE DIRECTION LINE)",
                  KRFMODE);
    return inputFailure(in, ST_INVALUE, linesRead(in.iu), t);
  }
  RFDIRY = 1.0;
  RFDIRZ = 1.0;
  if (KRFMODE == 3 &&
      !readList(in, {fReal(RFDIRY), fReal(RFDIRZ)}, {"THE DIRECTION LINE RFDIRY, RFDIRZ"}))
    return false;
  NLSPT = 19;
  return true;
}

// ---- Section 2: cap line, embedded-cap line, plate line -------------------
bool readCap(InputSource& in) {
  if (!readHeader(in, 2)) return false;
  if (!readList(in, {fReal(YY), fReal(ZZ), fReal(XX)}, {"THE CAP LINE YY, ZZ, XX"})) return false;
  // The cap's own p-y curves take its width (the diagonal of a
  // three-dimensional cap) in place of a pile diameter.
  const double width = planeAnalysis() ? ZZ : std::sqrt(YY * YY + ZZ * ZZ);
  if (KCAPOPT > 0 &&
      !divisorValue(in, width, {planeAnalysis() ? "ZZ" : "THE CAP DIAGONAL OF YY AND ZZ"},
                    "THE CAP WIDTH, DIAMETER OF THE CAP'S P-Y CURVES"))
    return false;
  ZZINP = ZZ;
  KCAPEMB = 0;
  if (KCAPOPT > 1) {
    int ninc = NCAPINC;
    if (!readList(in,
                  {fInt(KCAPEMB), fInt(KCAPSOIL), fInt(ninc), fReal(K50), fReal(FULT), fReal(YMAX)},
                  {"THE EMBEDDED-CAP LINE KCAPEMB, KCAPSOIL, NCAPINC, K50, FULT, YMAX"}))
      return false;
    // The cap is laid out as a pseudo-pile of NCAPINC + 1 nodes in the node
    // table of the piles.
    if (!checkCount(in, ninc, 1, MXINC, {"NCAPINC"})) return false;
    NCAPINC = ninc;
  }
  if (KPLATE > 0 &&
      !readList(in, {fReal(PLXC), fReal(PLYC), fInt(NPLX), fInt(NPLY), fReal(PLE), fReal(PLNU)},
                {"THE PLATE LINE PLXC, PLYC, NPLX, NPLY, PLE, PLNU"}))
    return false;
  return true;
}

// ---- Section 5: distributed-load sets ---------------------------------------
bool readLoadSets(InputSource& in) {
  if (!readHeader(in, 5)) return false;
  if (!readCount(in, NDLSET, 0, MXDLSET, {"NDLSET"})) return false;
  for (int s = 1; s <= NDLSET; ++s) {
    if (!readCount(in, NDLSPT(s), 0, MXDLPT, {"NDLSPT(%d)", s})) return false;
    PointTable t{"LOAD SET " + std::to_string(s), "DLSDEP", kDepthOrder, &loadSetUnread, s};
    for (int p = 1; p <= NDLSPT(s); ++p) {
      if (!readList(in, {fReal(DLSDEP(s, p)), fReal(DLSLOAD(s, p))},
                    {"DLSDEP, DLSLOAD(%d, %d)", s, p}))
        return false;
      if (p > 1 && !pointFollows(in, p, DLSDEP(s, p - 1), DLSDEP(s, p), t)) return false;
    }
  }
  return true;
}

// ---- Section 6: pile groups -------------------------------------------------
// The last slot of the per-pile arrays is the embedded cap, so at most
// MXPILE rows. The per-pile tables take the run's rows from the count on.
bool readPileGroups(InputSource& in) {
  if (!readHeader(in, 6)) return false;
  FieldList l;
  if (planeAnalysis()) {
    if (!readCount(in, NPG2D, 0, MXPILE, {"NPG2D"})) return false;
    sizePileTables(NPG2D);
    for (int r = 1; r <= NPG2D; ++r) {
      l = {};
      for (int k = 1; k <= 6; ++k) l.add(fInt(PGINT2D(r, k)));
      if (!readList(in, l, {"PGINT2D(%d, 1..6)", r})) return false;
      l = {};
      for (int k = 1; k <= 5; ++k) l.add(fReal(PGREAL2D(r, k)));
      if (!readList(in, l, {"PGREAL2D(%d, 1..5)", r})) return false;
      l = {};
      for (int k = 1; k <= 4; ++k) l.add(fReal(PGGEOM2D(r, k)));
      if (!readList(in, l, {"PGGEOM2D(%d, 1..4)", r})) return false;
      in.pileRowLine.push_back(linesRead(in.iu));
    }
  } else {
    if (!readCount(in, NPG, 0, MXPILE, {"NPG"})) return false;
    sizePileTables(NPG);
    for (int r = 1; r <= NPG; ++r) {
      l = {};
      for (int k = 1; k <= 8; ++k) l.add(fInt(PGINT(r, k)));
      if (!readList(in, l, {"PGINT(%d, 1..8)", r})) return false;
      l = {};
      for (int k = 1; k <= 7; ++k) l.add(fReal(PGREAL(r, k)));
      if (!readList(in, l, {"PGREAL(%d, 1..7)", r})) return false;
      l = {};
      for (int k = 1; k <= 6; ++k) l.add(fReal(PGGEOM(r, k)));
      if (!readList(in, l, {"PGGEOM(%d, 1..6)", r})) return false;
      in.pileRowLine.push_back(linesRead(in.iu));
    }
  }
  return true;
}

// ---- Section 7: pile properties ---------------------------------------------

// Sections that do not cover the pile (section s of property p just read on
// line LINE). The section look-ups fill a gap between two sections with the
// lower one's cross section (its top values) and the upper one's modulus
// and moment-curvature sets, and take the pile below the last section as
// the last section's bottom.
void sectionWarnings(int p, int s, int nsec, int line) {
  const std::string head = "PILE PROPERTY " + std::to_string(p) + ": ";
  const std::string at = "LINE " + std::to_string(line) + ": ";
  if (s > 1 && PPFROM(p, s) > PPTO(p, s - 1) && !typedDepthsMeet(PPFROM(p, s), PPTO(p, s - 1)))
    inputWarning(head + "SECTION " + std::to_string(s) + " BEGINS AT " + valueText(PPFROM(p, s)) +
                     ", BELOW THE END OF SECTION " + std::to_string(s - 1) + " AT " +
                     valueText(PPTO(p, s - 1)),
                 at + "THE GAP TAKES THE CROSS SECTION OF SECTION " + std::to_string(s) +
                     " AND THE MODULUS OF SECTION " + std::to_string(s - 1));
  if (s == nsec && PPTO(p, s) < PPLEN(p) && !typedDepthsMeet(PPTO(p, s), PPLEN(p)))
    inputWarning(head + "THE LAST SECTION ENDS AT " + valueText(PPTO(p, s)) +
                     ", ABOVE THE PILE TIP AT PPLEN = " + valueText(PPLEN(p)),
                 at + "THE PILE BELOW IT IS TAKEN AS THE BOTTOM OF SECTION " + std::to_string(s));
}
bool readPileProperties(InputSource& in) {
  if (!readHeader(in, 7)) return false;
  if (!readCount(in, NPPROP, 0, MXPPROPIN, {"NPPROP"})) return false;
  for (int p = 1; p <= NPPROP; ++p) {
    int unused = 0, nsec = PPNSEC(p);
    if (!readList(in, {fInt(unused), fInt(nsec)}, {"THE NUMBER AND PPNSEC OF PROPERTY %d", p}))
      return false;
    if (!checkCount(in, nsec, 0, MXPSEC, {"PPNSEC(%d)", p})) return false;
    PPNSEC(p) = nsec;
    int ninc = PPNINC(p);
    if (!readList(in, {fInt(ninc), fReal(PPLEN(p)), fInt(PPTYPE(p))},
                  {"PPNINC, PPLEN, PPTYPE OF PROPERTY %d", p}))
      return false;
    // The pile solvers hold the nodes 1 to PPNINC + 1 with guard slots
    // around them in their node tables.
    if (!checkCount(in, ninc, 1, MXINC, {"PPNINC(%d)", p})) return false;
    PPNINC(p) = ninc;
    if (!divisorValue(in, PPLEN(p), {"PPLEN(%d)", p}, "THE PILE LENGTH, DIVIDED INTO INCREMENTS"))
      return false;
    // The side friction and tip resistance are estimated for a driven pile
    // or a drilled shaft only; any other type (a decimal comma in the
    // length reads as "480" and "0") would leave every pile whose curves are
    // generated without axial resistance. Piles on the user's curves only
    // never read it.
    if (PPTYPE(p) != 1 && PPTYPE(p) != 2 && propertyTypeUsed(p)) {
      char t[120];
      std::snprintf(t, sizeof t, "PPTYPE(%d) = %d, EXPECTED 1 (DRIVEN PILE) OR 2 (DRILLED SHAFT)",
                    p, PPTYPE(p));
      return inputFailure(in, ST_INVALUE, linesRead(in.iu), t);
    }
    const bool used = propertyUsed(p);
    for (int s = 1; s <= nsec; ++s) {
      if (!readList(in,
                    {fReal(PPFROM(p, s)), fReal(PPTO(p, s)), fInt(PPXSEC(p, s)), fReal(PPE(p, s)),
                     fInt(PPNLEY(p, s)), fInt(PPNLEZ(p, s))},
                    {"SECTION %d OF PROPERTY %d", s, p}))
        return false;
      if (used && !divisorValue(in, PPE(p, s), {"PPE(%d, %d)", p, s},
                                "THE ELASTIC MODULUS OF A PILE, IN AE AND EI"))
        return false;
      if (used) sectionWarnings(p, s, nsec, linesRead(in.iu));
    }
  }
  return true;
}

// ---- Section 8: cross sections ----------------------------------------------
bool readCrossSections(InputSource& in) {
  if (!readHeader(in, 8)) return false;
  if (!readCount(in, NXSECT, 0, MXXSECT, {"NXSECT"})) return false;
  FieldList l;
  for (int k = 1; k <= NXSECT; ++k) {
    int u1 = 0, u2 = 0;
    if (!readList(in, {fInt(u1), fInt(u2), fInt(XSTYPE(k))},
                  {"THE THREE INTEGERS ENDING IN XSTYPE OF CROSS SECTION %d", k}))
      return false;
    if (!readList(in, {fWord(XSNAME(k))}, {"THE NAME OF CROSS SECTION %d", k})) return false;
    l = {};
    for (int c = 1; c <= 8; ++c) l.add(fReal(XSGEOT(k, c)));
    if (!readList(in, l, {"XSGEOT(%d, 1..8)", k})) return false;
    const bool used = crossSectionUsed(k);
    const char* diameter = "THE PILE DIAMETER OF THE P-Y CURVES";
    if (used && !divisorValue(in, XSGEOT(k, 1), {"XSGEOT(%d, 1)", k}, diameter)) return false;
    l = {};
    for (int c = 1; c <= 9; ++c) l.add(fReal(XSPROT(k, c)));
    l.add(fInt(XSTAPER(k)));
    if (!readList(in, l, {"XSPROT(%d, 1..9), XSTAPER", k})) return false;
    XSPROT(k, 10) = 0.0;
    if (XSTAPER(k) > 0) {
      l = {};
      for (int c = 1; c <= 8; ++c) l.add(fReal(XSGEOB(k, c)));
      if (!readList(in, l, {"XSGEOB(%d, 1..8)", k})) return false;
      if (used && !divisorValue(in, XSGEOB(k, 1), {"XSGEOB(%d, 1)", k}, diameter)) return false;
      l = {};
      for (int c = 1; c <= 10; ++c) l.add(fReal(XSPROB(k, c)));
      if (!readList(in, l, {"XSPROB(%d, 1..10)", k})) return false;
    } else {
      for (int c = 1; c <= 8; ++c) XSGEOB(k, c) = XSGEOT(k, c);
      for (int c = 1; c <= 9; ++c) XSPROB(k, c) = XSPROT(k, c);
      XSPROB(k, 10) = 0.0;
    }
  }
  return true;
}

// ---- Section 9: soil layers -------------------------------------------------

// Layer L begins where layer L - 1 ends. The soil profile holds every
// interface twice at one depth, the upper layer's bottom and the lower
// layer's top, and assigns each node to one layer: an overlap would give the
// nodes of both layers the lower one's values at depths that are not its
// own, and a gap holds soil of no layer. Depths within a millionth of each
// other (unit-conversion noise, thicknesses summed by a front end) are one
// interface, and the lower layer then begins exactly where the upper one
// ends: the profile, the node walk and the soil look-ups see one depth.
bool layerFollows(InputSource& in, int L) {
  const double bot = SLXBOT(L - 1), top = SLXTOP(L);
  if (typedDepthsMeet(top, bot)) {
    SLXTOP(L) = bot;
    return true;
  }
  char t[320];
  if (top < bot)
    std::snprintf(t, sizeof t,
                  "LAYER %d (SLXTOP = %.6G, SLXBOT = %.6G) OVERLAPS LAYER %d (SLXTOP = %.6G, "
                  "SLXBOT = %.6G); EACH LAYER BEGINS WHERE THE ONE ABOVE ENDS",
                  L, top, SLXBOT(L), L - 1, SLXTOP(L - 1), bot);
  else
    std::snprintf(t, sizeof t,
                  "LAYER %d (SLXTOP = %.6G, SLXBOT = %.6G) LEAVES A GAP BELOW LAYER %d (SLXTOP = "
                  "%.6G, SLXBOT = %.6G); EACH LAYER BEGINS WHERE THE ONE ABOVE ENDS",
                  L, top, SLXBOT(L), L - 1, SLXTOP(L - 1), bot);
  return inputFailure(in, ST_INVALUE, linesRead(in.iu), t);
}
// The pile rows' ground surface (GROUND below the head) against the top of
// the soil layers: the p-y curves measure the depth below the former, the
// soil profile, the axial curves and the echo's ground surface take the
// latter. One warning names the first row that differs, and how many do.
void groundWarning(const InputSource& in) {
  if (NLAYER < 1) return;
  const bool plane = planeAnalysis();
  const int n = std::min<int>(plane ? NPG2D : NPG, static_cast<int>(in.pileRowLine.size()));
  int first = 0, count = 0;
  for (int r = 1; r <= n; ++r) {
    const double x = plane ? PGGEOM2D(r, 1) : PGGEOM(r, 1);
    const double g = plane ? PGGEOM2D(r, 4) : PGGEOM(r, 6);
    if (typedDepthsMeet(x + g, SLXTOP(1))) continue;
    if (first == 0) first = r;
    ++count;
  }
  if (first == 0) return;
  const double x = plane ? PGGEOM2D(first, 1) : PGGEOM(first, 1);
  const double g = plane ? PGGEOM2D(first, 4) : PGGEOM(first, 6);
  std::string more;
  if (count > 1)
    more = " (AND " + std::to_string(count - 1) + " MORE PILE ROW" + (count > 2 ? "S)" : ")");
  inputWarning(
      "PILE ROW " + std::to_string(first) + ": GROUND " + valueText(g) + " BELOW THE HEAD AT X = " +
          valueText(x) + " IS NOT THE TOP OF THE SOIL LAYERS, X = " + valueText(SLXTOP(1)),
      "LINE " + std::to_string(in.pileRowLine[static_cast<std::size_t>(first) - 1]) +
          ": THE P-Y CURVES TAKE THE DEPTH BELOW X = " + valueText(x + g) +
          ", THE SOIL LAYERS AND AXIAL CURVES BEGIN AT X = " + valueText(SLXTOP(1)) + more);
}

bool readSoilLayers(InputSource& in) {
  if (!readHeader(in, 9)) return false;
  if (!readCount(in, NLAYER, 0, MXSLAYIN, {"NLAYER"})) return false;
  for (int L = 1; L <= NLAYER; ++L) {
    int unused = 0;
    if (!readList(in, {fInt(unused), fInt(SLTYPE(L))}, {"THE NUMBER AND SLTYPE OF LAYER %d", L}))
      return false;
    if (!readList(in, {fReal(SLXTOP(L)), fReal(SLXBOT(L))}, {"SLXTOP, SLXBOT OF LAYER %d", L}))
      return false;
    // The soil look-ups interpolate a layer's values over its thickness: a
    // sliver of a layer turns a step of its values into an unbounded slope.
    // Checked as typed and again once the layer begins at the one above.
    const auto thickness = [&] {
      return divisorValue(in, SLXBOT(L) - SLXTOP(L), {"SLXBOT(%d) - SLXTOP(%d)", L, L},
                          "THE LAYER THICKNESS, OVER WHICH ITS VALUES ARE INTERPOLATED");
    };
    if (!thickness()) return false;
    if (L > 1 && (!layerFollows(in, L) || !thickness())) return false;
    int nrow = SLNROW(L), nval = SLNVAL(L);
    if (!readList(in, {fInt(nrow), fInt(nval)}, {"SLNROW, SLNVAL OF LAYER %d", L})) return false;
    if (!checkCount(in, nrow, 0, MXSLROW, {"SLNROW(%d)", L})) return false;
    if (!checkCount(in, nval, 0, MXSLVAL, {"SLNVAL(%d)", L})) return false;
    SLNROW(L) = nrow;
    SLNVAL(L) = nval;
    for (int j = 1; j <= nrow; ++j) {
      FieldList l;
      for (int v = 1; v <= nval; ++v) l.add(fReal(SLVAL(L, j, v)));
      if (!readList(in, l, {"SLVAL(%d, %d, 1..SLNVAL)", L, j})) return false;
    }
  }
  groundWarning(in);
  return true;
}

// ---- Section 10: print requests of generated p-y curves ---------------------
bool readPrintRequests(InputSource& in) {
  if (!readHeader(in, 10)) return false;
  if (!readCount(in, NPYPRT, 0, MXPYPRT, {"NPYPRT"})) return false;
  for (int i = 1; i <= NPYPRT; ++i) {
    if (!readList(in, {fInt(PRGROUP(i)), fReal(PRDEPTH(i))}, {"PRGROUP, PRDEPTH(%d)", i}))
      return false;
    if (!readCount(in, PRNDEF(i), 0, MXPRDEF, {"PRNDEF(%d)", i})) return false;
    if (PRNDEF(i) > 0) {
      FieldList l;
      for (int k = 1; k <= PRNDEF(i); ++k) l.add(fReal(PRDEFL(i, k)));
      if (!readList(in, l, {"PRDEFL(%d, 1..PRNDEF)", i})) return false;
    }
  }
  return true;
}

// ---- Section 11: user p-y curves (TABLE G) ----------------------------------
bool readUserPyCurves(InputSource& in) {
  if (!readHeader(in, 11)) return false;
  if (!readCount(in, NPYGIN, 0, MXPYSET, {"NPYGIN"})) return false;
  for (int k = 1; k <= NPYGIN; ++k) {
    int unused = 0, ncv = PYGNCV(k);
    if (!readList(in, {fInt(unused), fInt(ncv)}, {"THE NUMBER AND PYGNCV OF P-Y SET %d", k}))
      return false;
    if (!checkCount(in, ncv, 0, MXPYCV, {"PYGNCV(%d)", k})) return false;
    PYGNCV(k) = ncv;
    for (int c = 1; c <= ncv; ++c) {
      if (!readList(in, {fReal(PYGDEP(k, c))}, {"PYGDEP(%d, %d)", k, c})) return false;
      if (!readCount(in, PYGNPT(k, c), 0, MXPYPT, {"PYGNPT(%d, %d)", k, c})) return false;
      for (int q = 1; q <= PYGNPT(k, c); ++q)
        if (!readList(in, {fReal(PYGP(k, c, q)), fReal(PYGY(k, c, q))},
                      {"PYGP, PYGY(%d, %d, %d)", k, c, q}))
          return false;
    }
  }
  return true;
}

// ---- Sections 12 and 13: TABLE H and TABLE I --------------------------------
// Same layout: a count, then per curve its number (discarded) and point
// count, then (value, displacement) pairs.
// A curve is looked up by its second column, which rises from the first
// point to the last (negative values pull or twist back); BNAME names that
// column where the table is used (a plane analysis has no torque curves).
bool readCurveTable(InputSource& in, int section, int& n, Tab1<int>& npt, Tab2<double>& a,
                    Tab2<double>& b, const char* cname, const char* pname, const char* vname,
                    const char* bname) {
  if (!readHeader(in, section)) return false;
  if (!readCount(in, n, 0, MXAXCV, {cname})) return false;
  const bool axial = section == 12;
  for (int c = 1; c <= n; ++c) {
    int unused = 0, np = npt(c);
    if (!readList(in, {fInt(unused), fInt(np)}, {"THE NUMBER AND POINT COUNT OF CURVE %d", c}))
      return false;
    if (!checkCount(in, np, 0, MXAXPT, {pname, c})) return false;
    npt(c) = np;
    PointTable t{(axial ? "TABLE H, CURVE " : "TABLE I, CURVE ") + std::to_string(c), bname,
                 "THE POINTS ARE LISTED FROM THE NEGATIVE END OF THE CURVE TO THE POSITIVE, "
                 "RISING (TWO AT ONE VALUE MAKE A STEP)",
                 axial ? &axialCurveUnread : &torqueCurveUnread, c};
    for (int j = 1; j <= np; ++j) {
      if (!readList(in, {fReal(a(c, j)), fReal(b(c, j))}, {vname, c, j})) return false;
      if (j > 1 && bname != nullptr && !pointFollows(in, j, b(c, j - 1), b(c, j), t)) return false;
    }
  }
  return true;
}

// ---- Section 14: moment-curvature sets (TABLE J) ----------------------------
bool readMomentCurvature(InputSource& in) {
  if (!readHeader(in, 14)) return false;
  if (!readCount(in, NMPJIN, 0, MXMPSET, {"NMPJIN"})) return false;
  for (int s = 1; s <= NMPJIN; ++s) {
    int unused = 0, ncv = MPJNCV(s);
    if (!readList(in, {fInt(unused), fInt(ncv)}, {"THE NUMBER AND MPJNCV OF SET %d", s}))
      return false;
    if (!checkCount(in, ncv, 0, MXMPCV, {"MPJNCV(%d)", s})) return false;
    MPJNCV(s) = ncv;
    for (int c = 1; c <= ncv; ++c) {
      if (!readList(in, {fReal(MPJAXL(s, c))}, {"MPJAXL(%d, %d)", s, c})) return false;
      // The first integer of the count line is overwritten by the second.
      int np = MPJNPT(s, c);
      if (!readList(in, {fInt(np), fInt(np)}, {"THE POINT-COUNT LINE OF MPJNPT(%d, %d)", s, c}))
        return false;
      if (!checkCount(in, np, 0, MXMPPT, {"MPJNPT(%d, %d)", s, c})) return false;
      MPJNPT(s, c) = np;
      for (int q = 1; q <= np; ++q)
        if (!readList(in, {fReal(MPJMOM(s, c, q)), fReal(MPJCURV(s, c, q))},
                      {"MPJMOM, MPJCURV(%d, %d, %d)", s, c, q}))
          return false;
    }
  }
  return true;
}

// ---- Section 15: reduction factors along depth (TABLE J1) -------------------
bool readDepthFactors(InputSource& in) {
  if (!readHeader(in, 15)) return false;
  if (!readCount(in, NJ1SET, 0, MXJ1SET, {"NJ1SET"})) return false;
  for (int s = 1; s <= NJ1SET; ++s) {
    int np = NJ1PT(s);
    if (!readList(in, {fInt(J1SET(s)), fInt(np)}, {"J1SET, NJ1PT(%d)", s})) return false;
    if (!checkCount(in, np, 0, MXJ1PT, {"NJ1PT(%d)", s})) return false;
    NJ1PT(s) = np;
    PointTable t{"TABLE J1, SET " + std::to_string(s), "J1DEP", kDepthOrder, &depthSetUnread, s};
    for (int p = 1; p <= np; ++p) {
      if (!readList(in, {fReal(J1DEP(s, p)), fReal(J1PFAC(s, p)), fReal(J1YFAC(s, p))},
                    {"J1DEP, J1PFAC, J1YFAC(%d, %d)", s, p}))
        return false;
      if (p > 1 && !pointFollows(in, p, J1DEP(s, p - 1), J1DEP(s, p), t)) return false;
    }
  }
  return true;
}

// ---- Section 16: soil movement (TABLE J2) -----------------------------------
bool readSoilMovement(InputSource& in) {
  if (!readHeader(in, 16)) return false;
  int n = 0;  // NJ2PT was cleared before the switch was tested
  if (!readCount(in, n, 0, MXJ2PT, {"NJ2PT"})) return false;
  PointTable t{"TABLE J2", "J2DEP", kDepthOrder, &movementUnread};
  for (int p = 1; p <= n; ++p) {
    if (!readList(in, {fReal(J2DEP(p)), fReal(J2MOVY(p)), fReal(J2MOVZ(p))},
                  {"J2DEP, J2MOVY, J2MOVZ(%d)", p}))
      return false;
    if (p > 1 && !pointFollows(in, p, J2DEP(p - 1), J2DEP(p), t)) return false;
  }
  NJ2PT = n;
  return true;
}

// ---- Section 17: plot options -----------------------------------------------
bool readPlotOptions(InputSource& in) {
  if (!readHeader(in, 17)) return false;
  if (!readList(in, {fInt(NPLSEG), fInt(KPYDEF), fInt(KPLDF2)}, {"NPLSEG, KPYDEF, KPLDF2"}))
    return false;
  if (KPYDEF == 1) {
    if (!readCount(in, NPYDEF, 0, MXPRDEF, {"NPYDEF"})) return false;
    for (int k = 1; k <= NPYDEF; ++k)
      if (!readList(in, {fReal(PLTDEFL(k))}, {"PLTDEFL(%d)", k})) return false;
  }
  if (KPLDF2 == 1) {
    if (!readCount(in, NPLDF2, 0, MXPRDEF, {"NPLDF2"})) return false;
    for (int k = 1; k <= NPLDF2; ++k)
      if (!readList(in, {fReal(PLTDEF2(k))}, {"PLTDEF2(%d)", k})) return false;
  }
  return true;
}

bool readTitles(InputSource& in) {
  in.section = 0;
  if (!readText(in, TITLE1, {"THE FIRST TITLE LINE"})) return false;
  if (!readText(in, TITLE2, {"THE SECOND TITLE LINE"})) return false;
  writeLine(IURUN, "");
  writeLine(IURUN, std::string(12, ' ') + std::string(TITLE1.view()));
  writeLine(IURUN, "");
  writeLine(IURUN, "");
  writeLine(IURUN, "     READING * TITLE AND VERSION");
  return true;
}

// The plot data file is opened in every run, formatted or unformatted as the
// control line says, and left open for its writers and for ENDRUN.
// A file that cannot be opened is named by ENDRUN as RUNFILES' files are.
bool openPlotData(InputSource& in) { return openRunFile(IUPDAT, FNPDAT, in.status); }

bool readAll(InputSource& in) {
  if (!readTitles(in)) return false;
  if (!readControl(in)) return false;
  if (!openPlotData(in)) return false;
  int ksys = IUNITS == 1 ? 1 : (IUNITS == 2 ? -1 : 0);
  UNITLBL(ksys);
  PNHEAD(IANTYP);
  KFSTIF = 1;
  if (!readCap(in)) return false;
  if (!readLoadCases(in) || !readCombinations(in) || !readLoadSets(in)) return false;
  if (!readPileGroups(in) || !readPileProperties(in) || !readCrossSections(in) ||
      !readSoilLayers(in))
    return false;
  if (KPYGEN == 1 && !readPrintRequests(in)) return false;
  if (KPYIN == 1 && !readUserPyCurves(in)) return false;
  if (KTABH == 1 && !readCurveTable(in, 12, NAXHIN, AXHNPT, AXHLOAD, AXHDISP, "NAXHIN",
                                    "AXHNPT(%d)", "AXHLOAD, AXHDISP(%d, %d)", "AXHDISP"))
    return false;
  if (KTABI == 1 &&
      !readCurveTable(in, 13, NTQIIN, TQINPT, TQITORQ, TQIROT, "NTQIIN", "TQINPT(%d)",
                      "TQITORQ, TQIROT(%d, %d)", planeAnalysis() ? nullptr : "TQIROT"))
    return false;
  if (KMPHI == 1 && !readMomentCurvature(in)) return false;
  if (KJ1 == 1 && !readDepthFactors(in)) return false;
  NJ2PT = 0;
  if (KJ2 == 1 && !readSoilMovement(in)) return false;
  if (KPLOT == 1 && !readPlotOptions(in)) return false;
  return true;
}

// Lines after the last section are not read: a warning names the first one
// that is not blank (a count one too small leaves rows there, which the run
// would otherwise pass over without a word). Blank lines at the end of a
// file are what editors leave.
void leftoverLines() {
  std::string line;
  while (readLine(IUINP, line, INLINEMAX)) {
    if (line.find_first_not_of(" \t\r\f\v") == std::string::npos) continue;
    // Shown as far as a report line takes it, control characters as '?'.
    constexpr std::size_t kShown = 80;
    std::string text = line.substr(0, kShown);
    for (char& ch : text)
      if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) >= 127) ch = '?';
    inputWarning("INPUT DATA FILE GOES ON AFTER ITS LAST SECTION; NOT READ",
                 "FROM LINE " + std::to_string(linesRead(IUINP)) + ": " + text);
    return;
  }
}

}  // namespace

void READIN(int& ISTAT) {
  BANNER();
  FNBLOCK();
  DATESTMP();
  CEND.set("END ");
  PI = f32(3.14159);
  EPS5 = 1.0E-5;
  EPS6 = 1.0E-6;
  EPS14 = 1.0E-14;
  InputSource in;
  if (readAll(in)) leftoverLines();
  // Group multipliers start neutral in every slot of the run, the cap slot
  // included; the echo overwrites the rows of the piles.
  PFAC.fill(1.0);
  YFAC.fill(1.0);
  PFACY.fill(1.0);
  YFACY.fill(1.0);
  PFACZ.fill(1.0);
  YFACZ.fill(1.0);
  ISTAT = in.status;
}

}  // namespace korva
