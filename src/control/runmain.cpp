#include <omp.h>

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "control/stages.h"
#include "driver/anldrv.h"
#include "io/channels.h"
#include "io/filehold.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/runnames.h"
#include "io/status.h"
#include "model/input.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/table.h"
#include "model/working.h"
#include "threads/count.h"

namespace korva {

void stageFailure(int& ISTAT, std::exception_ptr e) {
  std::string what = "AN INTERNAL ERROR";
  try {
    std::rethrow_exception(e);
  } catch (const std::bad_alloc&) {
    what = "NOT ENOUGH MEMORY";
  } catch (const std::exception& x) {
    what += std::string(" (") + x.what() + ")";
  } catch (...) {
  }
  const std::string line = " *** THE ENGINE COULD NOT GO ON: " + what;
  // The runtime file may find no storage for the line either: it then goes
  // to standard error.
  bool written = false;
  if (channelOpen(IURUN)) {
    try {
      writeLine(IURUN, line);
      flushChannel(IURUN);
      written = true;
    } catch (...) {
    }
  }
  if (!written) std::fprintf(stderr, "%s\n", line.c_str());
  ISTAT = ST_ENGINE;
}

void RUNMAIN(int& ISTAT) {
  ISTAT = 0;
  // Program-wide tables that found no storage when the library was loaded
  // (a process at its memory limit) must have it before anything of the run
  // touches them, the end of run included: without it the run ends here,
  // before any file is opened, with its message on standard error.
  try {
    storeFixedTables();
  } catch (...) {
    ISTAT = ST_ENGINE;
    std::fputs(" *** THE ENGINE COULD NOT GO ON: NOT ENOUGH MEMORY FOR ITS TABLES\n", stderr);
    try {
      for (const std::string& s : statusLines(ISTAT))
        std::fprintf(stderr, "%s\n", ldText(s).c_str());
    } catch (...) {
    }
    return;
  }
  TTOTAL = omp_get_wtime();
  try {
    // Every run starts from the state of a fresh process.
    resetRunState();
    TSTEP = omp_get_wtime();
    TTOTAL = omp_get_wtime();
    TLAST = 0.0;
    TPAR = 0.0;
    TSER = 0.0;
    TPRINT = 0.0;
    RUNFILES(ISTAT);
    if (ISTAT == 0) READIN(ISTAT);
  } catch (...) {
    stageFailure(ISTAT, std::current_exception());
  }
  // A report that lost records ends the run before more work goes into it.
  RUNFILECHK(ISTAT);
  // Set whatever happened, so that the processor line of the runtime file
  // prints them also after a failed read.
  NMAXTH = processThreads();
  NTHUSE(1) = 1;
  NTHUSE(2) = 1;
  try {
    if (ISTAT == 0) ECHOIN(ISTAT);
    RUNFILECHK(ISTAT);
    if (ISTAT == 0) {
      // The cases and combinations are analysed with KPYGEN = 0; the driver
      // sets it back from PYFLAG before it prints the requested p-y curves.
      int PYFLAG = KPYGEN;
      KPYGEN = 0;
      KPASS = PASS_ITER;
      ANLDRV(PYFLAG, ISTAT);
    }
  } catch (...) {
    stageFailure(ISTAT, std::current_exception());
  }
  TTOTAL = omp_get_wtime() - TTOTAL;
  ENDRUN(ISTAT);
  // The files the run wrote are held to the end of its end-of-run lines.
  releaseHeldFiles();
}

}  // namespace korva
