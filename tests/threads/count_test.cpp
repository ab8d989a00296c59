#include "threads/count.h"

#include <gtest/gtest.h>
#include <omp.h>

using namespace korva;

TEST(SETNTHR, ThreadCountRule) {
  struct Case {
    int nproc, nreq, nwork, itwo, threads;
  };
  const Case cases[] = {
      {8, 0, 500, 0, 6},  // automatic: processors less 2 above 3
      {3, 0, 500, 0, 2},  // less 1 on 2 or 3 processors
      {2, 0, 500, 0, 1},  {1, 0, 500, 0, 1}, {8, 16, 500, 0, 8},  // never more than the processors
      {8, 3, 500, 0, 3},  {8, 0, 4, 0, 4},                        // never more than the piles
      {8, 0, 500, 1, 2},                                          // a pair of sections
      {8, -2, 500, 0, 1},  // a negative request still gets one thread
      {8, 0, 0, 0, 1},     // as does a region without work
  };
  for (const Case& c : cases)
    EXPECT_EQ(chooseThreads(c.nproc, c.nreq, c.nwork, c.itwo), c.threads)
        << c.nproc << " processors, request " << c.nreq << ", work " << c.nwork;
}

TEST(SETNTHR, CountersKeepTheLargestCount) {
  int used1 = 1, used2 = 1;
  const int maxt = 0, itwo = 0;
  int req = 2, work = 100;
  SETNTHR(req, maxt, used1, used2, work, itwo);
  const int first = used1;
  EXPECT_GE(first, 1);
  EXPECT_EQ(used2, first);
  req = 1;
  SETNTHR(req, maxt, used1, used2, work, itwo);
  EXPECT_EQ(used1, first);
  EXPECT_EQ(used2, first);
  // With 16 processors assumed, a request of 12 gets 12 threads whatever the machine.
  setProcessorCount(16);
  req = 12;
  SETNTHR(req, maxt, used1, used2, work, itwo);
  EXPECT_EQ(used1, 12);
  setProcessorCount(0);
}

// The count chosen goes to the engine's own team, not to the OpenMP run
// time: a front end's own parallel regions keep the count it set.
TEST(SETNTHR, ChoosesForTheEngineTeamAndLeavesTheRunTimeAlone) {
  const int before = omp_get_max_threads();
  int used1 = 0, used2 = 0;
  const int maxt = 0, itwo = 0, work = 100;
  setProcessorCount(16);
  for (int req : {12, 3, 1}) {
    EXPECT_EQ(SETNTHR(req, maxt, used1, used2, work, itwo), req);
    EXPECT_EQ(omp_get_max_threads(), before);
  }
  setProcessorCount(0);
}

// Whether other work keeps the machine busy, from the threads ready to run
// as the system counts them: the team about to start is taken off them (its
// workers may still spin), and the machine is busy when the rest fill every
// processor. A count that cannot be read says nothing of the machine.
namespace {
int gReady = 0;
int readyNow() { return gReady; }
}  // namespace

TEST(MachineBusy, ReadyThreadsLessTheTeamAgainstTheProcessors) {
  struct Row {
    int processors, team, ready;
    bool busy;
  };
  const Row rows[] = {
      {8, 6, 13, false},  // 7 others ready: one processor free
      {8, 6, 14, true},   // 8 others: every processor busy
      {8, 6, 40, true},   // a machine loaded several times over
      {8, 1, 8, false},   // the calling thread alone among 7 others
      {8, 1, 9, true},    // among 8 others
      {1, 1, 1, false},   // one processor, the caller alone
      {1, 1, 2, true},    // one processor, another thread ready beside the caller
      {8, 6, 0, false},   // fewer ready than the team: its workers asleep
      {8, 6, -1, false},  // the count cannot be read
  };
  setReadyThreadsHook(&readyNow);
  for (const Row& r : rows) {
    setProcessorCount(r.processors);
    gReady = r.ready;
    EXPECT_EQ(machineBusy(r.team), r.busy)
        << r.processors << " processors, team " << r.team << ", " << r.ready << " ready";
  }
  setReadyThreadsHook(nullptr);
  // A processor count set without a count of ready threads stands for a
  // machine of the test's own: never busy, whatever the machine's load.
  setProcessorCount(1);
  EXPECT_FALSE(machineBusy(1));
  setProcessorCount(0);
}

TEST(MachineBusy, ReadyThreadsReadFromTheLoadAverageText) {
  struct Row {
    const char* text;
    int ready;
  };
  const Row rows[] = {
      {"0.52 0.58 0.59 3/512 12345\n", 3},
      {"12.00 9.50 8.25 41/2048 777\n", 41},
      {"0.00 0.00 0.00 0/1 1\n", 0},
      {"0.52 0.58 0.59 /512 12345\n", -1},  // no number before the slash
      {"0.52 0.58 0.59 3 12345\n", -1},     // no slash
      {"0.52 0.58\n", -1},                  // fields missing
      {"", -1},
  };
  for (const Row& r : rows) EXPECT_EQ(readyInLoadavg(r.text), r.ready) << r.text;
}
