// The exported entry point. On 32-bit Windows builds the front end calls it
// with the standard calling convention; elsewhere it is a plain C function.
#include "control/stages.h"

#if defined(_WIN32) && defined(__i386__)
#define KORVA_STDCALL __attribute__((stdcall))
#else
#define KORVA_STDCALL
#endif

extern "C" __attribute__((visibility("default"))) int KORVA_STDCALL IKORVA(int code) {
  if (code != 3) return 1;
  int ISTAT = 0;
  korva::RUNMAIN(ISTAT);
  return ISTAT;
}
