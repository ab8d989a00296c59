// The record of each regular file a run opens, found by its device and
// inode: the one place that keeps a file's identity for the run. The lock
// the run holds on a file it writes (io/filehold.h) is kept in the file's
// record; a channel keeps the record of the file it wrote, with samples of
// what it wrote there (WriteSamples); and at the end of the run a report's
// name is looked at against both (namedNow): it must still lead to that
// file, and the file must still hold what the run wrote.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korva {

// A file's record in the run that made it. The default, a record of an
// earlier run and a look at anything that is not a regular file stand for
// no file.
struct FileRef {
  unsigned round = 0;
  int index = -1;
};
// The record of the regular file ST describes, made at the run's first look
// at the file; none for anything that is not a regular file.
FileRef fileRef(const struct stat& st);
// True when REF is a record of this run.
bool known(FileRef ref);
// True when ST describes the file of record REF.
bool isFile(FileRef ref, const struct stat& st);

// The lock on the file of REF: its own descriptor, -1 while the run holds
// none (io/filehold.h keeps it).
int fileLock(FileRef ref);
void setFileLock(FileRef ref, int fd);
// Ends the records of the run: EACH is called with the descriptor of every
// lock held (to let it go), and every record of the run stands for no file
// from then on.
void endFileRecords(void (*each)(int fd));

// What a channel wrote into a file from its first byte: how many bytes, and
// samples of them (the first eight, the eight before every kSampleSpacing
// bytes and the last eight), so that the end of the run can tell a file
// emptied or written over in place by another program (`: > file`, `cp`
// onto it, an editor that saves in place) from the one the run wrote,
// without reading it whole. Such a file no longer ends where the run's
// records end, or holds other bytes where the run sampled its own, or a
// hole (bytes the file system keeps no blocks for, read as zeros) where the
// run wrote: the run goes on writing at its own place, after what the other
// program left.
class WriteSamples {
 public:
  static constexpr std::uint64_t kSampleSpacing = 65536;
  static constexpr std::size_t kSample = 8;

  // A new writing from the file's first byte.
  void restart();
  // The next n bytes written.
  void add(const char* p, std::size_t n);
  std::uint64_t length() const { return length_; }
  // True when the file open on fd for reading, ST its look, holds what was
  // written: length() bytes, the samples, no hole. A file that cannot be
  // read back where it is sampled is taken as holding them. The place of fd
  // in the file is left as it was.
  bool heldBy(int fd, const struct stat& st) const;

 private:
  struct Sample {
    std::uint64_t end;  // the sample is the kSample bytes before it
    char bytes[kSample];
  };
  std::uint64_t length_ = 0;
  char head_[kSample] = {};
  char tail_[kSample] = {};  // the last kSample bytes (fewer while length_ is less)
  std::vector<Sample> samples_;
};

// Where a name leads now, against the file the run wrote under it: Same;
// Gone when it leads to nothing (the file or its folder removed or renamed
// away); Other when it leads to another file (one put in its place);
// Changed when it is the file but no longer holds what the run wrote
// (emptied or written over in place).
enum class Named { Same, Gone, Other, Changed };
// PATH against the file of record WROTE, which holds what SAMPLES say (not
// compared when nullptr). A name that leads to no file of this run's
// records is Same.
Named namedNow(const std::string& path, FileRef wrote, const WriteSamples* samples);

}  // namespace korva
