// Runs the built host, or the C front end that loads the engine with dlopen,
// on the project in the current directory inside a child process of limited
// address space (RLIMIT_AS) or file size (RLIMIT_FSIZE), for the tests of
// runs that meet the limits of the process.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace korva::testing {

// The host run on "." with at most `mb` megabytes of address space (0: no
// limit) and, when `fileKb` is given, files of at most that many kilobytes,
// its standard error into err.txt and its standard output dropped, killed
// by an alarm after `seconds`; its wait status.
inline int hostWithin(int mb, unsigned seconds, long fileKb = 0) {
  const std::string exe = std::string(KORVA_HOST_PATH);
  const pid_t pid = fork();
  if (pid == 0) {
    const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (mb > 0) {
      const rlim_t bytes = static_cast<rlim_t>(mb) << 20;
      const rlimit limit{bytes, bytes};
      setrlimit(RLIMIT_AS, &limit);
    }
    if (fileKb > 0) {
      const rlim_t bytes = static_cast<rlim_t>(fileKb) << 10;
      const rlimit limit{bytes, bytes};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    const int null = open("/dev/null", O_WRONLY);
    dup2(err, 2);
    dup2(null, 1);
    alarm(seconds);
    execl(exe.c_str(), "korva", ".", static_cast<char*>(nullptr));
    _exit(126);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// The C front end (tests/support/dlopen_front.c) run on "." on the engine
// library with the same limits and outputs as hostWithin; its wait status.
inline int frontWithin(int mb, unsigned seconds, long fileKb = 0) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = open("/dev/null", O_WRONLY);
    dup2(err, 2);
    dup2(null, 1);
    alarm(seconds);
    const std::string limit = std::to_string(mb), file = std::to_string(fileKb);
    execl(KORVA_DLOPEN_FRONT, "dlopen_front", KORVA_LIB_PATH, limit.c_str(), file.c_str(),
          static_cast<char*>(nullptr));
    _exit(126);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

}  // namespace korva::testing
