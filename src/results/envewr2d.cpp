/*
 * Writes a plane result set's cap and pile-top tables and the scratch-file value format, bundled
 * in kPlane with the plane extreme form for writeResultSet. Each pile's G and L arrays hold three
 * displacements, then three forces; h.stress() gives the head stress, printed under both
 * coordinate systems.
 */
#include "results/envewr2d.h"

#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/writers.h"
#include "model/labels.h"
#include "results/extwr.h"
#include "results/resultset.h"

namespace korva {

namespace {

std::string txt(std::string_view s) { return std::string(s); }

// Plane pile-top record: E11.4 values.
std::string scratchCell(double v) { return fE(v, 11, 4); }

// One value line: 6 blanks, three displacement cells and three force cells of 12 columns and 4
// digits, then 4 blanks and the stress cell.
void topValues(const double* u, const double* f, double t) {
  const int iu = IUOUT;
  WRBLNK(iu, 6);
  for (int k = 0; k < 3; ++k) WRREAL(iu, 12, 4, u[k]);
  for (int k = 0; k < 3; ++k) WRREAL(iu, 12, 4, f[k]);
  WRBLNK(iu, 4);
  WRREAL(iu, 12, 4, t);
  WREOL(iu);
}

void topTables(const PileHandOver& h) {
  const int iu = IUOUT;
  const std::string L2 = txt(ULEN2.view()), F3 = txt(UFOR3.view());
  const std::string bm = "BM," + F3 + txt(UDASH.view()) + L2;
  const std::string stress =
      "STRESS," + F3 + txt(USLASH.view()) + L2 + txt(UPOW.view()) + txt(UTWO.view());
  // Each coordinate system: its title, one label line and one value line
  // with the stress at its end.
  const auto axes = [&](std::string_view title, const std::string& labels, const double* v) {
    axesTitle(iu, title);
    writeLine(iu, fX(8) + labels + bm + fX(3) + stress);
    writeLine(iu, "");
    // v + 3 starts the forces, since each array holds the three displacements first.
    topValues(v, v + 3, h.stress());
  };
  // The global labels name X and Y components; the local ones below name the axial and lateral
  // forces instead.
  axes("THE GLOBAL STRUCTURAL COORDINATE SYSTEM",
       "DISP.X," + L2 + fX(3) + "DISP.Y," + L2 + fX(5) + "SLOPE" + fX(5) + "FOR.X," + F3 + fX(3) +
           "FOR.Y," + F3 + fX(3),
       h.G);
  axes("THE PILE COORDINATE SYSTEM (LOCAL AXES)",
       "DISP.x," + L2 + fX(3) + "DISP.y," + L2 + fX(5) + "SLOPE" + fX(5) + "AXIAL," + F3 + fX(4) +
           "LAT," + F3 + fX(4),
       h.L);
}

// 8 blanks and three cells of 18 columns, 5 digits; unlike the three-dimensional table, the output
// summary file gets the same layout.
void capRow(int iu, const double* v) {
  WRBLNK(iu, 8);
  for (int k = 0; k < 3; ++k) WRREAL(iu, 18, 5, v[k]);
  WREOL(iu);
}

// Table L of a plane envelope: the same rows on the output results file and
// on the output summary file.
void tableL(int iu, const double* load, const double* disp) {
  const std::string L2 = txt(ULEN2.view());
  capTableTitle(iu);
  writeLine(iu, "");
  writeLine(iu, fX(13) + "VERT. LOAD," + txt(UFOR4.view()) + fX(4) + "HORI. LOAD," +
                    txt(UFOR4.view()) + fX(4) + "MOMENT," + L2 + txt(UDASH.view()) +
                    txt(UFOR3.view()));
  capRow(iu, load);
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, fX(5) + "* DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *");
  writeLine(iu, "");
  writeLine(iu, fX(16) + "VERTICAL," + L2 + fX(6) + "HORIZONTAL," + L2 + fX(4) + "ROTATION," +
                    txt(URAD.view()));
  capRow(iu, disp);
}

const ResultLayout kPlane = {3, tableL, scratchCell, topTables, ExtremeForm::Plane};

}  // namespace

// KIND and ENV pass through unchanged; only the plane layout sets this apart from ENVEWR.
void ENVEWR2D(int KIND, int ENV) { writeResultSet(KIND, ENV, kPlane); }

}  // namespace korva
