#include "model/table.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "model/f32.h"

using namespace korva;

TEST(Table, FirstIndexRunsFastestFromDocumentedLowerBound) {
  Tab3<int> t({3, 4, 2});
  t(2, 1, 1) = 7;
  t(1, 2, 1) = 9;
  EXPECT_EQ(t.data()[1], 7);
  EXPECT_EQ(t.data()[3], 9);
  Tab1<double> z({0}, {5});
  z(0) = 1.5;
  EXPECT_EQ(z.data()[0], 1.5);
  EXPECT_EQ(z.lo(1), 0);
  EXPECT_EQ(z.hi(1), 5);
}

// Per-pile tables: no slot before the run's count, the piles plus the cap's
// slot after it, values kept by a resize, each pile's block on cache lines
// of its own with its other subscripts first-fastest, and the subscripts of
// a fixed table.
TEST(PileTable, SizedToTheRunWithEachPileOnLinesOfItsOwn) {
  Tab3<double> pn(PILES, {107, 25});
  Tab2<double> ult({40}, PILES);
  Tab1<int> list(PILES);
  clearPileTables();
  EXPECT_EQ(pn.size(), 0u);
  EXPECT_EQ(pn.hi(1), 0);
  sizePileTables(3);
  EXPECT_EQ(pileSlots(), 4);
  EXPECT_EQ(pn.hi(1), 4);
  EXPECT_EQ(pn.hi(2), 107);
  EXPECT_EQ(ult.hi(2), 4);
  EXPECT_EQ(list.hi(1), 4);
  for (int p = 1; p <= 4; ++p) {
    EXPECT_EQ(pn(p, 107, 25), 0.0);
    pn(p, 1, 1) = p;
    pn(p, 2, 1) = 10 * p;
    pn(p, 1, 2) = 100 * p;
    ult(40, p) = -p;
    list(p) = p;
  }
  // Node subscript fastest inside the pile's block.
  EXPECT_EQ(pn.at(2, 1, 1)[1], 20.0);
  EXPECT_EQ(pn.at(2, 1, 1)[107], 200.0);
  // Blocks start on cache lines of their own.
  for (int p = 1; p <= 4; ++p) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pn.at(p, 1, 1)) % CACHELINE, 0u) << p;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ult.at(1, p)) % CACHELINE, 0u) << p;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&list(p)) % CACHELINE, 0u) << p;
  }
  EXPECT_GE(pn.at(2, 1, 1) - pn.at(1, 107, 25), 1);
  // Growing keeps what the slots held; new slots are zero.
  sizePileTables(9);
  EXPECT_EQ(pn(3, 1, 2), 300.0);
  EXPECT_EQ(ult(40, 4), -4.0);
  EXPECT_EQ(list(4), 4);
  EXPECT_EQ(pn(10, 1, 1), 0.0);
  // One pile's block alone.
  pn.fillPile(2, 5.0);
  EXPECT_EQ(pn(2, 1, 1), 5.0);
  EXPECT_EQ(pn(2, 107, 25), 5.0);
  EXPECT_EQ(pn(1, 107, 25), 0.0);
  EXPECT_EQ(pn(3, 1, 1), 3.0);
  // A new run starts without slots; its storage is reused.
  const std::size_t cap = pn.size();
  clearPileTables();
  EXPECT_EQ(pn.size(), 0u);
  sizePileTables(1);
  EXPECT_EQ(pn(1, 1, 1), 0.0);
  EXPECT_LT(pn.size(), cap);
}

// Large storage is given back while the caller goes on: storage taken again
// at once, many times over, is zero wherever the storage given back was
// written, and writing the storage given back never reaches the new one.
TEST(ZeroStorage, LargeStorageTakenAgainWhileTheLastIsGivenBackReadsZero) {
  const std::size_t bytes = 3 * ZEROPAGES + 8;
  const std::size_t n = bytes / sizeof(double);
  for (int round = 0; round < 50; ++round) {
    auto* v = static_cast<double*>(zeroedStorage(bytes));
    ASSERT_NE(v, nullptr);
    for (std::size_t i = 0; i < n; i += 97) ASSERT_EQ(v[i], 0.0) << round << " " << i;
    EXPECT_EQ(v[n - 1], 0.0);
    for (std::size_t i = 0; i < n; ++i) v[i] = round + 1.0;
    releaseStorage(v, bytes);
  }
  Tab2<double> big({ZEROPAGES / 8, 4});
  for (int round = 0; round < 20; ++round) {
    ASSERT_EQ(big(1 + round, 3), 0.0);
    big.fill(-1.0);
    big.fill(0.0);  // fresh pages in place of the written ones
  }
}

// A fixed table of pages of its own, zeroed where it is: every value reads
// zero again after a run wrote a few scattered values (their pages are kept,
// written over with zeros), after one wrote all of it (its pages go back),
// and after one only read it; the last, partial page included.
TEST(ZeroStorage, TableZeroedInPlaceReadsZeroWhateverTheRunWrote) {
  constexpr int kRows = 100, kCols = 100, kVals = 9;  // a load-case table's shape
  Tab3<double> t({kRows, kCols, kVals});
  ASSERT_GE(t.size() * sizeof(double), ZEROPAGES);
  ASSERT_LE(t.size() * sizeof(double), ZEROINPLACE);
  const std::size_t bytes = t.size() * sizeof(double);
  const long page = sysconf(_SC_PAGESIZE);
  const std::size_t npages = (bytes + page - 1) / page;
  auto residentPages = [&] {
    std::vector<unsigned char> v(npages);
    EXPECT_EQ(mincore(t.data(), bytes, v.data()), 0);
    std::size_t n = 0;
    for (unsigned char c : v) n += c & 1;
    return n;
  };
  auto allZero = [&] {
    for (std::size_t i = 0; i < t.size(); ++i)
      if (t.data()[i] != 0.0) return false;
    return true;
  };
  // A few scattered values: the nine values of two loads of two cases.
  for (int round = 0; round < 3; ++round) {
    for (int c = 1; c <= 2; ++c)
      for (int l = 1; l <= 2; ++l)
        for (int k = 1; k <= kVals; ++k) t(c, l, k) = 1.0 + round + k;
    t(kRows, kCols, kVals) = -1.0;  // the last value, on the partial page
    t.fill(0.0);
    EXPECT_GE(residentPages(), static_cast<std::size_t>(kVals)) << "the written pages are kept";
    EXPECT_TRUE(allZero()) << round;
  }
  // All of it: the pages go back.
  for (std::size_t i = 0; i < t.size(); ++i) t.data()[i] = 2.0;
  t.fill(0.0);
  EXPECT_LT(residentPages(), npages / 2);
  EXPECT_TRUE(allZero());
  // Only read: zeros stay zeros.
  double sum = 0.0;
  for (std::size_t i = 0; i < t.size(); i += 512) sum += t.data()[i];
  EXPECT_EQ(sum, 0.0);
  t.fill(0.0);
  EXPECT_TRUE(allZero());
}

// A child process forked while pages are being given back gives back its own
// without waiting for the parent's releasing thread, which it does not have.
TEST(ZeroStorage, ForkedChildGivesBackLargeStorageOfItsOwn) {
  const std::size_t bytes = 4 * ZEROPAGES;
  for (int k = 0; k < 8; ++k) releaseStorage(zeroedStorage(bytes), bytes);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(10);  // a child that hangs ends by the signal, and the test fails
    for (int k = 0; k < 8; ++k) {
      auto* v = static_cast<double*>(zeroedStorage(bytes));
      if (v[bytes / sizeof(double) - 1] != 0.0) _exit(2);
      v[0] = 1.0;
      releaseStorage(v, bytes);
    }
    // The last storage given back leaves the child's address space.
    auto* last = zeroedStorage(bytes);
    releaseStorage(last, bytes);
    for (int wait = 0; msync(last, bytes, MS_ASYNC) == 0; ++wait) {
      if (wait == 2000) _exit(3);
      usleep(1000);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(F32, WidensTheSinglePrecisionValue) {
  EXPECT_EQ(f32(0.72), 0.7200000286102295);
  EXPECT_EQ(f32(1.0E-6), 9.999999974752427E-7);
}

TEST(Text, PadsAndCutsLikeAFixedLengthCharacter) {
  Text<5> a("ab");
  EXPECT_EQ(a.view(), "ab   ");
  EXPECT_EQ(a.trimmed(), "ab");
  Text<3> b("abcdef");
  EXPECT_EQ(b.view(), "abc");
}
