#include "plate/spplan.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "io/pileloop.h"
#include "plate/pldata.h"

namespace korva::sparse {

namespace {

// The rows of every front and the place of its block in the factor.
void frontRows(FrontTable& f, const std::vector<std::vector<int>>& rows, const Columns& cols) {
  const std::vector<int>& nodeCol = cols.nodeCol;
  f.first.resize(f.nsup + 1);
  f.rowPtr.assign(1, 0);
  f.lOff.assign(1, 0);
  for (int s = 0; s < f.nsup; ++s) {
    const int n0 = f.start[s], n1 = f.start[s + 1] - 1;
    f.first[s] = nodeCol[n0];
    const int ncol = nodeCol[n1 + 1] - nodeCol[n0];
    for (int col = nodeCol[n0]; col < nodeCol[n1 + 1]; ++col) f.rows.push_back(col);
    for (int i : rows[n0])
      if (i > n1)
        for (int col = nodeCol[i]; col < nodeCol[i + 1]; ++col) f.rows.push_back(col);
    f.rowPtr.push_back(f.rows.size());
    const std::size_t nrow = f.rowPtr[s + 1] - f.rowPtr[s];
    f.lOff.push_back(f.lOff.back() + nrow * ncol);
    f.widest = std::max(f.widest, ncol);
  }
  f.first[f.nsup] = cols.ncols;
}

// The tree of the fronts: the parent of a front holds the parent of its
// last node.
void frontTree(FrontTable& f, const std::vector<int>& parent) {
  f.parent.assign(f.nsup, -1);
  f.kidPtr.assign(f.nsup + 1, 0);
  for (int s = 0; s < f.nsup; ++s) {
    const int up = parent[f.start[s + 1] - 1];
    if (up >= 0) {
      f.parent[s] = f.ofNode[up];
      ++f.kidPtr[f.parent[s] + 1];
    }
  }
  for (int s = 0; s < f.nsup; ++s) f.kidPtr[s + 1] += f.kidPtr[s];
  f.kids.resize(f.kidPtr[f.nsup]);
  std::vector<int> fill(f.kidPtr.begin(), f.kidPtr.end() - 1);
  for (int s = 0; s < f.nsup; ++s)
    if (f.parent[s] >= 0) f.kids[fill[f.parent[s]]++] = s;
}

// The roots of the tasks, ascending, with the fronts taken apart marked in
// onTop: the largest subtree (the first of those that tie) is taken apart,
// its children taking its place, while it holds more than its share.
std::vector<int> taskRoots(const FrontTable& f, const TreeWork& w, std::vector<char>& onTop) {
  std::vector<int> roots;
  for (int s = 0; s < f.nsup; ++s)
    if (f.parent[s] < 0) roots.push_back(s);
  onTop.assign(f.nsup, 0);
  const double most = w.total / kTaskShare;
  for (;;) {
    std::size_t big = 0;
    for (std::size_t k = 1; k < roots.size(); ++k)
      if (w.sub[roots[k]] > w.sub[roots[big]]) big = k;
    if (roots.empty() || w.sub[roots[big]] <= most) break;
    const int s = roots[big];
    onTop[s] = 1;
    roots.erase(roots.begin() + static_cast<std::ptrdiff_t>(big));
    roots.insert(roots.end(), f.kids.begin() + f.kidPtr[s], f.kids.begin() + f.kidPtr[s + 1]);
  }
  std::sort(roots.begin(), roots.end());
  return roots;
}

// The stacks of the fronts FRONTS, in that order, from place AT on: NSTACK
// of them (1, or 2 by the parity of the fronts' depths DEPTH in the tree)
// one after the other, where each front's update waits (updAt) and the
// largest update of a top front; returns the places they take.
std::size_t stackOf(const FrontTable& f, const TaskList& t, const std::vector<int>& fronts,
                    const std::vector<int>& depth, int nstack, std::size_t at, StackLayout& st) {
  std::vector<std::size_t> sizes[2];
  std::size_t now[2] = {0, 0}, peak[2] = {0, 0};
  for (int s : fronts) {
    for (int k = f.kidPtr[s]; k < f.kidPtr[s + 1]; ++k) {
      const int ch = f.kids[k];
      if (t.taskOf[ch] != t.taskOf[s]) continue;
      const int q = depth[ch] % nstack;
      now[q] -= sizes[q].back();
      sizes[q].pop_back();
    }
    const int q = depth[s] % nstack;
    st.updAt[s] = now[q];
    const std::size_t nrow = f.rowPtr[s + 1] - f.rowPtr[s];
    const std::size_t m = nrow - (f.first[s + 1] - f.first[s]), size = updateAt(m, m);
    if (t.taskOf[s] < 0) st.topUpdate = std::max(st.topUpdate, size);
    sizes[q].push_back(size);
    now[q] += size;
    peak[q] = std::max(peak[q], now[q]);
  }
  for (int s : fronts) st.updAt[s] += at + (depth[s] % nstack == 1 ? peak[0] : 0);
  return peak[0] + peak[1];
}

// The steps of top front k (front s) onto STEPS; returns their count.
int topFrontSteps(const FrontTable& f, int s, int k, std::vector<Step>& steps) {
  const int ncol = f.first[s + 1] - f.first[s];
  const int nrow = static_cast<int>(f.rowPtr[s + 1] - f.rowPtr[s]), m = nrow - ncol;
  int n = 0;
  steps.push_back({StepKind::Children, k, 0, 0, 0, 0, 0});
  ++n;
  for (int d0 = 0; d0 < nrow; d0 += kGatherRows, ++n)
    steps.push_back({StepKind::Gather, k, d0, std::min(nrow, d0 + kGatherRows), 0, 0, 1});
  for (int j0 = 0; j0 < ncol; j0 += kBlock) {
    const int j1 = std::min(ncol, j0 + kBlock);
    steps.push_back({StepKind::Block, k, j0, j1, 0, 0, n});
    const int need = ++n;
    for (int r0 = j1; r0 < nrow; r0 += kRowChunk, ++n)
      steps.push_back({StepKind::Below, k, j0, j1, r0, std::min(nrow, r0 + kRowChunk), need});
  }
  const int need = n;
  for (int c0 = 0; c0 < m; c0 += kUpdateColumns, ++n)
    steps.push_back({StepKind::Update, k, c0, std::min(m, c0 + kUpdateColumns), 0, 0, need});
  const int stored = n;
  for (int c0 = 0; c0 < m; c0 += kGatherRows, ++n)
    steps.push_back({StepKind::Store, k, c0, std::min(m, c0 + kGatherRows), 0, 0, stored});
  return n;
}

// An element entry between free variables: its place in the element
// matrices and in the factor, in front s.
struct EntryPlace {
  std::size_t src, dst;
  int s;
};

// The entries of the elements, one element at a time. The entries of two
// nodes lie in the front of the earlier one, in a block of rows that starts
// where the later one's columns start: found once per pair of nodes.
struct ElementEntries {
  const Plan& p;
  const NodeGraph& g;
  const EliminationOrder& o;
  const Tab2<int>& LNODS;
  int label[MXPLNN + 1];                         // position of each node, -1 without free variables
  std::size_t blockRow[MXPLNN + 1][MXPLNN + 1];  // node a's first row in the front of node b

  // The entries of element e on and below the diagonal between free
  // variables into OUT; those that couple to a prescribed one onto
  // COUPLING when it is given.
  void of(int e, std::vector<EntryPlace>& out, std::vector<Coupling>* coupling) {
    const int nnode = p.nnode, ndofn = p.ndofn, nevab = nnode * ndofn;
    const FrontTable& f = p.fronts;
    const std::vector<int>& nodeCol = p.cols.nodeCol;
    for (int a = 1; a <= nnode; ++a) {
      const int v = g.vertexOf[LNODS(a, e)];
      label[a] = v < 0 ? -1 : o.inv[v];
    }
    for (int a = 1; a <= nnode; ++a)
      for (int b = 1; b <= nnode; ++b) {
        if (label[a] < 0 || label[b] < 0 || label[a] < label[b]) continue;
        const int s = f.ofNode[label[b]];
        const int* r0 = f.rows.data() + f.rowPtr[s];
        const int* r1 = f.rows.data() + f.rowPtr[s + 1];
        blockRow[a][b] = std::lower_bound(r0, r1, nodeCol[label[a]]) - r0;
      }
    out.clear();
    for (int k = 1; k <= nevab; ++k) {
      const int a = (k - 1) / ndofn + 1;
      const int vk = (LNODS(a, e) - 1) * ndofn + (k - 1) % ndofn + 1;
      for (int l = 1; l <= k; ++l) {
        const int b = (l - 1) / ndofn + 1;
        const int vl = (LNODS(b, e) - 1) * ndofn + (l - 1) % ndofn + 1;
        const std::size_t src = static_cast<std::size_t>(e - 1) * nevab * nevab +
                                static_cast<std::size_t>(k - 1) * nevab + (l - 1);
        if (p.held[vk - 1] || p.held[vl - 1]) {
          if (coupling) coupling->push_back({src, vl, vk});
          continue;
        }
        int ck = p.cols.varCol[vk - 1], cl = p.cols.varCol[vl - 1], na = a, nb = b;
        if (ck < cl) {
          std::swap(ck, cl);
          std::swap(na, nb);
        }
        // Row ck, column cl, in the front of node nb.
        const int s = f.ofNode[label[nb]];
        const std::size_t nrow = f.rowPtr[s + 1] - f.rowPtr[s];
        const std::size_t rel = blockRow[na][nb] + (ck - nodeCol[label[na]]);
        out.push_back({src, f.lOff[s] + (cl - f.first[s]) * nrow + rel, s});
      }
    }
  }
};

// Elements whose entries one item of the plan's element loops finds.
constexpr int kEntryElements = 32;

// A top front's entries by its columns (each column's in the order of the
// elements), so that a step finds those of its columns together; the top
// fronts side by side.
void sortTopEntries(const Plan& p, EntryPlaces& ep) {
  const FrontTable& f = p.fronts;
  const TaskList& t = p.tasks;
  const int ntop = static_cast<int>(t.top.size());
  std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> sorted(WORKTHREADS(std::max(ntop, 1)));
  WORKLOOP(ntop, [&](int I, int T) {
    const std::size_t k = I - 1;
    const int s = t.top[k];
    const std::size_t from = ep.entPtr[t.ntask + k], to = ep.entPtr[t.ntask + k + 1];
    const std::size_t nrow = f.rowPtr[s + 1] - f.rowPtr[s];
    std::vector<std::pair<std::uint32_t, std::uint32_t>>& byColumn = sorted[T];
    byColumn.clear();
    for (std::size_t i = from; i < to; ++i) byColumn.push_back({ep.entDst[i], ep.entSrc[i]});
    std::stable_sort(byColumn.begin(), byColumn.end(), [&](const auto& x, const auto& y) {
      return (x.first - f.lOff[s]) / nrow < (y.first - f.lOff[s]) / nrow;
    });
    for (std::size_t i = from; i < to; ++i) {
      ep.entDst[i] = byColumn[i - from].first;
      ep.entSrc[i] = byColumn[i - from].second;
    }
  });
}

}  // namespace

Columns freeColumns(const NodeGraph& g, const EliminationOrder& o, const std::vector<char>& held,
                    int ndofn) {
  Columns c;
  c.varCol.assign(held.size(), -1);
  c.nodeCol.assign(g.n + 1, 0);
  for (int j = 0; j < g.n; ++j) {
    c.nodeCol[j] = c.ncols;
    const int n = g.node[o.perm[j]];
    for (int d = 1; d <= ndofn; ++d) {
      const int v = (n - 1) * ndofn + d;
      if (held[v - 1]) continue;
      c.varCol[v - 1] = c.ncols++;
      c.colVar.push_back(v);
    }
  }
  c.nodeCol[g.n] = c.ncols;
  return c;
}

std::vector<int> frontStarts(const std::vector<int>& parent,
                             const std::vector<std::vector<int>>& rows) {
  const int nv = static_cast<int>(parent.size());
  std::vector<int> nkids(nv, 0), start;
  for (int j = 0; j < nv; ++j)
    if (parent[j] >= 0) ++nkids[parent[j]];
  for (int j = 0; j < nv; ++j) {
    const bool joins =
        j > 0 && parent[j - 1] == j && nkids[j] == 1 && rows[j - 1].size() == rows[j].size() + 1;
    if (!joins) start.push_back(j);
  }
  start.push_back(nv);
  return start;
}

FrontTable frontTable(const EliminationOrder& o, const std::vector<std::vector<int>>& rows,
                      const Columns& cols) {
  FrontTable f;
  f.start = frontStarts(o.parent, rows);
  f.nsup = static_cast<int>(f.start.size()) - 1;
  f.ofNode.resize(o.parent.size());
  for (int s = 0; s < f.nsup; ++s)
    for (int j = f.start[s]; j < f.start[s + 1]; ++j) f.ofNode[j] = s;
  frontRows(f, rows, cols);
  frontTree(f, o.parent);
  return f;
}

double frontWork(double ncol, double nrow) {
  const double m = nrow - ncol;
  return ncol * (ncol - 1.0) / 2.0 * nrow - (ncol - 1.0) * ncol * (2.0 * ncol - 1.0) / 6.0 +
         m * (m + 1.0) / 2.0 * ncol;
}

TreeWork treeWork(const FrontTable& f) {
  TreeWork w;
  w.sub.assign(f.nsup, 0.0);
  w.subFirst.resize(f.nsup);
  for (int s = 0; s < f.nsup; ++s) {
    const double fw =
        frontWork(f.first[s + 1] - f.first[s], static_cast<double>(f.rowPtr[s + 1] - f.rowPtr[s]));
    w.total += fw;
    w.sub[s] += fw;
    w.subFirst[s] = f.kidPtr[s + 1] > f.kidPtr[s] ? w.subFirst[f.kids[f.kidPtr[s]]] : s;
    if (f.parent[s] >= 0) w.sub[f.parent[s]] += w.sub[s];
  }
  return w;
}

TaskList taskList(const FrontTable& f, const TreeWork& w) {
  TaskList t;
  std::vector<char> onTop;
  const std::vector<int> roots = taskRoots(f, w, onTop);
  t.ntask = static_cast<int>(roots.size());
  t.taskOf.assign(f.nsup, -1);
  for (int k = 0; k < t.ntask; ++k) {
    t.taskRoot.push_back(roots[k]);
    t.taskFirst.push_back(w.subFirst[roots[k]]);
    for (int s = w.subFirst[roots[k]]; s <= roots[k]; ++s) t.taskOf[s] = k;
  }
  for (int s = 0; s < f.nsup; ++s)
    if (onTop[s]) t.top.push_back(s);
  // A task's fronts' rows below the task's last column are those that the
  // forward substitution takes after the tasks.
  t.rowSplit.assign(f.nsup, 0);
  for (int k = 0; k < t.ntask; ++k) {
    const int end = f.first[t.taskRoot[k] + 1];
    for (int s = t.taskFirst[k]; s <= t.taskRoot[k]; ++s) {
      const int* r0 = f.rows.data() + f.rowPtr[s];
      const int* r1 = f.rows.data() + f.rowPtr[s + 1];
      t.rowSplit[s] = static_cast<int>(std::lower_bound(r0, r1, end) - r0);
    }
  }
  t.taskOrder.resize(t.ntask);
  for (int k = 0; k < t.ntask; ++k) t.taskOrder[k] = k;
  std::stable_sort(t.taskOrder.begin(), t.taskOrder.end(),
                   [&](int x, int y) { return w.sub[t.taskRoot[x]] > w.sub[t.taskRoot[y]]; });
  return t;
}

StackLayout stackLayout(const FrontTable& f, const TaskList& t) {
  StackLayout st;
  st.updAt.assign(f.nsup, 0);
  // A parent comes after its children.
  std::vector<int> depth(f.nsup, 0);
  for (int s = f.nsup - 1; s >= 0; --s)
    if (f.parent[s] >= 0) depth[s] = depth[f.parent[s]] + 1;
  std::vector<int> fronts;
  for (int k = 0; k < t.ntask; ++k) {
    fronts.clear();
    for (int s = t.taskFirst[k]; s <= t.taskRoot[k]; ++s) fronts.push_back(s);
    st.size += stackOf(f, t, fronts, depth, 2, st.size, st);
  }
  st.size += stackOf(f, t, t.top, depth, 1, st.size, st);
  return st;
}

StepList stepList(const FrontTable& f, const TaskList& t) {
  StepList sl;
  for (int k = 0; k < t.ntask; ++k)
    sl.steps.push_back({StepKind::Task, t.taskOrder[k], 0, 0, 0, 0, 0});
  for (std::size_t k = 0; k < t.top.size(); ++k)
    sl.topSteps.push_back(topFrontSteps(f, t.top[k], static_cast<int>(k), sl.steps));
  return sl;
}

EntryPlaces entryPlaces(const Plan& p, const NodeGraph& g, const EliminationOrder& o,
                        const Tab2<int>& LNODS) {
  // The entries are added by the step that factorises their front (a task,
  // or a top front): listed by those, each list in the element order,
  // counted in a first sweep over the elements and placed in a second. The
  // elements are taken in blocks of kEntryElements side by side: a block
  // counts its entries of every list, and places them after those of the
  // blocks before it, so that the lists are those of one sweep whatever the
  // threads.
  const TaskList& t = p.tasks;
  std::vector<int> part(t.taskOf);
  for (std::size_t k = 0; k < t.top.size(); ++k) part[t.top[k]] = t.ntask + static_cast<int>(k);
  const std::size_t nparts = t.ntask + t.top.size();
  const int nblocks = (p.nelem + kEntryElements - 1) / kEntryElements;
  EntryPlaces ep;
  std::vector<std::size_t> at(static_cast<std::size_t>(nblocks) * nparts, 0);
  std::vector<std::vector<Coupling>> coupling(nblocks);
  const int nthreads = WORKTHREADS(std::max(nblocks, 1));
  std::vector<std::vector<EntryPlace>> el(nthreads);
  std::vector<ElementEntries> entries(nthreads, ElementEntries{p, g, o, LNODS, {}, {}});
  const auto elements = [&](int I) {
    return std::pair<int, int>((I - 1) * kEntryElements + 1, std::min(I * kEntryElements, p.nelem));
  };
  WORKLOOP(nblocks, [&](int I, int T) {
    std::size_t* count = at.data() + static_cast<std::size_t>(I - 1) * nparts;
    const auto [e0, e1] = elements(I);
    for (int e = e0; e <= e1; ++e) {
      entries[T].of(e, el[T], &coupling[I - 1]);
      for (const EntryPlace& x : el[T]) ++count[part[x.s]];
    }
  });
  ep.entPtr.assign(nparts + 1, 0);
  for (std::size_t k = 0; k < nparts; ++k) {
    std::size_t first = ep.entPtr[k];
    for (int b = 0; b < nblocks; ++b) {
      const std::size_t n = at[b * nparts + k];
      at[b * nparts + k] = first;
      first += n;
    }
    ep.entPtr[k + 1] = first;
  }
  for (const std::vector<Coupling>& c : coupling)
    ep.coupling.insert(ep.coupling.end(), c.begin(), c.end());
  ep.entSrc.take(ep.entPtr[nparts]);
  ep.entDst.take(ep.entPtr[nparts]);
  WORKLOOP(nblocks, [&](int I, int T) {
    std::size_t* fill = at.data() + static_cast<std::size_t>(I - 1) * nparts;
    const auto [e0, e1] = elements(I);
    for (int e = e0; e <= e1; ++e) {
      entries[T].of(e, el[T], nullptr);
      for (const EntryPlace& x : el[T]) {
        const std::size_t i = fill[part[x.s]]++;
        ep.entSrc[i] = static_cast<std::uint32_t>(x.src);
        ep.entDst[i] = static_cast<std::uint32_t>(x.dst);
      }
    }
  });
  sortTopEntries(p, ep);
  return ep;
}

bool samePlan(const Plan& p, const Tab2<int>& LNODS, const std::vector<char>& held) {
  const PlateControl& c = PLCTL;
  if (!p.made || p.npoin != c.NPOIN || p.nelem != c.NELEM || p.nnode != c.NNODE ||
      p.ndofn != c.NDOFN || p.held != held)
    return false;
  return std::equal(p.lnods.begin(), p.lnods.end(), LNODS.data());
}

Plan makePlan(const Tab2<int>& LNODS, const Tab2<double>& COORD, const std::vector<char>& held,
              double MAXWORK) {
  const PlateControl& c = PLCTL;
  Plan p;
  p.npoin = c.NPOIN;
  p.nelem = c.NELEM;
  p.nnode = c.NNODE;
  p.ndofn = c.NDOFN;
  p.lnods.assign(LNODS.data(), LNODS.data() + static_cast<std::size_t>(c.NNODE) * c.NELEM);
  p.held = held;
  p.made = true;
  const NodeGraph g = nodeGraph(LNODS, COORD, held);
  if (!g.whole) return p;
  const EliminationOrder o = eliminationOrder(g);
  p.cols = freeColumns(g, o, held, c.NDOFN);
  p.fronts = frontTable(o, columnStructure(g, o), p.cols);
  const TreeWork w = treeWork(p.fronts);
  p.work = w.total;
  p.tasks = taskList(p.fronts, w);
  p.stack = stackLayout(p.fronts, p.tasks);
  p.steps = stepList(p.fronts, p.tasks);
  if (w.total > MAXWORK || p.fronts.lOff.back() >= kMostPlaces ||
      static_cast<std::size_t>(c.NELEM) * c.NEVAB * c.NEVAB >= kMostPlaces)
    return p;
  p.entries = entryPlaces(p, g, o, LNODS);
  p.usable = true;
  return p;
}

}  // namespace korva::sparse
