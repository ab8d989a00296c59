#include "results/envewr.h"

#include <array>
#include <string>
#include <string_view>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/perthread.h"
#include "io/writers.h"
#include "model/labels.h"
#include "results/extwr.h"
#include "results/resultset.h"

namespace korva {

namespace {

std::string txt(std::string_view s) { return std::string(s); }

// Three-dimensional pile-top record: 1P,G12.5 values, read back as 14-column
// fields that take in the two blanks before each value.
std::string scratchCell(double v) { return fG(v, 12, 5, 1); }

// A label line after an empty line, and its value line: 3 blanks and n
// cells of 13 columns.
void labelAndValues(const std::string& labels, const double* v, int n) {
  const int iu = IUOUT;
  writeLine(iu, "");
  writeLine(iu, labels);
  WRBLNK(iu, 3);
  for (int k = 0; k < n; ++k) WRREAL(iu, 13, 4, v[k]);
  WREOL(iu);
}

// The label lines of the pile-top tables (each coordinate system's
// displacements and forces, and the stress), built from the unit names; a
// thread keeps them for as long as the unit names stay the same.
struct TopLabels {
  std::array<std::string, 7> units;  // the unit names they were built from
  std::array<std::string, 4> lines;  // displacements, forces: global, then local
  std::string stress;
};

PerThread<TopLabels> gTopLabels;

const TopLabels& topLabels() {
  TopLabels& t = gTopLabels.mine();
  const std::array<std::string_view, 7> units = {ULEN2.view(), UFOR3.view(),  URAD.view(),
                                                 UDASH.view(), USLASH.view(), UPOW.view(),
                                                 UTWO.view()};
  bool same = true;
  for (std::size_t k = 0; k < units.size(); ++k) same = same && t.units[k] == units[k];
  if (same && !t.stress.empty()) return t;
  for (std::size_t k = 0; k < units.size(); ++k) t.units[k] = std::string(units[k]);
  const std::string L2 = txt(ULEN2.view()), F3 = txt(UFOR3.view()), R3 = txt(URAD.view());
  const std::string moment = F3 + txt(UDASH.view()) + L2;
  for (int local = 0; local < 2; ++local) {
    const std::string x = local ? "x" : "X", y = local ? "y" : "Y", z = local ? "z" : "Z";
    t.lines[static_cast<std::size_t>(2 * local)] =
        fX(5) + " DISP. " + x + "," + L2 + fX(3) + "DISP. " + y + "," + L2 + fX(3) + "DISP. " + z +
        "," + L2 + fX(3) + "ROT. " + x + "," + R3 + fX(3) + "ROT. " + y + "," + R3 + fX(3) +
        "ROT. " + z + "," + R3;
    t.lines[static_cast<std::size_t>(2 * local + 1)] =
        fX(5) +
        (local ? "  AXIAL," + F3 + fX(3) + "LAT. y," + F3 + fX(3) + "LAT. z,"
               : " FOR. X," + F3 + fX(3) + "FOR. Y," + F3 + fX(3) + "FOR. Z,") +
        F3 + fX(2) + "MOM " + x + "," + moment + fX(1) + "MOM " + y + "," + moment + fX(1) +
        "MOM " + z + "," + moment;
  }
  t.stress = fX(5) + "STR," + F3 + txt(USLASH.view()) + L2 + txt(UPOW.view()) + txt(UTWO.view());
  return t;
}

// Each coordinate system: displacements and rotations, forces and moments,
// and the head stress on lines of their own; the stress is the same under
// both systems.
void topTables(const PileHandOver& h) {
  const TopLabels& labels = topLabels();
  const double t = h.stress();
  for (int local = 0; local < 2; ++local) {
    const double* v = local ? h.L : h.G;
    axesTitle(IUOUT, local ? "THE PILE COORDINATE SYSTEM (LOCAL AXES)"
                           : "THE GLOBAL STRUCTURAL COORDINATE SYSTEM");
    labelAndValues(labels.lines[static_cast<std::size_t>(2 * local)], v, 6);
    labelAndValues(labels.lines[static_cast<std::size_t>(2 * local + 1)], v + 6, 6);
    labelAndValues(labels.stress, &t, 1);
  }
}

// Table L of a three-dimensional envelope: the same headings on the output
// results file (rows of 8 blanks and cells of 18 columns, 5 digits) and on
// the output summary file (5 blanks, 19 columns, 4 digits).
void tableL(int iu, const double* load, const double* disp) {
  const std::string L2 = txt(ULEN2.view()), F3 = txt(UFOR3.view()), F4 = txt(UFOR4.view());
  const std::string R3 = txt(URAD.view()), moment = L2 + txt(UDASH.view()) + F3;
  const auto row = [&](const double* v) {
    WRBLNK(iu, iu == IUSUM ? 5 : 8);
    for (int k = 0; k < 3; ++k) WRREAL(iu, iu == IUSUM ? 19 : 18, iu == IUSUM ? 4 : 5, v[k]);
    WREOL(iu);
  };
  capTableTitle(iu);
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(
      iu, fX(11) + "VERT. LOAD," + F4 + fX(4) + "HOR. LOAD Y," + F4 + fX(3) + "HOR. LOAD Z," + F4);
  row(load);
  writeLine(iu, "");
  writeLine(iu, fX(10) + "MOMENT X ," + moment + fX(4) + "MOMENT Y," + moment + fX(4) +
                    "MOMENT Z," + moment);
  row(load + 3);
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, fX(5) + "* DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *");
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, fX(10) + "  VERTICAL ," + L2 + fX(6) + "HORIZONTAL Y," + L2 + fX(5) +
                    "HORIZONTAL Z," + L2);
  row(disp);
  writeLine(iu, "");
  writeLine(iu, fX(10) + "ANGLE ROT. X," + R3 + fX(4) + "ANGLE ROT. Y," + R3 + fX(4) +
                    "ANGLE ROT. Z," + R3);
  row(disp + 3);
}

const ResultLayout kSpace = {6, tableL, scratchCell, topTables, ExtremeForm::Space};

}  // namespace

void ENVEWR(int KIND, int ENV) { writeResultSet(KIND, ENV, kSpace); }

}  // namespace korva
