// Three-dimensional result writer, what only the three-dimensional road has
// (the behaviours both writers share are held in resultwriter_test.cpp): the
// combination envelope pass, the extreme tables read back from pile blocks
// that are short, unreadable or many, and a report file that cannot be
// written.
#include "results/envewr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "io/files.h"
#include "io/fmt.h"
#include "model/run.h"
#include "results/extwr.h"
#include "results/pntables.h"
#include "results/resultset.h"
#include "results_fixture.h"
#include "space_fixture.h"
#include "support/golden.h"
#include "threads/count.h"

using namespace korva;
using korvatest::count;
using korvatest::linesOf;
using korvatest::ResultFiles;

namespace {

// The combination envelope pass: its headings on the four files (the name
// line holds the envelope text), zeros in every table when no combination
// was folded after the clearing, the print flags IPENVM with the
// demand/capacity columns while a combination is current, and without them
// when no combination exists (ICOMB 0).
TEST(SpaceResultWriter, CombinationEnvelopePassesAfterAClearingPrintZeros) {
  korva::testing::RunDir dir("results3d_comb");
  for (int icomb : {2, 0}) {
    korvatest::setUpSpacePiles();
    korvatest::storeSpaceSolution(3.0);
    NENVCAS = 1;
    ENVCLR();
    ICOMB = icomb;
    IPLENVM = 2;
    IPNENVM = 100;
    for (int q = 1; q <= NQUANT; ++q) IPENVM(q) = q >= 20 ? 1 : 0;
    ResultFiles files;
    files.open();
    ENVEWR(2, 1);
    ENVEWR(2, 2);
    const auto t = files.close();
    EXPECT_EQ(t[3],
              "LOAD COMB. ENV : 1\n      MINIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n"
              "LOAD COMB. ENV : 2\n      MAXIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n");
    EXPECT_EQ(count(t[0], "\n     COMB. NAME     : MINIMUM ENVELOPE\n"), 1);
    EXPECT_EQ(count(t[1], "\n     COMB. NAME     : MAXIMUM ENVELOPE\n"), 1);
    EXPECT_EQ(t[2].rfind("LOAD COMB. ENV : 1\n", 0), 0u);
    // Every value printed is zero: the cap rows and the data rows.
    EXPECT_NE(t[0].find("                   0.00000           0.00000           0.00000 \n"),
              std::string::npos);
    EXPECT_NE(t[1].find("          0.0000             0.0000             0.0000 \n"),
              std::string::npos);
    // Pile-top rows after their titles; node rows after the flag record,
    // less their depth cell.
    bool top = false, nodes = false;
    for (const std::string& l : linesOf(t[2])) {
      if (l.rfind("* PILE GROUP *", 0) == 0 || l.size() < 22) nodes = false;
      const std::string v = top ? l : nodes ? l.substr(22) : "";
      if (v.find_first_not_of(" 0.E+-") != std::string::npos) ADD_FAILURE() << "non-zero: " << l;
      top = l.find("* PILE TOP DISP. AND REACT.") != std::string::npos;
      if (l.rfind("        25", 0) == 0) nodes = true;
    }
    // Columns 20-23 in both passes; the demand/capacity columns 24 and 25
    // ("DEM./CAP.") only while a combination is current.
    EXPECT_EQ(count(t[0], " DEM./CAP. "), icomb ? 2 * 2 * 3 : 0) << icomb;
    EXPECT_EQ(count(t[0], "FLEX. RIG."), 2 * 2 * 3) << icomb;
  }
  ICOMB = 0;
}

// A scratch file that ends inside the second pile block, and one whose
// pile-top field is not a number: the three-dimensional table stops with a
// warning on the summary and runtime files and writes no closing rows.
TEST(SpaceExtremeTables, ShortOrUnreadableScratchStopsTheTableWithAWarning) {
  korva::testing::RunDir dir("results3d_short");
  korvatest::setUpSpacePiles();
  ResultFiles files;
  files.open();
  std::string block, row = "          1      ";
  for (int k = 1; k <= 7; ++k) row += (k > 1 ? "  " : "") + fG(k, 12, 5, 1);
  for (int r = 1; r <= 4; ++r) block += row + "\n";
  for (int r = 1; r <= 4; ++r) block += std::string(r % 2 ? "        1" : "     x(FT)") + "\n";
  korva::testing::RunDir::write("job.envs", block + block.substr(0, 90));
  PrintFlags f{};
  EXTTAB(2, 3, 2, f);
  korva::testing::RunDir::write("job.envs", "          1        1.0000       bad\n" + block);
  EXTTAB(1, 1, 1, f);
  const auto t = files.close();
  const std::string warn = "ENVELOPE SCRATCH FILE ENDS EARLY OR HOLDS AN UNREADABLE FIELD";
  for (int k : {1, 4}) {
    const std::size_t first = t[k].find(warn);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(t[k].find("AT PILE BLOCK     2, RECORD 2"), std::string::npos);
    EXPECT_NE(t[k].find("AT PILE BLOCK     1, RECORD 1", first + 1), std::string::npos);
  }
  EXPECT_EQ(t[1].find("MINIMUM"), std::string::npos);
  // The stress of the pile read before the end is still shown.
  EXPECT_NE(t[1].find("          1            7.0000 \n"), std::string::npos);
}

}  // namespace

namespace {

// Pile block p of the scratch file, on channel IUENVS: four pile-top records
// of seven values that tie across piles, then the four records PNEXTWR
// writes for nodes 0 .. 4.
void writeScratchBlock(int p) {
  for (int r = 1; r <= 4; ++r) {
    std::string row = fX(5) + fI(p, 6) + fX(6);
    for (int k = 1; k <= 7; ++k)
      row += (k > 1 ? "  " : "") + fG(((p * 7 + k * r) % 5) - 2.0, 12, 5, 1);
    writeLine(IUENVS, row);
  }
  PileTable pv{};
  for (int s = 4; s <= 8; ++s)
    for (int q = 1; q <= NQUANT; ++q) pv[packIndex(s, q)] = std::sin(0.7 * p + s - q);
  PNEXTWR(p, 8, 24.0, pv.data());
}

// The extreme tables of a result set over twenty pile blocks of the scratch
// file, more than there are threads: the rows of every block are formatted
// in parallel, the tables written in pile order. The pile-top values tie
// across piles (the location rows name the first pile of each tie); the same
// tables at one and eight threads. Cut after the second record of block S
// (the first, a middle and the last block of a run of the blocks one work
// item formats), every table stops there: the tables of records 1 and 2 show
// S pile rows, the others S - 1, none of the later blocks.
TEST(SpaceExtremeTables, ManyPileBlocksGiveTheSameTablesAtOneAndEightThreads) {
  korva::testing::RunDir dir("results3d_many");
  korvatest::setUpSpacePiles();
  constexpr int kBlocks = 20;
  FNENVS.set("job.envs");
  openChannel(IUENVS, "job.envs");
  for (int p = 1; p <= kBlocks; ++p) writeScratchBlock(p);
  closeChannel(IUENVS);
  const std::string whole = korva::testing::RunDir::read("job.envs");
  PrintFlags f;
  f.fill(1);
  const auto tables = [&](int nthreads) {
    NTHREQ = nthreads;
    ResultFiles files;
    files.open();
    EXTWR(kBlocks, f);
    return files.close();
  };
  setProcessorCount(8);
  const auto one = tables(1), eight = tables(8);
  EXPECT_TRUE(korva::testing::sameReport(eight[1], one[1]));
  // The same tables with a work item for every block.
  sizePileTables(kBlocks);
  EXPECT_EQ(tables(8)[1], one[1]);
  sizePileTables(korvatest::kSpacePiles);
  // Five pile-top tables and the two along the piles, each with its location rows.
  EXPECT_EQ(count(one[1], "Pile N."), 2 * 5 + 2);
  for (int S : {7, 10, 13}) {
    SCOPED_TRACE(S);
    std::size_t cut = 0;
    // The scratch file as the run writes it when it stops there (a file
    // cut in place after the run wrote it is not read back at all).
    openChannel(IUENVS, "job.envs");
    for (int k = 0; k < (S - 1) * 8 + 2; ++k) {
      const std::size_t end = whole.find('\n', cut);
      writeLine(IUENVS, whole.substr(cut, end - cut));
      cut = end + 1;
    }
    closeChannel(IUENVS);
    const auto shortOne = tables(1), shortEight = tables(8);
    EXPECT_EQ(shortOne[1], shortEight[1]);
    const std::string& s = shortEight[1];
    EXPECT_EQ(count(s, "AT PILE BLOCK" + fI(S, 6) + ", RECORD 3"), 7);
    EXPECT_EQ(count(s, "Pile N."), 0);
    const std::size_t t1 = s.find("* PILE TOP DISPLACEMENTS *"), w1 = s.find("** WARNING **");
    EXPECT_NE(s.substr(t1, w1 - t1).find(fI(S, 11) + fX(11)), std::string::npos);
    EXPECT_EQ(s.find(fI(S + 1, 11) + fX(11)), std::string::npos);
    EXPECT_EQ(s.find("\n" + fI(S, 9) + " "), std::string::npos);
    EXPECT_NE(s.find("\n" + fI(S - 1, 9) + " "), std::string::npos);
  }
  setProcessorCount(0);
}

// The result writer reads each pile's scratch records back as the pile
// writes them, not from the whole file after its loop: the tables must be
// those of the file, here with a field of block 5 that cannot be read (every
// table of that record stops there) and at one and eight threads. A block
// that is not eight whole records, or a block out of range, is refused: the
// writer then reads the file.
TEST(SpaceExtremeTables, BlocksReadBackInTheLoopGiveTheTablesOfTheFile) {
  korva::testing::RunDir dir("results3d_blocks");
  korvatest::setUpSpacePiles();
  constexpr int kBlocks = 12;
  std::vector<std::string> block(kBlocks + 1);
  openChannel(IUENVS, "job.envs");
  for (int p = 1; p <= kBlocks; ++p) {
    ChannelCapture c;
    {
      const CaptureScope capture(c);
      writeScratchBlock(p);
    }
    block[static_cast<std::size_t>(p)] = c.records(IUENVS);
  }
  closeChannel(IUENVS);
  // Record 2 of block 5: its second value cannot be read.
  std::string& bad = block[5];
  const std::size_t second = bad.find('\n') + 1 + 29;
  bad.replace(second, 12, "     garbage");
  std::string whole;
  for (int p = 1; p <= kBlocks; ++p) whole += block[static_cast<std::size_t>(p)];
  PrintFlags f;
  f.fill(1);
  setProcessorCount(8);
  for (int nthreads : {1, 8}) {
    SCOPED_TRACE(nthreads);
    NTHREQ = nthreads;
    korva::testing::RunDir::write("job.envs", whole);
    ResultFiles fromFile;
    fromFile.open();
    EXTWR(kBlocks, f);
    const auto expected = fromFile.close();
    ResultFiles inLoop;
    inLoop.open();
    beginBlockRows(ExtremeForm::Space, kBlocks, f);
    for (int p = 1; p <= kBlocks; ++p)
      ASSERT_TRUE(blockRowsOf(p, block[static_cast<std::size_t>(p)]));
    writeBlockRows();
    const auto t = inLoop.close();
    EXPECT_EQ(t[1], expected[1]);
    EXPECT_EQ(t[4], expected[4]);
    EXPECT_EQ(count(t[1], "AT PILE BLOCK     5, RECORD 2"), 1);
  }
  setProcessorCount(0);
  beginBlockRows(ExtremeForm::Space, kBlocks, f);
  const std::string& one = block[1];
  EXPECT_FALSE(blockRowsOf(1, one.substr(0, one.size() - 1)));  // last record open
  EXPECT_FALSE(blockRowsOf(1, one.substr(0, one.rfind('\n', one.size() - 2) + 1)));  // seven
  EXPECT_FALSE(blockRowsOf(1, one + block[2]));                                      // sixteen
  EXPECT_FALSE(blockRowsOf(1, ""));
  EXPECT_FALSE(blockRowsOf(0, one));
  EXPECT_FALSE(blockRowsOf(kBlocks + 1, one));
}

// An output results file on a full device loses its pile tables: the writer
// says so once on the runtime file (not again for the next result set),
// while the other files get their records as usual.
TEST(SpaceResultWriter, ReportFileThatCannotBeWrittenIsWarnedOnceOnTheRuntimeFile) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device here";
  korva::testing::RunDir dir("results3d_full");
  korvatest::setUpSpacePiles();
  ResultFiles files;
  files.open();
  closeChannel(IUOUT);
  ASSERT_TRUE(openChannel(IUOUT, "/dev/full"));
  FNOUT.set("/dev/full");
  korvatest::writeSpaceSolution(1, 0, 1.0, 1, 5);
  korvatest::writeSpaceSolution(2, 0, 2.0, 1, 5);
  const auto t = files.close();
  EXPECT_EQ(t[4],
            "\n     ** WARNING **  REPORT FILE CANNOT BE WRITTEN: /dev/full\n"
            "                    ITS RESULT TABLES ARE INCOMPLETE\n\n");
  EXPECT_EQ(count(t[2], "* PILE GROUP *"), 2 * korvatest::kSpacePiles);
  EXPECT_EQ(count(t[1], "* PILE TOP REACTIONS *"), 2 * 2);
}

}  // namespace
