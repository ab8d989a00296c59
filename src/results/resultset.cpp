#include "results/resultset.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/pileloop.h"
#include "io/writers.h"
#include "model/analysis.h"
#include "model/envelope.h"
#include "model/input.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "results/extwr.h"
#include "threads/count.h"

namespace korva {

namespace {

// Each pile's report text, formatted in the pile loop and written after it
// in pile order. The captures are lent out: a pile takes one when its
// formatting starts and gives it back once its blocks are written, and the
// capture given back last is lent first. A result set thus formats into the
// few captures in use at once, still in the processor's cache, instead of a
// capture of every pile last touched one result set earlier (some 60 MB for
// 2000 piles). The storage is kept from one result set to the next, and from
// one run to the next for the captures the next run has (a run of fewer
// piles gives back the rest when it writes its first result set).
Tab1<ChannelCapture> PILETEXT({MXPSLOT});
Tab1<int> TEXTOF({MXPSLOT});  // capture lent to each pile

struct TextLoans {
  std::mutex lock;
  std::vector<int> free;  // captures to lend, the next at the back
};
TextLoans LOANS;

// Every capture of a result set of npiles piles free, the first lent first.
void openLoans(int npiles) {
  std::lock_guard<std::mutex> g(LOANS.lock);
  LOANS.free.clear();
  LOANS.free.reserve(static_cast<std::size_t>(MXPSLOT));
  for (int k = npiles; k >= 1; --k) LOANS.free.push_back(k);
}

// The capture lent to pile p, empty.
ChannelCapture& lendText(int p) {
  std::lock_guard<std::mutex> g(LOANS.lock);
  // There are as many captures as piles, and a pile takes one once.
  const int k = LOANS.free.back();
  LOANS.free.pop_back();
  TEXTOF(p) = k;
  // Nothing of a pile whose writing an exception cut short goes out again.
  ChannelCapture& c = PILETEXT(k);
  c.emptyText();
  return c;
}

ChannelCapture& lentText(int p) { return PILETEXT(TEXTOF(p)); }

void returnText(int p) {
  std::lock_guard<std::mutex> g(LOANS.lock);
  LOANS.free.push_back(TEXTOF(p));
}

// No text of an earlier run (one that ended inside a pile loop) reaches this
// run's reports; freeing the buffers of 2000 piles instead would cost more
// than the whole reset.
void resetPileText() {
  for (int p = 1; p <= MXPSLOT; ++p) PILETEXT(p).emptyText();
}

// The buffers of the slots a run of npiles piles does not use go back.
void releaseUnusedText(int npiles) {
  for (int p = std::max(npiles, 0) + 1; p <= MXPSLOT; ++p)
    if (!PILETEXT(p).text.empty()) ChannelCapture().text.swap(PILETEXT(p).text);
}

const ResetHook hook(&resetPileText);

// PTOP columns and the envelope pile-top values share one order: the
// structural set (displacements, forces, stress) and the pile-axes set.
void fillHandOver(PileHandOver& h, int p, int env, int ntop) {
  h.I = p;
  h.NTOP = ntop;
  const int ip = IPROP(p);
  const bool prop = ip >= 1 && ip <= MXPPROP;
  h.NSLOT = prop ? std::min(NINC(ip) + 1 + NODOFF, MXNODE) : NODOFF;
  h.H = prop ? HINC(ip) : 0.0;
  h.ILS = ILSCRV(p);
  const EnvRecord& r = env == 1 ? ENVMIN : ENVMAX;
  for (int c = 1; c <= 2 * ntop + 1; ++c)
    h.G[c - 1] = env <= 0 ? PTOP(p, PTOPCAP + c) : r.ENVTOP1(p, c);
  for (int c = 1; c <= 2 * ntop; ++c)
    h.L[c - 1] = env <= 0 ? PTOP(p, PTOPPILE + c) : r.ENVTOP2(p, c);
  // A pile's block of PNVAL and of ENVPILE is laid out as the pile work
  // table (node position fastest), so the tables read it where it lies
  // instead of a copy of 2782 values per pile.
  h.PV = env <= 0 ? &PNVAL(p, 1, 1) : &r.ENVPILE(p, 1, 1);
}

// ---- First section: the pile's block on the results data file. -------------
void dataLine(const double* u, const double* f, int n, double t) {
  const int iu = IUPTAB;
  WRBLNK(iu, 5);
  for (int k = 0; k < n; ++k) {
    WRREAL(iu, 15, 8, u[k]);
    WRBLNK(iu, 2);
  }
  WRBLNK(iu, 5);
  for (int k = 0; k < n; ++k) {
    WRREAL(iu, 15, 8, f[k]);
    WRBLNK(iu, 2);
  }
  WRREAL(iu, 15, 8, t);
  WREOL(iu);
}

void dataBlock(const PileHandOver& h) {
  const int n = h.NTOP;
  writeLine(IUPTAB, "* PILE GROUP *" + fI(h.I, 6));
  writeLine(IUPTAB, fX(7) + "* PILE TOP DISP. AND REACT. GLOBAL");
  dataLine(h.G, h.G + n, n, h.stress());
  writeLine(IUPTAB, fX(7) + "* PILE TOP DISP. AND REACT. LOCAL");
  dataLine(h.L, h.L + n, n, h.stress());
  writeLine(IUPTAB, fX(8) + "* EFFECTS FOR LATERALLY LOADED PILE *   ");
  PNDATWR(h.NSLOT, h.ILS, KAXVAR, ICOMB, IANTYP, h.H, h.PV);
}

// ---- Second section: scratch records and the report tables of the pile. ----
// One pile-top record of the scratch file: 5X,I6,6X, then the n values of
// v and, when extra is given, that value, two blanks apart.
void scratchTopRow(int pile, const double* v, int n, const double* extra,
                   std::string (*cell)(double)) {
  std::string line;
  line.reserve(17 + 16 * (n + 1));
  line = fX(5) + fI(pile, 6) + fX(6);
  for (int k = 0; k < n; ++k) {
    if (k > 0) line.append(2, ' ');
    line += cell(v[k]);
  }
  if (extra) line.append(2, ' ') += cell(*extra);
  writeLine(IUENVS, line);
}

// The four pile-top records: displacements, then forces and the stress, in
// the structural axes and in the pile axes.
void scratchTop(const PileHandOver& h, std::string (*cell)(double)) {
  const int n = h.NTOP;
  const double t = h.stress();
  scratchTopRow(h.I, h.G, n, nullptr, cell);
  scratchTopRow(h.I, h.G + n, n, &t, cell);
  scratchTopRow(h.I, h.L, n, nullptr, cell);
  scratchTopRow(h.I, h.L + n, n, &t, cell);
}

void reportBlock(const PileHandOver& h, const ResultLayout& lay) {
  scratchTop(h, lay.scratchCell);

  // Print levels of the result set: pile-top tables from level 1; the
  // combination envelopes show the along-pile table only from level 2.
  bool tops = false, along = false;
  int step = 0;
  switch (h.KIND) {
    case 0:
      tops = along = KPRTNOD > 0;
      step = KPRTSTP;
      break;
    case 1:
      tops = along = IPLENVC > 0;
      step = IPNENVC;
      break;
    case 2:
      tops = IPLENVM > 0;
      along = IPLENVM > 1;
      step = IPNENVM;
      break;
    default:
      break;
  }
  if (tops) {
    const int iu = IUOUT;
    writeLine(iu, "");
    writeLine(iu, "");
    writeLine(iu, fX(7) + "* PILE GROUP *" + fI(h.I, 6));
    writeLine(iu, "");
    writeLine(iu, "");
    writeLine(iu, fX(8) + "* PILE TOP DISPLACEMENTS AND REACTIONS *");
    lay.topTables(h);
    if (along) {
      writeLine(iu, "");
      writeLine(iu, "");
      writeLine(iu, fX(8) + "* EFFECTS FOR LATERALLY LOADED PILE *   ");
      writeLine(iu, "");
      PrintFlags f;
      PNFLAGS(h.KIND == 0 ? 0 : 1, h.ILS, KAXVAR, IANTYP, f);
      PNHEADWR(0, f);
      PNTABWR(f, h.NSLOT, step, h.H, h.PV);
    }
  }
  PNEXTWR(h.I, h.NSLOT, h.H, h.PV);
}

// ---- Envelope heading and the cap rows of the results data file. ------------

// The envelope entries of the load cases (column 1) and combinations
// (column 2), with the load level of those in part.
struct EntryTable {
  Tab2<int> entry{{MXLCASE, 2}};
  Tab2<double> level{{MXLCASE, 2}};
};
static_assert(MXLCASE == MXLCOMB, "one table serves both groups");
EntryTable ENTRIES;

void resetEntries() {
  ENTRIES.entry.fill(ENV_WHOLE);
  ENTRIES.level.fill(1.0);
}

const ResetHook entryHook(&resetEntries);

// The numbers of list after LABEL (a fixed 22 columns), as many to a line as
// fit in 100 columns, further lines under the first number.
void numberLines(int iu, const char* label, const std::vector<std::string>& list) {
  if (list.empty()) return;
  constexpr std::size_t kWidth = 100;
  std::string line = fX(5) + label;
  const std::size_t indent = line.size();
  bool first = true;
  for (const std::string& item : list) {
    const std::string sep = first ? "" : ", ";
    if (!first && line.size() + sep.size() + item.size() > kWidth) {
      writeLine(iu, line + ",");
      line = std::string(indent, ' ') + item;
    } else {
      line += sep + item;
    }
    first = false;
  }
  writeLine(iu, line);
}

// Under the envelope heading of a group where some analysed member did not
// enter whole: the members held, those of them held at part of their load,
// those left out unsolved and those not analysed; nothing where every
// analysed member entered whole, so that those envelopes read as ever.
void entryLines(int kind) {
  const int n = kind == 1 ? std::clamp(NLCASE, 0, MXLCASE) : std::clamp(NCOMB, 0, MXLCOMB);
  std::vector<std::string> held, part, out, skipped;
  for (int i = 1; i <= n; ++i) {
    const std::string num = std::to_string(i);
    switch (ENTRIES.entry(i, kind)) {
      case ENV_WHOLE:
        held.push_back(num);
        break;
      case ENV_PART: {
        held.push_back(num);
        std::string pct = fF(100.0 * ENTRIES.level(i, kind), 8, 2);
        pct.erase(0, pct.find_first_not_of(' '));
        part.push_back(num + " (" + pct + " %)");
        break;
      }
      case ENV_UNSOLVED:
        out.push_back(num);
        break;
      default:
        skipped.push_back(num);
        break;
    }
  }
  if (part.empty() && out.empty()) return;
  const bool cases = kind == 1;
  for (int iu : {IUOUT, IUSUM, IUPTAB}) {
    numberLines(iu, cases ? "HOLDS LOAD CASES    : " : "HOLDS LOAD COMBS.   : ", held);
    numberLines(iu, "HELD AT PART LOAD   : ", part);
    numberLines(iu, "LEFT OUT, NOT SOLVED: ", out);
    numberLines(iu, "NOT ANALYZED        : ", skipped);
  }
}

std::string unsolvedText(int kind) {
  return kind == 1 ? "NO LOAD CASE OF THE ENVELOPE WAS SOLVED"
                   : "NO LOAD COMBINATION OF THE ENVELOPE WAS SOLVED";
}

void envelopeHeading(int kind, int env, bool solved) {
  const bool cases = kind == 1;
  const std::string num = env == 1 ? "1" : "2";
  const std::string name = env == 1 ? "MINIMUM ENVELOPE" : "MAXIMUM ENVELOPE";
  const std::string head = (cases ? "LOAD CASE ENV : " : "LOAD COMB. ENV : ") + num;
  for (int iu : {IUOUT, IUSUM}) {
    for (int k = 0; k < 3; ++k) writeLine(iu, "");
    writeLine(iu, fX(5) + head);
    writeLine(iu, fX(5) + (cases ? "CASE NAME     : " : "COMB. NAME     : ") + name);
  }
  writeLine(IUPTAB, head);
  if (solved) entryLines(kind);
  writeLine(IUSTAT, head);
  writeLine(IUSTAT, fX(6) + name);
  writeLine(IUSTAT, solved ? "    1 CALCULATED AND PRINTED"
                           : "    9 NOT CALCULATED: " + unsolvedText(kind));
  flushChannel(IUSTAT);
}

void dataCapRow(const double* v, int n) {
  for (int k = 0; k < n; ++k) {
    WRREAL(IUPTAB, 18, 8, v[k]);
    WRBLNK(IUPTAB, 5);
  }
  WREOL(IUPTAB);
}

// Table L of the envelope on the output results and summary files, the
// Table M heading under it, and the short Table L of the results data file.
void envelopeCap(int env, const ResultLayout& lay) {
  const EnvRecord& r = env == 1 ? ENVMIN : ENVMAX;
  double load[6], disp[6];
  for (int k = 0; k < 6; ++k) {
    load[k] = r.ENVCAPL(k + 1);
    disp[k] = r.ENVCAPD(k + 1);
  }
  lay.capTable(IUOUT, load, disp);
  lay.capTable(IUSUM, load, disp);
  for (int iu : {IUOUT, IUSUM}) {
    for (int k = 0; k < 3; ++k) writeLine(iu, "");
    writeLine(iu, fX(5) + "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  }
  writeLine(IUPTAB, fX(5) + "* TABLE L *   COMPUTATION ON PILE CAP");
  writeLine(IUPTAB, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  dataCapRow(load, lay.NTOP);
  writeLine(IUPTAB, "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  dataCapRow(disp, lay.NTOP);
}

// A report file that lost records: said once on the runtime file with the
// result set whose tables are incomplete; the run then ends with the
// write-failure status at the next check of its files.
void reportFileWarnings() {
  const struct {
    int iu;
    const Text<256>* name;
  } files[] = {{IUOUT, &FNOUT}, {IUSUM, &FNSUM}, {IUPTAB, &FNPTAB}, {IUSTAT, &FNSTAT}};
  for (const auto& f : files) {
    if (!writeFailedOnce(f.iu)) continue;
    writeLine(IURUN, "");
    writeLine(IURUN, "     ** WARNING **  REPORT FILE CANNOT BE WRITTEN: " +
                         std::string(f.name->trimmed()));
    writeLine(IURUN, fX(20) + "ITS RESULT TABLES ARE INCOMPLETE");
    writeLine(IURUN, "");
    flushChannel(IURUN);
  }
}

// The files written on the file layer's writer threads while the scope lasts,
// however it ends.
struct BehindScope {
  explicit BehindScope(bool on) { writeBehind(on); }
  ~BehindScope() { writeBehind(false); }
  BehindScope(const BehindScope&) = delete;
  BehindScope& operator=(const BehindScope&) = delete;
};

// True when the pile loop of npiles piles runs on more than one thread: the
// rule of SETNTHR, as PILELOOP applies it.
bool parallelLoop(int npiles) {
  int used1 = 0, used2 = 0;
  return SETNTHR(NTHREQ, NMAXTH, used1, used2, npiles, 0) > 1;
}

void scratchWarning() {
  for (int iu : {IUSUM, IURUN}) {
    writeLine(iu, "");
    writeLine(iu, "     ** WARNING **  ENVELOPE SCRATCH FILE CANNOT BE WRITTEN");
    writeLine(iu, fX(20) + "NO EXTREME-VALUE TABLES FOR THIS RESULT SET");
    writeLine(iu, "");
  }
}

}  // namespace

void noteEnvelopeEntry(int KIND, int N, EnvelopeEntry entry, double LEVEL) {
  if ((KIND != 1 && KIND != 2) || N < 1 || N > MXLCASE) return;
  ENTRIES.entry(N, KIND) = entry;
  ENTRIES.level(N, KIND) = LEVEL;
}

void capTableTitle(int iu) {
  for (int k = 0; k < 3; ++k) writeLine(iu, "");
  writeLine(iu, fX(5) + "* TABLE L *   COMPUTATION ON PILE CAP");
  writeLine(iu, "");
  writeLine(iu, "");
  writeLine(iu, fX(5) + "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
}

void writeUnsolvedEnvelope(int KIND, int ENV) {
  envelopeHeading(KIND, ENV, false);
  const std::string note = unsolvedText(KIND) + ": IT HOLDS NO RESULTS";
  for (int iu : {IUOUT, IUSUM}) {
    writeLine(iu, "");
    writeLine(iu, fX(5) + note);
  }
  writeLine(IUPTAB, note);
}

void writeResultSet(int KIND, int ENV, const ResultLayout& LAY) {
  const int npiles = std::clamp(NPILES, 0, MXPILE);
  // Curve sign of the extreme-value tables: -1 when some pile follows a
  // generated load-settlement curve (its axial columns may exist).
  int sign = 1;
  for (int p = 1; p <= npiles; ++p)
    if (ILSCRV(p) <= 0) {
      sign = -1;
      break;
    }

  if (ENV > 0) {
    envelopeHeading(KIND, ENV, true);
    envelopeCap(ENV, LAY);
  }
  writeLine(IUPTAB, "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");

  // The rows of this result set replace whatever the scratch file held.
  bool scratch = openChannel(IUENVS, FNENVS.view()) && beginWriting(IUENVS);
  // The extreme-value tables read each pile's scratch records back as the
  // pile writes them; all blocks must have been read so.
  PrintFlags flags;
  PNFLAGS(KIND == 0 ? 0 : 1, sign, KAXVAR, IANTYP, flags);
  if (scratch) beginBlockRows(LAY.form, npiles, flags);
  std::atomic<bool> blocksRead{true};
  // Every pile's blocks (results data file; scratch and output results
  // files) are formatted in parallel and written in pile order, each as soon
  // as the piles before it are written, so the files do not depend on the
  // thread count and the writing overlaps the formatting.
  releaseUnusedText(npiles);
  openLoans(npiles);
  // With more than one thread the records go to the files on the file
  // layer's writer threads, so that the pile blocks are not held up by one
  // thread writing them in pile order (some 50 MB for 2000 piles), and the
  // writing goes on while the extreme tables are formatted. On one thread
  // the calling thread writes them itself.
  const BehindScope behindFiles(parallelLoop(npiles));
  int status = 0;
  PILELOOP(
      npiles, status, TPRINT,
      [&](int p, int&) {
        PileHandOver h;
        fillHandOver(h, p, ENV, LAY.NTOP);
        h.KIND = KIND;
        ChannelCapture& text = lendText(p);
        {
          const CaptureScope capture(text);
          dataBlock(h);
          reportBlock(h, LAY);
        }
        if (scratch && !blockRowsOf(p, text.records(IUENVS)))
          blocksRead.store(false, std::memory_order_relaxed);
      },
      [&](int p, int) {
        ChannelCapture& text = lentText(p);
        writeCaptured(text);
        returnText(p);
      },
      MergeWhen::AsReady);
  // A scratch file that could not be written (a read-only file, a full
  // disk) may still hold rows of an earlier result set: its extremes would
  // be printed as those of this one.
  flushChannel(IUENVS);
  if (writeFailedOnce(IUENVS)) scratch = false;
  closeChannel(IUENVS);

  if (scratch && blocksRead.load()) {
    writeBlockRows();
  } else if (scratch && LAY.form == ExtremeForm::Plane) {
    EXTWR2D(npiles, flags);
  } else if (scratch) {
    EXTWR(npiles, flags);
  } else {
    scratchWarning();
  }
  writeBehind(false);
  reportFileWarnings();
}

}  // namespace korva
