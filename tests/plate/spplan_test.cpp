// The phases of the sparse solve's plan, each on an example small enough to
// work out by hand: the graph of a 2 x 2 mesh, the nested dissection of a
// grid, the elimination tree of a path and an arrow, their postorder and
// column structure, the fronts of a 2 x 2 mesh, the tasks, stacks and steps
// of a small tree of fronts, and, on larger plates, what the tasks, the
// stacks, the steps and the places of the element entries must keep.
#include "plate/spplan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/working.h"
#include "plate/plate_fixture.h"
#include "threads/count.h"

namespace korva {
namespace {

using namespace platefix;
using namespace sparse;

// A graph of N vertices (nodes 1 .. N, all at the origin) with the EDGES,
// each vertex's neighbours ascending.
NodeGraph graphOf(int n, const std::vector<std::pair<int, int>>& edges) {
  std::vector<std::vector<int>> nb(n);
  for (const auto& [a, b] : edges) {
    nb[a].push_back(b);
    nb[b].push_back(a);
  }
  NodeGraph g;
  g.n = n;
  g.vertexOf.assign(n + 1, -1);
  g.xadj.push_back(0);
  for (int v = 0; v < n; ++v) {
    std::sort(nb[v].begin(), nb[v].end());
    g.adj.insert(g.adj.end(), nb[v].begin(), nb[v].end());
    g.xadj.push_back(static_cast<int>(g.adj.size()));
    g.node.push_back(v + 1);
    g.vertexOf[v + 1] = v;
  }
  g.x.assign(n, 0.0);
  g.y.assign(n, 0.0);
  return g;
}

// The path 0 - 1 - 2 - 3 - 4 - 5, and the arrow: vertex 0 joined to 1 .. 5.
const std::vector<std::pair<int, int>> kPath = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}};
const std::vector<std::pair<int, int>> kArrow = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}};

// The order PERM of graph G with its inverse and elimination tree.
EliminationOrder orderOf(const NodeGraph& g, const std::vector<int>& perm) {
  EliminationOrder o;
  o.perm = perm;
  o.inv.resize(perm.size());
  for (std::size_t j = 0; j < perm.size(); ++j) o.inv[perm[j]] = static_cast<int>(j);
  o.parent = eliminationTree(g, perm);
  return o;
}

// Every prescribed variable of the restraints FIXES, by global variable.
std::vector<char> heldOf(const std::vector<Fix>& fixes) {
  std::vector<char> held(6 * PLCTL.NPOIN, 0);
  for (const Fix& f : fixes)
    for (int d = 0; d < 6; ++d) held[6 * (f.node - 1) + d] = f.code[d] == KFIXPR;
  return held;
}

TEST(SparseOrder, NodeGraphOfATwoByTwoMesh) {
  // Nodes 1 2 3 / 4 5 6 / 7 8 9 row by row, elements (1 2 5 4) (2 3 6 5)
  // (4 5 8 7) (5 6 9 8); node 1 held in all its variables, node 2 in one.
  const std::vector<Fix> fixes = {{1, {1, 1, 1, 1, 1, 1}, {}}, {2, {0, 0, 1, 0, 0, 0}, {}}};
  Mesh m = rectMesh(4, 2, 2, 2.0, 2.0);
  auto pl = makePlate(m, 2, Material{}, fixes);
  pl->COORD(1, 9) = std::numeric_limits<double>::quiet_NaN();
  const NodeGraph g = nodeGraph(pl->LNODS, pl->COORD, heldOf(fixes));
  ASSERT_TRUE(g.whole);
  ASSERT_EQ(g.n, 8);
  EXPECT_EQ(g.vertexOf[1], -1);
  EXPECT_EQ(g.node, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
  auto nodesNextTo = [&](int node) {
    std::vector<int> v;
    for (int k = g.xadj[g.vertexOf[node]]; k < g.xadj[g.vertexOf[node] + 1]; ++k)
      v.push_back(g.node[g.adj[k]]);
    return v;
  };
  // In the order its elements (ascending) name them, node 1 left out.
  EXPECT_EQ(nodesNextTo(5), (std::vector<int>{2, 4, 3, 6, 8, 7, 9}));
  EXPECT_EQ(nodesNextTo(2), (std::vector<int>{5, 4, 3, 6}));
  EXPECT_EQ(nodesNextTo(9), (std::vector<int>{5, 6, 8}));
  EXPECT_EQ(g.x[g.vertexOf[9]], 0.0);  // not finite: counts as 0
  EXPECT_EQ(g.y[g.vertexOf[9]], 2.0);
  // A tenth node with free variables in no element: nothing holds it.
  m.x.push_back(3.0);
  m.y.push_back(3.0);
  pl = makePlate(m, 2, Material{}, fixes);
  EXPECT_FALSE(nodeGraph(pl->LNODS, pl->COORD, heldOf(fixes)).whole);
}

TEST(SparseOrder, EliminationTreeOfAPathAndAnArrow) {
  // The parent of a column is the first later column it reaches, fill
  // included.
  struct Row {
    const char* name;
    const std::vector<std::pair<int, int>>& edges;
    std::vector<int> perm, parent;
  };
  const Row rows[] = {
      {"path, natural order", kPath, {0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, -1}},
      {"path, reversed", kPath, {5, 4, 3, 2, 1, 0}, {1, 2, 3, 4, 5, -1}},
      // Vertices 0, 2, 4 first: 1 then reaches 3 through 2, 3 reaches 5
      // through 4.
      {"path, even vertices first", kPath, {0, 2, 4, 1, 3, 5}, {3, 3, 4, 4, 5, -1}},
      {"arrow, hub first (full fill)", kArrow, {0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, -1}},
      {"arrow, hub last", kArrow, {1, 2, 3, 4, 5, 0}, {5, 5, 5, 5, 5, -1}},
      {"two paths", {{0, 1}, {1, 2}, {3, 4}, {4, 5}}, {0, 1, 2, 3, 4, 5}, {1, 2, -1, 4, 5, -1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(eliminationTree(graphOf(6, r.edges), r.perm), r.parent);
  }
}

TEST(SparseOrder, PostorderListsEverySubtreeBeforeItsRoot) {
  struct Row {
    const char* name;
    std::vector<int> parent, post;
  };
  const Row rows[] = {
      {"a chain", {1, 2, 3, 4, 5, -1}, {0, 1, 2, 3, 4, 5}},
      // 5 <- 4 <- {2, 3}, 3 <- {0, 1}: the children in ascending order.
      {"path, even vertices first", {3, 3, 4, 4, 5, -1}, {2, 0, 1, 3, 4, 5}},
      {"a star", {5, 5, 5, 5, 5, -1}, {0, 1, 2, 3, 4, 5}},
      // Roots 0 and 2 in ascending order: 0 <- 1, 2 <- {3, 4}.
      {"a forest", {-1, 0, -1, 2, 2}, {1, 0, 3, 4, 2}},
      {"children after their parent", {-1, 0, 1, 0}, {2, 1, 3, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(postorder(r.parent), r.post);
  }
}

TEST(SparseOrder, ColumnStructureOfAPathAndAnArrow) {
  using Rows = std::vector<std::vector<int>>;
  struct Row {
    const char* name;
    const std::vector<std::pair<int, int>>& edges;
    std::vector<int> perm;
    Rows structure;
  };
  const Row rows[] = {
      {"path", kPath, {0, 1, 2, 3, 4, 5}, {{1}, {2}, {3}, {4}, {5}, {}}},
      {"path, even vertices first", kPath, {0, 2, 4, 1, 3, 5}, {{3}, {3, 4}, {4, 5}, {4}, {5}, {}}},
      {"arrow, hub first",
       kArrow,
       {0, 1, 2, 3, 4, 5},
       {{1, 2, 3, 4, 5}, {2, 3, 4, 5}, {3, 4, 5}, {4, 5}, {5}, {}}},
      {"arrow, hub last", kArrow, {1, 2, 3, 4, 5, 0}, {{5}, {5}, {5}, {5}, {5}, {}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const NodeGraph g = graphOf(6, r.edges);
    EXPECT_EQ(columnStructure(g, orderOf(g, r.perm)), r.structure);
  }
}

// The nodes of an NX x NY grid of four-node elements of unit side, node
// (i, j) numbered j (NX + 1) + i + 1.
struct Grid {
  Mesh m;
  std::unique_ptr<PlateArrays> pl;
  NodeGraph g;
  Grid(int nx, int ny) : m(rectMesh(4, nx, ny, nx, ny)) {
    pl = makePlate(m, 2, Material{}, {});
    g = nodeGraph(pl->LNODS, pl->COORD, std::vector<char>(6 * m.npoin(), 0));
  }
};

TEST(SparseOrder, NestedDissectionCutsAGridAlongItsMiddleLine) {
  // 9 x 9 nodes: the cut at x = 4 takes the nine nodes of that line and
  // leaves 36 on either side; x is tried before y, and no cut is better.
  Grid grid(8, 8);
  const std::vector<int> order = nestedDissection(grid.g);
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> all(81);
  std::iota(all.begin(), all.end(), 0);
  ASSERT_EQ(sorted, all);  // a permutation
  auto x = [&](int q) { return grid.g.x[order[q]]; };
  for (int q = 0; q < 36; ++q) EXPECT_LT(x(q), 4.0) << q;  // the side below first
  for (int q = 36; q < 72; ++q) EXPECT_GT(x(q), 4.0) << q;
  for (int q = 72; q < 81; ++q) EXPECT_EQ(x(q), 4.0) << q;  // the line last, ascending
  EXPECT_TRUE(std::is_sorted(order.begin() + 72, order.end()));
  // The side below (4 x 9 nodes) is cut again along y = 4, its line of four
  // last.
  for (int q = 32; q < 36; ++q) EXPECT_EQ(grid.g.y[order[q]], 4.0) << q;
}

TEST(SparseOrder, NestedDissectionKeepsWhatItCannotCut) {
  // Sixteen nodes are one piece; nodes on one point admit no cut.
  struct Row {
    const char* name;
    NodeGraph g;
  };
  Grid four(3, 3);  // 16 nodes
  Grid five(4, 4);  // 25 nodes, then all moved to one point
  five.g.x.assign(25, 1.0);
  five.g.y.assign(25, 1.0);
  const Row rows[] = {{"16 nodes", four.g}, {"25 nodes on one point", five.g}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<int> natural(r.g.n);
    std::iota(natural.begin(), natural.end(), 0);
    EXPECT_EQ(nestedDissection(r.g), natural);
  }
}

TEST(SparseOrder, EliminationOrderIsAPostorderOfItsTree) {
  // Every subtree in consecutive positions ending at its root: the parent
  // comes later, and a subtree holds every position from its first
  // descendant on.
  Grid grid(10, 7);
  const EliminationOrder o = eliminationOrder(grid.g);
  const int n = grid.g.n;
  std::vector<int> firstDesc(n);
  std::iota(firstDesc.begin(), firstDesc.end(), 0);
  for (int j = 0; j < n; ++j) {
    EXPECT_EQ(o.inv[o.perm[j]], j);
    if (o.parent[j] < 0) continue;
    EXPECT_GT(o.parent[j], j);
    firstDesc[o.parent[j]] = std::min(firstDesc[o.parent[j]], firstDesc[j]);
  }
  // Each subtree holds exactly the positions from its first descendant on.
  std::vector<int> size(n, 1);
  for (int j = 0; j < n; ++j)
    if (o.parent[j] >= 0) size[o.parent[j]] += size[j];
  for (int j = 0; j < n; ++j) EXPECT_EQ(size[j], j - firstDesc[j] + 1) << j;
  // Four nodes (one piece, kept in their order) joined 0 - 2, 1 - 3, 2 - 3:
  // the tree of that order, 3 <- {1, 2}, 2 <- 0, is not in postorder; the
  // postorder 1, 0, 2, 3 and its tree by hand.
  const EliminationOrder small = eliminationOrder(graphOf(4, {{0, 2}, {1, 3}, {2, 3}}));
  EXPECT_EQ(small.perm, (std::vector<int>{1, 0, 2, 3}));
  EXPECT_EQ(small.inv, (std::vector<int>{1, 0, 2, 3}));
  EXPECT_EQ(small.parent, (std::vector<int>{3, 2, 3, -1}));
}

TEST(SparsePlan, FrontsOfATwoByTwoMesh) {
  // Natural order (nine nodes: one piece), a chain of a tree. Column
  // structures by hand: 1 {2 4 5}, 2 {3 4 5 6}, 3 {4 5 6}, 4 {5 6 7 8},
  // 5 {6 7 8 9}, 6 {7 8 9}, 7 {8 9}, 8 {9}, 9 {}: node 3 joins node 2, and
  // 6 to 9 join 5. With node 9 held whole and node 1 in three variables,
  // 5 to 8 join 4.
  struct Row {
    const char* name;
    std::vector<Fix> fixes;
    std::vector<int> start, first, nrow;
  };
  const Row rows[] = {
      {"all free", {}, {0, 1, 3, 4, 9}, {0, 6, 18, 24, 54}, {24, 30, 30, 30}},
      {"nodes 1 and 9 held",
       {{1, {1, 0, 1, 0, 1, 0}, {}}, {9, {1, 1, 1, 1, 1, 1}, {}}},
       {0, 1, 3, 8},
       {0, 3, 15, 45},
       {21, 30, 30}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const Mesh m = rectMesh(4, 2, 2, 2.0, 2.0);
    auto pl = makePlate(m, 2, Material{}, r.fixes);
    const std::vector<char> held = heldOf(r.fixes);
    const NodeGraph g = nodeGraph(pl->LNODS, pl->COORD, held);
    const EliminationOrder o = eliminationOrder(g);
    const Columns cols = freeColumns(g, o, held, 6);
    const FrontTable f = frontTable(o, columnStructure(g, o), cols);
    const int nsup = static_cast<int>(r.nrow.size());
    ASSERT_EQ(f.nsup, nsup);
    EXPECT_EQ(f.start, r.start);
    EXPECT_EQ(f.first, r.first);
    EXPECT_EQ(cols.ncols, r.first.back());
    std::size_t off = 0;
    for (int s = 0; s < nsup; ++s) {
      const int ncol = r.first[s + 1] - r.first[s];
      EXPECT_EQ(f.rowPtr[s + 1] - f.rowPtr[s], static_cast<std::size_t>(r.nrow[s])) << s;
      // Its own columns first, then the later ones, ascending.
      for (int i = 0; i < ncol; ++i) EXPECT_EQ(f.rows[f.rowPtr[s] + i], r.first[s] + i);
      EXPECT_TRUE(std::is_sorted(f.rows.begin() + f.rowPtr[s], f.rows.begin() + f.rowPtr[s + 1]));
      EXPECT_EQ(f.lOff[s], off);
      off += static_cast<std::size_t>(r.nrow[s]) * ncol;
      // A chain: the parent of a front is the next.
      EXPECT_EQ(f.parent[s], s + 1 < nsup ? s + 1 : -1);
      EXPECT_EQ(f.kidPtr[s + 1] - f.kidPtr[s], s > 0 ? 1 : 0);
    }
    EXPECT_EQ(f.lOff[nsup], off);
    EXPECT_EQ(f.widest, r.first[nsup] - r.first[nsup - 1]);
    // The rows of the first front: its node's columns and those of nodes
    // 2, 4 and 5.
    std::vector<int> rows0(f.rows.begin(), f.rows.begin() + f.rowPtr[1]);
    std::vector<int> want;
    for (int c = 0; c < r.first[1]; ++c) want.push_back(c);
    for (int node : {2, 4, 5})
      for (int d = 1; d <= 6; ++d) {
        const int c = cols.varCol[6 * (node - 1) + d - 1];
        if (c >= 0) want.push_back(c);
      }
    std::sort(want.begin(), want.end());
    EXPECT_EQ(rows0, want);
  }
}

// Three fronts by hand: leaves 0 and 1 (one column, rows {0, 2} and
// {1, 2}) below a dense root 2 of twenty columns.
FrontTable threeFronts() {
  FrontTable f;
  f.nsup = 3;
  f.first = {0, 1, 2, 22};
  f.rows = {0, 2, 1, 2};
  for (int c = 2; c < 22; ++c) f.rows.push_back(c);
  f.rowPtr = {0, 2, 4, 24};
  f.parent = {2, 2, -1};
  f.kidPtr = {0, 0, 0, 2};
  f.kids = {0, 1};
  f.lOff = {0, 2, 4, 404};
  f.widest = 20;
  return f;
}

TEST(SparsePlan, WorkTasksStacksAndStepsOfThreeFronts) {
  // A front of c own columns and r rows: column j takes j updates on its
  // r - j rows, and the update part the lower triangle of its m = r - c
  // rows from each own column.
  for (int c = 1; c <= 7; c += 3)
    for (int r = c; r <= c + 9; r += 3) {
      double count = 0.0;
      for (int j = 0; j < c; ++j) count += j * (r - j);
      count += (r - c) * (r - c + 1) / 2.0 * c;
      EXPECT_EQ(frontWork(c, r), count) << c << " x " << r;
    }
  const FrontTable f = threeFronts();
  const TreeWork w = treeWork(f);
  // The leaves: one update each; the root: 20 x 19 x 20 / 2 - 19 x 20 x 39 / 6.
  EXPECT_EQ(w.sub, (std::vector<double>{1.0, 1.0, 1332.0}));
  EXPECT_EQ(w.total, 1332.0);
  EXPECT_EQ(w.subFirst, (std::vector<int>{0, 1, 0}));
  // The root holds more than 1/48 of the work and goes on top; the leaves
  // are the tasks, their rows within their own column before the root's.
  const TaskList t = taskList(f, w);
  EXPECT_EQ(t.ntask, 2);
  EXPECT_EQ(t.taskFirst, (std::vector<int>{0, 1}));
  EXPECT_EQ(t.taskRoot, (std::vector<int>{0, 1}));
  EXPECT_EQ(t.taskOf, (std::vector<int>{0, 1, -1}));
  EXPECT_EQ(t.top, (std::vector<int>{2}));
  EXPECT_EQ(t.rowSplit, (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(t.taskOrder, (std::vector<int>{0, 1}));
  // Each leaf's update (1 x 1) on its task's stack; the root has none.
  const StackLayout st = stackLayout(f, t);
  EXPECT_EQ(st.updAt, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(st.size, 2u);
  EXPECT_EQ(st.topUpdate, 0u);
  // The two tasks, then the root: the wait for the tasks, its rows' entries
  // (20 rows: one step), its one block of columns; no rows below it and no
  // update part.
  const StepList sl = stepList(f, t);
  ASSERT_EQ(sl.steps.size(), 5u);
  const StepKind kinds[] = {StepKind::Task, StepKind::Task, StepKind::Children, StepKind::Gather,
                            StepKind::Block};
  const int needs[] = {0, 0, 0, 1, 2};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(sl.steps[i].kind, kinds[i]) << i;
    EXPECT_EQ(sl.steps[i].needs, needs[i]) << i;
  }
  EXPECT_EQ(sl.steps[3].b, 20);
  EXPECT_EQ(sl.steps[4].b, 20);
  EXPECT_EQ(sl.topSteps, (std::vector<int>{3}));
}

// The plan of a simply supported plate of NX x NY eight-node elements, its
// element order shuffled, with a restrained inner node.
struct PlanCase {
  Mesh m;
  std::vector<Fix> fixes;
  std::unique_ptr<PlateArrays> pl;
  Plan p;
  PlanCase(int nx, int ny, unsigned seed) : m(rectMesh(8, nx, ny, 2.0 * nx, 2.0 * ny)) {
    std::mt19937 rng(seed);
    std::shuffle(m.el.begin(), m.el.end(), rng);
    fixes = simpleSupport(m, 2.0 * nx, 2.0 * ny);
    int inner = 0;  // the corner node at (2, 2)
    for (int n = 1; n <= m.npoin(); ++n)
      if (m.x[n - 1] == 2.0 && m.y[n - 1] == 2.0) inner = n;
    fixes.push_back({inner, {1, 0, 1, 0, 1, 0}, {}});
    pl = makePlate(m, 2, Material{}, fixes);
    p = makePlan(pl->LNODS, pl->COORD, heldOf(fixes), HUGE_VAL);
  }
};

TEST(SparsePlan, TasksCoverTheTreeAndTopFrontsAreTheLargeSubtrees) {
  PlanCase c(12, 10, 3);
  ASSERT_TRUE(c.p.usable);
  const FrontTable& f = c.p.fronts;
  const TaskList& t = c.p.tasks;
  const TreeWork w = treeWork(f);
  ASSERT_GT(t.ntask, 1);
  ASSERT_GE(t.top.size(), 1u);
  std::vector<int> owner(f.nsup, -2);
  for (int k = 0; k < t.ntask; ++k) {
    // A whole subtree of no more than its share of the work.
    EXPECT_EQ(t.taskFirst[k], w.subFirst[t.taskRoot[k]]);
    EXPECT_LE(w.sub[t.taskRoot[k]], w.total / kTaskShare);
    const int up = f.parent[t.taskRoot[k]];
    EXPECT_TRUE(up >= 0 && t.taskOf[up] < 0) << "a task's root is below a top front";
    for (int s = t.taskFirst[k]; s <= t.taskRoot[k]; ++s) {
      EXPECT_EQ(owner[s], -2) << s;
      owner[s] = k;
    }
  }
  for (int s : t.top) {
    EXPECT_EQ(owner[s], -2) << s;
    owner[s] = -1;
    EXPECT_GT(w.sub[s], w.total / kTaskShare);
    EXPECT_TRUE(f.parent[s] < 0 || t.taskOf[f.parent[s]] < 0);
  }
  EXPECT_EQ(owner, t.taskOf);
  EXPECT_TRUE(std::is_sorted(t.top.begin(), t.top.end()));
  for (int k = 1; k < t.ntask; ++k)
    EXPECT_GE(w.sub[t.taskRoot[t.taskOrder[k - 1]]], w.sub[t.taskRoot[t.taskOrder[k]]]);
  // A front's rows within its task's columns come first.
  for (int s = 0; s < f.nsup; ++s) {
    if (t.taskOf[s] < 0) continue;
    const int end = f.first[t.taskRoot[t.taskOf[s]] + 1];
    for (std::size_t i = f.rowPtr[s]; i < f.rowPtr[s + 1]; ++i)
      EXPECT_EQ(f.rows[i] < end, static_cast<int>(i - f.rowPtr[s]) < t.rowSplit[s]);
  }
}

TEST(SparsePlan, StackKeepsEveryUpdateUntilItsParentTakesIt) {
  // Fronts of different tasks (or a task and the top fronts) may run at
  // once: their updates never share a place. In one task, or on top, a
  // front's update waits from the front to its parent: the fronts between
  // put theirs elsewhere. A front of a task builds its update where it
  // waits, its children's read meanwhile: theirs lie elsewhere too.
  PlanCase c(12, 10, 5);
  ASSERT_TRUE(c.p.usable);
  const FrontTable& f = c.p.fronts;
  const TaskList& t = c.p.tasks;
  const StackLayout& st = c.p.stack;
  auto size = [&](int s) {
    const std::size_t m = f.rowPtr[s + 1] - f.rowPtr[s] - (f.first[s + 1] - f.first[s]);
    return updateAt(m, m);
  };
  auto overlap = [&](int a, int b) {
    return st.updAt[a] < st.updAt[b] + size(b) && st.updAt[b] < st.updAt[a] + size(a);
  };
  int checked = 0;
  for (int a = 0; a < f.nsup; ++a) {
    EXPECT_LE(st.updAt[a] + size(a), st.size);
    if (t.taskOf[a] < 0) {
      EXPECT_LE(size(a), st.topUpdate);
    }
    if (size(a) == 0) continue;
    const int up = f.parent[a];
    for (int b = 0; b < f.nsup; ++b) {
      if (b == a || size(b) == 0) continue;
      // b's written while a's waits, or a's read while b's is built where it
      // waits (a front of a task).
      const bool between = b > a && (up < 0 || b < up);
      const bool building = b == up && t.taskOf[b] >= 0;
      const bool together = t.taskOf[a] != t.taskOf[b] || between || building;
      if (!together) continue;
      EXPECT_FALSE(overlap(a, b)) << a << " and " << b;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST(SparsePlan, StepsCoverEveryTopFrontOnceAndWaitOnlyForStepsBefore) {
  PlanCase c(12, 10, 7);
  ASSERT_TRUE(c.p.usable);
  const FrontTable& f = c.p.fronts;
  const TaskList& t = c.p.tasks;
  const std::vector<Step>& steps = c.p.steps.steps;
  std::size_t i = 0;
  for (int k = 0; k < t.ntask; ++k, ++i) {
    ASSERT_EQ(steps[i].kind, StepKind::Task);
    EXPECT_EQ(steps[i].k, t.taskOrder[k]);
  }
  bool severalBlocks = false;
  for (std::size_t k = 0; k < t.top.size(); ++k) {
    SCOPED_TRACE(k);
    const int s = t.top[k];
    const int ncol = f.first[s + 1] - f.first[s];
    const int nrow = static_cast<int>(f.rowPtr[s + 1] - f.rowPtr[s]), m = nrow - ncol;
    severalBlocks = severalBlocks || ncol > kBlock;
    const std::size_t begin = i;
    // Ranges each kind covers, in order, with what a step waits for.
    std::vector<int> gathered, blocks, updated, stored;
    int blockAt = -1, blockEnd = 0, belowEnd = 0, firstUpdate = -1, firstStore = -1;
    ASSERT_EQ(steps[i].kind, StepKind::Children);
    for (++i; i < steps.size() && steps[i].kind != StepKind::Children; ++i) {
      const Step& st = steps[i];
      const int n = static_cast<int>(i - begin);
      ASSERT_EQ(st.k, static_cast<int>(k));
      ASSERT_LE(st.needs, n) << "a step waits for itself or a later one";
      switch (st.kind) {
        case StepKind::Gather:
          EXPECT_EQ(st.a, gathered.empty() ? 0 : gathered.back());
          gathered.push_back(st.b);
          EXPECT_EQ(st.needs, 1);
          break;
        case StepKind::Block:
          if (blockAt >= 0) {
            EXPECT_EQ(belowEnd, nrow);  // the block before, all its rows
          }
          EXPECT_EQ(st.a, blockEnd);
          EXPECT_EQ(st.needs, n);  // every step before it
          blockAt = n;
          blockEnd = st.b;
          belowEnd = st.b;
          blocks.push_back(st.b);
          break;
        case StepKind::Below:
          EXPECT_EQ(st.r0, belowEnd);
          EXPECT_EQ(st.b, blockEnd);
          EXPECT_EQ(st.needs, blockAt + 1);  // its block
          belowEnd = st.r1;
          break;
        case StepKind::Update:
          if (firstUpdate < 0) firstUpdate = n;
          EXPECT_EQ(st.a, updated.empty() ? 0 : updated.back());
          EXPECT_EQ(st.needs, firstUpdate);  // every column of the block done
          updated.push_back(st.b);
          break;
        case StepKind::Store:
          if (firstStore < 0) firstStore = n;
          EXPECT_EQ(st.a, stored.empty() ? 0 : stored.back());
          EXPECT_EQ(st.needs, firstStore);  // the whole update done
          stored.push_back(st.b);
          break;
        default:
          ADD_FAILURE() << "a task among the top fronts";
      }
    }
    EXPECT_EQ(gathered.back(), nrow);
    EXPECT_EQ(blocks.back(), ncol);
    EXPECT_EQ(belowEnd, nrow);
    EXPECT_EQ(updated.empty() ? 0 : updated.back(), m);
    EXPECT_EQ(stored.empty() ? 0 : stored.back(), m);
    EXPECT_EQ(c.p.steps.topSteps[k], static_cast<int>(i - begin));
  }
  EXPECT_EQ(i, steps.size());
  EXPECT_TRUE(severalBlocks);
}

TEST(SparsePlan, EveryElementEntryHasOnePlaceAtItsRowAndColumn) {
  // Each entry on or below the diagonal of an element matrix between free
  // variables lies, once, in the block of the front that eliminates the
  // earlier of its two variables, at their row and column, in the list of
  // the task or top front that factorises it; each with a prescribed
  // variable is a coupling.
  for (auto [nx, ny] : {std::pair{2, 2}, std::pair{9, 7}}) {
    SCOPED_TRACE(std::to_string(nx) + " x " + std::to_string(ny));
    PlanCase c(nx, ny, 11);
    ASSERT_TRUE(c.p.usable);
    const Plan& p = c.p;
    const FrontTable& f = p.fronts;
    const int nevab = PLCTL.NEVAB, nelem = PLCTL.NELEM;
    const std::size_t perElement = static_cast<std::size_t>(nevab) * nevab;
    auto variable = [&](std::size_t src, bool row) {
      const int e = static_cast<int>(src / perElement) + 1;
      const int k = static_cast<int>(src % perElement / nevab) + 1;
      const int l = static_cast<int>(src % nevab) + 1;
      const int q = row ? l : k;  // the entry's row is l <= k
      return 6 * (c.pl->LNODS((q - 1) / 6 + 1, e) - 1) + (q - 1) % 6 + 1;
    };
    std::vector<char> seen(perElement * nelem, 0);
    const int nparts = static_cast<int>(p.entries.entPtr.size()) - 1;
    for (int part = 0; part < nparts; ++part)
      for (std::size_t i = p.entries.entPtr[part]; i < p.entries.entPtr[part + 1]; ++i) {
        const std::size_t src = p.entries.entSrc[i], dst = p.entries.entDst[i];
        ASSERT_EQ(seen[src]++, 0);
        const int s =
            static_cast<int>(std::upper_bound(f.lOff.begin(), f.lOff.end(), dst) - f.lOff.begin()) -
            1;
        const std::size_t nrow = f.rowPtr[s + 1] - f.rowPtr[s];
        const int col = f.first[s] + static_cast<int>((dst - f.lOff[s]) / nrow);
        const int row = f.rows[f.rowPtr[s] + (dst - f.lOff[s]) % nrow];
        EXPECT_GE(row, col);
        const std::set<int> got = {p.cols.colVar[row], p.cols.colVar[col]};
        const std::set<int> want = {variable(src, true), variable(src, false)};
        ASSERT_EQ(got, want) << "entry " << src;
        const bool first = i == p.entries.entPtr[part];
        if (part < p.tasks.ntask) {
          // A task's entries in the order of the elements.
          EXPECT_EQ(p.tasks.taskOf[s], part);
          EXPECT_TRUE(first || p.entries.entSrc[i - 1] < src);
        } else {
          // A top front's by its columns.
          EXPECT_EQ(p.tasks.top[part - p.tasks.ntask], s);
          EXPECT_TRUE(first ||
                      (p.entries.entDst[i - 1] - f.lOff[s]) / nrow <= (dst - f.lOff[s]) / nrow);
        }
      }
    const std::vector<Coupling>& coupling = p.entries.coupling;
    ASSERT_FALSE(coupling.empty());
    for (std::size_t i = 0; i < coupling.size(); ++i) {
      const Coupling& cp = coupling[i];
      ASSERT_EQ(seen[cp.src]++, 0);
      EXPECT_EQ(cp.r, variable(cp.src, true));
      EXPECT_EQ(cp.c, variable(cp.src, false));
      EXPECT_TRUE(p.held[cp.r - 1] || p.held[cp.c - 1]);
      if (i > 0) {
        EXPECT_LT(coupling[i - 1].src, cp.src);  // in the order of the elements
      }
    }
    // Nothing else: every entry with l <= k is placed once.
    for (std::size_t src = 0; src < seen.size(); ++src) {
      const std::size_t k = src % perElement / nevab, l = src % nevab;
      EXPECT_EQ(seen[src], l <= k ? 1 : 0) << src;
    }
    // The elements are taken in blocks side by side: the lists are the same
    // on one thread and on eight.
    for (int threads : {1, 8}) {
      setProcessorCount(8);
      NTHREQ = threads;
      const Plan q = makePlan(c.pl->LNODS, c.pl->COORD, heldOf(c.fixes), HUGE_VAL);
      NTHREQ = 0;
      setProcessorCount(0);
      const EntryPlaces &a = p.entries, &b = q.entries;
      ASSERT_EQ(b.entPtr, a.entPtr) << threads;
      const std::size_t n = a.entPtr.back();
      EXPECT_TRUE(std::equal(a.entSrc.data(), a.entSrc.data() + n, b.entSrc.data())) << threads;
      EXPECT_TRUE(std::equal(a.entDst.data(), a.entDst.data() + n, b.entDst.data())) << threads;
      ASSERT_EQ(b.coupling.size(), a.coupling.size()) << threads;
      for (std::size_t i = 0; i < a.coupling.size(); ++i)
        EXPECT_EQ(b.coupling[i].src, a.coupling[i].src) << i;
    }
  }
}

TEST(SparsePlan, MeshesItCannotTake) {
  // Too much work, and a node with free variables that no element holds:
  // the plan is made (and kept for the mesh) but not usable.
  PlanCase c(4, 3, 1);
  const std::vector<char> held = heldOf(c.fixes);
  EXPECT_TRUE(makePlan(c.pl->LNODS, c.pl->COORD, held, HUGE_VAL).usable);
  const Plan tooLong = makePlan(c.pl->LNODS, c.pl->COORD, held, 1000.0);
  EXPECT_TRUE(tooLong.made);
  EXPECT_FALSE(tooLong.usable);
  EXPECT_TRUE(samePlan(tooLong, c.pl->LNODS, held));
  Mesh m = c.m;
  m.x.push_back(-1.0);
  m.y.push_back(-1.0);
  auto pl = makePlate(m, 2, Material{}, c.fixes);
  const Plan loose = makePlan(pl->LNODS, pl->COORD, heldOf(c.fixes), HUGE_VAL);
  EXPECT_TRUE(loose.made);
  EXPECT_FALSE(loose.usable);
}

}  // namespace
}  // namespace korva
