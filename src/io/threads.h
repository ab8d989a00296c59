// Thread count of each parallel region.
#pragma once

namespace korva {

// Sets the OpenMP thread count of the next parallel region: the requested
// count (0 = automatic: the processors less 2 above 3, less 1 on 2 or 3),
// never more than the processors or the work items, at most 2 for a pair of
// parallel sections (ITWO = 1); raises NUSED1 and NUSED2 to it. NMAXT is not read.
void SETNTHR(const int& NREQ, const int& NMAXT, int& NUSED1, int& NUSED2, const int& NWORK,
             const int& ITWO);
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

}  // namespace korva
