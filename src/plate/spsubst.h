// The forward and back substitution of the plate's sparse solve (spsolv.h)
// with the L D L^T factor of spfactor.h, on the run's threads (WORKLOOP)
// where the factorisation ran on them, else on the calling thread. Forward,
// each front's own columns are taken off its rows below them, front after
// front in the order of the tree; back, each front's own columns are divided
// by their pivots and take the solution of the rows below them, from the
// root down: the substitution of the multifrontal method of I. S. Duff and
// J. K. Reid, "The multifrontal solution of indefinite sparse symmetric
// linear equations", ACM Trans. Math. Software 9 (1983) 302-325, over the
// tasks and top fronts of the plan (spplan.h).
//
// How the threads share it out. Every value takes the same operations in the
// same order as front by front on one thread, so the solution is bit for bit
// the same at any thread count, and every wait is for an earlier item of the
// same pass, so that a pass on any number of threads runs through.
// - Forward, items 1 .. ntask: the tasks, side by side. The rows of a task's
//   fronts within the task's own columns take only its columns; each task
//   raises its taskSolved once done.
// - Forward, the next (ntop + 1) x shares items (shares: the threads of the
//   team): the rows outside the tasks, segment by segment. Segment g holds
//   the rows of top front g - 1 below its own columns and the rows outside
//   their task of the tasks' fronts up to top front g. Its rows are cut into
//   shares by the columns they fall in, where the multiply-adds into those
//   columns come to equal parts (a small segment goes whole to its last
//   share). A share with rows waits until segment g - 1 is done (every share
//   of it has raised topSolved[g - 1]) and, front by front, until the task
//   of the front is done. The last share then waits until the other shares
//   of its segment have raised topSolved[g], and takes the rows of top front
//   g within its own columns. Every share raises topSolved[g] once done, one
//   without rows at once.
// - Back, items 1 .. ntop: the top fronts from the root down, then the
//   tasks; each waits until the top front that is its parent has raised its
//   topSolved (counted afresh for the pass), and a top front raises its own
//   once done.
#pragma once

#include <atomic>
#include <vector>

#include "plate/spfactor.h"
#include "plate/spplan.h"

namespace korva::sparse {

// The right-hand side and solution of a plan, with the storage of its
// substitution, kept for the next one.
struct Substitution {
  std::vector<double> y;  // per column: the right-hand side, then the solution
  // Per segment g, from segPtr[g]: the columns its rows fall in (segCol,
  // ascending) with the multiply-adds into the columns before each
  // (segWork), and its multiply-adds (segTotal).
  std::vector<int> segPtr, segCol;
  std::vector<double> segWork, segTotal;
  // Progress of a pass: per task, per top front.
  std::vector<std::atomic<int>> taskSolved, topSolved;
};

// Takes the storage of the substitution of plan P (a usable plan).
void takeSubstitution(const Plan& p, Substitution& su);

// The first column of share R (0 .. SHARES - 1) of segment G of the forward
// substitution cut into SHARES shares, and the column count for R = SHARES:
// the columns of the segment cut where the multiply-adds into them come to
// equal parts. A segment of little work goes whole to its last share, all
// the others starting and ending at column 0.
int shareStart(const Plan& p, const Substitution& su, int g, int r, int shares);

// Forward and back substitution in place on su.y (one value per column)
// with the factor of the last factorise of FA, on the team where the
// factorisation ran on it.
void substitute(const Plan& p, const Factor& fa, Substitution& su);

// For tests: HOOK(PASS, I, T, false) is called on thread T (0 the calling
// thread) before it takes item I of pass PASS (1 forward, 2 back) of a
// substitution on the team, and HOOK(PASS, I, T, true) once it is done with
// it, so that a test can hold a thread at a known point and know which
// items have ended (nullptr: nothing is called).
void setSubstituteHook(void (*hook)(int PASS, int I, int T, bool DONE));

}  // namespace korva::sparse
