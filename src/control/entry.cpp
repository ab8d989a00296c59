// The exported entry point. On 32-bit Windows builds the front end calls it
// with the standard calling convention; elsewhere it is a plain C function.
#include <cstdio>

#include "control/stages.h"
#include "io/files.h"
#include "io/status.h"

#if defined(_WIN32) && defined(__i386__)
#define KORVA_STDCALL __attribute__((stdcall))
#else
#define KORVA_STDCALL
#endif

// No exception leaves the engine: the front end's process goes on whatever
// happens in a run. RUNMAIN turns a failed stage into its status and still
// ends the run; what fails beyond that (the end of run itself) is caught
// here, with every file closed.
extern "C" __attribute__((visibility("default"))) int KORVA_STDCALL IKORVA(int code) {
  if (code != 3) return 1;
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
