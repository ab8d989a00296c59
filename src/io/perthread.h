// The values each engine thread keeps for itself: its slot, and storage
// that a thread of the engine holds one cache line apart from the others'.
#pragma once

#include <array>
#include <type_traits>

#include "model/table.h"

namespace korva {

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
