#include "stiffness/captstf.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/pileloop.h"
#include "io/writers.h"
#include "model/algebra.h"
#include "model/estimation.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/run.h"
#include "model/sizes.h"
#include "model/table.h"
#include "model/working.h"
#include "pile/fvec2d.h"
#include "pile/ptrans.h"
#include "stiffness/hdstif.h"

namespace korva {

namespace {

// The controlled components of a target estimation, by code 1..6.
const char* targetLabel(int c, bool plane) {
  static const char* const labels[6] = {"  DISPLACEMENT X,", "  DISPLACEMENT Y,",
                                        "  DISPLACEMENT Z,", "      ROTATION X,",
                                        "      ROTATION Y,", "      ROTATION Z,"};
  if (plane && c == 3) return labels[5];
  return labels[c - 1];
}

// One row of cap values on the results data file: 7 blanks, then each
// component in 18 columns with 8 digits and 5 blanks.
void capDataRow(const double* v, int n) {
  WRBLNK(IUPTAB, 7);
  for (int k = 0; k < n; ++k) {
    WRREAL(IUPTAB, 18, 8, v[k]);
    WRBLNK(IUPTAB, 5);
  }
  WREOL(IUPTAB);
}

// One row of cap values on channel iu after its 7-character label.
void capRow(int iu, const char* label, const double* v, int n) {
  putText(iu, std::string("  ") + label);
  for (int k = 0; k < n; ++k) WRREAL(iu, 15, 5, v[k]);
  WREOL(iu);
}

// Contribution of each pile to the stiffness at the cap origin, a 6 x 6
// matrix by columns per pile (one block of 36 values per pile slot of the
// run), kept so that the sum runs in pile order after the parallel loop.
Tab2<double> CONTRIB({36}, PILES);

// Plane pile IP: NOPILE B KP B^T in the leading 3 x 3 block.
void planeContribution(int IP, int KAXIAL, int& ISTAT, double* C) {
  double KP[9], B[9], A[9], W[9], BKA[9];
  HDSTIF2D(IP, KAXIAL, ISTAT, KP);
  PTRANS2D(IP, B, A);
  MMUL3(W, B, KP, 3);
  MMUL3(BKA, W, A, 3);
  std::fill(C, C + 36, 0.0);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) C[ixcol(i, j, 6)] = NOPILE(IP) * BKA[ixcol(i, j, 3)];
}

// 3-D pile IP: the head matrix turned to global axes and carried to the cap
// origin, TT R KP RT T, formed as ((R KP) RT), then TT (that), then (that) T.
void spaceContribution(int IP, int KAXIAL, int& ISTAT, double* C) {
  Mat6 TT, T, R, RT, KP, W1, W2;
  HDSTIF(IP, KAXIAL, ISTAT, KP.data());
  PTRANS(IP, TT, T, R, RT);
  MMUL6(W1.data(), R.data(), KP.data(), 6);
  MMUL6(W2.data(), W1.data(), RT.data(), 6);
  MMUL6(W1.data(), TT.data(), W2.data(), 6);
  MMUL6(C, W1.data(), T.data(), 6);
}

void matrixReports(const double K[36], int n) {
  writeLine(IUSLOG, "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
  for (int i = 1; i <= n; ++i) {
    WRBLNK(IUSLOG, 5);
    for (int j = 1; j <= n; ++j) WRREAL(IUSLOG, 19, 5, K[ixcol(i, j, 6)]);
    WREOL(IUSLOG);
  }
}

void matrixTables(const double K[36], int n) {
  writeLine(IUOUT, "");
  writeLine(IUOUT, fX(10) + "* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *");
  writeLine(IUSUM, "");
  writeLine(IUSUM, fX(10) + "* EQV. STIFFNESS MATRIX AT ORIGIN *");
  std::string h = fX(2) + "  DOF";
  for (int j = 1; j <= n; ++j) h += fI(j, 11) + (j < n ? fX(4) : "");
  writeLine(IUOUT, h);
  writeLine(IUSUM, h);
  for (int i = 1; i <= n; ++i)
    for (int iu : {IUOUT, IUSUM}) {
      WRBLNK(iu, 2);
      WRINT(iu, 5, i);
      for (int j = 1; j <= n; ++j) WRREAL(iu, 15, 5, K[ixcol(i, j, 6)]);
      WREOL(iu);
    }
  // Results data file: the diagonal, then the rows.
  putText(IUPTAB, fX(12));
  WRBLNK(IUPTAB, 2);
  for (int j = 1; j <= n; ++j) {
    WRREAL(IUPTAB, 18, 8, K[ixcol(j, j, 6)]);
    WRBLNK(IUPTAB, 4);
  }
  WREOL(IUPTAB);
  for (int i = 1; i <= n; ++i) {
    putText(IUPTAB, fX(5) + fI(i, 5) + fX(2));
    WRBLNK(IUPTAB, 2);
    for (int j = 1; j <= n; ++j) {
      WRREAL(IUPTAB, 18, 8, K[ixcol(i, j, 6)]);
      WRBLNK(IUPTAB, 4);
    }
    WREOL(IUPTAB);
  }
}

}  // namespace

void STFTGT(int IU, int NLEVS, int ITYPE, double SCOMP, double STARG, const Tab1<double>& VAL) {
  if (NLEVS < 0 || NLEVS + 2 > VAL.hi(1)) return;
  if (VAL(NLEVS + 1) == 0.0) return;
  const bool plane = ITYPE == 2;
  const double cv = VAL(NLEVS + 2);
  const int c = std::fabs(cv) < 100.0 ? static_cast<int>(cv) : 0;
  const bool known = c >= 1 && c <= 6;
  // Translations carry the length label; a plane component 3 is the rotation.
  const bool length = c == 1 || c == 2 || (c == 3 && !plane);
  std::string unit = " ";
  unit += ULEN2.view();
  if (known) {
    putText(IU, fX(5) + targetLabel(c, plane) + "  TARGET =");
    WRREAL(IU, 13, 5, STARG);
    if (length) putText(IU, unit);
  }
  putText(IU, " , COMPUTED =");
  WRREAL(IU, 13, 5, SCOMP);
  if (length) putText(IU, unit);
  WREOL(IU);
}

void STFPNT(int NLEVS, int ITYPE, int NPT, double FACT, double SCOMP, double STARG,
            const Tab1<double>& VAL, const double FCAP[6], const double UCAP[6]) {
  const int n = ITYPE == 2 ? 3 : 6;
  const std::string point = "   N:" + fI(NPT, 5) + "  FACTOR :" + fF(FACT, 10, 4);
  writeLine(IUSUM, "");
  writeLine(IUSUM, fX(4) + point);
  writeLine(IUPTAB, fX(4) + "    1" + point);
  STFTGT(IUOUT, NLEVS, ITYPE, SCOMP, STARG, VAL);
  STFTGT(IUSUM, NLEVS, ITYPE, SCOMP, STARG, VAL);
  writeLine(IUPTAB, fX(7) + "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  capDataRow(FCAP, n);
  writeLine(IUPTAB, fX(7) + "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  capDataRow(UCAP, n);
  for (int iu : {IUOUT, IUSUM}) {
    capRow(iu, " LOAD", FCAP, n);
    capRow(iu, " DISP", UCAP, n);
  }
}

void CAPTSTF(int& ISTAT, int KAXIAL, int NLEV, int IPOINT, double FACTOR, const double FCAP[6],
             const double UCAP[6], double K[36]) {
  const bool plane = planeAnalysis();
  const int n = plane ? 3 : 6;
  std::fill(K, K + 36, 0.0);
  writeLine(IUPDMP, fX(5) + "NPILES=" + fI(NPILES, 5));

  // The status word is handed to the piles and comes back unchanged.
  int status = ISTAT;
  PILELOOP(
      std::clamp(NPILES, 0, pileSlots()), status, TPRINT,
      [&](int P, int& ST) {
        if (plane)
          planeContribution(P, KAXIAL, ST, CONTRIB.at(1, P));
        else
          spaceContribution(P, KAXIAL, ST, CONTRIB.at(1, P));
      },
      [&](int P, int) {
        for (int k = 0; k < 36; ++k) K[k] += CONTRIB(k + 1, P);
      });

  matrixReports(K, n);
  STFPNT(NLEV, IANTYP, IPOINT, FACTOR, SEVAL, SETGT, STFVAL, FCAP, UCAP);
  matrixTables(K, n);
}

}  // namespace korva
