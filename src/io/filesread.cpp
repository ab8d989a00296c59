// Reading back (io/files.h): a file the run only reads, and one it wrote and
// reads again (a work or scratch file), given back only where it holds what
// the run wrote.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "io/channel.h"
#include "io/files.h"

namespace korva {

using namespace fileio;

namespace {

constexpr std::size_t kInBuffer = 65536;  // stream buffer of a file read back

// The opening's descriptor of a channel, when it reads; -1 otherwise (one
// that writes is let go).
int takeReadProbe(Channel& c) {
  const int probe = std::exchange(c.probe, -1);
  if (probe < 0 || !c.probeWrites) return probe;
  ::close(probe);
  c.probeWrites = false;
  return -1;
}

// False for the file of fd, opened by the name of a file channel c wrote in
// this run, when it does not give back what the run wrote there: it keeps
// no records (a device such as /dev/null, which takes every record and
// gives none back), it is another file than the one written (the file
// renamed or removed and another put or made in its place while the run
// went on), or it no longer holds what the run wrote (emptied or written
// over in place, fileid/record.h).
bool givesBackWhatWasWritten(const Channel& c, int fd) {
  struct stat st;
  if (c.wrote != c.path || fstat(fd, &st) != 0) return true;
  if (!S_ISREG(st.st_mode)) return false;
  return !known(c.wroteRef) || (isFile(c.wroteRef, st) && c.samples.heldBy(fd, st));
}

// Switches a channel to reading, from the first record when it was not
// being read; false when the file cannot be read, or is not read back (see
// files.h: its records did not all reach it, it keeps none, or it is not
// the file written).
bool startReading(Channel& c) {
  if (c.mode != Mode::Reading) {
    // The file as the opening found it, when the channel has not let it go
    // since.
    int fd = takeReadProbe(c);
    releaseFile(c);
    if (c.failed && c.failedPath == c.path) {
      if (fd >= 0) ::close(fd);
      fd = -1;
    } else if (fd < 0) {
      fd = openNamed(c, c.path, O_RDONLY);
    }
    // A file that does not give back the run's records counts as one that
    // lost them, so that the run ends with the write failure's status
    // instead of going on as if the file were empty or held them.
    if (fd >= 0 && !givesBackWhatWasWritten(c, fd)) {
      ::close(fd);
      fd = -1;
      recordFailure(c, c.path);
    }
    c.fp = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!c.fp && fd >= 0) ::close(fd);
    if (c.fp) {
      c.fbuf.resize(kInBuffer);
      std::setvbuf(c.fp, c.fbuf.data(), _IOFBF, c.fbuf.size());
    }
    c.mode = Mode::Reading;
    c.rbuf.clear();
    c.rpos = 0;
    c.ended = false;
  }
  return c.fp != nullptr && !c.ended;
}

// What readLine read ahead and did not hand out goes back to the file, for a
// read of another kind.
void dropReadAhead(Channel& c) {
  const std::size_t ahead = c.rbuf.size() - c.rpos;
  if (ahead > 0) std::fseek(c.fp, -static_cast<long>(ahead), SEEK_CUR);
  c.rbuf.clear();
  c.rpos = 0;
}

bool readMarker(std::FILE* fp, std::uint32_t& len) {
  unsigned char m[4];
  if (std::fread(m, 1, 4, fp) != 4) return false;
  len = static_cast<std::uint32_t>(m[0]) | static_cast<std::uint32_t>(m[1]) << 8 |
        static_cast<std::uint32_t>(m[2]) << 16 | static_cast<std::uint32_t>(m[3]) << 24;
  return true;
}

}  // namespace

bool readRecord(int iu, void* bytes, std::size_t n) {
  Channel* c = chan(iu);
  if (!c || c->mode == Mode::Closed || !startReading(*c)) return false;
  dropReadAhead(*c);
  std::uint32_t len = 0, tail = 0;
  if (!readMarker(c->fp, len)) return false;
  if (len != n) {
    std::fseek(c->fp, static_cast<long>(len) + 4, SEEK_CUR);
    return false;
  }
  if (std::fread(bytes, 1, n, c->fp) != n || !readMarker(c->fp, tail) || tail != len) return false;
  ++c->nread;
  return true;
}

bool readLine(int iu, std::string& line, std::size_t most) {
  line.clear();
  Channel* c = chan(iu);
  if (!c || c->mode == Mode::Closed) return false;
  if (!startReading(*c)) return false;
  // The file is read in blocks and split at the line ends (a record may hold
  // any byte but the line end); the last record may lack its line end.
  constexpr std::size_t kBlock = 65536;
  for (;;) {
    const char* b = c->rbuf.data() + c->rpos;
    const std::size_t avail = c->rbuf.size() - c->rpos;
    const void* nl = std::memchr(b, '\n', avail);
    const std::size_t len = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - b) : avail;
    // A carriage return before the line end is no part of the record: a
    // record of the longest length asked for may be followed by one, which
    // only the next byte tells.
    if (len > most && !(len == most + 1 && b[most] == '\r')) {
      line.assign(b, most + 1);
      c->ended = true;
      break;
    }
    if (nl) {
      line.assign(b, len);
      c->rpos += len + 1;
      break;
    }
    c->rbuf.erase(0, c->rpos);
    c->rpos = 0;
    const std::size_t have = c->rbuf.size();
    c->rbuf.resize(have + kBlock);
    const std::size_t got = std::fread(c->rbuf.data() + have, 1, kBlock, c->fp);
    c->rbuf.resize(have + got);
    if (got == 0) {
      if (have == 0) return false;
      line.assign(c->rbuf);
      c->rbuf.clear();
      break;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++c->nread;
  return true;
}

bool readStart(int iu, std::string& text, std::size_t most) {
  text.clear();
  Channel* c = chan(iu);
  if (!c || c->mode == Mode::Closed) return false;
  if (c->mode == Mode::Writing && !c->line.empty()) endLine(iu);
  const int probe = takeReadProbe(*c);
  releaseFile(*c);
  c->mode = Mode::Idle;
  c->nread = 0;
  const int fd = probe >= 0 ? probe : openNamed(*c, c->path, O_RDONLY);
  if (fd < 0) return false;
  text.resize(most);
  std::size_t got = 0;
  while (got < most) {
    const ssize_t k = ::read(fd, text.data() + got, most - got);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) break;
    got += static_cast<std::size_t>(k);
  }
  ::close(fd);
  text.resize(got);
  return true;
}

int linesRead(int iu) {
  Channel* c = chan(iu);
  return c ? c->nread : 0;
}

}  // namespace korva
