// The flexible-cap switch: decks written with KPLATE = 2, the plate
// analysed with any other positive value, and a failing plate reported as
// a warning naming the case while the run goes on.
#include "plate/flexcap.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "io/fmt.h"
#include "io/status.h"
#include "model/input.h"
#include "model/run.h"
#include "model/working.h"
#include "plate/plate_run.h"

using namespace korva;
using namespace korva::platefix;

namespace {

const double kLoad[6] = {1.0E5, 0.0, 0.0, 0.0, 0.0, 0.0};

// A 3-D project whose cap is a 2 x 2 plate without piles.
void project(int kplate) {
  KPLATE = kplate;
  capPlate(100.0, 80.0, 30.0, 2, 2, 3.0E6, 0.5, 0.1, 10);
  KFSTIF = 0;
  IUNITS = 1;
  NPILES = 0;
}

TEST(FlexibleCap, OptionTwoWritesTheDecksOnly) {
  PlateRunDir run("flexdecks");
  project(2);
  int st = 0;
  FLEXCAP(kLoad, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(korva::testing::RunDir::exists(deckName()));
  EXPECT_TRUE(korva::testing::RunDir::exists(keyName()));
  EXPECT_TRUE(korva::testing::RunDir::exists(PLRUNLIST));
  EXPECT_FALSE(korva::testing::RunDir::exists(listingName()));
  for (int line : {2, 3, 4, 5, 6}) EXPECT_EQ(PlateRunDir::read(kNames[line]), "") << line;
}

TEST(FlexibleCap, OtherOptionsAnalyseTheDeckAtEveryCase) {
  // The deck under the .pdk name (here given by the user) is analysed for
  // the case and again for the combination; each time the plot output file
  // takes KFSTIF and (NPILES, 1, IUNITS), and the results and summary files
  // the two headings; no warning; each solution its status line, and the
  // progress file the plate's last step and iteration of the combination.
  PlateRunDir run("flexrun");
  project(3);
  run.writeDeck(squareDeck().text());
  int st = 0;
  ICASE = 1;
  FLEXCAP(kLoad, st);
  ICOMB = 1;
  FLEXCAP(kLoad, st);
  EXPECT_EQ(st, 0);
  const std::string out = PlateRunDir::read(kNames[2]), sum = PlateRunDir::read(kNames[3]);
  const std::string plot = PlateRunDir::read(kNames[4]);
  for (const std::string* t : {&out, &sum}) {
    EXPECT_EQ(occurrences(*t,
                          "\n\n\n                 *****     COMPUTATION RESULTS     *****\n\n\n\n\n"
                          "     * TABLE I *   COMPUTATION ON INDIVIDUAL PILE\n"),
              2);
    EXPECT_EQ(occurrences(*t, "WARNING"), 0);
  }
  const std::string records = ldInt(0) + "\n" + ldInt(0) + ldInt(1) + ldInt(1) + "\n";
  EXPECT_EQ(plot, records + records);
  EXPECT_EQ(PlateRunDir::read(kNames[6]), "    1 ANALYSIS COMPLETED\n    1 ANALYSIS COMPLETED\n");
  const std::vector<std::string> progress = lines(PlateRunDir::read(kNames[8]));
  ASSERT_EQ(progress.size(), 3u);
  EXPECT_EQ(progress[0].rfind("- ANALYSIS FOR LOAD COMB   1/", 0), 0u) << progress[0];
  EXPECT_EQ(progress[1].rfind(" STEP:    2 TCUR:    1.0000 ITERATION:    ", 0), 0u) << progress[1];
  EXPECT_EQ(lines(PlateRunDir::read(stepsName())).back(), "END_STEP_DATA");
}

TEST(FlexibleCap, FailingPlateWarnsNamingTheCaseAndTheRunGoesOn) {
  // A refused deck for load case 2, a missing deck for combination 1, a
  // good deck for combination 2: a warning block naming each failed case on
  // the results and runtime files with status line 3, then a solved plate
  // with status line 1.
  PlateRunDir run("flexwarn");
  project(1);
  DeckText bad = squareDeck();
  bad.mat[0] = " 1 3.0E6 0.6 10.0";
  run.writeDeck(bad.text());
  int st = 0;
  ICASE = 2;
  FLEXCAP(kLoad, st);
  std::remove(deckName().c_str());
  ICOMB = 1;
  FLEXCAP(kLoad, st);
  korva::testing::RunDir::write(deckName(), squareDeck().text());
  ICOMB = 2;
  FLEXCAP(kLoad, st);
  EXPECT_EQ(st, 0);
  const std::string warn1 =
      "\n     ** WARNING **  FLEXIBLE PILE CAP NOT SOLVED FOR LOAD CASE    2\n"
      "                    THE PLATE DECK IS REFUSED (DIAGNOSIS ON THE PLATE LISTING)\n";
  const std::string warn2 =
      "\n     ** WARNING **  FLEXIBLE PILE CAP NOT SOLVED FOR LOAD COMBINATION    1\n"
      "                    PLATE FILE CANNOT BE USED: " +
      deckName() + "\n";
  for (int line : {2, 5}) {
    const std::string t = PlateRunDir::read(kNames[line]);
    EXPECT_NE(t.find(warn1), std::string::npos) << t;
    EXPECT_NE(t.find(warn2), std::string::npos) << t;
    EXPECT_EQ(occurrences(t, "** WARNING **"), 2);
  }
  EXPECT_EQ(PlateRunDir::read(kNames[6]),
            "    3 NO CONVERGENCE ON PILE CAP\n    3 NO CONVERGENCE ON PILE CAP\n"
            "    1 ANALYSIS COMPLETED\n");
  const std::string steps = PlateRunDir::read(stepsName());
  EXPECT_NE(steps.find("STEP       2"), std::string::npos);
}

TEST(FlexibleCap, StopRequestEndsThePlateRunAndTheRun) {
  // The stop-request file holds 1 when the plate run starts: the plate
  // stops at its first iteration, before any solve, and the cap solution
  // returns ST_STOP with no warning and no status line; the step results
  // are closed by their end record.
  PlateRunDir run("flexstop");
  project(1);
  run.writeDeck(squareDeck().text());
  FNSTOP.set(kNames[13]);
  korva::testing::RunDir::write(kNames[13], "1\n");
  int st = 0;
  ICASE = 1;
  FLEXCAP(kLoad, st);
  EXPECT_EQ(st, ST_STOP);
  EXPECT_EQ(PlateRunDir::read(kNames[2]).find("WARNING"), std::string::npos);
  EXPECT_EQ(PlateRunDir::read(kNames[6]), "");
  const std::string log = PlateRunDir::read(logName());
  EXPECT_NE(log.find("STEP     1"), std::string::npos);
  EXPECT_EQ(log.find("ITER ="), std::string::npos) << log;
  EXPECT_EQ(PlateRunDir::read(stepsName()), "END_STEP_DATA\n");
}

TEST(FlexibleCap, DecksThatCannotBeWrittenWarn) {
  PlateRunDir run("flexnodeck");
  project(2);
  std::vector<std::string> names = kNames;
  names[4] = "";  // no plot output file: no keyword deck name
  korva::testing::RunDir::writeNames(names);
  int st = 0;
  ICASE = 3;
  FLEXCAP(kLoad, st);
  EXPECT_NE(PlateRunDir::read(kNames[2]).find("FOR LOAD CASE    3\n                    THE PLATE "
                                              "DECKS CANNOT BE WRITTEN: Names.dat\n"),
            std::string::npos);
}

}  // namespace
