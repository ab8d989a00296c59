#include "soil/pmult.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/reset.h"
#include "model/sizes.h"
#include "model/working.h"

namespace korva {

namespace {

// The coincident-pile warning is written once per run: the three-dimensional
// cap solution estimates the factors again in every iteration.
bool coincidentWarned = false;

void resetPmult() { coincidentWarned = false; }
const ResetHook hook(&resetPmult);

// One individual pile of the foundation: along and side coordinates in
// diameters, its row, and its factor.
struct GroupPile {
  double a, b;
  int row;
  double f;
};

// Pairwise factor of pile j against pile k for movement of sense SIGN; the
// distances a (along the movement) and b (across it) are in diameters.
double pairFactor(double a, double b, double SIGN) {
  const double aa = std::fabs(a), ab = std::fabs(b);
  if (aa < f32(1.0E-5)) {
    // Side by side.
    if (ab > 5.0) return 1.0;
    return std::min(1.0, f32(0.64) * std::pow(ab, f32(0.34)));
  }
  if (ab < f32(1.0E-6)) {
    // In line: the leading pile pushes into fresh soil, the trailing pile
    // into the shadow of the one ahead.
    if (aa > 8.0) return 1.0;
    if (a * SIGN > 0.0) return std::min(1.0, f32(0.70) * std::pow(aa, f32(0.26)));
    return std::min(1.0, f32(0.48) * std::pow(aa, f32(0.38)));
  }
  // Skewed: the side-by-side and in-line factors at the centre distance,
  // combined by the angle of the line between the piles.
  const double r = std::sqrt(a * a + b * b);
  if (r > 8.0) return 1.0;
  const double theta = std::atan(ab / aa);
  const double fs = std::min(1.0, f32(0.64) * std::pow(r, f32(0.34)));
  const double fi = a * SIGN >= 0.0 ? std::min(1.0, f32(0.70) * std::pow(r, f32(0.26)))
                                    : std::min(1.0, f32(0.48) * std::pow(r, f32(0.38)));
  const double fss = std::sin(theta) * fs, fic = std::cos(theta) * fi;
  return std::min(1.0, std::sqrt(fss * fss + fic * fic));
}

// Piles of a row: truncated NOPILE, fewer than one means the row holds none.
int pilesOfRow(int i) {
  const double n = NOPILE(i);
  if (!(n >= 1.0)) return 0;
  return n >= MXPILE ? MXPILE : static_cast<int>(n);
}

// Out-of-plane offset of the m-th pile (0-based) of a plane row of n piles at
// spacing s, symmetric about the plane.
double planeOffset(int m, int n, double s) {
  if (n % 2 == 1) {
    if (m == 0) return 0.0;
    const int k = (m + 1) / 2;
    return (m % 2 == 1 ? 1.0 : -1.0) * k * s;
  }
  const int k = m / 2;
  return (m % 2 == 0 ? 1.0 : -1.0) * (k + 0.5) * s;
}

// Factors of every row for movement along Y (alongY) or Z; P and Y receive
// the row's p-multiplier and y-multiplier.
void estimate(double SIGN, bool alongY, Tab1<double>& P, Tab1<double>& Y) {
  const int IP1 = NPILES >= 1 ? IPROP(1) : 0;
  const double D = IP1 >= 1 && IP1 <= MXPPROP ? PSECT.DIAT(IP1, 1) : 0.0;

  std::size_t total = 0;
  for (int i = 1; i <= NPILES; ++i) total += pilesOfRow(i);
  std::vector<GroupPile> piles;
  piles.reserve(std::min<std::size_t>(total, MXPILE));
  for (int i = 1; i <= NPILES && piles.size() < MXPILE; ++i) {
    const int n = pilesOfRow(i);
    for (int m = 0; m < n && piles.size() < MXPILE; ++m) {
      const double y = CorY(i);
      const double z = planeAnalysis() ? planeOffset(m, n, SPACING(i)) : CorZ(i);
      const double along = alongY ? y : z, side = alongY ? z : y;
      piles.push_back({along / D, side / D, i, 1.0});
    }
  }

  // Without a diameter no distance in diameters exists: no reduction.
  const bool noDiameter = !(D > 0.0);
  int pairRow1 = 0, pairRow2 = 0;
  if (!noDiameter) {
    for (GroupPile& pj : piles) {
      double F = 1.0;
      for (const GroupPile& pk : piles) {
        if (&pk == &pj) continue;
        const double a = pj.a - pk.a, b = pj.b - pk.b;
        // Beyond 8 diameters every branch gives 1: skip the powers (the test
        // is the skewed branch's own, so nothing changes at the cut-off).
        if (std::sqrt(a * a + b * b) > 8.0) continue;
        if (std::fabs(a) < f32(1.0E-5) && std::fabs(b) < f32(1.0E-6)) {
          // Two piles from one head position (a battered pair) would take
          // all soil from each other; they give no reduction instead.
          if (pairRow1 == 0) {
            pairRow1 = std::min(pj.row, pk.row);
            pairRow2 = std::max(pj.row, pk.row);
          }
          continue;
        }
        F *= pairFactor(a, b, SIGN);
      }
      pj.f = F;
    }
  }

  std::size_t next = 0;
  for (int i = 1; i <= NPILES; ++i) {
    double sum = 0.0;
    int count = 0;
    while (next < piles.size() && piles[next].row == i) {
      sum += piles[next].f;
      ++count;
      ++next;
    }
    P(i) = count > 0 ? sum / count : 1.0;
    Y(i) = 1.0;
    YHEAD(i) = CorY(i);
  }

  if (pairRow1 != 0 && !coincidentWarned) {
    coincidentWarned = true;
    const std::string line = fX(5) + "** WARNING **  PILE ROWS" + fI(pairRow1, 5) + " AND" +
                             fI(pairRow2, 5) +
                             " HAVE PILES AT ONE HEAD POSITION: NO GROUP REDUCTION BETWEEN THEM";
    writeLine(IUOUT, line);
    writeLine(IURUN, line);
  }
}

}  // namespace

void REDFACY(double SIGN) { estimate(SIGN, true, PFAC, YFAC); }

void REDFACZ(double SIGN) { estimate(SIGN, false, PFACZ, YFACZ); }

namespace {

// The direction cosines of (A, B) that PMCOMBINE weighs the two directions by.
void directionCosines(double A, double B, double& wy, double& wz) {
  if (A == 0.0 && B == 0.0) A = B = 1.0;
  double r = std::sqrt(A * A + B * B);
  // A direction whose squares leave the range of the numbers (a cap that
  // has barely moved, or a direction given as 1E-200) is scaled by its
  // larger component first; any other keeps the plain form.
  if (!(r >= std::numeric_limits<double>::min()) || !std::isfinite(r)) {
    const double m = std::max(std::fabs(A), std::fabs(B));
    A /= m;
    B /= m;
    r = std::sqrt(A * A + B * B);
  }
  wy = A / r;
  wz = B / r;
}

// Relative difference of two factors, 0 where they are equal.
double relativeChange(double a, double b) {
  return a == b ? 0.0 : std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b));
}

double combined(double y, double z, double wy, double wz) {
  const double cy = y * wy, cz = z * wz;
  return std::sqrt(cy * cy + cz * cz);
}

}  // namespace

void PMCOMBINE(double A, double B) {
  double wy = 0.0, wz = 0.0;
  directionCosines(A, B, wy, wz);
  for (int i = 1; i <= NPILES; ++i) {
    PFAC(i) = combined(PFACY(i), PFACZ(i), wy, wz);
    YFAC(i) = combined(YFACY(i), YFACZ(i), wy, wz);
  }
}

double PMCHANGE(double A, double B) {
  double wy = 0.0, wz = 0.0;
  directionCosines(A, B, wy, wz);
  double change = 0.0;
  for (int i = 1; i <= NPILES; ++i) {
    const double p = combined(PFACY(i), PFACZ(i), wy, wz);
    const double y = combined(YFACY(i), YFACZ(i), wy, wz);
    change = std::max({change, relativeChange(p, PFAC(i)), relativeChange(y, YFAC(i))});
  }
  return change;
}

}  // namespace korva
