#include "io/files.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "support/golden.h"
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
  // Only a regular file or a character device is a file: a directory opens
  // for reading but takes no record, a pipe would hold the opening until a
  // peer opens its other end. Refused at once, whatever the opening is for.
  std::filesystem::create_directory("adir");
  ASSERT_EQ(mkfifo("afifo", 0644), 0);
  for (Replace how : {Replace::AtFirstRecord, Replace::InPlace, Replace::Never}) {
    errno = 0;
    EXPECT_FALSE(openChannel(41, "adir", how));
    EXPECT_EQ(errno, EISDIR);
    errno = 0;
    EXPECT_FALSE(openChannel(41, "afifo", how));
    EXPECT_EQ(errno, ENXIO);
    EXPECT_FALSE(channelOpen(41));
  }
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
  // Emptied again with nothing written since, with records written out
  // since, and with records only gathered since: empty each time, and the
  // records written after it are the file's.
  EXPECT_TRUE(emptyChannel(41));
  EXPECT_EQ(d.read("s.txt"), "");
  writeLine(41, "written out");
  flushChannel(41);
  EXPECT_EQ(d.read("s.txt"), "written out\n");
  EXPECT_TRUE(emptyChannel(41));
  EXPECT_EQ(d.read("s.txt"), "");
  writeLine(41, "gathered");
  EXPECT_TRUE(emptyChannel(41));
  EXPECT_EQ(d.read("s.txt"), "");
  writeLine(41, "after");
  closeChannel(41);
  EXPECT_EQ(d.read("s.txt"), "after\n");
  // A file written over in place opens for writing, but a directory still
  // refuses.
  std::filesystem::create_directory("adir");
  EXPECT_FALSE(openChannel(41, "adir", Replace::InPlace));
  closeAllChannels();
}

// The first record of a run empties a report: from then on the file holds
// none of the old content, before any record reaches it, and a flush leaves
// it holding the records so far, as does the close, shorter or longer than
// before. A file written over in place keeps the old content until its
// records are flushed over it, and is cut after them then.
TEST(Files, RewrittenFileEndsAfterItsLastRecordAtFlushAndClose) {
  RunDir d("filescut");
  std::string old;
  for (int i = 0; i < 2000; ++i) old += "old record " + std::to_string(i) + "\n";
  for (Replace how : {Replace::AtFirstRecord, Replace::InPlace}) {
    const bool inPlace = how == Replace::InPlace;
    d.write("r.txt", old);
    ASSERT_TRUE(openChannel(42, "r.txt", how));
    EXPECT_EQ(d.read("r.txt"), old);  // opening alone keeps it
    writeLine(42, "first");
    EXPECT_EQ(d.read("r.txt"), inPlace ? old : "");
    flushChannel(42);
    EXPECT_EQ(d.read("r.txt"), "first\n");
    writeLine(42, "second");
    closeChannel(42);
    EXPECT_EQ(d.read("r.txt"), "first\nsecond\n");
    const std::string longer(100000, 'y');
    ASSERT_TRUE(openChannel(42, "r.txt", how));
    writeLine(42, longer);
    closeChannel(42);
    EXPECT_EQ(d.read("r.txt"), longer + "\n");
    closeAllChannels();
  }
}

// Records are read whole, whatever their length or bytes, across the blocks
// the file is read in.
TEST(Files, ReadsRecordsOfAnyLengthAndByte) {
  RunDir d("filesblocks");
  const std::string longRecord(70000, 'x');
  const std::string withNul("a\0b", 3);
  std::string text;
  for (int i = 0; i < 3000; ++i) text += std::to_string(i) + "\r\n";
  text += longRecord + "\n" + withNul + "\n" + longRecord;
  d.write("b.txt", text);
  ASSERT_TRUE(openChannel(41, "b.txt"));
  std::string line;
  for (int i = 0; i < 3000; ++i) {
    ASSERT_TRUE(readLine(41, line));
    ASSERT_EQ(line, std::to_string(i));
  }
  ASSERT_TRUE(readLine(41, line));
  EXPECT_EQ(line, longRecord);
  ASSERT_TRUE(readLine(41, line));
  EXPECT_EQ(line, withNul);
  ASSERT_TRUE(readLine(41, line));
  EXPECT_EQ(line, longRecord);
  EXPECT_FALSE(readLine(41, line));
  EXPECT_FALSE(readLine(41, line));
  EXPECT_EQ(linesRead(41), 3003);
  closeAllChannels();
}

// A record longer than the reader asks for ends the reading of the file, so
// that one without an end is not read on; only the start of a file is read
// when that is all that counts.
TEST(Files, ReadingEndsAtARecordLongerThanAskedFor) {
  RunDir d("fileslong");
  clearChannelFailures();
  d.write("l.txt", "short\n" + std::string(5000, 'x') + "\nafter\n");
  ASSERT_TRUE(openChannel(41, "l.txt"));
  std::string line;
  ASSERT_TRUE(readLine(41, line, 100));
  EXPECT_EQ(line, "short");
  ASSERT_TRUE(readLine(41, line, 100));
  EXPECT_EQ(line, std::string(101, 'x'));
  EXPECT_FALSE(readLine(41, line, 100));
  EXPECT_EQ(linesRead(41), 2);
  // A record of the longest length asked for, with a line end of a DOS
  // editor, is a whole record.
  d.write("crlf.txt", std::string(100, 'y') + "\r\nnext\r\n" + std::string(100, 'z') + "\r");
  ASSERT_TRUE(openChannel(43, "crlf.txt"));
  ASSERT_TRUE(readLine(43, line, 100));
  EXPECT_EQ(line, std::string(100, 'y'));
  ASSERT_TRUE(readLine(43, line, 100));
  EXPECT_EQ(line, "next");
  ASSERT_TRUE(readLine(43, line, 100));
  EXPECT_EQ(line, std::string(100, 'z'));
  EXPECT_FALSE(readLine(43, line, 100));
  ASSERT_TRUE(readStart(41, line, 8));
  EXPECT_EQ(line, "short\nxx");
  ASSERT_TRUE(readLine(41, line));  // from the first record again
  EXPECT_EQ(line, "short");
  if (std::filesystem::exists("/dev/zero")) {
    ASSERT_TRUE(openChannel(42, "/dev/zero"));
    EXPECT_TRUE(readLine(42, line, 1000));
    EXPECT_EQ(line.size(), 1001U);
    EXPECT_FALSE(readLine(42, line, 1000));
    ASSERT_TRUE(readStart(42, line, 256));
    EXPECT_EQ(line, std::string(256, '\0'));
  }
  closeAllChannels();
}

// A file is read back only when it gives what the run wrote: not after a
// record failed to reach it (a full device, which reads as zeros without
// end), nor when the run wrote it and it keeps no records (a device).
TEST(Files, FileThatDidNotTakeItsRecordsReadsAsEmpty) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device here";
  RunDir d("filesreadback");
  clearChannelFailures();
  std::string line;
  ASSERT_TRUE(openChannel(41, "/dev/full"));
  writeLine(41, "a record that finds no room");
  rewindChannel(41);
  EXPECT_FALSE(readLine(41, line));
  // A device that takes the records and keeps none: its records count as
  // lost when the run reads it back, so that the run does not go on as if
  // it had written nothing.
  std::string path;
  for (const char* device : {"/dev/zero", "/dev/null"}) {
    ASSERT_TRUE(openChannel(42, device));
    writeLine(42, "a record the device takes and does not keep");
    EXPECT_FALSE(channelFailed(42, path));
    rewindChannel(42);
    EXPECT_FALSE(readLine(42, line));
    EXPECT_TRUE(channelFailed(42, path)) << device;
    EXPECT_EQ(path, device);
    clearChannelFailures();
  }
  // Read without having been written in the run (an input): read as it is.
  ASSERT_TRUE(openChannel(42, "/dev/null"));
  EXPECT_FALSE(readLine(42, line));
  EXPECT_FALSE(channelFailed(42, path));
  // A file that took its records reads them back.
  ASSERT_TRUE(openChannel(43, "kept.txt"));
  writeLine(43, "kept");
  rewindChannel(43);
  ASSERT_TRUE(readLine(43, line));
  EXPECT_EQ(line, "kept");
  closeAllChannels();
  clearChannelFailures();
}

// Records go to the file in whole blocks at the file's block boundaries,
// the rest gathered: whatever the lengths of records and captured texts,
// and wherever a flush leaves the file, a reader finds every record so far
// in order after each flush, and the whole file at the close. Lengths around
// a block (65536 bytes), texts that end just on a boundary and texts over
// several blocks.
TEST(Files, RecordsReachTheFileWholeAcrossBlockBoundaries) {
  RunDir d("filesaligned");
  ASSERT_TRUE(openChannel(41, "w.txt"));
  constexpr std::size_t kBlock = 65536;
  const std::size_t lengths[] = {1,     100,   8190,   8191,   8192,  65534, 65535,
                                 65536, 65537, 131071, 200000, 20000, 26000, 3};
  std::string expect;
  std::uint32_t seed = 12345;
  for (int k = 0; k < 300; ++k) {
    seed = seed * 1664525u + 1013904223u;
    const std::string number = std::to_string(k) + " ";
    std::size_t len = lengths[(seed >> 8) % std::size(lengths)];
    // Every fifth record, line end included, ends the file just on a
    // boundary (the next one, or the one after it).
    if (k % 5 == 4)
      len = kBlock - expect.size() % kBlock + (k % 10 == 4 ? 0 : kBlock) - 1 - number.size();
    const std::string record = number + std::string(len, static_cast<char>('a' + k % 26));
    if ((seed >> 20) % 2) {
      writeLine(41, record);
    } else {
      ChannelCapture text;
      captureChannels(&text);
      writeLine(41, record);
      captureChannels(nullptr);
      writeCaptured(text);
    }
    expect += record + "\n";
    if (k % 5 == 4) {
      ASSERT_EQ(expect.size() % kBlock, 0U);
    }
    if (k % 37 == 0) {
      flushChannel(41);
      ASSERT_EQ(d.read("w.txt"), expect) << "after record " << k;
    }
  }
  closeChannel(41);
  EXPECT_EQ(d.read("w.txt"), expect);
}

// Text written under a capture on several threads reaches the files only
// through writeCaptured, in the order it is called; an open line of the
// channel continues with the captured records, and a closed channel takes
// none.
TEST(Files, CapturedTextIsWrittenInTheCallersOrder) {
  RunDir d("filescapture");
  ASSERT_TRUE(openChannel(41, "a.txt"));
  ASSERT_TRUE(openChannel(42, "b.txt"));
  putText(41, "head ");
  std::vector<ChannelCapture> part(40);
  omp_set_num_threads(4);
#pragma omp parallel for schedule(dynamic)
  for (int p = 0; p < 40; ++p) {
    captureChannels(&part[p]);
    writeLine(41, "a" + std::to_string(p));
    putText(42, "b");
    writeLine(42, std::to_string(p));
    writeLine(43, "closed");
    captureChannels(nullptr);
  }
  EXPECT_EQ(d.read("a.txt"), "");
  for (int p = 0; p < 40; ++p) writeCaptured(part[p]);
  closeAllChannels();
  std::string a = "head ", b;
  for (int p = 0; p < 40; ++p) {
    a += "a" + std::to_string(p) + "\n";
    b += "b" + std::to_string(p) + "\n";
  }
  EXPECT_EQ(d.read("a.txt"), a);
  EXPECT_EQ(d.read("b.txt"), b);
  EXPECT_FALSE(d.exists("c.txt"));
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

// A record that does not reach its file stays on record for the run, also
// after the channel is closed: a full device, a write to a channel whose
// open failed. A channel whose open failed but that is never written has
// lost nothing.
TEST(Files, FailuresOfTheRunStayOnRecordUntilCleared) {
  RunDir d("filesfailed");
  clearChannelFailures();
  std::string path;
  ASSERT_FALSE(openChannel(46, "no/such/dir/a.txt"));
  EXPECT_FALSE(channelFailed(46, path));
  writeLine(46, "a record for a file that is not there");
  EXPECT_TRUE(channelFailed(46, path));
  EXPECT_EQ(path, "no/such/dir/a.txt");
  if (std::filesystem::exists("/dev/full")) {
    ASSERT_TRUE(openChannel(47, "/dev/full"));
    writeLine(47, "buffered, lost at the close");
    closeChannel(47);
    EXPECT_TRUE(channelFailed(47, path));
    EXPECT_EQ(path, "/dev/full");
  }
  ASSERT_TRUE(openChannel(48, "fine.txt"));
  writeLine(48, "a record");
  closeChannel(48);
  EXPECT_FALSE(channelFailed(48, path));
  clearChannelFailures();
  EXPECT_FALSE(channelFailed(46, path));
  EXPECT_FALSE(channelFailed(47, path));
}

// Writing behind: long captured texts go to their files on the file layer's
// writer threads, short records on the calling thread; every file still
// holds its records in the order written (also while two files are written
// side by side, and when a writer takes several of one file's texts at
// once), a flush shows them all, and records a full device refuses are
// reported as lost, on that file alone.
TEST(Files, WritingBehindKeepsEachFilesOrderAndReportsLostRecords) {
  RunDir d("filesbehind");
  ASSERT_TRUE(openChannel(41, "a.txt"));
  ASSERT_TRUE(openChannel(42, "b.txt"));
  ASSERT_TRUE(openChannel(43, "c.txt"));
  const std::string block(20000, 'x');  // long enough to go behind
  std::vector<ChannelCapture> part(30);
  std::string a, b, c;
  writeBehind(true);
  for (int p = 0; p < 30; ++p) {
    // Short records gather and go out from the calling thread, a full
    // buffer at a time.
    const std::string line = std::string(3000, 'c') + std::to_string(p);
    writeLine(43, line);
    c += line + "\n";
    writeLine(41, "short " + std::to_string(p));
    putText(41, "open ");
    captureChannels(&part[p]);
    writeLine(41, p % 3 ? block : "captured " + std::to_string(p));
    writeLine(42, block + std::to_string(p));
    captureChannels(nullptr);
    writeCaptured(part[p]);
    a += "short " + std::to_string(p) + "\nopen " +
         (p % 3 ? block : "captured " + std::to_string(p)) + "\n";
    b += block + std::to_string(p) + "\n";
  }
  // A long run of one channel's blocks, which a writer takes several at a
  // time.
  for (int p = 0; p < 300; ++p) {
    ChannelCapture run;
    captureChannels(&run);
    writeLine(42, std::to_string(p) + block);
    captureChannels(nullptr);
    writeCaptured(run);
    b += std::to_string(p) + block + "\n";
  }
  flushChannel(42);
  EXPECT_EQ(d.read("b.txt"), b);
  writeBehind(false);
  writeLine(41, "after");
  a += "after\n";
  closeAllChannels();
  EXPECT_EQ(d.read("a.txt"), a);
  EXPECT_EQ(d.read("b.txt"), b);
  EXPECT_EQ(d.read("c.txt"), c);
  if (std::filesystem::exists("/dev/full")) {
    ASSERT_TRUE(openChannel(44, "/dev/full"));
    ASSERT_TRUE(openChannel(45, "d.txt"));
    writeBehind(true);
    std::string dtext;
    for (int p = 0; p < 4; ++p) {
      ChannelCapture full;
      captureChannels(&full);
      writeLine(44, block);
      writeLine(45, block + std::to_string(p));
      captureChannels(nullptr);
      writeCaptured(full);
      dtext += block + std::to_string(p) + "\n";
    }
    writeBehind(false);
    EXPECT_TRUE(writeFailedOnce(44));
    EXPECT_FALSE(writeFailedOnce(45));
    closeChannel(44);
    closeChannel(45);
    EXPECT_EQ(d.read("d.txt"), dtext);
  }
}

// A child process forked after its parent wrote behind has no writer thread
// of its parent's: it writes behind on one of its own (instead of waiting
// for ever on texts nobody writes).
TEST(Files, ForkedChildWritesBehindOnAThreadOfItsOwn) {
  RunDir d("filesfork");
  const std::string block(20000, 'f');
  const auto behindOnce = [&](int iu, const char* name) {
    if (!openChannel(iu, name)) return false;
    writeBehind(true);
    ChannelCapture c;
    captureChannels(&c);
    writeLine(iu, block);
    captureChannels(nullptr);
    writeCaptured(c);
    writeBehind(false);
    closeChannel(iu);
    return RunDir::read(name) == block + "\n";
  };
  ASSERT_TRUE(behindOnce(41, "parent.txt"));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(20);  // a child that waits for ever ends here
    _exit(behindOnce(42, "child.txt") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// What the tests read back is bounded: a report that ran away, or a device
// that never ends, stops the read at the bound and says so on a line of its
// own, where every comparison of it fails.
TEST(TestReadBack, StopsAtItsBoundWithALineThatSaysSo) {
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero here";
  const std::string text = korva::testing::readText("/dev/zero", 1000);
  ASSERT_GT(text.size(), 1000u);
  EXPECT_EQ(text.substr(0, 1000), std::string(1000, '\0'));
  EXPECT_EQ(text.substr(1000),
            "\n<<< /dev/zero goes on beyond 1000 bytes: the test read no further >>>\n");
  EXPECT_EQ(korva::testing::readText("/no/such/file"), "");
}

// A report compared with another names the first line where they part, not
// both whole texts.
TEST(TestReadBack, ReportComparisonNamesTheFirstDifferingLine) {
  struct Row {
    const char *got, *want, *says;
  };
  const Row rows[] = {
      {"a\nb\nc\n", "a\nx\nc\n", "first difference at line 2\n  report:   b\n  expected: x"},
      {"a\n", "a\nb\n", "first difference at line 2\n  report:   <end of report>\n"},
      {"a\nb", "a\nb\n", "the last line ends differently"},
  };
  for (const Row& r : rows) {
    const ::testing::AssertionResult same = korva::testing::sameReport(r.got, r.want);
    EXPECT_FALSE(same);
    EXPECT_NE(std::string(same.message()).find(r.says), std::string::npos) << same.message();
  }
  EXPECT_TRUE(korva::testing::sameReport("a\nb\n", "a\nb\n"));
}
