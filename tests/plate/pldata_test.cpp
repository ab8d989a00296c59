// Run data of a plate run: the plate-to-cap transformation of the pile
// springs and the work arrays sized from the deck's counts.
#include "plate/pldata.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(PlateRunData, PlateToCapTransformation) {
  // Source: U = T^T u takes (-UZ, UY, UX, -ROTZ, ROTY, ROTX) of the plate.
  const double u[6] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  double U[6], back[6];
  capFromPlate(u, U);
  const double expect[6] = {-3.0, 2.0, 1.0, -6.0, 5.0, 4.0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(U[i], expect[i]);
  // T is orthogonal: forces carried back with T return the plate vector.
  plateFromCap(U, back);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back[i], u[i]);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      double s = 0.0;
      for (int k = 1; k <= 6; ++k) s += TPLCAP(i, k) * TPLCAP(j, k);
      EXPECT_EQ(s, i == j ? 1.0 : 0.0);
    }
  EXPECT_EQ(TPLCAP(3, 1), -1.0);
  EXPECT_EQ(TPLCAP(6, 4), -1.0);
  EXPECT_EQ(TPLCAP(1, 3), 1.0);
}

TEST(PlateRunData, WorkArraysFollowTheCounts) {
  PlateControl c;
  c.NPOIN = 21;
  c.NELEM = 4;
  c.NNODE = 8;
  c.NMATS = 2;
  c.NVFIX = 5;
  c.NCTSTI = 3;
  c.NCLOD = -2;  // a count below 0 gives an empty array
  setPlateFixed(c);
  EXPECT_EQ(c.NEVAB, 48);
  PlateArrays a(c);
  EXPECT_EQ(a.COORD.size(), 42u);
  EXPECT_EQ(a.ESTIF.size(), 48u * 48u * 4u);
  EXPECT_EQ(a.ELOAD.size(), 48u * 4u);
  EXPECT_EQ(a.ASDIS.size(), 126u);
  EXPECT_EQ(a.LNODS.size(), 32u);
  EXPECT_EQ(a.PRESC.size(), 30u);
  EXPECT_EQ(a.PCTSTI.size(), 6u);
  EXPECT_EQ(a.PCLOD.size(), 0u);
  EXPECT_EQ(a.ICLOD.size(), 0u);
  EXPECT_EQ(a.STRSN.size(), 168u);
}

}  // namespace
}  // namespace korva
