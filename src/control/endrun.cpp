#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "control/runfiles.h"
#include "control/stages.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/progress.h"
#include "io/runnames.h"
#include "io/status.h"
#include "io/writers.h"
#include "model/run.h"

namespace korva {

namespace {

constexpr int kSummaryWidth = 120;  // characters of a summary scratch line that are copied

void copySummaryScratch() {
  if (!summaryScratchOpened()) return;
  // A scratch file that cannot be opened again (its folder removed while the
  // run went on) has lost the case summary for the summary file.
  if (!openChannel(IUSUMS, FNSUMS.view())) return recordLost(IUSUMS, FNSUMS.trimmed());
  std::string line;
  while (readLine(IUSUMS, line)) {
    line.resize(kSummaryWidth, ' ');
    std::size_t last = line.find_last_not_of(' ');
    const std::size_t n = last == std::string::npos ? 1 : last + 1;
    putText(IUSUM, std::string_view(line).substr(0, n));
    WREOL(IUSUM);
  }
}

// The end-of-run lines of the status: the blank record, the message, the
// line naming what failed in RUNFILES, the file that lost records and the
// report that is no longer where the run wrote it (each after the message
// of its own status when the run ended with another).
std::vector<std::string> endLines(int ISTAT, const std::string& lost, const std::string& replaced) {
  std::vector<std::string> v = {"    "};
  for (const std::string& s : statusLines(ISTAT)) v.push_back(s);
  if (const std::string where = statusDetail(ISTAT); !where.empty()) v.push_back(where);
  // The engine only reads the stop-request file: a request left in it stops
  // every later run, so the file is named for the user to clear.
  if (ISTAT == ST_STOP)
    v.push_back(runFileText(*runFileOfLine(NAMESSTOP), FNSTOP.trimmed()) +
                " HOLDS 1: EVERY RUN STOPS UNTIL IT IS CLEARED");
  if (!runFilesDetail().empty()) v.push_back(runFilesDetail());
  if (!lost.empty()) {
    if (ISTAT != ST_WRITEFAIL) v.push_back(statusLines(ST_WRITEFAIL).back());
    v.push_back(lost);
  }
  if (!replaced.empty()) {
    if (ISTAT != ST_REPLACED) v.push_back(statusLines(ST_REPLACED).back());
    v.push_back(replaced);
  }
  return v;
}

void toStandardError(const std::vector<std::string>& lines) {
  for (const std::string& s : lines) std::fprintf(stderr, "%s\n", ldText(s).c_str());
}

}  // namespace

void ENDRUN(int& ISTAT) {
  if (ISTAT == ST_STOP) {
    for (int iu : {IUOUT, IUSUM}) {
      writeLine(iu, ldText("     "));
      writeLine(iu, ldText("     *** ANALYSIS STOPPED BY USER ***"));
    }
  }

  closeChannel(IUSUMS);
  // The copy reads the scratch file in blocks: a run that ran out of memory
  // may find none left for them. The end-of-run lines still follow.
  try {
    for (int k = 0; k < 4; ++k) writeLine(IUSUM, "");
    writeLine(IUSUM, std::string(17, ' ') + "*****" + std::string(5, ' ') +
                         "SUMMARY FOR LOAD CASES AND COMBINATIONS " + std::string(5, ' ') +
                         "*****");
    copySummaryScratch();
  } catch (...) {
    // A run that ended for want of memory has said so already.
    if (ISTAT != ST_ENGINE) stageFailure(ISTAT, std::current_exception());
  }

  // Every file but the runtime file is closed before the status is settled:
  // records that meet a full disk only when they are flushed count too.
  for (int iu = 1; iu < MXCHAN; ++iu)
    if (iu != IURUN) closeChannel(iu);
  RUNFILECHK(ISTAT);
  // A run whose report is no longer where it wrote it (another file in its
  // place, or none) has not left its results where the user looks for them.
  std::string runtime;
  const std::string replaced = replacedFileText(&runtime);
  if (!replaced.empty() && ISTAT == ST_OK) ISTAT = ST_REPLACED;
  std::vector<std::string> lines = endLines(ISTAT, lostFileText(), replaced);
  if (!runtime.empty() && lines.back() != runtime) lines.push_back(runtime);

  // The status goes to the runtime file, or to standard error when the run
  // ended before that file was open or when the file did not take it. A
  // report no longer where the run wrote it, the runtime file among them,
  // is told on standard error as well: the runtime file found by its name
  // may be another run's or none.
  if (!channelOpen(IURUN)) return toStandardError(lines);
  try {
    for (const std::string& s : lines) writeLine(IURUN, ldText(s));
    flushChannel(IURUN);
    int mode = 1;
    EXETIME(mode);
  } catch (...) {
    // No storage left even for these lines: they go to standard error.
    closeChannel(IURUN);
    return toStandardError(lines);
  }
  closeChannel(IURUN);
  std::string path;
  if (channelFailed(IURUN, path)) {
    RUNFILECHK(ISTAT);
    lines = endLines(ISTAT, lostFileText(), replaced);
    const std::string text = runFileText(*runFileOfLine(NAMESRUNTIME), path);
    if (lines.back() != text) lines.push_back(text);
  } else if (replaced.empty()) {
    return;
  }
  toStandardError(lines);
}

}  // namespace korva
