/*
 * Runs READIN on a given text in a fresh temporary directory and reports what it left: the status,
 * whether the plot channel is still open, the runtime file's text and whether the plot data file
 * was created. Deck builds a complete deck from per-section strings in fixed order, and plainCase
 * supplies the lines of one load case to put in it. Each readInput call resets the program-wide
 * tables first, unless told not to, then opens the input and runtime channels and closes every
 * channel before reading the results back.
 */
#include "control/readin_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "control/stages.h"
#include "io/channels.h"
#include "io/files.h"
#include "model/reset.h"
#include "model/run.h"
#include "support/textfile.h"

namespace korvatest {

namespace fs = std::filesystem;

std::string fileText(const std::string& path) { return korva::testing::readText(path); }

ReadResult readInput(const std::string& text, bool reset) {
  // The process id together with a counter keeps directories apart across calls and across test
  // processes that run at once.
  static int serial = 0;
  const fs::path dir = fs::temp_directory_path() / ("korva_readin_" + std::to_string(::getpid()) +
                                                    "_" + std::to_string(++serial));
  fs::create_directories(dir);
  const std::string inp = (dir / "input.dat").string();
  const std::string run = (dir / "runtime.txt").string();
  {
    std::ofstream f(inp, std::ios::binary);
    f << text;
  }
  if (reset) korva::resetRunState();
  // The plot data file is named inside the same directory, so remove_all clears it with the rest.
  korva::FNPDAT.set((dir / "plot.dat").string());
  korva::openChannel(korva::IUINP, inp);
  korva::openChannel(korva::IURUN, run);
  ReadResult r;
  r.status = 0;
  korva::READIN(r.status);
  // Checked before closeAllChannels, which would close the channel.
  r.plotOpen = korva::channelOpen(korva::IUPDAT);
  korva::closeAllChannels();
  // Read only after the channels close, so buffered runtime output has reached the file.
  r.runtime = fileText(run);
  r.plotExists = fs::exists(dir / "plot.dat");
  fs::remove_all(dir);
  return r;
}

std::string Deck::text() const {
  // The nine mandatory sections always appear in this order, each under its own header word.
  // optional is appended as it stands, so it must carry its own headers.
  return "TITLE ONE\nTITLE TWO\nCONTROL\n" + control + "CAP\n" + cap + "CASES\n" + cases +
         "COMBINATIONS\n" + combos + "SETS\n" + sets + "GROUPS\n" + groups + "PROPERTIES\n" +
         props + "CROSS SECTIONS\n" + xsects + "SOIL\n" + soil + optional;
}

std::string plainCase(int lcspec) {
  // Ten lines, with LCSPEC as the eighth value of the fourth line. With LCSPEC 1, four more lines
  // of specified values follow, making the fourteen lines the load-case test expects.
  std::string s =
      "0 0 0 1 100 100 100\n"
      "1.0E-5 1.0E-5 1.0 0.1\n"
      "A CASE\n"
      "1 0 0 0 0 0 0 " +
      std::to_string(lcspec) +
      "\n"
      "2 1 1.0 0 0.0 0.0 0 0\n"
      "0\n" +
      std::string("1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n") + "0\n0\n0\n";
  if (lcspec == 1) s += "0 1 1 1 1 1\n0.1 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0\n";
  return s;
}

}  // namespace korvatest
