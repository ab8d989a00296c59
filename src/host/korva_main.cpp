// Command-line host: korva [DIR] runs one analysis in DIR (default: the
// current directory), where "Names.dat" names the files of the run, and exits
// with the engine's status (0 when the analysis completed). Its own usage
// errors exit with KORVA_HOST_USAGE, a code no status of the engine takes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/outcomes.h"
#include "korva/korva.h"

namespace {

// EX_USAGE of sysexits.h: between the analysis codes and the refusals.
constexpr int KORVA_HOST_USAGE = 64;
static_assert(KORVA_HOST_USAGE > KORVA_STATUS_ANALYSIS_LAST &&
                  KORVA_HOST_USAGE < KORVA_STATUS_REFUSAL_FIRST,
              "the host's usage code must be one no status takes");

void printHelp() {
  std::printf(
      "usage: korva [DIR]\n"
      "       korva --help | --version\n"
      "\n"
      "Runs one pile-group analysis of the KORVA engine %s in DIR (default: the\n"
      "current directory) and exits with the status of the analysis.\n"
      "\n"
      "DIR holds the run-control file Names.dat, 26 lines: line 1 the version text\n"
      "shown in the reports, lines 2 to 4 free, line 5 the input data file, lines 6\n"
      "to 26 the report and work files of the run (names relative to DIR, or paths).\n"
      "The input data file is described in docs/input.md, the reports in\n"
      "docs/output.md (both installed under share/doc/korva).\n"
      "\n"
      "The reports go where Names.dat names them: input echo (line 6), results\n"
      "(line 7), summary (line 8), runtime file with the run log and the status\n"
      "message (line 10), computation status file with the outcome of each load\n"
      "case and combination (line 11). When the status is 0, korva prints one line\n"
      "on standard output naming the results file and the computation status\n"
      "file, and counting the load cases and combinations not solved (\"not\n"
      "solved\" on that line: the run completed, not every case was solved);\n"
      "otherwise it prints the error lines of the runtime file on standard\n"
      "error. A flexible-cap run also prints the plate's load steps and iterations\n"
      "on standard error.\n"
      "\n"
      "Exit status:\n"
      "  0         the analysis completed\n"
      "  4         the run was stopped by a 1 in the stop-request file (line 18)\n"
      "  %d-%d      an error of the analysis (the runtime file names it)\n"
      "  %d-%d   the engine refused the input or a file (the runtime file, or\n"
      "            standard error when the runtime file could not be written)\n"
      "  %d        korva itself was called wrongly: an unknown option, more than\n"
      "            one DIR, or a DIR that cannot be entered\n",
      KORVA_VERSION_STRING, KORVA_STATUS_ANALYSIS_FIRST, KORVA_STATUS_ANALYSIS_LAST,
      KORVA_STATUS_REFUSAL_FIRST, KORVA_STATUS_REFUSAL_LAST, KORVA_HOST_USAGE);
}

int usageError(const char* what, const char* arg) {
  std::fprintf(stderr, "korva: %s%s\nusage: korva [DIR]   (korva --help tells more)\n", what, arg);
  return KORVA_HOST_USAGE;
}

// The lines of "Names.dat" without their trailing blanks and carriage
// returns: line 7 the results file, 10 the runtime file (where the engine
// explains the status), 11 the computation status file. Read only when it is
// a regular file, opened without waiting: a pipe in its place would hold the
// host before the engine could refuse it.
std::vector<std::string> namesLines() {
  std::vector<std::string> lines;
  const int fd = open("Names.dat", O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return lines;
  std::string text;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // A few lines of at most a few hundred characters each.
    constexpr std::size_t kMost = 65536;
    char buf[4096];
    ssize_t k;
    while (text.size() < kMost && (k = read(fd, buf, sizeof buf)) > 0)
      text.append(buf, static_cast<std::size_t>(k));
  }
  close(fd);
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.pop_back();
    lines.push_back(std::move(l));
  }
  return lines;
}

// Line n (from 1) of those lines, "" where there is none.
std::string lineOf(const std::vector<std::string>& lines, std::size_t n) {
  return n >= 1 && n <= lines.size() ? lines[n - 1] : std::string();
}

// A file of the run as the user reaches it from where korva was called: its
// name in "Names.dat" is relative to DIR unless it is a path from the root.
std::string fromCaller(const char* dir, const std::string& name) {
  if (!dir || name.empty() || name[0] == '/') return name;
  std::string d = dir;
  if (d == ".") return name;
  if (d.back() != '/') d += '/';
  return d + name;
}

// What identifies a file's content on disk: absent, or its inode, size and
// modification stamp.
struct FileState {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
};

FileState fileState(const std::string& name) {
  FileState f;
  struct stat st {};
  if (name.empty() || stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return f;
  f.exists = true;
  f.dev = st.st_dev;
  f.ino = st.st_ino;
  f.size = st.st_size;
  f.mtime = st.st_mtim;
  return f;
}

// True when the run wrote the file: it exists now and did not before, or it
// is another file, or its size or stamp moved. A stamp alone cannot tell,
// since the kernel stamps files with a coarse clock and an earlier run's file
// can bear the tick this run starts in.
bool writtenByRun(const FileState& before, const FileState& after) {
  if (!after.exists) return false;
  if (!before.exists) return true;
  return before.dev != after.dev || before.ino != after.ino || before.size != after.size ||
         before.mtime.tv_sec != after.mtime.tv_sec || before.mtime.tv_nsec != after.mtime.tv_nsec;
}

// The lines of the runtime file that explain a failed run: every line the
// engine marks as an error of its own (" *** ..."), then the end-of-run block
// that holds the status message and the file or item it names, from the line
// of five blanks that opens it to the last execution-time line.
std::vector<std::string> errorLines(const std::string& name) {
  std::ifstream in(name);
  std::vector<std::string> all, marked;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.compare(0, 5, " *** ") == 0) marked.push_back(line);
    all.push_back(line);
  }
  std::size_t end = all.size();
  while (end > 0 && all[end - 1].find("Execution Time") == std::string::npos) --end;
  if (end == 0) end = all.size() + 1;  // no time lines: the block runs to the end
  std::size_t begin = end - 1;
  while (begin > 0 && !all[begin - 1].empty()) --begin;
  for (std::size_t k = begin; k + 1 < end && k < all.size(); ++k)
    if (all[k].compare(0, 5, " *** ") != 0) marked.push_back(all[k]);
  return marked;
}

// The directory to run in, from the arguments: nullptr for the current one.
// Help, version and usage errors end the host here, with the code in exit.
struct Arguments {
  const char* dir = nullptr;
  bool done = false;  // the host has answered already
  int exit = 0;
};

Arguments parseArguments(int argc, char** argv) {
  Arguments args;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--help" || a == "-h") {
      printHelp();
      args.done = true;
      return args;
    }
    if (a == "--version") {
      std::printf("korva %s\n", KORVA_VERSION_STRING);
      args.done = true;
      return args;
    }
    args.done = true;
    if (a.size() > 1 && a[0] == '-') {
      args.exit = usageError("unknown option ", argv[k]);
      return args;
    }
    if (args.dir) {
      args.exit = usageError("more than one directory: ", argv[k]);
      return args;
    }
    args.done = false;
    args.dir = argv[k];
  }
  return args;
}

// What the host knows of the run before it starts: the lines of Names.dat,
// the runtime file's name and state (to tell whether the run wrote it), and
// that name as the user reaches it. Prepared before the run, so that the host
// can name the runtime file when the run leaves it no storage to read it.
struct RunFiles {
  std::vector<std::string> names;
  std::string rt, rtShown;
  FileState before;
};

RunFiles prepareRun(const char* dir) {
  RunFiles f;
  try {
    f.names = namesLines();
    f.rt = lineOf(f.names, 10);
    f.before = fileState(f.rt);
    f.rtShown = fromCaller(dir, f.rt);
  } catch (...) {
  }
  return f;
}

// The run said nothing on success: one line names the report to open first,
// and the file that tells which case or combination failed (a run completes
// also when some of them do not converge). On standard output, which holds
// nothing else, so that a script may take the names from it; standard error
// is kept for failures and the plate's progress. A case that was not solved
// leaves the run completed (status 0): the line counts such cases, so that a
// script need not read the file.
void reportCompleted(const char* dir, const RunFiles& f) {
  try {
    const std::string results = fromCaller(dir, lineOf(f.names, 7));
    const std::string stat = fromCaller(dir, lineOf(f.names, 11));
    std::ifstream in(lineOf(f.names, 11));
    const std::string unsolved = korva_host::unsolvedText(korva_host::outcomesOf(in));
    if (unsolved.empty())
      std::printf("korva: status 0, ANALYSIS COMPLETED; results in %s, each case's outcome in %s\n",
                  results.c_str(), stat.c_str());
    else
      std::printf("korva: status 0, ANALYSIS COMPLETED; results in %s%s, see %s\n", results.c_str(),
                  unsolved.c_str(), stat.c_str());
  } catch (...) {
    std::printf("korva: status 0, ANALYSIS COMPLETED\n");
  }
}

// A failed run: the status with the lines of the runtime file that explain it,
// on standard error. A status raised before the runtime file was open
// (Names.dat missing, short or naming a file that cannot be opened) is
// explained on standard error, and the runtime file, if one exists, is an
// earlier run's. A run refused because another process runs in the directory
// touches no file: the runtime file that changes meanwhile is that other
// run's. A run whose report was replaced or removed while it went on
// explains it on standard error too: the file found by the runtime file's
// name may be the one put in its place.
bool quotesRuntimeFile(int status, const RunFiles& f) {
  return status != KORVA_STATUS_DIRECTORY_IN_USE && status != KORVA_STATUS_REPORT_REPLACED &&
         writtenByRun(f.before, fileState(f.rt));
}

void reportFailure(int status, const char* dir, const RunFiles& f) {
  try {
    if (quotesRuntimeFile(status, f)) {
      // The lines are taken before anything is printed: a process at its
      // memory limit may find no storage for them, and the reason then
      // stays on the runtime file instead of an empty quote.
      const std::vector<std::string> lines = errorLines(f.rt);
      const std::string file = fromCaller(dir, f.rt);
      if (lines.empty()) {
        std::fprintf(stderr, "korva: analysis ended with status %d; see the runtime file %s\n",
                     status, file.c_str());
      } else {
        std::fprintf(stderr,
                     "korva: analysis ended with status %d; see the runtime file %s, which "
                     "says:\n",
                     status, file.c_str());
        for (const std::string& l : lines) std::fprintf(stderr, "%s\n", l.c_str());
      }
    } else {
      std::fprintf(stderr,
                   "korva: analysis ended with status %d; see the message above on standard "
                   "error\n",
                   status);
    }
  } catch (...) {
    // No storage left to quote the runtime file: the status still comes with
    // where its reason is written (and, for the engine's own failure, the
    // reason, which is always the same).
    const char* reason = status == KORVA_STATUS_ENGINE_FAILURE
                             ? " (the engine could not go on: out of memory or an internal error)"
                             : "";
    if (!f.rtShown.empty() && quotesRuntimeFile(status, f))
      std::fprintf(stderr, "korva: analysis ended with status %d%s; see the runtime file %s\n",
                   status, reason, f.rtShown.c_str());
    else
      std::fprintf(stderr,
                   "korva: analysis ended with status %d%s; see the message above on standard "
                   "error\n",
                   status, reason);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Arguments args = parseArguments(argc, argv);
  if (args.done) return args.exit;
  if (args.dir && chdir(args.dir) != 0) {
    const std::string why = std::string(": ") + std::strerror(errno);
    return usageError((std::string("cannot enter ") + args.dir).c_str(), why.c_str());
  }
  // The host itself may meet the memory limit that ended the run (or finds
  // none left before it): it then names the status alone, never aborts.
  const RunFiles files = prepareRun(args.dir);
  const int status = IKORVA(KORVA_REQUEST_RUN);
  if (status == KORVA_STATUS_OK)
    reportCompleted(args.dir, files);
  else
    reportFailure(status, args.dir, files);
  // Exit codes are 8 bits wide: a status that would read as 0 there exits as 1.
  return (status != KORVA_STATUS_OK && status % 256 == 0) ? 1 : status;
}
