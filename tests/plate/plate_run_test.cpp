// Whole runs of a three-dimensional project with a flexible cap: the decks
// written by one run (KPLATE = 2) and analysed by the next (KPLATE = 1) at
// every case and combination, with no file of the run replaced and the same
// plate reports at one and eight threads.
#include "plate/plate_run.h"

#include <gtest/gtest.h>

#include <string>

#include "control/stages.h"
#include "support/rundir.h"

using korva::testing::RunDir;
using namespace korva::platefix;

namespace {

// The space example with the plate option KPLATE, a 3 x 3 plate mesh of
// concrete, the plate stepping (TOLDEF 0.5, TOLROT 0.05) in every case and
// combination, and THREADS requested by each.
std::string spaceInput(int kplate, int threads) {
  std::string in = RunDir::read(std::string(KORVA_SOURCE_DIR) + "/examples/space/input.dat");
  auto edit = [&](const std::string& what, const std::string& by, bool all = false) {
    for (std::size_t at = in.find(what); at != std::string::npos;
         at = in.find(what, at + by.size())) {
      in.replace(at, what.size(), by);
      if (!all) break;
    }
  };
  edit("2 3 0 0 0 0", "2 3 0 " + std::to_string(kplate) + " 0 0");
  edit("3.6 3.6 1.2\n", "3.6 3.6 1.2\n0.0 0.0 3 3 3.0E7 0.2\n");
  edit("2 1 1.0 0 0.0 0.0 0 0", "2 1 1.0 0 0.5 0.05 0 0", true);
  edit("2 1 0 0.0 0.0 0 0", "2 1 0 0.5 0.05 0 0");
  edit("0 0 0 1 100 100 100", "0 0 " + std::to_string(threads) + " 1 100 100 100", true);
  return in;
}

TEST(FlexibleCapRun, DecksOfOneRunAreAnalysedByTheNextAtEveryCase) {
  RunDir dir("plwhole");
  RunDir::writeNames(kNames);
  const std::string decksInput = spaceInput(2, 1);
  RunDir::write(kNames[0], decksInput);
  int status = -1;
  korva::RUNMAIN(status);
  ASSERT_EQ(status, 0) << RunDir::read(kNames[5]);
  // The decks of the last solution (the combination) and the run list; the
  // run's own files keep their roles.
  EXPECT_EQ(RunDir::read(kNames[0]), decksInput);
  EXPECT_TRUE(RunDir::exists(deckName()));
  EXPECT_TRUE(RunDir::exists(keyName()));
  EXPECT_EQ(lines(RunDir::read(korva::PLRUNLIST)).size(), 5u);
  EXPECT_EQ(RunDir::read(kNames[4]).find("KORVA5_FC"), std::string::npos);
  EXPECT_FALSE(RunDir::exists(listingName()));
  const std::string deck = RunDir::read(deckName());

  // The next run analyses that deck for each case and the combination, at
  // one thread and at eight, with the same plate reports.
  std::string reports[2];
  for (int t = 0; t < 2; ++t) {
    RunDir::write(kNames[0], spaceInput(1, t == 0 ? 1 : 8));
    status = -1;
    korva::RUNMAIN(status);
    ASSERT_EQ(status, 0) << RunDir::read(kNames[5]);
    EXPECT_EQ(RunDir::read(deckName()), deck);
    const std::string out = RunDir::read(kNames[2]);
    EXPECT_EQ(occurrences(out, "* TABLE I *   COMPUTATION ON INDIVIDUAL PILE"), 3);
    EXPECT_EQ(occurrences(out, "** WARNING **  FLEXIBLE PILE CAP"), 0) << out;
    EXPECT_EQ(RunDir::read(kNames[6]).find("NO CONVERGENCE ON PILE CAP"), std::string::npos);
    const std::string steps = RunDir::read(stepsName());
    EXPECT_EQ(lines(steps).back(), "END_STEP_DATA");
    EXPECT_GE(occurrences(steps, "\nSTEP "), 1);
    reports[t] =
        RunDir::read(listingName()) + steps + RunDir::read(logName()) + RunDir::read(traceFile());
  }
  EXPECT_TRUE(reports[0] == reports[1]) << "plate reports differ between 1 and 8 threads";
}

}  // namespace
