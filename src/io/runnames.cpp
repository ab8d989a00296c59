#include "io/runnames.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "io/channels.h"
#include "io/files.h"
#include "io/status.h"
#include "model/run.h"

namespace korva {

namespace {

// Lines 5 to 26 of "Names.dat", in order.
const RunFile kNames[] = {
    {5, IUINP, &FNINP, "input data file"},
    {6, IUECHO, &FNECHO, "output echo file"},
    {7, IUOUT, &FNOUT, "output results file"},
    {8, IUSUM, &FNSUM, "output summary file"},
    {9, IUPLOT, &FNPLOT, "plot output file"},
    {10, IURUN, &FNRUN, "runtime file"},
    {11, IUSTAT, &FNSTAT, "computation status file"},
    {12, IUPTAB, &FNPTAB, "results data file"},
    {13, IUPROG, &FNPROG, "progress file"},
    {14, IUTZQ, &FNTZQ, "load-transfer curve file"},
    {15, IUSTF1, &FNSTF1, "imposed-displacement work file"},
    {16, IUSTF2, &FNSTF2, "imposed-load work file"},
    {17, IUENVS, &FNENVS, "envelope scratch file"},
    {18, IUSTOP, &FNSTOP, "stop-request file"},
    {19, IUEQST, &FNEQST, "stiffness output file"},
    {20, IUSLOG, &FNSLOG, "stiffness iteration listing"},
    {21, IUWARN, &FNWARN, "warnings scratch file"},
    {22, IUTRC, &FNTRC, "iteration trace file"},
    {23, IUTZPL, &FNTZPL, "axial distribution file"},
    {24, IUPDAT, &FNPDAT, "plot data file"},
    {25, IUPDMP, &FNPDMP, "pile stiffness data file"},
    {26, IUSUMS, &FNSUMS, "summary scratch file"},
};

// Files of the plate model, named after lines of "Names.dat" with a suffix.
const int kPlateChannels[] = {IUPKWD, IUPSC3, IUPRUN, IUPDECK, IUPLST, IUPSTP, IUPLOG, IUPDBG};

// A file the run leaves for its user or front end (replacedFileText).
bool isReport(int iu) {
  return iu != IUINP && iu != IUPROG && iu != IUSTOP && iu != IUSTF1 && iu != IUSTF2 &&
         iu != IUENVS && iu != IUEQST && iu != IUWARN && iu != IUSUMS && iu != IUPSC3;
}

// What became of the file that channel iu wrote, as the words after its
// name; empty when its name still leads to it. path receives the name.
std::string notWhereWritten(int iu, std::string& path) {
  switch (writtenFileNamed(iu, path)) {
    case Named::Gone:
      return " CAN NO LONGER BE FOUND BY ITS NAME";
    case Named::Other:
      return " IS NO LONGER THE FILE THE RUN WROTE";
    case Named::Changed:
      return " NO LONGER HOLDS WHAT THE RUN WROTE: IT WAS EMPTIED OR WRITTEN OVER";
    case Named::Same:
      break;
  }
  return {};
}

}  // namespace

const RunFile* runFileOfLine(int line) {
  for (const RunFile& f : kNames)
    if (f.line == line) return &f;
  return nullptr;
}

namespace {

namespace fs = std::filesystem;

// The file at the end of the links a name leads through (the name itself
// when it is no link), a relative link taken from the link's directory.
fs::path linkEnd(fs::path p) {
  constexpr int kMaxLinks = 40;  // links followed before a loop is assumed
  std::error_code ec;
  for (int k = 0; k < kMaxLinks && fs::is_symlink(fs::symlink_status(p, ec)); ++k) {
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return p;
}

// The path a name stands for: absolute, with links resolved as far as they
// exist (also a link to a file not made yet).
fs::path resolvedPath(std::string_view name) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(name), ec);
  if (ec) return fs::path(name);
  p = linkEnd(p);
  const fs::path r = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : r;
}

FileIdentity existingFile(const struct stat& st) {
  return {FileIdentity::Kind::File,
          static_cast<unsigned long long>(st.st_dev),
          static_cast<unsigned long long>(st.st_ino),
          {},
          static_cast<unsigned>(st.st_mode),
          0};
}

// The directory last looked up by newEntry in one pass over the names, so
// that the names of one folder (most often all of them, in the working
// directory) look it up once.
struct DirSeen {
  std::string path;
  bool isDir = false;
  unsigned long long dev = 0, ino = 0;
};

// A file not made yet at path p: the directory that would hold it and its
// name there. False when p names no such entry or the directory is not there.
bool newEntry(const fs::path& p, FileIdentity& id, DirSeen& seen) {
  const fs::path leaf = p.filename();
  if (leaf.empty() || leaf == "." || leaf == "..") return false;
  const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (seen.path.empty() || seen.path != dir.native()) {
    struct stat st {};
    seen.isDir = ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    seen.dev = static_cast<unsigned long long>(st.st_dev);
    seen.ino = static_cast<unsigned long long>(st.st_ino);
    seen.path = dir.native();
  }
  if (!seen.isDir) return false;
  id = {FileIdentity::Kind::Entry, seen.dev, seen.ino, leaf.string(), 0, ENOENT};
  return true;
}

FileIdentity identityIn(std::string_view name, DirSeen& seen) {
  FileIdentity id;
  if (name.empty()) return id;
  const std::string path(name);
  struct stat st;
  // A name that is no link is looked at once; a link is followed.
  const bool entry = ::lstat(path.c_str(), &st) == 0;
  if (entry && !S_ISLNK(st.st_mode)) return existingFile(st);
  const int err = errno;
  if (entry && ::stat(path.c_str(), &st) == 0) return existingFile(st);
  const int linkErr = entry ? errno : err;
  if (linkErr == ENAMETOOLONG || linkErr == ELOOP) {
    id.kind = FileIdentity::Kind::Path;
    id.name = path;
    id.err = linkErr;
    return id;
  }
  if (newEntry(entry ? linkEnd(path) : fs::path(path), id, seen)) return id;
  // Its directory is not there as named (a name through a directory not made
  // yet and back, "new/../job.out"): the resolved path may still reach it.
  const fs::path r = resolvedPath(name);
  if (::stat(r.c_str(), &st) == 0) return existingFile(st);
  DirSeen other;
  if (newEntry(r, id, other)) return id;
  id.kind = FileIdentity::Kind::Path;
  id.name = r.string();
  id.err = linkErr;
  return id;
}

}  // namespace

FileIdentity fileIdentity(std::string_view name) {
  DirSeen seen;
  return identityIn(name, seen);
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.kind == FileIdentity::Kind::None || a.kind != b.kind) return false;
  if (a.kind == FileIdentity::Kind::Path) return a.name == b.name;
  return a.dev == b.dev && a.ino == b.ino && a.name == b.name;
}

FileIdentity nameEntry(std::string_view name) {
  FileIdentity id;
  std::error_code ec;
  const fs::path p = fs::absolute(fs::path(name), ec);
  DirSeen seen;
  if (name.empty() || ec || !newEntry(linkEnd(p), id, seen)) return FileIdentity();
  id.err = 0;
  return id;
}

void runFileIdentities(RunFileIdentities& ids) {
  DirSeen seen;
  for (const RunFile& f : kNames) ids.line[f.line] = identityIn(f.name->trimmed(), seen);
}

int runFileLine(const FileIdentity& file, const RunFileIdentities& ids) {
  for (const RunFile& f : kNames)
    if (sameFile(file, ids.line[f.line])) return f.line;
  return 0;
}

std::string runFileText(const RunFile& f, std::string_view name) {
  return "    " + std::string(f.role) + " (line " + std::to_string(f.line) + " of Names.dat): \"" +
         std::string(name) + "\"";
}

std::string nameFault(const FileIdentity& id) {
  if (id.kind != FileIdentity::Kind::File) {
    if (id.err == ENAMETOOLONG) return "IS LONGER THAN THE FILE SYSTEM ALLOWS";
    return id.err == ELOOP ? kLinkLoop : "";
  }
  const mode_t m = static_cast<mode_t>(id.mode);
  if (S_ISREG(m) || S_ISCHR(m)) return {};
  if (S_ISDIR(m)) return kIsDirectory;
  if (S_ISFIFO(m)) return kIsPipe;
  if (S_ISSOCK(m)) return kIsSocket;
  if (S_ISBLK(m)) return "IS A BLOCK DEVICE";
  return "IS NOT A FILE";
}

std::string nameFault(std::string_view name) {
  struct stat st;
  if (name.empty()) return {};
  if (::stat(std::string(name).c_str(), &st) != 0) {
    if (errno == ENAMETOOLONG) return "IS LONGER THAN THE FILE SYSTEM ALLOWS";
    return errno == ELOOP ? kLinkLoop : "";
  }
  if (S_ISREG(st.st_mode) || S_ISCHR(st.st_mode)) return {};
  if (S_ISDIR(st.st_mode)) return kIsDirectory;
  if (S_ISFIFO(st.st_mode)) return "IS A PIPE";
  if (S_ISSOCK(st.st_mode)) return "IS A SOCKET";
  if (S_ISBLK(st.st_mode)) return "IS A BLOCK DEVICE";
  return "IS NOT A FILE";
}

std::string lostFileText() {
  std::string path;
  for (const RunFile& f : kNames) {
    // The files the run only reads, and the progress file, whose failure
    // loses no result (io/progress.h).
    if (f.iu == IUINP || f.iu == IUSTOP || f.iu == IUPROG) continue;
    if (channelFailed(f.iu, path)) return runFileText(f, path);
  }
  for (int iu : kPlateChannels)
    if (channelFailed(iu, path)) return "    plate model file: \"" + path + "\"";
  return {};
}

std::string replacedFileText(std::string* runtime) {
  std::string first, path;
  if (runtime) runtime->clear();
  for (const RunFile& f : kNames) {
    if (!isReport(f.iu)) continue;
    const std::string fate = notWhereWritten(f.iu, path);
    if (fate.empty()) continue;
    const std::string text = runFileText(f, path) + fate;
    if (f.iu == IURUN && runtime) *runtime = text;
    if (first.empty()) first = text;
  }
  for (int iu : kPlateChannels) {
    if (!first.empty()) break;
    if (!isReport(iu)) continue;
    const std::string fate = notWhereWritten(iu, path);
    if (!fate.empty()) first = "    plate model file: \"" + path + "\"" + fate;
  }
  return first;
}

bool RUNFILECHK(int& ISTAT) {
  if (lostFileText().empty()) return false;
  if (ISTAT == 0) ISTAT = ST_WRITEFAIL;
  return true;
}

}  // namespace korva
