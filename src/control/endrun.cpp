#include "control/endrun.h"

#include <cmath>
#include <cstdio>

#include "control/files.h"
#include "control/fmt.h"
#include "control/runfiles.h"
#include "control/stages.h"
#include "control/status.h"
#include "control/writers.h"
#include "model/run.h"

namespace korva {

namespace {

constexpr std::string_view kTimeLabel = "     Execution Time    :";
constexpr std::string_view kProcLabel = "     Number Processors :";
constexpr int kSummaryWidth = 120;  // characters of a summary scratch line that are copied

std::string processorLine(int used) {
  return std::string(kProcLabel) + fI(used, 3) + "/" + fI(NMAXTH, 2);
}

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

std::string exeTimeLine(double T) {
  // Whole seconds by truncation; the clamp keeps a broken clock from
  // overflowing the integer fields.
  if (!(T >= 0.0)) T = 0.0;
  if (T > 1.0E12) T = 1.0E12;
  const long long S = static_cast<long long>(T);
  const long long MS = static_cast<long long>((T - static_cast<double>(S)) * 1000.0);
  const long long M = S / 60;
  const long long H = M / 60;
  std::string s(kTimeLabel);
  if (T < 1.0)
    s += fI(static_cast<long long>(T * 1000.0), 5) + " ms";
  else if (T < 60.0)
    s += fI(S, 5) + " sec" + fI(MS, 5) + " ms";
  else if (T < 3600.0)
    s += fI(M, 5) + " min" + fI(S % 60, 5) + " sec" + fI(MS, 5) + " ms";
  else
    s += fI(H, 8) + " hr" + fI(M % 60, 5) + " min" + fI(S % 60, 5) + " sec" + fI(MS, 5) + " ms";
  return s;
}

void EXETIME(int& MODE) {
  const double T = MODE == 1 ? TTOTAL : TSTEP;
  writeLine(IURUN, exeTimeLine(T));
  if (MODE == 0) {
    writeLine(IURUN, processorLine(NTHUSE(1)));
    TSER = T - TPAR - TPRINT;
    writeLine(IURUN, "     Serial processing :" + fE(TSER, 10, 3) + " sec");
    writeLine(IURUN, "     Paral. processing :" + fE(TPAR, 10, 3) + " sec");
    writeLine(IURUN, "     Print. processing :" + fE(TPRINT, 10, 3) + " sec");
  } else {
    writeLine(IURUN, processorLine(NTHUSE(2)));
  }
}

void ENDRUN(int& ISTAT) {
  runtimeRecord("    ");
  for (const std::string& line : statusLines(ISTAT)) runtimeRecord(line);
  if (!runFilesDetail().empty()) runtimeRecord(runFilesDetail());
  flushChannel(IURUN);
  int mode = 1;
  EXETIME(mode);

  if (ISTAT == 4) {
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
