// Run-control file "Names.dat" and the files of the run it names (RUNFILES,
// a stage of the run in control/stages.h).
#pragma once

#include <string>

#include "model/table.h"

namespace korva {

// Opens channel iu on a file named in "Names.dat" (text or binary records
// alike: the file layer writes bytes as given). When it cannot be opened:
// ISTAT = 103 (107 when a run of another process holds the file) and a line
// naming the file and its line of "Names.dat" is kept for ENDRUN; returns
// false.
bool openRunFile(int iu, const Text<256>& name, int& ISTAT);

// A line that names what failed when RUNFILES returns one of its own codes
// (the file and its line of "Names.dat"); ENDRUN prints it after the status
// lines. Empty otherwise.
const std::string& runFilesDetail();
// True when RUNFILES opened and emptied the summary scratch file in this run.
bool summaryScratchOpened();

}  // namespace korva
