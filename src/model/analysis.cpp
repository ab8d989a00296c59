/*
 * Defines the foundation-analysis state of model/analysis.h and its reset, which zeroes the
 * failure code, the counters, KWRNAX and every result table.
 */
#include "model/analysis.h"

#include "model/reset.h"

namespace korva {

int KFAIL = 0;
// The three failure counters are atomic because the parallel pile loops increment them; the reset
// stores 0 into them.
std::atomic<int> NFBEAR{0};
std::atomic<int> NFPULL{0};
std::atomic<int> NFTORS{0};
int KWRNAX = 0;
Tab1<double> HINC({MXPPROP});
Tab2<double> PTOP(PILES, {NPTOP});
Tab3<double> PNVAL(PILES, {MXNODE, NQUANT});
Tab2<double> PTEQ(PILES, {NPTEQ});
Tab2<double> PTRD(PILES, {3});
Tab2<double> SPRNR(PILES, {MXNODE});

namespace {

// Fresh-process state: no failure, no counts, no stored results.
void resetAnalysis() {
  KFAIL = 0;
  NFBEAR = 0;
  NFPULL = 0;
  NFTORS = 0;
  KWRNAX = 0;
  HINC.fill(0.0);
  PTOP.fill(0.0);
  PNVAL.fill(0.0);
  PTEQ.fill(0.0);
  PTRD.fill(0.0);
  SPRNR.fill(0.0);
}

const ResetHook hook(&resetAnalysis);

}  // namespace

}  // namespace korva
