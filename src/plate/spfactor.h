// The numeric phase of the sparse solve of the plate equations (spsolv.h):
// the L D L^T factorisation of the equations of the free variables, front by
// front over the tree of a plan (spplan.h), on the run's threads (WORKLOOP).
// The substitution with the factor is spsubst.h's. The fronts and their
// update matrices, which wait on a stack until the parent front takes them,
// are the multifrontal method of I. S. Duff and J. K. Reid, "The
// multifrontal solution of indefinite sparse symmetric linear equations",
// ACM Trans. Math. Software 9 (1983) 302-325; the own columns of a front
// are worked out as a dense block, left-looking, as in the supernodal
// factorisation of E. G. Ng and B. W. Peyton, "Block sparse Cholesky
// algorithms on advanced uniprocessor computers", SIAM J. Sci. Comput. 14
// (1993) 1034-1056. Every value of the factor takes the same operations in
// the same order whichever thread computes it, so the factor is bit for bit
// the same at any thread count.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "model/table.h"
#include "plate/spplan.h"

namespace korva::sparse {

// Work storage of one thread.
struct Work {
  Store<double> f, g;
  Store<const double*> src;
  Store<int> pos, rel;  // place of a column in the front, of a child's row
};

// The factor of a plan and the storage of its factorisation, kept for the
// next one.
struct Factor {
  Store<double> L;        // the fronts' blocks (FrontTable::lOff)
  Store<double> stack;    // the updates waiting for their fronts (StackLayout)
  std::vector<double> D;  // per column: its pivot
  std::vector<double>
      scale;              // per column: the scale its pivot is tested against (set by the caller)
  std::vector<double> U;  // the update of the top front under way (updateAt)
  std::vector<double> F;  // D times the entries of a block's columns, kBlock columns
  std::vector<Work> ws;   // per thread
  bool team = false;      // the last factorisation ran on the team
  // Progress of a factorisation: per task, done; per top front, steps done.
  std::vector<std::atomic<int>> taskDone, topDone;
};

// Takes the storage of the factorisation of plan P (a usable plan).
void takeFactor(const Plan& p, Factor& fa);

// Assembles the element matrices ESTIF into the fronts and factorises them:
// the tasks in parallel, then the top fronts one by one, each shared out;
// on the calling thread alone for a plan of little work, a run on one
// thread, and while other work keeps the machine busy (machineBusy,
// threads/count.h);
// false at a pivot that is not finite or fails its test against its scale
// (pivotFails, plsolv.h). Every front is worked out the same way, and adds
// its children's updates in the same order, at any thread count.
bool factorise(const Plan& p, Factor& fa, const Tab3<double>& ESTIF);

// For tests: HOOK(I, T) is called on thread T (0 the calling thread) before
// it takes step I (1 .. the plan's steps) of a factorisation on the team, so
// that a test can hold a thread at a known point (nullptr: nothing is
// called).
void setStepHook(void (*hook)(int I, int T));

}  // namespace korva::sparse
