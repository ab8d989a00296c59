#include "stiffness/stfio.h"

#include <string_view>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "results/extwr.h"

namespace korva {

void rowStart(int iu, int n) { putText(iu, fX(5) + fI(n, 5) + fX(2)); }

void estimationTitle(bool runtimeBlank) {
  const char* title = "     * PILE CAP STIFFNESS ESTIMATION *";
  for (int iu : {IUOUT, IUSUM}) {
    writeLine(iu, "");
    writeLine(iu, "");
    writeLine(iu, title);
  }
  writeLine(IUPTAB, title);
  if (runtimeBlank) writeLine(IURUN, "");
  writeLine(IURUN, title);
  flushChannel(IURUN);
}

std::string capDofName(int j, bool plane) {
  static const char* const names[6] = {"FORCE X",  "FORCE Y",  "FORCE Z",
                                       "MOMENT X", "MOMENT Y", "MOMENT Z"};
  if (j < 1 || j > 6) return "";
  if (plane && j == 3) return "MOMENT Z";
  return names[j - 1];
}

namespace {

// The next value of a free-format record: the characters up to a blank or a
// comma, from position at on; empty at the end of the record.
std::string nextValue(const std::string& line, std::size_t& at) {
  while (at < line.size() && (line[at] == ' ' || line[at] == ',' || line[at] == '\t')) ++at;
  const std::size_t from = at;
  while (at < line.size() && line[at] != ' ' && line[at] != ',' && line[at] != '\t') ++at;
  return line.substr(from, at - from);
}

}  // namespace

bool readResponseRecord(int iu, int& N, double* v, int n) {
  std::string line;
  if (!readLine(iu, line)) return false;
  std::size_t at = 0;
  std::string t = nextValue(line, at);
  int rec = 0;
  if (t.empty() || !readIntField(t, 1, static_cast<int>(t.size()), rec)) return false;
  double got[7] = {};
  for (int k = 0; k < n && k < 7; ++k) {
    t = nextValue(line, at);
    if (t.empty() || !readRealField(t, 1, static_cast<int>(t.size()), got[k])) return false;
  }
  N = rec;
  for (int k = 0; k < n && k < 7; ++k) v[k] = got[k];
  return true;
}

}  // namespace korva
