// Thread count of each parallel region, and the values each engine thread
// keeps for itself.
#pragma once

#include <array>
#include <type_traits>

#include "model/table.h"

namespace korva {

// Chooses the thread count of the next parallel region and returns it: the
// requested count (0 = automatic: the processors less 2 above 3, less 1 on 2
// or 3), never more than the processors or the work items, at most 2 for a
// pair of parallel sections (ITWO = 1); raises NUSED1 and NUSED2 to it. NMAXT
// is not read. Called on the thread that opens the region, whose team of
// the engine's own threads takes the count returned.
int SETNTHR(const int& NREQ, const int& NMAXT, int& NUSED1, int& NUSED2, const int& NWORK,
            const int& ITWO);
// The OpenMP run time's thread count of the process as the engine found it
// when it was loaded: NMAXTH of every run.
int processThreads();
// The rule of SETNTHR for a given processor count; never below 1.
int chooseThreads(int nproc, int nreq, int nwork, int itwo);
// Processor count that SETNTHR uses in place of the run time's (0, the
// default, asks the run time). A process setting, not reset between runs: it
// lets a test check thread-count independence at more threads than the
// machine has processors.
void setProcessorCount(int n);
// The processor count SETNTHR uses: the one set above, else the run time's,
// counted once per run.
int processorCount();

// Whether other work keeps every processor of the machine busy as a team of
// TEAM threads (the calling thread among them) is about to start: the
// threads ready to run on the machine at this moment, as the system counts
// them, less the TEAM of the team (its workers may still be spinning after
// their last loop), at least as many as the processors. A loop whose threads wait for one another
// often (the plate's factorisation) runs on the calling thread alone then: with more threads ready
// than processors, each wait may last until the system gets round to the thread waited for. False
// when the processor count was set (setProcessorCount) or the system's count cannot be read.
bool machineBusy(int team);

// The engine keeps no thread-local storage: a library that a front end loads
// with dlopen gets its thread-local data from the C library only when a
// thread first touches it, and a process at its memory limit is then ended
// on the spot, with no way for the run to end with its status. Each thread
// that asks takes a slot number 1 .. MXTHRSLOT - 1 of its own until it ends,
// kept under a key of the thread library (whose first keys lie in the
// thread's own descriptor: no storage taken); a thread that finds none left,
// or no room under the key, shares slot 0. One run goes on at a
// time, and the workers of the pile loops each hold a slot of their own, so
// that no two threads of a run share one.
constexpr int MXTHRSLOT = 256;
// The slot of the calling thread.
int threadSlot();
// On a worker of the pile loops when it starts: its own slot, and the
// little storage the C++ run time takes for a thread at its first
// exception, taken only where a megabyte is to be had. False: the worker
// must take no part in the engine's work.
bool prepareWorker();

// A value of each engine thread, one cache line or more apart, held with the
// program (no storage taken when a thread starts). Read and written as the
// value of the calling thread.
template <class T>
class PerThread {
 public:
  T& mine() { return slot_[static_cast<std::size_t>(threadSlot())].v; }
  operator T&() { return mine(); }  // NOLINT: reads as the thread's own variable
  PerThread& operator=(const T& v) {
    mine() = v;
    return *this;
  }
  // For a pointer held per thread.
  template <class U = T, class = std::enable_if_t<std::is_pointer_v<U>>>
  U operator->() {
    return mine();
  }

 private:
  struct alignas(CACHELINE) Slot {
    T v{};
  };
  std::array<Slot, MXTHRSLOT> slot_{};
};

}  // namespace korva
