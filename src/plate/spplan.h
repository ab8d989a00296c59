// The plan of the sparse solve of the plate equations (spsolv.h): what its
// factorisation needs to know of a mesh before it sees a number, worked out
// once per mesh and kept. Its phases, each building one object from those
// before it:
//   eliminationOrder (sporder.h)  the order of the nodes and its tree;
//   columnStructure (sporder.h)   the rows of every node's column;
//   freeColumns                   the columns of the factor, the free variables;
//   frontStarts                   the fronts (supernodes): runs of nodes that
//                                 share their columns' structure;
//   frontTable                    the fronts' rows, blocks and tree;
//   treeWork                      the multiply-adds of every subtree;
//   taskList                      the subtrees the threads take whole and the
//                                 large fronts above them;
//   stackLayout                   where every front's update waits;
//   stepList                      the steps of a factorisation on the threads;
//   entryPlaces                   where every element entry goes in the factor;
// and makePlan, which runs them. Columns, fronts and positions count from 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "model/table.h"
#include "plate/sporder.h"

namespace korva::sparse {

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

// The columns of the factor: the free variables, node after node in the
// elimination order, each node's in the order of its degrees of freedom.
struct Columns {
  int ncols = 0;
  std::vector<int> colVar;   // column -> global variable
  std::vector<int> varCol;   // global variable (index v - 1) -> column, -1 if prescribed
  std::vector<int> nodeCol;  // per position: its node's first column; nodeCol[n] = ncols
};

// The columns of the nodes of graph G in order O; HELD[v - 1] tells whether
// global variable v is prescribed (NDOFN variables a node).
Columns freeColumns(const NodeGraph& g, const EliminationOrder& o, const std::vector<char>& held,
                    int ndofn);

// The fronts (fundamental supernodes) of the tree PARENT with the column
// structure ROWS (columnStructure). Source: J. W. H. Liu, E. G. Ng and B. W.
// Peyton, "On finding supernodes for sparse matrix computations", SIAM J.
// Matrix Anal. Appl. 14 (1993) 242-252. A node joins the front of the node
// before it when it is that node's parent and only child and their
// structures nest (its own is the other's without it). Front s holds the
// positions start[s] .. start[s + 1] - 1; start[nsup] = the node count.
std::vector<int> frontStarts(const std::vector<int>& parent,
                             const std::vector<std::vector<int>>& rows);

// The fronts in a postorder of their tree. Front s eliminates the columns
// first[s] .. first[s + 1] - 1; its rows (rows[rowPtr[s]] ..
// rows[rowPtr[s + 1] - 1]) are those columns and then the columns its
// elimination updates, ascending. Its children (kids[kidPtr[s]] ..
// kids[kidPtr[s + 1] - 1], ascending) hand it their updates, which it adds
// in that order. Its block (rows x own columns, column after column) lies
// in the factor from lOff[s].
struct FrontTable {
  int nsup = 0;
  std::vector<int> start;   // positions of the order: front s holds start[s] .. start[s + 1] - 1
  std::vector<int> ofNode;  // per position: its front
  std::vector<int> first;
  std::vector<std::size_t> rowPtr;
  std::vector<int> rows;
  std::vector<int> parent;  // per front: its parent, -1 at a root
  std::vector<int> kidPtr, kids;
  std::vector<std::size_t> lOff;
  int widest = 0;  // most columns of one front
};

// The fronts of order O with column structure ROWS and columns COLS.
FrontTable frontTable(const EliminationOrder& o, const std::vector<std::vector<int>>& rows,
                      const Columns& cols);

// Multiply-adds of the factorisation of a front of NCOL own columns and
// NROW rows: its own columns left-looking, then its update part (the lower
// triangle of the rows below them) by all of them.
double frontWork(double ncol, double nrow);

// The work of the tree of fronts.
struct TreeWork {
  double total = 0.0;         // multiply-adds of the factorisation
  std::vector<double> sub;    // per front: of its subtree
  std::vector<int> subFirst;  // per front: the first front of its subtree
};
TreeWork treeWork(const FrontTable& f);

// The threads' share: the tree is cut into subtrees (tasks), each
// factorised whole by one thread, every front the same way whichever thread
// takes it; the fronts above them (top fronts, the few large ones) are
// factorised one after the other, each by all threads, its rows and columns
// shared out. Task t holds the fronts taskFirst[t] .. taskRoot[t] and keeps
// the updates of its fronts on a stack of its own; the top fronts keep
// theirs on a stack after the tasks'.
struct TaskList {
  int ntask = 0;
  std::vector<int> taskFirst, taskRoot;
  std::vector<int> taskOrder;  // the tasks, largest first
  std::vector<int> taskOf;     // per front: its task, -1 on top
  std::vector<int> top;        // the top fronts, ascending
  std::vector<int> rowSplit;   // per front of a task: its rows within the task's columns
};

// The tasks: the largest subtree is taken apart (its root goes on top)
// while it holds more than 1 / kTaskShare of the work; the split depends on
// the mesh alone, not on the thread count.
TaskList taskList(const FrontTable& f, const TreeWork& w);

// The update of a front of m rows below its own columns is symmetric: it is
// kept as its lower triangle, column after column, each column from its
// diagonal down. Column c (from 0) starts at updateAt(m, c); the update
// holds updateAt(m, m) = m (m + 1) / 2 values.
constexpr std::size_t updateAt(std::size_t m, std::size_t c) { return c * (2 * m + 1 - c) / 2; }

// The stacks of the fronts' updates: every task's, then the top fronts'.
struct StackLayout {
  std::vector<std::size_t> updAt;  // per front: where its update waits
  std::size_t topUpdate = 0;       // largest update of a top front
  std::size_t size = 0;            // the stacks together
};

// A front of a task builds its update where it waits, so that it is never
// copied: a task keeps two stacks, one for the fronts at an even depth of
// the tree and one for those at an odd depth, and a front's update goes on
// top of its own stack while its children's, on the other, are added into
// it. A top front builds its update apart (its columns are shared out among
// the threads) and puts it on the top fronts' stack where its first child's
// started (the children's are used up by then), else on top of the stack.
StackLayout stackLayout(const FrontTable& f, const TaskList& t);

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
  int a, b;    // columns a .. b - 1 (Block, Update, Store), rows (Gather), or of the block (Below)
  int r0, r1;  // rows (Below)
  int needs;
};

// The steps of a factorisation, in the order they are handed to the
// threads: the tasks, largest first, then the steps of every top front in
// turn. A step waits only for steps before it, which are running or done,
// so the threads never wait for one another in a circle.
struct StepList {
  std::vector<Step> steps;
  std::vector<int> topSteps;  // per top front (index in top): its steps
};
StepList stepList(const FrontTable& f, const TaskList& t);

// An element entry that couples to a prescribed variable: its place in the
// element matrices and its two global variables (row of the entry first).
struct Coupling {
  std::size_t src;
  int r, c;
};

// Storage that is not cleared when it is taken. The places of the element
// entries, the factor, the stacks and the work storage of the threads are
// written before they are read, part by part by the thread that works on the
// part: the storage of a large plate is then first touched by all threads at
// once instead of cleared by one.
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
  const T& operator[](std::size_t i) const { return v[i]; }
};

// The element entries that couple free variables (on and below the
// diagonal of the element matrices), where they are in ESTIF (src) and
// where they go in the factor (dst): those of task t at entPtr[t] .. in the
// order of the elements, those of top front k at entPtr[ntask + k] .. by
// its columns, each column's in the order of the elements. Those that couple
// to a prescribed variable are in coupling, in the order of the elements.
struct EntryPlaces {
  std::vector<std::size_t> entPtr;
  Store<std::uint32_t> entSrc, entDst;
  std::vector<Coupling> coupling;
};

// The plan of a mesh: what it was made for, its order, its fronts and where
// every element entry goes.
struct Plan {
  int npoin = 0, nelem = 0, nnode = 0, ndofn = 0;
  std::vector<int> lnods;  // LNODS, element after element
  std::vector<char> held;  // per global variable (index v - 1): prescribed
  bool made = false;
  // Whether the mesh can be solved so: every node with free variables lies
  // in an element, and the factorisation takes no more than it may.
  bool usable = false;
  double work = 0.0;  // multiply-adds of a factorisation (TreeWork::total)
  Columns cols;
  FrontTable fronts;
  TaskList tasks;
  StackLayout stack;
  StepList steps;
  EntryPlaces entries;
};

// The entries of the mesh of PLCTL (LNODS) in the factor of plan P, its
// order O and graph G.
EntryPlaces entryPlaces(const Plan& p, const NodeGraph& g, const EliminationOrder& o,
                        const Tab2<int>& LNODS);

// Works out the plan for the mesh of PLCTL (LNODS, COORD) with the
// prescribed variables HELD. It is not usable when a node with free
// variables is in no element, or the factorisation would take more than
// MAXWORK multiply-adds or a factor too large to address.
Plan makePlan(const Tab2<int>& LNODS, const Tab2<double>& COORD, const std::vector<char>& held,
              double MAXWORK);

// Whether plan P was made for the mesh of PLCTL (LNODS) with HELD.
bool samePlan(const Plan& p, const Tab2<int>& LNODS, const std::vector<char>& held);

}  // namespace korva::sparse
