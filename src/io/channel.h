// The channels of the file layer (io/files.h) as its two sources see them:
// files.cpp opens, writes and closes them, filesread.cpp reads files back.
// Nothing outside the file layer includes this header.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fileid/record.h"
#include "io/files.h"

namespace korva::fileio {

enum class Mode { Closed, Idle, Reading, Writing };

struct Channel {
  // Atomic so that a thread opening one channel may look at the others while
  // their owners write on them (parallel report sections use separate channels).
  std::atomic<Mode> mode{Mode::Closed};
  std::string path;
  std::string line;         // the open line, not yet written
  std::FILE* fp = nullptr;  // the file being read
  // The stream buffer of fp, the channel's own: a stream that finds none
  // asks the file system for the file's block size at its first read.
  std::vector<char> fbuf;
  int fd = -1;  // the file being written
  // The file as the opening found it, kept open until the channel first
  // reads, writes or closes: a file read right after its opening (the
  // stop-request file at every poll) is opened once. Open for reading, or
  // for writing when the file is written over in place (probeWrites): the
  // progress file's message then goes out through it.
  int probe = -1;
  bool probeWrites = false;
  std::string out;  // records written and not yet handed to the file
  // Bytes handed to the file since it was opened for writing (on the
  // calling thread or a writer thread): where its next record begins.
  std::uint64_t at = 0;
  // Records handed to a writer thread (see writeBehind) did not all reach
  // the file: taken into the failures once the thread is done with them.
  std::atomic<bool> lostBehind{false};
  std::atomic<int> pendingBehind{0};  // texts handed to a writer thread, not yet written
  int nread = 0;
  bool inPlace = false;   // Replace::InPlace: written over and cut, not emptied
  bool lost = false;      // a record written since the open did not reach the file
  bool reported = false;  // writeFailedOnce has said so
  std::string rbuf;       // read ahead of the records not yet read, from rpos
  std::size_t rpos = 0;
  bool ended = false;  // a record longer than asked for ended the reading
  std::string wrote;   // the path written in this run, when the channel wrote one
  // Since the run's failures were last cleared: a record of this channel did
  // not reach its file (failedPath), also when the channel was closed since.
  bool failed = false;
  std::string failedPath;
  // The last open failed: records written to the closed channel are lost.
  std::string refused;
  // A name that an opening of this run found to be a regular file (see
  // openFile).
  std::string regular;
  // A name whose file this channel held (io/filehold.h), and that file.
  std::string held;
  FileRef heldRef;
  // The file the last look at the channel's name found, and the file it
  // wrote under `wrote` with what it wrote there: what that name must still
  // lead to, holding that, when the run reads the file back and when it ends.
  FileRef seenRef;
  FileRef wroteRef;
  WriteSamples samples;
};

// The table of channels, by number (0 unused).
Channel* channels();
// Channel iu (1 to MXCHAN - 1); nullptr for any other number. Every record
// written looks its channel up: defined here, so that it is inlined.
inline Channel* chan(int iu) { return iu < 1 || iu >= MXCHAN ? nullptr : &channels()[iu]; }
// Opens the file of channel c's name `name` with FLAGS, looking at what it
// is only until an opening of the run found it a regular file; SEEN, when
// given, receives the look (its mode 0 where the file was not looked at).
int openNamed(Channel& c, const std::string& name, int flags, struct stat* seen = nullptr);
// Lets go of the file of a channel, its gathered records written out first.
void releaseFile(Channel& c);
// A record of channel c did not reach the file path.
void recordFailure(Channel& c, const std::string& path);
// The gathered records of a channel being written go to its file; false
// when they did not reach it.
bool flushOut(Channel& c);

}  // namespace korva::fileio
