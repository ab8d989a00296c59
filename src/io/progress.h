// What the front end reads while a run goes on: the stop request it may
// write, the progress file the engine rewrites with one message at a time,
// and the execution-time lines of the runtime file.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace korva {

// The value of the stop-request file with which the front end asks to stop.
constexpr int STOPREQ = 1;

// Bytes of the stop-request file read at each poll: the front end writes its
// request as the first value of the file, and a file that never ends (a
// device) is not read on.
constexpr std::size_t STOPBYTES = 256;

// One poll of the stop-request file: opens its channel on FNSTOP (creating an
// empty file when none exists), reads one integer list-directed from the
// first STOPBYTES bytes and closes it. Returns the value read; 0 when the
// file cannot be opened, is empty or does not begin with an integer there.
int pollStopRequest();
// For tests: HOOK is called on the polling thread after every poll of the
// stop-request file with the value read (nullptr: nothing is called), so
// that a test can hold a run at a known point or count its polls.
void setStopPollHook(void (*hook)(int value));
// One progress message: opens the progress channel on FNPROG, writes the
// records given (each one whole line) over the previous message and closes
// it (Replace::InPlace: a message at every cap iteration). A file that
// cannot be opened or written loses the message and the run goes on: the
// first such loss of a run writes one warning line naming the file on the
// runtime file, and none counts as a lost report record (RUNFILECHK). The
// lock on the file follows its name: at each message the file the name
// leads to is held (io/files.h), and one that a run of another process
// holds, put in place of the run's while it went on, takes no message (the
// warning says so).
void writeProgress(std::initializer_list<std::string_view> records);

// Progress message of an iteration of the cap, rigid or plate: the case (KIND 0) or combination
// (KIND 1) being solved with the thread counts, then the step, load factor
// and iteration; without estimation, and for the analysis under the total
// load, the plain form, else the estimation point IDOF and its level NREC.
// plane: the plane message names a trial of the target search (KTGT 1)
// "POINT" with the load factor in F9.3 and another point "DOF" in F10.4,
// where the three-dimensional one names every point "DOF" in F9.3.
void capProgress(int KIND, int ISTEP, double TCUR, int ITER, bool plane);

// The first integer of a list-directed read of text, as the run-time library
// takes it: leading blanks and empty lines skipped, the value ended by a
// blank, comma, slash or the line end, "r*v" a repeated value. False when the
// first value is null or not an integer.
bool firstListInteger(std::string_view text, long long& value);

// Execution-time lines on the runtime file. MODE 1: the whole run and the
// processor line of the run; MODE 0: the last analysis step, the processor
// line of the step and the serial, parallel and print times (sets TSER).
void EXETIME(int& MODE);
// The execution-time line for T seconds.
std::string exeTimeLine(double T);

}  // namespace korva
