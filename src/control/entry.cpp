// The exported entry point. On 32-bit Windows builds the front end calls it
// with the standard calling convention; elsewhere it is a plain C function.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "control/stages.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/status.h"

#if defined(_WIN32) && defined(__i386__)
#define KORVA_STDCALL __attribute__((stdcall))
#else
#define KORVA_STDCALL
#endif

namespace {

// The process whose run is going on, 0 when none: every table of a run is
// program-wide, so a second run beside it would write over the first one's
// tables and files. A child forked from a process in a run holds no run of
// its own (the thread that ran it is not in the child) and may start one.
std::atomic<pid_t> gRunning{0};

// Takes the run for this process; false when a run of this process goes on.
bool takeRun() {
  const pid_t self = ::getpid();
  pid_t held = 0;
  while (!gRunning.compare_exchange_weak(held, self))
    if (held == self) return false;
  return true;
}

// The run is let go however it ends.
struct RunTaken {
  ~RunTaken() { gRunning.store(0); }
};

}  // namespace

// No exception leaves the engine: the front end's process goes on whatever
// happens in a run. RUNMAIN turns a failed stage into its status and still
// ends the run; what fails beyond that (the end of run itself) is caught
// here, with every file closed. A call while another call of the process
// runs returns at once with its own status and touches no file.
extern "C" __attribute__((visibility("default"))) int KORVA_STDCALL IKORVA(int code) {
  if (code != 3) return 1;
  if (!takeRun()) {
    try {
      for (const std::string& s : korva::statusLines(korva::ST_BUSY))
        std::fprintf(stderr, "%s\n", korva::ldText(s).c_str());
    } catch (...) {
    }
    return korva::ST_BUSY;
  }
  const RunTaken taken;
  int ISTAT = 0;
  try {
    korva::RUNMAIN(ISTAT);
  } catch (...) {
    try {
      korva::closeAllChannels();
    } catch (...) {
    }
    std::fputs(" *** THE ENGINE COULD NOT GO ON AT THE END OF THE RUN\n", stderr);
    ISTAT = korva::ST_ENGINE;
  }
  return ISTAT;
}
