// Runs the built host on the project in the current directory inside a
// child process of limited address space (RLIMIT_AS), for the tests of runs
// that meet the memory limit.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace korva::testing {

// The host run on "." with at most `mb` megabytes of address space, its
// standard error into err.txt and its standard output dropped, killed by an
// alarm after `seconds`; its wait status.
inline int hostWithin(int mb, unsigned seconds) {
  const std::string exe = std::string(KORVA_HOST_PATH);
  const pid_t pid = fork();
  if (pid == 0) {
    const rlim_t bytes = static_cast<rlim_t>(mb) << 20;
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
    const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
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

}  // namespace korva::testing
