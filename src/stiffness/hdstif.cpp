#include "stiffness/hdstif.h"

#include <algorithm>
#include <array>
#include <string>

#include "io/channels.h"
#include "io/fmt.h"
#include "io/pilescope.h"
#include "lateral/envnod.h"
#include "model/analysis.h"
#include "model/pystate.h"
#include "model/sizes.h"
#include "model/working.h"
#include "soil/sectprop.h"

namespace korva {

void BCELEM(double EIZ, double EIY, double EA, double GJ, double L, double P, int KAXSTF,
            double KE[144]) {
  const double F = KAXSTF == 1 ? -P / L : 0.0;
  const double L2 = L * L, L3 = L2 * L;
  std::fill(KE, KE + 144, 0.0);
  auto set = [KE](int i, int j, double v) {
    KE[ixcol(i, j, 12)] = v;
    KE[ixcol(j, i, 12)] = v;
  };
  set(1, 1, EA / L);
  set(7, 7, EA / L);
  set(1, 7, -EA / L);
  set(4, 4, GJ / L);
  set(10, 10, GJ / L);
  set(4, 10, -GJ / L);
  // Bending in the x-y plane: v and the rotation about z.
  const double tz = 12.0 * EIZ / L3 + F, cz = 6.0 * EIZ / L2 + F * L / 10.0;
  set(2, 2, tz);
  set(8, 8, tz);
  set(2, 8, -tz);
  set(2, 6, -cz);
  set(2, 12, -cz);
  set(6, 8, cz);
  set(8, 12, cz);
  set(6, 6, 4.0 * EIZ / L + F * 2.0 * L2 / 15.0);
  set(12, 12, 4.0 * EIZ / L + F * 2.0 * L2 / 15.0);
  set(6, 12, 2.0 * EIZ / L - F * L2 / 30.0);
  // Bending in the x-z plane: w and the rotation about y, of opposite sense.
  const double ty = 12.0 * EIY / L3 + F, cy = 6.0 * EIY / L2 + F * L / 10.0;
  set(3, 3, ty);
  set(9, 9, ty);
  set(3, 9, -ty);
  set(3, 5, cy);
  set(3, 11, cy);
  set(5, 9, -cy);
  set(9, 11, -cy);
  set(5, 5, 4.0 * EIY / L + F * 2.0 * L2 / 15.0);
  set(11, 11, 4.0 * EIY / L + F * 2.0 * L2 / 15.0);
  set(5, 11, 2.0 * EIY / L - F * L2 / 30.0);
}

void BCELEM2D(double EI, double EA, double L, double P, int KAXSTF, double KE[36]) {
  static constexpr int pick[6] = {1, 2, 6, 7, 8, 12};
  double full[144];
  BCELEM(EI, EI, EA, 1.0, L, P, KAXSTF, full);
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) KE[ixcol(i, j, 6)] = full[ixcol(pick[i - 1], pick[j - 1], 12)];
}

void CONDENS(double* A, double* B, int N, int M, int& IERR) {
  IERR = 0;
  std::fill(B, B + M * M, 0.0);
  for (int p = 1; p <= N - M; ++p) {
    const double app = A[ixcol(p, p, N)];
    if (app == 0.0) {
      // A DOF without stiffness of its own carries no force: released, it
      // leaves the stiffness of the others as it is.
      IERR = 1;
      for (int i = p + 1; i <= N; ++i) A[ixcol(i, p, N)] = A[ixcol(p, i, N)] = 0.0;
      continue;
    }
    for (int j = p + 1; j <= N; ++j)
      for (int i = p + 1; i <= N; ++i)
        A[ixcol(i, j, N)] = A[ixcol(i, j, N)] - A[ixcol(i, p, N)] * A[ixcol(p, j, N)] / app;
  }
  for (int j = 1; j <= M; ++j)
    for (int i = 1; i <= M; ++i) B[ixcol(i, j, M)] = A[ixcol(N - M + i, N - M + j, N)];
}

bool headConnection(double* KC, int n, int CODE, double SP, int t, int r) {
  auto at = [KC, n](int i, int j) -> double& { return KC[ixcol(i, j, n)]; };
  auto clearRotation = [&]() {
    for (int k = 1; k <= n; ++k) at(r, k) = at(k, r) = 0.0;
  };
  if (CODE == 1 || (CODE == 3 && SP == 0.0)) {
    // Head free to rotate: the rotation condensed out. Without stiffness
    // left in it (every element below released) there is nothing to condense.
    const double krr = at(r, r);
    if (krr == 0.0) {
      clearRotation();
      return true;
    }
    double col[6], row[6];
    for (int k = 1; k <= n; ++k) {
      col[k - 1] = at(k, r);
      row[k - 1] = at(r, k);
    }
    for (int j = 1; j <= n; ++j)
      for (int i = 1; i <= n; ++i) at(i, j) = at(i, j) - col[i - 1] * row[j - 1] / krr;
    clearRotation();
    return false;
  }
  if (CODE == 3) {
    // The spring in series with the pile head in rotation.
    const double d = SP + at(r, r);
    if (d == 0.0) {
      clearRotation();
      return true;
    }
    at(t, t) = at(t, t) - at(t, r) * at(r, t) / d;
    at(t, r) = at(t, r) * SP / d;
    at(r, t) = at(r, t) * SP / d;
    at(r, r) = at(r, r) * SP / d;
  }
  return false;
}

namespace {

using NodeValues = std::array<double, MXNODE + 1>;

// The chain of one pile: n DOF per node (6 in 3-D, 3 plane), its element
// length, node rigidities and springs.
struct Chain {
  bool plane = false;
  int n = 6, ninc = 0, iprop = 0;
  double L = 0.0;
  NodeValues eiz{}, eiy{}, spring{};
};

Chain pileChain(int IP, bool plane) {
  Chain c;
  c.plane = plane;
  c.n = plane ? 3 : 6;
  c.iprop = IPROP(IP);
  c.ninc = std::clamp(NINC(c.iprop), 0, MXINC);
  c.L = HINC(c.iprop);
  const int nn = c.ninc + 1;
  // The rigidity of node j is looked up at node j - 1 (the head's own at the
  // head), so a section change shows one node late.
  for (int j = 1; j <= nn; ++j) {
    const double X = XNODE(IP, std::max(j - 1, 1));
    c.eiz[j] = SECEIZ(IP, c.iprop, X);
    c.eiy[j] = plane ? 0.0 : SECEIY(IP, c.iprop, X);
  }
  if (plane)
    NODSPR(IP, c.spring);
  else
    for (int j = 1; j <= nn; ++j) c.spring[j] = SPRNR(IP, j);
  return c;
}

// The pile's block on the pile stiffness data file, one run of records in
// the pile's scope so that the blocks follow in pile order.
void writeBlock(int IP, const Chain& c) {
  const int nn = c.ninc + 1;
  pileLine(IUPDMP, fX(5) + "PILE=" + fI(IP, 5) + fX(5) + "NNODES=" + fI(nn, 5));
  pileLine(IUPDMP, c.plane ? ldReal(PTRD(IP, PTRDKAX))
                           : ldReal(PTRD(IP, PTRDKAX)) + ldReal(PTRD(IP, PTRDKTOR)));
  for (int j = 1; j <= nn; ++j) pileLine(IUPDMP, ldReal(c.spring[j]));
}

// Condenses the chain from the tip up into the head matrix KC (n x n);
// true when some pivot released a DOF.
bool condense(const Chain& c, int KAXSTF, double P, double* KC) {
  const int n = c.n, ne = 2 * n;
  const int nn = c.ninc + 1;
  // Lateral DOF of the element's lower and upper node (the same spring in
  // both lateral planes of a 3-D pile).
  const int lower[2] = {2, 3}, upper[2] = {n + 2, n + 3};
  const int nlat = c.plane ? 1 : 2;
  double KE[144];
  std::fill(KC, KC + n * n, 0.0);
  bool released = false;
  for (int e = c.ninc; e >= 1; --e) {
    const double eiz = 0.5 * (c.eiz[e] + c.eiz[e + 1]);
    const double eiy = 0.5 * (c.eiy[e] + c.eiy[e + 1]);
    if (c.plane)
      BCELEM2D(eiz, 1.0, c.L, P, KAXSTF, KE);
    else
      BCELEM(eiz, eiy, 1.0, 1.0, c.L, P, KAXSTF, KE);
    for (int j = 1; j <= n; ++j)
      for (int i = 1; i <= n; ++i) KE[ixcol(i, j, ne)] += KC[ixcol(i, j, n)];
    for (int k = 0; k < nlat; ++k) {
      if (e == c.ninc) KE[ixcol(lower[k], lower[k], ne)] += c.spring[nn];
      KE[ixcol(upper[k], upper[k], ne)] += c.spring[e];
    }
    int ierr = 0;
    CONDENS(KE, KC, ne, n, ierr);
    if (ierr != 0) released = true;
  }
  return released;
}

void releaseWarning(int IP) {
  const std::string w = "     ** WARNING **  PILE" + fI(IP, 5) +
                        ": ZERO PIVOT IN THE HEAD STIFFNESS CONDENSATION, A DEGREE OF FREEDOM "
                        "RELEASED";
  pileLine(IUOUT, w);
  pileLine(IURUN, w);
}

}  // namespace

void HDSTIF(int IPILE, int KAXSTF, [[maybe_unused]] int& ISTAT, double KP[36]) {
  const Chain c = pileChain(IPILE, false);
  writeBlock(IPILE, c);
  bool released = condense(c, KAXSTF, PTRD(IPILE, PTRDFAX), KP);
  released |= headConnection(KP, 6, CONNECTY(IPILE), SPy(IPILE), 2, 6);
  released |= headConnection(KP, 6, CONNECTZ(IPILE), SPz(IPILE), 3, 5);
  // Axial and torsional terms: those of the solution, not of the elements.
  KP[ixcol(1, 1, 6)] = PTRD(IPILE, PTRDKAX);
  KP[ixcol(4, 4, 6)] = PTRD(IPILE, PTRDKTOR);
  if (released) releaseWarning(IPILE);
}

void HDSTIF2D(int IPILE, int KAXSTF, [[maybe_unused]] int& ISTAT, double KP[9]) {
  const Chain c = pileChain(IPILE, true);
  writeBlock(IPILE, c);
  bool released = condense(c, KAXSTF, PTRD(IPILE, PTRDFAX), KP);
  released |= headConnection(KP, 3, CONNECTY(IPILE), SPy(IPILE), 2, 3);
  KP[ixcol(1, 1, 3)] = PTRD(IPILE, PTRDKAX);
  if (released) releaseWarning(IPILE);
}

}  // namespace korva
