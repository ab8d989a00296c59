/*
 * Writes what the cap solutions leave for later stages: the flexibility records of the stiffness
 * estimation on the two work files, the plane cap values folded into the envelope stores, and the
 * tables of the prescribed point. Every work-file record goes through responseRecord, so solved
 * and failed levels share one layout and the level number NREC. PTXFER carries the cap solution to
 * the point and PTFLAGS marks what was given there; pointTables prints what both produce.
 */
#include "cap/capwork.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/writers.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/estimation.h"
#include "model/f32.h"
#include "model/labels.h"
#include "model/run.h"
#include "model/working.h"

namespace korva {

namespace {

std::string label(std::string_view s) { return std::string(s); }

}  // namespace

void responseRecord(int iu, int nrec, const double* v, int n) {
  // Five blanks, the record number in five columns, then two blanks; each value takes 18 columns
  // with three blanks between values, and values past the seventh are dropped.
  std::string line = fX(5) + fI(nrec, 5) + fX(2);
  for (int k = 0; k < n && k < 7; ++k) {
    if (k > 0) line += fX(3);
    line += fG(v[k], 18, 8, 1);
  }
  writeLine(iu, line);
}

void CAPENV2D(const Vec3& FC, const Vec3& UC) {
  for (int k = 1; k <= 3; ++k) {
    foldEnvelope(ENVMIN.ENVCAPL(k), ENVMAX.ENVCAPL(k), FC[k - 1], NENVCAS);
    foldEnvelope(ENVMIN.ENVCAPD(k), ENVMAX.ENVCAPD(k), UC[k - 1], NENVCAS);
  }
}

void flexibilityRecords(int ndof, double P, const double* U) {
  // The count is held to 1..6 so the seven-slot record holds the load and every displacement.
  const int n = ndof < 1 ? 1 : (ndof > 6 ? 6 : ndof);
  double v[7] = {P};
  std::copy(U, U + n, v + 1);
  responseRecord(IUSTF2, NREC, v, n + 1);
  // Displacements per unit load: a column of the flexibility matrix; without
  // a load the plain displacements.
  const bool unloaded = std::fabs(P) < EPS14F;
  // Example: P = 200 and U(1) = 0.5 give 0.0025, the displacement per unit load.
  for (int k = 0; k < n; ++k) v[k] = unloaded ? U[k] : U[k] / P;
  responseRecord(IUSTF2, NREC, v, n);
  responseRecord(IUSTF1, NREC, v, n);
}

void flexibilityFailure(int ndof) {
  const int n = ndof < 1 ? 1 : (ndof > 6 ? 6 : ndof);
  const double zeros[7] = {};
  responseRecord(IUSTF2, -NREC, zeros, n + 1);
  responseRecord(IUSTF2, -NREC, zeros, n);
  double unit[6] = {};
  // An IDOF outside 1..n leaves this record all zeros.
  if (IDOF >= 1 && IDOF <= n) unit[IDOF - 1] = 1.0;
  responseRecord(IUSTF1, NREC, unit, n);
}

void PTXFER(const Vec3& U, Vec3& FO, const double XYZ[2], Vec3& UP, Vec3& FP, const Vec3& FPTT,
            const int KODE[3], int& IPT) {
  const double X = XYZ[0], Y = XYZ[1];
  // Returns before writing anything, so UP, FP and FO stay as they came in.
  if (X == 0.0 && Y == 0.0) {
    IPT = 0;
    return;
  }
  IPT = 1;
  // Rigid-body carry of the cap motion: with X = 2, Y = 0 and U = (0.01, 0.02, 0.001) the point
  // moves by (0.01, 0.022, 0.001).
  UP = {U[0] - Y * U[2], U[1] + X * U[2], U[2]};
  // The moment at the point is that of the pile forces: the given forces
  // that replace them in the origin table balance them only to the cap
  // tolerance.
  const double fo1 = FO[0], fo2 = FO[1];
  for (int k = 0; k < 2; ++k) {
    if (KODE[k] == 1) {
      FP[k] = FPTT[k];
      FO[k] = FPTT[k];
    } else {
      FP[k] = FO[k];
    }
  }
  // A given moment (KODE(3) = 1) is taken as it is and leaves FO(3) unchanged; otherwise the
  // origin moment is shifted by the arms of the original forces.
  FP[2] = KODE[2] == 1 ? FPTT[2] : FO[2] - X * fo2 + Y * fo1;
}

void PTFLAGS(const int KODE[3], char CL[3], char CD[3]) {
  for (int k = 0; k < 3; ++k) {
    CL[k] = KODE[k] != 0 ? '*' : ' ';
    CD[k] = KODE[k] != 0 ? ' ' : '*';
  }
}

void pointTables(int iu, const double XYZ[2], const Vec3& FP, const Vec3& UP, const char CL[3],
                 const char CD[3]) {
  const std::string f4 = label(UFOR4.view()), f3 = label(UFOR3.view());
  const std::string l2 = label(ULEN2.view()), dash = label(UDASH.view());
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, "     * POINT OF DEFINITION DISPLACEMENT/LOADS *");
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, fX(10) + "  COORD. X ," + label(UDEP2.view()) + fX(6) + "   COORD. Y ," +
                    label(UDEP2.view()));
  WRBLNK(iu, 5);
  // Only the coordinates pass through CVFT; the loads and displacements are written as they are.
  WRREAL(iu, 19, 5, CVFT(XYZ[0]));
  WRREAL(iu, 19, 5, CVFT(XYZ[1]));
  WREOL(iu);
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, "     * CONCENTRATED LOAD AT SPECIFIED POINT *");
  writeLine(iu, "");
  writeLine(iu, fX(13) + "VERT. LOAD," + f4 + CL[0] + fX(3) + "HORI. LOAD," + f4 + CL[1] + fX(3) +
                    "MOMENT," + l2 + dash + f3 + CL[2]);
  WRBLNK(iu, 10);
  for (int k = 0; k < 3; ++k) WRREAL(iu, 18, 5, FP[k]);
  WREOL(iu);
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT SPECIFIED POINT *");
  writeLine(iu, "");
  writeLine(iu, fX(16) + "VERTICAL," + l2 + CD[0] + fX(5) + "HORIZONTAL," + l2 + CD[1] + fX(4) +
                    "ROTATION," + label(URAD.view()) + CD[2]);
  WRBLNK(iu, 10);
  for (int k = 0; k < 3; ++k) WRREAL(iu, 18, 5, UP[k]);
  WREOL(iu);
}

}  // namespace korva
