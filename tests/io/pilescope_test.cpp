// Failure codes of the piles of one loop merged into KFAIL: pile order, the
// precedence of a lateral non-closure over an axial code, and the same
// outcome at one and four threads.
#include "io/pilescope.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <vector>

#include "model/analysis.h"

using namespace korva;

namespace {

struct Report {
  int pile, code;
};

// Eight piles in a parallel loop; each reports its codes in the order listed.
int mergedCode(const std::vector<Report>& reports, int before, int threads) {
  KFAIL = before;
  omp_set_num_threads(threads);
#pragma omp parallel for schedule(static)
  for (int p = 1; p <= 8; ++p) {
    openPileScope(p);
    for (const Report& r : reports)
      if (r.pile == p) pileFail(r.code);
    closePileScope();
  }
  mergePileScopes(1, 8);
  return KFAIL;
}

}  // namespace

TEST(PileFailureCodes, LateralNonClosureIsNeverHiddenByAnAxialCode) {
  struct Row {
    std::vector<Report> reports;
    int before, expected;
    const char* source;
  };
  const Row rows[] = {
      {{}, 0, 0, "no pile failed"},
      {{{3, 4}}, 0, 4, "one axial non-convergence"},
      {{{2, 1}, {5, 4}}, 0, 1, "axial code of a later pile"},
      {{{2, 4}, {5, 1}}, 0, 1, "non-closure of a later pile"},
      {{{6, 1}, {6, 4}}, 0, 1, "one pile: non-closure, then axial"},
      {{{1, 4}, {7, 4}}, 0, 4, "two axial codes"},
      {{{4, 4}}, 1, 1, "non-closure left by an earlier loop of the iteration"},
      {{{4, 4}}, 2, 2, "singular tangent already set"},
      {{{4, 1}}, 4, 1, "non-closure replaces an axial code"},
  };
  const int saved = omp_get_max_threads();
  for (const Row& row : rows) {
    const int one = mergedCode(row.reports, row.before, 1);
    const int four = mergedCode(row.reports, row.before, 4);
    EXPECT_EQ(one, row.expected) << row.source;
    EXPECT_EQ(four, row.expected) << row.source;
  }
  omp_set_num_threads(saved);
  // Outside a pile loop the rule is the same.
  KFAIL = 1;
  pileFail(4);
  EXPECT_EQ(KFAIL, 1);
  KFAIL = 0;
}
