/* A front end in C that loads the engine library at run time, as a host
 * program of another language would: the C++ and OpenMP run times then come
 * into the process with the engine. Usage: dlopen_front LIBRARY MEGABYTES
 * [KILOBYTES] runs one analysis in the current directory within MEGABYTES
 * of address space (0: no limit) and, when given, files of at most
 * KILOBYTES (RLIMIT_FSIZE), and exits with its status (0 to 255), or with
 * 120 to 123 when it could not set a limit, load the library or find the
 * entry point, and 124 when the run left the action of SIGXFSZ changed. */
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 120;
  const long mb = atol(argv[2]);
  if (mb > 0) {
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = (rlim_t)mb << 20;
    if (setrlimit(RLIMIT_AS, &limit) != 0) return 121;
  }
  const long kb = argc == 4 ? atol(argv[3]) : 0;
  if (kb > 0) {
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = (rlim_t)kb << 10;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 121;
  }
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    fprintf(stderr, "dlopen_front: %s\n", dlerror());
    return 122;
  }
  int (*entry)(int) = (int (*)(int))dlsym(lib, "IKORVA");
  if (!entry) return 123;
  const int status = entry(3) & 0xff;
  struct sigaction after;
  if (sigaction(SIGXFSZ, NULL, &after) != 0 || after.sa_handler != SIG_DFL) return 124;
  return status;
}
