// The stretches of the input echo (ECHOIN) that write TABLE B to TABLE E on
// the output echo file and derive the working tables from the input tables,
// with the small line helpers they share. ECHOIN runs them in the order of
// the report.
#pragma once

#include <string>
#include <string_view>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "model/labels.h"
#include "model/run.h"

namespace korva {

// Refuses references between the input tables that the echo and the analysis
// would read through; sets ISTAT and names the item on the runtime file and
// the output echo file.
void ECHOCHK(int& ISTAT);
// Heading lines of the echo: title, analysis type and unit system.
void ECHOFRM();
// TABLE B, pile-cap options; afterwards a three-dimensional analysis holds the
// cap diagonal in ZZ.
void ECHOCAP();
// TABLE C, load cases, combinations, envelopes and distributed-load sets;
// sets the current-analysis variables and completes the stiffness levels.
void ECHOLOAD();
// TABLE D, pile-group arrangement: the per-pile working arrays and the cap slot.
void ECHOPILE();
// TABLE E, pile properties and cross sections: NSECT, NINC, IPTYPE, PLENG, PSECT.
void ECHOPROP();

// One whole record on the output echo file.
inline void echoLine(std::string_view s) { writeLine(IUECHO, s); }
// n empty records: the leading slashes of an edit list.
inline void echoBlank(int n = 1) {
  for (int k = 0; k < n; ++k) writeLine(IUECHO, "");
}
// Text left open on the current record for the cells that follow.
inline void echoOpen(std::string_view s) { putText(IUECHO, s); }

// A unit label in an Aw cell: right-justified, cut to w.
inline std::string unitCell(std::string_view s, int w) { return fA(s, w); }
// The moment label as three cells A3, A1, A2: force, "-", length (LBS-IN).
inline std::string momentLabel() {
  return unitCell(UFOR3.view(), 3) + unitCell(UDASH.view(), 1) + unitCell(ULEN2.view(), 2);
}

}  // namespace korva
