#include "pile/axfail.h"

#include <algorithm>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/pilescope.h"
#include "model/estimation.h"
#include "model/input.h"
#include "model/working.h"
#include "pile/axhead.h"
#include "pile/ptrans.h"

namespace korva {

void axialCapacityWarning(const char* axialCurve, const AxialFailure& f) {
  const std::string lead = fX(5) + fX(15);
  std::vector<std::string> lines = {
      "",
      "",
      "     ** WARNING **  THE LOAD EXCEEDS THE AXIAL CAPACITY OF THE PILE GROUP",
      lead + "AT " + fF(100.0 * f.level, 8, 2) + "% OF THE LOAD, PILES " +
          (f.converged ? "REACHED" : "WENT PAST") + " THE END OF THEIR " + axialCurve,
  };
  if (!f.converged) lines.push_back(lead + "AND THE PILE CAP DID NOT CONVERGE");
  pileNumberLines(lines, lead, "IN BEARING :", f.bearing);
  pileNumberLines(lines, lead, "IN PULL OUT:", f.pullOut);
  lines.push_back(lead + "NO LOAD AT WHICH A PILE IS PAST ITS CURVE IS TAKEN AS A SOLUTION");
  for (int iu : {IUOUT, IURUN})
    for (const std::string& l : lines) writeLine(iu, l);
  flushChannel(IURUN);
}

namespace {

void notePile(int P, int end, AxialFailure& f) {
  if (end == PWBEAR) f.bearing.push_back(P);
  if (end == PWPULL) f.pullOut.push_back(P);
}

}  // namespace

bool pilesPastAxialCurve(const double* U, int n, AxialFailure& failure) {
  failure.bearing.clear();
  failure.pullOut.clear();
  for (int P = 1; P <= NPILES; ++P) {
    if (FACTAX(P) == 0.0) continue;
    if (n == 3) {
      // The axial head movement as the plane pile-force sum takes it.
      const Mat3 T = pileTransform2D(P);
      notePile(P, axialCurveEnd(P, T[0][0] * U[0] + T[1][0] * U[1] + T[2][0] * U[2]), failure);
    } else {
      // The head's displacement in cap axes, as the pile-force sum carries
      // the cap's to it.
      Mat6 TT, T, R, RT;
      PTRANS(P, TT, T, R, RT);
      Vec6 u, uh;
      std::copy_n(U, 6, u.data());
      MATVEC6(uh, T, u);
      notePile(P, axialCurveEnd(P, uh), failure);
    }
  }
  return !failure.bearing.empty() || !failure.pullOut.empty();
}

void notePastAxialCurve(int P, const Vec6& UH, AxialFailure& failure) {
  if (FACTAX(P) == 0.0) return;
  notePile(P, axialCurveEnd(P, UH), failure);
}

bool judgesAxialCurves(bool pointMode, const int* KODE, int n) {
  if (ESTMODE == EST_FLEX || KTGT == 1) return false;
  if (pointMode)
    for (int k = 0; k < n; ++k)
      if (KODE[k] == 0) return false;
  return true;
}

}  // namespace korva
