// libFuzzer target over the input reader: any byte string as the input data
// file must give status 0 with every count inside its table, or one of the
// reader's refusals; never a crash, a hang or a write past a table (the
// tables are built with index checks and the sanitizers watch the rest).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "control/stages.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/status.h"
#include "model/input.h"
#include "model/run.h"

using namespace korva;

namespace {

std::string scratch(const char* what) {
  return "/tmp/korva_fuzz_" + std::to_string(::getpid()) + "_" + what;
}

void require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "reader accepted an input that breaks: %s\n", what);
    std::abort();
  }
}

bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

// After a successful read every count lies inside its table.
void checkCounts() {
  require(IANTYP == 2 || IANTYP == 3, "IANTYP");
  require(in(NLCASE, 0, MXLCASE) && in(NCOMB, 0, MXLCOMB) && in(NDLSET, 0, MXDLSET), "case counts");
  for (int i = 1; i <= NLCASE; ++i)
    require(in(NCONC(i), 0, MXCONC) && in(NDLOAD(i), 0, MXDLOAD) && in(NLCSTF(i), 0, MXLCSTF) &&
                NLCSTF(i) != 11,
            "case rows");
  for (int i = 1; i <= NCOMB; ++i) require(in(NCBMEM(i), 0, MXCMEM), "members");
  for (int s = 1; s <= NDLSET; ++s) require(in(NDLSPT(s), 0, MXDLPT), "set points");
  require(in(NPG, 0, MXPILE) && in(NPG2D, 0, MXPILE), "pile groups");
  require(in(NPPROP, 0, MXPPROPIN), "properties");
  for (int p = 1; p <= NPPROP; ++p)
    require(in(PPNSEC(p), 0, MXPSEC) && in(PPNINC(p), 1, MXINC), "property rows");
  require(in(NXSECT, 0, MXXSECT) && in(NLAYER, 0, MXSLAYIN), "sections and layers");
  for (int L = 1; L <= NLAYER; ++L)
    require(in(SLNROW(L), 0, MXSLROW) && in(SLNVAL(L), 0, MXSLVAL), "layer rows");
  require(in(NPYPRT, 0, MXPYPRT) && in(NPYGIN, 0, MXPYSET) && in(NAXHIN, 0, MXAXCV) &&
              in(NTQIIN, 0, MXAXCV) && in(NMPJIN, 0, MXMPSET) && in(NJ1SET, 0, MXJ1SET) &&
              in(NJ2PT, 0, MXJ2PT) && in(NPYDEF, 0, MXPRDEF) && in(NPLDF2, 0, MXPRDEF),
          "optional counts");
  if (KCAPOPT > 1) require(in(NCAPINC, 1, MXINC), "cap increments");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = scratch("input.dat");
  static const std::string plot = scratch("plot.dat");
  if (std::FILE* f = std::fopen(input.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  // Only the tables READIN fills: the whole run state is far larger and would
  // slow the fuzzer a hundredfold.
  resetInputTables();
  FNPDAT.set(plot);
  openChannel(IUINP, input);
  openChannel(IURUN, "/dev/null");
  int status = 0;
  READIN(status);
  closeAllChannels();
  require(status == 0 || status == ST_INEOF || status == ST_INVALUE || status == ST_INCOUNT ||
              status == ST_INANTYP || status == ST_INUNITS || status == ST_INORDER,
          "unexpected status");
  if (status == 0) checkCounts();
  return 0;
}
