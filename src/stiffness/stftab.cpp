#include "stiffness/stftab.h"

#include <algorithm>
#include <string>

#include "cap/capnum.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/writers.h"
#include "model/algebra.h"
#include "model/estimation.h"
#include "model/run.h"
#include "model/working.h"
#include "stiffness/stfio.h"

namespace korva {

namespace {

// Work matrix of the tables: order 6 at most, by columns with the driver's
// leading dimension.
struct Work {
  double a[MXMATINV * 6] = {};
  int lda = 6;
  double& operator()(int i, int j) { return a[(i - 1) + (j - 1) * lda]; }
};

void levelHeading(int L, double fact) {
  const std::string h = "       N:" + fI(L, 5) + "  FACTOR :" + fF(fact, 10, 4);
  for (int iu : {IUOUT, IUSUM}) {
    writeLine(iu, "");
    writeLine(iu, h);
  }
  writeLine(IUPTAB, h);
}

// The stiffness terms of one level on the results and summary files.
void terms(Work& K, int ndof, bool uncoupled) {
  const bool plane = ndof == 3;
  if (uncoupled) {
    for (int iu : {IUOUT, IUSUM}) {
      std::string h = plane ? fX(5) + "     " + fX(3) : fX(2) + fX(5);
      for (int j = 1; j <= ndof; ++j) {
        std::string kjj = "K";
        kjj += fI(j % 10, 1) + fI(j % 10, 1);
        h += plane ? fX(7) + kjj + (j < ndof ? fX(8) : "") : fX(9) + kjj + (j < ndof ? fX(3) : "");
      }
      writeLine(iu, h);
      if (plane) {
        putText(iu, fX(12));
        WRBLNK(iu, 12);
      } else {
        WRBLNK(iu, 7);
      }
      for (int j = 1; j <= ndof; ++j) {
        WRREAL(iu, plane ? 14 : 15, 5, K(j, j));
        if (plane) WRBLNK(iu, 4);
      }
      WREOL(iu);
    }
    return;
  }
  std::string h = plane ? fX(5) + " DOF " + fX(4) : fX(2) + "  DOF";
  for (int j = 1; j <= ndof; ++j)
    h += plane ? fI(j, 9) + (j < ndof ? fX(9) : "") : fI(j, 11) + (j < ndof ? fX(4) : "");
  writeLine(IUOUT, h);
  writeLine(IUSUM, h);
  for (int i = 1; i <= ndof; ++i)
    for (int iu : {IUOUT, IUSUM}) {
      if (plane) {
        rowStart(iu, i);
        WRBLNK(iu, 2);
      } else {
        WRBLNK(iu, 2);
        WRINT(iu, 5, i);
      }
      for (int j = 1; j <= ndof; ++j) {
        WRREAL(iu, plane ? 14 : 15, 5, K(i, j));
        if (plane) WRBLNK(iu, 4);
      }
      WREOL(iu);
    }
}

// The results data rows of one level, in every form: the diagonal, then the
// full rows.
void dataRows(Work& K, int ndof) {
  putText(IUPTAB, fX(12));
  WRBLNK(IUPTAB, 2);
  for (int j = 1; j <= ndof; ++j) {
    WRREAL(IUPTAB, 18, 8, K(j, j));
    WRBLNK(IUPTAB, 4);
  }
  WREOL(IUPTAB);
  for (int i = 1; i <= ndof; ++i) {
    rowStart(IUPTAB, i);
    WRBLNK(IUPTAB, 2);
    for (int j = 1; j <= ndof; ++j) {
      WRREAL(IUPTAB, 18, 8, K(i, j));
      WRBLNK(IUPTAB, 4);
    }
    WREOL(IUPTAB);
  }
}

// The stiffness of a level from its flexibility F (replaced by K). A
// placeholder column stands for a degree of freedom without a measured
// response: it takes no part in the inversion, and its row and column come
// out as its unit vector, so that the other terms are those of the inverse
// of the measured flexibility alone (the displacements that the loaded
// degrees of freedom gave in the placeholder's direction are no stiffness).
// IERR from the inversion of the measured part.
void invertMeasured(Work& F, int ndof, const bool* placeholder, int& IERR) {
  int measured[6] = {};
  int n = 0;
  for (int J = 1; J <= ndof; ++J)
    if (!placeholder[J - 1]) measured[n++] = J;
  Work R;
  R.lda = F.lda;
  for (int b = 1; b <= n; ++b)
    for (int a = 1; a <= n; ++a) R(a, b) = F(measured[a - 1], measured[b - 1]);
  IERR = 0;
  MATINV(R.a, n, R.lda, IERR);
  for (int j = 1; j <= ndof; ++j)
    for (int i = 1; i <= ndof; ++i) F(i, j) = i == j && placeholder[j - 1] ? 1.0 : 0.0;
  for (int b = 1; b <= n; ++b)
    for (int a = 1; a <= n; ++a) F(measured[a - 1], measured[b - 1]) = R(a, b);
}

void warning(const std::string& a, const std::string& b) {
  for (int iu : {IUSUM, IUOUT}) {
    writeLine(iu, "");
    writeLine(iu, a);
    writeLine(iu, b);
    writeLine(iu, "");
  }
}

}  // namespace

void STFTAB(int MODE, int OPT2, int NLEV, int NDOF, int LDIM, const Tab1<double>& VAL) {
  if (MODE != 1) return;
  estimationTitle(false);
  closeChannel(IUSTF1);

  const int ndof = std::clamp(NDOF, 1, 6);
  const int nlev = std::min(NLEV, MXSTFVAL);
  const bool uncoupled = OPT2 == 1;
  Work F;
  F.lda = std::clamp(LDIM, ndof, MXMATINV);
  for (int L = 1; L <= nlev; ++L) {
    // Every level reads the file from its first record: NLEV records per
    // DOF, DOF after DOF; record L of DOF J is column J of the flexibility.
    openChannel(IUSTF1, FNSTF1.view());
    std::string marked;
    bool placeholder[6] = {};
    bool shortFile = false;
    for (int J = 1; J <= ndof; ++J) {
      double V[6] = {}, rec[6] = {};
      int N = 0;
      for (int r = 1; r <= nlev; ++r) {
        if (!readResponseRecord(IUSTF1, N, rec, ndof)) {
          shortFile = true;
          std::fill(rec, rec + 6, 0.0);
        }
        if (r == L) std::copy(rec, rec + 6, V);
      }
      // A placeholder (no load in J, or no convergence) is recognised by
      // exactly 1.0 in its own position.
      if (V[J - 1] == 1.0) {
        placeholder[J - 1] = true;
        marked += "K";
        marked += fI(J, 1) + fI(J, 1) + ", ";
      }
      for (int i = 1; i <= ndof; ++i) F(i, J) = 0.0;
      if (uncoupled)
        F(J, J) = V[J - 1];
      else
        for (int i = 1; i <= ndof; ++i) F(i, J) = V[i - 1];
    }
    closeChannel(IUSTF1);

    int ierr = 0;
    invertMeasured(F, ndof, placeholder, ierr);
    // A singular flexibility (a level without any displacement in some DOF,
    // or records missing) has no stiffness: zeros, never the half-reduced
    // work matrix.
    if (ierr != 0)
      for (int j = 1; j <= ndof; ++j)
        for (int i = 1; i <= ndof; ++i) F(i, j) = 0.0;

    levelHeading(L, VAL(L));
    terms(F, ndof, uncoupled);
    if (shortFile)
      warning("     WARNING : FLEXIBILITY WORK FILE ENDS BEFORE THE RECORDS OF THIS LEVEL",
              "     OR HOLDS A RECORD THAT IS NOT A NUMBER: ZEROS ARE TAKEN FOR THEM");
    if (ierr != 0)
      warning("     WARNING : FLEXIBILITY MATRIX OF THIS LEVEL IS SINGULAR",
              "     NO STIFFNESS IS ESTIMATED: VALUES OF 0.0 ARE PRINTED");
    if (!marked.empty()) {
      marked.replace(marked.size() - 2, 2, "  ");
      for (int iu : {IUSUM, IUOUT}) {
        writeLine(iu, "");
        writeLine(iu, "     WARNING : STIFFNESS VALUES FOR COMPONENT(S): " + marked);
        writeLine(iu,
                  "     WERE NOT ESTIMATED SINCE THERE WAS NO CONVERGENCE ON PILE CAP OR APPLIED "
                  "FORCE AT CAP IS ZERO");
        writeLine(iu, "     VALUE OF 1.0 IS PRINTED FOR THE STIFFNESS(ES)");
        writeLine(iu, "");
      }
    }
    dataRows(F, ndof);
  }
}

}  // namespace korva
