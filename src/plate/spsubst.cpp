#include "plate/spsubst.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "io/pileloop.h"
#include "threads/wait.h"

namespace korva::sparse {

namespace {

// Called before and after every item of a substitution on the threads
// (tests).
std::atomic<void (*)(int, int, int, bool)> gSubstituteHook{nullptr};

// Front s as the substitutions see it: its own columns first .. first +
// ncol - 1, its nrow rows (global row numbers) and its block of the factor.
struct FrontColumns {
  int first, ncol, nrow;
  const int* rows;
  const double* Lb;
  // Column j of the block, from its first row.
  const double* col(int j) const { return Lb + static_cast<std::size_t>(j) * nrow; }
};

FrontColumns columnsOf(const Plan& p, const Factor& fa, int s) {
  const FrontTable& f = p.fronts;
  const int first = f.first[s];
  return {first, f.first[s + 1] - first, static_cast<int>(f.rowPtr[s + 1] - f.rowPtr[s]),
          f.rows.data() + f.rowPtr[s], fa.L.data() + f.lOff[s]};
}

// The substitutions ask for the column kAhead on from memory while they
// work on one: a column's part is a few cache lines, too short for the
// processor to see the stream, and the next column lies a column's length
// away. (The loops that ask are written out where they ask: a function
// that only asks counts as one without effect and its calls are dropped.)
constexpr int kAhead = 2;
constexpr int kLineValues = 8;  // doubles in a cache line

// Forward substitution of front s at its rows from .. to - 1: each column,
// in order, taken off the rows below its diagonal.
void forwardFront(const Plan& p, const Factor& fa, Substitution& su, int s, int from, int to) {
  double* y = su.y.data();
  const FrontColumns fc = columnsOf(p, fa, s);
  for (int j = 0; j < fc.ncol; ++j) {
    const double* col = fc.col(j);
    const double yj = y[fc.first + j];
    const int i0 = std::max(j + 1, from);
    if (j + kAhead < fc.ncol)
      for (int i = i0; i < to; i += kLineValues) __builtin_prefetch(fc.col(j + kAhead) + i);
    for (int i = i0; i < to; ++i) y[fc.rows[i]] -= col[i] * yj;
  }
}

// Back substitution of front s, each of its columns divided by its pivot
// first.
void backFront(const Plan& p, const Factor& fa, Substitution& su, int s) {
  double* y = su.y.data();
  const FrontColumns fc = columnsOf(p, fa, s);
  const double* D = fa.D.data() + fc.first;
  for (int j = fc.ncol - 1; j >= 0; --j) {
    const double* col = fc.col(j);
    if (j >= kAhead)
      for (int i = j - kAhead + 1; i < fc.nrow; i += kLineValues)
        __builtin_prefetch(fc.col(j - kAhead) + i);
    double v = y[fc.first + j] / D[j];
    for (int i = j + 1; i < fc.nrow; ++i) v -= col[i] * y[fc.rows[i]];
    y[fc.first + j] = v;
  }
}

// The rows of a front from FROM on that fall in the columns lo .. hi - 1:
// rows i0 .. i1 - 1 (its rows ascend).
struct RowSpan {
  int i0, i1;
};
RowSpan rowsIn(const FrontColumns& fc, int from, int lo, int hi) {
  const int* end = fc.rows + fc.nrow;
  const int* a = std::lower_bound(fc.rows + from, end, lo);
  const int* b = std::lower_bound(a, end, hi);
  return {static_cast<int>(a - fc.rows), static_cast<int>(b - fc.rows)};
}

// The fronts of the forward substitution outside the tasks, segment by
// segment: segment g holds the rows of top front g - 1 below its own
// columns, then the rows outside their task of the tasks' fronts up to top
// front g (up to the last front for the last segment). The rows of top
// front g within its own columns follow it. Fronts from .. to - 1 are the
// tasks' fronts of segment g.
struct Segment {
  int below, from, to;  // below: top front g - 1, or -1
};
Segment segmentOf(const Plan& p, int g) {
  const std::vector<int>& top = p.tasks.top;
  const int ntop = static_cast<int>(top.size());
  return {g > 0 ? top[g - 1] : -1, g > 0 ? top[g - 1] + 1 : 0, g < ntop ? top[g] : p.fronts.nsup};
}

// The forward substitution of segment g at the rows of its fronts that fall
// in the columns lo .. hi - 1 (a thread's share), once their tasks are done.
void forwardSegment(const Plan& p, const Factor& fa, Substitution& su, int g, int lo, int hi) {
  const TaskList& t = p.tasks;
  const Segment sg = segmentOf(p, g);
  if (sg.below >= 0) {
    const FrontColumns fc = columnsOf(p, fa, sg.below);
    const RowSpan rs = rowsIn(fc, fc.ncol, lo, hi);
    forwardFront(p, fa, su, sg.below, rs.i0, rs.i1);
  }
  for (int s = sg.from; s < sg.to; ++s) {
    const FrontColumns fc = columnsOf(p, fa, s);
    const RowSpan rs = rowsIn(fc, t.rowSplit[s], lo, hi);
    if (rs.i0 == rs.i1) continue;
    awaitCount(su.taskSolved[t.taskOf[s]], 1);
    forwardFront(p, fa, su, s, rs.i0, rs.i1);
  }
}

// A segment of the forward substitution of fewer multiply-adds than this
// goes whole to one thread (some 30 microseconds on one): the waits of
// the threads for it would take about what sharing it out saves (a plate
// of 12 x 10 elements, some 5E3 a segment, is substituted faster with its
// segments whole, one of 25 x 25, 4E4, faster with them shared out).
constexpr double kShareFrom = 3.0E4;

// The columns the rows of every segment fall in, and the multiply-adds
// into them: a row of a front outside its task, or of a top front below its
// own columns, takes all the front's columns.
void countSegments(const Plan& p, Substitution& su) {
  const TaskList& t = p.tasks;
  const FrontTable& f = p.fronts;
  const int nseg = static_cast<int>(t.top.size()) + 1;
  std::vector<double> acc(p.cols.ncols, 0.0);
  std::vector<int> cols;
  su.segPtr.assign(1, 0);
  su.segCol.clear();
  su.segWork.clear();
  su.segTotal.assign(nseg, 0.0);
  const auto add = [&](int s, int from) {
    const int ncol = f.first[s + 1] - f.first[s];
    for (std::size_t i = f.rowPtr[s] + from; i < f.rowPtr[s + 1]; ++i) {
      const int c = f.rows[i];
      if (acc[c] == 0.0) cols.push_back(c);
      acc[c] += ncol;
    }
  };
  for (int g = 0; g < nseg; ++g) {
    const Segment sg = segmentOf(p, g);
    cols.clear();
    if (sg.below >= 0) add(sg.below, f.first[sg.below + 1] - f.first[sg.below]);
    for (int s = sg.from; s < sg.to; ++s) add(s, t.rowSplit[s]);
    std::sort(cols.begin(), cols.end());
    double sum = 0.0;
    for (const int c : cols) {
      su.segCol.push_back(c);
      su.segWork.push_back(sum);
      sum += acc[c];
      acc[c] = 0.0;
    }
    su.segTotal[g] = sum;
    su.segPtr.push_back(static_cast<int>(su.segCol.size()));
  }
}

}  // namespace

int shareStart(const Plan& p, const Substitution& su, int g, int r, int shares) {
  if (r == shares) return p.cols.ncols;
  if (r == 0 || su.segTotal[g] < kShareFrom) return 0;
  const double* w = su.segWork.data();
  const double* end = w + su.segPtr[g + 1];
  const double* at = std::lower_bound(w + su.segPtr[g], end, su.segTotal[g] * r / shares);
  return at == end ? p.cols.ncols : su.segCol[at - w];
}

void takeSubstitution(const Plan& p, Substitution& su) {
  su.y.assign(p.cols.ncols, 0.0);
  su.taskSolved = std::vector<std::atomic<int>>(p.tasks.ntask);
  su.topSolved = std::vector<std::atomic<int>>(p.tasks.top.size());
  countSegments(p, su);
}

void setSubstituteHook(void (*hook)(int PASS, int I, int T, bool DONE)) {
  gSubstituteHook.store(hook);
}

// The passes and their waits are those of the header. The division by the
// pivots is the first operation of every column's back substitution.
void substitute(const Plan& p, const Factor& fa, Substitution& su) {
  const TaskList& t = p.tasks;
  const int ntask = t.ntask, ntop = static_cast<int>(t.top.size());
  const int shares = fa.team ? WORKTHREADS(std::numeric_limits<int>::max()) : 1;
  for (std::atomic<int>& d : su.taskSolved) d.store(0, std::memory_order_relaxed);
  for (std::atomic<int>& d : su.topSolved) d.store(0, std::memory_order_relaxed);
  void (*const hook)(int, int, int, bool) = gSubstituteHook.load();
  // The items of pass `which` on the team, or one after another: an item
  // waits only for items before it.
  const auto pass = [&](int which, int n, WorkBody body) {
    if (fa.team)
      WORKLOOP(n, [&](int I, int T) {
        if (hook != nullptr) hook(which, I, T, false);
        body(I, T);
        if (hook != nullptr) hook(which, I, T, true);
      });
    else
      for (int I = 1; I <= n; ++I) body(I, 0);
  };
  // The tasks; then per segment g its shares, each raising topSolved[g]
  // (one without rows at once), the last of them then taking the rows of
  // top front g within its own columns once the others are done.
  pass(1, ntask + (ntop + 1) * shares, [&](int I, int) {
    if (I <= ntask) {
      const int k = t.taskOrder[I - 1];
      for (int s = t.taskFirst[k]; s <= t.taskRoot[k]; ++s)
        forwardFront(p, fa, su, s, 0, t.rowSplit[s]);
      raiseCount(su.taskSolved[k]);
      return;
    }
    const int g = (I - ntask - 1) / shares, r = (I - ntask - 1) % shares;
    const int lo = shareStart(p, su, g, r, shares), hi = shareStart(p, su, g, r + 1, shares);
    const bool last = r == shares - 1;
    if (g > 0 && (lo < hi || last)) awaitCount(su.topSolved[g - 1], shares);
    if (lo < hi) forwardSegment(p, fa, su, g, lo, hi);
    if (g == ntop) return;
    if (last) {
      awaitCount(su.topSolved[g], shares - 1);
      const int s = t.top[g];
      forwardFront(p, fa, su, s, 0, p.fronts.first[s + 1] - p.fronts.first[s]);
    }
    raiseCount(su.topSolved[g]);
  });
  for (std::atomic<int>& d : su.topSolved) d.store(0, std::memory_order_relaxed);
  // Waits for the top front that is the parent of front s, if any.
  const auto awaitParent = [&](int s) {
    const int up = p.fronts.parent[s];
    if (up < 0) return;
    awaitCount(su.topSolved[std::lower_bound(t.top.begin(), t.top.end(), up) - t.top.begin()], 1);
  };
  pass(2, ntop + ntask, [&](int I, int) {
    if (I <= ntop) {
      const int k = ntop - I;
      awaitParent(t.top[k]);
      backFront(p, fa, su, t.top[k]);
      raiseCount(su.topSolved[k]);
      return;
    }
    const int k = t.taskOrder[I - ntop - 1];
    awaitParent(t.taskRoot[k]);
    for (int s = t.taskRoot[k]; s >= t.taskFirst[k]; --s) backFront(p, fa, su, s);
  });
}

}  // namespace korva::sparse
