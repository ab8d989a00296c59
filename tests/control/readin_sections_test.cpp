// Edge cases of the sections of the input data file: which lines each
// switch and count brings in, what is stored, and what is left as it was.
#include <gtest/gtest.h>

#include "control/readin_fixture.h"
#include "model/input.h"

using namespace korva;
using korvatest::Deck;
using korvatest::plainCase;
using korvatest::readInput;

namespace {

// One cross section of type 1 with the given taper switch.
std::string xsect(int taper) {
  // Count line, quoted name, a geometry line of 8 values, and a property line of 10 values whose
  // last value is the taper switch. Only a positive switch adds the second geometry and property
  // pair, so xsect(-1) reads like xsect(0).
  std::string s =
      "1 1 1\n'PIPE A'\n16 15 0 0 0 0 0 0\n1 2 3 4 5 6 7 8 9 " + std::to_string(taper) + "\n";
  if (taper > 0) s += "11 12 0 0 0 0 0 0\n21 22 23 24 25 26 27 28 29 30\n";
  return s;
}

// ASSERT_EQ in a void helper returns only from the helper, so the calling test goes on to check
// tables after a failed read.
void expectRead(const Deck& d) {
  const auto r = readInput(d.text());
  ASSERT_EQ(r.status, 0) << r.runtime;
}

}  // namespace

TEST(ReadinControl, LineMaySpanLinesOrCarryExtraNumbers) {
  Deck d;
  // Sixteen values spread over four lines with a blank line skipped. The 77 is the twelfth value
  // and is taken without complaint.
  d.control = "1 2 0 0\n0 0 0 0\n\n0 0 0 77 0 0\n0 0\n";
  expectRead(d);
  EXPECT_EQ(IANTYP, 2);
  // Nineteen values on one line: the three extras are skipped with the rest of the line, so the
  // cap line still supplies YY = 120.
  d.control = "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 5 6 7\n";
  expectRead(d);
  EXPECT_EQ(IUNITS, 2);
  EXPECT_EQ(YY, 120.0);
}

TEST(ReadinControl, DirectionLineOnlyForReductionMode3) {
  Deck d;
  // Reduction mode 3 (eighth value) brings in a line of two direction factors. With mode 1 no such
  // line is read and both factors keep 1.0.
  d.control = "1 2 0 0 0 0 0 3 0 0 0 0 0 0 0 0\n0.6 0.8\n";
  expectRead(d);
  EXPECT_EQ(RFDIRY, 0.6);
  EXPECT_EQ(RFDIRZ, 0.8);
  d.control = "1 2 0 0 0 0 0 1 0 0 0 0 0 0 0 0\n";
  expectRead(d);
  EXPECT_EQ(RFDIRY, 1.0);
  EXPECT_EQ(RFDIRZ, 1.0);
}

TEST(ReadinCap, EmbeddedCapLineComesBeforePlateLine) {
  Deck d;
  // With these switches the cap section reads three lines: the cap line, the embedded-cap line
  // (KCAPEMB to YMAX) and the plate line (PLXC to PLNU).
  d.control = "1 3 2 1 0 0 0 0 0 0 0 0 0 0 0 0\n";
  d.cap = "120 90 36\n1 5 10 100.0 200.0 0.5\n1.5 2.5 8 6 3.0E6 0.2\n";
  d.groups = "0\n";
  expectRead(d);
  EXPECT_EQ(KCAPEMB, 1);
  EXPECT_EQ(KCAPSOIL, 5);
  EXPECT_EQ(NCAPINC, 10);
  EXPECT_EQ(YMAX, 0.5);
  EXPECT_EQ(PLXC, 1.5);
  EXPECT_EQ(NPLY, 6);
  EXPECT_EQ(PLNU, 0.2);
  // Cap option 1 with no plate: header and cap line only, KCAPEMB 0.
  d.control = "1 3 1 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  d.cap = "120 90 36\n";
  expectRead(d);
  EXPECT_EQ(KCAPEMB, 0);
  EXPECT_EQ(NCAPINC, 0);
}

TEST(ReadinLoadCases, CaseTakesTenLinesOrFourteenWithSpecifiedValues) {
  Deck d;
  // Two cases, the second with LCSPEC 1. LCDOFK and LCDOFV come from the first two of its four
  // extra lines.
  d.cases = "2 0 0 0 0\n" + plainCase(0) + plainCase(1);
  expectRead(d);
  EXPECT_EQ(NLCASE, 2);
  EXPECT_EQ(LCSPEC(2), 1);
  EXPECT_EQ(LCDOFK(2, 1), 0);
  EXPECT_EQ(LCDOFV(2, 1), 0.1);
  EXPECT_EQ(LCNAME(1).trimmed(), "A CASE");
}

TEST(ReadinLoadCases, NameLineIsTakenWholeAndEnvelopeFlagsFollowTheCountLine) {
  Deck d;
  std::string c = plainCase(0);
  // The name line holds commas, a slash and inner blanks. It is read whole as text, so only
  // trailing blanks are lost when trimmed.
  c.replace(c.find("A CASE"), 6, "DL, 1/2 LL  ,x");
  // KENVLC 1 (second count value) brings a line of 25 envelope flags before the first case. The
  // flags alternate from 1, so flag 2 is 0 and flag 25 is 1. IPNENVC takes the fourth count value,
  // 3.
  d.cases = "1 1 2 3 0\n" + std::string("1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1\n") + c;
  expectRead(d);
  EXPECT_EQ(KENVLC, 1);
  EXPECT_EQ(IPNENVC, 3);
  EXPECT_EQ(IPENVC(2), 0);
  EXPECT_EQ(IPENVC(25), 1);
  EXPECT_EQ(LCNAME(1).trimmed(), "DL, 1/2 LL  ,x");
}

TEST(ReadinLoadCases, LoadsAssignmentsAndStiffnessValuesInInputOrder) {
  Deck d;
  // The case is read in input order: control line, reals line, name, two option lines, a zero
  // count, 25 print flags written as the repeat 25*0, one concentrated load of nine values, and
  // one distributed load. That load's line interleaves set numbers with factors, so
  // LCDIST(1,1,6)=3, LCDFAC(1,1,1)=0.5, LCDIST(1,1,7)=4 and LCDFAC(1,1,2)=0.25. Twelve stiffness
  // values follow, one per line.
  d.cases =
      "1 0 0 0 0\n"
      "0 0 4 1 100 50 60\n"
      "1E-5 1E-4 0.5 0.05\n"
      "LOADS\n"
      "3 1 0 0 0 0 1 0\n"
      "2 3 2.0 1 0.01 0.001 1 0\n"
      "0\n"
      "25*0\n"
      "1\n"
      "1 2 3 4 5 6 7 8 9\n"
      "1\n"
      "5 1 1 9 2 3 0.5 4 0.25\n"
      "12\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n";
  expectRead(d);
  EXPECT_EQ(LCCTRL(1, 3), 4);
  EXPECT_EQ(LCRCTL(1, 4), 0.05);
  EXPECT_EQ(LCOPT(1, 7), 1);
  EXPECT_EQ(LCSCALE(1), 2.0);
  EXPECT_EQ(LCTROT(1), 0.001);
  EXPECT_EQ(LCKAXV(1), 1);
  EXPECT_EQ(LCCONC(1, 1, 9), 9.0);
  EXPECT_EQ(LCDIST(1, 1, 6), 3);  // SET_Y
  EXPECT_EQ(LCDFAC(1, 1, 1), 0.5);
  EXPECT_EQ(LCDIST(1, 1, 7), 4);  // SET_Z between the two factors
  EXPECT_EQ(LCDFAC(1, 1, 2), 0.25);
  EXPECT_EQ(NLCSTF(1), 12);
  EXPECT_EQ(LCSTIF(1, 12), 12.0);
}

TEST(ReadinCombinations, MemberCountLineGovernsTheResistanceLine) {
  Deck d;
  d.cases = "2 0 0 0 0\n" + plainCase() + plainCase();
  // After name and resistance line, the line starting with 2 gives NCBMEM 2. Then come a zero
  // line, print flags 25*1, a member count, and two member lines each holding a case number and
  // its factor.
  d.combos =
      "1 0 0 0 0\n"
      "0 0 0 1 100 100 100\n"
      "1E-5 1E-5 1 0.1\n"
      "COMBO\n"
      "0.9, 0.75, 3\n"
      "2 1 0 0 0 0 1\n"
      "0\n"
      "25*1\n"
      "2\n"
      "1 1.2\n"
      "2 1.6\n";
  expectRead(d);
  EXPECT_EQ(NCBMEM(1), 2);
  EXPECT_EQ(CBRF(1, 2), 0.75);
  EXPECT_EQ(CBSKIP(1), 1);
  EXPECT_EQ(CBMEMB(1, 2), 2);
  EXPECT_EQ(CBFACT(1, 1), 1.2);
  EXPECT_EQ(CBPRINT(1, 25), 1);
}

TEST(ReadinPileGroups, EachAnalysisTypeReadsItsOwnForm) {
  Deck d;
  // Analysis type 2 reads the short 2D group form into the *2D tables. Type 3 (second control
  // value) reads the longer form. Each read leaves the other form's count at its reset value 0.
  d.groups = "1\n1 3 1 0 0 0\n0 48 0.8 1.1 1\n0 -24 5 2\n";
  expectRead(d);
  EXPECT_EQ(NPG2D, 1);
  EXPECT_EQ(PGINT2D(1, 2), 3);
  EXPECT_EQ(PGGEOM2D(1, 3), 5.0);
  EXPECT_EQ(NPG, 0) << "the other form keeps its fresh state";
  d.control = "1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  d.groups = "1\n1 2 1 0 0 0 0 0\n0 0 1 1 1 1 1\n0 1 2 0 0 3\n";
  expectRead(d);
  EXPECT_EQ(NPG, 1);
  EXPECT_EQ(PGGEOM(1, 6), 3.0);
  EXPECT_EQ(NPG2D, 0);
}

TEST(ReadinPileProperties, SectionsFollowTheirProperty) {
  Deck d;
  // Property 1 asks for no sections. Property 2 asks for two, and their lines follow its own
  // second line, so PPTO(2,2) and PPNLEZ(2,2) come from the last line.
  d.props = "2\n7 0\n10 100 1\n8 2\n20 300 2\n0 100 1 29E6 0 0\n100 300 2 29E6 1 2\n";
  expectRead(d);
  EXPECT_EQ(NPPROP, 2);
  EXPECT_EQ(PPNSEC(1), 0);
  EXPECT_EQ(PPNINC(2), 20);
  EXPECT_EQ(PPTYPE(2), 2);
  EXPECT_EQ(PPTO(2, 2), 300.0);
  EXPECT_EQ(PPNLEZ(2, 2), 2);
}

TEST(ReadinCrossSections, UntaperedCopiesTopToBottomTaperedReadsBoth) {
  Deck d;
  // XSPROB and XSPROT hold 0.0 in slot 10 even though the taper switch was written there.
  // Untapered sections get bottom values copied from the single geometry line, giving
  // XSGEOB(k,2)=15.
  d.xsects = "3\n" + xsect(0) + xsect(-1) + xsect(1);
  expectRead(d);
  for (int k : {1, 2}) {
    EXPECT_EQ(XSGEOB(k, 2), 15.0);
    EXPECT_EQ(XSPROB(k, 9), 9.0);
    EXPECT_EQ(XSPROB(k, 10), 0.0);
    EXPECT_EQ(XSPROT(k, 10), 0.0);
  }
  EXPECT_EQ(XSGEOB(3, 1), 11.0);
  EXPECT_EQ(XSPROB(3, 10), 30.0);
  EXPECT_EQ(XSPROT(3, 10), 0.0);
  // An unquoted name keeps its first word only.
  d.xsects = "1\n1 1 1\nHP 14 X 73\n16 15 0 0 0 0 0 0\n1 2 3 4 5 6 7 8 9 0\n";
  expectRead(d);
  EXPECT_EQ(XSNAME(1).trimmed(), "HP");
}

TEST(ReadinSoilLayers, RowsAndValuesAsCounted) {
  Deck d;
  // Layer 1 has one row of three values, so the trailing 99s on that line go unread. Layer 2 asks
  // for two rows of zero values, and each row still takes a line, which is what the two blank
  // lines are for.
  d.soil =
      "2\n"
      "1 1\n0 100\n1 3\n0.02 5 0 99 99\n"
      "2 12\n100 400\n2 0\n\n\n";
  expectRead(d);
  EXPECT_EQ(SLVAL(1, 1, 3), 0.0);
  EXPECT_EQ(SLVAL(1, 1, 2), 5.0);
  EXPECT_EQ(SLVAL(1, 1, 4), 0.0) << "values beyond SLNVAL are not read";
  EXPECT_EQ(SLVAL(1, 2, 1), 0.0) << "a single row leaves the bottom row";
  EXPECT_EQ(SLTYPE(2), 12);
  EXPECT_EQ(SLNVAL(2), 0);
  EXPECT_EQ(SLXBOT(2), 400.0);
}

TEST(ReadinOptionalSections, SwitchesBringInTheirSections) {
  Deck d;
  //        IU AT CO PL PY TH TI RF MP AX PG -  J1 J2 PLOT BIN
  d.control = "1 3 0 0 1 1 1 0 1 0 1 9 1 1 1 0\n";
  // Sections follow in the fixed order PRINT, G, H, I, J, J1, J2, PLOT. Their header words are
  // only logged, not matched. Table J lists twelve points one per line after its "7 12" line.
  d.optional =
      "PRINT\n2\n1 120.0\n0\n2 240.0\n3\n0.1 0.2\n0.3\n"
      "TABLE G\n1\n9 2\n0.0\n0\n100.0\n2\n0 0\n50 1\n"
      "TABLE H\n1\n4 2\n0 0\n100 0.5\n"
      "TABLE I\n1\n4 1\n300 0.01\n"
      "TABLE J\n1\n3 1\n1000\n7 12\n" +
      std::string("1 0.001\n") +
      "2 0.002\n3 3\n4 4\n5 5\n6 6\n7 7\n8 8\n9 9\n10 10\n11 11\n12 12\n" +
      "TABLE J1\n1\n5 2\n0 0.5 1\n100 1 1\n"
      "TABLE J2\n1\n0 0.5 0.25\n"
      "PLOT\n4 1 1\n3\n0.1\n0.2\n0.3\n2\n1\n2\n";
  const auto r = readInput(d.text());
  ASSERT_EQ(r.status, 0) << r.runtime;
  EXPECT_EQ(NPYPRT, 2);
  EXPECT_EQ(PRNDEF(1), 0);
  EXPECT_EQ(PRDEFL(2, 3), 0.3);
  EXPECT_EQ(PYGNCV(1), 2);
  EXPECT_EQ(PYGNPT(1, 1), 0);
  EXPECT_EQ(PYGDEP(1, 2), 100.0);
  EXPECT_EQ(PYGP(1, 2, 2), 50.0);
  EXPECT_EQ(PYGY(1, 2, 2), 1.0);
  EXPECT_EQ(AXHLOAD(1, 2), 100.0);
  EXPECT_EQ(TQIROT(1, 1), 0.01);
  EXPECT_EQ(MPJNPT(1, 1), 12);
  EXPECT_EQ(MPJCURV(1, 1, 12), 12.0);
  EXPECT_EQ(J1SET(1), 5);
  EXPECT_EQ(J1PFAC(1, 1), 0.5);
  EXPECT_EQ(NJ2PT, 1);
  EXPECT_EQ(J2MOVZ(1), 0.25);
  EXPECT_EQ(NPLSEG, 4);
  EXPECT_EQ(NPYDEF, 3);
  EXPECT_EQ(PLTDEFL(3), 0.3);
  EXPECT_EQ(NPLDF2, 2);
  EXPECT_EQ(PLTDEF2(2), 2.0);
  EXPECT_NE(r.runtime.find("     READING TABLE J2"), std::string::npos);

  // A switch of 2 means the section is absent, header included.
  d.control = "1 3 0 0 2 2 2 0 2 0 2 0 2 2 2 0\n";
  d.optional = "";
  const auto r2 = readInput(d.text());
  ASSERT_EQ(r2.status, 0) << r2.runtime;
  EXPECT_EQ(NJ2PT, 0);
}

TEST(ReadinOptionalSections, SecondPlotListAloneLeavesTheFirstCount) {
  Deck d;
  // The plot line "4 0 1" skips the first deflection list and reads only the second: a count of 2
  // and two values.
  d.control = "1 2 0 0 0 0 0 0 0 0 0 0 0 0 1 0\n";
  d.optional = "PLOT\n4 0 1\n2\n0.5\n0.7\n";
  expectRead(d);
  EXPECT_EQ(NPYDEF, 0);
  EXPECT_EQ(NPLDF2, 2);
  EXPECT_EQ(PLTDEF2(1), 0.5);
}

TEST(ReadinTitles, HeadersAndTitleAreLoggedPaddedOrCutTo80) {
  Deck d;
  std::string text = d.text();
  // The first nine characters, "TITLE ONE", become "SHORT", and the CONTROL header becomes 85 H's.
  // The log pads the title to 80 columns, cuts the header to 80, and never writes the second
  // title.
  text.replace(0, 9, "SHORT");
  text.replace(text.find("CONTROL\n"), 7, std::string(85, 'H'));
  const auto r = readInput(text);
  ASSERT_EQ(r.status, 0) << r.runtime;
  EXPECT_EQ(TITLE1.view(), "SHORT" + std::string(75, ' '));
  EXPECT_NE(r.runtime.find("\n\n            SHORT" + std::string(75, ' ') +
                           "\n\n\n     READING * TITLE AND VERSION\n     READING " +
                           std::string(80, 'H') + "\n"),
            std::string::npos)
      << r.runtime;
  EXPECT_EQ(TITLE2.trimmed(), "TITLE TWO");
  EXPECT_EQ(r.runtime.find("TITLE TWO"), std::string::npos);
}

TEST(ReadinControl, PlotDataFileIsOpenedInEveryRun) {
  // The last control value is 0 in one run and 7 in the other. The plot data file is opened and
  // created in both.
  for (const char* control :
       {"1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 7\n"}) {
    Deck d;
    d.control = control;
    const auto r = readInput(d.text());
    ASSERT_EQ(r.status, 0) << r.runtime;
    EXPECT_TRUE(r.plotOpen) << control;
    EXPECT_TRUE(r.plotExists) << control;
  }
}

TEST(ReadinReset, EveryRunStartsFromTheFreshState) {
  Deck d;
  // The first run fills the embedded cap and plate, two soil rows of two values, and two J2 points
  // (fourteenth switch 1). Here J2's header is just "J2".
  d.control = "1 2 2 1 0 0 0 0 0 0 0 0 0 1 0 0\n";
  d.cap = "120 60 36\n1 5 10 100.0 200.0 0.5\n1.5 2.5 8 6 3.0E6 0.2\n";
  d.soil = "1\n1 1\n0 100\n2 2\n1 2\n3 4\n";
  d.optional = "J2\n2\n0 1 1\n10 0 0\n";
  expectRead(d);
  ASSERT_EQ(NJ2PT, 2);
  // A run without the optional lines, with one soil row and fewer values.
  Deck e;
  e.soil = "1\n1 1\n0 100\n1 1\n7\n";
  // The default deck reads after the first run with reset on. Every value the first run set, along
  // with slots it never touched, must read as the fresh state.
  expectRead(e);
  EXPECT_EQ(NJ2PT, 0);
  EXPECT_EQ(J2DEP(2), 0.0);
  EXPECT_EQ(SLVAL(1, 1, 1), 7.0);
  EXPECT_EQ(SLVAL(1, 1, 2), 0.0);
  EXPECT_EQ(SLVAL(1, 2, 1), 0.0);
  EXPECT_EQ(NCAPINC, 0);
  EXPECT_EQ(K50, 0.0);
  EXPECT_EQ(PLE, 0.0);
}
