// The pile loop: pile-order merge of messages, failure codes, statuses and
// sums at any thread count, with the merges after the loop or as the piles
// finish, exceptions of a body carried to the caller, and the refusal of a
// direct report write from inside the loop in checked builds.
#include "io/pileloop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "io/files.h"
#include "io/pilescope.h"
#include "io/status.h"
#include "model/analysis.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "support/golden.h"
#include "support/scratch.h"
#include "threads/count.h"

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
Outcome runLoop(int threads, int entry, MergeWhen when = MergeWhen::AfterLoop) {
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
        // A merge may write: the loop is closed, or this thread merges.
        writeLine(kChan, "merged " + std::to_string(P));
      },
      when);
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
  for (MergeWhen when : {MergeWhen::AfterLoop, MergeWhen::AsReady})
    for (int threads : {1, 2, 4, 8}) {
      const Outcome o = runLoop(threads, 0, when);
      const int w = static_cast<int>(when);
      EXPECT_EQ(o.merged, one.merged) << threads << " " << w;
      EXPECT_EQ(o.partial, one.partial) << threads << " " << w;  // bit for bit: same order
      EXPECT_EQ(o.file, one.file) << threads << " " << w;
      EXPECT_EQ(o.status, one.status) << threads << " " << w;
      EXPECT_EQ(o.kfail, one.kfail) << threads << " " << w;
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

TEST(PileLoop, MergesAsReadyRunWhileLaterPilesAreStillRunning) {
  resetRunState();
  sizePileTables(64);
  setProcessorCount(8);
  int st = 0;
  double clock = 0.0;
  // One thread: each pile is merged before the next one starts.
  NTHREQ = 1;
  int merges = 0;
  PILELOOP(
      64, st, clock, [&](int P, int&) { EXPECT_EQ(merges, P - 1); }, [&](int, int) { ++merges; },
      MergeWhen::AsReady);
  EXPECT_EQ(merges, 64);
  // Four threads: the last pile waits until the first one is merged (which
  // the merges after the loop would never let happen).
  NTHREQ = 4;
  std::atomic<int> merged{0};
  bool seen = false;
  PILELOOP(
      64, st, clock,
      [&](int P, int&) {
        if (P != 64) return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (merged.load() == 0 && std::chrono::steady_clock::now() < until) {
        }
        seen = merged.load() > 0;
      },
      [&](int, int) { merged.fetch_add(1); }, MergeWhen::AsReady);
  setProcessorCount(0);
  EXPECT_TRUE(seen);
  EXPECT_EQ(merged.load(), 64);
}

TEST(PileLoop, ExceptionStopsTheMergesAsReadyAtItsPile) {
  // A body or a merge that throws: the piles before it may be merged, none
  // from it on; the first exception in pile order reaches the caller and the
  // lines of the piles not merged are dropped.
  for (int threads : {1, 3, 8})
    for (bool inMerge : {false, true}) {
      resetRunState();
      sizePileTables(40);
      setProcessorCount(8);
      NTHREQ = threads;
      std::vector<int> order;
      int st = 0;
      double clock = 0.0;
      try {
        PILELOOP(
            40, st, clock,
            [&](int P, int&) {
              pileLine(kChan, "kept");
              if (!inMerge && (P == 17 || P == 30)) throw std::runtime_error(std::to_string(P));
            },
            [&](int P, int) {
              if (inMerge && P == 17) throw std::runtime_error("merge 17");
              order.push_back(P);
            },
            MergeWhen::AsReady);
        ADD_FAILURE() << "no exception";
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), inMerge ? "merge 17" : "17");
      }
      setProcessorCount(0);
      EXPECT_LE(order.size(), 16u) << threads;
      for (std::size_t k = 0; k < order.size(); ++k) EXPECT_EQ(order[k], static_cast<int>(k) + 1);
      if (threads == 1) {
        EXPECT_EQ(order.size(), 16u);
      }
      EXPECT_FALSE(pileLoopOpen());
      // Nothing of the failed loop is left for the next one.
      korva::testing::ScratchDir dir("pileloop_asready");
      const std::string path = dir.path + "/next.txt";
      ASSERT_TRUE(openChannel(kChan, path));
      PILELOOP(
          40, st, clock, [](int, int&) {}, [](int, int) {}, MergeWhen::AsReady);
      closeChannel(kChan);
      EXPECT_EQ(korva::testing::fileText(path), "") << threads << " " << inMerge;
    }
}

TEST(PileLoop, LoopsInQuickSuccessionRunEveryPileOnce) {
  // Loops of every size from one pile up, one after another without a gap,
  // at thread counts that change from loop to loop (more threads than piles
  // too): a worker that wakes late must neither run a pile twice nor miss
  // one, and a loop ends only when its piles are done. Every tenth loop is
  // large enough to be handed out in chunks that shrink towards its end.
  resetRunState();
  constexpr int kMost = 400;
  sizePileTables(kMost);
  setProcessorCount(8);
  std::vector<int> runs(kMost + 1, 0);
  int st = 0;
  double clock = 0.0;
  long merged = 0, want = 0;
  for (int round = 0; round < 600; ++round) {
    const int np = round % 10 == 9 ? kMost - round / 10 : 1 + round % 40;
    NTHREQ = 1 + round % 8;
    std::fill(runs.begin(), runs.end(), 0);
    // Every other loop merges as the piles finish.
    PILELOOP(
        np, st, clock, [&](int P, int&) { ++runs[P]; },
        [&](int P, int) {
          EXPECT_EQ(runs[P], 1) << "round " << round << " pile " << P;
          merged += P;
        },
        round % 2 ? MergeWhen::AsReady : MergeWhen::AfterLoop);
    want += static_cast<long>(np) * (np + 1) / 2;
  }
  setProcessorCount(0);
  EXPECT_EQ(merged, want);
  EXPECT_EQ(st, 0);
}

TEST(WorkLoop, RunsEveryItemOnceOnThreadsOfItsCountAndCarriesAnException) {
  resetRunState();
  sizePileTables(1);
  setProcessorCount(8);
  std::vector<std::atomic<int>> runs(201);
  for (int threads : {1, 3, 8}) {
    NTHREQ = threads;
    for (int n : {1, 7, 200}) {
      for (auto& r : runs) r = 0;
      const int most = WORKTHREADS(n);
      EXPECT_EQ(most, std::min(threads, n));
      std::atomic<int> outside{0};
      WORKLOOP(n, [&](int I, int T) {
        ++runs[I];
        if (T < 0 || T >= most) ++outside;
      });
      EXPECT_EQ(outside, 0) << threads << " threads, " << n << " items";
      for (int I = 1; I <= n; ++I) ASSERT_EQ(runs[I], 1) << "item " << I;
    }
  }
  // The first item in item order that threw reaches the caller, after every
  // item has run.
  NTHREQ = 4;
  for (auto& r : runs) r = 0;
  try {
    WORKLOOP(50, [&](int I, int) {
      ++runs[I];
      if (I == 30 || I == 12) throw std::runtime_error("item " + std::to_string(I));
    });
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "item 12");
  }
  for (int I = 1; I <= 50; ++I) EXPECT_EQ(runs[I], 1) << "item " << I;
  setProcessorCount(0);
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

#if defined(KORVA_CHECKS)
TEST(PileLoopDeathTest, LoopStartedFromAMergeDuringTheLoopIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        resetRunState();
        sizePileTables(4);
        int st = 0;
        double clock = 0.0;
        PILELOOP(
            4, st, clock, [](int, int&) {},
            [](int, int) {
              int inner = 0;
              double c = 0.0;
              PILELOOP(
                  1, inner, c, [](int, int&) {}, [](int, int) {});
            },
            MergeWhen::AsReady);
      },
      "a pile loop started inside an open pile loop");
}
#endif
