// The files a run writes, each held against runs of other processes from
// its opening to the end of the run: the system's advisory lock (flock,
// exclusive) on the file itself, so that every name or link that leads to
// it meets the lock (two runs in different directories whose reports are
// links to one file would otherwise each write it, and the first would
// end with status 0 over reports that hold the second's). A regular file
// only: a character device (/dev/null) holds no report and is shared by
// every run. Files the run only reads are never held, so that runs sharing
// one stop-request file both go on. The lock of a file is kept in the
// file's record (fileid/record.h).
#pragma once

#include <sys/stat.h>

#include <string_view>

#include "fileid/record.h"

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

// A name claimed for the run, whatever file it leads to from moment to
// moment: the name under which the run writes its progress messages, each
// to the file the name leads to then. A file put in its place by a rename
// is no file the run holds until its next message; the claim keeps a
// second run off the name meanwhile. The name is the entry at the end of
// its links: the directory that holds it, by device and inode, and its name
// there (io/runnames.h, nameEntry). Busy: a run of another process claims
// it; Unheld: no claim can be had (a process that may open no socket). The
// claim is a name in the system's abstract socket namespace, which holds no
// file and goes with the process however it ends; processes that see other
// network namespaces (containers) meet only at the file's lock. One name a
// run.
Hold holdName(unsigned long long dirDev, unsigned long long dirIno, std::string_view leaf);

// Lets go of every file held and the name claimed (the end of a run).
void releaseHeldFiles();

}  // namespace korva
