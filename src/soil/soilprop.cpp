#include "soil/soilprop.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/pilescope.h"
#include "io/status.h"
#include "model/depth.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/pystate.h"
#include "model/soil.h"
#include "soil/sectprop.h"

namespace korva {

namespace {

// Both layers' values meet at an interface below this magnitude as "no value".
constexpr double TINY_INTERFACE = 1.0E-20;

// How the point rule settles an interface between two layers.
enum class Interface { Mean, Lower };

// A warning block on the channels given. The look-ups run inside the
// parallel pile loops: within a pile scope the block is kept with the pile
// and written after the loop in pile order; without one it is written at
// once, whole, never interleaved with another writer's lines.
void writeWarning(const std::string& valueLine, const std::string& lastLine, bool runtimeToo,
                  const std::string& leadLine = std::string()) {
  const std::string head = fX(29) + "**** WARNING ****";
#pragma omp critical(korva_report_files)
  {
    if (!leadLine.empty()) pileLine(IUOUT, leadLine);
    for (int iu : {IUOUT, IURUN}) {
      if (iu == IURUN && !runtimeToo) continue;
      pileLine(iu, "");
      pileLine(iu, head);
      pileLine(iu, valueLine);
      if (!lastLine.empty()) pileLine(iu, lastLine);
    }
  }
}

// The line after the status message at the end of the run: the depth and
// the bottom of the deepest layer, which the warning block does not name
// (the pile comes from the pile scope, or from the serial caller).
void noteBeyondProfile(int code, double X, const Tab1<double>& DP, int N) {
  const auto trim = [](std::string_view t) {
    const std::size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
    return a == std::string_view::npos ? std::string() : std::string(t.substr(a, b - a + 1));
  };
  const std::string unit = trim(ULEN2.view());
  const auto at = [&](double x) { return "X = " + trim(realCell(12, 5, x)) + " " + unit; };
  std::string text = "AT " + at(X) + ": BELOW THE DEEPEST SOIL LAYER";
  if (N >= 1) text += ", LAYER " + std::to_string(NSLAY) + ", WHICH ENDS AT " + at(DP(N));
  noteStatusDetail(code, scopePile(), std::move(text));
}

// "THE VALUE OF X =" with X in Fw.d, then the rest of the line.
std::string valueLine(double X, int d, const char* rest) {
  return fX(5) + "THE VALUE OF X =" + fF(X, 9, d) + rest;
}

// Point rule over the depth list SPX: linear between points, the interface
// value where two layers meet. Returns false when X lies below the last point.
// X is mostly a node coordinate, formed from the head: within round-off of a
// point it lies on that point (model/depth.h), so a node on a layer top takes
// the interface value.
bool pointRule(const Tab1<double>& V, double X, Interface rule, double& value) {
  const int N = NSOILPT;
  const Tab1<double>& DP = SOILPT.SPX;
  int k = 0;
  for (int i = 2; i <= N; ++i)
    if (!depthAbove(DP(i), X)) {
      k = i;
      break;
    }
  if (k == 0) return false;
  if (depthsMeet(X, DP(N))) {
    value = V(k);
  } else if (depthsMeet(X, DP(k))) {
    if (DP(k + 1) == DP(k)) {
      const double U = V(k), L = V(k + 1);
      if (rule == Interface::Lower) {
        value = L >= TINY_INTERFACE ? L : U;
      } else if (U >= TINY_INTERFACE && L >= TINY_INTERFACE) {
        value = (U + L) / 2.0;
      } else if (U >= TINY_INTERFACE) {
        value = U;
      } else if (L >= TINY_INTERFACE) {
        value = L;
      } else {
        value = U;
      }
    } else {
      value = V(k);
    }
  } else if (DP(k) == DP(k - 1)) {
    // Only above a first layer of no thickness: no slope to extend.
    value = V(k - 1);
  } else {
    value = V(k - 1) + (V(k) - V(k - 1)) / (DP(k) - DP(k - 1)) * (X - DP(k - 1));
  }
  return true;
}

// Segment rule (no interface test): a depth at an interface lies in the lower
// layer's first segment. Returns false below the last point.
bool segmentRule(const Tab1<double>& V, double X, double& value) {
  const int N = NSOILPT;
  const Tab1<double>& DP = SOILPT.SPX;
  if (N < 2) return false;
  int k = 0;
  for (int i = 2; i <= N; ++i)
    if (depthBelow(DP(i), X)) {
      k = i;
      break;
    }
  if (k == 0) {
    if (depthsMeet(X, DP(N)))
      k = N;
    else
      return false;
  }
  const double seg = DP(k) - DP(k - 1);
  if (seg < EPS6)
    value = (V(k - 1) + V(k)) / 2.0;
  else
    value = V(k - 1) + (X - DP(k - 1)) * (V(k) - V(k - 1)) / seg;
  return true;
}

// Trapezoidal mean of a piecewise linear list from the top of the list down to
// X, over the depth Z below the ground surface (Z >= EPS6). Returns false when
// X lies below the last point.
bool averageFromSurface(const Tab1<double>& DP, const Tab1<double>& V, int N, double X, double Z,
                        double& value) {
  double sum = 0.0;
  for (int k = 2; k <= N; ++k) {
    if (!depthBelow(DP(k), X)) {
      sum += (V(k) + V(k - 1)) / 2.0 * (DP(k) - DP(k - 1)) / Z;
      continue;
    }
    const double seg = DP(k) - DP(k - 1);
    if (!(seg < EPS6)) {
      const double t = X - DP(k - 1);
      sum += t / Z * (2.0 * V(k - 1) + t * (V(k) - V(k - 1)) / seg) / 2.0;
    }
    value = sum;
    return true;
  }
  if (N >= 1 && !depthAbove(DP(N), X)) {
    value = sum;
    return true;
  }
  return false;
}

// z/D factor from a table of m abscissae ZD and values A (both 0-based), the
// first or last segment extended outside the table.
double zdFactor(int IPILE, int KPROP, double X, const double* A, const double* ZD, int m) {
  const double D = SECDIA(IPILE, KPROP, X);
  // A pile without a diameter has no z/D; take the surface value.
  const double r = D > 0.0 ? (X - REFGROUND(IPILE)) / D : 0.0;
  int k = m - 1;
  for (int i = 1; i < m; ++i)
    if (ZD[i] > r) {
      k = i;
      break;
    }
  return A[k - 1] + (A[k] - A[k - 1]) / (ZD[k] - ZD[k - 1]) * (r - ZD[k - 1]);
}

}  // namespace

double SOILK(double X) {
  double v = 0.0;
  return pointRule(SOILPT.SPK, X, Interface::Mean, v) ? v : 0.0;
}

double SOILER(double X) {
  double v = 0.0;
  return pointRule(SOILPT.SPER, X, Interface::Mean, v) ? v : 0.0;
}

double SOILE50(double X) {
  double v = 0.0;
  return pointRule(SOILPT.SPE50, X, Interface::Mean, v) ? v : 0.0;
}

double SOILRQDJ(double X) {
  double v = 0.0;
  return pointRule(SOILPT.SPRQD, X, Interface::Mean, v) ? v : 0.0;
}

double SOILKD(double X) {
  if (NSOILPT >= 1 && depthAbove(X, SOILPT.SPX(1))) return 0.0;
  double v = 0.0;
  if (!pointRule(SOILPT.SPK, X, Interface::Mean, v)) v = 0.0;
  // A layer without a subgrade modulus: 50 pci, or 13575 kN/m^3 in SI.
  if (std::fabs(v) <= f32(1.0E-4)) v = IUNITS == 2 ? 13575.0 : 50.0;
  return v;
}

double SOILPHI(double X, int& ISTAT) {
  double v = 0.0;
  if (pointRule(SOILPT.SPPHI, X, Interface::Mean, v)) return v;
  writeWarning(valueLine(X, 1, " IS BEYOND THE EXTENT OF"), fX(5) + "THE INPUT PHI CURVE", true);
  ISTAT = ST_DEPPHI;
  noteBeyondProfile(ST_DEPPHI, X, SOILPT.SPX, NSOILPT);
  return 0.0;
}

double SOILC(double X, int& ISTAT) {
  double v = 0.0;
  if (pointRule(SOILPT.SPC, X, Interface::Lower, v)) return v;
  writeWarning(valueLine(X, 1, " IS BEYOND THE EXTENT OF"), fX(5) + "THE INPUT STRENGTH CURVE",
               true);
  ISTAT = ST_DEPCOH;
  noteBeyondProfile(ST_DEPCOH, X, SOILPT.SPX, NSOILPT);
  return 0.0;
}

double SOILFS(double X, int& ISTAT) {
  double v = 0.0;
  if (segmentRule(SOILPT.SPFS, X, v)) return v;
  const double last = NSOILPT >= 1 ? SOILPT.SPX(NSOILPT) : 0.0;
  writeWarning(valueLine(X, 2, " IS BEYOND THE EXTENT OF"), fX(5) + "THE INPUT MAX. LOAD TRANSFER",
               true, ldReal(X) + ldInt(NSOILPT) + ldReal(last));
  ISTAT = ST_DEPSIDE;
  noteBeyondProfile(ST_DEPSIDE, X, SOILPT.SPX, NSOILPT);
  return 0.0;
}

double SOILQT(double X, int& ISTAT) {
  double v = 0.0;
  if (segmentRule(SOILPT.SPQT, X, v)) return v;
  writeWarning(valueLine(X, 2, "IS BEYOND THE EXTENT OF/") + fX(5) + "THE INPUT MAX. LOAD TRANSFER",
               "", true);
  ISTAT = ST_DEPTIP;
  noteBeyondProfile(ST_DEPTIP, X, SOILPT.SPX, NSOILPT);
  return 0.0;
}

double SOILBPHI(double X, int& ISTAT) {
  double v = 0.0;
  if (segmentRule(SOILPT.SPPHI, X, v)) return v;
  writeWarning(
      valueLine(X, 2, "IS BEYOND THE EXTENT OF/") + fX(5) + "THE INPUT STRENGTH CURVE, BPHI", "",
      true);
  ISTAT = ST_DEPBPHI;
  noteBeyondProfile(ST_DEPBPHI, X, SOILPT.SPX, NSOILPT);
  return 0.0;
}

double SOILGAVG(double X, int& ISTAT) {
  const int N = NGAMPT;
  const double Z = X - XLTOP(1);
  if (depthAbove(X, XLTOP(1))) return 0.0;
  double v = 0.0;
  // (Z = 0 is the surface even where no run has set EPS6.)
  if (N >= 2 && (Z < EPS6 || Z <= 0.0)) {
    // At the surface the mean is the first positive unit weight.
    for (int i = 1; i <= N; ++i)
      if (SOILPT.SPGAM(i) > 0.0) return SOILPT.SPGAM(i);
    return SOILPT.SPGAM(N);
  }
  if (averageFromSurface(SOILPT.SPXG, SOILPT.SPGAM, N, X, Z, v)) return v;
  writeWarning(
      valueLine(X, 2, "IS BEYOND THE EXTENT OF/") + fX(5) + "THE INPUT CURVE FOR UNIT WEIGHT", "",
      true);
  ISTAT = ST_DEPGAMMA;
  noteBeyondProfile(ST_DEPGAMMA, X, SOILPT.SPXG, NGAMPT);
  return 0.0;
}

double SOILCAVG(double X, int& ISTAT) {
  const int N = NSOILPT;
  const double Z = X - XLTOP(1);
  if (depthAbove(X, XLTOP(1))) return 0.0;
  if (N >= 2 && (Z < EPS6 || Z <= 0.0)) return SOILC(X, ISTAT);
  double v = 0.0;
  if (averageFromSurface(SOILPT.SPX, SOILPT.SPC, N, X, Z, v)) return v;
  // Only the results file hears of it; no caller asks this deep.
  writeWarning(valueLine(X, 2, "IS BEYOND THE EXTENT OF THE/") + fX(5) + "INPUT CURVE FOR STRENGTH",
               "", false);
  return 0.0;
}

double ASZD(int IPILE, int KPROP, double X) {
  static const double ZD[6] = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0};
  static const double AS[6] = {f32(0.223), f32(0.46), f32(0.55), f32(0.59), f32(0.60), f32(0.60)};
  return zdFactor(IPILE, KPROP, X, AS, ZD, 6);
}

double ACZD(int IPILE, int KPROP, double X) {
  static const double ZD[4] = {0.0, 1.0, 2.0, 3.0};
  static const double AC[4] = {f32(0.20), f32(0.29), f32(0.30), f32(0.30)};
  return zdFactor(IPILE, KPROP, X, AC, ZD, 4);
}

double FACZD(int IPILE, int KPROP, double X, const double* A, const double* ZD) {
  return zdFactor(IPILE, KPROP, X, A, ZD, 10);
}

double RSS2(double A, double B) {
  const double a = std::fabs(A) < 1.0E-24 ? 0.0 : A;
  const double b = std::fabs(B) < 1.0E-24 ? 0.0 : B;
  return std::sqrt(a * a + b * b);
}

}  // namespace korva
