#include "plate/flexcap.h"

#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/status.h"
#include "model/input.h"
#include "model/working.h"
#include "plate/planal.h"
#include "plate/pldeck.h"

namespace korva {

namespace {

// What ended a plate run short, for the warning.
std::string reason(const PlateOutcome& o) {
  switch (o.status) {
    case PLST_CHECK1:
    case PLST_CHECK2:
    case PLST_DECK:
      return "THE PLATE DECK IS REFUSED (DIAGNOSIS ON THE PLATE LISTING)";
    case PLST_AREA:
      return "A PLATE ELEMENT HAS ZERO OR NEGATIVE AREA";
    case PLST_PIVOT:
      return "ZERO PIVOT IN THE PLATE EQUATIONS";
    case PLST_FRONT:
      return "THE PLATE EQUATIONS CANNOT BE SOLVED";
    case PLST_FILES:
      return "PLATE FILE CANNOT BE USED: " + o.file;
    case PLST_PILE:
      return "A PILE RESPONSE ENDED WITH A FATAL STATUS";
    default:
      return "NO CONVERGENCE BEYOND THE LOAD LEVEL" + fF(o.level, 10, 4);
  }
}

void warning(const std::string& why) {
  const std::string head =
      fX(5) + "** WARNING **  " + "FLEXIBLE PILE CAP NOT SOLVED FOR " +
      (ICOMB != 0 ? "LOAD COMBINATION" + fI(ICOMB, 5) : "LOAD CASE" + fI(ICASE, 5));
  for (int iu : {IUOUT, IURUN}) {
    writeLine(iu, "");
    writeLine(iu, head);
    writeLine(iu, fX(20) + why);
  }
  flushChannel(IURUN);
  writeLine(IUSTAT, "    3 NO CONVERGENCE ON PILE CAP");
}

void headings(int iu) {
  for (int k = 0; k < 3; ++k) writeLine(iu, "");
  writeLine(iu, fX(17) + "*****" + fX(5) + "COMPUTATION RESULTS" + fX(5) + "*****");
  for (int k = 0; k < 4; ++k) writeLine(iu, "");
  writeLine(iu, fX(5) + "* TABLE I *   COMPUTATION ON INDIVIDUAL PILE");
}

}  // namespace

void FLEXCAP(const double F6[6], int& ISTAT) {
  std::string what;
  if (KPLATE == 2) {
    if (!PLDECK(F6, what)) warning("THE PLATE DECKS CANNOT BE WRITTEN: " + what);
    return;
  }
  writeLine(IUPLOT, ldInt(KFSTIF));
  writeLine(IUPLOT, ldInt(NPILES) + ldInt(1) + ldInt(IUNITS));
  headings(IUOUT);
  headings(IUSUM);
  std::string deck, key;
  if (!PLFILES(deck, key, what)) {
    warning("PLATE FILE CANNOT BE USED: " + what);
    return;
  }
  const PlateOutcome o = PLANAL();
  // A stop request ends the run as it does from the rigid cap.
  if (o.status == PLST_STOP)
    ISTAT = ST_STOP;
  else if (o.status != 0) {
    // The plate stopped short of its load after it refused a state that
    // left piles past their axial curves: the group's axial capacity.
    if (o.status == PLST_NOCONV && o.axial.level > 0.0)
      axialCapacityWarning("AXIAL LOAD-DISPLACEMENT CURVE", o.axial);
    warning(reason(o));
  } else {
    writeLine(IUSTAT, "    1 ANALYSIS COMPLETED");
  }
}

}  // namespace korva
