// The files of a run as "Names.dat" names them, each with its line, its
// channel and its role, so that a message can name a file by its line; and
// the check that every record the run wrote reached its file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/table.h"

namespace korva {

constexpr int NAMESFIRST = 5;              // line of "Names.dat" of the first file name
constexpr int NAMESLINES = 26;             // lines of "Names.dat"
constexpr int NAMEWIDTH = 256;             // characters of a file name kept
constexpr std::size_t NAMESRECORD = 4096;  // characters of a line of "Names.dat" read
constexpr int NAMESRUNTIME = 10;           // line of the runtime file
constexpr int NAMESPROGRESS = 13;          // line of the progress file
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

// What a file name stands for, taken once, so that every spelling of one
// file (relative or absolute, through links, a hard link) compares equal: an
// existing file by its device and inode (links followed); a file not made
// yet by the directory that would hold it (its device and inode) and the
// name it would have there, at the end of the links that lead to it; and
// when not even that directory is there, by its path resolved as far as it
// exists. A blank name stands for no file.
struct FileIdentity {
  enum class Kind { None, File, Entry, Path };
  Kind kind = Kind::None;
  unsigned long long dev = 0, ino = 0;  // the file (File) or its directory (Entry)
  std::string name;                     // its name in that directory (Entry), its path (Path)
  unsigned mode = 0;                    // the file's type and permissions (File)
  int err = 0;                          // why the name leads to no file (errno), when it does not
};
FileIdentity fileIdentity(std::string_view name);
// Two identities are one file; no file is the same as a blank name.
bool sameFile(const FileIdentity& a, const FileIdentity& b);

// The entry a name stands for, whether a file is there or not: the
// directory that holds it (its device and inode) and its name there, at the
// end of the links that lead to it (Kind::Entry); Kind::None for a blank
// name, one whose directory is not there, and one that ends in a directory
// of its own ("dir/..").
FileIdentity nameEntry(std::string_view name);

// The identities of the files of lines 5 to 26 of "Names.dat", by line.
struct RunFileIdentities {
  FileIdentity line[NAMESLINES + 1];
};
void runFileIdentities(RunFileIdentities& ids);
// The line of "Names.dat" (5 to 26) whose file is the file FILE, the first
// such line; 0 when it is no file of the run.
int runFileLine(const FileIdentity& file, const RunFileIdentities& ids);

// What keeps an existing file from serving as a file of the run, as the
// words that follow its name in the message: only a regular file or a
// character device serves ("IS A DIRECTORY", "IS A PIPE", "IS A SOCKET",
// "IS A BLOCK DEVICE"), and a name the file system cannot hold ("IS LONGER
// THAN THE FILE SYSTEM ALLOWS"). Empty when nothing does, also for a name
// of a file not made yet. Looks at the file without opening it.
std::string nameFault(std::string_view name);
// The same words from what the identity of the name found (no second look).
std::string nameFault(const FileIdentity& id);
// nameFault's words for a directory, a pipe and a socket.
inline constexpr const char* kIsDirectory = "IS A DIRECTORY";
inline constexpr const char* kIsPipe = "IS A PIPE";
inline constexpr const char* kIsSocket = "IS A SOCKET";
inline constexpr const char* kLinkLoop = "IS A LOOP OF SYMBOLIC LINKS";

// A report or work file of the run (lines 6 to 26 of "Names.dat" but the
// stop-request file, which is only read, and the progress file, whose
// messages the run goes on without, or a file of the plate model) whose
// records did not all reach it: ISTAT becomes ST_WRITEFAIL when it is 0.
// False when every record reached its file.
bool RUNFILECHK(int& ISTAT);
// The line naming the first such file, in the order of "Names.dat"; empty
// when there is none.
std::string lostFileText();

// The reports of the run (lines 6 to 12, 14, 20 and 22 to 25 of
// "Names.dat", and the plate model's files but its element-data scratch
// file) that it wrote and whose name no longer leads to the file it wrote
// there (the file or its folder removed or renamed, or another file put in
// its place, while the run went on), or whose file no longer holds what the
// run wrote there (emptied or written over in place; fileid/record.h). The
// line naming the first, in the order of "Names.dat", and what became of
// it; empty when every report is where the run wrote it, as it wrote it.
// RUNTIME, when given, receives the line of the runtime file when it is one
// of them (empty otherwise). The progress file, whose one message of the
// moment goes at each message to the file its name then leads to, and the
// work and scratch files, which the run writes for itself and reads back (a
// read back of one that is no longer the file written, or no longer holds
// what was written, loses its records, io/files.h), are not reports.
std::string replacedFileText(std::string* runtime = nullptr);

}  // namespace korva
