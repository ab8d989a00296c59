// Waits of one thread for another: a short spin, then a sleep until the word
// waited on changes, so that on a machine with more runnable threads than
// processors a waiter leaves its processor to the thread it waits for.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace korva {

using WaitClock = std::chrono::steady_clock;

// The end of a spin of SECONDS from now.
WaitClock::time_point spinFromNow(double seconds);

// Waits until WORD holds another value than OLD and returns it: spins until
// UNTIL, then sleeps until the word changes (a thread that changes a word
// others may wait for notifies it).
std::uint32_t awaitChange(const std::atomic<std::uint32_t>& word, std::uint32_t old,
                          WaitClock::time_point until);

// A thread that needs the work of others (a step of the plate's
// factorisation waits for earlier ones) waits for a counter that they raise
// as they finish: awaitCount returns once COUNTER holds at least V. It spins
// for at most a millisecond, handing its processor to other ready threads
// now and then, and then sleeps until the counter is raised. A counter that
// threads may wait for is raised only through raiseCount, which adds BY and
// wakes them.
void awaitCount(const std::atomic<int>& counter, int v);
void raiseCount(std::atomic<int>& counter, int by = 1);
// For tests: HOOK is called on a thread once it has spun in awaitCount and
// is about to sleep (nullptr: nothing is called).
void setAwaitSleepHook(void (*hook)());

}  // namespace korva
