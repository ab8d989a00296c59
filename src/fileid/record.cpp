#include "fileid/record.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>

namespace korva {

namespace {

struct FileRecord {
  dev_t dev;
  ino_t ino;
  int lock;  // the lock's own descriptor, -1 while the run holds none
};

// Openings on several threads may look at files at once.
std::mutex& recordLock() {
  static std::mutex m;
  return m;
}

std::vector<FileRecord>& records() {
  static std::vector<FileRecord> r;
  return r;
}

// The round of the run's records: a record of an earlier round is none. It
// starts at 1, so that the default FileRef is none too.
unsigned gRound = 1;

FileRecord* recordOf(FileRef ref) {
  if (ref.round != gRound || ref.index < 0 || ref.index >= static_cast<int>(records().size()))
    return nullptr;
  return &records()[static_cast<std::size_t>(ref.index)];
}

}  // namespace

FileRef fileRef(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return {};
  std::lock_guard<std::mutex> lock(recordLock());
  std::vector<FileRecord>& r = records();
  for (std::size_t k = 0; k < r.size(); ++k)
    if (r[k].dev == st.st_dev && r[k].ino == st.st_ino) return {gRound, static_cast<int>(k)};
  r.push_back({st.st_dev, st.st_ino, -1});
  return {gRound, static_cast<int>(r.size() - 1)};
}

bool known(FileRef ref) {
  std::lock_guard<std::mutex> lock(recordLock());
  return recordOf(ref) != nullptr;
}

bool isFile(FileRef ref, const struct stat& st) {
  std::lock_guard<std::mutex> lock(recordLock());
  const FileRecord* f = recordOf(ref);
  return f != nullptr && S_ISREG(st.st_mode) && f->dev == st.st_dev && f->ino == st.st_ino;
}

int fileLock(FileRef ref) {
  std::lock_guard<std::mutex> lock(recordLock());
  const FileRecord* f = recordOf(ref);
  return f ? f->lock : -1;
}

void setFileLock(FileRef ref, int fd) {
  std::lock_guard<std::mutex> lock(recordLock());
  if (FileRecord* f = recordOf(ref)) f->lock = fd;
}

void endFileRecords(void (*each)(int fd)) {
  std::lock_guard<std::mutex> lock(recordLock());
  for (const FileRecord& f : records())
    if (f.lock >= 0) each(f.lock);
  records().clear();
  ++gRound;
  if (gRound == 0) gRound = 1;
}

// ---- What a channel wrote. ---------------------------------------------------

void WriteSamples::restart() {
  length_ = 0;
  samples_.clear();
}

void WriteSamples::add(const char* p, std::size_t n) {
  const std::uint64_t start = length_;
  // The kSample bytes before every multiple of kSampleSpacing that the bytes
  // reach; those before p come from the tail, full by then.
  for (std::uint64_t b = (start / kSampleSpacing + 1) * kSampleSpacing; b <= start + n;
       b += kSampleSpacing) {
    Sample s;
    s.end = b;
    const auto k = static_cast<std::size_t>(b - start);  // bytes of p before b
    if (k >= kSample) {
      std::memcpy(s.bytes, p + k - kSample, kSample);
    } else {
      std::memcpy(s.bytes, tail_ + k, kSample - k);
      std::memcpy(s.bytes + kSample - k, p, k);
    }
    // A process at its memory limit goes on with fewer samples.
    try {
      samples_.push_back(s);
    } catch (const std::bad_alloc&) {
    }
  }
  if (start < kSample)
    std::memcpy(head_ + start, p,
                std::min<std::size_t>(kSample - static_cast<std::size_t>(start), n));
  if (n >= kSample) {
    std::memcpy(tail_, p + n - kSample, kSample);
  } else {
    std::memmove(tail_, tail_ + n, kSample - n);
    std::memcpy(tail_ + kSample - n, p, n);
  }
  length_ += n;
}

namespace {

enum class Read { Equal, Other, Unread };

// The n bytes of the file of fd at `at` against `bytes`.
Read readAt(int fd, std::uint64_t at, const char* bytes, std::size_t n) {
  char got[WriteSamples::kSample];
  ssize_t k;
  do k = ::pread(fd, got, n, static_cast<off_t>(at));
  while (k < 0 && errno == EINTR);
  if (k != static_cast<ssize_t>(n)) return Read::Unread;
  return std::memcmp(got, bytes, n) == 0 ? Read::Equal : Read::Other;
}

}  // namespace

bool WriteSamples::heldBy(int fd, const struct stat& st) const {
  if (static_cast<std::uint64_t>(st.st_size) != length_) return false;
  if (length_ == 0) return true;
  // A file the run wrote from its first byte to its last has no hole: one
  // that reads as zeros is a place the other program left. A file system
  // that cannot tell holes gives the file's end; one that says a hole where
  // the bytes are not zeros is not believed.
  // The look for a hole moves the file's place: put back for a reader.
  const off_t place = ::lseek(fd, 0, SEEK_CUR);
  const off_t hole = ::lseek(fd, 0, SEEK_HOLE);
  if (place >= 0) ::lseek(fd, place, SEEK_SET);
  if (hole >= 0 && static_cast<std::uint64_t>(hole) < length_) {
    const auto at = static_cast<std::uint64_t>(hole);
    const char zeros[kSample] = {};
    if (readAt(fd, at, zeros,
               static_cast<std::size_t>(std::min<std::uint64_t>(kSample, length_ - at))) ==
        Read::Equal)
      return false;
  }
  const auto edge = static_cast<std::size_t>(std::min<std::uint64_t>(kSample, length_));
  if (readAt(fd, 0, head_, edge) == Read::Other) return false;
  if (readAt(fd, length_ - edge, tail_ + kSample - edge, edge) == Read::Other) return false;
  for (const Sample& s : samples_)
    if (readAt(fd, s.end - kSample, s.bytes, kSample) == Read::Other) return false;
  return true;
}

Named namedNow(const std::string& path, FileRef wrote, const WriteSamples* samples) {
  if (!known(wrote)) return Named::Same;
  int fd;
  do fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  struct stat st;
  // A report the run may write but not read (mode 0200) is looked at by its
  // name alone.
  if (fd < 0)
    return ::stat(path.c_str(), &st) != 0 ? Named::Gone
           : isFile(wrote, st)            ? Named::Same
                                          : Named::Other;
  Named fate = Named::Same;
  if (fstat(fd, &st) != 0)
    fate = Named::Gone;
  else if (!isFile(wrote, st))
    fate = Named::Other;
  else if (samples != nullptr && !samples->heldBy(fd, st))
    fate = Named::Changed;
  ::close(fd);
  return fate;
}

}  // namespace korva
