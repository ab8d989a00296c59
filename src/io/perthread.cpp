#include "io/perthread.h"

#include <pthread.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>

#include "model/reset.h"

namespace korva {

namespace {
// The C++ run time keeps the record of the exceptions in flight on a thread
// in thread-local data of its own, which the C library gives a thread at
// its first exception when the run time came in with the engine (a front end
// in C that loads the engine with dlopen), and ends the process when it
// finds no storage then. Touched at the start of a run on the calling thread
// and when a worker starts, the record is at hand when an allocation fails.
// (The value is stored: the call has no effect the compiler would keep.)
// Storage a starting thread must find before it takes its record.
constexpr std::size_t STARTROOM = std::size_t{1} << 20;

std::atomic<int> gInFlight{0};
void touchExceptionRecord() {
  gInFlight.store(std::uncaught_exceptions(), std::memory_order_relaxed);
}

const ResetHook hook(&touchExceptionRecord);

// The slots: handed out in turn, and given back when their thread ends (the
// thread library calls slotFreed with the slot), to be handed out again.
struct Slots {
  std::mutex lock;
  int next = 1;                        // the next slot never handed out
  std::array<int, MXTHRSLOT> freed{};  // slots given back, freed[0 .. nfreed - 1]
  int nfreed = 0;
};
Slots gSlots;

void slotFreed(void* value) {
  const auto s = static_cast<int>(reinterpret_cast<std::intptr_t>(value));
  std::lock_guard<std::mutex> g(gSlots.lock);
  if (s > 0 && s < MXTHRSLOT && gSlots.nfreed < MXTHRSLOT) gSlots.freed[gSlots.nfreed++] = s;
}

// The key of the slot numbers; created when the library is loaded (an entry
// of the thread library's own table, no storage taken). A thread's value
// under it is its slot, 0 (no value) until it takes one.
struct SlotKey {
  pthread_key_t key{};
  bool made = false;
  SlotKey() { made = pthread_key_create(&key, &slotFreed) == 0; }
};
const SlotKey gSlotKey;

// A slot for the calling thread, 0 when none is left or the thread library
// has no room for it.
int newSlot() {
  int s = 0;
  {
    std::lock_guard<std::mutex> g(gSlots.lock);
    if (gSlots.nfreed > 0)
      s = gSlots.freed[--gSlots.nfreed];
    else if (gSlots.next < MXTHRSLOT)
      s = gSlots.next++;
  }
  if (s == 0) return 0;
  if (pthread_setspecific(gSlotKey.key, reinterpret_cast<void*>(static_cast<std::intptr_t>(s))) !=
      0) {
    slotFreed(reinterpret_cast<void*>(static_cast<std::intptr_t>(s)));
    return 0;
  }
  return s;
}
}  // namespace

int threadSlot() {
  if (!gSlotKey.made) return 0;
  const auto s = reinterpret_cast<std::intptr_t>(pthread_getspecific(gSlotKey.key));
  return s != 0 ? static_cast<int>(s) : newSlot();
}

bool prepareWorker() {
  if (threadSlot() == 0) return false;
  void* room = std::malloc(STARTROOM);
  if (!room) return false;
  std::free(room);
  touchExceptionRecord();
  return true;
}

}  // namespace korva
