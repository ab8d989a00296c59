// Command-line host: korva [DIR] runs one analysis in DIR (default: the
// current directory), where "Names.dat" names the files of the run, and exits
// with the engine's status.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern "C" int IKORVA(int code);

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
  if (status != 0)
    std::fprintf(stderr, "korva: analysis ended with status %d; see the runtime file named in Names.dat\n",
                 status);
  return status;
}
