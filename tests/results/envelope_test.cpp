// Envelope store clearing and the cap updater.
#include "model/envelope.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/reset.h"
#include "model/working.h"

using namespace korva;

namespace {

// Sets every stored value of both the minimum and maximum envelope records to v, so that each
// check can tell a cleared cell from one left untouched.
void fillStores(double v) {
  for (EnvRecord* r : {&ENVMIN, &ENVMAX}) {
    r->ENVCAPL.fill(v);
    r->ENVCAPD.fill(v);
    r->ENVTOP1.fill(v);
    r->ENVTOP2.fill(v);
    // Runs to the pile table's allocated upper bound rather than NPILES, so piles beyond NPILES
    // are filled too and can show that clearing stops at NPILES.
    for (int p = 1; p <= r->ENVPILE.hi(1); ++p)
      for (int s = 1; s <= MXNODE; ++s)
        for (int q = 1; q <= NQUANT; ++q) r->ENVPILE(p, s, q) = v;
  }
}

TEST(EnvelopeClear, PlaneClearingZeroesEveryPrintedValueOfTheAnalysedPiles) {
  resetRunState();
  NPILES = 3;
  sizePileTables(NPILES);
  fillStores(9.0);
  ENVCLR2D();
  ENVCLR2D();  // twice is once
  for (const EnvRecord* r : {&ENVMIN, &ENVMAX}) {
    EXPECT_EQ(r->ENVCAPL(3), 0.0);
    EXPECT_EQ(r->ENVCAPD(1), 0.0);
    EXPECT_EQ(r->ENVCAPL(4), 9.0);  // three-dimensional components untouched
    EXPECT_EQ(r->ENVTOP1(3, 7), 0.0);
    EXPECT_EQ(r->ENVTOP2(1, 1), 0.0);
    EXPECT_EQ(r->ENVTOP1(4, 1), 9.0);  // beyond NPILES
    // Every quantity is cleared, also 9-25: a combination phase with no
    // solved combination must not show the load-case moments.
    for (int q = 1; q <= NQUANT; ++q) {
      EXPECT_EQ(r->ENVPILE(3, 50, q), 0.0) << q;
      EXPECT_EQ(r->ENVPILE(4, 50, q), 9.0) << q;
    }
  }
}

TEST(EnvelopeClear, SpaceClearingZeroesAllValuesAndOnlyTheCapWithoutPiles) {
  resetRunState();
  NPILES = 2;
  sizePileTables(NPILES);
  fillStores(-4.0);
  ENVCLR();
  EXPECT_EQ(ENVMAX.ENVCAPD(6), 0.0);
  EXPECT_EQ(ENVMIN.ENVTOP2(2, 13), 0.0);
  EXPECT_EQ(ENVMAX.ENVPILE(2, 107, 25), 0.0);
  // Pile 3 lies beyond NPILES = 2, so it keeps the fill.
  EXPECT_EQ(ENVMAX.ENVPILE(3, 4, 1), -4.0);
  // With no piles, ENVCLR clears only the cap stores; the pile-top stores keep their -4.
  NPILES = 0;
  fillStores(-4.0);
  ENVCLR();
  EXPECT_EQ(ENVMIN.ENVCAPL(1), 0.0);
  EXPECT_EQ(ENVMIN.ENVTOP1(1, 1), -4.0);
}

TEST(EnvelopeCap, FirstSolutionStartsThenFoldsSkippingNaN) {
  resetRunState();
  fillStores(7.0);
  const double l1[6] = {1, 2, 3, 4, 5, 6}, d1[6] = {-1, -2, -3, -4, -5, -6};
  const double l2[6] = {0, 3, NAN, 4, 5, 6}, d2[6] = {0, 0, 0, 0, 0, 0};
  // NENVCAS = 1 marks the first solution: ENVCAP takes it as both minimum and maximum instead of
  // folding it with the 7.0 fill.
  NENVCAS = 1;
  ENVCAP(l1, d1);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(ENVMIN.ENVCAPL(k), ENVMAX.ENVCAPL(k));
    EXPECT_EQ(ENVMIN.ENVCAPD(k), d1[k - 1]);
  }
  NENVCAS = 2;
  // The second solution folds in: component 1's minimum drops from 1 to 0, while component 3's NaN
  // is skipped, leaving 3 in both records.
  ENVCAP(l2, d2);
  EXPECT_EQ(ENVMIN.ENVCAPL(1), 0.0);
  EXPECT_EQ(ENVMAX.ENVCAPL(2), 3.0);
  EXPECT_EQ(ENVMIN.ENVCAPL(3), 3.0);
  EXPECT_EQ(ENVMAX.ENVCAPL(3), 3.0);
  EXPECT_EQ(ENVMAX.ENVCAPD(1), 0.0);
  EXPECT_EQ(ENVMIN.ENVCAPD(1), -1.0);
}

}  // namespace
