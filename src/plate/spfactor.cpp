#include "plate/spfactor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "io/pileloop.h"
#include "plate/colupdate.h"
#include "plate/plsolv.h"
#include "threads/count.h"
#include "threads/wait.h"

namespace korva::sparse {

namespace {

// A factorisation of fewer multiply-adds than this runs on the calling
// thread (some 2 ms on one): below it the start of the team and the waits of
// its steps take about what sharing out the work saves (a plate of 8 x 8
// eight-node elements, 6E6, is solved no faster on 6 threads; one of
// 10 x 10, 1.2E7, a little faster, one of 20 x 20, 1.1E8, some 3 times).
constexpr double kTeamFrom = 1.0E7;

// Whether a pivot of the factorisation under way failed.
std::atomic<bool> gFailed{false};

// Called before every step of a factorisation on the threads (tests).
std::atomic<void (*)(int, int)> gStepHook{nullptr};

// Whether a factorisation of plan P, and the substitution after it, run on
// the team: a plate large enough to gain from it, more than one thread, and
// processors for them (machineBusy).
bool onTeam(const Plan& p) {
  if (p.work < kTeamFrom) return false;
  const int n = WORKTHREADS(static_cast<int>(p.steps.steps.size()));
  return n > 1 && !machineBusy(n);
}

// A front of the factor: its block Lb (nrow rows, ncol own columns, column
// after column), its pivots D with the scales S they are tested against,
// and its update part U (m = nrow - ncol rows, the lower triangle kept as
// updateAt, spplan.h, lays it out).
struct Front {
  double* Lb;
  double* D;
  const double* S;
  double* U;
  int ncol, nrow, m;
};

Front frontOf(const Plan& p, Factor& fa, int s, double* U) {
  const FrontTable& f = p.fronts;
  const int ncol = f.first[s + 1] - f.first[s];
  const int nrow = static_cast<int>(f.rowPtr[s + 1] - f.rowPtr[s]);
  return {fa.L.data() + f.lOff[s],
          fa.D.data() + f.first[s],
          fa.scale.data() + f.first[s],
          U,
          ncol,
          nrow,
          nrow - ncol};
}

// A pivot the factorisation cannot take: not finite, or no larger than
// PIVREL times its scale (plsolv.h), as the frontal solver tests it.
bool badPivot(double piv, double scale) { return !std::isfinite(piv) || pivotFails(piv, scale); }

// Own columns j0 .. j1 - 1 of a front at their rows up to rowEnd (rows from
// the diagonal on), left-looking: each takes the updates of the columns
// before it, then gives its pivot. Two at a time: the second takes the
// updates of the columns before the pair with the first, then the first's.
// Every entry takes the columns before it in their order, so the values do
// not depend on how the columns and rows are split up.
KORVA_WIDE_KERNEL bool leftColumns(const Front& fr, int j0, int j1, int rowEnd, Work& w) {
  const std::size_t nrow = static_cast<std::size_t>(fr.nrow);
  double* Lb = fr.Lb;
  double* D = fr.D;
  double* g = w.g.data();
  for (int j = j0; j < j1; j += 2) {
    double* a = Lb + j * nrow + j;
    double* b = a + nrow + 1;  // column j + 1 from its diagonal on
    const bool pair = j + 1 < j1;
    for (int q = 0; q < j; ++q) {
      const double* col = Lb + q * nrow;
      w.src[q] = col + j;
      w.f[q] = D[q] * col[j];
    }
    if (pair) {
      for (int q = 0; q < j; ++q) g[q] = D[q] * w.src[q][1];
      updateColumn(a, 1, ColumnPointers{w.src.data()}, w.f.data(), j);
      for (int q = 0; q < j; ++q) ++w.src[q];
      updateColumnPair(a + 1, b, rowEnd - j - 1, ColumnPointers{w.src.data()}, w.f.data(), g, j);
    } else {
      updateColumn(a, rowEnd - j, ColumnPointers{w.src.data()}, w.f.data(), j);
    }
    const double piv = a[0];
    if (badPivot(piv, fr.S[j])) return false;
    D[j] = piv;
    for (int i = 1; i < rowEnd - j; ++i) a[i] /= piv;
    if (!pair) break;
    const double* below = a + 1;  // column j under its diagonal
    const double fj = D[j] * a[1];
    updateColumn(b, rowEnd - j - 1, ColumnPointers{&below}, &fj, 1);
    const double piv2 = b[0];
    if (badPivot(piv2, fr.S[j + 1])) return false;
    D[j + 1] = piv2;
    for (int i = 1; i < rowEnd - j - 1; ++i) b[i] /= piv2;
  }
  return true;
}

// Rows r0 .. r1 - 1 (below the block) of the own columns j0 .. j1 - 1, whose
// pivots are known: the same operations as leftColumns does on them, with
// the factors of column j at F + (j - j0) * ldf.
KORVA_WIDE_KERNEL void rowsBelow(const Front& fr, const double* F, std::size_t ldf, int j0, int j1,
                                 int r0, int r1) {
  const std::size_t nrow = static_cast<std::size_t>(fr.nrow);
  const int n = r1 - r0;
  const double* base = fr.Lb + r0;
  for (int j = j0; j < j1; j += 2) {
    double* a = fr.Lb + j * nrow + r0;
    const double* fa = F + (j - j0) * ldf;
    if (j + 1 < j1) {
      double* b = a + nrow;
      const double* fb = fa + ldf;
      updateColumnPair(a, b, n, StridedColumns{base, nrow}, fa, fb, j);
      const double pj = fr.D[j];
      for (int i = 0; i < n; ++i) a[i] /= pj;
      const double fj = fb[j];
      for (int i = 0; i < n; ++i) b[i] -= a[i] * fj;
      const double pj1 = fr.D[j + 1];
      for (int i = 0; i < n; ++i) b[i] /= pj1;
    } else {
      updateColumn(a, n, StridedColumns{base, nrow}, fa, j);
      const double pj = fr.D[j];
      for (int i = 0; i < n; ++i) a[i] /= pj;
    }
  }
}

// Columns c and c + 1 of the update part take the updates of all own
// columns (the diagonal entry of the first on its own).
KORVA_WIDE_KERNEL void updatePart(const Front& fr, int c, Work& w) {
  const std::size_t nrow = static_cast<std::size_t>(fr.nrow), m = static_cast<std::size_t>(fr.m);
  const int ncol = fr.ncol;
  double* a = fr.U + updateAt(m, c);
  for (int q = 0; q < ncol; ++q) {
    const double* col = fr.Lb + q * nrow + ncol;
    w.src[q] = col + c;
    w.f[q] = fr.D[q] * col[c];
  }
  if (static_cast<std::size_t>(c) + 1 == m) {
    updateColumn(a, 1, ColumnPointers{w.src.data()}, w.f.data(), ncol);
    return;
  }
  for (int q = 0; q < ncol; ++q) w.g[q] = fr.D[q] * w.src[q][1];
  updateColumn(a, 1, ColumnPointers{w.src.data()}, w.f.data(), ncol);
  for (int q = 0; q < ncol; ++q) ++w.src[q];
  updateColumnPair(a + 1, a + (m - c), fr.m - c - 1, ColumnPointers{w.src.data()}, w.f.data(),
                   w.g.data(), ncol);
}

// Adds the children's updates into front s (its block and U), in the order
// of the children, where they fall in the front's rows d0 .. d1 - 1 (the
// columns of the block and of U they name).
void addChildren(const Plan& p, const Factor& fa, int s, const Front& fr, Work& w, int d0, int d1) {
  const FrontTable& f = p.fronts;
  const int* rows = f.rows.data() + f.rowPtr[s];
  const std::size_t m = static_cast<std::size_t>(fr.m), nrow = static_cast<std::size_t>(fr.nrow);
  for (int i = 0; i < fr.nrow; ++i) w.pos[rows[i]] = i;
  for (int k = f.kidPtr[s]; k < f.kidPtr[s + 1]; ++k) {
    const int ch = f.kids[k];
    const double* Uc = fa.stack.data() + p.stack.updAt[ch];
    const int cncol = f.first[ch + 1] - f.first[ch];
    const int* crows = f.rows.data() + f.rowPtr[ch] + cncol;
    const int mc = static_cast<int>(f.rowPtr[ch + 1] - f.rowPtr[ch]) - cncol;
    for (int q = 0; q < mc; ++q) w.rel[q] = w.pos[crows[q]];
    // Column cb of the child's update (from its diagonal, row cb, on) into
    // column rel[cb] of the block ...
    int cb = 0;
    const double* uc = Uc;  // from row 0 of column cb
    for (; cb < mc && w.rel[cb] < fr.ncol; uc += mc - ++cb) {
      const int rb = w.rel[cb];
      if (rb < d0 || rb >= d1) continue;
      double* dst = fr.Lb + rb * nrow;
      for (int ca = cb; ca < mc; ++ca) dst[w.rel[ca]] += uc[ca];
    }
    // ... or of U, its rows then counted from U's first (U keeps column rb
    // from row rb on).
    for (int q = cb; q < mc; ++q) w.rel[q] -= fr.ncol;
    for (; cb < mc; uc += mc - ++cb) {
      const int rb = w.rel[cb];
      if (rb + fr.ncol < d0 || rb + fr.ncol >= d1) continue;
      double* dst = fr.U + updateAt(m, rb) - rb;
      for (int ca = cb; ca < mc; ++ca) dst[w.rel[ca]] += uc[ca];
    }
  }
}

// Sets the factor from `from` to `to` to the element entries of list k,
// each entry the sum of the elements' values in the order of the elements.
void addElements(const Plan& p, Factor& fa, int k, std::size_t from, std::size_t to,
                 const double* estif) {
  const EntryPlaces& ep = p.entries;
  double* L = fa.L.data();
  std::fill(L + from, L + to, 0.0);
  const std::uint32_t* src = ep.entSrc.data();
  const std::uint32_t* dst = ep.entDst.data();
  for (std::size_t i = ep.entPtr[k]; i < ep.entPtr[k + 1]; ++i) L[dst[i]] += estif[src[i]];
}

// The entries of top front k (list ntask + k) in its columns a .. b - 1.
void addTopElements(const Plan& p, Factor& fa, int k, int a, int b, const double* estif) {
  const FrontTable& f = p.fronts;
  const EntryPlaces& ep = p.entries;
  const int s = p.tasks.top[k];
  const std::size_t nrow = f.rowPtr[s + 1] - f.rowPtr[s];
  const std::size_t from = f.lOff[s] + a * nrow, to = f.lOff[s] + b * nrow;
  double* L = fa.L.data();
  std::fill(L + from, L + to, 0.0);
  const std::uint32_t* dst = ep.entDst.data();
  const std::uint32_t* i0 = dst + ep.entPtr[p.tasks.ntask + k];
  const std::uint32_t* i1 = dst + ep.entPtr[p.tasks.ntask + k + 1];
  const auto below = [](std::uint32_t d, std::size_t v) { return d < v; };
  const std::uint32_t* lo = std::lower_bound(i0, i1, from, below);
  const std::uint32_t* hi = std::lower_bound(lo, i1, to, below);
  const std::uint32_t* src = ep.entSrc.data();
  for (std::size_t i = lo - dst; i < static_cast<std::size_t>(hi - dst); ++i)
    L[dst[i]] += estif[src[i]];
}

// Factorises front s whole on one thread, its element entries added: its
// update (where fr.U is) cleared, its children's updates added, its own
// columns, its update. False at a pivot that is zero or not finite.
bool factorWhole(const Plan& p, Factor& fa, int s, const Front& fr, Work& w) {
  std::fill(fr.U, fr.U + updateAt(fr.m, fr.m), 0.0);
  addChildren(p, fa, s, fr, w, 0, fr.nrow);
  if (!leftColumns(fr, 0, fr.ncol, fr.nrow, w)) return false;
  for (int c = 0; c < fr.m; c += 2) updatePart(fr, c, w);
  return true;
}

// Factorises the fronts of task t on one thread, each building its update
// where it waits on the task's stacks (StackLayout); false at a pivot that
// is zero or not finite.
bool factorTask(const Plan& p, Factor& fa, int t, const double* estif, Work& w) {
  const FrontTable& f = p.fronts;
  const TaskList& tl = p.tasks;
  addElements(p, fa, t, f.lOff[tl.taskFirst[t]], f.lOff[tl.taskRoot[t] + 1], estif);
  for (int s = tl.taskFirst[t]; s <= tl.taskRoot[t]; ++s)
    if (!factorWhole(p, fa, s, frontOf(p, fa, s, fa.stack.data() + p.stack.updAt[s]), w))
      return false;
  return true;
}

// Runs task t on thread storage w. After a failed pivot it only counts
// itself done; a task that throws fails the factorisation the same way, so
// that no later step waits for it for ever.
void runTask(const Plan& p, Factor& fa, int t, const double* estif, Work& w) {
  try {
    if (!gFailed.load(std::memory_order_relaxed) && !factorTask(p, fa, t, estif, w)) gFailed = true;
  } catch (...) {
    gFailed = true;
  }
  raiseCount(fa.taskDone[t]);
}

// Waits until step st of a top front may start: its first step until the
// fronts below it, and the top front before (the top fronts share the
// storage of a front), are done; the others until `needs` of the front's
// steps are.
void waitForStep(const Plan& p, const Factor& fa, const Step& st) {
  if (st.kind != StepKind::Children) {
    awaitCount(fa.topDone[st.k], st.needs);
    return;
  }
  const FrontTable& f = p.fronts;
  const int s = p.tasks.top[st.k];
  if (st.k > 0) awaitCount(fa.topDone[st.k - 1], p.steps.topSteps[st.k - 1]);
  for (int k = f.kidPtr[s]; k < f.kidPtr[s + 1]; ++k) {
    const int ch = f.kids[k];
    if (p.tasks.taskOf[ch] >= 0) awaitCount(fa.taskDone[p.tasks.taskOf[ch]], 1);
  }
}

// The work of step st of a top front; false at a pivot that is zero or not
// finite.
bool topStep(const Plan& p, Factor& fa, const Step& st, const double* estif, Work& w) {
  const int s = p.tasks.top[st.k];
  const Front fr = frontOf(p, fa, s, fa.U.data());
  const std::size_t nrow = static_cast<std::size_t>(fr.nrow), ldf = p.fronts.widest;
  const std::size_t m = static_cast<std::size_t>(fr.m);
  switch (st.kind) {
    case StepKind::Gather: {
      // Its columns of the block: the element entries; its columns of U
      // cleared; then the children's updates.
      addTopElements(p, fa, st.k, std::min(st.a, fr.ncol), std::min(st.b, fr.ncol), estif);
      const std::size_t c0 = std::max(st.a - fr.ncol, 0), c1 = std::max(st.b - fr.ncol, 0);
      std::fill(fr.U + updateAt(m, c0), fr.U + updateAt(m, c1), 0.0);
      addChildren(p, fa, s, fr, w, st.a, st.b);
      return true;
    }
    case StepKind::Block:
      if (!leftColumns(fr, st.a, st.b, st.b, w)) return false;
      for (int j = st.a; j < st.b; ++j) {
        double* Fj = fa.F.data() + (j - st.a) * ldf;
        for (int q = 0; q < j; ++q) Fj[q] = fr.D[q] * fr.Lb[q * nrow + j];
      }
      return true;
    case StepKind::Below:
      rowsBelow(fr, fa.F.data(), ldf, st.a, st.b, st.r0, st.r1);
      return true;
    case StepKind::Update:
      for (int c = st.a; c < st.b; c += 2) updatePart(fr, c, w);
      return true;
    case StepKind::Store: {
      const std::size_t from = updateAt(m, st.a), to = updateAt(m, st.b);
      std::copy(fr.U + from, fr.U + to, fa.stack.data() + p.stack.updAt[s] + from);
      return true;
    }
    case StepKind::Children:
    case StepKind::Task:
      return true;
  }
  return true;
}

// Runs one step of the factorisation on thread storage w. After a failed
// pivot the later steps only count themselves done; a step that throws
// fails the factorisation the same way, so that no later step waits for it
// for ever.
void runStep(const Plan& p, Factor& fa, const Step& st, const double* estif, Work& w) {
  if (st.kind == StepKind::Task) {
    runTask(p, fa, st.k, estif, w);
    return;
  }
  waitForStep(p, fa, st);
  if (!gFailed.load(std::memory_order_acquire)) {
    try {
      if (!topStep(p, fa, st, estif, w)) gFailed = true;
    } catch (...) {
      gFailed = true;
    }
  }
  raiseCount(fa.topDone[st.k]);
}

// Work storage for the threads of the loops to come, taken once a plan and
// again only when their count grows (the restraint tables of a call are
// still made afresh at every solve: small beside its factorisation).
void readyWork(const Plan& p, Factor& fa) {
  const int nthr = WORKTHREADS(std::numeric_limits<int>::max());
  if (static_cast<int>(fa.ws.size()) >= nthr) return;
  fa.ws.resize(nthr);
  for (Work& w : fa.ws) {
    if (w.pos.size() > 0) continue;
    w.f.take(p.fronts.widest);
    w.g.take(p.fronts.widest);
    w.src.take(p.fronts.widest);
    w.pos.take(p.cols.ncols);
    w.rel.take(p.cols.ncols);
  }
}

}  // namespace

void takeFactor(const Plan& p, Factor& fa) {
  fa.L.take(p.fronts.lOff.back());
  fa.D.assign(p.cols.ncols, 0.0);
  fa.scale.assign(p.cols.ncols, 0.0);
  fa.stack.take(p.stack.size);
  fa.U.assign(p.stack.topUpdate, 0.0);
  fa.F.assign(static_cast<std::size_t>(kBlock) * p.fronts.widest, 0.0);
  fa.taskDone = std::vector<std::atomic<int>>(p.tasks.ntask);
  fa.topDone = std::vector<std::atomic<int>>(p.tasks.top.size());
}

bool factorise(const Plan& p, Factor& fa, const Tab3<double>& ESTIF) {
  readyWork(p, fa);
  for (std::atomic<int>& d : fa.taskDone) d.store(0, std::memory_order_relaxed);
  for (std::atomic<int>& d : fa.topDone) d.store(0, std::memory_order_relaxed);
  gFailed = false;
  const std::vector<Step>& steps = p.steps.steps;
  fa.team = onTeam(p);
  if (!fa.team) {
    // On one thread the steps of a top front are one: its columns the way
    // a task's fronts take theirs.
    Work& w = fa.ws[0];
    for (int t = 0; t < p.tasks.ntask; ++t)
      if (!factorTask(p, fa, t, ESTIF.data(), w)) return false;
    for (std::size_t k = 0; k < p.tasks.top.size(); ++k) {
      const int s = p.tasks.top[k];
      const Front fr = frontOf(p, fa, s, fa.U.data());
      addTopElements(p, fa, static_cast<int>(k), 0, fr.ncol, ESTIF.data());
      if (!factorWhole(p, fa, s, fr, w)) return false;
      std::copy(fr.U, fr.U + updateAt(fr.m, fr.m), fa.stack.data() + p.stack.updAt[s]);
    }
    return true;
  }
  void (*const hook)(int, int) = gStepHook.load();
  WORKLOOP(static_cast<int>(steps.size()), [&](int I, int T) {
    if (hook != nullptr) hook(I, T);
    runStep(p, fa, steps[I - 1], ESTIF.data(), fa.ws[T]);
  });
  return !gFailed;
}

void setStepHook(void (*hook)(int I, int T)) { gStepHook.store(hook); }

}  // namespace korva::sparse
