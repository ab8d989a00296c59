// Unit labels of the three unit systems, the per-node heading rows of a plane
// and a three-dimensional analysis, and the names of the load types.
#include "model/labels.h"

#include <gtest/gtest.h>

#include <utility>

using namespace korva;

TEST(UnitLabels, EachSystemFillsEveryField) {
  int ksys = 1;
  // UNITLBL rewrites the shared label fields on each call, so every block of checks has to follow
  // its own call; here ksys 1 gives inch-pound labels, -1 metric ones.
  UNITLBL(ksys);
  EXPECT_EQ(ULEN3.view(), " IN");
  EXPECT_EQ(UFOR4.view(), " LBS");
  EXPECT_EQ(USTR5.view(), " PSI ");
  EXPECT_EQ(UDEP2.view(), "FT");
  ksys = -1;
  UNITLBL(ksys);
  EXPECT_EQ(ULEN2.view(), " M");
  EXPECT_EQ(UFOR3.view(), " KN");
  EXPECT_EQ(USML3.view(), " MM");
  EXPECT_EQ(USTR5.view(), " KPA ");
  ksys = 0;  // IUNITS = 3 selects the third set
  UNITLBL(ksys);
  EXPECT_EQ(ULEN3.view(), "  L");
  EXPECT_EQ(UFOR4.view(), "   F");
  EXPECT_EQ(USTR5.view(), "F/L^2");
  EXPECT_EQ(USML2.view(), " L");
  // The separator and symbol labels are checked only for holding some non-space character, not for
  // their exact text.
  for (auto v : {USLASH.view(), UDASH.view(), UPOW.view(), UTWO.view(), UTHREE.view(), UFOUR.view(),
                 URAD.view(), UDEG.view(), UCARET.view(), UASTER.view()})
    EXPECT_NE(v.find_first_not_of(' '), std::string_view::npos);
  EXPECT_EQ(UBLK2.view(), "  ");
  EXPECT_EQ(UBLK1.view(), " ");
}

TEST(PerNodeHeadings, PlaneAnalysisBlanksTheThreeDimensionalColumns) {
  int ksys = 1;
  UNITLBL(ksys);
  int plane = 2;
  PNHEAD(plane);
  // With plane = 2, these columns are ten spaces wide in all three heading rows.
  for (int k : {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23}) {
    EXPECT_EQ(PNHEAD1(k).view(), "          ") << k;
    EXPECT_EQ(PNHEAD2(k).view(), "          ") << k;
    EXPECT_EQ(PNHEAD3(k).view(), "          ") << k;
  }
  EXPECT_EQ(PNHEAD1(9).view(), "  BENDING ");
  EXPECT_EQ(PNHEAD3(9).view(), "  LBS-IN  ");
  EXPECT_EQ(PNHEAD1(15).view(), "   SOIL   ");
  EXPECT_EQ(PNHEAD3(15).view(), "  LBS/IN  ");
  EXPECT_EQ(PNHEAD3(19).view(), " LBS/IN**2");
  EXPECT_EQ(PNHEAD3(20).view(), " LBS-IN**2");
  EXPECT_EQ(PNHEAD1(24).view(), " DEM./CAP.");
  EXPECT_EQ(PNHEAD3(24).view(), "          ");
  EXPECT_EQ(PNHEADX(3).view(), "    FT    ");
  EXPECT_EQ(PNHEADXS(3).view(), " x(IN)");

  // PNHEAD builds its unit rows from the labels of the last UNITLBL call, so switching to ksys -1
  // first makes the space headings read KN and M.
  ksys = -1;
  UNITLBL(ksys);
  int space = 3;
  PNHEAD(space);
  EXPECT_EQ(PNHEAD1(10).view(), "  MOMENT  ");
  EXPECT_EQ(PNHEAD2(10).view(), "   y-DIR  ");
  EXPECT_EQ(PNHEAD3(1).view(), "     M    ");
  EXPECT_EQ(PNHEAD3(10).view(), "   KN- M  ");
  EXPECT_EQ(PNHEAD3(19).view(), "  KN/ M**2");
  EXPECT_EQ(PNHEAD1(15).view(), "SOIL REACT");
  EXPECT_EQ(PNHEADX(1).view(), "     x    ");
  // In a three-dimensional analysis, column 4 of both x headings is filled with asterisks.
  EXPECT_EQ(PNHEADX(4).view(), "**********");
  EXPECT_EQ(PNHEADXS(1).view(), " PILE ");
  EXPECT_EQ(PNHEADXS(4).view(), "******");
}

TEST(LTYPNAME, NamesOfTheLoadTypes) {
  Text<32> name;
  // Code -1 gives the same name as code 12.
  const std::pair<int, const char*> cases[] = {{0, "Dead, DL"},
                                               {5, "Water, WT"},
                                               {11, "Temperature, Tm"},
                                               {12, "Special, Sp"},
                                               {-1, "Special, Sp"}};
  for (const auto& [code, text] : cases) {
    LTYPNAME(code, name);
    EXPECT_EQ(name.trimmed(), text);
    // LTYPNAME pads the name to all 32 characters, which is why the text is compared after
    // trimming.
    EXPECT_EQ(name.view().size(), 32u);
  }
}
