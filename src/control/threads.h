// Small shared routines: the thread count of each parallel region, the names
// of the load types, the 6 x N matrix product and the running extremes.
#pragma once

#include "model/table.h"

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

// Name of a load-type code, 32 characters blank padded.
void LTYPNAME(const int& ICODE, Text<32>& NAME);

// C = A B with A 6 x 6 and B, C 6 x N, column-major. Column j of B is read
// whole before column j of C is written, so C may be B.
void MMUL6(double* C, const double* A, const double* B, const int& N);

// Running extremes; a NaN in B leaves A unchanged.
void UPDMIN(double& A, const double& B);
void UPDMAX(double& A, const double& B);

}  // namespace korva
