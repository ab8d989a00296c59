#include "io/filehold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <vector>

#include "model/reset.h"

namespace korva {

namespace {

struct HeldFile {
  dev_t dev;
  ino_t ino;
  int fd;  // the lock's own descriptor, open to the end of the run
};

// Openings on several threads may hold files at once.
std::mutex& holdLock() {
  static std::mutex m;
  return m;
}

std::vector<HeldFile>& heldFiles() {
  static std::vector<HeldFile> held;
  return held;
}

std::atomic<unsigned> gRound{0};

}  // namespace

Hold holdFile(int fd, const struct stat* seen) {
  struct stat st;
  if (seen == nullptr) {
    if (fstat(fd, &st) != 0) return Hold::Unheld;
    seen = &st;
  }
  if (!S_ISREG(seen->st_mode)) return Hold::Unheld;
  std::lock_guard<std::mutex> lock(holdLock());
  // A second lock of a file the run holds would meet the run's own.
  for (const HeldFile& h : heldFiles())
    if (h.dev == seen->st_dev && h.ino == seen->st_ino) return Hold::Taken;
  heldFiles().reserve(heldFiles().size() + 1);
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
  heldFiles().push_back({seen->st_dev, seen->st_ino, own});
  return Hold::Taken;
}

// Let go explicitly, not only by the close: a child forked while the run
// went on shares the descriptors and would otherwise hold the files. A
// run that ended by an exception lets go of its files at the start of the
// next.
void releaseHeldFiles() {
  std::lock_guard<std::mutex> lock(holdLock());
  for (const HeldFile& h : heldFiles()) {
    ::flock(h.fd, LOCK_UN);
    ::close(h.fd);
  }
  heldFiles().clear();
  gRound.fetch_add(1);
}

unsigned heldFilesRound() { return gRound.load(); }

namespace {
const ResetHook releaseHook(&releaseHeldFiles);
}  // namespace

}  // namespace korva
