/*
 * Runs a deck in a fresh working directory and returns its status with the echo and runtime files
 * read back, either through the entry point or through the stages up to the echo; it also masks
 * the date line and replaces text once in a deck.
 */
#include "control/echo_fixture.h"

#include <gtest/gtest.h>

#include <regex>

#include "control/stages.h"
#include "model/reset.h"
#include "support/rundir.h"

extern "C" int IKORVA(int code);

namespace korvatest {

using korva::testing::defaultNames;
using korva::testing::RunDir;

namespace {

template <class Run>
EchoRun inRunDir(const std::string& input, Run run) {
  // Each run gets its own directory, echo1, echo2 and so on.
  static int serial = 0;
  RunDir d("echo" + std::to_string(++serial));
  d.writeNames(defaultNames());
  d.write("input.dat", input);
  EchoRun r;
  r.status = run();
  r.echo = d.read("job.echo");
  r.runtime = d.read("job.run");
  return r;
}

}  // namespace

EchoRun runEntry(const std::string& input) {
  return inRunDir(input, [] { return IKORVA(3); });
}

EchoRun runToEcho(const std::string& input) {
  return inRunDir(input, [] {
    int ISTAT = 0;
    korva::resetRunState();
    korva::RUNFILES(ISTAT);
    // Each stage runs only while ISTAT is still 0, but ENDRUN is called whatever the status.
    if (ISTAT == 0) korva::READIN(ISTAT);
    if (ISTAT == 0) korva::ECHOIN(ISTAT);
    korva::ENDRUN(ISTAT);
    return ISTAT;
  });
}

std::string maskDate(const std::string& text) {
  return std::regex_replace(text, std::regex("Date:  [^\n]*"), "Date:  <masked>");
}

std::string changed(std::string t, const std::string& from, const std::string& to) {
  const auto at = t.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // Searching from at + 1 also catches an overlapping second occurrence; when the text is missing,
  // the deck is returned unchanged.
  EXPECT_EQ(t.find(from, at + 1), std::string::npos) << from << " occurs twice";
  if (at != std::string::npos) t.replace(at, from.size(), to);
  return t;
}

}  // namespace korvatest
