// What the end of a run finds under the name of a file it wrote: the file,
// holding what the run wrote; or another program's doing, done while the run
// wrote the file or after its last record: the file emptied (`: > file`),
// written over from its start by another file (`cp`, an editor that saves
// in place) while the run goes on writing at its own place after it, bytes
// of it changed in place, a hole left where the run wrote, the file renamed
// away, another file moved into its name.
#include "fileid/record.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "io/files.h"
#include "support/rundir.h"

using namespace korva;
using korva::testing::RunDir;

namespace korva {
void PrintTo(Named n, std::ostream* os) {
  const char* names[] = {"Same", "Gone", "Other", "Changed"};
  *os << names[static_cast<int>(n)];
}
}  // namespace korva

namespace {

// Numbered records of varied length, no byte of them zero, up to `bytes`
// bytes (whole records).
std::string records(std::size_t bytes) {
  std::string t;
  for (int k = 0;; ++k) {
    const std::string r = "record " + std::to_string(k) + " " +
                          std::string(static_cast<std::size_t>(k * 7 % 53), 'a' + k % 26) + "\n";
    if (t.size() + r.size() > bytes) return t;
    t += r;
  }
}

// Writes the records of text on channel iu, a line at a time, or as captured
// texts that go to the file on a writer thread.
void writeRecords(int iu, const std::string& text, bool behind = false) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    if (behind) {
      ChannelCapture c;
      captureChannels(&c);
      writeLine(iu, line + std::string(9000, 'b'));
      captureChannels(nullptr);
      writeCaptured(c);
    } else {
      writeLine(iu, line);
    }
    at = end + 1;
  }
}

// Writes n bytes over the file at `at`, in place, as an editor that changes
// a few characters and saves in place does.
void overwriteAt(const char* name, off_t at, const std::string& bytes) {
  const int fd = ::open(name, O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

// The file emptied and, when text is given, written with it from its start
// (the same file: `: > file`, `cp other file`).
void writeOver(const char* name, const std::string& text) {
  const int fd = ::open(name, O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fd);
}

}  // namespace

TEST(WrittenFile, EndOfRunTellsTheFileTheRunWroteFromWhatOthersMadeOfIt) {
  RunDir d("writtenfile");
  const std::string text = records(300000);
  const std::string first = records(100000);  // the records before the other program acts
  const std::string rest = "the run goes on\n";
  constexpr std::uint64_t kSpacing = WriteSamples::kSampleSpacing;
  struct Row {
    const char* what;
    std::string before, after;                // written before and after the act
    void (*act)(const std::string& written);  // what the other program does
    Named fate;
    bool behind = false;
  } rows[] = {
      {"left alone, across three sample boundaries", text, "", [](const std::string&) {},
       Named::Same},
      {"left alone, written behind", first, rest, [](const std::string&) {}, Named::Same, true},
      {"left alone, five bytes", "four\n", "", [](const std::string&) {}, Named::Same},
      {"written over with its own bytes, as an editor saves it unchanged", first, rest,
       [](const std::string& w) { writeOver("r.txt", w); }, Named::Same},
      {"emptied after the run's last record", first, "",
       [](const std::string&) { writeOver("r.txt", ""); }, Named::Changed},
      {"emptied while the run writes it, the run going on at its place", first, rest,
       [](const std::string&) { writeOver("r.txt", ""); }, Named::Changed},
      {"written over by a shorter file while the run writes it", first, rest,
       [](const std::string&) { writeOver("r.txt", "a file of someone else\n"); }, Named::Changed},
      {"written over by a longer file after the run's last record", first, "",
       [](const std::string&) { writeOver("r.txt", records(150000)); }, Named::Changed},
      {"its first record changed in place", first, rest,
       [](const std::string&) { overwriteAt("r.txt", 0, "RECORD"); }, Named::Changed},
      {"its last bytes changed in place", first, "",
       [](const std::string& w) { overwriteAt("r.txt", static_cast<off_t>(w.size()) - 4, "END"); },
       Named::Changed},
      {"the bytes before a sample boundary changed in place", first, rest,
       [](const std::string&) { overwriteAt("r.txt", static_cast<off_t>(kSpacing) - 3, "XYZ"); },
       Named::Changed},
      {"the bytes before a sample boundary changed in place, written behind", first, rest,
       [](const std::string&) { overwriteAt("r.txt", static_cast<off_t>(kSpacing) - 3, "XYZ"); },
       Named::Changed, true},
      {"the first byte before the third sample boundary changed in place", text, "",
       [](const std::string&) { overwriteAt("r.txt", static_cast<off_t>(3 * kSpacing) - 8, "#"); },
       Named::Changed},
      {"cut short while the run writes it, the run going on at its place: a hole", first, rest,
       [](const std::string&) { std::filesystem::resize_file("r.txt", 70000); }, Named::Changed},
      {"renamed away", first, rest,
       [](const std::string&) { std::filesystem::rename("r.txt", "kept.txt"); }, Named::Gone},
      {"another file renamed into its name", first, rest,
       [](const std::string&) {
         RunDir::write("other.txt", "a file of someone else\n");
         std::filesystem::rename("other.txt", "r.txt");
       },
       Named::Other},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::filesystem::remove("r.txt");
    ASSERT_TRUE(openChannel(41, "r.txt"));
    writeBehind(r.behind);
    writeRecords(41, r.before, r.behind);
    flushChannel(41);
    r.act(r.before);
    writeRecords(41, r.after);
    writeBehind(false);
    closeChannel(41);
    std::string path;
    EXPECT_EQ(writtenFileNamed(41, path), r.fate);
    EXPECT_EQ(path, "r.txt");
  }
  // A channel still open: what it gathered goes to the file before the look.
  std::filesystem::remove("r.txt");
  ASSERT_TRUE(openChannel(41, "r.txt"));
  writeRecords(41, first);
  flushChannel(41);
  writeRecords(41, rest);
  std::string path;
  EXPECT_EQ(writtenFileNamed(41, path), Named::Same);
  writeOver("r.txt", "");
  writeRecords(41, rest);
  EXPECT_EQ(writtenFileNamed(41, path), Named::Changed);
  closeAllChannels();
}
