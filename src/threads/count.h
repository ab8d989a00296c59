// Thread count of each parallel region: the rule of SETNTHR, the processors
// it counts, and whether other work keeps the machine busy.
#pragma once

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
// Forgets the run's processor count: the next processorCount asks the run
// time again (the start of every run).
void forgetProcessorCount();

// Whether other work keeps every processor of the machine busy as a team of
// TEAM threads (the calling thread among them) is about to start: the
// threads ready to run on the machine at this moment, as the system counts
// them, less the TEAM of the team (its workers may still be spinning after
// their last loop), at least as many as the processors. A loop whose threads
// wait for one another often (the plate's factorisation) runs on the calling
// thread alone then: with more threads ready than processors, each wait may
// last until the system gets round to the thread waited for. False when the
// system's count cannot be read, and when the processor count was set
// (setProcessorCount) while no count of ready threads is set below.
bool machineBusy(int team);
// For tests: COUNT gives the threads ready to run in place of the system
// (-1: cannot be read), also where the processor count was set; nullptr
// reads the system's count again.
void setReadyThreadsHook(int (*count)());
// The threads ready to run in a text of /proc/loadavg: the number before the
// slash of its fourth field ("0.52 0.58 0.59 3/512 12345" holds 3); -1 when
// the text holds none.
int readyInLoadavg(const char* text);

}  // namespace korva
