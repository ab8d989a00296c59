// The input data file as a free-format source (io/listread.h): the section
// being read, and the failure line that names it on the runtime file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "io/listread.h"

namespace korva {

// Smallest length, thickness, diameter or modulus that the analysis divides
// by, in the input's units.
constexpr double INDIVMIN = 1.0E-6;

// Longest line of the input data file, in characters: far more than any
// line of a deck needs (a row of 25 values with remarks), so that a file
// that is no deck (one without line ends, a device such as /dev/zero) is
// refused at its first line instead of read on without end.
constexpr std::size_t INLINEMAX = 1000;

// The input data file on IUINP; its failures are written on the runtime
// file as " *** INPUT DATA ERROR IN SECTION s, NAME, LINE n: ...".
struct InputSource : ListSource {
  int section = 0;  // section being read (0 the titles), for messages
  // The section read before this one (0 none) and the line that follows
  // this section's header: a line there that cannot be read as the
  // section's first line is often a row of the section before, whose
  // count was too small (the row's first line taken for the header).
  int before = 0;
  int firstLine = 0;
  // The line taken as this section's header when it was blank (0 when it
  // was not): most often a blank line before the header line, which is then
  // read as the section's first line.
  int blankHeader = 0;
  // The line taken as this section's header when it holds numbers (0 when
  // it does not): a line of data, left over from the section before or the
  // section's own first line under a header line that is missing.
  int numberHeader = 0;
  // The line taken as this section's header and the other section whose
  // name it holds (0 none): this section, or its place in the file, is
  // not what the control line asks for.
  int headerLine = 0;
  int namedSection = 0;
  // The last load line of the load cases that took values from the line
  // after it (0 none) and its name: a line one value short takes the next
  // line's first value, and the read fails lines later. A failure that
  // follows in the load cases names it.
  int spillLine = 0;
  std::string spillWhat;
  // The line of each pile row's geometry (the line that ends the row), for
  // the warnings that compare it with sections read later.
  std::vector<int> pileRowLine;
  InputSource();
};

inline bool inputFailure(InputSource& in, int code, int lineNo, std::string_view text) {
  return listFailure(in, code, lineNo, text);
}

// A count checked against [lo, hi] before it is stored, so that no row is
// ever read past the end of its table.
bool checkCount(InputSource& in, int v, int lo, int hi, const Expect& e);
// A count read on its own line, then checked.
bool readCount(InputSource& in, int& n, int lo, int hi, const Expect& e);

// Header line of section SECTION: any text; copied to the runtime file,
// and what it holds kept for the messages of the section.
bool readHeader(InputSource& in, int section);

// A value in the words of a message: DIGITS significant digits, no
// trailing zeros.
std::string valueText(double v, int digits = 6);

// A warning of the input, on the runtime file and the input echo: what the
// input does, then where it says it and what the analysis makes of it. The
// run goes on.
void inputWarning(const std::string& what, const std::string& line);

// Name of a section of the input data file, by its number (0 the titles).
std::string_view sectionName(int section);

}  // namespace korva
