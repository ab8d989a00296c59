// Run-control file, file channels, the progress file and the stop request.
#pragma once

#include <string>
#include <string_view>

#include "model/table.h"

namespace korva {

// One poll of the stop-request file: opens channel 22 on FNSTOP (creating an
// empty file when none exists), reads one integer list-directed and closes it.
// Returns the value read; 0 when the file cannot be opened, is empty or does
// not begin with an integer. The front end asks to stop with the value 1.
int pollStopRequest();
// One progress message: opens channel 21 on FNPROG, writes the records given
// (each one whole line) and closes it; the message replaces the previous one.
// A file that cannot be opened is passed over.
void writeProgress(std::initializer_list<std::string_view> records);

// The first integer of a list-directed read of text, as the run-time library
// takes it: leading blanks and empty lines skipped, the value ended by a
// blank, comma, slash or the line end, "r*v" a repeated value. False when the
// first value is null or not an integer.
bool firstListInteger(std::string_view text, long long& value);

// Opens channel iu on a file named in "Names.dat", formatted or unformatted.
// When it cannot be opened: ISTAT = 103 and a line naming the file and its
// line of "Names.dat" is kept for ENDRUN; returns false.
bool openRunFile(int iu, const Text<256>& name, int& ISTAT, bool unformatted = false);

// A line that names what failed when RUNFILES returns one of its own codes
// (the file and its line of "Names.dat"); ENDRUN prints it after the status
// lines. Empty otherwise.
const std::string& runFilesDetail();
// True when RUNFILES opened and emptied the summary scratch file in this run.
bool summaryScratchOpened();

}  // namespace korva
