// Scratch directories of the tests. Test programs of several checkouts run
// at once on one machine, so every directory is made with a name of its own.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace korva::testing {

// A new empty directory korva_<tag>_XXXXXX in the temporary directory.
inline std::string makeScratchDir(const std::string& tag) {
  std::string name =
      (std::filesystem::temp_directory_path() / ("korva_" + tag + "_XXXXXX")).string();
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot make " + name);
  return name;
}

// A scratch directory removed with its files at the end of its scope.
struct ScratchDir {
  std::string path;
  explicit ScratchDir(const std::string& tag) : path(makeScratchDir(tag)) {}
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace korva::testing
