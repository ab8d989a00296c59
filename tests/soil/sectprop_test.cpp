// Pile-section look-ups: interpolating and section rules along a stack of
// sections.
#include "soil/sectprop.h"

#include <gtest/gtest.h>

#include "model/f32.h"
#include "profile_fixture.h"

namespace korva {
namespace {

using namespace testing_profile;

// Pile 1, head at X = 100; property 1 of two sections: 0..10 tapered from
// diameter 0.6 to 0.4 (E 1000, sets 1/2), 10..20 uniform 0.3 (E 2000, sets 3/4).
void twoSections() {
  freshRun();
  onePile(100.0, 0.6, 20.0);
  // onePile leaves one section; raising NSECT to 2 makes the rows below count. FROM and TO are
  // distances from the head, so section 2 spans X = 110 to 120.
  NSECT(1) = 2;
  PSECT.FROM(1, 1) = 0.0;
  PSECT.TO(1, 1) = 10.0;
  PSECT.FROM(1, 2) = 10.0;
  PSECT.TO(1, 2) = 20.0;
  PSECT.DIAT(1, 1) = 0.6;
  PSECT.DIAB(1, 1) = 0.4;
  PSECT.DIAT(1, 2) = PSECT.DIAB(1, 2) = 0.3;
  PSECT.IZT(1, 1) = 8.0;
  PSECT.IZB(1, 1) = 4.0;
  PSECT.IZT(1, 2) = PSECT.IZB(1, 2) = 2.0;
  PSECT.E(1, 1) = 1000.0;
  PSECT.E(1, 2) = 2000.0;
  // Each Z set number is the Y set number plus 1, so every row below checks both with one field.
  PSECT.NLEIY(1, 1) = 1;
  PSECT.NLEIZ(1, 1) = 2;
  PSECT.NLEIY(1, 2) = 3;
  PSECT.NLEIZ(1, 2) = 4;
}

TEST(SectionLookup, InterpolatingAndSectionRulesAlongThePile) {
  twoSections();
  struct Row {
    double d, dia, iz, e;
    int sety;
    const char* why;
  } rows[] = {
      {-5.0, 0.6, 8.0, 1000.0, 1, "above the head: TOP of section 1, section 1"},
      {0.0, 0.6, 8.0, 1000.0, 1, "at FROM(1): TOP of section 1"},
      {5.0, 0.5, 6.0, 1000.0, 1, "tapered 0.6 -> 0.4 gives 0.5 midway"},
      {10.0, 0.4, 4.0, 2000.0, 3, "boundary: BOTTOM of upper section, E of the lower"},
      {15.0, 0.3, 2.0, 2000.0, 3, "inside section 2"},
      {22.0, 0.3, 2.0, 2000.0, 3, "below the tip: BOTTOM of the last, last section below 1.2 L"},
  };
  // Depths are given from the head at X = 100. At d = 5, halfway down section 1, the diameter is
  // 0.6 + (0.4 - 0.6) * 5 / 10 = 0.5 and IZ is 8 + (4 - 8) * 0.5 = 6.
  for (const Row& r : rows) {
    const double X = 100.0 + r.d;
    EXPECT_DOUBLE_EQ(SECDIA(1, 1, X), r.dia) << r.why;
    EXPECT_DOUBLE_EQ(SECIZ(1, 1, X), r.iz) << r.why;
    // E and the set numbers are compared exactly, since each is taken from one section and never
    // interpolated.
    EXPECT_EQ(SECE(1, 1, X), r.e) << r.why;
    EXPECT_EQ(SECNLEIY(1, 1, X), r.sety) << r.why;
    EXPECT_EQ(SECNLEIZ(1, 1, X), r.sety + 1) << r.why;
    // twoSections sets no section type and no HZ or HY values, so every row expects zero.
    EXPECT_EQ(SECTYPE(1, 1, X), 0) << r.why;
    EXPECT_EQ(SECHZ(1, 1, X), 0.0) << r.why;
    EXPECT_EQ(SECHY(1, 1, X), 0.0) << r.why;
  }
}

TEST(SectionLookup, ZeroDiameterBorrowsTheLastTopDiameter) {
  twoSections();
  PSECT.DIAT(1, 1) = PSECT.DIAB(1, 1) = 0.0;
  PSECT.AREAT(1, 1) = PSECT.AREAB(1, 1) = 0.0;
  EXPECT_EQ(SECDIA(1, 1, 105.0), 0.3);
  EXPECT_EQ(SECDIA(1, 1, 95.0), 0.3);  // above the first section as well
  // The area is not borrowed along with the diameter: it stays 0.
  EXPECT_EQ(SECAREA(1, 1, 105.0), 0.0);
  // Just under the single-precision threshold 1.0E-5 is still "no diameter".
  PSECT.DIAT(1, 1) = PSECT.DIAB(1, 1) = f32(1.0E-5) * 0.999;
  EXPECT_EQ(SECDIA(1, 1, 105.0), 0.3);
  PSECT.DIAT(1, 1) = PSECT.DIAB(1, 1) = f32(1.0E-5);
  // Exactly the threshold counts as a diameter and is returned as given.
  EXPECT_EQ(SECDIA(1, 1, 105.0), f32(1.0E-5));
}

TEST(SectionLookup, PropertyWithoutSectionsGivesZero) {
  twoSections();
  // Only the count is cleared; the section rows stay filled, so the zeros come from NSECT alone.
  NSECT(1) = 0;
  EXPECT_EQ(SECDIA(1, 1, 105.0), 0.0);
  EXPECT_EQ(SECEIZ(1, 1, 105.0), 0.0);
  EXPECT_EQ(SECTYPE(1, 1, 105.0), 0);
}

}  // namespace
}  // namespace korva
