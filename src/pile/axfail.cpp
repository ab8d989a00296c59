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

// The axial head movement of pile P (pile axes, compression positive) for
// the cap displacement U of n components, as the pile-force sums take it.
double axialHeadMovement(int P, const double* U, int n) {
  if (n == 3) {
    const Mat3 T = pileTransform2D(P);
    return T[0][0] * U[0] + T[1][0] * U[1] + T[2][0] * U[2];
  }
  // The head's displacement in cap axes, then in the pile's.
  Mat6 TT, T, R, RT;
  PTRANS(P, TT, T, R, RT);
  Vec6 u, uh, ul;
  std::copy_n(U, 6, u.data());
  MATVEC6(uh, T, u);
  MATVEC6(ul, RT, uh);
  return ul[0];
}

}  // namespace

bool pilesPastAxialCurve(const double* U, int n, AxialFailure& failure) {
  failure.bearing.clear();
  failure.pullOut.clear();
  for (int P = 1; P <= NPILES; ++P)
    if (FACTAX(P) != 0.0) notePile(P, axialCurveEnd(P, axialHeadMovement(P, U, n)), failure);
  return !failure.bearing.empty() || !failure.pullOut.empty();
}

bool pilesDrivenPastAxialCurve(const double* U0, const double* DU1, int n, AxialFailure& failure) {
  failure.bearing.clear();
  failure.pullOut.clear();
  struct Heading {
    int pile, end;
    double t;  // fraction of DU1 that takes the pile to its end
  };
  std::vector<Heading> carrying, empty;
  for (int P = 1; P <= NPILES; ++P) {
    if (FACTAX(P) == 0.0) continue;
    const AxialCurveEnds e = axialCurveEnds(P);
    if (!e.curve) continue;
    const double u0 = axialHeadMovement(P, U0, n);
    const double d = axialHeadMovement(P, DU1, n);
    // A pile off its curve in a converged state has lifted off an end that
    // carries nothing; it was there before the step and is not its failure.
    if (d == 0.0 || u0 < e.first || u0 > e.last) continue;
    const bool down = d > 0.0;
    const Heading h{P, down ? PWBEAR : PWPULL, ((down ? e.last : e.first) - u0) / d};
    ((down ? e.lastCarries : e.firstCarries) ? carrying : empty).push_back(h);
  }
  const std::vector<Heading>& judged = carrying.empty() ? empty : carrying;
  if (judged.empty()) return false;
  double least = judged.front().t;
  for (const Heading& h : judged) least = std::min(least, h.t);
  const bool driven = least <= 1.0;
  const double bound = driven ? 1.0 : least * (1.0 + kSameReach);
  for (const Heading& h : judged)
    if (h.t <= bound) notePile(h.pile, h.end, failure);
  return driven;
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
