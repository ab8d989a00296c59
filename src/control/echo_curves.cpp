#include "control/echo_curves.h"

#include <algorithm>
#include <string>

#include "axial/lscurv.h"
#include "axial/trcurv.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/status.h"
#include "io/writers.h"
#include "model/curves.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/run.h"
#include "model/soil.h"
#include "model/working.h"

namespace korva {

namespace {

std::string lbl(std::string_view s) { return std::string(s); }

// A count clipped to the room of its table.
int clip(int n, int hi) { return std::max(0, std::min(n, hi)); }

// "/", 8X, "CURVE", I3, 10X, "NUM OF POINTS", I3, "/": a curve's title line
// between blank lines.
void curveTitle(int n, int npt) {
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(8) + "CURVE" + fI(n, 3) + fX(10) + "NUM OF POINTS" + fI(npt, 3));
  writeLine(IUECHO, "");
}

// One point row of a two-column curve table on the output echo file.
void pairRow(double a, double b) {
  WRBLNK(IUECHO, 10);
  WRREAL(IUECHO, 12, 5, a);
  WRBLNK(IUECHO, 9);
  WRREAL(IUECHO, 12, 5, b);
  WREOL(IUECHO);
}

void axialHeading() {
  writeLine(IUECHO, fX(7) + "DISPLACEMENT," + lbl(ULEN3.view()) + fX(7) + "AXIAL LOAD," +
                        lbl(UFOR3.view()));
}

void torqueHeading() {
  writeLine(IUECHO, fX(9) + "ROT. ANGLE," + "Rad." + fX(5) + "TORS.MOMEN," + lbl(UFOR3.view()) +
                        lbl(UDASH.view()) + lbl(ULEN2.view()));
}

// One generated curve on the plot output file: the running number, the
// property and the count, then (load or moment, movement or rotation).
void plotCurve(int run, int p, int npt, const Tab2<double>& mov, const Tab2<double>& force) {
  writeLine(IUPLOT, fX(5) + fI(run, 5) + fI(p, 5) + fI(npt, 5));
  for (int k = 1; k <= npt; ++k) {
    WRBLNK(IUPLOT, 10);
    WRINT(IUPLOT, 5, k);
    WRBLNK(IUPLOT, 11);
    WRREAL(IUPLOT, 15, 8, force(p, k));
    WRBLNK(IUPLOT, 9);
    WRREAL(IUPLOT, 15, 8, mov(p, k));
    WREOL(IUPLOT);
  }
}

using BranchFn = void (*)(int, int, int, int&, int&, BranchPts&, BranchPts&);

// Generated curves of one kind (axial or torsional) for every pile whose
// curve number is 0: the number becomes minus the pile's property, each such
// property gets its curve from the two branches of BUILD (the first negated
// and reversed, the origin, the second) in MOV/FORCE and its count in NPT.
// Returns the number of curves; ISTAT set by a branch ends the work.
int generateCurves(Tab1<int>& curveNo, Tab1<int>& mark, Tab1<int>& npt, Tab2<double>& mov,
                   Tab2<double>& force, BranchFn build, bool flushRuntime, int& ISTAT) {
  const int nprop = clip(NPPROP, MXPPROP);
  for (int p = 1; p <= nprop; ++p) mark(p) = 0;
  for (int ip = 1; ip <= NPILES; ++ip) {
    if (curveNo(ip) != 0) continue;
    const int p = IPROP(ip);
    if (p < 1 || p > nprop) continue;
    curveNo(ip) = -p;
    mark(p) = 1;
  }
  int count = 0;
  for (int p = 1; p <= nprop; ++p) {
    if (mark(p) != 1) continue;
    ++count;
    int ig = 1;
    while (ig < NPILES && curveNo(ig) != -p) ++ig;
    BranchPts a1{}, b1{}, a2{}, b2{};
    int n1 = 0, n2 = 0;
    if (build == &LSCURV) {
      LSTOPM(p, 10) = 0.0;
      LSTIPM(p, 10) = 0.0;
    }
    if (flushRuntime) flushChannel(IURUN);
    // A look-up below the soil profile notes its depth; the curve is built
    // at the head of pile ig, which the end of the run names with it.
    build(p, 1, ig, ISTAT, n1, a1, b1);
    if (ISTAT != 0) {
      nameStatusPile(ig);
      return count;
    }
    if (flushRuntime) flushChannel(IURUN);
    build(p, 2, ig, ISTAT, n2, a2, b2);
    if (ISTAT != 0) {
      nameStatusPile(ig);
      return count;
    }
    const int n = std::min(n1, n2);
    for (int j = 1; j <= n; ++j) {
      mov(p, j) = -b1[n + 1 - j];
      force(p, j) = -a1[n + 1 - j];
      mov(p, n + 1 + j) = b2[j];
      force(p, n + 1 + j) = a2[j];
    }
    mov(p, n + 1) = 0.0;
    force(p, n + 1) = 0.0;
    npt(p) = 2 * n + 1;
  }
  return count;
}

bool anyZero(const Tab1<int>& curveNo) {
  for (int ip = 1; ip <= NPILES; ++ip)
    if (curveNo(ip) == 0) return true;
  return false;
}

void echoPrintRequests() {
  writeLine(IUECHO, "");
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(5) + "* DATA TO PRINT GENERATED P-Y CURVES *");
  if (NPYPRT <= 0) return;
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(5) + " NUMBER OF CURVES TO PRINT : " + fI(NPYPRT, 5));
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(5) + "  CURVE NUMBER  " + "   PILE GROUP   " + "      DEPTH (" +
                        lbl(UDEP2.view()) + ")   ");
  const int n = clip(NPYPRT, PRGROUP.hi(1));
  for (int r = 1; r <= n; ++r) {
    WRBLNK(IUECHO, 5);
    WRINT(IUECHO, 8, r);
    WRBLNK(IUECHO, 8);
    WRINT(IUECHO, 8, PRGROUP(r));
    WRBLNK(IUECHO, 10);
    WRREAL(IUECHO, 14, 5, CVFT(PRDEPTH(r)));
    WREOL(IUECHO);
  }
}

void tableG() {
  NPYSET = clip(NPYGIN, MXCVSET);
  for (int k = 1; k <= NPYSET; ++k) {
    NPYCRV(k) = clip(PYGNCV(k), MXPYCRV);
    for (int c = 1; c <= NPYCRV(k); ++c) {
      NPYPT(k, c) = clip(PYGNPT(k, c), MXPYPLN - 1);
      PYY(k, c, 1) = PYGDEP(k, c);
      for (int p = 1; p <= NPYPT(k, c); ++p) {
        PYP(k, c, 1 + p) = PYGP(k, c, p);
        PYY(k, c, 1 + p) = PYGY(k, c, p);
      }
    }
  }
  if (NPYSET <= 0) return;
  for (int i = 0; i < 3; ++i) writeLine(IUECHO, "");
  writeLine(IUECHO, fX(5) + "* TABLE G *   INPUT P-Y CURVES");
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(7) + "NUM OF SETS :" + fI(NPYSET, 3));
  for (int k = 1; k <= NPYSET; ++k) {
    writeLine(IUECHO, "");
    writeLine(IUECHO, "");
    writeLine(IUECHO, fX(7) + "SET" + fI(k, 3) + fX(10) + "NUM OF CURVES" + fI(NPYCRV(k), 3));
    writeLine(IUECHO, "");
    for (int c = 1; c <= NPYCRV(k); ++c) {
      writeLine(IUECHO, "");
      putText(IUECHO, fX(8) + "CURVE");
      WRINT(IUECHO, 8, c);
      WRBLNK(IUECHO, 6);
      putText(IUECHO, "DISTANCE FROM ORIGIN (X-COORD.)");
      WRBLNK(IUECHO, 3);
      WRREAL(IUECHO, 10, 5, CVFT(PYY(k, c, 1)));
      putText(IUECHO, UDEP3.view());
      WREOL(IUECHO);
      writeLine(IUECHO, " ");
      writeLine(IUECHO, fX(12) + "POINT" + fX(13) + "P" + lbl(UFOR4.view()) + fX(17) + "Y" +
                            lbl(ULEN3.view()));
      for (int p = 1; p <= NPYPT(k, c); ++p) {
        WRBLNK(IUECHO, 10);
        WRINT(IUECHO, 5, p);
        WRBLNK(IUECHO, 11);
        WRREAL(IUECHO, 12, 5, PYP(k, c, 1 + p));
        WRBLNK(IUECHO, 9);
        WRREAL(IUECHO, 12, 5, PYY(k, c, 1 + p));
        WREOL(IUECHO);
      }
    }
  }
}

void tableJ() {
  for (int i = 0; i < 3; ++i) writeLine(IUECHO, "");
  writeLine(IUECHO, fX(5) + "* TABLE J *   MOMENT CURVATURE SETS    ");
  NMPSET = clip(NMPJIN, MXCVSET);
  for (int s = 1; s <= NMPSET; ++s) {
    NMPLEV(s) = clip(MPJNCV(s), MXMPLEV);
    for (int c = 1; c <= NMPLEV(s); ++c) {
      MPAXL(s, c) = MPJAXL(s, c);
      MPNPT(s, c) = clip(MPJNPT(s, c), MPJMOM.hi(3));
      for (int p = 1; p <= MPNPT(s, c); ++p) {
        MPMOM(s, c, p) = MPJMOM(s, c, p);
        MPCURV(s, c, p) = MPJCURV(s, c, p);
      }
    }
  }
  if (NMPSET <= 0) return;
  writeLine(IUECHO, "");
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(5) + "  USER DEFINED MOMENT CURVATURE");
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(7) + "NUM OF SETS :" + fI(NMPSET, 3));
  const std::string f4 = lbl(UFOR4.view()), l2 = lbl(ULEN2.view());
  for (int s = 1; s <= NMPSET; ++s) {
    writeLine(IUECHO, "");
    writeLine(IUECHO, "");
    writeLine(IUECHO, fX(7) + "CURVE SET" + fI(s, 3) + fX(10) + "NUM OF CURVES" + fI(NMPLEV(s), 3));
    writeLine(IUECHO, "");
    for (int c = 1; c <= NMPLEV(s); ++c) {
      writeLine(IUECHO, "");
      writeLine(IUECHO, fX(8) + "CURVE" + fI(c, 3) + fX(6) + "        AXIAL LOAD " + fX(3) +
                            fF(MPAXL(s, c), 10, 3) + f4);
      writeLine(IUECHO, "");
      writeLine(IUECHO, fX(12) + "POINT" + fX(9) + "MOMENT" + fX(13) + "CURVATURE");
      writeLine(IUECHO, fX(12) + "     " + fX(8) + f4 + "-" + l2 + fX(13) + "RADIAN/" + l2);
      for (int p = 1; p <= MPNPT(s, c); ++p) {
        WRBLNK(IUECHO, 10);
        WRINT(IUECHO, 5, p);
        WRBLNK(IUECHO, 11);
        WRREAL(IUECHO, 12, 5, MPMOM(s, c, p));
        WRBLNK(IUECHO, 9);
        WRREAL(IUECHO, 12, 5, MPCURV(s, c, p));
        WREOL(IUECHO);
      }
    }
  }
}

}  // namespace

void ECHOCURV(int& ISTAT) {
  if (KPYGEN == 1) echoPrintRequests();
  if (KPYIN == 1) tableG();

  // TABLE H: user curves, then the generated curve of every pile property
  // that a pile without a user curve needs.
  for (int i = 0; i < 3; ++i) writeLine(IUECHO, "");
  writeLine(IUECHO, fX(5) + "* TABLE H *   AXIAL LOAD VS DISPLACEMENT ");
  if (KTABH == 1) {
    NAXU = clip(NAXHIN, MXCVSET);
    for (int n = 1; n <= NAXU; ++n) {
      NAXUPT(n) = clip(AXHNPT(n), MXCVPT);
      for (int p = 1; p <= NAXUPT(n); ++p) {
        AXUD(n, p) = AXHDISP(n, p);
        AXUL(n, p) = AXHLOAD(n, p);
      }
    }
    if (NAXU > 0) {
      writeLine(IUECHO, "");
      writeLine(IUECHO, fX(5) + "USER DEFINED" + " AXIAL LOAD-DISPLACEMENT CURVES");
      writeLine(IUECHO, "");
      writeLine(IUECHO, fX(7) + "NUM OF CURVES" + fI(NAXU, 3));
      for (int n = 1; n <= NAXU; ++n) {
        curveTitle(n, NAXUPT(n));
        axialHeading();
        for (int p = 1; p <= NAXUPT(n); ++p) pairRow(AXUD(n, p), AXUL(n, p));
      }
    }
  }
  // Curves are generated from the working soil profile (a copy of the
  // input's layers): without a layer there is nothing to build them from.
  if (NSLAY > 0 && anyZero(ILSCRV)) {
    NAXGEN = clip(NPPROP, MXPPROP);
    NAXPT = NLSCOL;
    const int ncurv = generateCurves(ILSCRV, KAXGEN, NAXGPT, AXGD, AXGL, &LSCURV, false, ISTAT);
    if (ISTAT != 0) return;
    writeLine(IUECHO, "");
    writeLine(IUECHO, fX(5) + "AXIAL LOAD-DISPLACEMENT CURVES" + " GENERATED INTERNALLY ");
    writeLine(IUECHO, "");
    writeLine(IUECHO, fX(7) + "NUM OF CURVES" + fI(ncurv, 3));
    writeLine(IUPLOT, fX(5) + "* AXIAL LOAD-DISPLACEMENT CURVES *");
    writeLine(IUPLOT, fX(5) + fI(ncurv, 5));
    int run = 0;
    for (int p = 1; p <= NAXGEN; ++p) {
      if (KAXGEN(p) != 1) continue;
      curveTitle(p, NAXGPT(p));
      axialHeading();
      for (int k = 1; k <= NAXGPT(p); ++k) pairRow(AXGD(p, k), AXGL(p, k));
      plotCurve(++run, p, NAXGPT(p), AXGD, AXGL);
    }
  }

  // TABLE I: torque-rotation curves, three-dimensional analysis only.
  if (!planeAnalysis()) {
    for (int i = 0; i < 3; ++i) writeLine(IUECHO, "");
    writeLine(IUECHO, fX(5) + "* TABLE I *   TORS. MOM. VS ANGLE ROT. ");
    if (KTABI == 1) {
      NTQU = clip(NTQIIN, MXCVSET);
      for (int n = 1; n <= NTQU; ++n) {
        NTQUPT(n) = clip(TQINPT(n), MXCVPT);
        for (int p = 1; p <= NTQUPT(n); ++p) {
          TQUR(n, p) = TQIROT(n, p);
          TQUT(n, p) = TQITORQ(n, p);
        }
      }
      if (NTQU > 0) {
        // The title record stays open: the next record's leading new line
        // ends it, so no blank line follows it.
        writeLine(IUECHO, "");
        writeLine(IUECHO, fX(5) + "USER DEFINED TORQUE-ROTATION CURVE");
        writeLine(IUECHO, fX(7) + "NUM OF CURVES" + fI(NTQU, 3));
        for (int n = 1; n <= NTQU; ++n) {
          curveTitle(n, NTQUPT(n));
          torqueHeading();
          for (int p = 1; p <= NTQUPT(n); ++p) pairRow(TQUR(n, p), TQUT(n, p));
        }
      }
    }
    if (NSLAY > 0 && anyZero(ITRCRV)) {
      NTQGEN = clip(NPPROP, MXPPROP);
      const int ncurv = generateCurves(ITRCRV, KTQGEN, NTQGPT, TQGR, TQGT, &TRCURV, true, ISTAT);
      if (ISTAT != 0) return;
      writeLine(IUECHO, "");
      writeLine(IUECHO, fX(5) + "TORQUE-ROTATION CURVES" + " GENERATED INTERNALLY ");
      writeLine(IUECHO, "");
      writeLine(IUECHO, fX(7) + "NUM OF CURVES" + fI(ncurv, 3));
      writeLine(IUPLOT, fX(5) + "* TORQUE-ROTATION CURVES *");
      writeLine(IUPLOT, fX(5) + fI(ncurv, 5));
      int run = 0;
      for (int p = 1; p <= NTQGEN; ++p) {
        if (KTQGEN(p) != 1) continue;
        curveTitle(p, NTQGPT(p));
        torqueHeading();
        for (int k = 1; k <= NTQGPT(p); ++k) pairRow(TQGR(p, k), TQGT(p, k));
        plotCurve(++run, p, NTQGPT(p), TQGR, TQGT);
      }
    }
  }

  if (KMPHI == 1) tableJ();
}

}  // namespace korva
