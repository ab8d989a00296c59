// Golden-file comparison, the one way every report test checks a report
// against its golden file. Golden files lie in tests/<folder>/golden/ and
// hold reports only; the input decks the tests run lie in
// tests/<folder>/decks/. After a deliberate change of a report the golden
// files of a test folder are rewritten from the reports by
//   KORVA_UPDATE_GOLDEN=1 ctest --test-dir build -R <folder>
// and the difference (git diff tests/) is read before it is committed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/textfile.h"

namespace korva::testing {

// The whole file (at most kReadLimit bytes), empty when it does not open.
inline std::string fileText(const std::string& path) { return readText(path); }

// True when KORVA_UPDATE_GOLDEN is set to anything but empty or "0".
inline bool updateGolden() {
  const char* v = std::getenv("KORVA_UPDATE_GOLDEN");
  return v && *v && std::string(v) != "0";
}

// The golden file name of the test folder.
inline std::string goldenPath(const std::string& folder, const std::string& name) {
  return std::string(KORVA_SOURCE_DIR) + "/tests/" + folder + "/golden/" + name;
}

// An input deck (or a project directory) of the test folder.
inline std::string deckPath(const std::string& folder, const std::string& name) {
  return std::string(KORVA_SOURCE_DIR) + "/tests/" + folder + "/decks/" + name;
}

// A report with what changes from run to run masked: the date and time of
// the banner, the execution and processing times of the runtime file.
inline std::string maskRunStamps(const std::string& text) {
  static const std::regex date("Date: [^\n]*"), times("(Execution Time|processing) *:[^\n]*");
  return std::regex_replace(std::regex_replace(text, date, "Date: <masked>"), times,
                            "$1 : <masked>");
}

// Two reports alike, or the first line where they differ (the one that
// ended first shown as such), in place of both whole texts.
inline ::testing::AssertionResult sameReport(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  std::istringstream a(got), b(want);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool ga = static_cast<bool>(std::getline(a, la));
    const bool gb = static_cast<bool>(std::getline(b, lb));
    if (!ga && !gb) return ::testing::AssertionFailure() << "the last line ends differently";
    if (!ga || !gb || la != lb)
      return ::testing::AssertionFailure()
             << "first difference at line " << line
             << "\n  report:   " << (ga ? la : std::string("<end of report>"))
             << "\n  expected: " << (gb ? lb : std::string("<end of report>"));
  }
}

// The text against the golden file at path, which must exist and not be
// empty; the file is first rewritten from the text when updateGolden(). A
// difference is reported at its first line.
inline void compareGolden(const std::string& got, const std::string& path) {
  if (updateGolden()) std::ofstream(path, std::ios::binary) << got;
  ASSERT_TRUE(std::ifstream(path, std::ios::binary)) << "missing golden file " << path;
  const std::string want = readText(path);
  ASSERT_FALSE(want.empty()) << "empty golden file " << path;
  EXPECT_TRUE(sameReport(got, want))
      << path << " (rewrite after a deliberate change: KORVA_UPDATE_GOLDEN=1)";
}

inline void compareGolden(const std::string& got, const std::string& folder,
                          const std::string& name) {
  compareGolden(got, goldenPath(folder, name));
}

}  // namespace korva::testing
