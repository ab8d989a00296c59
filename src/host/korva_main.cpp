// Command-line host: korva [DIR] runs one analysis in DIR (default: the
// current directory), where "Names.dat" names the files of the run, and exits
// with the engine's status (0 when the analysis completed).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

extern "C" int IKORVA(int code);

namespace {

// Line 10 of "Names.dat": the runtime file, where the engine explains the status.
std::string runtimeFileName() {
  std::ifstream in("Names.dat");
  std::string line;
  for (int n = 1; n <= 10 && std::getline(in, line); ++n)
    if (n == 10) {
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      return line;
    }
  return {};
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

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: korva [DIR]\n");
    return 2;
  }
  if (argc == 2 && chdir(argv[1]) != 0) {
    std::fprintf(stderr, "korva: cannot enter %s: %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  const std::string rt = runtimeFileName();
  const FileState before = fileState(rt);
  const int status = IKORVA(3);
  if (status != 0) {
    // A status raised before the runtime file was open (Names.dat missing,
    // short or naming a file that cannot be opened) is explained on standard
    // error, and the runtime file, if one exists, is an earlier run's.
    if (writtenByRun(before, fileState(rt)))
      std::fprintf(stderr, "korva: analysis ended with status %d; see the runtime file %s\n",
                   status, rt.c_str());
    else
      std::fprintf(stderr,
                   "korva: analysis ended with status %d; see the message above on standard "
                   "error\n",
                   status);
  }
  // Exit codes are 8 bits wide: a status that would read as 0 there exits as 1.
  return (status != 0 && status % 256 == 0) ? 1 : status;
}
