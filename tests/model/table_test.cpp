#include "model/table.h"

#include <gtest/gtest.h>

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
