// Runs of the input echo in a temporary working directory: the input data
// file and "Names.dat" are written, the run goes through the entry point or
// through the stages up to the echo, and the output echo and runtime files are
// read back.
#pragma once

#include <string>

namespace korvatest {

struct EchoRun {
  int status = -1;
  std::string echo;     // the output echo file
  std::string runtime;  // the runtime file
};

// The whole run through the entry point IKORVA.
EchoRun runEntry(const std::string& input);
// The run up to the echo: run-control file, reader, echo, end of run; the
// analysis driver is left out.
EchoRun runToEcho(const std::string& input);

// The text with the date line of the time-and-date block masked.
std::string maskDate(const std::string& text);

// The deck with one text replaced; the text must occur exactly once.
std::string changed(std::string t, const std::string& from, const std::string& to);

}  // namespace korvatest
