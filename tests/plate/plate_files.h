// Files of a plate run for the tests: the plate listing, the convergence log
// and a plate deck on files of a scratch directory.
#pragma once

#include <fstream>
#include <string>

#include "io/files.h"
#include "plate/pldata.h"
#include "support/golden.h"
#include "support/scratch.h"

namespace korva::platefix {

// The plate listing (and, when asked, the plate deck and the convergence
// log) on files of a scratch directory for the life of the object.
struct PlateFiles {
  korva::testing::ScratchDir dir{"plate"};
  std::string listing = dir.path + "/plate.lst";
  std::string log = dir.path + "/plate.log";
  std::string deck = dir.path + "/plate.dat";

  explicit PlateFiles(const std::string& deckText = "") {
    openChannel(IUPLST, listing);
    openChannel(IUPLOG, log);
    std::ofstream(deck) << deckText;
    openChannel(IUPDECK, deck);
  }
  ~PlateFiles() { closeAll(); }
  void closeAll() {
    for (int iu : {IUPLST, IUPLOG, IUPDECK}) closeChannel(iu);
  }
  // The listing as written so far (the channels are closed first).
  std::string listingText() {
    closeAll();
    return korva::testing::fileText(listing);
  }
  std::string logText() {
    closeAll();
    return korva::testing::fileText(log);
  }
};

}  // namespace korva::platefix
