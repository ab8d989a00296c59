#include "io/files.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "io/channel.h"
#include "io/filehold.h"
#include "io/perthread.h"
#include "model/forklocal.h"

namespace korva {

using namespace fileio;

// Never destroyed (writer threads may still look at their channels while
// the process ends), and in static storage: the first use, which may be the
// report of a run that found no memory left, takes none.
Channel* fileio::channels() {
  alignas(Channel) static unsigned char storage[MXCHAN * sizeof(Channel)];
  static Channel* const table = [] {
    Channel* t = reinterpret_cast<Channel*>(storage);
    for (int k = 0; k < MXCHAN; ++k) new (t + k) Channel();
    return t;
  }();
  return table;
}

namespace {

// Opening and closing change which files are open; they take turns.
std::recursive_mutex& openLock() {
  static std::recursive_mutex m;
  return m;
}

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

// Opens a file of a run without waiting: a pipe (FIFO) would hold a plain
// open until a peer opens its other end, that is for ever. Only a regular
// file or a character device serves as a file of a run; the opening of
// anything else is let go again, errno EISDIR for a directory and ENXIO for
// the rest (a pipe, a socket, a block device), as the opening of a pipe for
// writing that no one reads fails. Blocking is put back once the file is
// known (a device then waits as a file does). Never becomes the terminal of
// the process. SEEN, when given, receives what the look at the opened file
// found (its mode 0 where the file was not looked at).
// A name that an opening of this run found to be a regular file (KNOWN) is
// opened again without that look: it stays non-blocking, so that whatever
// may have been put in its place since still holds no opening and no write
// (a directory takes no write, a pipe's non-blocking opening and writes do
// not wait). The progress file and the stop-request file, opened at every
// message and poll, are so looked at once a run.
int openFile(const char* path, int flags, bool known = false, struct stat* seen = nullptr) {
  int fd;
  do fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (seen) seen->st_mode = 0;
  if (fd < 0 || known) return fd;
  struct stat st;
  const bool stated = fstat(fd, &st) == 0;
  if (!stated || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
    const int why = stated && S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    ::close(fd);
    errno = why;
    return -1;
  }
  if (seen) *seen = st;
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl != -1) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

}  // namespace

// Opens the file of channel c's name `name` as openFile does, looking at
// what it is only until an opening of the run found it a regular file.
int fileio::openNamed(Channel& c, const std::string& name, int flags, struct stat* seen) {
  const bool known = !c.regular.empty() && c.regular == name;
  struct stat st;
  const int fd = openFile(name.c_str(), flags, known, &st);
  if (fd >= 0 && S_ISREG(st.st_mode)) c.regular = name;
  if (fd < 0 && known) c.regular.clear();
  if (fd >= 0 && !known) c.seenRef = fileRef(st);
  if (seen) *seen = st;
  return fd;
}

namespace {

// True when channel c holds the file of `name` in this run.
bool holdsName(const Channel& c, const std::string& name) {
  return c.held == name && known(c.heldRef);
}

// Looks at a file that channel c opened without a look (a known regular
// file, openNamed) to write it under a name the channel holds: the lock is
// the file's, not the name's, and the name may since lead to another file
// (one put in its place by a rename, or made anew after a removal), which
// the run holds in its turn before it writes a record there, or leaves to
// the run of another process that holds it. False, with fd closed and
// errno set as openFile sets it, when the name now leads to something that
// is no file (a directory or a pipe put in its place) or cannot be looked at.
bool lookAgain(Channel& c, int& fd, struct stat& seen) {
  const bool looked = fstat(fd, &seen) == 0;
  if (!looked || !(S_ISREG(seen.st_mode) || S_ISCHR(seen.st_mode))) {
    const int why = !looked ? errno : S_ISDIR(seen.st_mode) ? EISDIR : ENXIO;
    ::close(fd);
    fd = -1;
    c.regular.clear();
    c.seenRef = {};
    errno = why;
    return false;
  }
  if (!S_ISREG(seen.st_mode)) c.regular.clear();
  c.seenRef = fileRef(seen);
  return true;
}

// Holds the file that channel c opened by `name` on fd (io/filehold.h),
// from what the opening saw of it. A name this channel held in this run,
// reopened without a look only to be read (a known regular file: the
// probe of an opening that has not written yet), is held still; an opening
// that writes looks again first (lookAgain).
Hold holdOpened(Channel& c, const std::string& name, int fd, const struct stat& seen) {
  if (seen.st_mode == 0 && holdsName(c, name)) return Hold::Taken;
  FileRef file;
  const Hold h = holdFile(fd, seen.st_mode != 0 ? &seen : nullptr, &file);
  if (h == Hold::Taken) {
    c.held = name;
    c.heldRef = file;
  }
  return h;
}

// An opening refused because the name is no file (see openFile).
bool notAFile(int err) { return err == EISDIR || err == ENXIO; }

}  // namespace

void fileio::recordFailure(Channel& c, const std::string& path) {
  c.lost = true;
  if (c.failed) return;
  c.failed = true;
  c.failedPath = path;
}

namespace {

// Records are gathered per channel and go to the file in whole blocks of
// kOutBuffer bytes at block boundaries of the file: the file system takes a
// long file written so in about half the time it takes for pieces of any
// length at any place (it keeps the file's pages in larger units). A text
// that reaches past a boundary is handed over, up to the last boundary it
// reaches, in the same call as the records gathered before it; only the rest
// is gathered. While writing behind, a captured text of kDirectWrite bytes
// or more (a pile's block of a result table) goes to a writer thread as it
// stands.
constexpr std::size_t kOutBuffer = 65536;
constexpr std::size_t kDirectWrite = 8192;

// Hands the n pieces to the file in order; false when they did not all
// reach it. The pieces are consumed.
bool writeAllPieces(int fd, iovec* piece, int n) {
  std::size_t left = 0;  // bytes written past the pieces passed over
  for (;;) {
    while (n > 0 && left >= piece->iov_len) {
      left -= piece->iov_len;
      ++piece;
      --n;
    }
    if (n == 0) return true;
    piece->iov_base = static_cast<char*>(piece->iov_base) + left;
    piece->iov_len -= left;
    const ssize_t k = ::writev(fd, piece, n);
    if (k < 0 && errno == EINTR) {
      left = 0;
      continue;
    }
    if (k <= 0) return false;
    left = static_cast<std::size_t>(k);
  }
}

// Hands n bytes to the file of a channel being written; false when they did
// not all reach it.
bool writeAll(int fd, const char* p, std::size_t n) {
  iovec piece{const_cast<char*>(p), n};
  return writeAllPieces(fd, &piece, 1);
}

// Counts the n bytes at p, the next to go to the file of channel c, and
// samples them for the end-of-run look (fileid/record.h). Sampled as they go
// to the file, not record by record as they are gathered: the samples take
// the bytes in pieces of any length, so they come out the same.
void handing(Channel& c, const char* p, std::size_t n) {
  c.samples.add(p, n);
  c.at += n;
}

// ---- Writing behind (see writeBehind). -------------------------------------
// Writer threads take the texts handed to them channel by channel: the texts
// of one channel in the order handed over and by one thread at a time, so
// that each file receives its records in the order written, while the files
// of different channels (a result set's data file and its output file) are
// written side by side. A text's storage comes back as spare storage for
// later ones.
constexpr int kWriters = 3;  // most writer threads: the files a result set writes behind

struct Behind {
  std::mutex m;
  std::condition_variable work, done;
  std::array<std::deque<std::string>, MXCHAN> queued;  // texts of each channel, in order
  std::array<bool, MXCHAN> writing{};                  // a thread is writing the channel's texts
  std::vector<std::string> spare;
  int writers = 0;  // threads started
  int next = 1;     // channel looked at first, so that every channel gets its turn

  // A channel with texts waiting and no thread writing them (its number is
  // taken), or 0.
  int take() {
    for (int k = 0; k < MXCHAN - 1; ++k) {
      const int iu = 1 + (next - 1 + k) % (MXCHAN - 1);
      if (!writing[static_cast<std::size_t>(iu)] && !queued[static_cast<std::size_t>(iu)].empty()) {
        next = 1 + iu % (MXCHAN - 1);
        return iu;
      }
    }
    return 0;
  }
  // Channels with texts waiting or being written.
  int busyChannels() const {
    int n = 0;
    for (int iu = 1; iu < MXCHAN; ++iu)
      n += writing[static_cast<std::size_t>(iu)] || !queued[static_cast<std::size_t>(iu)].empty();
    return n;
  }
};

// A forked child starts writers of its own at the first text it hands over;
// what was pending at the fork is not written, nor waited for.
void forgetPendingInChild() {
  for (int iu = 1; iu < MXCHAN; ++iu) channels()[iu].pendingBehind.store(0);
}

Behind& behind() {
  static const int registered = pthread_atfork(nullptr, nullptr, &forgetPendingInChild);
  (void)registered;
  return ForkLocal<Behind>::get();
}

std::atomic<bool> gBehind{false};

// The texts of one channel waiting together go to its file in one call: a
// result set's 2000 pile blocks as a few dozen writes instead of 2000, which
// the file system takes in much less time while every processor is busy
// formatting the later blocks.
constexpr int kBehindBatch = 64;
// Texts whose storage is kept for later texts: as many as the writers hand
// back in two batches each.
constexpr std::size_t kSpareTexts = 2 * kWriters * kBehindBatch;

void writerThread() {
  Behind& b = behind();
  std::array<std::string, kBehindBatch> batch;
  std::array<iovec, kBehindBatch> piece;
  std::unique_lock<std::mutex> lock(b.m);
  for (;;) {
    int iu = 0;
    b.work.wait(lock, [&] { return (iu = b.take()) > 0; });
    const auto u = static_cast<std::size_t>(iu);
    Channel& c = channels()[iu];
    auto& q = b.queued[u];
    int n = 0;
    while (n < kBehindBatch && !q.empty()) {
      batch[static_cast<std::size_t>(n)] = std::move(q.front());
      q.pop_front();
      std::string& t = batch[static_cast<std::size_t>(n)];
      piece[static_cast<std::size_t>(n)] = {t.data(), t.size()};
      ++n;
    }
    b.writing[u] = true;
    lock.unlock();
    if (!writeAllPieces(c.fd, piece.data(), n)) c.lostBehind.store(true);
    lock.lock();
    b.writing[u] = false;
    for (int k = 0; k < n; ++k) {
      std::string& t = batch[static_cast<std::size_t>(k)];
      t.clear();
      // Kept for later texts where the spare list has room, which its
      // caller reserved: this thread takes no storage and throws nothing (a
      // front end that loads the engine with dlopen would give it its
      // exception record only at a first throw, and at its memory limit
      // could not).
      if (b.spare.size() < b.spare.capacity())
        b.spare.push_back(std::move(t));
      else
        std::string().swap(t);
    }
    if (c.pendingBehind.fetch_sub(n) == n) b.done.notify_all();
  }
}

// Hands text (whole records of channel c, its file open) to a writer
// thread; text gets spare storage in exchange and is left empty.
void handBehind(Channel& c, std::string& text) {
  if (text.empty()) return;
  handing(c, text.data(), text.size());
  Behind& b = behind();
  std::lock_guard<std::mutex> lock(b.m);
  const auto u = static_cast<std::size_t>(&c - channels());
  // One more writer while more channels have texts waiting or being written
  // than there are writers.
  if (b.writers < kWriters &&
      b.busyChannels() + (b.writing[u] || !b.queued[u].empty() ? 0 : 1) > b.writers) {
    try {
      b.spare.reserve(kSpareTexts);
      std::thread(writerThread).detach();
      ++b.writers;
    } catch (const std::system_error&) {
      // No thread to be had (a process at its limit): the writers there are
      // take it, or else the caller writes.
      if (b.writers == 0) {
        if (!writeAll(c.fd, text.data(), text.size())) recordFailure(c, c.path);
        text.clear();
        return;
      }
    }
  }
  std::string s;
  if (!b.spare.empty()) {
    s.swap(b.spare.back());
    b.spare.pop_back();
  }
  s.swap(text);
  // Counted once queued (the lock keeps the writers from it until then): a
  // text that finds no room in the queue is lost, and the failure to queue
  // it leaves no count that a flush would wait for in vain.
  try {
    b.queued[u].push_back(std::move(s));
  } catch (...) {
    recordFailure(c, c.path);
    throw;
  }
  c.pendingBehind.fetch_add(1);
  b.work.notify_one();
}

// Waits until the writer threads have written every text of channel c
// handed to them; the records that did not reach the file then count as lost.
void settle(Channel& c) {
  if (c.pendingBehind.load() > 0) {
    Behind& b = behind();
    std::unique_lock<std::mutex> lock(b.m);
    b.done.wait(lock, [&] { return c.pendingBehind.load() == 0; });
  }
  if (c.lostBehind.exchange(false)) recordFailure(c, c.path);
}

}  // namespace

// The gathered records of a channel go to its file.
bool fileio::flushOut(Channel& c) {
  settle(c);
  if (c.out.empty()) return true;
  handing(c, c.out.data(), c.out.size());
  const bool ok = writeAll(c.fd, c.out.data(), c.out.size());
  c.out.clear();
  return ok;
}

namespace {

// Appends n bytes to the records of a channel being written (its file is
// open). Gathered up to the next block boundary of the file; the gathered
// records and the bytes up to the last boundary they reach are handed to the
// file in one call, and the rest is gathered (less than a block). Records
// that do not reach the file count as lost.
void emit(Channel& c, const char* p, std::size_t n) {
  if (c.out.capacity() < kOutBuffer) {
    try {
      c.out.reserve(kOutBuffer);
    } catch (const std::bad_alloc&) {
      // A process at its memory limit: the records go to the file as they
      // come, so that the end-of-run lines still reach it.
      settle(c);
      handing(c, c.out.data(), c.out.size());
      handing(c, p, n);
      iovec piece[2] = {{c.out.data(), c.out.size()}, {const_cast<char*>(p), n}};
      const bool ok = writeAllPieces(c.fd, piece, 2);
      c.out.clear();
      if (!ok) recordFailure(c, c.path);
      return;
    }
  }
  // The gathered records never reach the boundary after c.at.
  const std::uint64_t end = c.at + c.out.size() + n;
  const std::uint64_t whole = end / kOutBuffer * kOutBuffer;
  if (whole <= c.at) {
    c.out.append(p, n);
    return;
  }
  settle(c);
  const std::size_t now = static_cast<std::size_t>(whole - c.at) - c.out.size();
  handing(c, c.out.data(), c.out.size());
  handing(c, p, now);
  // An empty first piece is passed over.
  iovec piece[2] = {{c.out.data(), c.out.size()}, {const_cast<char*>(p), now}};
  const bool ok = writeAllPieces(c.fd, piece, 2);
  c.out.assign(p + now, n - now);
  if (!ok) recordFailure(c, c.path);
}

// Writes out the gathered records of a channel being written and, for a
// file written over in place, cuts it after the last one (see openForWriting),
// so that a reader finds the records written so far and nothing of the old
// content; false when the records did not reach the file. A device or a pipe
// has no length to cut.
bool flushAndCut(Channel& c) {
  if (!flushOut(c)) return false;
  if (!c.inPlace) return true;
  // The file ends where the records handed to it end, unless one of them
  // did not reach it: then where the file's position stands.
  const off_t end = c.lost ? ::lseek(c.fd, 0, SEEK_CUR) : static_cast<off_t>(c.at);
  if (end >= 0 && ftruncate(c.fd, end) == 0) return true;
  struct stat st;
  return end >= 0 && fstat(c.fd, &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

// Lets go of the file of a channel; gathered records meet a full disk or a
// refusing device only here, so what the flush and the close say counts. A
// file being written ends after the last record written (see openForWriting).
void fileio::releaseFile(Channel& c) {
  if (c.probe >= 0) {
    ::close(c.probe);
    c.probe = -1;
  }
  c.probeWrites = false;
  if (c.fp) {
    std::fclose(c.fp);
    c.fp = nullptr;
  }
  if (c.fd < 0) return;
  const bool bad = !flushAndCut(c);
  if (::close(c.fd) != 0 || bad) recordFailure(c, c.path);
  c.fd = -1;
  c.out.clear();
}

namespace {

// Opens the file of a channel for its first record since the channel was
// opened, rewound or emptied; false when it cannot be written.
//
// The first write replaces the old content: the file is emptied then, so
// that whoever looks at it (a reader while the run goes on, or anyone after
// a run killed half-way) finds the new records from the start and nothing of
// the old ones behind them. Writing over the old content and cutting the
// file only when the channel lets it go would spare the wait at the
// emptying (the file system frees the old blocks, and at the close starts
// writing out a file emptied so), but a run stopped between the two leaves
// its records over the rest of an earlier run's report. A file written over
// in place (Replace::InPlace) is cut at every flush and close instead.
//
// The opening's hold on the file goes only once the file is emptied. On
// ext4 the last close of a file emptied by truncation starts writing it out
// at once (the file system's guard for files replaced without a sync), and
// emptying it again in the next run then waits for that write and frees the
// blocks it took: 2 to 4 ms for each report of a run that follows another.
// A close while the file is still empty ends that guard for this opening;
// the records then go out with the file system's ordinary write-back.
bool openForWriting(Channel& c) {
  const int probe = std::exchange(c.probe, -1);
  const bool writes = c.probeWrites;
  releaseFile(c);
  struct stat seen {};
  if (writes) {
    c.fd = probe;
  } else if (holdsName(c, c.path)) {
    // The file of a name the channel holds is opened without being
    // emptied, looked at again and held (lookAgain), and only then emptied:
    // a file of another run put in its place is neither emptied nor written.
    c.fd = openNamed(c, c.path, O_WRONLY | O_CREAT, &seen);
    if (c.fd >= 0 && seen.st_mode == 0) lookAgain(c, c.fd, seen);
    const bool busy = c.fd >= 0 && holdOpened(c, c.path, c.fd, seen) == Hold::Busy;
    if (busy || (c.fd >= 0 && !c.inPlace && S_ISREG(seen.st_mode) && ftruncate(c.fd, 0) != 0)) {
      ::close(c.fd);
      c.fd = -1;
    }
    if (probe >= 0) ::close(probe);
  } else {
    c.fd = openNamed(c, c.path, O_WRONLY | O_CREAT | (c.inPlace ? 0 : O_TRUNC), &seen);
    if (probe >= 0) ::close(probe);
  }
  c.at = 0;
  c.mode = Mode::Writing;
  if (c.fd < 0) recordFailure(c, c.path);
  if (c.fd >= 0) {
    c.wrote = c.path;
    c.wroteRef = seen.st_mode != 0 ? fileRef(seen) : c.seenRef;
    c.samples.restart();
  }
  return c.fd >= 0;
}

// Readies a channel for its next record: true when its file is open for
// writing. Most records find it so; only the first opens it (openForWriting).
inline bool startWriting(Channel& c) {
  if (c.mode == Mode::Writing) return c.fd >= 0;
  return openForWriting(c);
}

// A record for a channel that is not open: lost when its last open failed.
void writeWhileClosed(Channel& c) {
  if (!c.refused.empty()) recordFailure(c, c.refused);
}

// Checked builds: inside a parallel pile loop a record written straight to a
// file would land in thread order, not pile order. Per-pile routines write
// through pileLine (io/pilescope.h), which keeps the line for the merge.
std::atomic<bool (*)()> gLoopOpen{nullptr};

void refuseInsidePileLoop(int iu) {
#if defined(KORVA_CHECKS)
  bool (*open)() = gLoopOpen.load(std::memory_order_relaxed);
  if (open != nullptr && open()) {
    std::fprintf(stderr,
                 "korva: channel %d written directly inside a parallel pile loop; per-pile "
                 "routines write through pileLine (io/pilescope.h)\n",
                 iu);
    std::abort();
  }
#endif
}

// The capture of the calling thread, if it holds one.
PerThread<ChannelCapture*> tlsCapture;

std::string& capturedText(int iu) { return tlsCapture->of(iu); }

}  // namespace

void guardDirectWrites(bool (*loopOpen)()) { gLoopOpen.store(loopOpen); }

std::string& ChannelCapture::of(int iu) {
  for (auto& [c, t] : text)
    if (c == iu) return t;
  return text.emplace_back(iu, std::string()).second;
}

std::string_view ChannelCapture::records(int iu) const {
  for (const auto& [c, t] : text)
    if (c == iu) return t;
  return {};
}

void ChannelCapture::emptyText() {
  for (auto& [c, t] : text) t.clear();
}

bool openChannel(int iu, std::string_view path, Replace how) {
  Channel* c = chan(iu);
  if (!c) return false;
  std::lock_guard<std::recursive_mutex> lock(openLock());
  closeChannel(iu);
  std::string name(trimRight(path));
  c->refused = name.empty() ? std::string("(blank name)") : name;
  if (name.empty()) return false;
  // One file on one channel at a time: two channels writing one file would
  // overwrite each other's records.
  for (int k = 1; k < MXCHAN; ++k)
    if (k != iu && channels()[k].mode != Mode::Closed && channels()[k].path == name) return false;
  // Keep an existing file untouched (a read-only one serves for reading, a
  // write-only one for writing); create a missing one. A directory, which
  // would open for reading on this platform and take no record (a report
  // named so lost without a word), and a pipe, which would hold the opening
  // for ever, are no files (openFile).
  int probe = -1;
  struct stat seen;
  if (how == Replace::Never) {
    probe = openNamed(*c, name, O_RDONLY);
    if (probe < 0) return false;
  }
  if (how == Replace::InPlace) {
    probe = openNamed(*c, name, O_WRONLY | O_CREAT, &seen);
    if (probe < 0 && notAFile(errno)) return false;
    // The records go through this opening: the file of a name the channel
    // holds is looked at again.
    if (probe >= 0 && seen.st_mode == 0 && holdsName(*c, name) && !lookAgain(*c, probe, seen))
      return false;
  }
  const bool writes = how == Replace::InPlace && probe >= 0;
  if (probe < 0) probe = openNamed(*c, name, O_RDONLY | O_CREAT, &seen);
  const bool held = how != Replace::Never && how != Replace::ReadOnly;
  if (probe < 0) {
    if (notAFile(errno)) return false;
    const int fd = openFile(name.c_str(), O_WRONLY | O_CREAT | O_APPEND, false, &seen);
    if (fd < 0) return false;
    c->seenRef = fileRef(seen);
    const bool busy = held && holdOpened(*c, name, fd, seen) == Hold::Busy;
    ::close(fd);
    if (busy) {
      errno = EWOULDBLOCK;
      return false;
    }
  } else if (held && holdOpened(*c, name, probe, seen) == Hold::Busy) {
    ::close(probe);
    errno = EWOULDBLOCK;
    return false;
  }
  // The name is kept before the channel holds the opening: a name that
  // finds no storage leaves no opening behind.
  try {
    c->path = name;
  } catch (...) {
    if (probe >= 0) ::close(probe);
    throw;
  }
  c->probe = probe;
  c->probeWrites = writes;
  c->refused.clear();
  c->mode = Mode::Idle;
  c->inPlace = how == Replace::InPlace;
  c->line.clear();
  c->nread = 0;
  c->lost = c->reported = false;
  return true;
}

Hold holdExisting(int iu, std::string_view path) {
  Channel* c = chan(iu);
  if (!c) return Hold::Unheld;
  std::lock_guard<std::recursive_mutex> lock(openLock());
  const std::string name(trimRight(path));
  constexpr int kLook = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd;
  do fd = ::open(name.c_str(), O_RDONLY | kLook);
  while (fd < 0 && errno == EINTR);
  if (fd < 0 && errno == EACCES) fd = ::open(name.c_str(), O_WRONLY | kLook);
  if (fd < 0) return Hold::Unheld;
  struct stat seen;
  Hold h = Hold::Unheld;
  if (fstat(fd, &seen) == 0 && S_ISREG(seen.st_mode)) h = holdOpened(*c, name, fd, seen);
  ::close(fd);
  if (h == Hold::Taken) {
    c->regular = name;
    c->seenRef = fileRef(seen);
  }
  return h;
}

bool emptyChannel(int iu) {
  Channel* c = chan(iu);
  if (!c || c->mode == Mode::Closed) return false;
  refuseInsidePileLoop(iu);
  c->line.clear();
  // A file that this opening emptied and has not written since is empty
  // already (the warnings scratch file, emptied at every iteration of a cap
  // solution and mostly left so).
  if (c->mode == Mode::Writing && c->fd >= 0 && !c->inPlace && c->at == 0 && c->out.empty() &&
      c->pendingBehind.load() == 0)
    return true;
  // A file being read is let go too, not only one being written; the
  // opening's hold goes once the file is emptied (see openForWriting).
  const int probe = std::exchange(c->probe, -1);
  const bool writes = c->probeWrites;
  releaseFile(*c);
  c->probe = probe;
  c->probeWrites = writes;
  c->mode = Mode::Idle;
  if (!startWriting(*c)) return false;
  if (flushAndCut(*c)) return true;
  recordFailure(*c, c->path);
  return false;
}

bool beginWriting(int iu) {
  Channel* c = chan(iu);
  if (!c || c->mode == Mode::Closed) return false;
  refuseInsidePileLoop(iu);
  return startWriting(*c);
}

void rewindChannel(int iu) {
  Channel* c = chan(iu);
  if (!c || c->mode == Mode::Closed) return;
  if (c->mode == Mode::Writing && !c->line.empty()) endLine(iu);
  releaseFile(*c);
  c->mode = Mode::Idle;
  c->nread = 0;
}

void closeChannel(int iu) {
  Channel* c = chan(iu);
  if (!c || c->mode == Mode::Closed) return;
  std::lock_guard<std::recursive_mutex> lock(openLock());
  if (c->mode == Mode::Writing && !c->line.empty()) endLine(iu);
  releaseFile(*c);
  c->mode = Mode::Closed;
  c->line.clear();
}

bool channelOpen(int iu) {
  Channel* c = chan(iu);
  return c && c->mode != Mode::Closed;
}

void closeAllChannels() {
  for (int iu = 1; iu < MXCHAN; ++iu) closeChannel(iu);
}

void putText(int iu, std::string_view text) {
  Channel* c = chan(iu);
  if (!c) return;
  if (c->mode == Mode::Closed) return writeWhileClosed(*c);
  if (tlsCapture) {
    capturedText(iu).append(text);
    return;
  }
  refuseInsidePileLoop(iu);
  c->line.append(text);
}

char* putBlanks(int iu, std::size_t n) {
  Channel* c = chan(iu);
  if (!c) return nullptr;
  if (c->mode == Mode::Closed) {
    writeWhileClosed(*c);
    return nullptr;
  }
  std::string* to = &c->line;
  if (tlsCapture)
    to = &capturedText(iu);
  else
    refuseInsidePileLoop(iu);
  const std::size_t at = to->size();
  to->append(n, ' ');
  return to->data() + at;
}

void endLine(int iu) {
  Channel* c = chan(iu);
  if (!c) return;
  if (c->mode == Mode::Closed) return writeWhileClosed(*c);
  if (tlsCapture) {
    capturedText(iu).push_back('\n');
    return;
  }
  refuseInsidePileLoop(iu);
  c->line.push_back('\n');
  if (startWriting(*c)) emit(*c, c->line.data(), c->line.size());
  c->line.clear();
}

void writeLine(int iu, std::string_view text) {
  putText(iu, text);
  endLine(iu);
}

void captureChannels(ChannelCapture* into) { tlsCapture = into; }

void writeCaptured(ChannelCapture& captured) {
  for (auto& [iu, text] : captured.text) {
    Channel* c = chan(iu);
    if (c && c->mode == Mode::Closed && !text.empty()) writeWhileClosed(*c);
    if (c && c->mode != Mode::Closed && !text.empty()) {
      refuseInsidePileLoop(iu);
      // Whole records go out at once, after the open line of the channel; a
      // record left open stays open.
      const std::size_t n = text.rfind('\n') + 1;
      if (n > 0) {
        if (startWriting(*c)) {
          emit(*c, c->line.data(), c->line.size());
          if (n >= kDirectWrite && n == text.size() && gBehind.load(std::memory_order_relaxed)) {
            // A pile's block goes to a writer thread as it stands, after
            // what the channel gathered before it.
            handBehind(*c, c->out);
            handBehind(*c, text);
          } else {
            emit(*c, text.data(), n);
          }
        }
        c->line.clear();
      }
      if (n < text.size()) c->line.append(text, n, std::string::npos);
    }
    text.clear();
  }
}

void writeBehind(bool on) { gBehind.store(on); }

void flushChannel(int iu) {
  Channel* c = chan(iu);
  if (c && c->fd >= 0 && c->mode == Mode::Writing && !flushAndCut(*c)) recordFailure(*c, c->path);
}

bool writeFailedOnce(int iu) {
  Channel* c = chan(iu);
  if (!c || c->mode == Mode::Closed || c->reported) return false;
  // Gathered records meet a full disk only when they go to the file.
  if (c->fd >= 0 && c->mode == Mode::Writing && !flushOut(*c)) recordFailure(*c, c->path);
  c->reported = c->lost;
  return c->lost;
}

bool channelFailed(int iu, std::string& path) {
  Channel* c = chan(iu);
  if (!c) return false;
  if (c->fd >= 0 && c->mode == Mode::Writing && !flushOut(*c)) recordFailure(*c, c->path);
  if (c->failed) path = c->failedPath;
  return c->failed;
}

void recordLost(int iu, std::string_view path) {
  Channel* c = chan(iu);
  if (c) recordFailure(*c, std::string(path));
}

Named writtenFileNamed(int iu, std::string& path) {
  Channel* c = chan(iu);
  if (!c || c->wrote.empty() || !known(c->wroteRef)) return Named::Same;
  path = c->wrote;
  // The records gathered so far go to the file first (a channel still open).
  if (c->fd >= 0 && c->mode == Mode::Writing && !flushOut(*c)) recordFailure(*c, c->path);
  // A file that did not take every record is told as such, not as changed.
  const bool lost = c->failed && c->failedPath == c->wrote;
  return namedNow(c->wrote, c->wroteRef, lost ? nullptr : &c->samples);
}

void clearChannelFailures() {
  for (int iu = 1; iu < MXCHAN; ++iu) {
    Channel& c = channels()[iu];
    c.failed = false;
    c.failedPath.clear();
    c.refused.clear();
    c.wrote.clear();
    c.regular.clear();
  }
}

void writeRecord(int iu, const void* bytes, std::size_t n) {
  Channel* c = chan(iu);
  if (!c) return;
  if (c->mode == Mode::Closed) return writeWhileClosed(*c);
  refuseInsidePileLoop(iu);
  if (!startWriting(*c)) return;
  const auto len = static_cast<std::uint32_t>(n);
  const unsigned char m[4] = {static_cast<unsigned char>(len), static_cast<unsigned char>(len >> 8),
                              static_cast<unsigned char>(len >> 16),
                              static_cast<unsigned char>(len >> 24)};
  emit(*c, reinterpret_cast<const char*>(m), 4);
  emit(*c, static_cast<const char*>(bytes), n);
  emit(*c, reinterpret_cast<const char*>(m), 4);
}

}  // namespace korva
