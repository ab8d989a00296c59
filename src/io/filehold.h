// The files a run writes, each held against runs of other processes from
// its opening to the end of the run: the system's advisory lock (flock,
// exclusive) on the file itself, so that every name or link that leads to
// it meets the lock (two runs in different directories whose reports are
// links to one file would otherwise each write it, and the first would
// end with status 0 over reports that hold the second's). A regular file
// only: a character device (/dev/null) holds no report and is shared by
// every run. Files the run only reads are never held, so that runs sharing
// one stop-request file both go on. The lock of a file is kept in the
// file's record (io/filerecord.h).
#pragma once

#include <sys/stat.h>

#include "io/filerecord.h"

namespace korva {

enum class Hold { Taken, Busy, Unheld };
// Holds the file of the open descriptor FD for the run (a duplicate of FD is
// kept), once a run for each file. SEEN, when given, is what a look at FD
// found (the opening's own): the file is not looked at again. Taken: the
// run holds the file now or held it already; Busy: a run of another process
// holds it; Unheld: not a regular file, or a file system that keeps no such
// locks (the run goes on as it did without the lock). REF, when given,
// receives the file's record when the run holds it.
Hold holdFile(int fd, const struct stat* seen = nullptr, FileRef* ref = nullptr);

// Lets go of every file held (the end of a run).
void releaseHeldFiles();

}  // namespace korva
