#include "pile/axfail.h"

#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "model/estimation.h"

namespace korva {

void axialCapacityWarning(const char* axialCurve, const AxialFailure& f) {
  const std::string lead = fX(5) + fX(15);
  std::vector<std::string> lines = {
      "",
      "",
      "     ** WARNING **  THE LOAD EXCEEDS THE AXIAL CAPACITY OF THE PILE GROUP",
      lead + "AT " + fF(100.0 * f.level, 8, 2) + "% OF THE LOAD, PILES REACHED THE END OF THEIR " +
          axialCurve,
  };
  // The pile numbers, twelve to a line.
  const auto piles = [&](const char* kind, const std::vector<int>& v) {
    for (std::size_t k = 0; k < v.size(); k += 12) {
      std::string line = lead + (k == 0 ? kind : "            ");
      for (std::size_t j = k; j < v.size() && j < k + 12; ++j) line += fI(v[j], 5);
      lines.push_back(line);
    }
  };
  piles("IN BEARING :", f.bearing);
  piles("IN PULL OUT:", f.pullOut);
  lines.push_back(lead + "NO LOAD AT WHICH A PILE IS PAST ITS CURVE IS TAKEN AS A SOLUTION");
  for (int iu : {IUOUT, IURUN})
    for (const std::string& l : lines) writeLine(iu, l);
  flushChannel(IURUN);
}

bool judgesAxialCurves(bool pointMode, const int* KODE, int n) {
  if (ESTMODE == EST_FLEX || KTGT == 1) return false;
  if (pointMode)
    for (int k = 0; k < n; ++k)
      if (KODE[k] == 0) return false;
  return true;
}

}  // namespace korva
