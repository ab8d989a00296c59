// Command-line host: korva [DIR] runs one analysis in DIR (default: the
// current directory), where "Names.dat" names the files of the run, and exits
// with the engine's status (0 when the analysis completed).
#include <sys/stat.h>
#include <time.h>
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

// The file clock of the kernel, which stamps files with the coarse time: a
// file written after this reading has a stamp at or after it.
timespec fileClock() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME_COARSE, &t);
  return t;
}

// True when the file exists and was written at or after `since`: the
// runtime file of this run, not one left by an earlier run.
bool writtenSince(const std::string& name, const timespec& since) {
  struct stat st {};
  if (name.empty() || stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const timespec& m = st.st_mtim;
  return m.tv_sec > since.tv_sec || (m.tv_sec == since.tv_sec && m.tv_nsec >= since.tv_nsec);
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
  const timespec start = fileClock();
  const int status = IKORVA(3);
  if (status != 0) {
    // A status raised before the runtime file was open (Names.dat missing,
    // short or naming a file that cannot be opened) is explained on standard
    // error, and the runtime file, if one exists, is an earlier run's.
    const std::string rt = runtimeFileName();
    if (writtenSince(rt, start))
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
