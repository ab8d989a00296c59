// The exported entry point. On 32-bit Windows builds the front end calls it
// with the standard calling convention; elsewhere it is a plain C function.
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "control/runfiles.h"
#include "control/stages.h"
#include "io/filehold.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/status.h"

#if defined(_WIN32) && defined(__i386__)
#define KORVA_STDCALL __attribute__((stdcall))
#else
#define KORVA_STDCALL
#endif

namespace {

// The process whose run is going on, 0 when none: every table of a run is
// program-wide, so a second run beside it would write over the first one's
// tables and files. A child forked from a process in a run holds no run of
// its own (the thread that ran it is not in the child) and may start one.
std::atomic<pid_t> gRunning{0};

// Takes the run for this process; false when a run of this process goes on.
bool takeRun() {
  const pid_t self = ::getpid();
  pid_t held = 0;
  while (!gRunning.compare_exchange_weak(held, self))
    if (held == self) return false;
  return true;
}

// The run is let go however it ends.
struct RunTaken {
  ~RunTaken() { gRunning.store(0); }
};

// The working directory of a run, locked for the whole run against runs of
// other processes: two runs in one directory would write over each other's
// reports (the runtime file interleaved, or one run's reports holding the
// other's results under a status 0). The lock is the system's advisory lock
// on the directory itself (flock on a descriptor of "."): it creates no
// file, holds whatever the front end does to the files in it (Names.dat
// replaced by a rename included), and goes with the process however the
// process ends, kill -9 included, so that no stale lock is left behind.
// Runs in different directories do not meet; each file the run writes is
// held as well, whatever name leads to it (io/filehold.h). A
// directory that cannot be opened for reading (mode 0333: write and enter
// only) cannot take the lock, and the run is refused rather than run
// unguarded; a file system that keeps no such locks leaves the run
// unlocked: it goes on as it would have without the lock.
struct DirectoryLock {
  int fd = -1;
  bool busy = false;        // a run of another process holds the directory
  bool unlockable = false;  // the directory cannot be opened to take the lock

  DirectoryLock() {
    fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      unlockable = errno == EACCES;
      return;
    }
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) return;
    busy = errno == EWOULDBLOCK;
    ::close(fd);
    fd = -1;
  }
  // Let go explicitly, not only by the close: a child forked while the run
  // went on shares the descriptor, and would otherwise keep the directory
  // locked for as long as it lives.
  ~DirectoryLock() {
    if (fd < 0) return;
    ::flock(fd, LOCK_UN);
    ::close(fd);
  }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
};

// A file-size limit (RLIMIT_FSIZE) ends a process that writes past it with
// SIGXFSZ, whose default action kills the front end with no status and its
// reports cut. For the run, the signal is ignored, so that such a write
// fails with EFBIG instead and the file layer counts the file's records as
// lost, as on a full disk (status 105 naming the file); the caller's own
// action is put back when the run ends. A caller that ignores the signal or
// handles it itself keeps what it chose.
struct FileSizeLimit {
  struct sigaction before {};
  bool changed = false;

  FileSizeLimit() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (::sigaction(SIGXFSZ, nullptr, &before) != 0) return;
    if (before.sa_handler != SIG_DFL || (before.sa_flags & SA_SIGINFO)) return;
    changed = ::sigaction(SIGXFSZ, &ignore, nullptr) == 0;
  }
  ~FileSizeLimit() {
    if (changed) ::sigaction(SIGXFSZ, &before, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

// Each thread that allocates may get a malloc arena of its own, which
// reserves address space of its own (64 MB a heap on 64-bit systems) as the
// engine's worker threads start: under an address-space limit a run then
// fails at larger limits where it passed at smaller ones, and gives one
// status or the other from run to run (the 20 x 20 flexible cap: 0 up to
// 208 MB, 104 from 224 to 480 MB, 0 again from 560 MB). In a process under
// such a limit (RLIMIT_AS, or RLIMIT_DATA, which counts private mappings
// too) malloc keeps to one arena, as MALLOC_ARENA_MAX=1 would have it: a run
// that passes at a limit then passes at every larger one. The engine's hot
// paths allocate nothing, so the threads do not queue for it. A caller who
// set MALLOC_ARENA_MAX keeps its choice; a process without a limit is left
// as it is.
void oneArenaUnderLimit() {
#if defined(__GLIBC__)
  if (std::getenv("MALLOC_ARENA_MAX") != nullptr) return;
  rlimit as{}, data{};
  const bool limited = (::getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY) ||
                       (::getrlimit(RLIMIT_DATA, &data) == 0 && data.rlim_cur != RLIM_INFINITY);
  if (limited) ::mallopt(M_ARENA_MAX, 1);
#endif
}

// A call refused at once: its status lines (and the line after them) on
// standard error, since no file of the run may be touched.
int refuse(int status, const std::string& after = {}) {
  try {
    for (const std::string& s : korva::statusLines(status))
      std::fprintf(stderr, "%s\n", korva::ldText(s).c_str());
    if (!after.empty()) std::fprintf(stderr, "%s\n", korva::ldText(after).c_str());
  } catch (...) {
  }
  return status;
}

std::string workingDirectoryLine() {
  std::error_code ec;
  return "    IN THE WORKING DIRECTORY " + std::filesystem::current_path(ec).string();
}

}  // namespace

// No exception leaves the engine: the front end's process goes on whatever
// happens in a run. RUNMAIN turns a failed stage into its status and still
// ends the run; what fails beyond that (the end of run itself) is caught
// here, with every file closed. A call while another call of the process
// runs, or while a run of another process goes on in the same working
// directory, returns at once with its own status and touches no file.
extern "C" __attribute__((visibility("default"))) int KORVA_STDCALL IKORVA(int code) {
  if (code != 3) return 1;
  if (!takeRun()) return refuse(korva::ST_BUSY);
  const RunTaken taken;
  // Taken before anything of the run and held to the end of ENDRUN.
  const DirectoryLock locked;
  if (locked.busy || locked.unlockable) {
    std::string where;
    try {
      where = workingDirectoryLine();
    } catch (...) {
    }
    return refuse(locked.busy ? korva::ST_DIRBUSY : korva::ST_DIRLOCK, where);
  }
  int ISTAT = 0;
  const FileSizeLimit sizeLimit;
  oneArenaUnderLimit();
  // The files the run writes, held from their opening, are let go with the
  // working directory.
  struct HeldFiles {
    ~HeldFiles() { korva::releaseHeldFiles(); }
  } heldFiles;
  try {
    korva::RUNMAIN(ISTAT);
  } catch (...) {
    try {
      korva::closeAllChannels();
    } catch (...) {
    }
    std::fputs(" *** THE ENGINE COULD NOT GO ON AT THE END OF THE RUN\n", stderr);
    ISTAT = korva::ST_ENGINE;
  }
  return ISTAT;
}
