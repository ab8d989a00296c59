// The stages of one run, each taking the status word by reference and
// running only while it is 0 (ENDRUN always runs). The analysis between
// ECHOIN and ENDRUN is ANLDRV (driver/anldrv.h).
#pragma once

namespace korva {

void RUNMAIN(int& ISTAT);
void RUNFILES(int& ISTAT);
void READIN(int& ISTAT);
void ECHOIN(int& ISTAT);
void ENDRUN(int& ISTAT);

}  // namespace korva
