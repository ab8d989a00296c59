// The one parallel loop over piles. Every routine that spreads per-pile work
// over the processors (the plane and three-dimensional force sums, the
// stiffness sum, the print and stiffness passes, the plate's pile springs)
// runs it through PILELOOP, so that its reports, results and failure codes
// do not depend on the thread count.
//
// Contract of PILELOOP(NP, ISTAT, TCLOCK, body, merge, when):
// - Thread count: set once for the loop by SETNTHR (threads/count.h) with the
//   case's request NTHREQ, NP work items and no limit of two; both NTHUSE
//   counters are raised to it. The callers set no thread count of their own.
//   The loop runs on the calling thread and the workers of the engine's own
//   team (kept for the life of the process; an idle worker spins briefly,
//   then sleeps, so that analyses running side by side do not spin against
//   each other).
// - body(P, ST) runs once for every pile P = 1..NP, in parallel, with the
//   pile scope of P open (io/pilescope.h); the piles are handed out in
//   chunks in pile order to whichever thread is free, so a body must not
//   depend on the thread it runs on. ST is the pile's own status word,
//   starting at the value ISTAT had on entry; a fatal code stops only this
//   pile's routines, the other piles still run.
// - What a body may write: its own pile's slots of the per-pile tables
//   (PNVAL(P, ...), PTOP(P, ...), a slot table of the caller ...), the atomic
//   counters (NFBEAR, NFPULL, NFTORS), and messages and failure codes through
//   pileLine and pileFail only. It must not write a file channel directly,
//   nor a value that another pile reads, nor start another PILELOOP: in
//   Debug and sanitizer builds a direct write aborts the run with a message
//   naming the channel.
// - After the loop, on the calling thread and in pile order P = 1..NP: the
//   lines pile P kept are written to their channels, its failure code is
//   merged into KFAIL (precedence rule of mergePileScopes), then merge(P, ST)
//   is called with the pile's final status word. A merge may write reports
//   (the loop is closed by then) and sums the pile results in pile order, so
//   sums are the same at any thread count. Only piles that kept a line or a
//   code cost a message merge.
// - With MergeWhen::AsReady the merges run during the loop instead: merge(P,
//   ST) runs as soon as piles 1..P have all finished, on whichever thread
//   finished the last of them, one merge at a time and in pile order, while
//   the other threads go on with later piles (a result writer writes a
//   pile's blocks while the next piles are formatted). Such a merge may
//   write report files (the file layer lets the merging thread write), but
//   must not touch what the bodies of later piles read or write. The files
//   receive the same records in the same order as with merges after the
//   loop.
// - ISTAT on return: the status word of the last pile in pile order whose
//   status was not 0, else its value on entry.
// - An exception thrown by a body is caught on its worker (it would end the
//   process there); after the loop, once every pile has finished, the one of
//   the first pile in pile order that threw is thrown again on the calling
//   thread, before any merge. With MergeWhen::AsReady the piles before it
//   may have been merged already (their blocks written); no pile from it on
//   is merged, and an exception of a merge is handled the same way.
// - TCLOCK gains the wall-clock seconds of the whole loop, merges included
//   (TPAR for the iterations, TPRINT for the result passes: the caller says).
#pragma once

#include <type_traits>

namespace korva {

// A borrowed callable (a lambda of the caller): neither copied nor
// allocated, called through one pointer.
template <class Sig>
class CallRef;
template <class R, class... A>
class CallRef<R(A...)> {
 public:
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, CallRef>>>
  CallRef(F&& f)  // NOLINT: converts implicitly from the caller's lambda
      : obj_(const_cast<void*>(static_cast<const void*>(&f))), call_([](void* o, A... a) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(o))(static_cast<A>(a)...);
        }) {}
  R operator()(A... a) const { return call_(obj_, static_cast<A>(a)...); }

 private:
  void* obj_;
  R (*call_)(void*, A...);
};

using PileBody = CallRef<void(int P, int& ST)>;
using PileMerge = CallRef<void(int P, int ST)>;

// When the merges of a pile loop run: after the loop (the force sums, whose
// merges sum in pile order), or pile by pile as the piles finish (the result
// writers, whose merges write files).
enum class MergeWhen { AfterLoop, AsReady };

void PILELOOP(int NP, int& ISTAT, double& TCLOCK, PileBody body, PileMerge merge,
              MergeWhen when = MergeWhen::AfterLoop);

// A parallel loop over work items that are not piles (the fronts of the
// plate's sparse factorisation), on the same team of threads: body(I, T)
// runs once for every item I = 1..NWORK, handed out one at a time in item
// order to whichever thread is free; T (0 .. WORKTHREADS(NWORK) - 1) is the
// thread that runs it, 0 the calling thread, so that a body can use work
// storage of its thread. The thread count is set as for a PILELOOP (SETNTHR
// with NTHREQ and NWORK items, raising NTHUSE). Items have no pile scope: a
// body writes no file and no message, only storage of its own item or of its
// thread, and starts no loop. An exception of a body is thrown again on the
// calling thread after the loop (the one of the first item that threw).
using WorkBody = CallRef<void(int I, int T)>;
void WORKLOOP(int NWORK, WorkBody body);
// The threads a WORKLOOP over NWORK items would run on.
int WORKTHREADS(int NWORK);

// A body of a WORKLOOP that needs the work of earlier items (the steps of
// the plate's factorisation) waits for them through the counters of
// threads/wait.h (awaitCount, raiseCount).

// True while a PILELOOP's parallel region runs (the check of the file layer),
// except on the thread that merges piles during the loop.
bool pileLoopOpen();

}  // namespace korva
