/*
 * Checks a plate deck in two passes. CHECK1 judges the control values of PLCTL against their
 * ranges before any section is read. CHECK2 judges the mesh and the restraints once they are in
 * the work arrays, adding to the counters that CHECK1 cleared. Each pass writes one report per
 * counter that is set and, on any error, copies the rest of the deck after the report and returns
 * its status. CHECK2 also sets the frontal solver's width MAXFRW from the element order, so it
 * must run before the solve.
 */
#include "plate/plcheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "plate/pldata.h"
#include "plate/pllist.h"

namespace korva {

namespace {

constexpr int kFirstCheck2 = 13;  // CHECK1 owns diagnosis numbers 1..12
constexpr double kZeroCoord = 1.0E-30;

bool outside(long long v, long long lo, long long hi) { return v < lo || v > hi; }

// Pairs of nodes whose coordinates are all exactly equal: the sum over groups
// of equal nodes of m (m - 1) / 2. A node with a NaN coordinate equals none.
int coincidentPairs(const Tab2<double>& COORD, int npoin, int ndime) {
  std::vector<int> nodes;
  for (int n = 1; n <= npoin; ++n) {
    bool nan = false;
    for (int d = 1; d <= ndime; ++d) nan = nan || std::isnan(COORD(d, n));
    if (!nan) nodes.push_back(n);
  }
  // Orders nodes by their coordinates, first x, then y, and so on. Two nodes where neither is less
  // than the other are equal in every coordinate, and the grouping loop below relies on this to
  // find where a run of equal nodes ends.
  auto less = [&](int a, int b) {
    for (int d = 1; d <= ndime; ++d)
      if (COORD(d, a) != COORD(d, b)) return COORD(d, a) < COORD(d, b);
    return false;
  };
  std::sort(nodes.begin(), nodes.end(), less);
  long long pairs = 0;
  // Each run of m equal nodes adds m (m - 1) / 2 pairs, so three nodes at one point give 3 pairs.
  for (std::size_t i = 0, j = 0; i < nodes.size(); i = j) {
    for (j = i + 1; j < nodes.size() && !less(nodes[i], nodes[j]); ++j) {
    }
    const long long m = static_cast<long long>(j - i);
    pairs += m * (m - 1) / 2;
  }
  // The total is clamped to the int range so that a very large count cannot wrap.
  return static_cast<int>(std::min<long long>(pairs, 2147483647LL));
}

}  // namespace

int CHECK1() {
  const PlateControl& c = PLCTL;
  NDIAG.fill(0);
  // Entry 0 is a placeholder so that bad[k] is diagnosis k. The product NELEM NNODE is formed in
  // long long so that it cannot overflow int.
  const bool bad[13] = {
      false,
      c.NPOIN <= 0,
      static_cast<long long>(c.NPOIN) > static_cast<long long>(c.NELEM) * c.NNODE,
      outside(c.NVFIX, 0, c.NPOIN),
      c.NCASE <= 0,
      outside(c.NTYPE, 0, 2),
      // Shape functions exist for four, eight and nine nodes only.
      c.NNODE != 4 && c.NNODE != 8 && c.NNODE != 9,
      outside(c.NDOFN, 2, 6),
      c.NMATS <= 0 || c.NMATS > c.NELEM,
      outside(c.NPROP, 3, 5),
      outside(c.NGAUS, 1, 3),
      outside(c.NDIME, 1, 3),
      outside(c.NSTRE, 2, 8),
  };
  bool any = false;
  for (int k = 1; k < kFirstCheck2; ++k)
    if (bad[k]) {
      NDIAG(k) = 1;
      wrCheck1Diag(k);
      any = true;
    }
  if (!any) return 0;
  copyDeckRest();
  return PLST_CHECK1;
}

int CHECK2(const Tab2<double>& COORD, const Tab1<int>& NOFIX, const Tab2<int>& IFPRE,
           const Tab2<int>& LNODS, const Tab1<int>& MATNO) {
  const PlateControl& c = PLCTL;
  const int npoin = c.NPOIN, nelem = c.NELEM, nnode = c.NNODE, ndofn = c.NDOFN;
  // MAXFRW is reset first, so a mesh whose widest front stays within MINFRW gets the minimum
  // rather than a width left from an earlier deck.
  MAXFRW = MINFRW;

  // This adds to counters that CHECK1 cleared, so CHECK1 must run before it.
  NDIAG(13) += coincidentPairs(COORD, npoin, c.NDIME);
  for (int e = 1; e <= nelem; ++e)
    if (outside(MATNO(e), 1, c.NMATS)) ++NDIAG(14);
  for (int e = 1; e <= nelem; ++e)
    for (int k = 1; k <= nnode; ++k) {
      const int n = LNODS(k, e);
      if (n == 0) ++NDIAG(15);
      if (n < 0 || n > npoin) ++NDIAG(16);
    }

  // First and last element of every node, and the repeats within elements.
  std::vector<int> first(npoin + 1, 0), last(npoin + 1, 0);
  for (int e = 1; e <= nelem; ++e)
    for (int k = 1; k <= nnode; ++k) {
      const int n = LNODS(k, e);
      // Entries out of range were already counted in 15 or 16; they are skipped so that they index
      // neither array.
      if (n < 1 || n > npoin) continue;
      // The break counts each later occurrence once, so a node listed three times in one element
      // adds 2.
      for (int j = 1; j < k; ++j)
        if (LNODS(j, e) == n) {
          ++NDIAG(17);
          break;
        }
      if (first[n] == 0) first[n] = e;
      last[n] = e;
    }
  std::vector<int> restraintsOn(npoin + 1, 0);
  for (int r = 1; r <= c.NVFIX; ++r)
    if (!outside(NOFIX(r), 1, npoin)) ++restraintsOn[NOFIX(r)];

  // A node is in the front from its first element to its last, both included.
  std::vector<long long> change(nelem + 2, 0);
  for (int n = 1; n <= npoin; ++n) {
    if (first[n] == 0) {
      wrNeverAppears(n);
      ++NDIAG(18);
      // Only x and y are tested, and a value within 1E-30 of zero counts as no coordinate.
      if (std::fabs(COORD(1, n)) + std::fabs(COORD(2, n)) > kZeroCoord) ++NDIAG(19);
      NDIAG(20) += restraintsOn[n];
      continue;
    }
    // This is a difference array. A node in elements 2 to 5 with six variables adds 6 at change[2]
    // and takes 6 away at change[6], so the running sum below is the front width at each element.
    // A node whose last element is the final one needs no removal.
    change[first[n]] += ndofn;
    if (last[n] < nelem) change[last[n] + 1] -= ndofn;
  }
  long long sum = 0, W = 0;
  for (int e = 1; e <= nelem; ++e) {
    sum += change[e];
    W = std::max(W, sum);
  }
  wrFrontWidth(static_cast<int>(W));
  // For example, W = 72 gives MAXFRW = 73, while any W of 60 or less keeps 60.
  if (W > MINFRW) MAXFRW = static_cast<int>(W) + 1;

  std::map<int, int> seen;  // restraint entries so far by node number
  for (int r = 1; r <= c.NVFIX; ++r) {
    const int n = NOFIX(r);
    if (outside(n, 1, npoin)) ++NDIAG(22);
    bool positive = false;
    for (int d = 1; d <= ndofn; ++d) positive = positive || IFPRE(d, r) > 0;
    if (!positive) ++NDIAG(23);
    // seen[n]++ yields the earlier count, so a node restrained three times adds 0 + 1 + 2 = 3, one
    // for each pair of its entries.
    NDIAG(24) += seen[n]++;
  }

  bool any = false;
  for (int k = kFirstCheck2; k <= NPLDIAG; ++k)
    if (NDIAG(k) != 0) {
      wrCheck2Diag(k, NDIAG(k));
      any = true;
    }
  if (!any) return 0;
  copyDeckRest();
  return PLST_CHECK2;
}

}  // namespace korva
