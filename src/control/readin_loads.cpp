// READIN's sections 3 and 4: the load cases and the load combinations, each
// with its control values, print flags and loads or member cases.
#include "control/readin_loads.h"

#include <cstdio>
#include <string>

#include "io/files.h"
#include "io/status.h"
#include "model/input.h"
#include "model/run.h"
#include "model/working.h"

namespace korva {

namespace {

// ---- Section 3: load cases --------------------------------------------------

// The decks of the flexible cap (KPLATE 2) take a case's TOLDEF as the
// plate's load increment and its TOLROT as the smallest increment to which
// a failing plate step is halved: a smallest increment above the increment
// (the two swapped) leaves no step to halve, and the plate run ends at its
// first step that fails.
void plateStepWarning(const char* what, int i, double tdef, double trot, int skip, int line) {
  if (KPLATE != 2 || planeAnalysis() || skip == 1 || !(trot > tdef)) return;
  inputWarning(std::string(what) + " " + std::to_string(i) +
                   ": THE SMALLEST PLATE INCREMENT (TOLROT) " + valueText(trot) +
                   " IS ABOVE THE PLATE INCREMENT (TOLDEF) " + valueText(tdef),
               "LINE " + std::to_string(line) +
                   ": A PLATE STEP THAT FAILS IS NOT HALVED; THE PLATE RUN ENDS AT IT");
}

// The iteration limits of the control line (LINE) of a case or combination
// that is analysed (SKIP not 1), CTRL(I, 6) of the cap solution and
// CTRL(I, 7) of a pile solution: a limit below 1 ends every load step of
// the case unconverged, and the case fails without a solution.
bool iterationLimits(InputSource& in, const char* table, const Tab2<int>& ctrl, int i, int skip,
                     int line) {
  if (skip == 1) return true;
  const char* const role[] = {"THE ITERATION LIMIT OF THE CAP SOLUTION, MAXITF",
                              "THE ITERATION LIMIT OF A PILE SOLUTION, MAXITLLP"};
  for (int k = 6; k <= 7; ++k) {
    if (ctrl(i, k) >= 1) continue;
    char t[200];
    std::snprintf(t, sizeof t, "%s(%d, %d) = %d, EXPECTED 1 OR MORE (%s)", table, i, k, ctrl(i, k),
                  role[k - 6]);
    return inputFailure(in, ST_INVALUE, line, t);
  }
  return true;
}

bool readLoadCase(InputSource& in, int i) {
  FieldList l;
  for (int k = 1; k <= 7; ++k) l.add(fInt(LCCTRL(i, k)));
  if (!readList(in, l, {"LCCTRL(%d, 1..7)", i})) return false;
  const int ctrlLine = linesRead(in.iu);
  l = {};
  for (int k = 1; k <= 4; ++k) l.add(fReal(LCRCTL(i, k)));
  if (!readList(in, l, {"LCRCTL(%d, 1..4)", i})) return false;
  if (!readText(in, LCNAME(i), {"THE NAME OF LOAD CASE %d", i})) return false;
  l = {};
  for (int k = 1; k <= 7; ++k) l.add(fInt(LCOPT(i, k)));
  l.add(fInt(LCSPEC(i)));
  if (!readList(in, l, {"LCOPT(%d, 1..7), LCSPEC", i})) return false;
  if (!readList(in,
                {fInt(LCIPRT(i)), fInt(LCIPRN(i)), fReal(LCSCALE(i)), fInt(LCKALT(i)),
                 fReal(LCTDEF(i)), fReal(LCTROT(i)), fInt(LCKAXV(i)), fInt(LCSKIP(i))},
                {"THE PRINT AND TOLERANCE LINE OF LOAD CASE %d", i}))
    return false;
  plateStepWarning("LOAD CASE", i, LCTDEF(i), LCTROT(i), LCSKIP(i), linesRead(in.iu));
  if (!iterationLimits(in, "LCCTRL", LCCTRL, i, LCSKIP(i), ctrlLine)) return false;
  int unused = 0;
  if (!readList(in, {fInt(unused)}, {"THE UNUSED INTEGER OF LOAD CASE %d", i})) return false;
  l = {};
  for (int k = 1; k <= NPRFLG; ++k) l.add(fInt(LCPRINT(i, k)));
  if (!readList(in, l, {"LCPRINT(%d, 1..25)", i})) return false;

  if (!readCount(in, NCONC(i), 0, MXCONC, {"NCONC(%d)", i})) return false;
  for (int j = 1; j <= NCONC(i); ++j) {
    l = {};
    for (int k = 1; k <= 9; ++k) l.add(fReal(LCCONC(i, j, k)));
    const int first = linesRead(in.iu) + 1;
    if (!readList(in, l, {"LCCONC(%d, %d, 1..9)", i, j})) return false;
    if (linesRead(in.iu) > first) {
      in.spillLine = first;
      in.spillWhat = expectText({"LCCONC(%d, %d, 1..9)", i, j});
    }
  }
  if (!readCount(in, NDLOAD(i), 0, MXDLOAD, {"NDLOAD(%d)", i})) return false;
  for (int j = 1; j <= NDLOAD(i); ++j) {
    l = {};
    for (int k = 1; k <= 6; ++k) l.add(fInt(LCDIST(i, j, k)));
    l.add(fReal(LCDFAC(i, j, 1)));
    l.add(fInt(LCDIST(i, j, 7)));
    l.add(fReal(LCDFAC(i, j, 2)));
    if (!readList(in, l, {"THE DISTRIBUTED-LOAD ASSIGNMENT %d OF LOAD CASE %d", j, i}))
      return false;
  }
  // Up to 10 values are load levels; more are levels followed by the twelve
  // values of a target record, so 11 fits neither layout.
  int nstf = NLCSTF(i);
  if (!readCount(in, nstf, 0, MXLCSTF, {"NLCSTF(%d)", i})) return false;
  if (nstf == 11)
    return inputFailure(in, ST_INCOUNT, linesRead(in.iu),
                        "NLCSTF = 11: EXPECTED 0 TO 10 LEVELS, OR 12 TO 25 VALUES ENDING "
                        "IN A TARGET RECORD");
  NLCSTF(i) = nstf;
  for (int n = 1; n <= nstf; ++n)
    if (!readList(in, {fReal(LCSTIF(i, n))}, {"LCSTIF(%d, %d)", i, n})) return false;
  if (LCSPEC(i) == 1) {
    l = {};
    for (int k = 1; k <= 6; ++k) l.add(fInt(LCDOFK(i, k)));
    if (!readList(in, l, {"LCDOFK(%d, 1..6)", i})) return false;
    l = {};
    for (int k = 1; k <= 6; ++k) l.add(fReal(LCDOFV(i, k)));
    if (!readList(in, l, {"LCDOFV(%d, 1..6)", i})) return false;
    l = {};
    for (int k = 7; k <= 12; ++k) l.add(fReal(LCDOFV(i, k)));
    if (!readList(in, l, {"LCDOFV(%d, 7..12)", i})) return false;
    l = {};
    for (int k = 1; k <= 3; ++k) l.add(fReal(LCDOFX(i, k)));
    if (!readList(in, l, {"LCDOFX(%d, 1..3)", i})) return false;
  }
  return true;
}

}  // namespace

bool readLoadCases(InputSource& in) {
  if (!readHeader(in, 3)) return false;
  int n = NLCASE, unused = 0;
  if (!readList(in, {fInt(n), fInt(KENVLC), fInt(IPLENVC), fInt(IPNENVC), fInt(unused)},
                {"NLCASE, KENVLC, IPLENVC, IPNENVC AND AN UNUSED INTEGER"}))
    return false;
  if (!checkCount(in, n, 0, MXLCASE, {"NLCASE"})) return false;
  NLCASE = n;
  if (KENVLC > 0) {
    FieldList l;
    for (int k = 1; k <= NPRFLG; ++k) l.add(fInt(IPENVC(k)));
    if (!readList(in, l, {"IPENVC(1..25)"})) return false;
  }
  for (int i = 1; i <= NLCASE; ++i)
    if (!readLoadCase(in, i)) return false;
  return true;
}

namespace {

// ---- Section 4: load combinations ------------------------------------------
bool readCombination(InputSource& in, int i) {
  FieldList l;
  for (int k = 1; k <= 7; ++k) l.add(fInt(CBCTRL(i, k)));
  if (!readList(in, l, {"CBCTRL(%d, 1..7)", i})) return false;
  const int ctrlLine = linesRead(in.iu);
  l = {};
  for (int k = 1; k <= 4; ++k) l.add(fReal(CBRCTL(i, k)));
  if (!readList(in, l, {"CBRCTL(%d, 1..4)", i})) return false;
  if (!readText(in, CBNAME(i), {"THE NAME OF LOAD COMBINATION %d", i})) return false;
  // The member count on this line is replaced by the count line below; it is
  // kept only until then.
  if (!readList(in, {fReal(CBRF(i, 1)), fReal(CBRF(i, 2)), fInt(NCBMEM(i))},
                {"CBRF(%d, 1..2) AND AN INTEGER", i}))
    return false;
  l = {};
  for (int k = 1; k <= 3; ++k) l.add(fInt(CBOPT(i, k)));
  l.add(fReal(CBTDEF(i)));
  l.add(fReal(CBTROT(i)));
  l.add(fInt(CBKAXV(i)));
  l.add(fInt(CBSKIP(i)));
  if (!readList(in, l, {"CBOPT(%d, 1..3), CBTDEF, CBTROT, CBKAXV, CBSKIP", i})) return false;
  plateStepWarning("LOAD COMBINATION", i, CBTDEF(i), CBTROT(i), CBSKIP(i), linesRead(in.iu));
  if (!iterationLimits(in, "CBCTRL", CBCTRL, i, CBSKIP(i), ctrlLine)) return false;
  int unused = 0;
  if (!readList(in, {fInt(unused)}, {"THE UNUSED INTEGER OF LOAD COMBINATION %d", i})) return false;
  l = {};
  for (int k = 1; k <= NPRFLG; ++k) l.add(fInt(CBPRINT(i, k)));
  if (!readList(in, l, {"CBPRINT(%d, 1..25)", i})) return false;
  int m = NCBMEM(i);
  if (!readCount(in, m, 0, MXCMEM, {"NCBMEM(%d)", i})) return false;
  NCBMEM(i) = m;
  for (int j = 1; j <= m; ++j)
    if (!readList(in, {fInt(CBMEMB(i, j)), fReal(CBFACT(i, j))}, {"CBMEMB, CBFACT(%d, %d)", i, j}))
      return false;
  return true;
}

}  // namespace

bool readCombinations(InputSource& in) {
  if (!readHeader(in, 4)) return false;
  int n = NCOMB, unused = 0;
  if (!readList(in, {fInt(n), fInt(KENVCB), fInt(IPLENVM), fInt(IPNENVM), fInt(unused)},
                {"NCOMB, KENVCB, IPLENVM, IPNENVM AND AN UNUSED INTEGER"}))
    return false;
  if (!checkCount(in, n, 0, MXLCOMB, {"NCOMB"})) return false;
  NCOMB = n;
  if (KENVCB > 0) {
    FieldList l;
    for (int k = 1; k <= NPRFLG; ++k) l.add(fInt(IPENVM(k)));
    if (!readList(in, l, {"IPENVM(1..25)"})) return false;
  }
  for (int i = 1; i <= NCOMB; ++i)
    if (!readCombination(in, i)) return false;
  return true;
}

}  // namespace korva
