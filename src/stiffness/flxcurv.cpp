#include "stiffness/flxcurv.h"

#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/writers.h"
#include "model/estimation.h"
#include "model/labels.h"
#include "model/run.h"
#include "stiffness/stfio.h"

namespace korva {

namespace {

std::string lbl(std::string_view s) { return std::string(s); }

// Labels of the headings: force (3 characters), length (2), angle.
struct Units {
  std::string f = lbl(UFOR3.view()), l = lbl(ULEN2.view()), rad = lbl(URAD.view());
  std::string slash = lbl(USLASH.view()), dash = lbl(UDASH.view());
};

// The second line of the 3-D curve heading: the six cap displacements.
std::string capDisplacementLabels(const Units& u) {
  std::string s = fX(5) + "     ";
  for (const char* a : {"X", "Y", "Z"}) s += fX(5) + "DISP " + a + "," + u.l + " ";
  for (const char* a : {"X", "Y", "Z"}) s += fX(5) + "ROT " + a + "," + u.rad + " ";
  s.pop_back();  // the format's closing 1X writes nothing at the end of the record
  return s;
}

void curveHeading(int jdof, bool plane, const Units& u) {
  writeLine(IUOUT, "");
  const std::string moment = u.l + u.dash + u.f;
  if (plane) {
    const std::string load =
        jdof < 3 ? fX(7) + "FORCE," + u.f + fX(5) : fX(5) + "MOMENT," + moment + fX(3);
    writeLine(IUOUT, fX(5) + "    N" + load + "VERT. DISP," + u.l + fX(4) + "HOR. DISP Y," + u.l +
                         fX(4) + "ROTATION Z," + u.rad);
    return;
  }
  // A closing 1X before the end of a record writes nothing.
  writeLine(IUOUT,
            fX(5) + "    N" + (jdof < 4 ? fX(5) + "FORCE," + u.f : fX(2) + "MOMENT," + moment));
  writeLine(IUOUT, capDisplacementLabels(u));
}

// Unit line of the flexibility table: displacement per unit load of the
// loaded DOF, three translations then three rotations (plane: two and one).
std::string flexibilityUnits(int jdof, bool plane, const Units& u) {
  const std::string per =
      u.slash + (((plane && jdof == 3) || (!plane && jdof >= 4)) ? u.l + u.dash + u.f : u.f);
  if (plane) {
    if (jdof < 3)
      return fX(5) + "     " + fX(3) + fX(5) + u.l + per + fX(7) + fX(5) + u.l + per + fX(7) +
             fX(4) + u.rad + per;
    return fX(5) + "       " + fX(3) + fX(2) + u.l + per + fX(9) + u.l + per + fX(9) + u.rad + per;
  }
  std::string s = fX(9);  // 1X, the blank title, 1X
  if (jdof < 4) {
    for (int k = 0; k < 3; ++k) s += fX(7) + u.l + per + fX(2);
    for (int k = 0; k < 3; ++k) s += fX(6) + u.rad + per + (k < 2 ? fX(2) : "");
  } else {
    for (int k = 0; k < 3; ++k) s += fX(5) + u.l + per + " ";
    for (int k = 0; k < 3; ++k) s += fX(5) + u.rad + per;
  }
  return s;
}

// First line of the flexibility heading: the terms S(k, jdof), k = 1..ndof,
// in the 3-D layout (9 blanks before each) or the plane one.
std::string flexibilityTerms(int jdof, int ndof, bool planeLayout) {
  std::string s = fX(5) + "    N" + (planeLayout ? fX(2) : "");
  for (int k = 1; k <= ndof; ++k) {
    s += fX(planeLayout ? 7 : 9) + "S" + fI(k % 10, 1) + fI(jdof % 10, 1);
    if (k < ndof) s += fX(planeLayout ? 5 : 3);
  }
  return s;
}

void noConvergence(int iu, int level) {
  writeLine(iu, fX(5) + fI(level, 5) + fX(5) + "NO CONVERGENCE ON PILE CAP");
}

// Level rows of the flexibility table on channel iu.
void flexibilityRow(int iu, int n, const double* S, int ndof, bool plane) {
  if (n <= 0) {
    noConvergence(iu, -n);
    return;
  }
  if (plane) {
    rowStart(iu, n);
    WRBLNK(iu, 5);
  } else {
    WRBLNK(iu, 5);
    WRINT(iu, 5, n);
  }
  for (int k = 0; k < ndof; ++k) {
    WRREAL(iu, plane ? 14 : 15, 5, S[k]);
    if (plane) WRBLNK(iu, 4);
  }
  WREOL(iu);
}

// One record of the imposed-load work file; a record missing or not holding
// its numbers reads as the level with zeros, warned once per call.
void readLevel(int level, int& N, double* v, int n, bool& warned) {
  if (readResponseRecord(IUSTF2, N, v, n)) return;
  N = level;
  for (int k = 0; k < n; ++k) v[k] = 0.0;
  if (warned) return;
  warned = true;
  for (int iu : {IUOUT, IURUN}) {
    writeLine(iu, "");
    writeLine(iu, "     ** WARNING **  IMPOSED-LOAD WORK FILE ENDS EARLY OR HOLDS A FIELD THAT IS");
    writeLine(iu, "                    NOT A NUMBER: THE MISSING LEVELS ARE PRINTED AS ZERO");
  }
  flushChannel(IURUN);
}

void reopen(int& KOPEN) {
  closeChannel(IUSTF2);
  KOPEN = 0;
  if (openChannel(IUSTF2, FNSTF2.view())) KOPEN = 1;
}

}  // namespace

void FLXCURV(int MODE, int JDOF, int NRECS, int ITYPE, int NDOF, int& KOPEN) {
  if (MODE != EST_FLEX) return;
  const bool plane = ITYPE == 2;
  const int ndof = NDOF < 1 ? 1 : (NDOF > 6 ? 6 : NDOF);
  const int jdof = JDOF < 1 || JDOF > ndof ? 1 : JDOF;
  const Units u;
  bool warned = false;
  // Record 1 of a level: the load P and the cap displacements; record 2
  // the displacements per unit load.
  double rec[7] = {};
  int N = 0;

  reopen(KOPEN);
  curveHeading(jdof, plane, u);
  for (int k = 1; k <= NRECS; ++k) {
    readLevel(k, N, rec, ndof + 1, warned);
    const double P = rec[0];
    const double* U = rec + 1;
    if (N <= 0) {
      noConvergence(IUOUT, -N);
    } else if (plane) {
      rowStart(IUOUT, N);
      WRBLNK(IUOUT, 5);
      WRREAL(IUOUT, 14, 5, P);
      WREOL(IUOUT);
      WRBLNK(IUOUT, 10);
      for (int i = 0; i < ndof; ++i) {
        WRREAL(IUOUT, 14, 5, U[i]);
        WRBLNK(IUOUT, 4);
      }
      WREOL(IUOUT);
    } else {
      WRBLNK(IUOUT, 5);
      WRINT(IUOUT, 5, N);
      WRREAL(IUOUT, 15, 5, P);
      WREOL(IUOUT);
      WRBLNK(IUOUT, 10);
      for (int i = 0; i < ndof; ++i) WRREAL(IUOUT, 15, 5, U[i]);
      WREOL(IUOUT);
    }
    // The results data row of every level, a failed one with its negative
    // number and zeros: P, the loaded DOF's displacement, then all of them.
    rowStart(IUPTAB, N);
    WRBLNK(IUPTAB, 2);
    WRREAL(IUPTAB, 18, 8, P);
    WRBLNK(IUPTAB, 4);
    WRREAL(IUPTAB, 18, 8, U[jdof - 1]);
    WRBLNK(IUPTAB, 4);
    for (int i = 0; i < ndof; ++i) {
      WRREAL(IUPTAB, 18, 8, U[i]);
      WRBLNK(IUPTAB, 4);
    }
    WREOL(IUPTAB);
    readLevel(k, N, rec, ndof, warned);
  }
  closeChannel(IUSTF2);
  KOPEN = 0;

  const std::string units = flexibilityUnits(jdof, plane, u);
  writeLine(IUOUT, "");
  writeLine(IUOUT, flexibilityTerms(jdof, ndof, plane));
  writeLine(IUOUT, units);
  writeLine(IUSUM, "");
  writeLine(IUSUM, flexibilityTerms(jdof, ndof, true));
  writeLine(IUSUM, units);

  reopen(KOPEN);
  for (int k = 1; k <= NRECS; ++k) {
    readLevel(k, N, rec, ndof + 1, warned);
    readLevel(k, N, rec, ndof, warned);
    flexibilityRow(IUOUT, N, rec, ndof, plane);
    flexibilityRow(IUSUM, N, rec, ndof, plane);
  }
  closeChannel(IUSTF2);
  KOPEN = 0;
}

}  // namespace korva
