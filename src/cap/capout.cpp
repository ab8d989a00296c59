/*
 * Builds the fixed-width report tables of the cap solution from unit labels such as ULEN2 and
 * UFOR3, blank runs from fX and WRBLNK, and values that WRREAL writes in set widths. The anonymous
 * helpers build headings and rows. The exported writers choose the channels: a table goes to both
 * the output and summary files, and a warning goes to the output and runtime files. Plane tables
 * are written inline, while the three-dimensional ones share sixRows, loadRows and
 * displacementRows. Their optional mark arrays flag given values with one character per column.
 * Summary scratch records go through summaryBlock, which receives the heading line, the values and
 * their count.
 */
#include "cap/capout.h"

#include <string>

#include "cap/capmsg.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/writers.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/working.h"

namespace korva {

namespace {

// Copies a unit label's view into an owned string so it can be joined with + into a heading.
std::string lbl(std::string_view s) { return std::string(s); }

// The moment label: short length, dash, short force (IN-LBS).
std::string momentLabel() { return lbl(ULEN2.view()) + lbl(UDASH.view()) + lbl(UFOR3.view()); }

// Mark k after a heading label, and the mark after the last label of a line,
// which a table without marks leaves off.
std::string mark(const char* C, int k) { return C ? std::string(1, C[k]) : std::string(" "); }
// With C null, mark still returns one blank, so the inner columns of an unmarked origin table sit
// where the marked point tables put their marks. Only the line's end loses its character.
std::string lastMark(const char* C, int k) { return C ? std::string(1, C[k]) : std::string(); }

// 5 blanks and three values of 19 columns with 5 significant digits.
void row3(int iu, const double* v) {
  WRBLNK(iu, 5);
  // v must hold at least three values; sixRows passes v and then v + 3 of a six-value array.
  for (int k = 0; k < 3; ++k) WRREAL(iu, 19, 5, v[k]);
  WREOL(iu);
}

// The mark of a summary load row whose case ended short of its load at the
// load factor TCONV: its share of the case's load, within the 120 columns
// that the summary keeps of a row of six values; none at the full load.
std::string loadShare(double TCONV) {
  // For TCONV 0.5 this gives one blank, fF(50.0, 8, 2) and the text. At TCONV 1 or above the
  // string is empty, so the row carries no mark.
  return TCONV < 1.0 ? fX(1) + fF(100.0 * TCONV, 8, 2) + "% OF THE LOAD" : std::string();
}

// Opens each block of the three-dimensional and passive tables with two empty lines before the
// heading.
void title(int iu, const char* text) {
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, text);
}

// Six values under two headings: the first three after two empty lines,
// the other three after one.
void sixRows(int iu, const std::string& head1, const std::string& head2, const double v[6]) {
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, head1);
  // The first row takes v[0..2], the forces or translations, and the second takes v[3..5], the
  // moments or rotations.
  row3(iu, v);
  writeLine(iu, "");
  writeLine(iu, head2);
  row3(iu, v + 3);
}

// Loads F (forces, then moments) under their headings, marked by C.
void loadRows(int iu, const double F[6], const char C[6]) {
  // Headings are concatenated, so a longer unit label shifts every later column. Each mark follows
  // the unit of its own label.
  const std::string f4 = lbl(UFOR4.view()), mom = momentLabel();
  sixRows(iu,
          fX(11) + "VERT. LOAD," + f4 + mark(C, 0) + fX(3) + "HOR. LOAD Y," + f4 + mark(C, 1) +
              fX(2) + "HOR. LOAD Z," + f4 + lastMark(C, 2),
          fX(10) + "MOMENT X ," + mom + mark(C, 3) + fX(3) + "MOMENT Y," + mom + mark(C, 4) +
              fX(3) + "MOMENT Z," + mom + lastMark(C, 5),
          F);
}

// Displacements U (translations, then rotations) under their headings.
void displacementRows(int iu, const double U[6], const char C[6]) {
  const std::string l2 = lbl(ULEN2.view()), rad = lbl(URAD.view());
  sixRows(iu,
          fX(10) + "  VERTICAL ," + l2 + mark(C, 0) + fX(5) + "HORIZONTAL Y," + l2 + mark(C, 1) +
              fX(4) + "HORIZONTAL Z," + l2 + lastMark(C, 2),
          fX(10) + "ANGLE ROT. X," + rad + mark(C, 3) + fX(3) + "ANGLE ROT. Y," + rad + mark(C, 4) +
              fX(3) + "ANGLE ROT. Z," + rad + lastMark(C, 5),
          U);
}

}  // namespace

// Tab1 is indexed from 1, so piles run 1..NPILES, and with no piles nothing is written. P and Y
// take 12 columns with 4 digits each, split by one blank.
void factorRows(int iu, const Tab1<double>& P, const Tab1<double>& Y) {
  for (int i = 1; i <= NPILES; ++i) {
    WRBLNK(iu, 12);
    WRINT(iu, 5, i);
    WRBLNK(iu, 5);
    WRREAL(iu, 12, 4, P(i));
    WRBLNK(iu, 1);
    WRREAL(iu, 12, 4, Y(i));
    WREOL(iu);
  }
}

// The plane layout puts values in 18 columns after 10 blanks and uses fixed headings without
// marks, so it does not go through sixRows.
void originTables2D(int iu, const double LOADP[3], const double U[3]) {
  const std::string f4 = lbl(UFOR4.view()), l2 = lbl(ULEN2.view());
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  writeLine(iu, "");
  writeLine(iu, fX(13) + "VERT. LOAD," + f4 + fX(4) + "HORI. LOAD," + f4 + fX(4) + "MOMENT," + l2 +
                    lbl(UDASH.view()) + lbl(UFOR3.view()));
  WRBLNK(iu, 10);
  for (int k = 0; k < 3; ++k) WRREAL(iu, 18, 5, LOADP[k]);
  WREOL(iu);
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *");
  writeLine(iu, "");
  writeLine(iu, fX(16) + "VERTICAL," + l2 + fX(6) + "HORIZONTAL," + l2 + fX(5) + "ROTATION," +
                    lbl(URAD.view()));
  WRBLNK(iu, 10);
  for (int k = 0; k < 3; ++k) WRREAL(iu, 18, 5, U[k]);
  WREOL(iu);
}

void summaryScratch2D(const double LOADP[3], const double U[3], double TCONV) {
  const std::string f3 = lbl(UFOR3.view()), l2 = lbl(ULEN2.view());
  // Only the load block receives loadShare. The displacement call passes no mark argument.
  summaryBlock("     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
               fX(8) + fX(3) + "LOAD X," + f3 + fX(2) + fX(3) + "LOAD Y," + f3 + fX(2) + fX(1) +
                   " MOM Z," + l2 + lbl(UDASH.view()) + f3,
               LOADP, 3, loadShare(TCONV));
  summaryBlock("     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *",
               fX(8) + fX(4) + "DISP X," + l2 + fX(2) + fX(4) + "DISP Y," + l2 + fX(2) + fX(3) +
                   " ROT Z," + lbl(URAD.view()),
               U, 3);
}

void passiveTable2D(double PASSH, double PASSX) {
  // Each part is written to IUOUT and then IUSUM. Every file therefore gets the same order of
  // title, heading and values. PASSX is written without the CVFT conversion that passiveTable3D
  // applies.
  for (int iu : {IUOUT, IUSUM}) title(iu, "     * PASIVE RESISTANCE IN PILE CAP *");
  for (int iu : {IUOUT, IUSUM}) {
    writeLine(iu, "");
    writeLine(iu, fX(5) + fX(9) + "HORI. LOAD," + lbl(UFOR3.view()) + fX(6) + "POSITION," +
                      lbl(ULEN3.view()));
  }
  for (int iu : {IUOUT, IUSUM}) {
    WRBLNK(iu, 10);
    WRREAL(iu, 18, 5, PASSH);
    WRREAL(iu, 18, 5, PASSX);
    WREOL(iu);
  }
}

void reductionFactorTable() {
  for (int iu : {IUOUT, IUSUM}) {
    writeLine(iu, "");
    writeLine(iu, fX(7) + "REDUCTION FACTORS FOR CLOSELY-SPACED PILE" + fX(1) +
                      "GROUPS, COMBINED Y AND Z DIRECTIONS");
    // KRFMODE 3 uses the direction given in the input, so the heading names a predefined movement.
    // The other modes re-estimate the direction from the cap displacement.
    if (KRFMODE == 3) {
      writeLine(iu, fX(7) + "USING A PREDEFINED MOVEMENT" + fX(7) + fX(33));
    } else {
      writeLine(iu, fX(7) + "ESTIMATED USING MOVEMENT IN" + fX(1) +
                        "THE DIRECTION OF PILE CAP DISPLACEMENTS");
      writeLine(iu, fX(7) + fX(33));
    }
    writeLine(iu, fX(7) + "     GROUP NO     P-FACTOR     Y-FACTOR        ");
    writeLine(iu, "");
  }
  // The rows follow on both files only after both headings have been written. PFAC and YFAC hold
  // the factors of the last combination.
  for (int iu : {IUOUT, IUSUM}) factorRows(iu, PFAC, YFAC);
}

void pointTables3D(int iu, const double XYZ[3], const double FD[6], const double UD[6],
                   const char C1[6], const char C2[6]) {
  const std::string c2 = lbl(UDEP2.view());
  title(iu, "     * POINT OF DEFINITION DISPLACEMENT/LOADS *");
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, fX(10) + "  COORD. X ," + c2 + fX(6) + "   COORD. Y ," + c2 + fX(5) +
                    "   COORD. Z ," + c2);
  // The coordinates pass through CVFT for display under the UDEP2 label. XYZ itself is left
  // unchanged.
  const double xyz[3] = {CVFT(XYZ[0]), CVFT(XYZ[1]), CVFT(XYZ[2])};
  row3(iu, xyz);
  title(iu, "     * CONCENTRATED LOAD AT SPECIFIED POINT *");
  loadRows(iu, FD, C1);
  title(iu, "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT SPECIFIED POINT *");
  displacementRows(iu, UD, C2);
}

void originTables3D(int iu, const double LOADP[6], const double U[6]) {
  title(iu, "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  // With nullptr marks the inner columns keep a blank where the point tables place "*", so the two
  // layouts line up.
  loadRows(iu, LOADP, nullptr);
  title(iu, "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *");
  displacementRows(iu, U, nullptr);
}

void summaryScratch3D(const double LOADP[6], const double U[6], double TCONV) {
  const std::string f3 = lbl(UFOR3.view()), l2 = lbl(ULEN2.view()), rad = lbl(URAD.view());
  const std::string mom = momentLabel();
  summaryBlock("     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
               fX(8) + fX(3) + "LOAD X," + f3 + fX(2) + fX(3) + "LOAD Y," + f3 + fX(2) + fX(3) +
                   "LOAD Z," + f3 + fX(2) + fX(1) + " MOM X," + mom + fX(1) + fX(1) + " MOM Y," +
                   mom + fX(1) + fX(1) + " MOM Z," + mom,
               LOADP, 6, loadShare(TCONV));
  summaryBlock("     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *",
               fX(8) + fX(4) + "DISP X," + l2 + fX(2) + fX(4) + "DISP Y," + l2 + fX(2) + fX(4) +
                   "DISP Z," + l2 + fX(2) + fX(3) + " ROT X," + rad + fX(2) + fX(3) + " ROT Y," +
                   rad + fX(2) + fX(3) + " ROT Z," + rad,
               U, 6);
}

void passiveTable3D(double PY, double PZ, double POS) {
  const std::string f3 = lbl(UFOR3.view());
  // POS is converted by CVFT like the point coordinates, while PY and PZ are written as given.
  const double v[3] = {PY, PZ, CVFT(POS)};
  for (int iu : {IUOUT, IUSUM}) {
    title(iu, "     * PASIVE RESISTANCE IN PILE CAP *");
    writeLine(iu, "");
    writeLine(iu, fX(5) + fX(8) + "HOR. LOAD Y," + f3 + fX(4) + "HOR. LOAD Z," + f3 + fX(6) +
                      "POSITION," + lbl(UDEP3.view()));
    row3(iu, v);
  }
}

void printPassWarning(int IPILE, bool stiffnessPass) {
  const std::string w1 = "     ** WARNING **  NO CLOSURE OF PILE GROUP" + fI(IPILE, 5) +
                         " AT THE FINAL CAP DISPLACEMENT,";
  // stiffnessPass chooses the second line: zero equivalent stiffnesses in the stiffness pass, or
  // results printed as zeros in the print pass.
  const std::string w2 = fX(20) + (stiffnessPass ? "ITS EQUIVALENT STIFFNESSES ARE TAKEN AS ZERO"
                                                 : "ITS RESULTS ARE PRINTED AS ZEROS");
  for (int iu : {IUOUT, IURUN}) {
    writeLine(iu, "");
    writeLine(iu, w1);
    writeLine(iu, w2);
  }
  // Flushing IURUN puts the warning into the runtime file right away, before the run goes on.
  flushChannel(IURUN);
}

}  // namespace korva
