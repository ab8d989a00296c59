// Heads of the report files: the banner with the version text of the run, the
// block of file names and the time and date of the analysis, written by the
// input reader before it reads the input data file. The unit labels and the
// per-node heading rows that follow the control line are in model/labels.h.
#pragma once

#include <string>
#include <string_view>

namespace korva {

// Banner on the output results, echo and summary files (channels 16, 32, 18)
// and the version line on the runtime file (channel 10), which is flushed.
void BANNER();
// File-name block on the output results file and then on the output echo file.
void FNBLOCK();
// Time and date block on channels 10, 16, 18 and 32, from the local clock read once.
void DATESTMP();

// Helpers of the blocks above, kept apart so that they can be checked alone.
// The path part of a file name: up to and including the last "\" or "/" (or
// the drive letter and colon when there is no separator), trailing blanks cut.
std::string pathPart(std::string_view name);
// The rest of the name after the path part, trailing blanks cut.
std::string filePart(std::string_view name);
// The date line of the stamp; empty when the month is outside 1 to 12.
std::string dateLine(int year, int month, int day, int hour, int minute, int second);

}  // namespace korva
