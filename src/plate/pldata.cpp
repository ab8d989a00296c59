/*
 * Holds the shared plate data: the control values, the run state, the diagnosis counters and the
 * front width, with a reset that restores their defaults. It also builds the work arrays of one
 * run from the deck's counts. It maps six-component vectors between plate and cap axes through a
 * single table of the nonzero entries of the signed permutation T.
 */
#include "plate/pldata.h"

#include <algorithm>
#include <cmath>

#include "model/reset.h"

namespace korva {

PlateControl PLCTL;
PlateRunState PLRUN;
Tab1<int> NDIAG({NPLDIAG});
int MAXFRW = MINFRW;

void setPlateFixed(PlateControl& c) {
  c.NCASE = 1;
  c.NTYPE = 0;
  c.NDOFN = 6;
  c.NDIME = 2;
  c.NPROP = 3;
  c.NSTRE = 8;
  // NEVAB must follow NDOFN, which is set just above; nine nodes give 54 element variables.
  c.NEVAB = c.NDOFN * c.NNODE;
}

namespace {

// A count of 0 or less sizes an empty array.
int count(int n) { return std::max(n, 0); }

void resetPlate() {
  PLCTL = PlateControl{};
  PLRUN = PlateRunState{};
  NDIAG.fill(0);
  MAXFRW = MINFRW;
}
// resetPlate puts every shared value back to its default and is handed to a ResetHook object at
// static initialization.
const ResetHook hook(&resetPlate);

// Nonzero entries of T: (row, column, value).
struct TEntry {
  int i, j;
  double v;
};
// Each row and each column appears exactly once, so the functions below can assign each component
// instead of summing.
constexpr TEntry kT[6] = {{3, 1, 1.0}, {1, 2, 1.0}, {2, 3, 1.0},
                          {6, 4, 1.0}, {5, 5, 1.0}, {4, 6, -1.0}};

}  // namespace

// Every count passes through count(), so a negative count from the deck gives an empty array
// rather than a failed sizing. PELFST and NSPFST get one extra slot to close the range of the last
// element. EDREC holds one block of at most PLEBLK element records.
PlateArrays::PlateArrays(const PlateControl& c)
    : COORD({2, count(c.NPOIN)}),
      PROPS({3, count(c.NMATS)}),
      PRESC({6, count(c.NVFIX)}),
      VNLOD({6, count(c.NNLOD)}),
      VNSTI({6, count(c.NNSTI)}),
      VELOD({3, count(c.NELOD)}),
      VESTI({3, count(c.NESTI)}),
      VDLOD({6, count(c.NDLOD)}),
      VDSTI({6, count(c.NDSTI)}),
      VCLOD({6, count(c.NCLOD)}),
      VCSTI({6, count(c.NCSTI)}),
      PCLOD({2, count(c.NCLOD)}),
      PCSTI({2, count(c.NCSTI)}),
      PCTSTI({2, count(c.NCTSTI)}),
      ASDIS({6 * count(c.NPOIN)}),
      DSDIS({6 * count(c.NPOIN)}),
      TSDIS({6 * count(c.NPOIN)}),
      DSPREV({6 * count(c.NPOIN)}),
      ELOAD({count(c.NEVAB), count(c.NELEM)}),
      TREAC({6 * count(c.NPOIN)}),
      STRSN({8, count(c.NPOIN)}),
      WGTSN({count(c.NPOIN)}),
      ESTIF({count(c.NEVAB), count(c.NEVAB), count(c.NELEM)}),
      NOFIX({count(c.NVFIX)}),
      IFPRE({6, count(c.NVFIX)}),
      INLOD({count(c.NNLOD)}),
      INSTI({count(c.NNSTI)}),
      IELOD({3, count(c.NELOD)}),
      IESTI({3, count(c.NESTI)}),
      IDLOD({count(c.NDLOD)}),
      IDSTI({count(c.NDSTI)}),
      ICLOD({count(c.NCLOD)}),
      ICSTI({count(c.NCSTI)}),
      ICTSTI({count(c.NCTSTI)}),
      LNODS({count(c.NNODE), count(c.NELEM)}),
      MATNO({count(c.NELEM)}),
      NLABL({count(c.NPOIN)}),
      ELABL({count(c.NELEM)}),
      PBPLT({36, count(c.NCTSTI)}),
      PFPLT({6, count(c.NCTSTI)}),
      PSTAT({count(c.NCTSTI)}),
      PTRACE(count(c.NCTSTI)),
      PTANTR(count(c.NCTSTI)),
      PELFST({count(c.NELEM) + 1}),
      PELLST({count(c.NCTSTI)}),
      NSPFST({count(c.NELEM) + 1}),
      NSPLST({2, count(c.NNSTI)}),
      ESTAT({count(c.NELEM)}),
      EDREC(static_cast<std::size_t>(NEDWRD) * std::min(count(c.NELEM), PLEBLK)) {
  // EWORK[0] exists from the start for the routines that take one element at a time; other threads
  // add their own entries later.
  EWORK.push_back(std::make_unique<ElementWork>());
}

double largestTranslation(const Tab1<double>& A, const Tab1<double>* B) {
  double s = 0.0;
  for (int n = 0; n < PLCTL.NPOIN; ++n) {
    double t = 0.0;
    for (int d = 1; d <= 3; ++d) {
      // Node n, counted from 0, has UX, UY, UZ at 6n + 1 to 6n + 3; translations of (3, 4, 0) give
      // 5.
      const double u = A(6 * n + d) + (B ? (*B)(6 * n + d) : 0.0);
      t += u * u;
    }
    s = std::max(s, std::sqrt(t));
  }
  return s;
}

double TPLCAP(int i, int j) {
  for (const TEntry& e : kT)
    if (e.i == i && e.j == j) return e.v;
  return 0.0;
}

void capFromPlate(const double u[6], double U[6]) {
  // U(j) = sum over i of T(i, j) u(i).
  for (int j = 0; j < 6; ++j) U[j] = 0.0;
  // For example, u = (UX, UY, UZ, ROTX, ROTY, ROTZ) = (1, 2, 3, 4, 5, 6) gives U = (3, 1, 2, 6, 5,
  // -4).
  for (const TEntry& e : kT) U[e.j - 1] = e.v * u[e.i - 1];
}

void plateFromCap(const double F[6], double f[6]) {
  for (int i = 0; i < 6; ++i) f[i] = 0.0;
  // This is the inverse through the same entries: F = (3, 1, 2, 6, 5, -4) comes back as f = (1, 2,
  // 3, 4, 5, 6).
  for (const TEntry& e : kT) f[e.i - 1] = e.v * F[e.j - 1];
}

}  // namespace korva
