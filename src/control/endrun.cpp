#include <cstdio>

#include "control/runfiles.h"
#include "control/stages.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/progress.h"
#include "io/status.h"
#include "io/writers.h"
#include "model/run.h"

namespace korva {

namespace {

constexpr int kSummaryWidth = 120;  // characters of a summary scratch line that are copied

// A list-directed record on the runtime file, or on standard error when the
// run ended before the runtime file was opened.
void runtimeRecord(std::string_view text) {
  if (channelOpen(IURUN))
    writeLine(IURUN, ldText(text));
  else
    std::fprintf(stderr, "%s\n", ldText(text).c_str());
}

void copySummaryScratch() {
  if (!summaryScratchOpened() || !openChannel(IUSUMS, FNSUMS.view())) return;
  std::string line;
  while (readLine(IUSUMS, line)) {
    line.resize(kSummaryWidth, ' ');
    std::size_t last = line.find_last_not_of(' ');
    const std::size_t n = last == std::string::npos ? 1 : last + 1;
    putText(IUSUM, std::string_view(line).substr(0, n));
    WREOL(IUSUM);
  }
}

}  // namespace

void ENDRUN(int& ISTAT) {
  runtimeRecord("    ");
  for (const std::string& line : statusLines(ISTAT)) runtimeRecord(line);
  if (!runFilesDetail().empty()) runtimeRecord(runFilesDetail());
  flushChannel(IURUN);
  int mode = 1;
  EXETIME(mode);

  if (ISTAT == ST_STOP) {
    for (int iu : {IUOUT, IUSUM}) {
      writeLine(iu, ldText("     "));
      writeLine(iu, ldText("     *** ANALYSIS STOPPED BY USER ***"));
    }
  }

  closeChannel(IUSUMS);
  for (int k = 0; k < 4; ++k) writeLine(IUSUM, "");
  writeLine(IUSUM, std::string(17, ' ') + "*****" + std::string(5, ' ') +
                       "SUMMARY FOR LOAD CASES AND COMBINATIONS " + std::string(5, ' ') + "*****");
  copySummaryScratch();

  for (int iu : {IUINP, IUOUT, IUECHO, IUSUM, IUPLOT, IURUN, IUSTAT, IUPTAB, IUSTF1, IUTZQ, IUTRC,
                 IUTZPL, IUPDAT, IUPDMP, IUSUMS})
    closeChannel(iu);
  // No file of the run stays open, whatever a failed stage left behind.
  closeAllChannels();
}

}  // namespace korva
