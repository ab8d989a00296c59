#include "control/threads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace korva;

TEST(SETNTHR, ThreadCountRule) {
  struct Case {
    int nproc, nreq, nwork, itwo, threads;
  };
  const Case cases[] = {
      {8, 0, 500, 0, 6},  // automatic: processors less 2 above 3
      {3, 0, 500, 0, 2},  // less 1 on 2 or 3 processors
      {2, 0, 500, 0, 1},  {1, 0, 500, 0, 1}, {8, 16, 500, 0, 8},  // never more than the processors
      {8, 3, 500, 0, 3},  {8, 0, 4, 0, 4},                        // never more than the piles
      {8, 0, 500, 1, 2},                                          // a pair of sections
      {8, -2, 500, 0, 1},  // a negative request still gets one thread
      {8, 0, 0, 0, 1},     // as does a region without work
  };
  for (const Case& c : cases)
    EXPECT_EQ(chooseThreads(c.nproc, c.nreq, c.nwork, c.itwo), c.threads)
        << c.nproc << " processors, request " << c.nreq << ", work " << c.nwork;
}

TEST(SETNTHR, CountersKeepTheLargestCount) {
  int used1 = 1, used2 = 1;
  const int maxt = 0, itwo = 0;
  int req = 2, work = 100;
  SETNTHR(req, maxt, used1, used2, work, itwo);
  const int first = used1;
  EXPECT_GE(first, 1);
  EXPECT_EQ(used2, first);
  req = 1;
  SETNTHR(req, maxt, used1, used2, work, itwo);
  EXPECT_EQ(used1, first);
  EXPECT_EQ(used2, first);
  // With 16 processors assumed, a request of 12 gets 12 threads whatever the machine.
  setProcessorCount(16);
  req = 12;
  SETNTHR(req, maxt, used1, used2, work, itwo);
  EXPECT_EQ(used1, 12);
  setProcessorCount(0);
}

TEST(LTYPNAME, NamesOfTheLoadTypes) {
  Text<32> name;
  const std::pair<int, const char*> cases[] = {{0, "Dead, DL"},
                                               {5, "Water, WT"},
                                               {11, "Temperature, Tm"},
                                               {12, "Special, Sp"},
                                               {-1, "Special, Sp"}};
  for (const auto& [code, text] : cases) {
    LTYPNAME(code, name);
    EXPECT_EQ(name.trimmed(), text);
    EXPECT_EQ(name.view().size(), 32u);
  }
}

TEST(MMUL6, ProductWithIdentityAndInPlace) {
  double I[36] = {}, B[12], C[12];
  for (int i = 0; i < 6; ++i) I[i + 6 * i] = 1.0;
  for (int k = 0; k < 12; ++k) B[k] = 0.5 * k - 2.0;
  int n = 2;
  MMUL6(C, I, B, n);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(C[k], B[k]);
  // A = 2 I plus a coupling A(1, 6) = 1: column j of C = 2 B(:, j) + B(6, j) e1,
  // also when C is B itself.
  double A[36] = {};
  for (int i = 0; i < 6; ++i) A[i + 6 * i] = 2.0;
  A[0 + 6 * 5] = 1.0;
  double Bc[12];
  for (int k = 0; k < 12; ++k) Bc[k] = B[k];
  MMUL6(B, A, B, n);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(B[i + 6 * j], 2.0 * Bc[i + 6 * j] + (i == 0 ? Bc[5 + 6 * j] : 0.0));
  n = 0;
  for (double& c : C) c = -7.0;
  MMUL6(C, A, Bc, n);  // no column: nothing done
  for (double c : C) EXPECT_EQ(c, -7.0);
}

TEST(RunningExtremes, NaNLeavesTheExtremeUnchanged) {
  double lo = 1.0, hi = 1.0;
  for (double b : {3.0, -2.0, std::numeric_limits<double>::quiet_NaN(), 0.5}) {
    UPDMIN(lo, b);
    UPDMAX(hi, b);
  }
  EXPECT_EQ(lo, -2.0);
  EXPECT_EQ(hi, 3.0);
}
