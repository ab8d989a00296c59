#include "control/runfiles.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "control/stages.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/progress.h"
#include "io/status.h"
#include "model/reset.h"
#include "model/run.h"

namespace korva {

namespace {

std::string gDetail;
bool gScratchOpened = false;

void resetRunFiles() {
  closeAllChannels();
  gDetail.clear();
  gScratchOpened = false;
}
const ResetHook hook(&resetRunFiles);

struct NamedFile {
  int line;  // line of "Names.dat"
  Text<256>* name;
  const char* role;
};

// Lines 5 to 26 of "Names.dat", in order.
const NamedFile kNames[] = {
    {5, &FNINP, "input data file"},
    {6, &FNECHO, "output echo file"},
    {7, &FNOUT, "output results file"},
    {8, &FNSUM, "output summary file"},
    {9, &FNPLOT, "plot output file"},
    {10, &FNRUN, "runtime file"},
    {11, &FNSTAT, "computation status file"},
    {12, &FNPTAB, "results data file"},
    {13, &FNPROG, "progress file"},
    {14, &FNTZQ, "load-transfer curve file"},
    {15, &FNSTF1, "imposed-displacement work file"},
    {16, &FNSTF2, "imposed-load work file"},
    {17, &FNENVS, "envelope scratch file"},
    {18, &FNSTOP, "stop-request file"},
    {19, &FNEQST, "stiffness output file"},
    {20, &FNSLOG, "stiffness iteration listing"},
    {21, &FNWARN, "warnings scratch file"},
    {22, &FNTRC, "iteration trace file"},
    {23, &FNTZPL, "axial distribution file"},
    {24, &FNPDAT, "plot data file"},
    {25, &FNPDMP, "pile stiffness data file"},
    {26, &FNSUMS, "summary scratch file"},
};

const NamedFile& namedFile(const Text<256>& name) {
  for (const NamedFile& f : kNames)
    if (f.name == &name) return f;
  return kNames[0];
}

// Sets the status of a file of the run that cannot be opened and names the
// file for the end-of-run message.
bool openFailed(const Text<256>& name, int& ISTAT) {
  const NamedFile& f = namedFile(name);
  gDetail = "    " + std::string(f.role) + " (line " + std::to_string(f.line) +
            " of Names.dat): \"" + std::string(name.trimmed()) + "\"";
  ISTAT = ST_OPENFAIL;
  return false;
}

bool readNames(int& ISTAT) {
  // "Names.dat" is only read: a missing one is reported, not created.
  std::FILE* probe = std::fopen("Names.dat", "rb");
  if (!probe || !openChannel(IUNAMES, "Names.dat")) {
    if (probe) std::fclose(probe);
    std::error_code ec;
    gDetail = "    IN THE WORKING DIRECTORY " + std::filesystem::current_path(ec).string();
    ISTAT = ST_NONAMES;
    return false;
  }
  std::fclose(probe);
  std::string line;
  int n = 0;
  for (; n < 26 && readLine(IUNAMES, line); ++n) {
    if (n == 0)
      VERTXT.set(line);
    else if (n >= 4)
      kNames[n - 4].name->set(line);
  }
  closeChannel(IUNAMES);
  if (n < 26) {
    gDetail = "    " + std::to_string(n) + " LINES FOUND";
    ISTAT = ST_SHORTNAMES;
    return false;
  }
  return true;
}

}  // namespace

bool openRunFile(int iu, const Text<256>& name, int& ISTAT, bool unformatted) {
  return openChannel(iu, name.view(), unformatted) || openFailed(name, ISTAT);
}

const std::string& runFilesDetail() { return gDetail; }
bool summaryScratchOpened() { return gScratchOpened; }

void RUNFILES(int& ISTAT) {
  METHOD = 2;
  KRUNSW = 1;
  if (!readNames(ISTAT)) return;

  const std::pair<int, const Text<256>*> first[] = {
      {IUINP, &FNINP}, {IUECHO, &FNECHO}, {IUOUT, &FNOUT},   {IUSUM, &FNSUM}, {IUPLOT, &FNPLOT},
      {IURUN, &FNRUN}, {IUSTAT, &FNSTAT}, {IUPTAB, &FNPTAB}, {IUTZQ, &FNTZQ}};
  for (const auto& [iu, name] : first)
    if (!openRunFile(iu, *name, ISTAT)) return;

  writeProgress({ldText("- ANALYSIS STARTED"), ""});

  const std::pair<int, const Text<256>*> second[] = {
      {IUTRC, &FNTRC}, {IUTZPL, &FNTZPL}, {IUPDMP, &FNPDMP}, {IUSUMS, &FNSUMS}};
  for (const auto& [iu, name] : second)
    if (!openRunFile(iu, *name, ISTAT)) return;
  // The summary scratch file starts empty, so that a run that stops before the
  // analysis writes it copies nothing from an earlier run.
  if (!emptyChannel(IUSUMS)) {
    openFailed(FNSUMS, ISTAT);
    return;
  }
  gScratchOpened = true;

  if (pollStopRequest() == STOPREQ) ISTAT = ST_STOP;
}

}  // namespace korva
