/*
 * Writes the stiffness output file and guards its pile blocks against stale values. The driver
 * writes the case line, then capStiffnessMatrix writes the cap tangent and EQSTWR writes one block
 * per pile from PTEQ. markEquivalentStiffnesses runs before the pile solutions of a stiffness
 * pass, and zeroUnstoredStiffnesses runs after them. A NaN axial head force shows which piles
 * stored nothing.
 */
#include "cap/eqstwr.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cap/capout.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/writers.h"
#include "model/analysis.h"
#include "model/input.h"
#include "model/run.h"
#include "model/sizes.h"
#include "model/table.h"
#include "model/working.h"

namespace korva {

void capStiffnessMatrix(const double* K, int n) {
  writeLine(IUEQST, "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
  for (int i = 0; i < n; ++i) {
    WRBLNK(IUEQST, 5);
    // K is stored by columns, so row i takes every n-th entry: with n 3, row 1 prints K[1], K[4]
    // and K[7].
    for (int j = 0; j < n; ++j) WRREAL(IUEQST, 19, 5, K[i + n * j]);
    WREOL(IUEQST);
  }
}

void EQSTWR() {
  const bool plane = planeAnalysis();
  // Clamping to the pile slots keeps every PTEQ index inside its table even when NPILES exceeds
  // it.
  const int np = std::clamp(NPILES, 0, pileSlots());
  for (int P = 1; P <= np; ++P) {
    writeLine(IUEQST, "* PILE GROUP *" + fI(P, 6));
    writeLine(IUEQST, "       * PILE TOP EQUIVALENT STIFFNESSES");
    WRREAL(IUEQST, 17, 8, PTEQ(P, PTEQFAX));
    WRREAL(IUEQST, 17, 8, PTEQ(P, PTEQKAX));
    if (!plane) WRREAL(IUEQST, 17, 8, PTEQ(P, PTEQKTOR));
    WREOL(IUEQST);
    writeLine(IUEQST, "       * EQUIVALENT STIFFNESSES ALONG PILE");
    WRBLNK(IUEQST, 6);
    WRREAL(IUEQST, 16, 8, PTEQ(P, plane ? PTEQH2D : PTEQH3D));
    WREOL(IUEQST);
    // Node positions of the head to the tip. The table holds at most MXINC
    // increments.
    const int n = std::clamp(NINC(IPROP(P)), 0, MXINC);
    // n increments give n + 1 nodes, head to tip; for example, 10 increments write 11 rows.
    for (int k = 1 + NODOFF; k <= n + 1 + NODOFF; ++k) {
      WRBLNK(IUEQST, 6);
      WRREAL(IUEQST, 16, 8, PTEQ(P, PTEQDEP + k));
      WRREAL(IUEQST, 17, 8, PTEQ(P, PTEQKY + k));
      if (!plane) WRREAL(IUEQST, 17, 8, PTEQ(P, PTEQKZ + k));
      WREOL(IUEQST);
    }
  }
}

void markEquivalentStiffnesses() {
  const int np = std::clamp(NPILES, 0, pileSlots());
  for (int p = 1; p <= np; ++p) {
    PTEQ.fillPile(p, 0.0);
    // The NaN marks the pile as not stored until its lateral solution writes a number here; the
    // fill has already zeroed every other entry.
    PTEQ(p, PTEQFAX) = std::numeric_limits<double>::quiet_NaN();
  }
}

void zeroUnstoredStiffnesses() {
  const int np = std::clamp(NPILES, 0, pileSlots());
  for (int p = 1; p <= np; ++p)
    if (std::isnan(PTEQ(p, PTEQFAX))) {
      // The zero replaces the NaN so that EQSTWR writes a number for this pile.
      PTEQ(p, PTEQFAX) = 0.0;
      printPassWarning(p, true);
    }
}

}  // namespace korva
