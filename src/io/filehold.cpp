#include "io/filehold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "model/reset.h"

namespace korva {

namespace {

// Openings on several threads may hold files at once.
std::mutex& holdLock() {
  static std::mutex m;
  return m;
}

void letGo(int fd) {
  ::flock(fd, LOCK_UN);
  ::close(fd);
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

// Let go explicitly, not only by the close: a child forked while the run
// went on shares the descriptors and would otherwise hold the files. A
// run that ended by an exception lets go of its files at the start of the
// next.
void releaseHeldFiles() {
  std::lock_guard<std::mutex> lock(holdLock());
  endFileRecords(&letGo);
}

namespace {
const ResetHook releaseHook(&releaseHeldFiles);
}  // namespace

}  // namespace korva
