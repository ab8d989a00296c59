#include "plate/plinput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "io/files.h"
#include "io/fmt.h"
#include "io/status.h"
#include "model/working.h"
#include "plate/elmat.h"
#include "plate/locpnt.h"
#include "plate/plcheck.h"
#include "plate/pllist.h"
#include "plate/shape.h"

namespace korva {

namespace {

constexpr int kTitleWidth = 72;       // the title is twelve groups of six characters
constexpr int kMaxCount = 1000000;    // no count of a plate deck goes beyond this
constexpr double kMaxWords = 1.25E8;  // 8-byte words of work arrays a plate run may take
constexpr double kMaxPoisson = 0.5;   // Poisson's ratio lies in (-1, 0.5)
constexpr double kMinPoisson = -1.0;
// A plate carries bending only when it is not too thin for its size: its
// bending rigidity, E t^3 / 12 (1 - nu^2), falls with the cube of the
// thickness, its membrane and shear rigidities with the thickness, and a
// plate thinner than this fraction of its size (the larger extent of its
// nodes) bends more than a million times ((size / t)^2) more easily than
// it stretches or shears: a membrane, which no pile cap is, and whose point
// loads the linear plate takes to displacements far beyond its size. Caps
// are a tenth to a half of their span thick, thin slabs a fiftieth.
constexpr double kThinPlate = 1.0E-3;
// A pile spring stands at its pile when both its plate coordinates lie within
// this fraction of the plate's size (the largest coordinate of its nodes and
// of the pile head) from the head's. The decks write the head in E13.5, five
// significant digits, which moves it by at most 5.0E-6 of that size: the
// limit leaves twenty times the rounding and lies far below any spacing of
// piles, so a record of another section read as a pile spring is caught.
constexpr double kAtPile = 1.0E-4;

// A plate whose modulus exceeds its piles' by more than this carries the
// pile springs below the rounding of its own stiffness: its solution stalls
// or its pivots vanish though the plate is supported (measured: 1.0E+4
// times the piles' modulus moves as the rigid cap; a 2 x 2 group under a
// 4 x 4 plate still solved at 5.0E+6 and stopped at a quarter of the load
// at 5.0E+7; other groups stop from 3.4E+5). Caps of real materials lie
// within 1.0E+2 of their piles.
constexpr double kStiffPlate = 1.0E+5;
// And the other way: piles whose modulus exceeds the plate's by more than
// this hold the plate's own stiffness below the rounding of theirs
// (measured on the same 2 x 2 group: 1.0E-11 of the piles' modulus still
// solved, 1.0E-12 stopped at 0.28 of the load and less below).
constexpr double kSoftPlate = 1.0E-10;

// Pile springs that are not the piles of the input: most often a deck that
// a run of another input (or of this one before its piles changed) wrote.
constexpr const char* kOtherInput =
    "; A DECK WRITTEN FOR ANOTHER INPUT: RUN THIS INPUT WITH KPLATE = 2 (THE FOURTH VALUE OF THE "
    "CONTROL LINE) TO WRITE ITS DECK AGAIN";

// The words of a read that failed; written as its diagnosis by readFailed,
// which may first say which count the failure points to.
std::string deckReport(const ListSource&, int lineNo, std::string_view text) {
  return "LINE " + std::to_string(lineNo) + " OF THE PLATE DECK: " + std::string(text);
}

// A refused entry: its diagnosis, the rest of the deck on the listing.
int refuse(const std::string& text) {
  wrDeckDiag(text);
  copyDeckRest();
  return PLST_DECK;
}

// A read that failed: its diagnosis, after COUNT where a count of the
// count record most likely caused it, and the rest of the deck.
int readFailed(const DeckSource& in, const std::string& count = std::string()) {
  wrDeckDiag(count + in.message);
  copyDeckRest();
  return PLST_DECK;
}

bool outside(int v, int lo, int hi) { return v < lo || v > hi; }

std::string entry(const char* what, int r) {
  return std::string(what) + " ENTRY " + std::to_string(r);
}

std::string range(const char* what, int v, int hi) {
  return std::string(what) + " " + std::to_string(v) + " OUTSIDE 1 TO " + std::to_string(hi);
}

// The plate's size for the pile-spring check: the largest coordinate of its
// nodes.
double nodeExtent(const Tab2<double>& COORD) {
  double size = 0.0;
  for (int n = 1; n <= PLCTL.NPOIN; ++n)
    size = std::max({size, std::fabs(COORD(1, n)), std::fabs(COORD(2, n))});
  return size;
}

// A spring at x, y stands at the head of pile p.
bool springAtPile(double x, double y, int p, double size) {
  const double hx = CorY(p), hy = CorZ(p);
  const double tol = kAtPile * std::max({size, std::fabs(hx), std::fabs(hy)});
  return std::fabs(x - hx) <= tol && std::fabs(y - hy) <= tol;
}

// The numbers that begin a line of the deck, at most MOST of them, into V:
// their count.
int leadingNumbers(const std::string& line, double* v, int most) {
  const char* p = line.c_str();
  for (int k = 0; k < most; ++k) {
    while (*p == ' ' || *p == '\t' || *p == ',') ++p;
    char* end = nullptr;
    v[k] = std::strtod(p, &end);
    if (end == p) return k;
    p = end;
  }
  return most;
}

// The x, y of a pile-spring record (its second and third values) on a line
// of the deck; false when the line does not begin with three numbers.
bool recordPosition(const std::string& line, double& x, double& y) {
  double v[3];
  if (leadingNumbers(line, v, 3) < 3) return false;
  x = v[1];
  y = v[2];
  return true;
}

bool whole(double v, int lo, int hi) { return v == std::floor(v) && v >= lo && v <= hi; }

// A node record: its node number and label, then three coordinates, and
// nothing more (an element record holds 3 + NNODE whole numbers).
bool nodeRecord(const std::string& line) {
  double v[6];
  return leadingNumbers(line, v, 6) == 5 && whole(v[0], 1, kMaxCount) &&
         whole(v[1], -kMaxCount, kMaxCount);
}

// A count of the count record that is most likely one off its records
// (NAME = N WHAT), the way it is off (ABOVE or BELOW), and what is read
// instead: the words before the diagnosis of the failure it leads to.
std::string countOff(const char* name, int n, const char* what, const char* way,
                     const std::string& read) {
  return "COUNT RECORD: " + std::string(name) + " = " + std::to_string(n) + " " + what +
         " IS MOST LIKELY ONE " + way + " ITS RECORDS: " + read + "; ";
}

// The count of the last section before the pile springs that has records,
// as "NCLOD = 1 CONCENTRATED LOADS" (empty when none has).
std::string lastCountBeforeSprings() {
  const PlateControl& c = PLCTL;
  const std::pair<const char*, int> counts[] = {
      {"NESTI = %d EDGE STIFFNESSES", c.NESTI},         {"NELOD = %d EDGE LOADS", c.NELOD},
      {"NCSTI = %d CONCENTRATED STIFFNESSES", c.NCSTI}, {"NCLOD = %d CONCENTRATED LOADS", c.NCLOD},
      {"NDSTI = %d DISTRIBUTED STIFFNESSES", c.NDSTI},  {"NDLOD = %d DISTRIBUTED LOADS", c.NDLOD},
      {"NNSTI = %d NODAL STIFFNESSES", c.NNSTI},        {"NNLOD = %d NODAL LOADS", c.NNLOD}};
  for (const auto& [form, n] : counts)
    if (n > 0) {
      char t[80];
      std::snprintf(t, sizeof t, form, n);
      return t;
    }
  return std::string();
}

// Pile springs of the deck in the order of the piles: spring r at the head
// of pile r, whose plate x, y are its cap Y, Z (pldata.h). POS holds the
// springs' x, y as read, LINE the line that ends each. Where one is not, a
// record left over after them tells a deck whose counts and records
// disagree (a record added by hand before the springs, its count left as
// it was, reads as the first spring and moves each spring to the entry
// after its own) from a deck written for other piles.
int springsAtPiles(int count, const Tab2<double>& POS, const std::vector<int>& LINE,
                   const Tab2<double>& COORD) {
  const double size = nodeExtent(COORD);
  int r = 1;
  while (r <= count && springAtPile(POS(1, r), POS(2, r), r, size)) ++r;
  if (r > count) return 0;
  const std::string off = entry("CONCENTRATED TOTAL STIFFNESSES", r) + ": PILE SPRING " +
                          std::to_string(r) + " AT X = " + numText(POS(1, r)) +
                          ", Y = " + numText(POS(2, r)) + " IS NOT AT THE HEAD OF PILE " +
                          std::to_string(r) + " (X = " + numText(CorY(r)) +
                          ", Y = " + numText(CorZ(r)) + ")";
  // The deck after the springs, as far as its first record.
  std::vector<std::string> held;
  std::string line;
  while (readLine(IUPDECK, line)) {
    held.push_back(line);
    if (line.find_first_not_of(" \t") != std::string::npos) break;
  }
  if (held.empty() || held.back().find_first_not_of(" \t") == std::string::npos) {
    wrDeckDiag(off + ": ONE SPRING A PILE, AT ITS HEAD, IN THE ORDER OF THE PILES" + kOtherInput);
    copyDeckRest(held);
    return PLST_DECK;
  }
  const std::string left = "LINE " + std::to_string(linesRead(IUPDECK));
  double x = 0.0, y = 0.0;
  bool late = r == 1 && recordPosition(held.back(), x, y) && springAtPile(x, y, count, size);
  for (int k = 2; k <= count && late; ++k) late = springAtPile(POS(1, k), POS(2, k), k - 1, size);
  if (late) {
    const std::string n = lastCountBeforeSprings();
    wrDeckDiag("COUNT RECORD: " +
               (n.empty() ? std::string()
                          : n + " (THE LAST SECTION BEFORE THE PILE SPRINGS) IS MOST LIKELY ONE "
                                "BELOW ITS RECORDS: ") +
               "THE DECK HOLDS ONE RECORD MORE BEFORE ITS PILE SPRINGS THAN ITS COUNTS TAKE; "
               "THE RECORD OF LINE " +
               std::to_string(LINE[0]) +
               " IS READ AS PILE SPRING 1 AND LIES AT NO PILE HEAD, EACH SPRING AFTER IT LIES "
               "AT THE HEAD OF THE PILE BEFORE ITS OWN, AND " +
               left + " IS LEFT OVER");
  } else {
    wrDeckDiag(left +
               " OF THE PLATE DECK: A RECORD LEFT OVER AFTER THE LAST SECTION (THE "
               "COUNTS OF THE COUNT RECORD DO NOT TAKE ALL RECORDS OF THE DECK), AND " +
               off);
  }
  copyDeckRest(held);
  return PLST_DECK;
}

// ---- Sections ---------------------------------------------------------------

int readElements(DeckSource& in, PlateArrays& A) {
  const PlateControl& c = PLCTL;
  wrHeading({" ELEMENT" + fX(3) + "PROPERTY" + fX(6) + "NODE NUMBERS"}, 2);
  for (int r = 1; r <= c.NELEM; ++r) {
    int e = 0, label = 0, prop = 0, nodes[MXPLNN] = {};
    FieldList f;
    f.add(fInt(e));
    f.add(fInt(label));
    f.add(fInt(prop));
    for (int k = 0; k < c.NNODE; ++k) f.add(fInt(nodes[k]));
    if (!readList(in, f, {"THE ELEMENT ENTRY %d", r})) {
      // A count one above the records: the first node record, read as the
      // last element, fails on its coordinates.
      if (r == c.NELEM && in.status == ST_INVALUE && nodeRecord(in.line))
        return readFailed(in,
                          countOff("NELEM", c.NELEM, "ELEMENTS", "ABOVE",
                                   "THE NODE RECORD OF LINE " + std::to_string(linesRead(in.iu)) +
                                       " IS READ AS ELEMENT ENTRY " + std::to_string(r)));
      return readFailed(in);
    }
    const std::string what = entry("ELEMENT", r);
    if (outside(e, 1, c.NELEM)) return refuse(what + ": " + range("ELEMENT NUMBER", e, c.NELEM));
    if (outside(prop, 1, c.NMATS))
      return refuse(what + ": " + range("MATERIAL NUMBER", prop, c.NMATS));
    // Connectivity is checked here, before any point is located in it.
    for (int k = 0; k < c.NNODE; ++k)
      if (outside(nodes[k], 1, c.NPOIN))
        return refuse(what + ": " + range("NODE NUMBER", nodes[k], c.NPOIN));
    A.ELABL(e) = label;
    A.MATNO(e) = prop;
    std::string row = fI(label, 8) + fI(prop, 8);
    for (int k = 0; k < c.NNODE; ++k) {
      A.LNODS(k + 1, e) = nodes[k];
      row += fI(nodes[k], 8);
    }
    wrListing(row);
  }
  return 0;
}

int readNodes(DeckSource& in, PlateArrays& A) {
  const PlateControl& c = PLCTL;
  A.COORD.fill(0.0);
  wrHeading({"   NODAL POINT COORDINATES", "     NODE" + fX(10) + "X" + fX(12) + "Y"}, 2);
  // Entries come in any order; the one for the last node ends the section.
  std::vector<int> given(static_cast<std::size_t>(std::max(c.NPOIN, 0)) + 1, 0);
  // An element record left after the count's: read as the first node entry
  // (element NELEM + 1, its material and first two nodes taken for its
  // coordinates), whose node is then given again by its own record.
  std::string elementFirst;
  for (int r = 1;; ++r) {
    int n = 0, label = 0;
    double v = 0.0, x = 0.0, y = 0.0;
    if (!readList(in, {fInt(n), fInt(label), fReal(v), fReal(x), fReal(y)},
                  {"THE NODE ENTRY %d", r}))
      return readFailed(in);
    if (r == 1 && n == c.NELEM + 1 && whole(v, 1, c.NMATS) && whole(x, 1, c.NPOIN) &&
        whole(y, 1, c.NPOIN))
      elementFirst = countOff("NELEM", c.NELEM, "ELEMENTS", "BELOW",
                              "THE ELEMENT RECORD OF LINE " + std::to_string(linesRead(in.iu)) +
                                  " (ELEMENT " + std::to_string(n) + ") IS READ AS NODE ENTRY 1");
    if (outside(n, 1, c.NPOIN))
      return refuse(elementFirst + entry("NODE", r) + ": " + range("NODE NUMBER", n, c.NPOIN));
    // A node given twice would take its second position without a word,
    // leaving the first one's elements on a point the deck never meant.
    int& first = given[static_cast<std::size_t>(n)];
    if (first != 0)
      return refuse(elementFirst + entry("NODE", r) + ": NODE " + std::to_string(n) +
                    " IS GIVEN TWICE (ALSO BY NODE ENTRY " + std::to_string(first) + ")");
    first = r;
    A.NLABL(n) = label;
    A.COORD(1, n) = x;
    A.COORD(2, n) = y;
    if (n == c.NPOIN) break;
  }
  for (int n = 1; n <= c.NPOIN; ++n)
    wrListing(fX(1) + fI(A.NLABL(n), 8) + fF(A.COORD(1, n), 13, 4) + fF(A.COORD(2, n), 13, 4));
  return 0;
}

int readRestraints(DeckSource& in, PlateArrays& A) {
  const PlateControl& c = PLCTL;
  wrHeading({" RESTRAINED NODES", "    NODF" + fX(1) + " CODF " + fX(6) + "FIXED VALUES"}, 2);
  for (int r = 1; r <= c.NVFIX; ++r) {
    int n = 0, code[6] = {};
    double val[6] = {};
    FieldList f;
    f.add(fInt(n));
    for (int& k : code) f.add(fInt(k));
    for (double& v : val) f.add(fReal(v));
    if (!readList(in, f, {"THE RESTRAINED-NODE ENTRY %d", r})) return readFailed(in);
    if (outside(n, 1, c.NPOIN))
      return refuse(entry("RESTRAINED NODE", r) + ": " + range("NODE NUMBER", n, c.NPOIN));
    A.NOFIX(r) = n;
    std::string row = fX(1) + fI(A.NLABL(n), 7) + fX(2);
    for (int d = 1; d <= 6; ++d) {
      A.IFPRE(d, r) = code[d - 1];
      row += fI(code[d - 1], 1);
    }
    for (int d = 1; d <= 6; ++d) {
      A.PRESC(d, r) = val[d - 1];
      row += fE(val[d - 1], 13, 5);
    }
    wrListing(row);
  }
  return 0;
}

// The smallest and the largest Young modulus of the sections of the
// group's piles (0 when there is none).
struct PileModuli {
  double lo = 0.0, hi = 0.0;
};
PileModuli pileModuli() {
  PileModuli e;
  for (int ip = 1; ip <= NPILES; ++ip) {
    const int p = IPROP(ip);
    if (p < 1 || p > MXPPROP) continue;
    for (int s = 1; s <= std::min(NSECT(p), MXPSEC); ++s) {
      const double v = PSECT.E(p, s);
      if (!(v > 0.0)) continue;
      if (e.lo == 0.0 || v < e.lo) e.lo = v;
      e.hi = std::max(e.hi, v);
    }
  }
  return e;
}

}  // namespace

std::string plateModulusFault(double E) {
  const PileModuli piles = pileModuli();
  if (piles.lo > 0.0 && E > kStiffPlate * piles.lo)
    return "YOUNG MODULUS " + numText(E) + " IS MORE THAN 1.0E+5 TIMES THAT OF THE PILES (" +
           numText(piles.lo) +
           "): THE PLATE'S EQUATIONS WOULD LOSE THE PILE SPRINGS TO ROUNDING; A CAP "
           "THAT STIFF IS THE RIGID CAP (KPLATE 0)";
  if (piles.hi > 0.0 && E < kSoftPlate * piles.hi)
    return "YOUNG MODULUS " + numText(E) + " IS LESS THAN 1.0E-10 TIMES THAT OF THE PILES (" +
           numText(piles.hi) +
           "): THE PLATE'S EQUATIONS WOULD LOSE ITS OWN STIFFNESS TO ROUNDING BESIDE THE "
           "PILE SPRINGS";
  return std::string();
}

namespace {

int readMaterials(DeckSource& in, PlateArrays& A) {
  const PlateControl& c = PLCTL;
  wrHeading({"  MATERIAL PROPERTIES",
             "  NUMBER" + fX(7) + "YOUNG MODULUS POISSON RATIO" + "   THICKNESS   "},
            2);
  const double size = PLSIZE(A.COORD);
  for (int r = 1; r <= c.NMATS; ++r) {
    int m = 0;
    double E = 0.0, nu = 0.0, t = 0.0;
    if (!readList(in, {fInt(m), fReal(E), fReal(nu), fReal(t)}, {"THE MATERIAL ENTRY %d", r}))
      return readFailed(in);
    const std::string what = entry("MATERIAL", r) + ": ";
    if (outside(m, 1, c.NMATS)) return refuse(what + range("MATERIAL NUMBER", m, c.NMATS));
    // The element matrices divide by the modulus and the thickness and by
    // 1 - nu^2 and 1 + nu.
    if (!(E > 0.0)) return refuse(what + "YOUNG MODULUS IS ZERO OR NEGATIVE");
    if (!(nu > kMinPoisson && nu < kMaxPoisson))
      return refuse(what + "POISSON'S RATIO OUTSIDE -1 TO 0.5");
    if (!(t > 0.0)) return refuse(what + "THICKNESS IS ZERO OR NEGATIVE");
    if (t < kThinPlate * size)
      return refuse(what + "THICKNESS " + numText(t) + " IS BELOW 1.0E-3 OF THE PLATE'S SIZE " +
                    numText(size) + ": TOO THIN TO CARRY BENDING");
    if (const std::string fault = plateModulusFault(E); !fault.empty()) return refuse(what + fault);
    A.PROPS(1, m) = E;
    A.PROPS(2, m) = nu;
    A.PROPS(3, m) = t;
    wrListing(fX(1) + fI(m, 5) + fX(7) + fE(E, 14, 6) + fE(nu, 14, 6) + fE(t, 14, 6));
  }
  return 0;
}

std::string values6(const Tab2<double>& V, int r) {
  std::string s;
  for (int d = 1; d <= 6; ++d) s += fE(V(d, r), 13, 5);
  return s;
}

// A section of counted entries: the title of its listing heading, the name
// of its count in the count record and the count.
struct Counted {
  const char* title;
  const char* name;
  int count;
  // What a read of one of its entries takes, for its message: the section
  // and its count ("THE EDGE LOADS ENTRY %d OF NELOD = %d").
  std::string expect() const {
    return std::string("THE ") + title + " ENTRY %d OF " + name + " = %d";
  }
};

// The last point record read before the pile springs (LINE 0 none): the
// x, y of an entry of the concentrated loads or stiffnesses, as read.
struct PointRecord {
  int line = 0;
  double x = 0.0, y = 0.0;
  std::string entry;  // as "CONCENTRATED LOADS ENTRY 2"
};

// The deck ends before the last pile spring R of COUNT: where the springs
// read (x, y as read in POS) each lie at the head of the pile after their
// own, and the last point record before them (BEFORE) at the head of pile
// 1, that record is the first pile's, read into the section before the
// springs, whose count is then one above its records. The words that say
// so, or none.
std::string springsOneEarly(int r, int count, const Tab2<double>& pos, const PointRecord& before,
                            const Tab2<double>& COORD) {
  const std::string n = lastCountBeforeSprings();
  if (r != count || before.line == 0 || n.empty()) return std::string();
  const double size = nodeExtent(COORD);
  if (!springAtPile(before.x, before.y, 1, size)) return std::string();
  for (int k = 1; k < r; ++k)
    if (!springAtPile(pos(1, k), pos(2, k), k + 1, size)) return std::string();
  return "COUNT RECORD: " + n +
         " (THE LAST SECTION BEFORE THE PILE SPRINGS) IS MOST LIKELY ONE ABOVE ITS RECORDS: THE "
         "DECK HOLDS ONE RECORD LESS BEFORE ITS PILE SPRINGS THAN ITS COUNTS TAKE; THE RECORD OF "
         "LINE " +
         std::to_string(before.line) + ", AT THE HEAD OF PILE 1, IS READ AS " + before.entry +
         (r > 1 ? ", EACH SPRING AFTER IT LIES AT THE HEAD OF THE PILE AFTER ITS OWN" : "") + "; ";
}

// Nodal (KIND 'N') or element (KIND 'E') entries: a node or element number
// and six values.
int readNumbered(DeckSource& in, const Counted& s, char kind, Tab1<int>& num, Tab2<double>& val,
                 const PlateArrays& A) {
  const PlateControl& c = PLCTL;
  const char* title = s.title;
  if (s.count <= 0) return 0;
  const bool node = kind == 'N';
  wrHeading({std::string(" ") + title,
             std::string(node ? "    NODE," : "  ELEMENT") + fX(6) + "     VALUES"},
            2);
  const int hi = node ? c.NPOIN : c.NELEM;
  const std::string expect = s.expect();
  for (int r = 1; r <= s.count; ++r) {
    int n = 0;
    FieldList f;
    f.add(fInt(n));
    for (int d = 1; d <= 6; ++d) f.add(fReal(val(d, r)));
    if (!readList(in, f, {expect.c_str(), r, s.count})) return readFailed(in);
    if (outside(n, 1, hi))
      return refuse(entry(title, r) + ": " + range(node ? "NODE NUMBER" : "ELEMENT NUMBER", n, hi));
    num(r) = n;
    wrListing(fX(1) + fI(node ? A.NLABL(n) : A.ELABL(n), 7) + fX(2) + values6(val, r));
  }
  return 0;
}

// Points given by x, y with six values (VAL) or without (the pile springs,
// VAL null, each at the head of its pile); located in the mesh after the
// last entry. A point in no element refuses the deck: the load, spring or
// pile would be left out. LAST is the last point record before the pile
// springs: set by the points with values, read by the springs.
int readPoints(DeckSource& in, const Counted& s, const char* kind, Tab2<double>& pos,
               Tab2<double>* val, Tab1<int>& iel, const PlateArrays& A, PointRecord& last) {
  const char* title = s.title;
  const int count = s.count;
  const bool withValues = val != nullptr;
  if (count <= 0) return 0;
  wrHeading({std::string(" ") + title,
             withValues ? "     X        Y " + fX(6) + "     VALUES" : "       X          Y "},
            2);
  std::vector<int> line;
  const std::string expect = s.expect();
  for (int r = 1; r <= count; ++r) {
    double v = 0.0, x = 0.0, y = 0.0;
    FieldList f;
    f.add(fReal(v));
    f.add(fReal(x));
    f.add(fReal(y));
    if (withValues)
      for (int d = 1; d <= 6; ++d) f.add(fReal((*val)(d, r)));
    if (!readList(in, f, {expect.c_str(), r, count})) {
      if (!withValues && in.status == ST_INEOF)
        return readFailed(in, springsOneEarly(r, count, pos, last, A.COORD));
      return readFailed(in);
    }
    line.push_back(linesRead(in.iu));
    pos(1, r) = x;
    pos(2, r) = y;
    wrListing(fX(1) + fF(x, 10, 4) + fF(y, 10, 4) + (withValues ? fX(2) + values6(*val, r) : ""));
  }
  // The listing keeps x, y as read: their rows are written before the
  // locator turns them into natural coordinates.
  Tab2<double> asRead({2, count});
  for (int r = 1; r <= count; ++r) {
    asRead(1, r) = pos(1, r);
    asRead(2, r) = pos(2, r);
  }
  if (!withValues) {
    const int st = springsAtPiles(count, asRead, line, A.COORD);
    if (st != 0) return st;
  } else {
    last = {line.back(), asRead(1, count), asRead(2, count), entry(title, count)};
  }
  LOCPNT(count, pos, iel, A.LNODS, A.COORD, *A.EWORK[0]);
  LOCRPT(kind, count, asRead, iel);
  for (int r = 1; r <= count; ++r)
    if (iel(r) == 0) return refuse(entry(title, r) + ": THE POINT LIES IN NO ELEMENT OF THE PLATE");
  return 0;
}

// After the last section only blank lines may follow: a record left over is
// one that a count of the count record left unread (a count too small reads
// the records of the next section as its own, down to the pile springs).
int nothingLeftOver() {
  std::string line;
  while (readLine(IUPDECK, line)) {
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    wrDeckDiag("LINE " + std::to_string(linesRead(IUPDECK)) +
               " OF THE PLATE DECK: A RECORD LEFT OVER AFTER THE LAST SECTION (THE COUNTS OF THE "
               "COUNT RECORD DO NOT TAKE ALL RECORDS OF THE DECK)");
    copyDeckRest(&line);
    return PLST_DECK;
  }
  return 0;
}

int readEdges(DeckSource& in, const Counted& s, Tab2<int>& esd, Tab2<double>& q) {
  const PlateControl& c = PLCTL;
  if (s.count <= 0) return 0;
  wrHeading({std::string(" ") + s.title, "   ELEM    SIDE    DOF  " + fX(6) + "     VALUES"}, 2);
  const std::string expect = s.expect();
  for (int r = 1; r <= s.count; ++r) {
    int e = 0, side = 0, dof = 0;
    if (!readList(in,
                  {fInt(e), fInt(side), fInt(dof), fReal(q(1, r)), fReal(q(2, r)), fReal(q(3, r))},
                  {expect.c_str(), r, s.count}))
      return readFailed(in);
    const std::string what = entry(s.title, r) + ": ";
    if (outside(e, 1, c.NELEM)) return refuse(what + range("ELEMENT NUMBER", e, c.NELEM));
    if (outside(side, 1, 4)) return refuse(what + range("SIDE", side, 4));
    if (outside(dof, 1, 6)) return refuse(what + range("DEGREE OF FREEDOM", dof, 6));
    esd(1, r) = e;
    esd(2, r) = side;
    esd(3, r) = dof;
    wrListing(fI(e, 8) + fI(side, 8) + fI(dof, 8) + fX(2) + fE(q(1, r), 13, 5) +
              fE(q(2, r), 13, 5) + fE(q(3, r), 13, 5));
  }
  return 0;
}

// Every element maps its natural square onto the plate with a positive
// Jacobian determinant at each integration point, where the element
// matrices, distributed loads and springs are integrated (the points of the
// deck's rule, and those of the full rule of the drilling part): an element of
// zero or negative area there (corners not anticlockwise, a node out of
// place) would stop every plate run at its first assembly. Its failure
// record (JACOB2's) comes first on the listing.
int elementAreas(const PlateArrays& A) {
  const PlateControl& c = PLCTL;
  ElementWork& W = *A.EWORK[0];
  for (int e = 1; e <= c.NELEM; ++e) {
    gatherElcod(A.COORD, A.LNODS, e, W);
    for (const GaussRule* R : {&GAUSPT(c.NGAUS), &drillingRule(c.NNODE)}) {
      const GaussRule& G = *R;
      for (int i = 1; i <= G.NGAUS; ++i)
        for (int j = 1; j <= G.NGAUS; ++j) {
          const int g = (i - 1) * G.NGAUS + j;
          double detj = 0.0;
          SHAPEF(G.POSGP(i), G.POSGP(j), c.NNODE, W);
          if (!JACOB2(detj, g, W)) {
            wrJacobFail(e);
            return refuse(
                "MESH: ELEMENT " + std::to_string(e) + " (LABEL " + std::to_string(A.ELABL(e)) +
                ") HAS ZERO OR NEGATIVE AREA AT ITS INTEGRATION POINT " + std::to_string(g) +
                " (CORNERS NOT ANTICLOCKWISE, OR A NODE OUT OF PLACE)");
          }
        }
    }
  }
  return 0;
}

// Checks of the control values beyond CHECK1. No count of entries below 0:
// its section would read nothing and leave its records to the next one. The
// load stepping must move and end: DT and DTMIN above 0, at least one step
// (TINI + DT within TEND) and at most PLMAXSTEP. One pile spring for every
// pile of the group, in the order of the piles.
int stepAndPiles() {
  const PlateControl& c = PLCTL;
  const std::pair<const char*, int> counts[] = {
      {"NNLOD", c.NNLOD}, {"NNSTI", c.NNSTI}, {"NDLOD", c.NDLOD},
      {"NDSTI", c.NDSTI}, {"NCLOD", c.NCLOD}, {"NCSTI", c.NCSTI},
      {"NELOD", c.NELOD}, {"NESTI", c.NESTI}, {"NCTSTI", c.NCTSTI}};
  for (const auto& [name, n] : counts)
    if (n < 0)
      return refuse("COUNT RECORD: " + std::string(name) + " = " + std::to_string(n) +
                    " ENTRIES, BELOW 0");
  if (!(c.DT > 0.0)) return refuse("LOAD INCREMENT DT IS ZERO OR NEGATIVE");
  if (!(c.DTMIN > 0.0)) return refuse("SMALLEST LOAD INCREMENT DTMIN IS ZERO OR NEGATIVE");
  if (!(c.TINI + c.DT <= c.TEND)) {
    std::string first, end;
    textsApart(c.TINI + c.DT, c.TEND, 5, &numText, first, end);
    return refuse("LOAD STEPPING RECORD TAKES NO STEP: TINI + DT = " + first +
                  " IS ABOVE TEND = " + end);
  }
  // A DT so small that the count of steps overflows is named by its bound.
  const double steps = (c.TEND - c.TINI) / c.DT;
  if (!(steps <= PLMAXSTEP))
    return refuse("LOAD STEPPING RECORD TAKES MORE THAN " + std::to_string(PLMAXSTEP) + " STEPS: " +
                  (std::isfinite(steps)
                       ? "(TEND - TINI) / DT = " + numText(steps)
                       : "DT IS BELOW (TEND - TINI) / " + std::to_string(PLMAXSTEP) + " = " +
                             numText((c.TEND - c.TINI) / PLMAXSTEP)));
  // The pile-spring switch: 1 evaluates the pile springs (as the decks are
  // written), 0 evaluates none. Any other value is no setting, and 0 with
  // springs given would leave the plate on no pile and the piles unloaded.
  if (c.KCTSTI != 0 && c.KCTSTI != 1)
    return refuse("COUNT RECORD: KCTSTI = " + std::to_string(c.KCTSTI) +
                  ", EXPECTED 1 (PILE SPRINGS EVALUATED) OR 0 (NO PILE SPRING)");
  if (c.KCTSTI == 0 && c.NCTSTI > 0)
    return refuse("COUNT RECORD: KCTSTI = 0 SWITCHES OFF THE " + std::to_string(c.NCTSTI) +
                  " PILE SPRINGS OF THE DECK: THE PLATE WOULD REST ON NO PILE");
  if (c.NCTSTI != NPILES)
    return refuse("COUNT RECORD: NCTSTI = " + std::to_string(c.NCTSTI) + " PILE SPRINGS FOR " +
                  std::to_string(NPILES) + " PILES, ONE A PILE" + kOtherInput);
  return 0;
}

// The control values on the listing (the first three records after the
// title).
void wrControlValues() {
  const PlateControl& c = PLCTL;
  auto v = [](const char* name, int x) { return std::string(name) + fI(x, 4); };
  wrHeading(
      {v(" NPOIN =", c.NPOIN) + fX(4) + v(" NELEM =", c.NELEM) + fX(4) + v(" NVFIX =", c.NVFIX) +
       fX(4) + v(" NCASE =", c.NCASE) + fX(4) + v(" NTYPE =", c.NTYPE) + fX(4) +
       v(" NNODE =", c.NNODE) + fX(4) + v(" NDOFN =", c.NDOFN)},
      2);
  wrHeading({v(" NMATS =", c.NMATS) + fX(4) + v(" NPROP =", c.NPROP) + fX(4) +
             v(" NGAUS =", c.NGAUS) + fX(4) + v(" NDIME =", c.NDIME) + fX(4) +
             v(" NSTRE =", c.NSTRE) + fX(4) + v(" NEVAB =", c.NEVAB)},
            1);
  wrHeading({v(" NNLOD =", c.NNLOD) + fX(4) + v(" NNSTI =", c.NNSTI) + fX(4) +
             v(" NDLOD =", c.NDLOD) + fX(4) + v(" NDSTI =", c.NDSTI) + fX(4) +
             v(" NCLOD =", c.NCLOD) + fX(4) + v(" NCSTI =", c.NCSTI) + v(" NCTSTI =", c.NCTSTI)},
            1);
  wrHeading({"    DT =" + fF(c.DT, 10, 4) + fX(4) + "  TINI =" + fF(c.TINI, 10, 4) + fX(4) +
             " TEND  =" + fF(c.TEND, 10, 4) + fX(4) + " DTMIN =" + fF(c.DTMIN, 10, 4) + fX(4) +
             " MAXITER =" + fI(c.MAXITER, 5)},
            1);
}

}  // namespace

DeckSource::DeckSource() {
  iu = IUPDECK;
  report = &deckReport;
  realLimit = INREALMAX;
}

int readDeckHead(DeckSource& in) {
  PlateControl& c = PLCTL;
  c = PlateControl{};
  Text<80> title;
  if (!readText(in, title, {"THE TITLE"})) return readFailed(in);
  wrListing(title.view().substr(0, kTitleWidth));
  c.NCASE = 1;
  if (!readList(
          in,
          {fInt(c.NPOIN), fInt(c.NELEM), fInt(c.NMATS), fInt(c.NNODE), fInt(c.NGAUS), fInt(c.NVFIX),
           fInt(c.NNLOD), fInt(c.NNSTI), fInt(c.NDLOD), fInt(c.NDSTI), fInt(c.NCLOD), fInt(c.NCSTI),
           fInt(c.NELOD), fInt(c.NESTI), fInt(c.NCTSTI), fInt(c.KCTSTI)},
          {"THE COUNT RECORD"}) ||
      !readList(in,
                {fReal(c.DT), fReal(c.TINI), fReal(c.TEND), fReal(c.DTMIN), fInt(c.MAXITER),
                 fReal(c.TOLER)},
                {"THE LOAD STEPPING RECORD"}))
    return readFailed(in);
  setPlateFixed(c);
  return 0;
}

double PLSIZE(const Tab2<double>& COORD) {
  const int n = std::min(PLCTL.NPOIN, COORD.hi(2));
  if (n < 1) return 0.0;
  double lo[2] = {COORD(1, 1), COORD(2, 1)}, hi[2] = {lo[0], lo[1]};
  for (int k = 2; k <= n; ++k)
    for (int d = 0; d < 2; ++d) {
      lo[d] = std::min(lo[d], COORD(d + 1, k));
      hi[d] = std::max(hi[d], COORD(d + 1, k));
    }
  return std::max(hi[0] - lo[0], hi[1] - lo[1]);
}

bool countsTooLarge(const PlateControl& c) {
  for (int n : {c.NPOIN, c.NELEM, c.NMATS, c.NNODE, c.NVFIX, c.NNLOD, c.NNSTI, c.NDLOD, c.NDSTI,
                c.NCLOD, c.NCSTI, c.NELOD, c.NESTI, c.NCTSTI})
    if (n > kMaxCount) return true;
  auto pos = [](int n) { return n > 0 ? static_cast<double>(n) : 0.0; };
  const double nevab = pos(c.NEVAB), nelem = pos(c.NELEM), npoin = pos(c.NPOIN);
  const double words = nevab * nevab * nelem + nevab * nelem + 40.0 * npoin;
  return words > kMaxWords;
}

int checkControls() {
  wrControlValues();
  const int st = CHECK1();
  return st != 0 ? st : stepAndPiles();
}

int PLINPUT(DeckSource& in, PlateArrays& A) {
  const PlateControl& c = PLCTL;
  int st = readElements(in, A);
  if (st == 0) st = readNodes(in, A);
  if (st == 0) st = readRestraints(in, A);
  if (st == 0) st = readMaterials(in, A);
  if (st == 0) st = readNumbered(in, {"NODAL LOADS", "NNLOD", c.NNLOD}, 'N', A.INLOD, A.VNLOD, A);
  if (st == 0)
    st = readNumbered(in, {"NODAL STIFFNESSES", "NNSTI", c.NNSTI}, 'N', A.INSTI, A.VNSTI, A);
  if (st == 0)
    st = readNumbered(in, {"DISTRIBUTED LOADS", "NDLOD", c.NDLOD}, 'E', A.IDLOD, A.VDLOD, A);
  if (st == 0)
    st = readNumbered(in, {"DISTRIBUTED STIFFNESSES", "NDSTI", c.NDSTI}, 'E', A.IDSTI, A.VDSTI, A);
  PointRecord last;
  if (st == 0)
    st = readPoints(in, {"CONCENTRATED LOADS", "NCLOD", c.NCLOD}, "CONCENTRATED LOAD", A.PCLOD,
                    &A.VCLOD, A.ICLOD, A, last);
  if (st == 0)
    st = readPoints(in, {"CONCENTRATED STIFFNESSES", "NCSTI", c.NCSTI}, "CONCENTRATED STIFFNESS",
                    A.PCSTI, &A.VCSTI, A.ICSTI, A, last);
  // Edge records stand between those points and the pile springs.
  if (c.NELOD > 0 || c.NESTI > 0) last = PointRecord{};
  if (st == 0) st = readEdges(in, {"EDGE LOADS", "NELOD", c.NELOD}, A.IELOD, A.VELOD);
  if (st == 0) st = readEdges(in, {"EDGE STIFFNESS", "NESTI", c.NESTI}, A.IESTI, A.VESTI);
  if (st == 0)
    st = readPoints(in, {"CONCENTRATED TOTAL STIFFNESSES", "NCTSTI", c.NCTSTI}, "PILE SPRING",
                    A.PCTSTI, nullptr, A.ICTSTI, A, last);
  if (st == 0) st = nothingLeftOver();
  if (st != 0) return st;
  st = CHECK2(A.COORD, A.NOFIX, A.IFPRE, A.LNODS, A.MATNO);
  return st != 0 ? st : elementAreas(A);
}

}  // namespace korva
