#include "cap/eqstrd.h"

#include <algorithm>
#include <string>

#include "io/channels.h"
#include "io/fieldread.h"
#include "io/files.h"
#include "model/analysis.h"
#include "model/input.h"
#include "model/run.h"
#include "model/sizes.h"
#include "model/working.h"

namespace korva {

namespace {

// One real of a row written by WRREAL: right-aligned in columns c1 .. c1 + w
// - 1, so its last column holds a character of the number.
bool cell(const std::string& line, int c1, int w, double& v) {
  const std::size_t end = static_cast<std::size_t>(c1 + w - 1);
  if (line.size() < end || line[end - 1] == ' ') return false;
  return readRealField(line, c1, w, v);
}

bool skip(int n) {
  std::string line;
  for (int k = 0; k < n; ++k)
    if (!readLine(IUEQST, line)) return false;
  return true;
}

// The blocks of every pile into PTRD and SPRNR; false at the first record
// that is missing or does not hold its numbers.
bool readBlocks(bool plane) {
  if (!skip(plane ? 2 + 3 : 2 + 6)) return false;
  std::string line;
  for (int i = 1; i <= NPILES; ++i) {
    const int n = std::clamp(NINC(IPROP(i)), 0, MXINC);
    if (!skip(2) || !readLine(IUEQST, line)) return false;
    double fax = 0.0, kax = 0.0, ktor = 0.0;
    if (!cell(line, 1, 17, fax) || !cell(line, 18, 17, kax)) return false;
    if (!plane && !cell(line, 35, 17, ktor)) return false;
    PTRD(i, PTRDFAX) = fax;
    PTRD(i, PTRDKAX) = kax;
    if (!plane) PTRD(i, PTRDKTOR) = ktor;
    double h = 0.0;
    if (!skip(1) || !readLine(IUEQST, line) || !cell(line, 7, 16, h)) return false;
    for (int m = 1; m <= n + 1; ++m) {
      double ky = 0.0, kz = 0.0;
      if (!readLine(IUEQST, line) || !cell(line, 23, 17, ky)) return false;
      if (!plane && !cell(line, 40, 17, kz)) return false;
      // The weight of the node: the length of pile it stands for.
      const double share = (m == 1 || m == n + 1) ? 0.5 * h : h;
      SPRNR(i, m) = (plane ? ky : std::max(ky, kz)) * share;
    }
  }
  return true;
}

}  // namespace

void EQSTRD() {
  const bool plane = planeAnalysis();
  const bool read = openChannel(IUEQST, FNEQST.view()) && readBlocks(plane);
  closeChannel(IUEQST);
  if (read) return;
  // A half-read file would mix this solution's piles with zeros or with an
  // earlier point's values: every pile gets zeros.
  const int np = std::clamp(NPILES, 0, MXPSLOT);
  for (int i = 1; i <= np; ++i) {
    PTRD(i, PTRDFAX) = PTRD(i, PTRDKAX) = 0.0;
    if (!plane) PTRD(i, PTRDKTOR) = 0.0;
    for (int m = 1; m <= MXNODE; ++m) SPRNR(i, m) = 0.0;
  }
  for (int iu : {IUOUT, IURUN}) {
    writeLine(iu, "");
    writeLine(iu, "     ** WARNING **  STIFFNESS OUTPUT FILE ENDS EARLY OR HOLDS A FIELD THAT IS");
    writeLine(iu, "                    NOT A NUMBER: EQUIVALENT PILE STIFFNESSES TAKEN AS ZERO");
  }
  flushChannel(IURUN);
}

}  // namespace korva
