/*
 * Formats the plate run's records and writes them through writeLine on the listing (IUPLST), the
 * convergence log (IUPLOG), the debug trace (IUPDBG) and the step-results file (IUPSTP), or on the
 * standard error stream. Run state such as step, iteration and times is read from PLCTL and PLRUN
 * rather than passed in. The deck-check writers also append a sentence in words to gDiagnoses,
 * which plateDiagnoses returns until clearPlateDiagnoses empties it. The nodal trace has worker
 * threads format blocks of nodes into strings kept between calls, then writes those blocks in node
 * order.
 */
#include "plate/pllist.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "io/files.h"
#include "io/fmt.h"
#include "io/pileloop.h"
#include "model/reset.h"
#include "plate/pldata.h"

namespace korva {

namespace {

// Columns of a deck line copied after a refused check (80A1).
constexpr int kCardWidth = 80;

// A count of zero or less writes nothing.
void blankLines(int iu, int n) {
  for (int k = 0; k < n; ++k) writeLine(iu, "");
}

// The standard error stream takes the run's progress lines as the
// convergence log does.
void toStderr(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fputc('\n', stderr);
}

// Joins n values, each in a 13-wide E field with 5 decimals, so eight resultants give 104
// characters; the reserve sizes the string for that length up front.
std::string e13(const double* v, int n) {
  std::string s;
  s.reserve(13 * static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) appendE(s, v[k], 13, 5);
  return s;
}

// Filled by wrCheck1Diag, wrCheck2Diag and wrDeckDiag in the order the diagnoses occur; emptied
// only by clearPlateDiagnoses.
std::vector<std::string> gDiagnoses;
// Hands clearPlateDiagnoses to a ResetHook object, tying the diagnosis list to that reset
// mechanism.
const ResetHook hook(&clearPlateDiagnoses);

// Nodes of the debug trace formatted by one thread, and the text of each
// block of nodes (kept from call to call).
constexpr int kTraceBlock = 512;
std::vector<std::string> gTraceBlocks;
// Swapping with an empty vector releases the capacity as well as the strings, whereas wrTraceNodal
// only clears each string so that its storage is reused.
void releaseTraceBlocks() { std::vector<std::string>().swap(gTraceBlocks); }
const ResetHook traceHook(&releaseTraceBlocks);

// CHECK1's error IERR in words, with the control value it tested.
std::string check1Words(int IERR) {
  const PlateControl& c = PLCTL;
  struct Check {
    const char* name;
    long long value;
    const char* why;
  };
  // Indexed directly by IERR, so entry 0 is a placeholder; with NNODE = 5, error 6 reads "COUNT
  // RECORD: NNODE = 5 NODES PER ELEMENT, NOT 4, 8 OR 9 (CHECK1, ERROR 6)".
  const Check checks[13] = {
      {"", 0, ""},
      {"NPOIN", c.NPOIN, " NODES, NOT ABOVE 0"},
      {"NPOIN", c.NPOIN, " NODES, MORE THAN NELEM x NNODE"},
      {"NVFIX", c.NVFIX, " RESTRAINED NODES, BELOW 0 OR ABOVE NPOIN"},
      {"NCASE", c.NCASE, ", NOT ABOVE 0"},
      {"NTYPE", c.NTYPE, ", OUTSIDE 0 TO 2"},
      {"NNODE", c.NNODE, " NODES PER ELEMENT, NOT 4, 8 OR 9"},
      {"NDOFN", c.NDOFN, ", OUTSIDE 2 TO 6"},
      {"NMATS", c.NMATS, " MATERIALS, NOT 1 TO NELEM"},
      {"NPROP", c.NPROP, ", OUTSIDE 3 TO 5"},
      {"NGAUS", c.NGAUS, " GAUSS POINTS PER DIRECTION, NOT 1 TO 3"},
      {"NDIME", c.NDIME, ", OUTSIDE 1 TO 3"},
      {"NSTRE", c.NSTRE, ", OUTSIDE 2 TO 8"},
  };
  // An IERR outside 1..12 takes the NSTRE entry, while the closing text still quotes the given
  // IERR.
  const Check& k = checks[IERR >= 1 && IERR <= 12 ? IERR : 12];
  return "COUNT RECORD: " + std::string(k.name) + " = " + std::to_string(k.value) + k.why +
         " (CHECK1, ERROR " + std::to_string(IERR) + ")";
}

// CHECK2's error IERR with its count COUNT in words.
std::string check2Words(int IERR, int COUNT) {
  const char* const what[] = {
      "PAIR(S) OF NODES AT ONE POSITION",                      // 13
      "ELEMENT(S) WITH A MATERIAL NUMBER OUTSIDE 1 TO NMATS",  // 14
      "NODE NUMBER(S) 0 IN THE ELEMENTS",                      // 15
      "NODE NUMBER(S) OF THE ELEMENTS OUTSIDE 1 TO NPOIN",     // 16
      "NODE(S) REPEATED WITHIN AN ELEMENT",                    // 17
      "NODE(S) IN NO ELEMENT",                                 // 18
      "NODE(S) IN NO ELEMENT WITH A COORDINATE OTHER THAN 0",  // 19
      "RESTRAINT(S) ON A NODE IN NO ELEMENT",                  // 20
      "MESH FAULT(S)",                                         // 21, never counted
      "RESTRAINT(S) ON A NODE NUMBER OUTSIDE 1 TO NPOIN",      // 22
      "RESTRAINT(S) WITHOUT A POSITIVE CODE",                  // 23
      "RESTRAINT(S) REPEATING THE NODE OF AN EARLIER ONE",     // 24
  };
  // Errors 13..24 map to entries 0..11, and any other number takes entry 8; for example, IERR 17
  // with COUNT 3 gives "MESH: 3 NODE(S) REPEATED WITHIN AN ELEMENT (CHECK2, ERROR 17)".
  const int k = IERR >= 13 && IERR <= 24 ? IERR - 13 : 8;
  return "MESH: " + std::to_string(COUNT) + " " + what[k] + " (CHECK2, ERROR " +
         std::to_string(IERR) + ")";
}

// Column titles of the resultants, after the point and coordinate titles.
const char* const kStressTitles =
    "SIGMA_XX    SIGMA_YY    SIGMA_XY   X-MOMENT    Y-MOMENT   "
    "XY-MOMENT  XZ-S,FORCE  YZ-S,FORCE";

}  // namespace

void wrJacobFail(int IELEM) {
  blankLines(IUPLST, 2);
  writeLine(IUPLST, " PROGRAM HALTED IN SUBROUTINE JACOB2");
  writeLine(IUPLST, fX(11) + " ZERO OR NEGATIVE AREA");
  writeLine(IUPLST, fX(10) + " ELEMENT NUMBER " + fI(IELEM, 5));
}

void wrPivotFail(int IVAR, double PIVOT) {
  writeLine(IUPLST, fX(4) + "NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO. " + fI(IVAR, 4) +
                        " OF VALUE " + fE(PIVOT, 17, 6));
}

void wrNegativePivots(int N) {
  // The iteration is printed as PLRUN.ITER + 1.
  writeLine(IUPLST, fX(4) + "STEP" + fI(PLRUN.ISTEP, 6) + " ITERATION" + fI(PLRUN.ITER + 1, 5) +
                        ":" + fI(N, 6) + " NEGATIVE PIVOTS IN THE PLATE EQUATIONS");
}

void wrSolverFault(std::string_view WHAT) {
  writeLine(IUPLST, fX(4) + "FRONTAL SOLVER STOPPED: " + std::string(WHAT));
}

void wrCheck1Diag(int IERR) {
  const std::string text = " *** DIAGNOSIS BY CHECK1, ERROR" + fI(IERR, 3);
  // The same line goes to the log and the listing, each after two blank lines, and then to
  // standard error.
  for (int iu : {IUPLOG, IUPLST}) {
    blankLines(iu, 2);
    writeLine(iu, text);
  }
  std::fprintf(stderr, "\n\n%s\n", text.c_str());
  // The list keeps the sentence in words, not the numbered line written above.
  gDiagnoses.push_back(check1Words(IERR));
}

void wrNeverAppears(int NODE) {
  blankLines(IUPLST, 1);
  writeLine(IUPLST, " CHECK WHY NODE" + fI(NODE, 4) + " NEVER APPEARS");
}

void wrFrontWidth(int W) {
  blankLines(IUPLST, 2);
  writeLine(IUPLST, " MAXIMUM FRONTWIDTH ENCOUNTERED =" + fI(W, 5));
}

void wrCheck2Diag(int IERR, int COUNT) {
  blankLines(IUPLST, 2);
  writeLine(IUPLST, " *** DIAGNOSIS BY CHECK2, ERROR" + fI(IERR, 3) + fX(6) + " ASSOCIATED NUMBER" +
                        fI(COUNT, 5));
  // Unlike CHECK1, the numbered line goes to the listing only.
  gDiagnoses.push_back(check2Words(IERR, COUNT));
}

// The HELD lines come first, then every line still unread on IUPDECK, until readLine fails.
void copyDeckRest(const std::vector<std::string>& HELD) {
  blankLines(IUPLST, 2);
  writeLine(IUPLST, " NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS");
  blankLines(IUPLST, 1);
  const auto card = [](std::string line) {
    // resize pads a short line with blanks and cuts a long one to 80 characters, so a 95-character
    // line loses its last 15.
    line.resize(kCardWidth, ' ');
    writeLine(IUPLST, fX(5) + line);
  };
  for (const std::string& line : HELD) card(line);
  std::string line;
  while (readLine(IUPDECK, line)) card(line);
}

void copyDeckRest(const std::string* FIRST) {
  // A null FIRST gives an empty vector, so only the unread deck lines are copied.
  copyDeckRest(FIRST ? std::vector<std::string>{*FIRST} : std::vector<std::string>{});
}

const std::vector<std::string>& plateDiagnoses() { return gDiagnoses; }

void clearPlateDiagnoses() { gDiagnoses.clear(); }

// Formats in a field of width DIGITS + 8 (13 for 5 digits) and trims the blanks from both ends; a
// result that is all blanks is returned as it is.
std::string numText(double V, int DIGITS) {
  const std::string s = fG(V, DIGITS + 8, DIGITS);
  const std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? s : s.substr(a, b - a + 1);
}

void LOCRPT(std::string_view KIND, int N, const Tab2<double>& POS, const Tab1<int>& IEL) {
  for (int p = 1; p <= N; ++p) {
    // Points are numbered from 1, and any point with a nonzero element number is skipped.
    if (IEL(p) != 0) continue;
    writeLine(IUPLST, " *** WARNING: " + std::string(KIND) + fI(p, 5) +
                          " AT X =" + fF(POS(1, p), 10, 4) + "  Y =" + fF(POS(2, p), 10, 4) +
                          " LIES IN NO ELEMENT OF THE PLATE");
  }
}

void wrHeading(std::initializer_list<std::string> LINES, int NBLANK) {
  blankLines(IUPLST, NBLANK);
  for (const std::string& l : LINES) writeLine(IUPLST, l);
}

void wrListing(std::string_view TEXT) { writeLine(IUPLST, TEXT); }

void wrDeckDiag(std::string_view TEXT) {
  // Log, listing and standard error get the prefixed line, while the diagnosis list keeps the bare
  // TEXT.
  const std::string text = " *** DIAGNOSIS BY PLINPUT: " + std::string(TEXT);
  for (int iu : {IUPLOG, IUPLST}) {
    blankLines(iu, 2);
    writeLine(iu, text);
  }
  toStderr("\n\n" + text);
  gDiagnoses.push_back(std::string(TEXT));
}

void wrPileFatal(int IPILE, int ISTAT) {
  blankLines(IUPLST, 2);
  writeLine(IUPLST,
            " *** PILE" + fI(IPILE, 5) + ": PILE RESPONSE ENDED WITH STATUS" + fI(ISTAT, 5));
}

void PLDISP(const Tab1<double>& ASDIS, const Tab1<double>& TREAC) {
  writeLine(IUPLST, "   STEP =" + fI(PLRUN.ISTEP, 5) + "   TIME =" + fF(PLRUN.TCUR, 10, 4));
  const int npoin = PLCTL.NPOIN;
  auto table = [&](const char* title, const std::string& columns, const Tab1<double>& v) {
    blankLines(IUPLST, 1);
    writeLine(IUPLST, fX(6) + title);
    blankLines(IUPLST, 1);
    writeLine(IUPLST, fX(6) + columns);
    for (int n = 1; n <= npoin; ++n) {
      std::string row = fI(n, 10);
      // Each node has six values, at 6(n-1)+1..6(n-1)+6, so node 2 reads entries 7..12 whatever
      // NDOFN is.
      for (int d = 1; d <= 6; ++d) row += fE(v(6 * (n - 1) + d), 14, 6);
      writeLine(IUPLST, row);
    }
  };
  table("DISPLACEMENTS",
        "NODE" + fX(5) + "X-DISP" + fX(8) + "Y-DISP" + fX(7) + "Z-DISP" + fX(8) + "XZ-ROT." +
            fX(7) + "YZ-ROT." + fX(7) + "Z-ROT",
        ASDIS);
  table("REACTIONS",
        "NODE" + fX(4) + "X-FORCE" + fX(7) + "Y-FORCE" + fX(7) + "Z-FORCE" + fX(6) + "XZ-MOMENT" +
            fX(6) + "YZ-MOMENT" + fX(5) + "Z-MOMENT",
        TREAC);
}

void wrStressHeading() {
  blankLines(IUPLST, 1);
  writeLine(IUPLST, fX(10) + "STRESSES");
  blankLines(IUPLST, 2);
  writeLine(IUPLST, " G,P.  X-COORD.  Y-COORD.   " + std::string(kStressTitles));
}

void wrStressElement(int LABEL) {
  blankLines(IUPLST, 1);
  writeLine(IUPLST, fX(5) + "ELEMENT NO.=" + fI(LABEL, 5));
}

void wrStressPoint(int G, double X, double Y, const double R[8]) {
  writeLine(IUPLST, fI(G, 5) + fF(X, 10, 4) + fF(Y, 10, 4) + e13(R, 8));
}

void wrStressExtremes(const StressExtremes& X) {
  auto block = [](const char* title, const double* v, const int* e, const int* g) {
    blankLines(IUPLST, 1);
    writeLine(IUPLST, fX(10) + title);
    blankLines(IUPLST, 1);
    // The 28 blanks match the width of " G,P.  X-COORD.  Y-COORD.   ", so the titles stand at the
    // same columns as in wrStressHeading.
    writeLine(IUPLST, fX(1 + 4 + 2 + 8 + 2 + 8 + 3) + kStressTitles);
    writeLine(IUPLST, fX(10) + "STRESS" + fX(9) + e13(v, 8));
    // One row of element labels and one of point numbers: the first number is 6 wide and the other
    // seven are 12 wide, to sit under the 13-wide values.
    for (auto [label, n] : {std::pair{"ELEM. ", e}, std::pair{"IP    ", g}}) {
      std::string row = fX(10) + label + fX(9) + fI(n[0], 6);
      for (int k = 1; k < 8; ++k) row += fI(n[k], 12);
      writeLine(IUPLST, row);
    }
  };
  block("MAXIMUM STRESSES", X.vmax, X.emax, X.gmax);
  block("MINIMUM STRESSES", X.vmin, X.emin, X.gmin);
}

void wrStepResults(const Tab1<int>& NLABL, const Tab1<double>& ASDIS, const Tab2<double>& STRSN) {
  // The file heading is written once, at step 1; the "14" counts the six displacement and eight
  // resultant columns named on the next line.
  if (PLRUN.ISTEP == 1) {
    writeLine(IUPSTP, "STEP_DATA");
    writeLine(IUPSTP, "14");
    writeLine(IUPSTP, "UX UY UZ ROTX ROTY ROTZ SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ");
  }
  writeLine(IUPSTP, "STEP" + fI(PLRUN.ISTEP, 8));
  for (int n = 1; n <= PLCTL.NPOIN; ++n) {
    std::string row = fI(NLABL(n), 5);
    for (int d = 1; d <= 6; ++d) row += fE(ASDIS(6 * (n - 1) + d), 12, 4);
    for (int r = 1; r <= 8; ++r) row += fE(STRSN(r, n), 12, 4);
    writeLine(IUPSTP, row);
  }
}

void wrStepEnd() { writeLine(IUPSTP, "END_STEP_DATA"); }

void wrStepLine() {
  const std::string line = "STEP " + fI(PLRUN.ISTEP, 5) + "   TCUR   =" + fF(PLRUN.TCUR, 10, 4) +
                           "  DT = " + fF(PLRUN.DTCUR, 10, 4);
  // The leading line end puts a blank line before the step line on standard error, and the log and
  // the trace each get a blank line of their own.
  toStderr("\n" + line);
  for (int iu : {IUPLOG, IUPDBG}) {
    blankLines(iu, 1);
    writeLine(iu, line);
  }
}

void wrIterLines(double ERR1, double D, double U, double RHS, double ERR2, double R, double RU,
                 double RRHS) {
  const std::string it = "ITER =" + fI(PLRUN.ITER, 5);
  // Standard error gets only the two errors; the log and the trace get both full lines.
  toStderr(it + " ERR1 =" + fE(ERR1, 11, 4) + " ERR2 = " + fE(ERR2, 11, 4));
  const std::string l1 = it + " ERR1 =" + fE(ERR1, 11, 4) + " D = " + fE(D, 11, 4) +
                         " U =" + fE(U, 11, 4) + " RHS = " + fE(RHS, 11, 4);
  const std::string l2 = "      " + fX(5) + " ERR2 =" + fE(ERR2, 11, 4) + " R = " + fE(R, 11, 4) +
                         " RU=" + fE(RU, 11, 4) + " RRHS= " + fE(RRHS, 11, 4);
  for (int iu : {IUPLOG, IUPDBG}) {
    writeLine(iu, l1);
    writeLine(iu, l2);
  }
}

void wrMinIncrement() {
  const char* text = "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED";
  toStderr(text);
  writeLine(IUPLOG, text);
}

void wrTooManySteps(int LIMIT) {
  const std::string text = "error, MORE THAN" + fI(LIMIT, 8) + " LOAD STEP ATTEMPTS";
  toStderr(text);
  writeLine(IUPLOG, text);
}

void wrTraceIter(int ITER, int STEP) {
  // The step number is appended only when STEP is positive, so PLPILE's call with 0 records just
  // the iteration.
  writeLine(IUPDBG, ldText("ITER = ") + ldInt(ITER) + (STEP > 0 ? ldInt(STEP) : ""));
}

void wrTraceText(std::string_view TEXT) { writeLine(IUPDBG, ldText(TEXT)); }

void appendTraceVec(std::string& OUT, const char* TAG, const double V[6]) {
  OUT += TAG;
  for (int k = 0; k < 6; ++k) appendE(OUT, V[k], 13, 5);
}

void appendTraceRow(std::string& OUT, const char* TAG, const double M[36], int I) {
  OUT += TAG;
  OUT += fI(I, 5);
  for (int j = 1; j <= 6; ++j) appendE(OUT, M[(I - 1) + 6 * (j - 1)], 13, 5);
}

void wrTraceRecords(std::string_view TEXT) {
  // The records go out as one piece: the last one's line end is the
  // channel's own.
  if (TEXT.empty()) return;
  // Only one final line end is dropped; earlier line ends stay inside the text, which is written
  // in one call.
  if (TEXT.back() == '\n') TEXT.remove_suffix(1);
  writeLine(IUPDBG, TEXT);
}

void wrTraceNodal(const char* TITLE, const Tab1<double>& V, const Tab1<double>* W) {
  wrTraceText(TITLE);
  // The lines of a large plate are formatted by all threads, a block of
  // nodes each, and written in node order.
  const int npoin = PLCTL.NPOIN;
  // Rounds up: with 1100 nodes there are 3 blocks, holding nodes 1..512, 513..1024 and 1025..1100.
  const int blocks = (npoin + kTraceBlock - 1) / kTraceBlock;
  // The block list only grows; extra strings left from a larger plate are kept but not written.
  if (static_cast<int>(gTraceBlocks.size()) < blocks) gTraceBlocks.resize(blocks);
  WORKLOOP(blocks, [&](int I, int) {
    std::string& t = gTraceBlocks[I - 1];
    t.clear();
    for (int n = (I - 1) * kTraceBlock + 1; n <= std::min(npoin, I * kTraceBlock); ++n) {
      double row[6];
      for (int d = 1; d <= 6; ++d) {
        const int k = 6 * (n - 1) + d;
        // With W given, each value is the sum of the two vectors at the same index.
        row[d - 1] = W ? V(k) + (*W)(k) : V(k);
      }
      t += fI(n, 5);
      t += e13(row, 6);
      t += '\n';
    }
  });
  // Written after the loop, in block order, which keeps the nodes in order whichever thread
  // formatted each block.
  for (int b = 0; b < blocks; ++b) wrTraceRecords(gTraceBlocks[b]);
}

}  // namespace korva
