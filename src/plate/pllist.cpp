#include "plate/pllist.h"

#include <cstdio>
#include <string>

#include "io/files.h"
#include "io/fmt.h"
#include "plate/pldata.h"

namespace korva {

namespace {

// Columns of a deck line copied after a refused check (80A1).
constexpr int kCardWidth = 80;

void blankLines(int iu, int n) {
  for (int k = 0; k < n; ++k) writeLine(iu, "");
}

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

void wrSolverFault(std::string_view WHAT) {
  writeLine(IUPLST, fX(4) + "FRONTAL SOLVER STOPPED: " + std::string(WHAT));
}

void wrCheck1Diag(int IERR) {
  const std::string text = " *** DIAGNOSIS BY CHECK1, ERROR" + fI(IERR, 3);
  for (int iu : {IUPLOG, IUPLST}) {
    blankLines(iu, 2);
    writeLine(iu, text);
  }
  std::fprintf(stderr, "\n\n%s\n", text.c_str());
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
}

void copyDeckRest() {
  blankLines(IUPLST, 2);
  writeLine(IUPLST, " NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS");
  blankLines(IUPLST, 1);
  std::string line;
  while (readLine(IUPDECK, line)) {
    line.resize(kCardWidth, ' ');
    writeLine(IUPLST, fX(5) + line);
  }
}

void LOCRPT(std::string_view KIND, int N, const Tab2<double>& POS, const Tab1<int>& IEL) {
  for (int p = 1; p <= N; ++p) {
    if (IEL(p) != 0) continue;
    writeLine(IUPLST, " *** WARNING: " + std::string(KIND) + fI(p, 5) +
                          " AT X =" + fF(POS(1, p), 10, 4) + "  Y =" + fF(POS(2, p), 10, 4) +
                          " LIES IN NO ELEMENT OF THE PLATE");
  }
}

}  // namespace korva
