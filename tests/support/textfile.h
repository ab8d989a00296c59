// The one way the tests read a file back (a report, a deck, a golden file, a
// source): at most a bounded number of bytes. A report that runs away, or a
// name that leads to a device that never ends (/dev/zero), then ends the
// read at the bound instead of filling the memory or reading for ever; the
// text read ends in a line saying so, which no report or golden file holds,
// so that every comparison of it fails on that line.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>

namespace korva::testing {

// Far above every report of the tests (the largest golden file is below
// 0.5 MB), far below what a test machine holds.
constexpr std::size_t kReadLimit = std::size_t{32} << 20;

// The file's first bytes, at most `most`, and the line that says the read
// stopped when the file goes on beyond them; empty when the file does not
// open.
inline std::string readText(const std::string& path, std::size_t most = kReadLimit) {
  std::string text;
  std::ifstream f(path, std::ios::binary);
  if (!f) return text;
  char block[1 << 16];
  while (text.size() <= most && f.read(block, sizeof block).gcount() > 0)
    text.append(block, static_cast<std::size_t>(f.gcount()));
  if (text.size() > most) {
    text.resize(most);
    text += "\n<<< " + path + " goes on beyond " + std::to_string(most) +
            " bytes: the test read no further >>>\n";
  }
  return text;
}

// Occurrences of what in text, overlapping ones too.
inline int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

}  // namespace korva::testing
