// The files of a run as "Names.dat" names them, each with its line, its
// channel and its role, so that a message can name a file by its line; and
// the check that every record the run wrote reached its file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/table.h"

namespace korva {

constexpr int NAMESFIRST = 5;              // line of "Names.dat" of the first file name
constexpr int NAMESLINES = 26;             // lines of "Names.dat"
constexpr int NAMEWIDTH = 256;             // characters of a file name kept
constexpr std::size_t NAMESRECORD = 4096;  // characters of a line of "Names.dat" read
constexpr int NAMESRUNTIME = 10;           // line of the runtime file
constexpr int NAMESSTOP = 18;              // line of the stop-request file

struct RunFile {
  int line;               // line of "Names.dat"
  int iu;                 // channel
  Text<NAMEWIDTH>* name;  // file name as read (FNxxx)
  const char* role;
};

// The file named on line `line` of "Names.dat" (5 to 26); nullptr otherwise.
const RunFile* runFileOfLine(int line);

// "    <role> (line <n> of Names.dat): "<name>"": the line that names a file
// after a status message.
std::string runFileText(const RunFile& f, std::string_view name);

// The file a name stands for, as an absolute path with links resolved as far
// as they exist (also a link to a file not made yet), so that two spellings
// of one file compare equal.
std::filesystem::path resolved(std::string_view name);
// Two resolved paths name one file: equal, or two names of one existing file
// (a hard link).
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);
// The line of "Names.dat" (5 to 26) whose file is the file FILE (a resolved
// path), the first such line; 0 when it is no file of the run.
int runFileLine(const std::filesystem::path& file);

// A report or work file of the run (lines 6 to 26 of "Names.dat" but the
// stop-request file, which is only read, or a file of the plate model) whose
// records did not all reach it: ISTAT becomes ST_WRITEFAIL when it is 0.
// False when every record reached its file.
bool RUNFILECHK(int& ISTAT);
// The line naming the first such file, in the order of "Names.dat"; empty
// when there is none.
std::string lostFileText();

}  // namespace korva
