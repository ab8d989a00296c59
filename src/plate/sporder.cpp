#include "plate/sporder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "plate/pldata.h"

namespace korva::sparse {

namespace {

// The elements that hold each node, in element order: those of node n are
// list[ptr[n]] .. list[ptr[n + 1] - 1].
struct NodeElements {
  std::vector<int> ptr, list;
};

NodeElements nodeElements(const Tab2<int>& LNODS) {
  const PlateControl& c = PLCTL;
  NodeElements ne;
  ne.ptr.assign(c.NPOIN + 2, 0);
  for (int e = 1; e <= c.NELEM; ++e)
    for (int k = 1; k <= c.NNODE; ++k) ++ne.ptr[LNODS(k, e) + 1];
  for (int n = 1; n <= c.NPOIN; ++n) ne.ptr[n + 1] += ne.ptr[n];
  ne.list.resize(ne.ptr[c.NPOIN + 1]);
  std::vector<int> fill(ne.ptr.begin(), ne.ptr.end() - 1);
  for (int e = 1; e <= c.NELEM; ++e)
    for (int k = 1; k <= c.NNODE; ++k) ne.list[fill[LNODS(k, e)]++] = e;
  return ne;
}

// Sorts a piece of the graph along the coordinates C, the vertex number
// breaking ties: one order for a set of vertices, whatever order it had.
void sortAlong(std::vector<int>& piece, const std::vector<double>& c) {
  std::sort(piece.begin(), piece.end(),
            [&](int a, int b) { return c[a] < c[b] || (c[a] == c[b] && a < b); });
}

// A cut of a piece: along x (axis 0) or y (1) at the coordinate of the
// node at position `at` of the piece sorted along it, taking `sep` nodes
// into its line, off = |2 at - n| from halving the piece of n; axis -1:
// none.
struct Cut {
  int axis, at, sep, off;
};

// The nested dissection of a graph, piece by piece.
struct Dissection {
  const NodeGraph& g;
  std::vector<int> order;
  std::vector<int> mark;              // per vertex: the stamp of the set it was last put in
  std::vector<double> lowNbr, coord;  // per vertex; per position of the piece
  std::vector<int> sepAt;             // separator size of the cut at each position
  int stamp = 0;

  explicit Dissection(const NodeGraph& graph)
      : g(graph),
        mark(graph.n, 0),
        lowNbr(graph.n, 0.0),
        coord(graph.n, 0.0),
        sepAt(graph.n + 1, 0) {}

  // The sizes of the lines of the cuts of a piece sorted along coordinates
  // C (its vertices marked with the current stamp): the changes of the size
  // from one position to the next in sepAt, the coordinates in coord. A cut
  // at the coordinate of position `at` takes the nodes from there on that
  // reach below it: node v for the cuts above its lowest neighbour in the
  // piece up to its own coordinate, counted for all cuts in one sweep.
  void separatorSizes(const std::vector<int>& piece, const std::vector<double>& c) {
    const int n = static_cast<int>(piece.size());
    for (int v : piece) {
      double low = std::numeric_limits<double>::infinity();
      for (int k = g.xadj[v]; k < g.xadj[v + 1]; ++k)
        if (mark[g.adj[k]] == stamp) low = std::min(low, c[g.adj[k]]);
      lowNbr[v] = low;
    }
    for (int q = 0; q < n; ++q) coord[q] = c[piece[q]];
    std::fill(sepAt.begin(), sepAt.begin() + n + 1, 0);
    for (int v : piece) {
      if (!(lowNbr[v] < c[v])) continue;
      const auto from = std::upper_bound(coord.begin(), coord.begin() + n, lowNbr[v]);
      const auto to = std::upper_bound(coord.begin(), coord.begin() + n, c[v]);
      ++sepAt[from - coord.begin()];
      --sepAt[to - coord.begin()];
    }
  }

  // The cut of the piece with the fewest nodes in its line, the most even
  // of those that tie, along x before y; axis -1 when no cut leaves enough
  // on either side. Leaves the piece sorted along y.
  Cut bestCut(std::vector<int>& piece) {
    const int n = static_cast<int>(piece.size());
    ++stamp;
    for (int v : piece) mark[v] = stamp;
    const int lo = std::max(1, static_cast<int>(std::ceil(kLeastShare * n)));
    const int hi = n - lo;
    Cut best{-1, 0, n + 1, n};
    for (int axis = 0; axis < 2; ++axis) {
      const std::vector<double>& c = axis == 0 ? g.x : g.y;
      sortAlong(piece, c);
      separatorSizes(piece, c);
      int sep = 0;
      for (int at = 0; at <= hi; ++at) {
        sep += sepAt[at];
        if (at < lo || coord[at] == coord[at - 1]) continue;
        const int off = std::abs(2 * at - n);
        if (sep < best.sep || (sep == best.sep && off < best.off)) best = {axis, at, sep, off};
      }
    }
    return best;
  }

  // A piece that is not cut goes into the order as its vertices are
  // numbered.
  void appendSorted(std::vector<int>& piece) {
    std::sort(piece.begin(), piece.end());
    order.insert(order.end(), piece.begin(), piece.end());
  }

  // Orders a piece: the side below its best cut, then the side above, then
  // the line of the cut.
  void cut(std::vector<int> piece) {
    if (static_cast<int>(piece.size()) <= kLeafNodes) {
      appendSorted(piece);
      return;
    }
    const Cut best = bestCut(piece);
    if (best.axis < 0) {
      appendSorted(piece);
      return;
    }
    if (best.axis == 0) sortAlong(piece, g.x);  // bestCut left it sorted along y
    // Below the cut; above it, the nodes that reach below go into the line.
    std::vector<int> below(piece.begin(), piece.begin() + best.at), above, line;
    ++stamp;
    for (int v : below) mark[v] = stamp;
    for (std::size_t q = best.at; q < piece.size(); ++q) {
      const int v = piece[q];
      bool reaches = false;
      for (int k = g.xadj[v]; k < g.xadj[v + 1] && !reaches; ++k) reaches = mark[g.adj[k]] == stamp;
      (reaches ? line : above).push_back(v);
    }
    std::vector<int>().swap(piece);
    cut(std::move(below));
    cut(std::move(above));
    appendSorted(line);
  }
};

std::vector<int> inverse(const std::vector<int>& perm) {
  std::vector<int> inv(perm.size());
  for (std::size_t j = 0; j < perm.size(); ++j) inv[perm[j]] = static_cast<int>(j);
  return inv;
}

}  // namespace

NodeGraph nodeGraph(const Tab2<int>& LNODS, const Tab2<double>& COORD,
                    const std::vector<char>& held) {
  const PlateControl& c = PLCTL;
  const int npoin = c.NPOIN, nnode = c.NNODE, ndofn = c.NDOFN;
  const NodeElements ne = nodeElements(LNODS);
  NodeGraph g;
  g.vertexOf.assign(npoin + 1, -1);
  for (int n = 1; n <= npoin; ++n) {
    bool free = false;
    for (int d = 1; d <= ndofn; ++d) free = free || !held[(n - 1) * ndofn + d - 1];
    if (!free) continue;
    if (ne.ptr[n + 1] == ne.ptr[n]) {
      g.whole = false;
      return g;
    }
    g.vertexOf[n] = g.n++;
    g.node.push_back(n);
    // Coordinates only steer the order: one that is not finite counts as 0.
    const double x = COORD(1, n), y = COORD(2, n);
    g.x.push_back(std::isfinite(x) ? x : 0.0);
    g.y.push_back(std::isfinite(y) ? y : 0.0);
  }
  std::vector<int> seen(g.n, -1);
  g.xadj.push_back(0);
  for (int v = 0; v < g.n; ++v) {
    const int n = g.node[v];
    seen[v] = v;
    for (int q = ne.ptr[n]; q < ne.ptr[n + 1]; ++q)
      for (int k = 1; k <= nnode; ++k) {
        const int u = g.vertexOf[LNODS(k, ne.list[q])];
        if (u >= 0 && seen[u] != v) {
          seen[u] = v;
          g.adj.push_back(u);
        }
      }
    g.xadj.push_back(static_cast<int>(g.adj.size()));
  }
  return g;
}

std::vector<int> nestedDissection(const NodeGraph& g) {
  Dissection nd(g);
  std::vector<int> all(g.n);
  for (int v = 0; v < g.n; ++v) all[v] = v;
  nd.cut(std::move(all));
  return std::move(nd.order);
}

std::vector<int> eliminationTree(const NodeGraph& g, const std::vector<int>& perm) {
  // Each column's ancestors are found along the tree built so far, whose
  // paths are shortened to the column's position as they are walked.
  const int n = g.n;
  const std::vector<int> inv = inverse(perm);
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

std::vector<int> postorder(const std::vector<int>& parent) {
  const int n = static_cast<int>(parent.size());
  // Children of every node, ascending: head of the list, and the next.
  std::vector<int> head(n, -1), next(n, -1), post, stack;
  for (int j = n - 1; j >= 0; --j)
    if (parent[j] >= 0) {
      next[j] = head[parent[j]];
      head[parent[j]] = j;
    }
  for (int r = 0; r < n; ++r) {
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
  return post;
}

EliminationOrder eliminationOrder(const NodeGraph& g) {
  const std::vector<int> nd = nestedDissection(g);
  const std::vector<int> tree = eliminationTree(g, nd);
  const std::vector<int> post = postorder(tree);
  // A postorder lists every node after its descendants, which leaves the
  // factor's structure, and so its tree, as they were: the parent of every
  // position is its old parent, renumbered.
  const std::vector<int> at = inverse(post);
  EliminationOrder o;
  o.perm.resize(g.n);
  o.parent.resize(g.n);
  for (int k = 0; k < g.n; ++k) {
    o.perm[k] = nd[post[k]];
    const int up = tree[post[k]];
    o.parent[k] = up < 0 ? -1 : at[up];
  }
  o.inv = inverse(o.perm);
  return o;
}

std::vector<std::vector<int>> columnStructure(const NodeGraph& g, const EliminationOrder& o) {
  const int nv = g.n;
  std::vector<std::vector<int>> rows(nv);
  // Children of every position, ascending (head of the list, and the next).
  std::vector<int> kidHead(nv, -1), kidNext(nv, -1), seen(nv, -1);
  for (int j = nv - 1; j >= 0; --j)
    if (o.parent[j] >= 0) {
      kidNext[j] = kidHead[o.parent[j]];
      kidHead[o.parent[j]] = j;
    }
  for (int j = 0; j < nv; ++j) {
    std::vector<int>& s = rows[j];
    seen[j] = j;
    const int v = o.perm[j];
    for (int k = g.xadj[v]; k < g.xadj[v + 1]; ++k) {
      const int i = o.inv[g.adj[k]];
      if (i > j && seen[i] != j) {
        seen[i] = j;
        s.push_back(i);
      }
    }
    for (int ch = kidHead[j]; ch >= 0; ch = kidNext[ch])
      for (int i : rows[ch])
        if (i > j && seen[i] != j) {
          seen[i] = j;
          s.push_back(i);
        }
    std::sort(s.begin(), s.end());
  }
  return rows;
}

}  // namespace korva::sparse
