// The stages of one run, each taking the status word by reference and
// running only while it is 0 (ENDRUN always runs). The analysis between
// ECHOIN and ENDRUN is ANLDRV (driver/anldrv.h).
#pragma once

#include <exception>

namespace korva {

void RUNMAIN(int& ISTAT);
void RUNFILES(int& ISTAT);
void READIN(int& ISTAT);
void ECHOIN(int& ISTAT);
void ENDRUN(int& ISTAT);

// A stage that could not go on (no memory left, or a failure of its own):
// ISTAT becomes ST_ENGINE, and a line says which failure, on the runtime
// file when it is open, else on standard error. ENDRUN still closes the
// reports.
void stageFailure(int& ISTAT, std::exception_ptr e);

}  // namespace korva
