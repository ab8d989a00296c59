/*
 * Builds one branch of a pile property's axial load-settlement curve. After checking that the pile
 * has a section and a head diameter, it fills one AxialWork with the side t-z curves and the tip
 * q-w curve. It then moves their depths to depths below the head and checks the axial stiffness of
 * every segment. For each of the nine tip movements, marchUp carries load and movement from the
 * tip node up to the head, and the head values become the branch points. Listings go to the
 * load-transfer and distribution files, and the signed branch is stored in LSTOPM and LSTIPM.
 */
#include "axial/lscurv.h"

#include <algorithm>
#include <string>

#include "axial/axtransfer.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/status.h"
#include "model/curves.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/run.h"
#include "model/working.h"

namespace korva {

namespace {

std::string eRow(double v) { return fE(v, 15, 7); }

// One line of the axial distribution, built in a string kept from line to
// line: a pile property's listing is a thousand lines.
void distributionLine(std::string& row, int n, double depth, double load, double movement) {
  // Restarts the reused string with three blanks, then the node number in five columns, the depth
  // in width 10 with 3 decimals, and load and movement in E15.7.
  row.assign(3, ' ');
  row += fI(n, 5);
  appendF(row, depth, 10, 3);
  row.append(2, ' ');
  appendE(row, load, 15, 7);
  row.append(5, ' ');
  appendE(row, movement, 15, 7);
  writeLine(IUTZPL, row);
}

}  // namespace

void LSCURV(int KPROP, int ITYPE, int IG, int& ISTAT, int& N, BranchPts& A, BranchPts& B) {
  const int p = KPROP;
  const int nsect = NSECT(p);
  const int ninc = NINC(p);
  const double pleng = PLENG(p);
  // Internal loads and movements stay positive; sgn puts the pull-out sign only on what is written
  // and stored.
  const double sgn = ITYPE == 1 ? -1.0 : 1.0;
  if (nsect < 1) {
    // No section: the pile has no axial stiffness.
    axialWarning("THE AXIAL STIFFNESS AE OF PILE PROPERTY" + fI(p, 3) + " IS ZERO, LS CURVE");
    ISTAT = ST_ZEROAE;
    return;
  }
  // Written as a negated comparison, so a NaN diameter fails as well as a zero or negative one.
  if (!(PSECT.DIAT(p, 1) > 0.0)) {
    // The diameter scales the side and tip movements: without one the
    // curves have no meaning.
    axialWarning("THE DIAMETER OF PILE PROPERTY" + fI(p, 3) + " IS ZERO, LS CURVE");
    ISTAT = ST_ZERODIA;
    return;
  }

  AxialWork w;
  sideCurves(p, IG, w, ISTAT);
  if (ISTAT != 0) return;
  if (!curvesFinite("LS CURVE", p, w.XDEP, w.CV, w.np, nullptr, nullptr, ISTAT)) return;

  const std::string ulen(ULEN3.view()), ufor(UFOR3.view()), ustr(USTR5.view());
  if (ITYPE == 1) {
    writeLine(IUTZQ, "");
    writeLine(IUTZQ, "");
    writeLine(IUTZQ, fX(5) + "T-Z CURVES, PILE PROPERTY:" + fI(p, 3));
    writeLine(IUTZQ, "");
    writeLine(IUTZQ, fX(10) + "CURVE" + fX(3) + "N. POINTS" + fX(5) + "DEPTH" + fX(11) + "T Value" +
                         fX(9) + "Z Value");
    writeLine(IUTZQ,
              fX(32) + "(" + ulen + ")" + fX(11) + "(" + ustr + ")" + fX(10) + "(" + ulen + ")");
    listSideCurves(w.XDEP, w.CV, w.np, 1.0);
  }

  // The pull-out branch has practically no end bearing.
  const double atip = ITYPE == 1 ? f32(1.0E-4) : PSECT.AREAB(p, nsect);
  // tipCurve fills w.WTIP and w.QTIP; the next check passes a count of 0, so only these tip arrays
  // are checked.
  tipCurve(p, IG, atip, true, w, ISTAT);
  if (ISTAT != 0) return;
  if (!curvesFinite("LS CURVE", p, w.XDEP, w.CV, 0, w.WTIP, w.QTIP, ISTAT)) return;

  if (ITYPE == 2) {
    writeLine(IUTZQ, "");
    writeLine(IUTZQ, fX(5) + "Q-W CURVE, PILE PROPERTY:" + fI(p, 3));
    writeLine(IUTZQ, "");
    writeLine(IUTZQ, fX(9) + "Q Value" + fX(12) + "W Value");
    writeLine(IUTZQ, fX(10) + "(" + ufor + ")" + fX(14) + "(" + ulen + ")");
    for (int i = 1; i <= NTZPT; ++i) writeLine(IUTZQ, fE(w.QTIP[i], 18, 4) + fE(w.WTIP[i], 19, 4));
  }

  // Assumed tip movements: inches, or metres in SI.
  double WT[NLSPTS + 1] = {};
  for (int k = 1; k <= NLSPTS; ++k)
    WT[k] = IUNITS == 2 ? f32(kBranchMovesIn[k - 1]) * f32(0.0254) : f32(kBranchMovesIn[k - 1]);
  // The largest tip movement is at least 5% of the head diameter: a 60 in head gives 3.0 in
  // instead of 2.0 in.
  WT[NLSPTS] = std::max(WT[NLSPTS], f32(0.05) * w.dhead);

  toHeadDepths(IG, w);
  const double h = pleng / ninc;

  // Axial stiffness of every segment; a pile without one cannot settle.
  for (int n = 2; n <= ninc + 1; ++n) {
    // The middle of each segment, as depth below the head: with pleng 100 and ninc 4 (h 25), the
    // checks fall at 87.5, 62.5, 37.5 and 12.5.
    if (!(aeAt(w, pleng - h / 2.0 - (n - 2) * h) > f32(1.0E-6))) {
      axialWarning("THE AXIAL STIFFNESS AE OF PILE PROPERTY" + fI(p, 3) + " IS ZERO, LS CURVE");
      ISTAT = ST_ZEROAE;
      return;
    }
  }

  if (ITYPE == 1) {
    writeLine(IUTZPL, "");
    writeLine(IUTZPL, fX(5) + "T-Z CURVES, PILE PROPERTY:" + fI(p, 5));
    writeLine(IUTZPL, "");
    writeLine(IUTZPL, ldInt(9) + ldInt(1) + ldInt(9) + ldInt(ninc) + ldReal(h));
  }

  double QT[NLSPTS + 1] = {};
  double Q[MXINC + 2] = {}, U[MXINC + 2] = {};
  bool unsettled = false;
  std::string row;
  for (int k = 1; k <= NLSPTS; ++k) {
    // A march that does not settle still yields its point; the warning is given once, after all
    // nine.
    if (!marchUp(w, p, WT[k], Q, U)) unsettled = true;
    // Node 1 is the tip, so Q[1] is the tip load for this tip movement.
    QT[k] = Q[1];
    // Axial load and movement from the tip (node 1) up to the head.
    writeLine(IUTZPL, "");
    writeLine(IUTZPL, fX(5) + "  N  " + "  DEPTH " + fX(5) + "AXIAL LOAD" + fX(11) + "MOVEMENT");
    writeLine(IUTZPL, fX(13) + ulen + fX(12) + ufor + fX(16) + ulen);
    for (int n = 1; n <= ninc + 1; ++n)
      distributionLine(row, n, pleng - (n - 1) * h, sgn * Q[n], sgn * U[n]);
    // Node ninc + 1 is the head, and its load and movement, kept positive, are the branch point.
    A[k] = Q[ninc + 1];
    B[k] = U[ninc + 1];
  }
  if (unsettled) unsettledWarning("LS CURVE", p);

  writeLine(IUTZQ, "");
  writeLine(IUTZQ, "");
  writeLine(IUTZQ, "");
  writeLine(IUTZQ, fX(8) + "TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT" + fX(5) + "TIP  LOAD");
  writeLine(IUTZQ, fX(11) + ufor + fX(13) + ulen + fX(14) + ulen + fX(12) + ufor);
  for (int k = 1; k <= NLSPTS; ++k)
    writeLine(IUTZQ,
              fX(5) + eRow(sgn * A[k]) + eRow(sgn * B[k]) + eRow(sgn * WT[k]) + eRow(sgn * QT[k]));

  N = NLSPTS;
  for (int k = 1; k <= NLSPTS; ++k) {
    // Pull-out points fill columns 9 down to 1 (k from 1 to 9) and compression points fill 11 up
    // to 19. The stored table therefore runs from the largest pull-out to the largest compression,
    // and column 10 is not written here.
    const int col = ITYPE == 1 ? 10 - k : 10 + k;
    LSTOPM(p, col) = sgn * B[k];
    LSTIPM(p, col) = sgn * WT[k];
  }
}

}  // namespace korva
