// Command-line host: korva [DIR] runs one analysis in DIR (default: the
// current directory), where "Names.dat" names the files of the run, and exits
// with the engine's status (0 when the analysis completed).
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
  const int status = IKORVA(3);
  if (status != 0) {
    const std::string rt = runtimeFileName();
    std::fprintf(stderr, "korva: analysis ended with status %d; see the runtime file %s\n", status,
                 rt.empty() ? "(not named: Names.dat missing or short)" : rt.c_str());
  }
  // Exit codes are 8 bits wide: a status that would read as 0 there exits as 1.
  return (status != 0 && status % 256 == 0) ? 1 : status;
}
