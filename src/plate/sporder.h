// The order of the sparse solve of the plate equations (spsolv.h) and the
// structure of its factor, node by node. A node's free variables are
// eliminated together, so the order and the structure are worked out on the
// graph of the nodes, six times smaller than that of the variables:
//   nodeGraph          the graph of the nodes that carry free variables;
//   nestedDissection   an order that eliminates the pieces of the plate
//                      before the lines of nodes that separate them;
//   eliminationTree    the tree of the factor's columns in an order;
//   postorder          an order of a tree that lists every subtree together;
//   eliminationOrder   the nested-dissection order renumbered in a
//                      postorder of its tree, and that tree;
//   columnStructure    the rows of every node's column of the factor.
// Vertices and positions count from 0; node numbers from 1, as in LNODS.
#pragma once

#include <vector>

#include "model/table.h"

namespace korva::sparse {

// Pieces of the plate of at most this many nodes are not cut further: their
// nodes are eliminated in one or a few small fronts.
constexpr int kLeafNodes = 16;
// A cut leaves at least this share of the piece's nodes on either side.
constexpr double kLeastShare = 0.25;

// The graph of the nodes that carry free variables, its vertices in the
// order of the node numbers: two nodes are joined when an element holds
// both (a node is not its own neighbour).
struct NodeGraph {
  int n = 0;                   // vertices
  std::vector<int> node;       // vertex -> node number
  std::vector<int> vertexOf;   // node number -> vertex; -1 when all its variables are prescribed
  std::vector<int> xadj, adj;  // neighbours of v: adj[xadj[v]] .. adj[xadj[v + 1] - 1]
  std::vector<double> x, y;    // per vertex: the node's coordinates (0 where not finite)
  // False when a node with free variables lies in no element: nothing
  // holds its variables, and the graph is left unfinished.
  bool whole = true;
};

// The graph of the mesh of PLCTL (connectivity LNODS, coordinates COORD
// (2, NPOIN)), HELD[v - 1] telling whether global variable v is prescribed.
// A node's neighbours are listed in the order the elements that hold it
// (ascending) name them.
NodeGraph nodeGraph(const Tab2<int>& LNODS, const Tab2<double>& COORD,
                    const std::vector<char>& held);

// Nested-dissection order of the graph (position -> vertex). Source: A.
// George, "Nested dissection of a regular finite element mesh", SIAM J.
// Numer. Anal. 10 (1973) 345-363; the cuts along lines of coordinates as in
// A. George and J. W. H. Liu, "Computer Solution of Large Sparse Positive
// Definite Systems", Prentice-Hall, 1981, ch. 8. A piece of
// more than kLeafNodes nodes is cut along the line of nodes that separates
// it with the fewest nodes, among the cuts at a coordinate of its nodes,
// along x or y, that leave at least kLeastShare of them on either side (the
// most even of those that tie); the side below the cut is ordered first,
// then the side above, each the same way, then the line. A smaller piece, or
// one that no cut divides so, keeps the order of its vertices.
std::vector<int> nestedDissection(const NodeGraph& g);

// Elimination tree of the graph in the order PERM (position -> vertex): the
// parent of position j is the first later position that its column of the
// factor reaches; -1 at a root. Built by the ancestor walk with path
// compression of J. W. H. Liu, "A compact row storage scheme for Cholesky
// factors using elimination trees", ACM Trans. Math. Software 12 (1986)
// 127-148; the tree's uses below (postorder, column structure) as in J. W. H.
// Liu, "The role of elimination trees in sparse factorization", SIAM J.
// Matrix Anal. Appl. 11 (1990) 134-172.
std::vector<int> eliminationTree(const NodeGraph& g, const std::vector<int>& perm);

// A postorder of the forest PARENT (parent of each position, -1 at a root):
// post[k] is the k-th position visited, every subtree listed together and
// before its root; the roots, and the children of a node, in ascending order.
std::vector<int> postorder(const std::vector<int>& parent);

// The order in which the nodes are eliminated, with its tree.
struct EliminationOrder {
  std::vector<int> perm;    // position -> vertex
  std::vector<int> inv;     // vertex -> position
  std::vector<int> parent;  // per position: its parent in the elimination tree, -1 at a root
};

// The nested-dissection order, renumbered in a postorder of its elimination
// tree (the same factor, its fronts' updates then waiting on a stack), and
// the tree in that order.
EliminationOrder eliminationOrder(const NodeGraph& g);

// Structure of every node's column of the factor, by position: the later
// positions it reaches once the earlier ones are eliminated, ascending, its
// own neighbours and its children's structures in the tree.
std::vector<std::vector<int>> columnStructure(const NodeGraph& g, const EliminationOrder& o);

}  // namespace korva::sparse
