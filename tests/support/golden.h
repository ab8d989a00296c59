// Golden-file comparison of the report tests. After a deliberate change of a
// report the golden files of a test folder are rewritten from the reports by
//   KORVA_UPDATE_GOLDEN=1 ctest --test-dir build -R <folder>
// and the difference is checked before it is committed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace korva::testing {

// The whole file, empty when it does not open.
inline std::string fileText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// True when KORVA_UPDATE_GOLDEN is set to anything but empty or "0".
inline bool updateGolden() {
  const char* v = std::getenv("KORVA_UPDATE_GOLDEN");
  return v && *v && std::string(v) != "0";
}

// The golden file name of the test folder.
inline std::string goldenPath(const std::string& folder, const std::string& name) {
  return std::string(KORVA_SOURCE_DIR) + "/tests/" + folder + "/golden/" + name;
}

// The text against the golden file at path, which must exist and not be
// empty; the file is first rewritten from the text when updateGolden().
inline void compareGolden(const std::string& got, const std::string& path) {
  if (updateGolden()) std::ofstream(path, std::ios::binary) << got;
  std::ifstream f(path, std::ios::binary);
  ASSERT_TRUE(f) << "missing golden file " << path;
  std::stringstream s;
  s << f.rdbuf();
  const std::string want = s.str();
  ASSERT_FALSE(want.empty()) << "empty golden file " << path;
  EXPECT_EQ(got, want) << path;
}

inline void compareGolden(const std::string& got, const std::string& folder,
                          const std::string& name) {
  compareGolden(got, goldenPath(folder, name));
}

}  // namespace korva::testing
