// A temporary working directory for whole runs: created empty, entered, and
// left and removed again at the end of the test. Holds helpers to write the
// run-control file and to read the reports back.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/textfile.h"
#include "threads/count.h"

extern "C" int IKORVA(int code);

namespace korva::testing {

// The 22 report and work file names of lines 5 to 26 of "Names.dat".
inline std::vector<std::string> defaultNames() {
  std::vector<std::string> v = {"input.dat"};
  for (const char* e :
       {"echo", "out",  "sum",  "plot", "run",  "stat", "ptab", "prog", "tzq",  "stf1", "stf2",
        "envs", "stop", "eqst", "slog", "warn", "trc",  "tzpl", "pdat", "pdmp", "sums"})
    v.push_back(std::string("job.") + e);
  return v;
}

struct RunDir {
  std::filesystem::path dir, back;
  explicit RunDir(const std::string& tag) {
    back = std::filesystem::current_path();
    dir = std::filesystem::temp_directory_path() /
          ("korva_" + tag + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
  }
  ~RunDir() {
    std::filesystem::current_path(back);
    std::filesystem::remove_all(dir);
  }
  RunDir(const RunDir&) = delete;
  RunDir& operator=(const RunDir&) = delete;

  static void write(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }
  // The file's text, at most kReadLimit bytes; empty when it does not open.
  static std::string read(const std::string& name) { return readText(name); }
  static bool exists(const std::string& name) { return std::filesystem::exists(name); }
  // Writes "Names.dat": version line, three unused lines, then the names.
  static void writeNames(const std::vector<std::string>& names,
                         const std::string& version = "7.0.1", const std::string& eol = "\n") {
    std::string t = version + eol + "front end" + eol + eol + eol;
    for (const std::string& n : names) t += n + eol;
    write("Names.dat", t);
  }
  // Every entry of the directory, sorted, for checking that nothing appeared.
  std::vector<std::string> listing() const {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(dir)) v.push_back(e.path().filename());
    std::sort(v.begin(), v.end());
    return v;
  }
};

// Copies the project in folder project ("Names.dat" and its input deck
// "input.dat") into the run directory d and runs it through the entry point
// with nproc processors offered (threads/count.h); the status the entry point
// returned.
inline int runProjectAt(const RunDir& d, const std::filesystem::path& project, int nproc) {
  for (const char* f : {"Names.dat", "input.dat"})
    std::filesystem::copy_file(project / f, d.dir / f);
  korva::setProcessorCount(nproc);
  const int status = IKORVA(3);
  korva::setProcessorCount(0);
  return status;
}

// The reports of one whole run: the status the entry point returned and
// the text of every file of defaultNames() by its extension ("out", "stat",
// ...; empty for a file the run did not write).
struct RunReports {
  int status = -1;
  std::map<std::string, std::string> text;
  const std::string& operator[](const std::string& ext) const { return text.at(ext); }
};

// Runs the input deck through the entry point in a fresh run directory
// named by tag, and reads every report back before the directory goes.
inline RunReports runWhole(const std::string& deck, const std::string& tag) {
  RunDir d(tag);
  RunDir::write("input.dat", deck);
  const std::vector<std::string> names = defaultNames();
  RunDir::writeNames(names);
  RunReports r;
  r.status = IKORVA(3);
  for (size_t k = 1; k < names.size(); ++k)
    r.text[names[k].substr(names[k].find('.') + 1)] = RunDir::read(names[k]);
  return r;
}

}  // namespace korva::testing
