#include "threads/wait.h"

#include <thread>

namespace korva {

namespace {

// Seconds a thread that waits for a step of another (awaitCount) spins
// before it sleeps, handing its processor to other ready threads now and
// then: the steps of the plate's factorisation last up to about a
// millisecond, and a thread that sleeps through each of them wakes late
// whenever other work holds the processors (the solve of a plate of 10 x 10
// elements took twice as long beside a few other processes).
constexpr double STEPWAIT = 1.0E-3;

inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Waits until `done` holds for the value of `word` and returns that value:
// spins until `until` (yielding its processor now and then when
// `yielding`), then sleeps until the word changes. `beforeSleep`, when
// given, is called once before the first sleep.
template <class T, class Done>
T awaitWord(const std::atomic<T>& word, Done done, WaitClock::time_point until,
            void (*beforeSleep)() = nullptr, bool yielding = false) {
  if (WaitClock::now() < until)
    for (unsigned i = 1;; ++i) {
      const T v = word.load(std::memory_order_acquire);
      if (done(v)) return v;
      cpuRelax();
      if (i % 64 == 0) {
        if (WaitClock::now() >= until) break;
        if (yielding) std::this_thread::yield();
      }
    }
  for (bool first = true;; first = false) {
    const T v = word.load(std::memory_order_acquire);
    if (done(v)) return v;
    if (first && beforeSleep != nullptr) beforeSleep();
    word.wait(v, std::memory_order_acquire);
  }
}

// Called before a thread sleeps in awaitCount (tests).
std::atomic<void (*)()> gSleepHook{nullptr};

}  // namespace

WaitClock::time_point spinFromNow(double seconds) {
  return WaitClock::now() +
         std::chrono::duration_cast<WaitClock::duration>(std::chrono::duration<double>(seconds));
}

std::uint32_t awaitChange(const std::atomic<std::uint32_t>& word, std::uint32_t old,
                          WaitClock::time_point until) {
  return awaitWord(
      word, [old](std::uint32_t v) { return v != old; }, until);
}

void awaitCount(const std::atomic<int>& counter, int v) {
  if (counter.load(std::memory_order_acquire) >= v) return;
  awaitWord(
      counter, [v](int c) { return c >= v; }, spinFromNow(STEPWAIT),
      gSleepHook.load(std::memory_order_relaxed), true);
}

void raiseCount(std::atomic<int>& counter, int by) {
  counter.fetch_add(by, std::memory_order_acq_rel);
  counter.notify_all();
}

void setAwaitSleepHook(void (*hook)()) { gSleepHook.store(hook); }

}  // namespace korva
