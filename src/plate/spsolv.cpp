#include "plate/spsolv.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "io/pileloop.h"
#include "model/reset.h"
#include "plate/colupdate.h"
#include "plate/frsolv.h"
#include "plate/pldata.h"

namespace korva {

namespace {

// Pieces of the plate of at most this many nodes are not cut further: their
// nodes are eliminated in one or a few small fronts.
constexpr int kLeafNodes = 16;
// A cut leaves at least this share of the piece's nodes on either side.
constexpr double kLeastShare = 0.25;
// A subtree of the fronts that holds more than this share of the
// factorisation's work is taken apart, its root factorised by all threads.
constexpr double kTaskShare = 48.0;
// Own columns of a top front are worked out kBlock at a time: their rows
// within the block by one thread, the rows below shared out.
constexpr int kBlock = 96;
// Rows of a top front handed to a thread at a time, below a block of its
// own columns; columns of its update part (an even number).
constexpr int kRowChunk = 64;
constexpr int kUpdateColumns = 8;
// Rows of a top front whose element entries and children's updates are
// added by one step, and columns of its update put on its stack by one.
constexpr int kGatherRows = 32;
// Places in the factor and in the element matrices are kept in 32 bits.
constexpr std::size_t kMostPlaces = std::numeric_limits<std::uint32_t>::max();

// An element entry that couples to a prescribed variable: its place in the
// element matrices and its two global variables (row of the entry first).
struct Coupling {
  std::size_t src;
  int r, c;
};

// Storage that is not cleared when it is taken. The factor, the stacks and
// the work storage of the threads are written before they are read, part by
// part by the thread that works on the part: the storage of a large plate is
// then first touched by all threads at once instead of cleared by one.
template <class T>
struct Store {
  std::unique_ptr<T[]> v;
  std::size_t n = 0;
  void take(std::size_t size) {
    v.reset(new T[size]);
    n = size;
  }
  T* data() { return v.get(); }
  const T* data() const { return v.get(); }
  std::size_t size() const { return n; }
  T& operator[](std::size_t i) { return v[i]; }
};

// A step of the factorisation: a whole task, or a part of a top front
// (index k in the top fronts): the wait for the fronts below it, the element
// entries and the children's updates of its rows a .. b - 1, a block of its
// own columns at the block's rows, rows below that block, columns of its
// update part, columns of its update put on its stack. A step of a top
// front starts once `needs` of the front's steps are done.
enum class StepKind { Task, Children, Gather, Block, Below, Update, Store };
struct Step {
  StepKind kind;
  int k;       // task, or top front
  int a, b;    // columns a .. b - 1 (Block, Update), or of the block (Below)
  int r0, r1;  // rows (Below)
  int needs;
};

// Work storage of one thread.
struct Work {
  Store<double> update, f, g;
  Store<const double*> src;
  Store<int> pos, rel;  // place of a column in the front, of a child's row
};

// The plan of a mesh: its order, its fronts and where every element entry
// goes, and the storage of its factorisation.
struct Plan {
  // What it was made for.
  int npoin = 0, nelem = 0, nnode = 0, ndofn = 0;
  std::vector<int> lnods;  // LNODS, element after element
  std::vector<char> held;  // per global variable (index v - 1): prescribed
  bool made = false;
  // Whether the mesh can be solved so: every node with free variables lies
  // in an element, and the factorisation takes no more than it may.
  bool usable = false;

  // Factor columns: the free variables in elimination order.
  int ncols = 0;
  std::vector<int> colVar;  // column -> global variable
  std::vector<int> varCol;  // global variable (index v - 1) -> column, -1 if prescribed
  // Fronts (supernodes) in a postorder of the elimination tree: front s
  // eliminates columns first[s] .. first[s + 1] - 1; its rows are those
  // columns and then the columns its elimination updates, ascending. Its
  // children (kids[kidPtr[s]] .. kids[kidPtr[s + 1] - 1], ascending) hand
  // it their updates, which it adds in that order.
  int nsup = 0;
  std::vector<int> first;
  std::vector<std::size_t> rowPtr;
  std::vector<int> rows;
  std::vector<int> kidPtr, kids;
  std::vector<std::size_t> lOff;  // its block (rows x own columns) in the factor
  int widest = 0;                 // most columns of one front
  // The threads' share: the tree is cut into subtrees (tasks), each
  // factorised whole by one thread, every front the same way whichever
  // thread takes it; the fronts above them (top fronts, the few large ones)
  // are factorised one after the other, each by all threads, its rows and
  // columns shared out. Task t holds the fronts taskFirst[t] .. taskRoot[t]
  // and keeps the updates of its fronts on a stack of its own; the top
  // fronts keep theirs on a stack after the tasks'.
  int ntask = 0;
  std::vector<int> taskFirst, taskRoot, taskOrder;  // taskOrder: largest first
  std::vector<int> taskOf;                          // per front: its task, -1 on top
  std::vector<int> top;                             // the top fronts, ascending
  std::vector<int> rowSplit;  // per front of a task: its rows within the task's columns
  // The steps of a factorisation, in the order they are handed to the
  // threads: the tasks, largest first, then the steps of every top front in
  // turn. A step waits only for steps before it, which are running or done,
  // so the threads never wait for one another in a circle.
  std::vector<Step> steps;
  std::vector<int> topSteps;                  // per top front (index in top): its steps
  std::size_t taskUpdate = 0, topUpdate = 0;  // largest update of a task front, of a top front
  // The element entries that couple free variables (on and below the
  // diagonal of the element matrices), where they are in ESTIF and where
  // they go in the factor: those of task t at entPtr[t] .. in the order of
  // the elements, those of top front k at entPtr[ntask + k] .. by its
  // columns, each column's in the order of the elements (those that couple
  // to a prescribed variable are in coupling).
  std::vector<std::size_t> entPtr;
  std::vector<std::uint32_t> entSrc, entDst;
  std::vector<Coupling> coupling;

  // Storage of a solve, kept for the next one.
  Store<double> L, stack;
  std::vector<double> D, y, b, react, U, F;
  std::vector<double> scale;       // per column: the scale its pivot is tested against
  std::vector<double> varScale;    // per global variable (index v - 1): its scale (pivotScales)
  std::vector<std::size_t> updAt;  // per front: where its update waits on its stack
  std::vector<Work> ws;            // per thread
  // Progress of a factorisation: per task, done; per top front, steps done.
  std::vector<std::atomic<int>> taskDone, topDone;
};

// Whether a pivot of the factorisation under way failed.
std::atomic<bool> gFailed{false};

Plan& plan() {
  static Plan p;
  return p;
}

void releasePlan() { plan() = Plan(); }
const ResetHook hook(&releasePlan);

// ---- Order. -------------------------------------------------------------------

// The graph of the nodes that carry free variables: two nodes are joined
// when an element holds both.
struct Graph {
  int n = 0;
  std::vector<int> node;  // graph vertex -> node number
  std::vector<int> xadj, adj;
  std::vector<double> x, y;
};

// Nested dissection: the piece is cut along the line of nodes that
// separates it with the fewest nodes (among cuts at a coordinate of its
// nodes, along x or y, that leave at least a quarter on either side); the
// two sides are ordered first, each the same way, then the line.
struct Dissection {
  const Graph& g;
  std::vector<int> order;
  std::vector<int> mark;
  std::vector<double> lowNbr, coord;  // per vertex; per position of the piece
  std::vector<int> sepAt;             // separator size of the cut at each position
  int stamp = 0;

  explicit Dissection(const Graph& graph)
      : g(graph),
        mark(graph.n, 0),
        lowNbr(graph.n, 0.0),
        coord(graph.n, 0.0),
        sepAt(graph.n + 1, 0) {}

  void cut(std::vector<int> piece) {
    const int n = static_cast<int>(piece.size());
    if (n <= kLeafNodes) {
      std::sort(piece.begin(), piece.end());
      order.insert(order.end(), piece.begin(), piece.end());
      return;
    }
    ++stamp;
    for (int v : piece) mark[v] = stamp;
    const int lo = std::max(1, static_cast<int>(std::ceil(kLeastShare * n)));
    const int hi = n - lo;
    int bestAxis = -1, bestAt = 0, bestSep = n + 1, bestOff = n;
    for (int axis = 0; axis < 2; ++axis) {
      const std::vector<double>& c = axis == 0 ? g.x : g.y;
      std::sort(piece.begin(), piece.end(),
                [&](int a, int b) { return c[a] < c[b] || (c[a] == c[b] && a < b); });
      // The lowest coordinate among the neighbours of each node in the piece.
      for (int v : piece) {
        double low = std::numeric_limits<double>::infinity();
        for (int k = g.xadj[v]; k < g.xadj[v + 1]; ++k)
          if (mark[g.adj[k]] == stamp) low = std::min(low, c[g.adj[k]]);
        lowNbr[v] = low;
      }
      // A cut at the coordinate of position at takes the nodes from there on
      // that reach below it: node v for the cuts above its lowest neighbour
      // up to its own coordinate, counted for all cuts in one sweep.
      for (int q = 0; q < n; ++q) coord[q] = c[piece[q]];
      std::fill(sepAt.begin(), sepAt.begin() + n + 1, 0);
      for (int v : piece) {
        if (!(lowNbr[v] < c[v])) continue;
        const auto from = std::upper_bound(coord.begin(), coord.begin() + n, lowNbr[v]);
        const auto to = std::upper_bound(coord.begin(), coord.begin() + n, c[v]);
        ++sepAt[from - coord.begin()];
        --sepAt[to - coord.begin()];
      }
      int sep = 0;
      for (int at = 0; at <= hi; ++at) {
        sep += sepAt[at];
        if (at < lo || coord[at] == coord[at - 1]) continue;
        const int off = std::abs(2 * at - n);
        if (sep < bestSep || (sep == bestSep && off < bestOff)) {
          bestAxis = axis;
          bestAt = at;
          bestSep = sep;
          bestOff = off;
        }
      }
    }
    if (bestAxis < 0) {  // no cut leaves enough on either side
      std::sort(piece.begin(), piece.end());
      order.insert(order.end(), piece.begin(), piece.end());
      return;
    }
    const std::vector<double>& c = bestAxis == 0 ? g.x : g.y;
    std::sort(piece.begin(), piece.end(),
              [&](int a, int b) { return c[a] < c[b] || (c[a] == c[b] && a < b); });
    std::vector<int> below(piece.begin(), piece.begin() + bestAt), above, line;
    ++stamp;
    for (int v : below) mark[v] = stamp;
    for (int q = bestAt; q < n; ++q) {
      const int v = piece[q];
      bool reaches = false;
      for (int k = g.xadj[v]; k < g.xadj[v + 1] && !reaches; ++k) reaches = mark[g.adj[k]] == stamp;
      (reaches ? line : above).push_back(v);
    }
    std::vector<int>().swap(piece);
    cut(std::move(below));
    cut(std::move(above));
    std::sort(line.begin(), line.end());
    order.insert(order.end(), line.begin(), line.end());
  }
};

// Elimination tree of the graph in the order perm (position -> vertex):
// parent[j] of position j, -1 at a root.
std::vector<int> eliminationTree(const Graph& g, const std::vector<int>& perm,
                                 const std::vector<int>& inv) {
  const int n = g.n;
  std::vector<int> parent(n, -1), anc(n, -1);
  for (int j = 0; j < n; ++j) {
    const int v = perm[j];
    for (int k = g.xadj[v]; k < g.xadj[v + 1]; ++k) {
      int r = inv[g.adj[k]];
      if (r >= j) continue;
      while (anc[r] != -1 && anc[r] != j) {
        const int t = anc[r];
        anc[r] = j;
        r = t;
      }
      if (anc[r] == -1) {
        anc[r] = j;
        parent[r] = j;
      }
    }
  }
  return parent;
}

// ---- Plan. --------------------------------------------------------------------

bool samePlan(const Plan& p, const Tab2<int>& LNODS, const std::vector<char>& held) {
  const PlateControl& c = PLCTL;
  if (!p.made || p.npoin != c.NPOIN || p.nelem != c.NELEM || p.nnode != c.NNODE ||
      p.ndofn != c.NDOFN || p.held != held)
    return false;
  return std::equal(p.lnods.begin(), p.lnods.end(), LNODS.data());
}

// Works out the plan for the mesh. It is not usable when a node with free
// variables is in no element, or the factorisation would take more than
// MAXWORK multiply-adds or a factor too large to address; storage is taken
// only for a usable plan.
void makePlan(Plan& p, const Tab2<int>& LNODS, const Tab2<double>& COORD,
              const std::vector<char>& held, double MAXWORK) {
  const PlateControl& c = PLCTL;
  const int npoin = c.NPOIN, nelem = c.NELEM, nnode = c.NNODE, ndofn = c.NDOFN;
  const int nevab = c.NEVAB;
  p = Plan();
  p.npoin = npoin;
  p.nelem = nelem;
  p.nnode = nnode;
  p.ndofn = ndofn;
  p.lnods.assign(LNODS.data(), LNODS.data() + static_cast<std::size_t>(nnode) * nelem);
  p.held = held;
  p.made = true;

  // Nodes with free variables, and the elements of every node.
  std::vector<int> freeVars(npoin + 1, 0);
  for (int n = 1; n <= npoin; ++n)
    for (int d = 1; d <= ndofn; ++d) freeVars[n] += held[(n - 1) * ndofn + d - 1] ? 0 : 1;
  std::vector<int> elPtr(npoin + 2, 0), elList;
  for (int e = 1; e <= nelem; ++e)
    for (int k = 1; k <= nnode; ++k) ++elPtr[LNODS(k, e) + 1];
  for (int n = 1; n <= npoin; ++n) elPtr[n + 1] += elPtr[n];
  elList.resize(elPtr[npoin + 1]);
  {
    std::vector<int> fill(elPtr.begin(), elPtr.end() - 1);
    for (int e = 1; e <= nelem; ++e)
      for (int k = 1; k <= nnode; ++k) elList[fill[LNODS(k, e)]++] = e;
  }
  Graph g;
  std::vector<int> vertexOf(npoin + 1, -1);
  for (int n = 1; n <= npoin; ++n) {
    if (freeVars[n] == 0) continue;
    if (elPtr[n + 1] == elPtr[n]) return;
    vertexOf[n] = g.n++;
    g.node.push_back(n);
    // Coordinates only steer the order: one that is not finite counts as 0.
    const double x = COORD(1, n), y = COORD(2, n);
    g.x.push_back(std::isfinite(x) ? x : 0.0);
    g.y.push_back(std::isfinite(y) ? y : 0.0);
  }
  {
    std::vector<int> seen(g.n, -1);
    g.xadj.push_back(0);
    for (int v = 0; v < g.n; ++v) {
      const int n = g.node[v];
      seen[v] = v;
      for (int q = elPtr[n]; q < elPtr[n + 1]; ++q) {
        const int e = elList[q];
        for (int k = 1; k <= nnode; ++k) {
          const int u = vertexOf[LNODS(k, e)];
          if (u >= 0 && seen[u] != v) {
            seen[u] = v;
            g.adj.push_back(u);
          }
        }
      }
      g.xadj.push_back(static_cast<int>(g.adj.size()));
    }
  }

  // Nested-dissection order, then a postorder of its elimination tree, which
  // keeps the fill and lets the updates of the fronts wait on a stack.
  std::vector<int> perm, inv(g.n);
  {
    Dissection nd(g);
    std::vector<int> all(g.n);
    for (int v = 0; v < g.n; ++v) all[v] = v;
    nd.cut(std::move(all));
    perm = std::move(nd.order);
  }
  for (int j = 0; j < g.n; ++j) inv[perm[j]] = j;
  std::vector<int> parent = eliminationTree(g, perm, inv);
  {
    std::vector<int> head(g.n, -1), next(g.n, -1), post;
    for (int j = g.n - 1; j >= 0; --j)
      if (parent[j] >= 0) {
        next[j] = head[parent[j]];
        head[parent[j]] = j;
      }
    std::vector<int> stack;
    for (int r = 0; r < g.n; ++r) {
      if (parent[r] >= 0) continue;
      stack.push_back(r);
      while (!stack.empty()) {
        const int j = stack.back();
        if (head[j] >= 0) {
          const int ch = head[j];
          head[j] = next[ch];
          stack.push_back(ch);
        } else {
          post.push_back(j);
          stack.pop_back();
        }
      }
    }
    std::vector<int> perm2(g.n);
    for (int k = 0; k < g.n; ++k) perm2[k] = perm[post[k]];
    perm = std::move(perm2);
    for (int j = 0; j < g.n; ++j) inv[perm[j]] = j;
    parent = eliminationTree(g, perm, inv);
  }

  // Structure of each node's column of the factor (the later nodes it
  // couples to once the earlier ones are gone): its own neighbours and its
  // children's structures.
  const int nv = g.n;
  std::vector<std::vector<int>> nodeRows(nv);
  std::vector<int> nkids(nv, 0), kidHead(nv, -1), kidNext(nv, -1), seen(nv, -1);
  for (int j = nv - 1; j >= 0; --j)
    if (parent[j] >= 0) {
      ++nkids[parent[j]];
      kidNext[j] = kidHead[parent[j]];
      kidHead[parent[j]] = j;
    }
  for (int j = 0; j < nv; ++j) {
    std::vector<int>& s = nodeRows[j];
    seen[j] = j;
    const int v = perm[j];
    for (int k = g.xadj[v]; k < g.xadj[v + 1]; ++k) {
      const int i = inv[g.adj[k]];
      if (i > j && seen[i] != j) {
        seen[i] = j;
        s.push_back(i);
      }
    }
    for (int ch = kidHead[j]; ch >= 0; ch = kidNext[ch]) {
      for (int i : nodeRows[ch])
        if (i > j && seen[i] != j) {
          seen[i] = j;
          s.push_back(i);
        }
    }
    std::sort(s.begin(), s.end());
  }

  // Fronts: a node joins the front of the node before it when it is that
  // node's parent and only child, and their structures nest.
  std::vector<int> supOfNode(nv), supStart;
  for (int j = 0; j < nv; ++j) {
    const bool joins = j > 0 && parent[j - 1] == j && nkids[j] == 1 &&
                       nodeRows[j - 1].size() == nodeRows[j].size() + 1;
    if (!joins) supStart.push_back(j);
    supOfNode[j] = static_cast<int>(supStart.size()) - 1;
  }
  supStart.push_back(nv);
  p.nsup = static_cast<int>(supStart.size()) - 1;

  // Columns: the free variables of each node in the order of the nodes.
  const int ntotv = npoin * ndofn;
  p.varCol.assign(ntotv, -1);
  std::vector<int> nodeCol(nv + 1, 0);
  for (int j = 0; j < nv; ++j) {
    nodeCol[j] = p.ncols;
    const int n = g.node[perm[j]];
    for (int d = 1; d <= ndofn; ++d) {
      const int v = (n - 1) * ndofn + d;
      if (held[v - 1]) continue;
      p.varCol[v - 1] = p.ncols++;
      p.colVar.push_back(v);
    }
  }
  nodeCol[nv] = p.ncols;

  p.first.resize(p.nsup + 1);
  p.rowPtr.assign(1, 0);
  p.lOff.assign(1, 0);
  for (int s = 0; s < p.nsup; ++s) {
    const int n0 = supStart[s], n1 = supStart[s + 1] - 1;
    p.first[s] = nodeCol[n0];
    const int ncol = nodeCol[n1 + 1] - nodeCol[n0];
    for (int col = nodeCol[n0]; col < nodeCol[n1 + 1]; ++col) p.rows.push_back(col);
    for (int i : nodeRows[n0])
      if (i > n1)
        for (int col = nodeCol[i]; col < nodeCol[i + 1]; ++col) p.rows.push_back(col);
    p.rowPtr.push_back(p.rows.size());
    const std::size_t nrow = p.rowPtr[s + 1] - p.rowPtr[s];
    p.lOff.push_back(p.lOff.back() + nrow * ncol);
    p.widest = std::max(p.widest, ncol);
  }
  p.first[p.nsup] = p.ncols;
  // The tree of the fronts: the parent of a front holds the parent of its
  // last node.
  std::vector<int> supParent(p.nsup, -1);
  p.kidPtr.assign(p.nsup + 1, 0);
  for (int s = 0; s < p.nsup; ++s) {
    const int up = parent[supStart[s + 1] - 1];
    if (up >= 0) {
      supParent[s] = supOfNode[up];
      ++p.kidPtr[supParent[s] + 1];
    }
  }
  for (int s = 0; s < p.nsup; ++s) p.kidPtr[s + 1] += p.kidPtr[s];
  p.kids.resize(p.kidPtr[p.nsup]);
  {
    std::vector<int> fill(p.kidPtr.begin(), p.kidPtr.end() - 1);
    for (int s = 0; s < p.nsup; ++s)
      if (supParent[s] >= 0) p.kids[fill[supParent[s]]++] = s;
  }
  double work = 0.0;  // multiply-adds of the factorisation
  std::vector<double> subWork(p.nsup, 0.0);
  std::vector<int> subFirst(p.nsup);
  for (int s = 0; s < p.nsup; ++s) {
    // Own columns left-looking, then the update part by all of them.
    const double ncol = p.first[s + 1] - p.first[s];
    const double nrow = static_cast<double>(p.rowPtr[s + 1] - p.rowPtr[s]), m = nrow - ncol;
    const double w = ncol * (ncol - 1.0) / 2.0 * nrow -
                     (ncol - 1.0) * ncol * (2.0 * ncol - 1.0) / 6.0 + m * (m + 1.0) / 2.0 * ncol;
    work += w;
    subWork[s] += w;
    subFirst[s] = p.kidPtr[s + 1] > p.kidPtr[s] ? subFirst[p.kids[p.kidPtr[s]]] : s;
    if (supParent[s] >= 0) subWork[supParent[s]] += subWork[s];
  }
  // Tasks: the largest subtree is taken apart (its root goes on top) while
  // it holds more than a share of the work; the split depends on the mesh
  // alone, not on the thread count.
  {
    std::vector<int> roots;
    for (int s = 0; s < p.nsup; ++s)
      if (supParent[s] < 0) roots.push_back(s);
    std::vector<char> onTop(p.nsup, 0);
    const double most = work / kTaskShare;
    for (;;) {
      std::size_t big = 0;
      for (std::size_t k = 1; k < roots.size(); ++k)
        if (subWork[roots[k]] > subWork[roots[big]]) big = k;
      if (roots.empty() || subWork[roots[big]] <= most) break;
      const int s = roots[big];
      onTop[s] = 1;
      roots.erase(roots.begin() + static_cast<std::ptrdiff_t>(big));
      roots.insert(roots.end(), p.kids.begin() + p.kidPtr[s], p.kids.begin() + p.kidPtr[s + 1]);
    }
    std::sort(roots.begin(), roots.end());
    p.ntask = static_cast<int>(roots.size());
    p.taskOf.assign(p.nsup, -1);
    for (int t = 0; t < p.ntask; ++t) {
      p.taskRoot.push_back(roots[t]);
      p.taskFirst.push_back(subFirst[roots[t]]);
      for (int s = subFirst[roots[t]]; s <= roots[t]; ++s) p.taskOf[s] = t;
    }
    for (int s = 0; s < p.nsup; ++s)
      if (onTop[s]) p.top.push_back(s);
    p.rowSplit.assign(p.nsup, 0);
    for (int t = 0; t < p.ntask; ++t) {
      const int end = p.first[p.taskRoot[t] + 1];
      for (int s = p.taskFirst[t]; s <= p.taskRoot[t]; ++s) {
        const int* r0 = p.rows.data() + p.rowPtr[s];
        const int* r1 = p.rows.data() + p.rowPtr[s + 1];
        p.rowSplit[s] = static_cast<int>(std::lower_bound(r0, r1, end) - r0);
      }
    }
    p.taskOrder.resize(p.ntask);
    for (int t = 0; t < p.ntask; ++t) p.taskOrder[t] = t;
    std::stable_sort(p.taskOrder.begin(), p.taskOrder.end(),
                     [&](int x, int y) { return subWork[p.taskRoot[x]] > subWork[p.taskRoot[y]]; });
  }
  // The stacks: every task's, then the top fronts'. A front's update goes on
  // its stack where its first child's started (the children's are used up by
  // then), else on top of the stack; the root of a task leaves its update at
  // the start of the task's stack.
  p.updAt.assign(p.nsup, 0);
  std::size_t stackSize = 0;
  {
    std::size_t at = 0;
    auto simulate = [&](const std::vector<int>& fronts) {
      std::vector<std::size_t> sizes;
      std::size_t now = 0, peak = 0;
      for (int s : fronts) {
        for (int k = p.kidPtr[s]; k < p.kidPtr[s + 1]; ++k)
          if (p.taskOf[p.kids[k]] == p.taskOf[s]) {
            now -= sizes.back();
            sizes.pop_back();
          }
        p.updAt[s] = at + now;
        const std::size_t nrow = p.rowPtr[s + 1] - p.rowPtr[s];
        const std::size_t m = nrow - (p.first[s + 1] - p.first[s]);
        (p.taskOf[s] < 0 ? p.topUpdate : p.taskUpdate) =
            std::max(p.taskOf[s] < 0 ? p.topUpdate : p.taskUpdate, m * m);
        sizes.push_back(m * m);
        now += m * m;
        peak = std::max(peak, now);
      }
      return peak;
    };
    std::vector<int> fronts;
    for (int t = 0; t < p.ntask; ++t) {
      fronts.clear();
      for (int s = p.taskFirst[t]; s <= p.taskRoot[t]; ++s) fronts.push_back(s);
      at += simulate(fronts);
    }
    at += simulate(p.top);
    stackSize = at;
  }
  // The steps.
  for (int t = 0; t < p.ntask; ++t)
    p.steps.push_back({StepKind::Task, p.taskOrder[t], 0, 0, 0, 0, 0});
  for (std::size_t k = 0; k < p.top.size(); ++k) {
    const int s = p.top[k], ki = static_cast<int>(k);
    const int ncol = p.first[s + 1] - p.first[s];
    const int nrow = static_cast<int>(p.rowPtr[s + 1] - p.rowPtr[s]), m = nrow - ncol;
    int n = 0;
    p.steps.push_back({StepKind::Children, ki, 0, 0, 0, 0, 0});
    ++n;
    for (int d0 = 0; d0 < nrow; d0 += kGatherRows, ++n)
      p.steps.push_back({StepKind::Gather, ki, d0, std::min(nrow, d0 + kGatherRows), 0, 0, 1});
    for (int j0 = 0; j0 < ncol; j0 += kBlock) {
      const int j1 = std::min(ncol, j0 + kBlock);
      p.steps.push_back({StepKind::Block, ki, j0, j1, 0, 0, n});
      const int need = ++n;
      for (int r0 = j1; r0 < nrow; r0 += kRowChunk, ++n)
        p.steps.push_back({StepKind::Below, ki, j0, j1, r0, std::min(nrow, r0 + kRowChunk), need});
    }
    const int need = n;
    for (int c0 = 0; c0 < m; c0 += kUpdateColumns, ++n)
      p.steps.push_back({StepKind::Update, ki, c0, std::min(m, c0 + kUpdateColumns), 0, 0, need});
    const int stored = n;
    for (int c0 = 0; c0 < m; c0 += kGatherRows, ++n)
      p.steps.push_back({StepKind::Store, ki, c0, std::min(m, c0 + kGatherRows), 0, 0, stored});
    p.topSteps.push_back(n);
  }
  if (work > MAXWORK || p.lOff.back() >= kMostPlaces ||
      static_cast<std::size_t>(nelem) * nevab * nevab >= kMostPlaces)
    return;

  // Place of every element entry in the factor. The entries of two nodes
  // lie in the front of the earlier one, in a block of rows that starts
  // where the later one's columns start: found once per pair of nodes.
  // visit(src, dst, s) for each entry on or below the diagonal that couples
  // two free variables: its place in ESTIF and in the factor, in the front
  // s; the others, in the element order, go to coupling.
  auto forEachEntry = [&](bool couplings, auto&& visit) {
    int label[MXPLNN + 1];
    std::size_t blockRow[MXPLNN + 1][MXPLNN + 1];
    for (int e = 1; e <= nelem; ++e) {
      for (int a = 1; a <= nnode; ++a) {
        const int v = vertexOf[LNODS(a, e)];
        label[a] = v < 0 ? -1 : inv[v];
      }
      for (int a = 1; a <= nnode; ++a)
        for (int b = 1; b <= nnode; ++b) {
          if (label[a] < 0 || label[b] < 0 || label[a] < label[b]) continue;
          const int s = supOfNode[label[b]];
          const int* r0 = p.rows.data() + p.rowPtr[s];
          const int* r1 = p.rows.data() + p.rowPtr[s + 1];
          blockRow[a][b] = std::lower_bound(r0, r1, nodeCol[label[a]]) - r0;
        }
      for (int k = 1; k <= nevab; ++k) {
        const int a = (k - 1) / ndofn + 1;
        const int vk = (LNODS(a, e) - 1) * ndofn + (k - 1) % ndofn + 1;
        for (int l = 1; l <= k; ++l) {
          const int b = (l - 1) / ndofn + 1;
          const int vl = (LNODS(b, e) - 1) * ndofn + (l - 1) % ndofn + 1;
          const std::size_t src = static_cast<std::size_t>(e - 1) * nevab * nevab +
                                  static_cast<std::size_t>(k - 1) * nevab + (l - 1);
          if (held[vk - 1] || held[vl - 1]) {
            if (couplings) p.coupling.push_back({src, vl, vk});
            continue;
          }
          int ck = p.varCol[vk - 1], cl = p.varCol[vl - 1], na = a, nb = b;
          if (ck < cl) {
            std::swap(ck, cl);
            std::swap(na, nb);
          }
          // Row ck, column cl, in the front of node nb.
          const int s = supOfNode[label[nb]];
          const std::size_t nrow = p.rowPtr[s + 1] - p.rowPtr[s];
          const std::size_t rel = blockRow[na][nb] + (ck - nodeCol[label[na]]);
          visit(src, p.lOff[s] + (cl - p.first[s]) * nrow + rel, s);
        }
      }
    }
  };
  // The entries are added by the step that factorises their front (a task,
  // or a top front): listed by those, each list in the element order.
  {
    std::vector<int> part(p.nsup);
    for (int s = 0; s < p.nsup; ++s) part[s] = p.taskOf[s];
    for (std::size_t k = 0; k < p.top.size(); ++k) part[p.top[k]] = p.ntask + static_cast<int>(k);
    const int nparts = p.ntask + static_cast<int>(p.top.size());
    p.entPtr.assign(nparts + 1, 0);
    forEachEntry(true, [&](std::size_t, std::size_t, int s) { ++p.entPtr[part[s] + 1]; });
    for (int k = 0; k < nparts; ++k) p.entPtr[k + 1] += p.entPtr[k];
    p.entSrc.resize(p.entPtr[nparts]);
    p.entDst.resize(p.entPtr[nparts]);
    std::vector<std::size_t> fill(p.entPtr.begin(), p.entPtr.end() - 1);
    forEachEntry(false, [&](std::size_t src, std::size_t dst, int s) {
      const std::size_t at = fill[part[s]]++;
      p.entSrc[at] = static_cast<std::uint32_t>(src);
      p.entDst[at] = static_cast<std::uint32_t>(dst);
    });
    // A top front's entries by its columns (each column's in the order of
    // the elements), so that a step finds those of its columns together.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> byColumn;
    for (std::size_t k = 0; k < p.top.size(); ++k) {
      const int s = p.top[k];
      const std::size_t from = p.entPtr[p.ntask + k], to = p.entPtr[p.ntask + k + 1];
      const std::size_t nrow = p.rowPtr[s + 1] - p.rowPtr[s];
      byColumn.clear();
      for (std::size_t i = from; i < to; ++i) byColumn.push_back({p.entDst[i], p.entSrc[i]});
      std::stable_sort(byColumn.begin(), byColumn.end(), [&](const auto& x, const auto& y) {
        return (x.first - p.lOff[s]) / nrow < (y.first - p.lOff[s]) / nrow;
      });
      for (std::size_t i = from; i < to; ++i) {
        p.entDst[i] = byColumn[i - from].first;
        p.entSrc[i] = byColumn[i - from].second;
      }
    }
  }

  p.L.take(p.lOff.back());
  p.D.assign(p.ncols, 0.0);
  p.scale.assign(p.ncols, 0.0);
  p.stack.take(stackSize);
  p.U.assign(p.topUpdate, 0.0);
  p.F.assign(static_cast<std::size_t>(kBlock) * p.widest, 0.0);
  p.taskDone = std::vector<std::atomic<int>>(p.ntask);
  p.topDone = std::vector<std::atomic<int>>(p.top.size());
  p.y.assign(p.ncols, 0.0);
  p.b.assign(ntotv, 0.0);
  p.react.assign(ntotv, 0.0);
  p.usable = true;
}

// ---- Factorisation. -------------------------------------------------------------

// As updateColumn (plate/colupdate.h), for two columns a and b that take the
// same rows of the sources with their own factors f and g: each source value
// is loaded once for both.
void updateColumnPair(double* __restrict a, double* __restrict b, int n, const double* const* s,
                      const double* f, const double* g, int na) {
  int l = 0;
  for (; l + 4 <= na; l += 4) {
    const double* __restrict s0 = s[l];
    const double* __restrict s1 = s[l + 1];
    const double* __restrict s2 = s[l + 2];
    const double* __restrict s3 = s[l + 3];
    const double f0 = f[l], f1 = f[l + 1], f2 = f[l + 2], f3 = f[l + 3];
    const double g0 = g[l], g1 = g[l + 1], g2 = g[l + 2], g3 = g[l + 3];
    for (int i = 0; i < n; ++i) {
      a[i] = (((a[i] - s0[i] * f0) - s1[i] * f1) - s2[i] * f2) - s3[i] * f3;
      b[i] = (((b[i] - s0[i] * g0) - s1[i] * g1) - s2[i] * g2) - s3[i] * g3;
    }
  }
  for (; l < na; ++l) {
    const double* __restrict s0 = s[l];
    const double f0 = f[l], g0 = g[l];
    for (int i = 0; i < n; ++i) {
      a[i] -= s0[i] * f0;
      b[i] -= s0[i] * g0;
    }
  }
}

// The same for rows of the columns j and j + 1 of a front's block, which
// take the columns q < j of the block at the same rows (column q at base +
// q * ld) with the factors f[q] and g[q].
void updateStridedPair(double* __restrict a, double* __restrict b, int n,
                       const double* __restrict base, std::size_t ld, const double* f,
                       const double* g, int na) {
  int l = 0;
  for (; l + 4 <= na; l += 4) {
    const double* s0 = base + l * ld;
    const double* s1 = s0 + ld;
    const double* s2 = s1 + ld;
    const double* s3 = s2 + ld;
    const double f0 = f[l], f1 = f[l + 1], f2 = f[l + 2], f3 = f[l + 3];
    const double g0 = g[l], g1 = g[l + 1], g2 = g[l + 2], g3 = g[l + 3];
    for (int i = 0; i < n; ++i) {
      a[i] = (((a[i] - s0[i] * f0) - s1[i] * f1) - s2[i] * f2) - s3[i] * f3;
      b[i] = (((b[i] - s0[i] * g0) - s1[i] * g1) - s2[i] * g2) - s3[i] * g3;
    }
  }
  for (; l < na; ++l) {
    const double* s0 = base + l * ld;
    const double f0 = f[l], g0 = g[l];
    for (int i = 0; i < n; ++i) {
      a[i] -= s0[i] * f0;
      b[i] -= s0[i] * g0;
    }
  }
}

void updateStrided(double* __restrict a, int n, const double* __restrict base, std::size_t ld,
                   const double* f, int na) {
  int l = 0;
  for (; l + 4 <= na; l += 4) {
    const double* s0 = base + l * ld;
    const double* s1 = s0 + ld;
    const double* s2 = s1 + ld;
    const double* s3 = s2 + ld;
    const double f0 = f[l], f1 = f[l + 1], f2 = f[l + 2], f3 = f[l + 3];
    for (int i = 0; i < n; ++i)
      a[i] = (((a[i] - s0[i] * f0) - s1[i] * f1) - s2[i] * f2) - s3[i] * f3;
  }
  for (; l < na; ++l) {
    const double* s0 = base + l * ld;
    const double f0 = f[l];
    for (int i = 0; i < n; ++i) a[i] -= s0[i] * f0;
  }
}

bool usable(double v) { return std::isfinite(v); }

// A front of the factor: its block Lb (nrow rows, ncol own columns, column
// after column), its pivots D with the scales S they are tested against,
// and its update part U (m x m, m = nrow - ncol).
struct Front {
  double* Lb;
  double* D;
  const double* S;
  double* U;
  int ncol, nrow, m;
};

Front frontOf(Plan& p, int s, double* U) {
  const int ncol = p.first[s + 1] - p.first[s];
  const int nrow = static_cast<int>(p.rowPtr[s + 1] - p.rowPtr[s]);
  return {p.L.data() + p.lOff[s],
          p.D.data() + p.first[s],
          p.scale.data() + p.first[s],
          U,
          ncol,
          nrow,
          nrow - ncol};
}

// A pivot the factorisation cannot take: not finite, or no larger than
// PIVREL times its scale (frsolv.h), as the frontal solver tests it.
bool badPivot(double piv, double scale) { return !usable(piv) || pivotFails(piv, scale); }

// Own columns j0 .. j1 - 1 of a front at their rows up to rowEnd (rows from
// the diagonal on), left-looking: each takes the updates of the columns
// before it, then gives its pivot. Two at a time: the second takes the
// updates of the columns before the pair with the first, then the first's.
// Every entry takes the columns before it in their order, so the values do
// not depend on how the columns and rows are split up.
bool leftColumns(const Front& fr, int j0, int j1, int rowEnd, Work& w) {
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
      updateColumn(a, 1, w.src.data(), w.f.data(), j);
      for (int q = 0; q < j; ++q) ++w.src[q];
      updateColumnPair(a + 1, b, rowEnd - j - 1, w.src.data(), w.f.data(), g, j);
    } else {
      updateColumn(a, rowEnd - j, w.src.data(), w.f.data(), j);
    }
    const double piv = a[0];
    if (badPivot(piv, fr.S[j])) return false;
    D[j] = piv;
    for (int i = 1; i < rowEnd - j; ++i) a[i] /= piv;
    if (!pair) break;
    const double* below = a + 1;  // column j under its diagonal
    const double fj = D[j] * a[1];
    updateColumn(b, rowEnd - j - 1, &below, &fj, 1);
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
void rowsBelow(const Front& fr, const double* F, std::size_t ldf, int j0, int j1, int r0, int r1) {
  const std::size_t nrow = static_cast<std::size_t>(fr.nrow);
  const int n = r1 - r0;
  const double* base = fr.Lb + r0;
  for (int j = j0; j < j1; j += 2) {
    double* a = fr.Lb + j * nrow + r0;
    const double* fa = F + (j - j0) * ldf;
    if (j + 1 < j1) {
      double* b = a + nrow;
      const double* fb = fa + ldf;
      updateStridedPair(a, b, n, base, nrow, fa, fb, j);
      const double pj = fr.D[j];
      for (int i = 0; i < n; ++i) a[i] /= pj;
      const double fj = fb[j];
      for (int i = 0; i < n; ++i) b[i] -= a[i] * fj;
      const double pj1 = fr.D[j + 1];
      for (int i = 0; i < n; ++i) b[i] /= pj1;
    } else {
      updateStrided(a, n, base, nrow, fa, j);
      const double pj = fr.D[j];
      for (int i = 0; i < n; ++i) a[i] /= pj;
    }
  }
}

// Columns c and c + 1 of the update part take the updates of all own
// columns (the diagonal entry of the first on its own).
void updatePart(const Front& fr, int c, Work& w) {
  const std::size_t nrow = static_cast<std::size_t>(fr.nrow), m = static_cast<std::size_t>(fr.m);
  const int ncol = fr.ncol;
  double* a = fr.U + c * m + c;
  for (int q = 0; q < ncol; ++q) {
    const double* col = fr.Lb + q * nrow + ncol;
    w.src[q] = col + c;
    w.f[q] = fr.D[q] * col[c];
  }
  if (static_cast<std::size_t>(c) + 1 == m) {
    updateColumn(a, 1, w.src.data(), w.f.data(), ncol);
    return;
  }
  for (int q = 0; q < ncol; ++q) w.g[q] = fr.D[q] * w.src[q][1];
  updateColumn(a, 1, w.src.data(), w.f.data(), ncol);
  for (int q = 0; q < ncol; ++q) ++w.src[q];
  updateColumnPair(a + 1, a + m + 1, fr.m - c - 1, w.src.data(), w.f.data(), w.g.data(), ncol);
}

// Adds the children's updates into front s (its block and U), in the order
// of the children, where they fall in the front's rows d0 .. d1 - 1 (the
// columns of the block and of U they name).
void addChildren(Plan& p, int s, const Front& fr, Work& w, int d0, int d1) {
  const int* rows = p.rows.data() + p.rowPtr[s];
  const std::size_t m = static_cast<std::size_t>(fr.m), nrow = static_cast<std::size_t>(fr.nrow);
  for (int i = 0; i < fr.nrow; ++i) w.pos[rows[i]] = i;
  for (int k = p.kidPtr[s]; k < p.kidPtr[s + 1]; ++k) {
    const int ch = p.kids[k];
    const double* Uc = p.stack.data() + p.updAt[ch];
    const int cncol = p.first[ch + 1] - p.first[ch];
    const int* crows = p.rows.data() + p.rowPtr[ch] + cncol;
    const int mc = static_cast<int>(p.rowPtr[ch + 1] - p.rowPtr[ch]) - cncol;
    for (int q = 0; q < mc; ++q) w.rel[q] = w.pos[crows[q]];
    for (int cb = 0; cb < mc; ++cb) {
      const int rb = w.rel[cb];
      if (rb < d0 || rb >= d1) continue;
      const double* uc = Uc + static_cast<std::size_t>(cb) * mc;
      double* dst = rb < fr.ncol ? fr.Lb + rb * nrow : fr.U + (rb - fr.ncol) * m - fr.ncol;
      for (int ca = cb; ca < mc; ++ca) dst[w.rel[ca]] += uc[ca];
    }
  }
}

// Sets the factor from `from` to `to` to the element entries of list k,
// each entry the sum of the elements' values in the order of the elements.
void addElements(Plan& p, int k, std::size_t from, std::size_t to, const double* estif) {
  double* L = p.L.data();
  std::fill(L + from, L + to, 0.0);
  const std::uint32_t* src = p.entSrc.data();
  const std::uint32_t* dst = p.entDst.data();
  for (std::size_t i = p.entPtr[k]; i < p.entPtr[k + 1]; ++i) L[dst[i]] += estif[src[i]];
}

// The entries of top front k (list ntask + k) in its columns a .. b - 1.
void addTopElements(Plan& p, int k, int a, int b, const double* estif) {
  const int s = p.top[k];
  const std::size_t nrow = p.rowPtr[s + 1] - p.rowPtr[s];
  const std::size_t from = p.lOff[s] + a * nrow, to = p.lOff[s] + b * nrow;
  double* L = p.L.data();
  std::fill(L + from, L + to, 0.0);
  const std::uint32_t* dst = p.entDst.data();
  const std::uint32_t* i0 = dst + p.entPtr[p.ntask + k];
  const std::uint32_t* i1 = dst + p.entPtr[p.ntask + k + 1];
  const auto below = [](std::uint32_t d, std::size_t v) { return d < v; };
  const std::uint32_t* lo = std::lower_bound(i0, i1, from, below);
  const std::uint32_t* hi = std::lower_bound(lo, i1, to, below);
  const std::uint32_t* src = p.entSrc.data();
  for (std::size_t i = lo - dst; i < static_cast<std::size_t>(hi - dst); ++i)
    L[dst[i]] += estif[src[i]];
}

// Factorises front s whole on one thread, its element entries added: its
// update cleared, its children's updates added, its own columns, its
// update, which goes on the stack. False at a pivot that is zero or not
// finite.
bool factorWhole(Plan& p, int s, const Front& fr, Work& w) {
  std::fill(fr.U, fr.U + static_cast<std::size_t>(fr.m) * fr.m, 0.0);
  addChildren(p, s, fr, w, 0, fr.nrow);
  if (!leftColumns(fr, 0, fr.ncol, fr.nrow, w)) return false;
  for (int c = 0; c < fr.m; c += 2) updatePart(fr, c, w);
  std::copy(fr.U, fr.U + static_cast<std::size_t>(fr.m) * fr.m, p.stack.data() + p.updAt[s]);
  return true;
}

// Factorises the fronts of task t on one thread; false at a pivot that is
// zero or not finite.
bool factorTask(Plan& p, int t, const double* estif, Work& w) {
  addElements(p, t, p.lOff[p.taskFirst[t]], p.lOff[p.taskRoot[t] + 1], estif);
  for (int s = p.taskFirst[t]; s <= p.taskRoot[t]; ++s)
    if (!factorWhole(p, s, frontOf(p, s, w.update.data()), w)) return false;
  return true;
}

// Waits until the counter reaches v; the step it waits for runs on another
// thread, which it leaves the processor to after a short spin.
void waitFor(const std::atomic<int>& counter, int v) {
  for (int spin = 0; counter.load(std::memory_order_acquire) < v; ++spin)
    if (spin >= 64) std::this_thread::yield();
}

// Runs one step of the factorisation on thread storage w. After a failed
// pivot the later steps only count themselves done; a step that throws
// fails the factorisation the same way, so that no later step waits for it
// for ever.
void runStep(Plan& p, const Step& st, const double* estif, Work& w) {
  if (st.kind == StepKind::Task) {
    try {
      if (!gFailed.load(std::memory_order_relaxed) && !factorTask(p, st.k, estif, w))
        gFailed = true;
    } catch (...) {
      gFailed = true;
    }
    p.taskDone[st.k].store(1, std::memory_order_release);
    return;
  }
  const int s = p.top[st.k];
  std::atomic<int>& done = p.topDone[st.k];
  if (st.kind == StepKind::Children) {
    // The fronts below, and the top front before (the top fronts share the
    // storage of a front), are done.
    if (st.k > 0) waitFor(p.topDone[st.k - 1], p.topSteps[st.k - 1]);
    for (int k = p.kidPtr[s]; k < p.kidPtr[s + 1]; ++k) {
      const int ch = p.kids[k];
      if (p.taskOf[ch] >= 0) waitFor(p.taskDone[p.taskOf[ch]], 1);
    }
  } else {
    waitFor(done, st.needs);
  }
  if (!gFailed.load(std::memory_order_acquire)) {
    try {
      const Front fr = frontOf(p, s, p.U.data());
      const std::size_t nrow = static_cast<std::size_t>(fr.nrow), ldf = p.widest;
      switch (st.kind) {
        case StepKind::Children:
          break;
        case StepKind::Gather: {
          // Its columns of the block: the element entries; its columns of U
          // cleared; then the children's updates.
          addTopElements(p, st.k, std::min(st.a, fr.ncol), std::min(st.b, fr.ncol), estif);
          const std::size_t m = static_cast<std::size_t>(fr.m);
          const std::size_t c0 = std::max(st.a - fr.ncol, 0), c1 = std::max(st.b - fr.ncol, 0);
          std::fill(fr.U + c0 * m, fr.U + c1 * m, 0.0);
          addChildren(p, s, fr, w, st.a, st.b);
          break;
        }
        case StepKind::Block:
          if (!leftColumns(fr, st.a, st.b, st.b, w)) {
            gFailed = true;
            break;
          }
          for (int j = st.a; j < st.b; ++j) {
            double* Fj = p.F.data() + (j - st.a) * ldf;
            for (int q = 0; q < j; ++q) Fj[q] = fr.D[q] * fr.Lb[q * nrow + j];
          }
          break;
        case StepKind::Below:
          rowsBelow(fr, p.F.data(), ldf, st.a, st.b, st.r0, st.r1);
          break;
        case StepKind::Update:
          for (int c = st.a; c < st.b; c += 2) updatePart(fr, c, w);
          break;
        case StepKind::Store: {
          const std::size_t m = static_cast<std::size_t>(fr.m);
          std::copy(fr.U + st.a * m, fr.U + st.b * m, p.stack.data() + p.updAt[s] + st.a * m);
          break;
        }
        case StepKind::Task:
          break;
      }
    } catch (...) {
      gFailed = true;
    }
  }
  done.fetch_add(1, std::memory_order_acq_rel);
}

// Work storage for the threads of the loops to come, taken once a plan and
// again only when their count grows (the restraint tables of a call are
// still made afresh at every solve: small beside its factorisation).
void readyWork(Plan& p) {
  const int nthr = WORKTHREADS(std::numeric_limits<int>::max());
  if (static_cast<int>(p.ws.size()) >= nthr) return;
  p.ws.resize(nthr);
  for (Work& w : p.ws) {
    if (w.pos.size() > 0) continue;
    w.update.take(p.taskUpdate);
    w.f.take(p.widest);
    w.g.take(p.widest);
    w.src.take(p.widest);
    w.pos.take(p.ncols);
    w.rel.take(p.ncols);
  }
}

// Assembles the element matrices into the fronts and factorises them: the
// tasks in parallel, then the top fronts one by one; false at a pivot that
// is zero or not finite. Every front is worked out the same way, and adds
// its children's updates in the same order, at any thread count.
bool factorise(Plan& p, const Tab3<double>& ESTIF) {
  readyWork(p);
  for (std::atomic<int>& d : p.taskDone) d.store(0, std::memory_order_relaxed);
  for (std::atomic<int>& d : p.topDone) d.store(0, std::memory_order_relaxed);
  gFailed = false;
  if (WORKTHREADS(static_cast<int>(p.steps.size())) == 1) {
    // On one thread the steps of a top front are one: its columns the way
    // a task's fronts take theirs.
    Work& w = p.ws[0];
    for (int t = 0; t < p.ntask; ++t)
      if (!factorTask(p, t, ESTIF.data(), w)) return false;
    for (std::size_t k = 0; k < p.top.size(); ++k) {
      const int s = p.top[k];
      const Front fr = frontOf(p, s, p.U.data());
      addTopElements(p, static_cast<int>(k), 0, fr.ncol, ESTIF.data());
      if (!factorWhole(p, s, fr, w)) return false;
    }
    return true;
  }
  WORKLOOP(static_cast<int>(p.steps.size()),
           [&](int I, int T) { runStep(p, p.steps[I - 1], ESTIF.data(), p.ws[T]); });
  return !gFailed;
}

// Forward substitution of front s at its rows from .. to - 1: each column,
// in order, taken off the rows below its diagonal.
void forwardFront(Plan& p, int s, int from, int to) {
  double* y = p.y.data();
  const int first = p.first[s], ncol = p.first[s + 1] - first;
  const int* rows = p.rows.data() + p.rowPtr[s];
  const int nrow = static_cast<int>(p.rowPtr[s + 1] - p.rowPtr[s]);
  const double* Lb = p.L.data() + p.lOff[s];
  for (int j = 0; j < ncol; ++j) {
    const double* col = Lb + static_cast<std::size_t>(j) * nrow;
    const double yj = y[first + j];
    for (int i = std::max(j + 1, from); i < to; ++i) y[rows[i]] -= col[i] * yj;
  }
}

// Back substitution of front s.
void backFront(Plan& p, int s) {
  double* y = p.y.data();
  const int first = p.first[s], ncol = p.first[s + 1] - first;
  const int* rows = p.rows.data() + p.rowPtr[s];
  const int nrow = static_cast<int>(p.rowPtr[s + 1] - p.rowPtr[s]);
  const double* Lb = p.L.data() + p.lOff[s];
  for (int j = ncol - 1; j >= 0; --j) {
    const double* col = Lb + static_cast<std::size_t>(j) * nrow;
    double v = y[first + j];
    for (int i = j + 1; i < nrow; ++i) v -= col[i] * y[rows[i]];
    y[first + j] = v;
  }
}

// Forward and back substitution in place on y (one value per column), every
// value taking the same operations in the same order as front by front on
// one thread. Forward: the rows of a task within its own columns take only
// its columns, so the tasks run side by side; then, in the order of the
// fronts, the rows of the tasks' fronts outside them and the top fronts.
// Back: the top fronts, then the tasks side by side (a column takes only
// the columns above it in the tree).
void substitute(Plan& p) {
  WORKLOOP(p.ntask, [&](int I, int) {
    const int t = p.taskOrder[I - 1];
    for (int s = p.taskFirst[t]; s <= p.taskRoot[t]; ++s) forwardFront(p, s, 0, p.rowSplit[s]);
  });
  for (int s = 0; s < p.nsup; ++s) {
    const int nrow = static_cast<int>(p.rowPtr[s + 1] - p.rowPtr[s]);
    if (p.taskOf[s] < 0)
      forwardFront(p, s, 0, nrow);
    else if (p.rowSplit[s] < nrow)
      forwardFront(p, s, p.rowSplit[s], nrow);
  }
  double* y = p.y.data();
  for (int c = 0; c < p.ncols; ++c) y[c] /= p.D[c];
  for (auto k = p.top.rbegin(); k != p.top.rend(); ++k) backFront(p, *k);
  WORKLOOP(p.ntask, [&](int I, int) {
    const int t = p.taskOrder[I - 1];
    for (int s = p.taskRoot[t]; s >= p.taskFirst[t]; --s) backFront(p, s);
  });
}

// The solve with a plan for the mesh; false where the frontal solver is to
// take the call.
bool solveWith(Plan& p, Tab1<double>& DSDIS, const Tab2<double>& ELOAD, Tab1<double>& TREAC,
               const Tab3<double>& ESTIF, const Tab2<int>& LNODS, const std::vector<int>& code,
               const std::vector<double>& fixed) {
  const int ndofn = p.ndofn, nevab = PLCTL.NEVAB, ntotv = p.npoin * ndofn;
  // Right-hand sides of every variable from the element vectors.
  std::fill(p.b.begin(), p.b.end(), 0.0);
  for (int e = 1; e <= p.nelem; ++e)
    for (int k = 1; k <= nevab; ++k) {
      const int v = (LNODS((k - 1) / ndofn + 1, e) - 1) * ndofn + (k - 1) % ndofn + 1;
      p.b[v - 1] += ELOAD(k, e);
    }
  // Prescribed values to the right; a prescribed variable needs stiffness of
  // its own, as its pivot in the frontal order would be zero without it.
  std::fill(p.react.begin(), p.react.end(), 0.0);
  const double* est = ESTIF.data();
  for (const Coupling& cp : p.coupling) {
    const double k = est[cp.src];
    const bool hr = p.held[cp.r - 1], hc = p.held[cp.c - 1];
    if (cp.r == cp.c) {
      p.react[cp.r - 1] += k;  // the diagonal, for the test below
      continue;
    }
    if (hr && !hc) p.b[cp.c - 1] -= k * fixed[cp.r - 1];
    if (hc && !hr) p.b[cp.r - 1] -= k * fixed[cp.c - 1];
  }
  for (int v = 0; v < ntotv; ++v)
    if (p.held[v] && (p.react[v] == 0.0 || !usable(p.react[v]))) return false;

  pivotScales(ESTIF, LNODS, p.varScale);
  for (int c = 0; c < p.ncols; ++c) p.scale[c] = p.varScale[p.colVar[c] - 1];
  if (!factorise(p, ESTIF)) return false;
  for (int c = 0; c < p.ncols; ++c) p.y[c] = p.b[p.colVar[c] - 1];
  substitute(p);
  for (int c = 0; c < p.ncols; ++c)
    if (!usable(p.y[c])) return false;

  // Reactions of the prescribed variables: K u - f over their rows.
  std::fill(p.react.begin(), p.react.end(), 0.0);
  auto value = [&](int v) { return p.held[v - 1] ? fixed[v - 1] : p.y[p.varCol[v - 1]]; };
  for (const Coupling& cp : p.coupling) {
    const double k = est[cp.src];
    if (p.held[cp.r - 1]) p.react[cp.r - 1] += k * value(cp.c);
    if (cp.r != cp.c && p.held[cp.c - 1]) p.react[cp.c - 1] += k * value(cp.r);
  }
  for (int v = 0; v < ntotv; ++v)
    if (p.held[v]) {
      p.react[v] -= p.b[v];
      if (!usable(p.react[v])) return false;
    }

  for (int v = 1; v <= ntotv; ++v) {
    if (p.held[v - 1]) {
      DSDIS(v) = fixed[v - 1];
      TREAC(v) = p.react[v - 1];
    } else {
      const double u = p.y[p.varCol[v - 1]];
      DSDIS(v) = u;
      TREAC(v) = code[v - 1] == KFIXSC ? fixed[v - 1] * u : fixed[v - 1];
    }
  }
  return true;
}

}  // namespace

bool sparseSolve(const Tab2<double>& PRESC, Tab1<double>& DSDIS, const Tab2<double>& ELOAD,
                 const Tab1<int>& NOFIX, Tab1<double>& TREAC, const Tab3<double>& ESTIF,
                 const Tab2<int>& IFPRE, const Tab2<int>& LNODS, const Tab2<double>& COORD,
                 double MAXWORK) {
  const PlateControl& c = PLCTL;
  const int ndofn = c.NDOFN, ntotv = c.NPOIN * ndofn;
  if (COORD.hi(1) < 2 || COORD.hi(2) < c.NPOIN) return false;
  try {
    // Restraint code and fixed value of every variable, as the frontal
    // solver sets them up.
    std::vector<int> code(ntotv, 0);
    std::vector<double> fixed(ntotv, 0.0);
    for (int r = 1; r <= c.NVFIX; ++r)
      for (int d = 1; d <= ndofn; ++d) {
        const int v = (NOFIX(r) - 1) * ndofn + d;
        code[v - 1] = IFPRE(d, r);
        fixed[v - 1] = PRESC(d, r);
      }
    std::vector<char> held(ntotv, 0);
    for (int v = 0; v < ntotv; ++v) held[v] = code[v] == KFIXPR;
    Plan& p = plan();
    if (!samePlan(p, LNODS, held)) makePlan(p, LNODS, COORD, held, MAXWORK);
    if (!p.usable) return false;
    return solveWith(p, DSDIS, ELOAD, TREAC, ESTIF, LNODS, code, fixed);
  } catch (const std::bad_alloc&) {
    releasePlan();
    return false;
  }
}

std::size_t sparseFactorValues() { return plan().L.size(); }

int sparseNegativePivots() {
  const Plan& p = plan();
  return static_cast<int>(std::count_if(p.D.begin(), p.D.end(), [](double d) { return d < 0.0; }));
}

void sparseFree() { releasePlan(); }

}  // namespace korva
