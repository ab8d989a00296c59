#include "io/runnames.h"

#include "io/channels.h"
#include "io/files.h"
#include "io/status.h"
#include "model/run.h"

namespace korva {

namespace {

// Lines 5 to 26 of "Names.dat", in order.
const RunFile kNames[] = {
    {5, IUINP, &FNINP, "input data file"},
    {6, IUECHO, &FNECHO, "output echo file"},
    {7, IUOUT, &FNOUT, "output results file"},
    {8, IUSUM, &FNSUM, "output summary file"},
    {9, IUPLOT, &FNPLOT, "plot output file"},
    {10, IURUN, &FNRUN, "runtime file"},
    {11, IUSTAT, &FNSTAT, "computation status file"},
    {12, IUPTAB, &FNPTAB, "results data file"},
    {13, IUPROG, &FNPROG, "progress file"},
    {14, IUTZQ, &FNTZQ, "load-transfer curve file"},
    {15, IUSTF1, &FNSTF1, "imposed-displacement work file"},
    {16, IUSTF2, &FNSTF2, "imposed-load work file"},
    {17, IUENVS, &FNENVS, "envelope scratch file"},
    {18, IUSTOP, &FNSTOP, "stop-request file"},
    {19, IUEQST, &FNEQST, "stiffness output file"},
    {20, IUSLOG, &FNSLOG, "stiffness iteration listing"},
    {21, IUWARN, &FNWARN, "warnings scratch file"},
    {22, IUTRC, &FNTRC, "iteration trace file"},
    {23, IUTZPL, &FNTZPL, "axial distribution file"},
    {24, IUPDAT, &FNPDAT, "plot data file"},
    {25, IUPDMP, &FNPDMP, "pile stiffness data file"},
    {26, IUSUMS, &FNSUMS, "summary scratch file"},
};

// Files of the plate model, named after lines of "Names.dat" with a suffix.
const int kPlateChannels[] = {IUPKWD, IUPSC3, IUPRUN, IUPDECK, IUPLST, IUPSTP, IUPLOG, IUPDBG};

}  // namespace

const RunFile* runFileOfLine(int line) {
  for (const RunFile& f : kNames)
    if (f.line == line) return &f;
  return nullptr;
}

std::filesystem::path resolved(std::string_view name) {
  namespace fs = std::filesystem;
  constexpr int kMaxLinks = 40;  // links followed before a loop is assumed
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(name), ec);
  if (ec) return fs::path(name);
  for (int k = 0; k < kMaxLinks && fs::is_symlink(fs::symlink_status(p, ec)); ++k) {
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  const fs::path r = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : r;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (a == b) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

int runFileLine(const std::filesystem::path& file) {
  for (const RunFile& f : kNames) {
    const std::string_view name = f.name->trimmed();
    if (!name.empty() && sameFile(file, resolved(name))) return f.line;
  }
  return 0;
}

std::string runFileText(const RunFile& f, std::string_view name) {
  return "    " + std::string(f.role) + " (line " + std::to_string(f.line) + " of Names.dat): \"" +
         std::string(name) + "\"";
}

std::string lostFileText() {
  std::string path;
  for (const RunFile& f : kNames) {
    // The files the run only reads.
    if (f.iu == IUINP || f.iu == IUSTOP) continue;
    if (channelFailed(f.iu, path)) return runFileText(f, path);
  }
  for (int iu : kPlateChannels)
    if (channelFailed(iu, path)) return "    plate model file: \"" + path + "\"";
  return {};
}

bool RUNFILECHK(int& ISTAT) {
  if (lostFileText().empty()) return false;
  if (ISTAT == 0) ISTAT = ST_WRITEFAIL;
  return true;
}

}  // namespace korva
