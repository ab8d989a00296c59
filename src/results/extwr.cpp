#include "results/extwr.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "io/channels.h"
#include "io/fieldread.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/pileloop.h"
#include "io/writers.h"
#include "model/labels.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/table.h"
#include "results/resultset.h"

namespace korva {

void MINMAXLOC(int IREC, int N, Extremes& E, const double* VAL) {
  if (N < 1) return;
  const int n = std::min(N, NQUANT);
  if (IREC == 1)
    for (int k = 0; k < n; ++k) {
      E.VMIN[k] = E.VMAX[k] = VAL[k];
      E.IMINLOC[k] = E.IMAXLOC[k] = 1;
    }
  for (int k = 0; k < n; ++k) {
    if (VAL[k] > E.VMAX[k]) {
      E.VMAX[k] = VAL[k];
      E.IMAXLOC[k] = IREC;
    }
    if (VAL[k] < E.VMIN[k]) {
      E.VMIN[k] = VAL[k];
      E.IMINLOC[k] = IREC;
    }
  }
}

namespace {

constexpr int kRecords = 8;  // records of one pile block in the scratch file

std::string txt(std::string_view s) { return std::string(s); }

// What a pile-top extreme table reads and how it prints it. The plane and
// the three-dimensional tables differ only in these values.
struct RowForm {
  int field1, pitch, width;  // scratch field of value 1: first column; pitch; width
  int lead, mid;             // pile line: blanks before and after the pile number
  int cell, gap;             // value cells and the blanks after each
};
constexpr RowForm kPlaneRow = {18, 13, 11, 7, 6, 11, 2};
constexpr RowForm kSpaceRow = {16, 14, 14, 5, 5, 13, 0};

struct TopTable {
  int rec = 1;    // record of the pile block holding the row
  int n = 0;      // values of the row compared
  int first = 1;  // first value printed (the rest up to n follow)
  RowForm row{};
  std::string head1, head2;               // heading lines
  std::string minText, maxText, locText;  // closing rows up to their first cell
};

std::string stars(int lead, int first, int n, int wide) {
  std::string s = fX(lead) + std::string(first, '*');
  for (int k = 0; k < n; ++k) s += fX(2) + std::string(wide, '*');
  return s;
}

// Plane tables: three displacements, or three reactions and the stress.
TopTable planeTable(int iset, int itab) {
  const bool global = iset == 1;
  const std::string L2 = txt(ULEN2.view()), F3 = txt(UFOR3.view());
  const std::string group = fX(6) + " PILE GROUP ";
  const std::string stress =
      "STRESS," + F3 + txt(USLASH.view()) + L2 + txt(UPOW.view()) + txt(UTWO.view());
  const std::string moment = F3 + txt(UDASH.view()) + L2;
  TopTable t;
  t.rec = 2 * (iset - 1) + itab;
  t.n = itab == 1 ? 3 : 4;
  t.row = kPlaneRow;
  if (itab == 1) {
    t.head1 = group + (global ? " DISP. X," : " DISP. x,") + L2 + fX(3) +
              (global ? "DISP. Y," : "DISP. y,") + L2 + fX(3) + (global ? "ROT. Z," : "ROT. z,") +
              txt(URAD.view());
    t.head2 = stars(7, 10, 3, 11);
  } else {
    t.head1 = group + (global ? " FOR. X," : "  AXIAL,") + F3 + fX(3) +
              (global ? "FOR. Y," : "LAT. y,") + F3 + fX(3) + (global ? "MOM Z," : "MOM z,") +
              moment + fX(2) + stress;
    t.head2 = fX(7) + std::string(10, '*') + fX(2) + std::string(11, '*') + fX(2) +
              std::string(11, '*') + fX(2) + std::string(12, '*') + fX(2) + std::string(16, '*');
  }
  t.minText = fX(7) + "  MINIMUM " + fX(2);
  t.maxText = fX(7) + "  MAXIMUM " + fX(2);
  t.locText = fX(7) + "  Pile G. " + fX(2);
  return t;
}

// Three-dimensional tables: six displacements and rotations, six forces and
// moments, or (ITAB 3) the stress, the seventh value of the pile-axes force
// row, alone.
TopTable spaceTable(int iset, int itab) {
  const bool global = iset == 1;
  const std::string L2 = txt(ULEN2.view()), F3 = txt(UFOR3.view()), R3 = txt(URAD.view());
  const std::string moment = F3 + txt(UDASH.view()) + L2;
  const std::string x = global ? "X" : "x", y = global ? "Y" : "y", z = global ? "Z" : "z";
  TopTable t;
  t.rec = itab == 3 ? 4 : 2 * (iset - 1) + itab;
  t.n = itab == 3 ? 7 : 6;
  t.first = itab == 3 ? 7 : 1;
  t.row = kSpaceRow;
  if (itab == 1) {
    t.head1 = fX(5) + " PILE GROUP  " + " DISP. " + x + "," + L2 + fX(3) + "DISP. " + y + "," + L2 +
              fX(3) + "DISP. " + z + "," + L2 + fX(3) + "ROT. " + x + "," + R3 + fX(3) + "ROT. " +
              y + "," + R3 + fX(3) + "ROT. " + z + "," + R3;
  } else if (itab == 2 && global) {
    t.head1 = fX(5) + " PILE GROUP  " + " FOR. X," + F3 + fX(3) + "FOR. Y," + F3 + fX(3) +
              "FOR. Z," + F3 + fX(1) + "MOM X," + moment + fX(1) + "MOM Y," + moment + fX(1) +
              "MOM Z," + moment;
  } else if (itab == 2) {
    t.head1 = fX(5) + " PILE GROUP " + "  AXIAL," + F3 + fX(4) + "LAT. y," + F3 + fX(3) +
              "LAT. z," + F3 + fX(1) + "MOM x," + moment + fX(1) + "MOM y," + moment + fX(1) +
              "MOM z," + moment;
  } else {
    t.head1 = fX(5) + " PILE GROUP " + fX(2) + "STRESS," + F3 + txt(USLASH.view()) + L2 +
              txt(UPOW.view()) + txt(UTWO.view());
  }
  t.head2 = itab == 3 ? stars(6, 10, 1, 16) : stars(6, 10, 6, 11);
  t.minText = fX(5) + "  MINIMUM  ";
  t.maxText = fX(5) + "  MAXIMUM  ";
  t.locText = fX(5) + "  Pile N. " + fX(4);
  return t;
}

void stopWarning(int block, int record) {
  for (int iu : {IUSUM, IURUN}) {
    writeLine(iu, "");
    writeLine(iu,
              "     ** WARNING **  ENVELOPE SCRATCH FILE ENDS EARLY OR HOLDS AN UNREADABLE FIELD");
    writeLine(iu, fX(20) + "AT PILE BLOCK" + fI(block, 6) + ", RECORD" + fI(record, 2) +
                      ": THE EXTREME-VALUE TABLE STOPS HERE");
    writeLine(iu, "");
  }
}

void topCells(const TopTable& t, const double* v) {
  if (t.row.gap > 0) {
    for (int k = t.first; k <= t.n; ++k) {
      WRREAL(IUSUM, t.row.cell, 4, v[k - 1]);
      WRBLNK(IUSUM, t.row.gap);
    }
  } else if (t.n >= t.first) {
    // Cells side by side: laid out as one row.
    const int n = t.n - t.first + 1;
    if (char* at = putBlanks(IUSUM, static_cast<std::size_t>(t.row.cell * n)))
      putRealCells(at, t.row.cell, 4, v + t.first - 1, n);
  }
  WREOL(IUSUM);
}

// The flagged values of v as one row of cells of 12 columns, 4 digits.
void flaggedCells(int iu, const double* v, const PrintFlags& IPFLAG) {
  std::array<double, NQUANT> row;
  int n = 0;
  for (int q = 0; q < NQUANT; ++q)
    if (IPFLAG[q] > 0) row[static_cast<std::size_t>(n++)] = v[q];
  if (n == 0) return;
  if (char* at = putBlanks(iu, static_cast<std::size_t>(12 * n)))
    putRealCells(at, 12, 4, row.data(), n);
}

void topClosing(const TopTable& t, const Extremes& E) {
  const int iu = IUSUM;
  for (int side = 0; side < 2; ++side) {
    putText(iu, side == 0 ? t.minText : t.maxText);
    topCells(t, side == 0 ? E.VMIN.data() : E.VMAX.data());
    std::string loc = t.locText;
    for (int k = t.first; k <= t.n; ++k) {
      if (k > t.first) loc += fX(7);
      loc += fI(side == 0 ? E.IMINLOC[k - 1] : E.IMAXLOC[k - 1], 6);
    }
    writeLine(iu, loc);
  }
}

void alongClosing(int itab, const Extremes& E, const PrintFlags& IPFLAG) {
  const int iu = IUSUM;
  putText(iu, fX(6) + (itab == 1 ? "Min." : "Max."));
  flaggedCells(iu, itab == 1 ? E.VMIN.data() : E.VMAX.data(), IPFLAG);
  WREOL(iu);
  putText(iu, fX(3) + "Pile N.  ");
  for (int q = 0; q < NQUANT; ++q)
    if (IPFLAG[q] > 0) {
      WRINT(iu, 6, itab == 1 ? E.IMINLOC[q] : E.IMAXLOC[q]);
      WRBLNK(iu, 6);
    }
  WREOL(iu);
}

// The records of the envelope scratch file, read once for all the tables of
// a result set; opened false when the file cannot be opened. The lines view
// the records read.
struct ScratchRecords {
  bool opened = false;
  std::vector<std::string> read;
  std::vector<std::string_view> lines;
};

ScratchRecords readScratch() {
  ScratchRecords rec;
  rec.opened = openChannel(IUENVS, FNENVS.view());
  std::string line;
  while (rec.opened && readLine(IUENVS, line)) rec.read.push_back(line);
  closeChannel(IUENVS);
  rec.lines.assign(rec.read.begin(), rec.read.end());
  return rec;
}

// One extreme-value table: pile-top (top given) or along the piles (ITAB 1
// minima, 2 maxima).
struct TableSpec {
  const TopTable* top;
  int ITAB;
};

// The rows of one pile block of one table on the summary file, from the
// block's records block[0 .. nrec - 1] (nrec < kRecords where the scratch
// records end inside the block): the pile-top row of its set and kind, or
// the node row and the depth row of the minima or maxima; val gets the
// values compared. 0, or the record at which the table stops: one missing
// or holding an unreadable field.
int blockRows(const TableSpec& t, const std::string_view* block, int nrec, const PrintFlags& IPFLAG,
              double* val) {
  const int iu = IUSUM;
  const TopTable* top = t.top;
  const int nodeRec = t.ITAB == 1 ? 5 : 7;
  std::array<double, NQUANT> depth{};
  for (int r = 1; r <= kRecords; ++r) {
    bool ok = r <= nrec;
    if (!ok) return r;
    const std::string_view line = block[r - 1];
    int pile = 0;
    if (top && r == top->rec) {
      ok = readIntField(line, 6, 6, pile);
      for (int k = 0; ok && k < top->n; ++k)
        ok = readRealField(line, top->row.field1 + top->row.pitch * k, top->row.width, val[k]);
      if (ok) {
        WRBLNK(iu, top->row.lead);
        WRINT(iu, 6, pile);
        WRBLNK(iu, top->row.mid);
        topCells(*top, val);
      }
    } else if (!top && r == nodeRec) {
      ok = readIntField(line, 1, 9, pile);
      for (int q = 0; ok && q < NQUANT; ++q) ok = readRealField(line, 14 + 14 * q, 12, val[q]);
      if (ok) {
        WRBLNK(iu, 1);
        WRINT(iu, 8, pile);
        WRBLNK(iu, 1);
        flaggedCells(iu, val, IPFLAG);
        WREOL(iu);
      }
    } else if (!top && r == nodeRec + 1) {
      // Depths are shown under their columns but take no part in the extremes.
      const std::string label =
          line.size() >= 10 ? std::string(line.substr(5, 5)) : std::string(5, ' ');
      for (int q = 0; ok && q < NQUANT; ++q) ok = readRealField(line, 15 + 14 * q, 11, depth[q]);
      if (ok) {
        putText(iu, fX(5) + fA(label, 5));
        flaggedCells(iu, depth.data(), IPFLAG);
        WREOL(iu);
      }
    }
    if (!ok) return r;
  }
  return 0;
}

constexpr int kMaxTables = 7;  // tables of a three-dimensional result set

// The rows of every table of a pass are formatted in the pile loop, a run of
// consecutive pile blocks to a work item, and written after it table by
// table, a run at a time: a few dozen texts a table instead of a row or two
// from every block. The storage is kept from one result set to the next.
constexpr int kRowRuns = 64;  // most runs of pile blocks

// The rows of one run of pile blocks for every table, and for each table the
// block at which it stops (0 when none does) and that block's record.
struct RunRows {
  std::array<ChannelCapture, kMaxTables> text;
  std::array<int, kMaxTables> stopBlock{}, stopRecord{};
};
std::vector<RunRows> RUNROWS;
// The values compared of each pile block and table.
std::vector<std::array<std::array<double, NQUANT>, kMaxTables>> ROWVALUES;

// No row of an earlier run (one that ended inside a pile loop) reaches this
// run's tables; the storage stays for a run of as many piles.
void resetRunRows() {
  for (RunRows& r : RUNROWS)
    for (ChannelCapture& c : r.text) c.emptyText();
}

const ResetHook runRowsHook(&resetRunRows);

// Pile blocks lo(k) .. lo(k + 1) - 1 make up run k of the n runs of np blocks.
int runStart(int k, int n, int np) {
  return static_cast<int>(static_cast<long long>(k - 1) * np / n) + 1;
}

// The tables of a pass, each after its titles (written by before(k) ahead of
// table k): title, heading, the rows of every pile block (RUNROWS, a run of
// blocks at a time), closing rows. The tables and their extremes follow in
// pile order, so the first pile holding an extreme is the one named.
void writeTables(const TableSpec* tables, int ntables, int np, int runs, const PrintFlags& IPFLAG,
                 void (*before)(int)) {
  const int iu = IUSUM;
  for (int k = 0; k < ntables; ++k) {
    const std::size_t uk = static_cast<std::size_t>(k);
    const TopTable* top = tables[k].top;
    const int ITAB = tables[k].ITAB;
    if (before) before(k);
    if (top) {
      if (ITAB == 1) {
        writeLine(iu, fX(7) + "* PILE TOP DISPLACEMENTS *");
      } else if (ITAB == 2) {
        writeLine(iu, "");
        writeLine(iu, fX(7) + "* PILE TOP REACTIONS *");
      }
      writeLine(iu, "");
      writeLine(iu, top->head1);
      writeLine(iu, top->head2);
    } else {
      writeLine(iu, "");
      writeLine(iu, fX(7) + (ITAB == 1 ? "* MINIMUM VALUES AND LOCATIONS *"
                                       : "* MAXIMUM VALUES AND LOCATIONS *"));
      PNHEADWR(1, IPFLAG);
    }
    Extremes E;
    E.VMIN.fill(0.0);
    E.VMAX.fill(0.0);
    E.IMINLOC.fill(1);
    E.IMAXLOC.fill(1);
    int stop = 0;  // pile block at which the table stops
    for (int run = 1; run <= runs; ++run) {
      RunRows& r = RUNROWS[static_cast<std::size_t>(run)];
      if (stop > 0) {
        // The rows of the later blocks are not shown.
        r.text[uk].emptyText();
        continue;
      }
      writeCaptured(r.text[uk]);
      const int last = r.stopBlock[uk] > 0 ? r.stopBlock[uk] - 1 : runStart(run + 1, runs, np) - 1;
      for (int irec = runStart(run, runs, np); irec <= last; ++irec)
        MINMAXLOC(irec, top ? top->n : NQUANT, E,
                  ROWVALUES[static_cast<std::size_t>(irec)][uk].data());
      if (r.stopBlock[uk] > 0) {
        stop = r.stopBlock[uk];
        stopWarning(stop, r.stopRecord[uk]);
      }
    }
    if (stop > 0) continue;
    writeLine(iu, "");
    if (top)
      topClosing(*top, E);
    else
      alongClosing(ITAB, E, IPFLAG);
  }
}

// Work items of the rows of np pile blocks: runs of blocks, no more than the
// per-pile slots of the run; 0 when they are done on the calling thread.
int rowRuns(int np, bool& parallel) {
  const int slots = pileSlots();
  parallel = slots > 0;
  return std::min({np, kRowRuns, slots > 0 ? slots : kRowRuns});
}

// rows(k) for every run k of n, in parallel where the per-pile slots allow.
template <class Rows>
void eachRun(int n, bool parallel, const Rows& rows) {
  if (n > 0 && parallel) {
    int status = 0;
    PILELOOP(
        n, status, TPRINT, [&](int k, int&) { rows(k); }, [](int, int) {});
  } else {
    for (int k = 1; k <= n; ++k) rows(k);
  }
}

// The tables of a pass read from the scratch records rec: the rows of all
// pile blocks formatted in parallel, then the tables (writeTables).
void extremeTables(const TableSpec* tables, int ntables, int NP, const PrintFlags& IPFLAG,
                   const ScratchRecords& rec, void (*before)(int)) {
  const int np = std::max(NP, 0);
  if (static_cast<int>(ROWVALUES.size()) != np + 1)
    ROWVALUES.resize(static_cast<std::size_t>(np) + 1);
  bool parallel = false;
  const int runs = rowRuns(np, parallel);
  if (static_cast<int>(RUNROWS.size()) < runs + 1)
    RUNROWS.resize(static_cast<std::size_t>(runs) + 1);
  const std::size_t nlines = rec.opened ? rec.lines.size() : 0;
  eachRun(runs, parallel, [&](int k) {
    RunRows& r = RUNROWS[static_cast<std::size_t>(k)];
    r.stopBlock.fill(0);
    r.stopRecord.fill(0);
    for (int irec = runStart(k, runs, np); irec < runStart(k + 1, runs, np); ++irec) {
      // The block's records, fewer where the file ends inside it.
      const std::size_t first = static_cast<std::size_t>(irec - 1) * kRecords;
      const int nrec = first < nlines ? static_cast<int>(std::min<std::size_t>(
                                            nlines - first, static_cast<std::size_t>(kRecords)))
                                      : 0;
      const std::string_view* block = nrec > 0 ? rec.lines.data() + first : nullptr;
      for (int t = 0; t < ntables; ++t) {
        const std::size_t ut = static_cast<std::size_t>(t);
        // Rows after the block at which a table stops are not shown.
        if (r.stopBlock[ut] > 0) continue;
        const CaptureScope capture(r.text[ut]);
        const int stop = blockRows(tables[t], block, nrec, IPFLAG,
                                   ROWVALUES[static_cast<std::size_t>(irec)][ut].data());
        if (stop > 0) {
          r.stopBlock[ut] = irec;
          r.stopRecord[ut] = stop;
        }
      }
    }
  });
  writeTables(tables, ntables, np, runs, IPFLAG, before);
}

}  // namespace

namespace {

// Table (ISET, ITAB) with the pile-top form of its analysis type.
TableSpec tableSpec(TopTable (*form)(int, int), int ISET, int ITAB, TopTable& t) {
  if (ISET == 3) return {nullptr, ITAB};
  t = form(ISET, ITAB);
  return {&t, ITAB};
}

void oneTable(TopTable (*form)(int, int), int ISET, int ITAB, int NP, const PrintFlags& IPFLAG) {
  TopTable t;
  const TableSpec spec = tableSpec(form, ISET, ITAB, t);
  extremeTables(&spec, 1, NP, IPFLAG, readScratch(), nullptr);
}

}  // namespace

void EXTTAB2D(int ISET, int ITAB, int NP, const PrintFlags& IPFLAG) {
  oneTable(planeTable, ISET, ITAB, NP, IPFLAG);
}

void EXTTAB(int ISET, int ITAB, int NP, const PrintFlags& IPFLAG) {
  oneTable(spaceTable, ISET, ITAB, NP, IPFLAG);
}

void axesTitle(int iu, std::string_view title) {
  constexpr std::string_view kIndent = "       ";
  writeLine(iu, "");
  writeLine(iu, "");
  putText(iu, kIndent);
  writeLine(iu, title);
  putText(iu, kIndent);
  writeLine(iu, "---------------------------------------");
  writeLine(iu, "");
}

namespace {

// The tables of one result set in their order; the three-dimensional set
// has the stress table of the pile axes (ITAB 3) after the reactions, the
// plane reaction rows end with the stress themselves. The scratch file is
// read once for all of them.
int gLocalTables = 0;  // tables of the pile axes in the set being written

void setTitles(int k) {
  if (k == 0) axesTitle(IUSUM, "THE GLOBAL STRUCTURAL COORDINATE SYSTEM");
  if (k == 2) axesTitle(IUSUM, "THE PILE COORDINATE SYSTEM (LOCAL AXES)");
  if (k == 2 + gLocalTables) {
    writeLine(IUSUM, "");
    writeLine(IUSUM, fX(7) + "* EFFECTS FOR LATERALLY LOADED PILE *   ");
  }
}

// The tables of a result set of the given form.
struct TableSet {
  std::array<TopTable, kMaxTables> top;
  std::array<TableSpec, kMaxTables> spec{};
  int n = 0;       // tables
  int nlocal = 0;  // tables of the pile axes
};

void buildTableSet(ExtremeForm form, TableSet& set) {
  TopTable (*const rows)(int, int) = form == ExtremeForm::Plane ? planeTable : spaceTable;
  set.nlocal = form == ExtremeForm::Plane ? 2 : 3;
  int n = 0;
  for (int itab = 1; itab <= 2; ++itab, ++n) set.spec[n] = tableSpec(rows, 1, itab, set.top[n]);
  for (int itab = 1; itab <= set.nlocal; ++itab, ++n)
    set.spec[n] = tableSpec(rows, 2, itab, set.top[n]);
  for (int itab = 1; itab <= 2; ++itab, ++n) set.spec[n] = tableSpec(rows, 3, itab, set.top[n]);
  set.n = n;
}

void resultSetTables(ExtremeForm form, int NP, const PrintFlags& IPFLAG) {
  TableSet set;
  buildTableSet(form, set);
  gLocalTables = set.nlocal;
  extremeTables(set.spec.data(), set.n, NP, IPFLAG, readScratch(), setTitles);
}

// ---- Rows read back a pile block at a time, in the result writer's loop. ----

// The rows of one pile block for every table, and the record at which each
// table stops in the block (0 when none does). The storage is kept from one
// result set to the next.
struct BlockRows {
  std::array<ChannelCapture, kMaxTables> text;
  std::array<int, kMaxTables> stop{};
};
std::vector<BlockRows> BLOCKROWS;

// The result set whose rows are being read back.
struct RowPass {
  TableSet set;
  int np = 0;
  PrintFlags IPFLAG{};
};
RowPass PASS;

// No row of an earlier run (one that ended inside a pile loop) reaches this
// run's tables.
void resetBlockRows() {
  for (BlockRows& b : BLOCKROWS)
    for (ChannelCapture& c : b.text) c.emptyText();
}

const ResetHook blockRowsHook(&resetBlockRows);

// Appends the records of from to those of the same channels in to.
void appendCaptured(ChannelCapture& to, const ChannelCapture& from) {
  for (const auto& [iu, text] : from.text)
    if (!text.empty()) to.of(iu).append(text);
}

}  // namespace

void EXTWR2D(int NP, const PrintFlags& IPFLAG) { resultSetTables(ExtremeForm::Plane, NP, IPFLAG); }

void EXTWR(int NP, const PrintFlags& IPFLAG) { resultSetTables(ExtremeForm::Space, NP, IPFLAG); }

void beginBlockRows(ExtremeForm form, int NP, const PrintFlags& IPFLAG) {
  PASS.np = std::max(NP, 0);
  PASS.IPFLAG = IPFLAG;
  buildTableSet(form, PASS.set);
  const std::size_t n = static_cast<std::size_t>(PASS.np) + 1;
  if (ROWVALUES.size() != n) ROWVALUES.resize(n);
  if (BLOCKROWS.size() < n) BLOCKROWS.resize(n);
}

bool blockRowsOf(int IREC, std::string_view records) {
  if (IREC < 1 || IREC > PASS.np) return false;
  // The block's records as the file gives them back: split at the line
  // ends, a carriage return before a line end dropped. Only a block of
  // whole records, kRecords of them, lines up with the file's blocks.
  std::array<std::string_view, kRecords> line;
  int nrec = 0;
  std::size_t at = 0;
  while (at < records.size()) {
    const std::size_t end = records.find('\n', at);
    if (end == std::string_view::npos || nrec == kRecords) return false;
    std::string_view l = records.substr(at, end - at);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    line[static_cast<std::size_t>(nrec++)] = l;
    at = end + 1;
  }
  if (nrec != kRecords) return false;
  BlockRows& b = BLOCKROWS[static_cast<std::size_t>(IREC)];
  for (int t = 0; t < PASS.set.n; ++t) {
    const std::size_t ut = static_cast<std::size_t>(t);
    b.text[ut].emptyText();
    const CaptureScope capture(b.text[ut]);
    b.stop[ut] = blockRows(PASS.set.spec[ut], line.data(), kRecords, PASS.IPFLAG,
                           ROWVALUES[static_cast<std::size_t>(IREC)][ut].data());
  }
  return true;
}

void writeBlockRows() {
  const int np = PASS.np;
  const TableSet& set = PASS.set;
  bool parallel = false;
  const int runs = rowRuns(np, parallel);
  if (static_cast<int>(RUNROWS.size()) < runs + 1)
    RUNROWS.resize(static_cast<std::size_t>(runs) + 1);
  // Each run's rows gathered from its blocks, in parallel; a table's rows
  // end with the block at which it stops.
  eachRun(runs, parallel, [&](int k) {
    RunRows& r = RUNROWS[static_cast<std::size_t>(k)];
    r.stopBlock.fill(0);
    r.stopRecord.fill(0);
    for (int irec = runStart(k, runs, np); irec < runStart(k + 1, runs, np); ++irec) {
      const BlockRows& b = BLOCKROWS[static_cast<std::size_t>(irec)];
      for (int t = 0; t < set.n; ++t) {
        const std::size_t ut = static_cast<std::size_t>(t);
        if (r.stopBlock[ut] > 0) continue;
        appendCaptured(r.text[ut], b.text[ut]);
        if (b.stop[ut] > 0) {
          r.stopBlock[ut] = irec;
          r.stopRecord[ut] = b.stop[ut];
        }
      }
    }
  });
  gLocalTables = set.nlocal;
  writeTables(set.spec.data(), set.n, np, runs, PASS.IPFLAG, setTitles);
}

}  // namespace korva
