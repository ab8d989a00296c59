// The pile loop: pile-order merge of messages, failure codes, statuses and
// sums at any thread count, exceptions of a body carried to the caller, and
// the refusal of a direct report write from inside the loop in checked
// builds.
#include "io/pileloop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "io/files.h"
#include "io/pilescope.h"
#include "io/status.h"
#include "io/threads.h"
#include "model/analysis.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "support/golden.h"
#include "support/scratch.h"

using namespace korva;

namespace {

constexpr int kChan = 61;

struct Outcome {
  int status = 0, kfail = 0;
  std::vector<int> merged;      // piles in the order merged, with their status
  std::vector<double> partial;  // running sum seen by each merge
  std::string file;
};

// Nine piles: pile 3 and 7 write a line, pile 4 fails softly, pile 5 and 8
// end with a fatal status, every pile gives the value 1 / P.
Outcome runLoop(int threads, int entry) {
  resetRunState();
  sizePileTables(9);
  korva::testing::ScratchDir dir("pileloop");
  const std::string path = dir.path + "/lines.txt";
  EXPECT_TRUE(openChannel(kChan, path));
  // The requested threads also on a machine with fewer processors.
  setProcessorCount(8);
  NTHREQ = threads;
  std::vector<double> value(10, 0.0);
  Outcome o;
  o.status = entry;
  double sum = 0.0;
  double clock = 0.0;
  PILELOOP(
      9, o.status, clock,
      [&](int P, int& st) {
        EXPECT_EQ(st, entry);
        if (P == 3 || P == 7) pileLine(kChan, "pile " + std::to_string(P));
        if (P == 4) pileFail(KF_AXCONV);
        if (P == 5) st = ST_DETZERO;
        if (P == 8) st = ST_AXCONV;
        value[P] = 1.0 / P;
      },
      [&](int P, int st) {
        o.merged.push_back(P * 100 + st);
        sum += value[P];
        o.partial.push_back(sum);
        // A merge may write: the loop is closed.
        writeLine(kChan, "merged " + std::to_string(P));
      });
  o.kfail = KFAIL;
  closeChannel(kChan);
  o.file = korva::testing::fileText(path);
  EXPECT_GT(clock, 0.0);
  EXPECT_EQ(NTHUSE(1), std::min(threads, 9));
  setProcessorCount(0);
  return o;
}

}  // namespace

TEST(PileLoop, MergesInPileOrderAtAnyThreadCount) {
  const Outcome one = runLoop(1, 0);
  for (int threads : {2, 4, 8}) {
    const Outcome o = runLoop(threads, 0);
    EXPECT_EQ(o.merged, one.merged) << threads;
    EXPECT_EQ(o.partial, one.partial) << threads;  // bit for bit: same order of sums
    EXPECT_EQ(o.file, one.file) << threads;
    EXPECT_EQ(o.status, one.status) << threads;
    EXPECT_EQ(o.kfail, one.kfail) << threads;
  }
  // Each pile's lines come just before its own merge; the last fatal status
  // in pile order is the loop's; the soft failure reaches KFAIL.
  std::string want;
  for (int p = 1; p <= 9; ++p) {
    if (p == 3 || p == 7) want += "pile " + std::to_string(p) + "\n";
    want += "merged " + std::to_string(p) + "\n";
  }
  EXPECT_EQ(one.file, want);
  EXPECT_EQ(one.merged, (std::vector<int>{100, 200, 300, 400, 500 + ST_DETZERO, 600, 700,
                                          800 + ST_AXCONV, 900}));
  EXPECT_EQ(one.status, ST_AXCONV);
  EXPECT_EQ(one.kfail, KF_AXCONV);
}

TEST(PileLoop, EntryStatusStartsEveryPileAndStaysWithoutFailure) {
  // Every pile starts from the caller's status word; the last pile keeps it.
  const Outcome o = runLoop(4, 7);
  EXPECT_EQ(o.merged[0], 100 + 7);
  EXPECT_EQ(o.merged[4], 500 + ST_DETZERO);
  EXPECT_EQ(o.status, 7);
  int st = 7;
  double clock = 0.0;
  PILELOOP(
      3, st, clock, [](int, int&) {}, [](int, int) {});
  EXPECT_EQ(st, 7);
  st = 0;
  PILELOOP(
      0, st, clock, [](int, int&) { FAIL(); }, [](int, int) { FAIL(); });
  EXPECT_EQ(st, 0);
}

TEST(PileLoop, ExceptionOfABodyReachesTheCallerAfterTheLoop) {
  resetRunState();
  sizePileTables(12);
  setProcessorCount(8);
  NTHREQ = 4;
  std::vector<int> ran(13, 0);
  int st = 0, merges = 0;
  double clock = 0.0;
  try {
    PILELOOP(
        12, st, clock,
        [&](int P, int&) {
          ran[P] = 1;
          pileFail(KF_NOCLOSE);
          if (P == 6 || P == 11) throw std::runtime_error("pile " + std::to_string(P));
        },
        [&](int, int) { ++merges; });
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "pile 6");  // the first pile in pile order that threw
  }
  setProcessorCount(0);
  for (int p = 1; p <= 12; ++p) EXPECT_EQ(ran[p], 1) << "every pile ran, pile " << p;
  EXPECT_EQ(merges, 0);
  EXPECT_EQ(KFAIL, 0);
  EXPECT_FALSE(pileLoopOpen());
  // Nothing of the failed loop is left for the next one.
  PILELOOP(
      12, st, clock, [](int, int&) {}, [](int, int) {});
  EXPECT_EQ(KFAIL, 0);
}

TEST(PileLoop, LoopsInQuickSuccessionRunEveryPileOnce) {
  // Loops of every size from one pile up, one after another without a gap,
  // at thread counts that change from loop to loop (more threads than piles
  // too): a worker that wakes late must neither run a pile twice nor miss
  // one, and a loop ends only when its piles are done.
  resetRunState();
  sizePileTables(40);
  setProcessorCount(8);
  std::vector<int> runs(41, 0);
  int st = 0;
  double clock = 0.0;
  long merged = 0, want = 0;
  for (int round = 0; round < 600; ++round) {
    const int np = 1 + round % 40;
    NTHREQ = 1 + round % 8;
    std::fill(runs.begin(), runs.end(), 0);
    PILELOOP(
        np, st, clock, [&](int P, int&) { ++runs[P]; },
        [&](int P, int) {
          EXPECT_EQ(runs[P], 1) << "round " << round << " pile " << P;
          merged += P;
        });
    want += static_cast<long>(np) * (np + 1) / 2;
  }
  setProcessorCount(0);
  EXPECT_EQ(merged, want);
  EXPECT_EQ(st, 0);
}

#if defined(KORVA_CHECKS)
TEST(PileLoopDeathTest, DirectReportWriteInsideTheLoopIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  korva::testing::ScratchDir dir("pileloop_death");
  EXPECT_DEATH(
      {
        resetRunState();
        sizePileTables(2);
        openChannel(kChan, dir.path + "/direct.txt");
        int st = 0;
        double clock = 0.0;
        PILELOOP(
            2, st, clock, [](int P, int&) { writeLine(kChan, "direct " + std::to_string(P)); },
            [](int, int) {});
      },
      "channel 61 written directly inside a parallel pile loop");
}
#endif
