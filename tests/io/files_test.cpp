#include "io/files.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <filesystem>

#include "support/rundir.h"

using namespace korva;
using korva::testing::RunDir;

// Files are opened as "UNKNOWN": opening empties nothing, the first record
// written replaces the old content, and a file never written keeps it.
TEST(Files, OpenKeepsContentUntilTheFirstRecord) {
  RunDir d("files");
  d.write("kept.txt", "old content\n");
  d.write("replaced.txt", "old content that is longer than the new one\n");
  ASSERT_TRUE(openChannel(41, "kept.txt   "));  // trailing blanks of the name removed
  ASSERT_TRUE(openChannel(42, "replaced.txt"));
  ASSERT_TRUE(openChannel(43, "created.txt"));
  EXPECT_TRUE(d.exists("created.txt"));
  EXPECT_EQ(d.read("replaced.txt"), "old content that is longer than the new one\n");
  writeLine(42, "new");
  putText(42, "open line ended by the close");
  closeAllChannels();
  EXPECT_EQ(d.read("kept.txt"), "old content\n");
  EXPECT_EQ(d.read("replaced.txt"), "new\nopen line ended by the close\n");
  EXPECT_EQ(d.read("created.txt"), "");
}

TEST(Files, RefusesWhatCannotBeOpened) {
  RunDir d("filesrefuse");
  EXPECT_FALSE(openChannel(41, "   "));
  EXPECT_FALSE(openChannel(41, "no/such/dir/x"));
  std::filesystem::create_directory("adir");
  EXPECT_FALSE(openChannel(41, "adir"));  // opens for reading, but takes no record
  EXPECT_FALSE(channelOpen(41));
  EXPECT_FALSE(openChannel(0, "x"));
  EXPECT_FALSE(openChannel(MXCHAN, "x"));
  ASSERT_TRUE(openChannel(41, "one.txt"));
  EXPECT_FALSE(openChannel(42, "one.txt"));  // one file on one channel at a time
  EXPECT_FALSE(channelOpen(42));
  writeLine(42, "lost: channel not open");  // writing on a closed channel does nothing
  closeChannel(42);                         // nor does closing it
  closeAllChannels();
  EXPECT_TRUE(openChannel(42, "one.txt"));
  closeAllChannels();
}

TEST(Files, EmptyChannelAndReadingBack) {
  RunDir d("filesread");
  d.write("s.txt", "line one\r\n\nlast line without end");
  ASSERT_TRUE(openChannel(41, "s.txt"));
  std::string line;
  ASSERT_TRUE(readLine(41, line));
  EXPECT_EQ(line, "line one");  // carriage return dropped
  ASSERT_TRUE(readLine(41, line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(readLine(41, line));
  EXPECT_EQ(line, "last line without end");
  EXPECT_FALSE(readLine(41, line));
  EXPECT_EQ(linesRead(41), 3);
  EXPECT_TRUE(emptyChannel(41));
  EXPECT_EQ(d.read("s.txt"), "");
  closeAllChannels();
}

// Parallel report sections write on separate channels while one of them opens
// and closes its own file around each use.
TEST(Files, ParallelSectionsOnSeparateChannels) {
  RunDir d("filespar");
  ASSERT_TRUE(openChannel(41, "a.txt"));
  omp_set_num_threads(2);
#pragma omp parallel sections
  {
#pragma omp section
    for (int i = 0; i < 2000; ++i) writeLine(41, std::string(1, 'a').append(std::to_string(i)));
#pragma omp section
    for (int i = 0; i < 200; ++i) {
      openChannel(42, "b.txt");
      writeLine(42, std::string(1, 'b').append(std::to_string(i)));
      closeChannel(42);
    }
  }
  closeAllChannels();
  std::string expect;
  for (int i = 0; i < 2000; ++i) expect += std::string(1, 'a').append(std::to_string(i)) + "\n";
  EXPECT_EQ(d.read("a.txt"), expect);
  EXPECT_EQ(d.read("b.txt"), "b199\n");
}

// Records lost on a full device are reported once per opening; a file that
// takes its records reports nothing.
TEST(Files, LostRecordsAreReportedOncePerOpening) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device here";
  RunDir d("fileslost");
  ASSERT_TRUE(openChannel(44, "/dev/full"));
  ASSERT_TRUE(openChannel(45, "fine.txt"));
  writeLine(44, "a record that finds no room");
  writeLine(45, "a record");
  EXPECT_TRUE(writeFailedOnce(44));
  EXPECT_FALSE(writeFailedOnce(44));
  EXPECT_FALSE(writeFailedOnce(45));
  ASSERT_TRUE(openChannel(44, "/dev/full"));
  EXPECT_FALSE(writeFailedOnce(44));  // nothing written since the opening
  writeLine(44, "another");
  EXPECT_TRUE(writeFailedOnce(44));
  closeAllChannels();
  EXPECT_EQ(d.read("fine.txt"), "a record\n");
}
