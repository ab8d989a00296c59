#include "io/filehold.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "model/reset.h"

namespace korva {

namespace {

// Openings on several threads may hold files at once.
std::mutex& holdLock() {
  static std::mutex m;
  return m;
}

// The socket that holds the run's claimed name, -1 while none.
std::atomic<int> gClaim{-1};

// A child forked while a run went on (a front end's worker started without
// a new program) keeps no claim of the parent's: the name would stay
// claimed, against the parent's next run, for as long as the child lives.
// The file locks are let go by the parent (releaseHeldFiles) for both.
void dropClaimInChild() {
  const int fd = gClaim.exchange(-1);
  if (fd >= 0) ::close(fd);
}

void letGo(int fd) {
  ::flock(fd, LOCK_UN);
  ::close(fd);
}

// The address of a claimed name: the directory and the name, within the
// 107 bytes of an abstract socket's name (a long name is cut, with a hash of
// the whole after it).
std::string claimKey(unsigned long long dev, unsigned long long ino, std::string_view leaf) {
  char head[64];
  std::snprintf(head, sizeof head, "korva name %llx %llx ", dev, ino);
  std::string key = std::string(head) + std::string(leaf);
  constexpr std::size_t kMost = sizeof(sockaddr_un::sun_path) - 1;
  if (key.size() <= kMost) return key;
  std::uint64_t h = 14695981039346656037ULL;  // FNV-1a
  for (const unsigned char c : key) h = (h ^ c) * 1099511628211ULL;
  char tail[24];
  std::snprintf(tail, sizeof tail, " %016llx", static_cast<unsigned long long>(h));
  key.resize(kMost - std::strlen(tail));
  return key + tail;
}

}  // namespace

Hold holdFile(int fd, const struct stat* seen, FileRef* ref) {
  struct stat st;
  if (seen == nullptr) {
    if (fstat(fd, &st) != 0) return Hold::Unheld;
    seen = &st;
  }
  if (!S_ISREG(seen->st_mode)) return Hold::Unheld;
  std::lock_guard<std::mutex> lock(holdLock());
  const FileRef file = fileRef(*seen);
  // A second lock of a file the run holds would meet the run's own.
  if (fileLock(file) < 0) {
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return Hold::Unheld;
    int rc;
    do rc = ::flock(own, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      const int err = errno;
      ::close(own);
      errno = err;
      return err == EWOULDBLOCK ? Hold::Busy : Hold::Unheld;
    }
    setFileLock(file, own);
  }
  if (ref) *ref = file;
  return Hold::Taken;
}

Hold holdName(unsigned long long dirDev, unsigned long long dirIno, std::string_view leaf) {
  static const int registered = pthread_atfork(nullptr, nullptr, &dropClaimInChild);
  (void)registered;
  std::lock_guard<std::mutex> lock(holdLock());
  if (gClaim.load() >= 0) return Hold::Taken;
  const std::string key = claimKey(dirDev, dirIno, leaf);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::memcpy(a.sun_path + 1, key.data(), key.size());
  const int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) return Hold::Unheld;
  const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + key.size());
  if (::bind(s, reinterpret_cast<const sockaddr*>(&a), len) != 0) {
    const int err = errno;
    ::close(s);
    return err == EADDRINUSE ? Hold::Busy : Hold::Unheld;
  }
  gClaim.store(s);
  return Hold::Taken;
}

// Let go explicitly, not only by the close: a child forked while the run
// went on shares the descriptors and would otherwise hold the files. A
// run that ended by an exception lets go of its files at the start of the
// next.
void releaseHeldFiles() {
  std::lock_guard<std::mutex> lock(holdLock());
  endFileRecords(&letGo);
  const int claim = gClaim.exchange(-1);
  if (claim >= 0) ::close(claim);
}

namespace {
const ResetHook releaseHook(&releaseHeldFiles);
}  // namespace

}  // namespace korva
