#include "results/pntables.h"

#include <algorithm>
#include <array>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/writers.h"
#include "model/analysis.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/run.h"
#include "model/working.h"

namespace korva {

namespace {

// Lateral z and y-z columns: absent from a plane analysis.
constexpr int kPlaneAbsent[] = {PNDZ, PNDYZ, PNGZ, PNGYZ, PNMY,  PNMYZ,
                                PNVZ, PNVYZ, PNPZ, PNPYZ, PNEIY, PNWZ};
// Axial columns: shown only with the axial load varying along a pile that
// follows a generated load-settlement curve.
constexpr int kAxial[] = {PNDX, PNGX, PNGY, PNGZ, PNGYZ, PNAXF};

void dropMissing(PrintFlags& f, int ILS, int KAXV, int KCOMB, int KANTYP) {
  if (KANTYP == 2)
    for (int q : kPlaneAbsent) f[q - 1] = 0;
  if (ILS > 0 || KAXV == 0)
    for (int q : kAxial) f[q - 1] = 0;
  if (KCOMB == 0) f[PNDCM - 1] = f[PNDCV - 1] = 0;
}

// Last slot actually read: never beyond the slots a pile can have.
int lastSlot(int NSLOT) { return std::min(NSLOT, MXNODE); }

// Cells in a row of a table along one pile: the depth and the quantities q
// with IPFLAG(q) > 0.
int rowCells(const PrintFlags& IPFLAG) {
  int cells = 1;
  for (int q = 1; q <= NQUANT; ++q) cells += IPFLAG[q - 1] > 0 ? 1 : 0;
  return cells;
}

// Values of a pile's block in one line of the processor's cache.
constexpr int kLineValues = 8;

// Rows of a table along one pile are formatted a block at a time.
constexpr int kBlockRows = 16;
using RowBlock = std::array<double, kBlockRows*(NQUANT + 1)>;

// The rows of the count <= kBlockRows nodes j0, j0 + step, ... side by side
// (row r from element r x rowCells): the depth j x H, then the flagged
// quantities. Gathered a quantity at a time, down the node positions where
// the pile's block holds them side by side: the block comes in from memory
// as a few runs instead of a scattered load for every cell.
void gatherRows(RowBlock& rows, const PrintFlags& IPFLAG, int j0, int step, int count, double H,
                const double* PV) {
  const int cells = rowCells(IPFLAG);
  for (int r = 0; r < count; ++r) rows[r * cells] = (j0 + r * step) * H;
  int c = 1;
  for (int q = 1; q <= NQUANT; ++q) {
    if (IPFLAG[q - 1] <= 0) continue;
    const double* column = PV + packIndex(j0 + 1 + NODOFF, q);
    for (int r = 0; r < count; ++r) rows[r * cells + c] = column[r * step];
    ++c;
  }
}

}  // namespace

void PNFLAGS(int KENV, int ILS, int KAXV, int KANTYP, PrintFlags& IPFLAG) {
  IPFLAG.fill(0);
  const bool caseRow = ICASE >= 1 && ICASE <= MXLCASE;
  for (int q = 1; q <= NQUANT; ++q) {
    if (KENV == 0 && ICOMB == 0)
      IPFLAG[q - 1] = caseRow ? LCPRINT(ICASE, q) : 0;
    else if (KENV == 0)
      IPFLAG[q - 1] = caseRow ? CBPRINT(ICASE, q) : 0;
    else if (ICOMB == 0)
      IPFLAG[q - 1] = IPENVC(q);
    else
      IPFLAG[q - 1] = IPENVM(q);
  }
  dropMissing(IPFLAG, ILS, KAXV, ICOMB, KANTYP);
}

void PNHEADWR(int MODE, const PrintFlags& IPFLAG) {
  const int iu = MODE == 1 ? IUSUM : IUOUT;
  WREOL(iu);
  for (int k = 1; k <= 4; ++k) {
    if (MODE == 1) {
      WRBLNK(iu, 3);
      WRA6(iu, PNHEADXS(k).view());
    } else {
      WRBLNK(iu, 2);
      WRA10(iu, PNHEADX(k).view());
    }
    for (int q = 1; q <= NQUANT; ++q) {
      if (IPFLAG[q - 1] <= 0) continue;
      switch (k) {
        case 1:
          WRA10(iu, PNHEAD1(q).view());
          break;
        case 2:
          WRA10(iu, PNHEAD2(q).view());
          break;
        case 3:
          WRA10(iu, PNHEAD3(q).view());
          break;
        default:
          WRA10(iu, "**********");
          break;
      }
    }
    WREOL(iu);
  }
}

void PNTABWR(const PrintFlags& IPFLAG, int NSLOT, int NSTEP, double H, const double* PV) {
  const int n = lastSlot(NSLOT) - 1 - NODOFF;
  if (n < 0) return;
  const int step = std::min(NSTEP, n);
  // Nodes 0, step, 2 step, ... up to n; node 0 alone without a step.
  const int nrows = step >= 1 ? n / step + 1 : 1;
  const int cells = rowCells(IPFLAG);
  // Every row has the same cells: each is formatted in place on the open
  // line of the file, after one blank.
  const auto width = static_cast<std::size_t>(1 + 12 * cells);
  RowBlock rows;
  for (int r0 = 0; r0 < nrows; r0 += kBlockRows) {
    const int count = std::min(kBlockRows, nrows - r0);
    gatherRows(rows, IPFLAG, r0 * step, step, count, H, PV);
    for (int r = 0; r < count; ++r) {
      double* row = &rows[r * cells];
      row[0] = CVFT(row[0]);
      if (char* at = putBlanks(IUOUT, width)) putRealCells(at + 1, 12, 4, row, cells);
      endLine(IUOUT);
    }
  }
}

void PNDATWR(int NSLOT, int ILS, int KAXV, int KCOMB, int KANTYP, double H, const double* PV) {
  PrintFlags f;
  f.fill(1);
  dropMissing(f, ILS, KAXV, KCOMB, KANTYP);
  std::string line = fI(NQUANT, 10);
  for (int q = 1; q <= NQUANT; ++q) line += fI(f[q - 1], 5);
  writeLine(IUPTAB, line);
  const int n = lastSlot(NSLOT) - 1 - NODOFF;
  const int cells = rowCells(f);
  // Every row has the same cells: each is formatted in place on the open
  // line of the file, without a line of its own.
  const auto width = static_cast<std::size_t>(6 + 16 * cells);
  // The results data file is the first to read the pile's block, most of it
  // from memory: all of it is asked for at once, so that it comes in while
  // the first rows are formatted instead of a block of rows at a time.
  for (int q = 1; q <= NQUANT; ++q) {
    if (f[q - 1] <= 0) continue;
    const double* column = PV + packIndex(1 + NODOFF, q);
    for (int j = 0; j <= n; j += kLineValues) __builtin_prefetch(column + j);
    if (n >= 0) __builtin_prefetch(column + n);
  }
  RowBlock rows;
  for (int j0 = 0; j0 <= n; j0 += kBlockRows) {
    const int count = std::min(kBlockRows, n + 1 - j0);
    gatherRows(rows, f, j0, 1, count, H, PV);
    for (int r = 0; r < count; ++r) {
      if (char* at = putBlanks(IUPTAB, width)) putRealCells(at + 6, 16, 8, &rows[r * cells], cells);
      endLine(IUPTAB);
    }
  }
}

void PNEXTWR(int IPILE, int NSLOT, double H, const double* PV) {
  // A pile without node 0 still gets its four records (zeros), so that the
  // extreme-value tables stay in step with the pile blocks.
  const int n = lastSlot(NSLOT) - 1 - NODOFF;
  std::array<double, NQUANT> vmin{}, vmax{}, xmin{}, xmax{};
  // A quantity at a time, down the node positions where the pile's block
  // holds it side by side. Strict comparisons: the shallowest node holding
  // an extreme gives its depth.
  if (n >= 0)
    for (int q = 1; q <= NQUANT; ++q) {
      const double* column = PV + packIndex(1 + NODOFF, q);
      double lo = column[0], hi = column[0];
      int jlo = 0, jhi = 0;
      for (int j = 1; j <= n; ++j) {
        const double v = column[j];
        if (v < lo) {
          lo = v;
          jlo = j;
        }
        if (v > hi) {
          hi = v;
          jhi = j;
        }
      }
      vmin[q - 1] = lo;
      vmax[q - 1] = hi;
      // Node 0 lies at depth zero whatever the increment.
      xmin[q - 1] = jlo > 0 ? jlo * H : 0.0;
      xmax[q - 1] = jhi > 0 ? jhi * H : 0.0;
    }
  const std::string label = fX(1) + fX(4) + "x(" + fA(UDEP2.view(), 2) + ")" + fX(1);
  std::string line;
  line.reserve(16 + 14 * NQUANT);
  for (int side = 0; side < 2; ++side) {
    const auto& v = side == 0 ? vmin : vmax;
    const auto& x = side == 0 ? xmin : xmax;
    line = fX(1) + fI(IPILE, 8) + fX(2);
    for (double e : v) {
      line.append(2, ' ');
      appendE(line, e, 12, 5);
    }
    writeLine(IUENVS, line);
    line = label;
    for (double d : x) {
      line.append(3, ' ');
      appendF(line, CVFT(d), 11, 4);
    }
    writeLine(IUENVS, line);
  }
}

}  // namespace korva
