#include "io/progress.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <initializer_list>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/runnames.h"
#include "model/estimation.h"
#include "model/input.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"

namespace korva {

namespace {

constexpr std::string_view kTimeLabel = "     Execution Time    :";
constexpr std::string_view kProcLabel = "     Number Processors :";

std::string processorLine(int used) {
  return std::string(kProcLabel) + fI(used, 3) + "/" + fI(NMAXTH, 2);
}

// The run has said that its progress file does not take its messages, or
// that its stop-request file cannot be read.
bool gProgressWarned = false;
bool gStopWarned = false;

// Called after every poll with the value read (tests).
std::atomic<void (*)(int)> gPollHook{nullptr};
void resetProgress() {
  gProgressWarned = false;
  gStopWarned = false;
}

// A stop-request file that cannot be opened (a directory, a pipe or a
// socket, a folder that is not there) holds no request: the run goes on
// without one, and says so once on the runtime file (a blank name asks for
// no stop-request file).
void stopUnreadable() {
  const std::string name(FNSTOP.trimmed());
  if (gStopWarned || name.empty()) return;
  gStopWarned = true;
  std::string why = nameFault(name);
  if (why.empty()) why = "CANNOT BE OPENED";
  std::string named = runFileText(*runFileOfLine(NAMESSTOP), name);
  named.erase(0, named.find_first_not_of(' '));
  writeLine(IURUN, " **** WARNING **** " + named + " " + why +
                       ": NO STOP REQUEST CAN BE READ FROM IT; THE RUN GOES ON WITHOUT ONE");
  flushChannel(IURUN);
}
const ResetHook hook(&resetProgress);

}  // namespace

bool firstListInteger(std::string_view text, long long& value) {
  std::size_t i = 0;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (i < text.size() && blank(text[i])) ++i;
  if (i == text.size()) return false;
  std::size_t j = i;
  while (j < text.size() && !blank(text[j]) && text[j] != ',' && text[j] != '/') ++j;
  std::string_view tok = text.substr(i, j - i);
  // r*v: the value v repeated r times; "r*" alone is r null values.
  if (const std::size_t star = tok.find('*'); star != std::string_view::npos) {
    const std::string_view r = tok.substr(0, star);
    if (r.empty() || r.find_first_not_of("0123456789") != std::string_view::npos) return false;
    tok = tok.substr(star + 1);
  }
  if (tok.empty()) return false;  // a null value leaves the variable as it was
  std::size_t k = 0;
  bool neg = false;
  if (tok[0] == '+' || tok[0] == '-') {
    neg = tok[0] == '-';
    k = 1;
  }
  if (k == tok.size()) return false;
  long long v = 0;
  for (; k < tok.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(tok[k]))) return false;
    v = v * 10 + (tok[k] - '0');
    if (v > 2147483648LL) return false;  // beyond a 32-bit integer
  }
  v = neg ? -v : v;
  if (v > 2147483647LL) return false;
  value = v;
  return true;
}

namespace {
// The value of the stop-request file (pollStopRequest).
int readStopRequest() {
  if (!openChannel(IUSTOP, FNSTOP.view(), Replace::ReadOnly)) {
    stopUnreadable();
    return 0;
  }
  std::string text;
  const bool read = readStart(IUSTOP, text, STOPBYTES);
  closeChannel(IUSTOP);
  if (!read) return 0;
  // A value that reaches the end of what was read may go on beyond it: only
  // the values ended within it count.
  if (text.size() == STOPBYTES) text.erase(text.find_last_of(" \t\r\n,/") + 1);
  long long v = 0;
  return firstListInteger(text, v) ? static_cast<int>(v) : 0;
}
}  // namespace

int pollStopRequest() {
  const int value = readStopRequest();
  if (void (*hook)(int) = gPollHook.load(std::memory_order_relaxed)) hook(value);
  return value;
}

void setStopPollHook(void (*hook)(int value)) { gPollHook.store(hook); }

void writeProgress(std::initializer_list<std::string_view> records) {
  errno = 0;
  // A progress file put in place of the run's while it went on and held by
  // a run of another process is that run's to write (io/files.h).
  const bool heldElsewhere =
      !openChannel(IUPROG, FNPROG.view(), Replace::InPlace) && errno == EWOULDBLOCK;
  for (std::string_view r : records) writeLine(IUPROG, r);
  closeChannel(IUPROG);
  // A progress file that does not take the messages (a full device, a folder
  // that is not there, a file the user may not write) costs the front end
  // its view of the run, not a result: the run goes on, and says so once on
  // the runtime file.
  std::string path;
  if (gProgressWarned || !channelFailed(IUPROG, path)) return;
  gProgressWarned = true;
  std::string named = runFileText(*runFileOfLine(NAMESPROGRESS), path);
  named.erase(0, named.find_first_not_of(' '));
  writeLine(IURUN, " **** WARNING **** " + named +
                       (heldElsewhere ? " IS NOW A FILE THAT ANOTHER RUN HOLDS; THE RUN GOES ON "
                                        "WITHOUT ITS PROGRESS MESSAGES"
                                      : " DOES NOT TAKE THE PROGRESS MESSAGES; THE RUN GOES ON "
                                        "WITHOUT THEM"));
  flushChannel(IURUN);
}

void capProgress(int KIND, int ISTEP, double TCUR, int ITER, bool plane) {
  const bool comb = KIND == 1;
  const std::string head =
      std::string(comb ? "- ANALYSIS FOR LOAD COMB " : "- ANALYSIS FOR LOAD CASE ") + fI(ICASE, 3) +
      "/" + fI(comb ? NCOMB : NLCASE, 3) + " (" + fI(NTHUSE(1), 2) + "/" + fI(NMAXTH, 2) +
      " proc.)";
  const std::string tail = " STEP:" + fI(ISTEP, 5) + " TCUR:";
  std::string r2;
  if (NESTPT == 1 || IDOF == NESTPT) {
    r2 = tail + fF(TCUR, 10, 4);
  } else {
    const bool trial = plane && KTGT == 1;
    const std::string tcur = plane && !trial ? fF(TCUR, 10, 4) : fF(TCUR, 9, 3);
    r2 = (trial ? " POINT:" : " DOF:") + fI(IDOF, 3) + "/" + fI(NREC, 3) + tail + tcur;
  }
  writeProgress({head, r2 + " ITERATION:" + fI(ITER, 5), ""});
}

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

}  // namespace korva
