#include "control/runfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "control/stages.h"
#include "io/channels.h"
#include "io/filehold.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/progress.h"
#include "io/runnames.h"
#include "io/status.h"
#include "model/reset.h"
#include "model/run.h"

namespace korva {

namespace {

std::string gDetail;
bool gScratchOpened = false;

void resetRunFiles() {
  closeAllChannels();
  clearChannelFailures();
  gDetail.clear();
  gScratchOpened = false;
}
const ResetHook hook(&resetRunFiles);

// Sets the status of a file of the run that cannot be opened and names the
// file for the end-of-run message, with what is wrong with its name.
bool openFailed(const RunFile& f, int& ISTAT, std::string_view why = {}) {
  gDetail = runFileText(f, f.name->trimmed());
  if (!why.empty()) gDetail += " " + std::string(why);
  ISTAT = ST_OPENFAIL;
  return false;
}

const RunFile& fileOfName(const Text<256>& name) {
  for (int line = NAMESFIRST; line <= NAMESLINES; ++line)
    if (runFileOfLine(line)->name == &name) return *runFileOfLine(line);
  return *runFileOfLine(NAMESFIRST);
}

// Every name of lines 5 to 26, before any file is opened: only a regular
// file or a character device serves as a file of the run (a directory takes
// no record, a pipe would hold the run's opening for ever and a block device
// is a disk), and a name the file system cannot hold is said to be one. The
// progress and stop-request files are optional: one that is a directory, a
// pipe or a socket (whose opening no longer waits) costs the front end its
// view of the run or its stop request and no result, and the run goes on
// with a warning on the runtime file (io/progress.h).
// One file, one role: a name that is "Names.dat" itself or the file of an
// earlier line would have the run overwrite the file it reads or two of its
// files each other's records. Each name's file is looked up once. Blank
// names are left to the opening, which refuses them.
bool optionalFile(int line) { return line == NAMESPROGRESS || line == NAMESSTOP; }
bool optionalFault(const std::string& fault) {
  return fault == kIsDirectory || fault == kIsPipe || fault == kIsSocket;
}

bool namesUsable(const RunFileIdentities& ids, int& ISTAT) {
  const FileIdentity names = fileIdentity("Names.dat");
  for (int line = NAMESFIRST; line <= NAMESLINES; ++line) {
    const RunFile& f = *runFileOfLine(line);
    if (const std::string fault = nameFault(ids.line[line]);
        !fault.empty() && !(optionalFile(line) && optionalFault(fault)))
      return openFailed(f, ISTAT, fault);
    if (sameFile(ids.line[line], names)) return openFailed(f, ISTAT, "IS THE RUN-CONTROL FILE");
    for (int k = NAMESFIRST; k < line; ++k)
      if (sameFile(ids.line[line], ids.line[k]))
        return openFailed(f, ISTAT, "IS ALSO THE FILE OF LINE " + std::to_string(k));
  }
  return true;
}

// A file of the run that a run of another process writes: the status of a
// working directory another run holds, naming the file where the name leads.
bool heldElsewhere(const RunFile& f, const std::string& name, int& ISTAT) {
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::canonical(name, ec);
  gDetail =
      runFileText(f, name) + " IS A FILE THAT ANOTHER RUN HOLDS: " + (ec ? name : file.string());
  ISTAT = ST_DIRBUSY;
  return false;
}

// Claims the name of the progress file (io/filehold.h, holdName), whose
// identity ID is a regular file or a file not made yet; not a device, a
// pipe or a directory, which take no messages of a file.
bool claimProgressName(const FileIdentity& id, int& ISTAT) {
  const bool file = id.kind == FileIdentity::Kind::File && S_ISREG(static_cast<mode_t>(id.mode));
  if (!file && id.kind != FileIdentity::Kind::Entry) return true;
  const RunFile& f = *runFileOfLine(NAMESPROGRESS);
  const std::string name(f.name->trimmed());
  const FileIdentity entry = nameEntry(name);
  if (entry.kind != FileIdentity::Kind::Entry) return true;
  if (holdName(entry.dev, entry.ino, entry.name) != Hold::Busy) return true;
  return heldElsewhere(f, name, ISTAT);
}

// The files the run writes that are there already, held against runs of
// other processes before any file of the run is opened (io/filehold.h): a
// run whose report is, by any name or link, a file another run writes is
// refused with 107 and touches nothing. A file made by the run is held as
// the opening makes it. The progress file's name is claimed as well, made
// or not: the run writes each message to the file the name leads to then,
// and a run of another process on that name is refused from the start to
// the end of this run, also while a file put in its place waits for this
// run's next message. The stop-request file is only read and held by no
// run: one file may stop a whole batch of runs. A name that cannot be
// opened here is left to the opening, which says why. Each file is found by
// the identities of the names, taken once.
bool holdWrittenFiles(const RunFileIdentities& ids, int& ISTAT) {
  for (int line = NAMESFIRST + 1; line <= NAMESLINES; ++line) {
    if (line == NAMESSTOP) continue;
    const RunFile& f = *runFileOfLine(line);
    if (line == NAMESPROGRESS && !claimProgressName(ids.line[line], ISTAT)) return false;
    // Only a regular file is held: a pipe or a device is not opened here.
    const FileIdentity& id = ids.line[line];
    if (id.kind != FileIdentity::Kind::File || !S_ISREG(static_cast<mode_t>(id.mode))) continue;
    const std::string name(f.name->trimmed());
    if (holdExisting(f.iu, name) == Hold::Busy) return heldElsewhere(f, name, ISTAT);
  }
  return true;
}

// What kept a name that is no fault of its own from opening (errno of the
// opening), as words after the name.
std::string openFault(std::string_view name, int err) {
  struct stat st {};
  const bool link = ::lstat(std::string(name).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  switch (err) {
    case ELOOP:
      return "IS A LOOP OF SYMBOLIC LINKS";
    case ENOENT:
      return link ? "IS A SYMBOLIC LINK TO A FOLDER THAT IS NOT THERE"
                  : "IS IN A FOLDER THAT IS NOT THERE";
    case ENOTDIR:
      return "HAS A FILE WHERE ITS PATH NAMES A FOLDER";
    case EACCES:
    case EPERM:
      return "CANNOT BE OPENED: NO PERMISSION";
    case EROFS:
      return "IS ON A READ-ONLY FILE SYSTEM";
    case EMFILE:
    case ENFILE:
      return "CANNOT BE OPENED: NO FILE DESCRIPTOR LEFT";
    case ENOSPC:
    case EDQUOT:
      return "CANNOT BE MADE: NO SPACE LEFT";
    default:
      return {};
  }
}

bool readNames(int& ISTAT) {
  // "Names.dat" is only read: a missing one is reported, not created.
  if (!openChannel(IUNAMES, "Names.dat", Replace::Never)) {
    std::error_code ec;
    gDetail = "    IN THE WORKING DIRECTORY " + std::filesystem::current_path(ec).string();
    ISTAT = ST_NONAMES;
    return false;
  }
  std::string line;
  int n = 0;
  int tooLong = 0;  // first line whose name is longer than a name is kept
  // A line far longer than a name is refused below as too long: the reading
  // ends there, so that a run-control file without an end is not read on.
  for (; n < NAMESLINES && readLine(IUNAMES, line, NAMESRECORD); ++n) {
    if (line.size() > NAMESRECORD) {
      if (tooLong == 0) tooLong = n + 1;
      if (n + 1 >= NAMESFIRST) runFileOfLine(n + 1)->name->set(line);
      ++n;
      break;
    }
    if (n == 0) {
      VERTXT.set(line);
    } else if (n + 1 >= NAMESFIRST) {
      const std::size_t last = line.find_last_not_of(' ');
      const std::size_t len = last == std::string::npos ? 0 : last + 1;
      if (len > NAMEWIDTH && tooLong == 0) tooLong = n + 1;
      runFileOfLine(n + 1)->name->set(line);
    }
  }
  closeChannel(IUNAMES);
  // A name cut short would name another file than the front end meant. A
  // line of the version text or the free lines so long that the reading
  // ended there is named as such, not taken for a short file.
  if (tooLong != 0 && tooLong < NAMESFIRST) {
    gDetail = "    LINE " + std::to_string(tooLong) + " OF Names.dat IS LONGER THAN " +
              std::to_string(NAMESRECORD) + " CHARACTERS; THE FILE IS NOT READ ON";
    ISTAT = ST_SHORTNAMES;
    return false;
  }
  if (tooLong != 0)
    return openFailed(*runFileOfLine(tooLong), ISTAT,
                      "IS LONGER THAN " + std::to_string(NAMEWIDTH) + " CHARACTERS");
  if (n < NAMESLINES) {
    gDetail = "    " + std::to_string(n) + " LINES FOUND";
    ISTAT = ST_SHORTNAMES;
    return false;
  }
  RunFileIdentities ids;
  runFileIdentities(ids);
  return holdWrittenFiles(ids, ISTAT) && namesUsable(ids, ISTAT);
}

// The input data file is only read: a missing or unreadable one is named as
// such, and no file is created in its place (an empty one would be read as
// a deck that ends before its data).
bool openInput(int& ISTAT) {
  const RunFile& f = *runFileOfLine(NAMESFIRST);
  errno = 0;
  if (openChannel(IUINP, FNINP.view(), Replace::Never)) return true;
  const int err = errno;
  if (err == ENOENT || err == ENOTDIR) return openFailed(f, ISTAT, "DOES NOT EXIST");
  // A blank name, a file open on another channel, or a name that is no
  // file (made one since the names were looked at).
  if (err == 0 || err == EISDIR || err == ENXIO)
    return openFailed(f, ISTAT, nameFault(FNINP.trimmed()));
  return openFailed(f, ISTAT, "CANNOT BE READ");
}

}  // namespace

bool openRunFile(int iu, const Text<256>& name, int& ISTAT) {
  errno = 0;
  if (!openChannel(iu, name.view())) {
    const int err = errno;
    if (err == EWOULDBLOCK)
      return heldElsewhere(fileOfName(name), std::string(name.trimmed()), ISTAT);
    std::string why = nameFault(name.trimmed());
    if (why.empty()) why = openFault(name.trimmed(), err);
    return openFailed(fileOfName(name), ISTAT, why);
  }
  // A report the run cannot write (a read-only file, a read-only file
  // system) is refused as it is opened, at the start, not after the reading.
  const std::string path(name.trimmed());
  if (::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) {
    const int err = errno;
    closeChannel(iu);
    return openFailed(fileOfName(name), ISTAT,
                      err == EROFS ? "IS ON A READ-ONLY FILE SYSTEM"
                                   : "CANNOT BE WRITTEN: NO "
                                     "PERMISSION");
  }
  return true;
}

const std::string& runFilesDetail() { return gDetail; }

bool summaryScratchOpened() { return gScratchOpened; }

void RUNFILES(int& ISTAT) {
  METHOD = 2;
  KRUNSW = 1;
  if (!readNames(ISTAT)) return;

  if (!openInput(ISTAT)) return;
  const std::pair<int, const Text<256>*> first[] = {
      {IUECHO, &FNECHO}, {IUOUT, &FNOUT},   {IUSUM, &FNSUM},   {IUPLOT, &FNPLOT},
      {IURUN, &FNRUN},   {IUSTAT, &FNSTAT}, {IUPTAB, &FNPTAB}, {IUTZQ, &FNTZQ}};
  for (const auto& [iu, name] : first)
    if (!openRunFile(iu, *name, ISTAT)) return;
  // The computation status file starts empty, so that it never claims a case
  // of an earlier run as this run's, however early this run ends (one that
  // cannot empty it ends with the write failure's status).
  emptyChannel(IUSTAT);

  writeProgress({ldText("- ANALYSIS STARTED"), ""});

  const std::pair<int, const Text<256>*> second[] = {
      {IUTRC, &FNTRC}, {IUTZPL, &FNTZPL}, {IUPDMP, &FNPDMP}, {IUSUMS, &FNSUMS}};
  for (const auto& [iu, name] : second)
    if (!openRunFile(iu, *name, ISTAT)) return;
  // The summary scratch file starts empty, so that a run that stops before the
  // analysis writes it copies nothing from an earlier run.
  if (!emptyChannel(IUSUMS)) {
    openFailed(fileOfName(FNSUMS), ISTAT);
    return;
  }
  gScratchOpened = true;

  if (pollStopRequest() == STOPREQ) ISTAT = ST_STOP;
}

}  // namespace korva
