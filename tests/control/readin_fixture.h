// Drives READIN on an input text: writes it to a temporary file, opens it on
// channel 15 and a runtime file on channel 10 as RUNFILES would, resets the
// program-wide tables as RUNMAIN does, reads, and returns the status with the
// runtime file's text.
#pragma once

#include <string>

namespace korvatest {

struct ReadResult {
  int status = -1;
  std::string runtime;  // the runtime file after the read
  bool plotOpen = false;    // channel 28 open after the read
  bool plotExists = false;  // the plot data file exists afterwards
};

// Reads text as the input data file. With reset false the tables keep what
// an earlier read left (to show what the per-run reset clears).
ReadResult readInput(const std::string& text, bool reset = true);

// The text of a file.
std::string fileText(const std::string& path);

// A small, valid input deck with every section given as text, so that a test
// changes only the lines it is about. Each section begins with its header.
struct Deck {
  std::string control = "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  std::string cap = "120.0 60.0 36.0\n";
  std::string cases = "0 0 0 0 0\n";
  std::string combos = "0 0 0 0 0\n";
  std::string sets = "0\n";
  std::string groups = "0\n";
  std::string props = "0\n";
  std::string xsects = "0\n";
  std::string soil = "0\n";
  std::string optional;  // sections 10 to 17 with their headers
  std::string text() const;
};

// The ten lines of a plain load case (no loads, LCSPEC as given).
std::string plainCase(int lcspec = 0);

}  // namespace korvatest
