// Broken input data files: each is refused with its status code and one
// runtime-file line naming the section, the line number and what was
// expected, and nothing is read past its table.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "control/readin_fixture.h"
#include "io/status.h"
#include "model/input.h"
#include "support/golden.h"
#include "support/rundir.h"

using namespace korva;
using korvatest::Deck;
using korvatest::plainCase;
using korvatest::readInput;

namespace {

struct Broken {
  const char* name;
  Deck deck;
  int status;
  const char* message;  // part of the runtime-file line
  // An edit of the deck's text (headers the deck writes itself), or none.
  std::function<std::string(std::string)> edit = nullptr;
};

// Text without the first line that is LINE.
std::function<std::string(std::string)> dropLine(const std::string& line) {
  return [line](std::string text) { return text.erase(text.find(line + "\n"), line.size() + 1); };
}

// One plane pile row of property 1 (its curves generated).
const char* const kPropertyRow = "1\n2 1 1 0 0 0\n0.0 36.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n";

Deck with(std::string Deck::*field, std::string text) {
  Deck d;
  d.*field = std::move(text);
  return d;
}

Deck withControl(const char* control, std::string optional = "") {
  Deck d;
  d.control = control;
  d.optional = std::move(optional);
  return d;
}

std::string layer(const char* rows) { return std::string("1\n1 1\n0 100\n") + rows; }

}  // namespace

TEST(ReadinErrors, BrokenInputsAreRefusedWithStatusAndMessage) {
  const Broken cases[] = {
      {"IANTYP 4", withControl("1 4 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"), ST_INANTYP,
       "SECTION 1, CONTROL, LINE 4: IANTYP = 4, EXPECTED 2 (PLANE) OR 3"},
      {"IANTYP 1", withControl("1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"), ST_INANTYP, "IANTYP = 1"},
      {"IANTYP null", withControl("1,,0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"), ST_INANTYP, "IANTYP = 0"},
      // The group-factor mode is one of its four codes.
      {"KRFMODE 4", withControl("1 2 0 0 0 0 0 4 0 0 0 0 0 0 0 0\n"), ST_INVALUE,
       "SECTION 1, CONTROL, LINE 4: KRFMODE = 4, EXPECTED 0 (NO GROUP FACTORS), 1 (ESTIMATED FROM "
       "THE CAP MOVEMENT), 2 (THE PILE ROWS' OWN) OR 3 (ESTIMATED FOR THE DIRECTION LINE)"},
      {"KRFMODE 99", withControl("1 3 0 0 0 0 0 99 0 0 0 0 0 0 0 0\n"), ST_INVALUE,
       "KRFMODE = 99, EXPECTED 0"},
      {"KRFMODE -1", withControl("1 2 0 0 0 0 0 -1 0 0 0 0 0 0 0 0\n"), ST_INVALUE,
       "KRFMODE = -1, EXPECTED 0"},
      {"real in control line", withControl("1 2 0 0 0 0 0 1.5 0 0 0 0 0 0 0 0\n"), ST_INVALUE,
       "LINE 4: INTEGER EXPECTED AS VALUE 8 OF THE 16 INTEGERS OF THE CONTROL LINE, FOUND \"1.5\""},
      {"short control line", withControl("1 2 0 0\n"), ST_INVALUE,
       "SECTION 1, CONTROL, LINE 5: INTEGER EXPECTED AS VALUE 5 OF THE 16 INTEGERS OF THE CONTROL "
       "LINE, FOUND \"CAP\""},
      {"NLCASE 101", with(&Deck::cases, "101 0 0 0 0\n"), ST_INCOUNT,
       "SECTION 3, LOAD CASES, LINE 8: NLCASE = 101, EXPECTED 0 TO 100"},
      {"NLCASE -1", with(&Deck::cases, "-1 0 0 0 0\n"), ST_INCOUNT, "NLCASE = -1"},
      {"NCONC 101",
       with(&Deck::cases, "1 0 0 0 0\n" + plainCase().replace(plainCase().size() - 6, 2, "101\n")),
       ST_INCOUNT, "NCONC(1) = 101, EXPECTED 0 TO 100"},
      {"NLCSTF 11",
       with(&Deck::cases, "1 0 0 0 0\n" + plainCase().replace(plainCase().size() - 2, 1, "11")),
       ST_INCOUNT, "NLCSTF = 11"},
      {"NLCSTF 26",
       with(&Deck::cases, "1 0 0 0 0\n" + plainCase().replace(plainCase().size() - 2, 1, "26")),
       ST_INCOUNT, "NLCSTF(1) = 26, EXPECTED 0 TO 25"},
      {"case cut short", with(&Deck::cases, "1 0 0 0 0\n0 0 0 1 100 100 100\n"), ST_INVALUE,
       "SECTION 3, LOAD CASES, LINE 10: NUMBER EXPECTED AS VALUE 1 OF LCRCTL(1, 1..4), FOUND "
       "\"COMBINATIONS\""},
      {"NCBMEM 101",
       with(&Deck::combos,
            "1 0 0 0 0\n0 0 0 1 1 1 1\n1 1 1 1\nC\n1 1 2\n0 0 0 0 0 0 0\n0\n25*0\n101\n"),
       ST_INCOUNT, "NCBMEM(1) = 101"},
      {"NDLSET 2001", with(&Deck::sets, "2001\n"), ST_INCOUNT, "NDLSET = 2001, EXPECTED 0 TO 2000"},
      {"NDLSPT 102", with(&Deck::sets, "1\n102\n"), ST_INCOUNT,
       "NDLSPT(1) = 102, EXPECTED 0 TO 101"},
      {"NPG2D 2001", with(&Deck::groups, "2001\n"), ST_INCOUNT,
       "SECTION 6, PILE GROUPS, LINE 14: NPG2D = 2001, EXPECTED 0 TO 2000"},
      // Two rows under a count of one: the second row's first line is taken
      // for the header of section 7, its second for NPPROP.
      {"NPG2D one too small",
       with(&Deck::groups,
            "1\n2 2 1 0 0 0\n0.0 36.0 1.0 1.0 1.0\n0.0 -36.0 0.0 0.0\n"
            "2 2 1 0 0 0\n0.0 36.0 1.0 1.0 1.0\n0.0 36.0 0.0 0.0\n"),
       ST_INVALUE,
       "SECTION 7, PILE PROPERTIES, LINE 19: INTEGER EXPECTED AS VALUE 1 OF NPPROP, FOUND \"0.0\"; "
       "A COUNT OF SECTION 6, PILE GROUPS, MAY BE WRONG: WITH ONE TOO SMALL, ITS LAST ROW IS READ "
       "AS THIS SECTION'S HEADER AND FIRST LINE"},
      // Two cases under a count of one: the second case's first line is
      // taken for the header of section 4, its second for the count line.
      {"NLCASE one too small", with(&Deck::cases, "1 0 0 0 0\n" + plainCase() + plainCase()),
       ST_INVALUE,
       "SECTION 4, LOAD COMBINATIONS, LINE 20: INTEGER EXPECTED AS VALUE 1 OF NCOMB, KENVCB, "
       "IPLENVM, IPNENVM AND AN UNUSED INTEGER, FOUND \"1.0E-5\"; A COUNT OF SECTION 3, LOAD "
       "CASES, MAY BE WRONG"},
      // A blank line before a header line is read as the header, and the
      // header as the section's first line: no count is to blame.
      {"blank line before the print requests' header",
       [] {
         Deck d = withControl("1 2 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n", "P-Y PRINT\n0\n");
         d.soil = "0\n\n";
         return d;
       }(),
       ST_INVALUE,
       "SECTION 10, P-Y CURVE PRINT REQUESTS, LINE 22: INTEGER EXPECTED AS VALUE 1 OF NPYPRT, "
       "FOUND \"P-Y\"; LINE 21, TAKEN AS THIS SECTION'S HEADER, IS BLANK: A BLANK LINE BEFORE A "
       "HEADER LINE IS READ AS THE HEADER, AND THE HEADER LINE AS THE SECTION'S FIRST LINE"},
      {"blank line before the cap header",
       [] {
         Deck d;
         d.control += "\n";
         return d;
       }(),
       ST_INVALUE,
       "SECTION 2, PILE CAP, LINE 6: NUMBER EXPECTED AS VALUE 1 OF THE CAP LINE YY, ZZ, "
       "XX, FOUND \"CAP\"; LINE 5, TAKEN AS THIS SECTION'S HEADER, IS BLANK"},
      {"NPPROP 51", with(&Deck::props, "51\n"), ST_INCOUNT, "NPPROP = 51, EXPECTED 0 TO 50"},
      {"PPNSEC 21", with(&Deck::props, "1\n1 21\n"), ST_INCOUNT,
       "PPNSEC(1) = 21, EXPECTED 0 TO 20"},
      {"PPNINC 0", with(&Deck::props, "1\n1 0\n0 100 1\n"), ST_INCOUNT,
       "PPNINC(1) = 0, EXPECTED 1 TO 100"},
      {"PPNINC 101", with(&Deck::props, "1\n1 0\n101 100 1\n"), ST_INCOUNT, "PPNINC(1) = 101"},
      {"NXSECT 101", with(&Deck::xsects, "101\n"), ST_INCOUNT, "NXSECT = 101"},
      {"NLAYER 21", with(&Deck::soil, "21\n"), ST_INCOUNT, "NLAYER = 21, EXPECTED 0 TO 20"},
      {"SLNROW 3", with(&Deck::soil, layer("3 1\n1\n2\n3\n")), ST_INCOUNT,
       "SLNROW(1) = 3, EXPECTED 0 TO 2"},
      {"SLNVAL 11", with(&Deck::soil, layer("1 11\n11*1\n")), ST_INCOUNT,
       "SLNVAL(1) = 11, EXPECTED 0 TO 10"},
      {"text in a soil value", with(&Deck::soil, layer("1 3\n0.02 soft 0\n")), ST_INVALUE,
       "SECTION 9, SOIL LAYERS, LINE 24: NUMBER EXPECTED AS VALUE 2 OF SLVAL(1, 1, 1..SLNVAL), "
       "FOUND \"soft\""},
      {"soil row missing", with(&Deck::soil, layer("2 3\n0.02 5 0\n")), ST_INEOF,
       "SECTION 9, SOIL LAYERS, LINE 25: END OF FILE, EXPECTED SLVAL(1, 2, 1..SLNVAL)"},
      // Layers follow one another: an overlap or a gap is named with both
      // layers on the second one's depth line.
      {"layers overlap", with(&Deck::soil, "2\n1 4\n0 10\n0 0\n2 4\n5 30\n0 0\n"), ST_INVALUE,
       "SECTION 9, SOIL LAYERS, LINE 25: LAYER 2 (SLXTOP = 5, SLXBOT = 30) OVERLAPS LAYER 1 "
       "(SLXTOP = 0, SLXBOT = 10); EACH LAYER BEGINS WHERE THE ONE ABOVE ENDS"},
      {"upper layer reaching below the lower",
       with(&Deck::soil, "2\n1 4\n0 31\n0 0\n2 4\n5 30\n0 0\n"), ST_INVALUE,
       "LAYER 2 (SLXTOP = 5, SLXBOT = 30) OVERLAPS LAYER 1 (SLXTOP = 0, SLXBOT = 31)"},
      {"gap between layers", with(&Deck::soil, "2\n1 4\n0 3\n0 0\n2 4\n5 30\n0 0\n"), ST_INVALUE,
       "LINE 25: LAYER 2 (SLXTOP = 5, SLXBOT = 30) LEAVES A GAP BELOW LAYER 1 (SLXTOP = 0, "
       "SLXBOT = 3)"},
      {"gap below the second layer",
       with(&Deck::soil, "3\n1 4\n0 3\n0 0\n2 4\n3.0000001 5\n0 0\n3 4\n5.5 9\n0 0\n"), ST_INVALUE,
       "LINE 28: LAYER 3 (SLXTOP = 5.5, SLXBOT = 9) LEAVES A GAP BELOW LAYER 2"},
      // Within a millionth the lower layer begins at the upper one's bottom:
      // a layer that leaves then only a sliver is refused as one.
      {"sliver once begun at the layer above",
       with(&Deck::soil, "2\n1 4\n0 5.100001\n0 0\n2 4\n5.1 5.1000015\n0 0\n"), ST_INVALUE,
       "LINE 25: SLXBOT(2) - SLXTOP(2) = 5E-07, EXPECTED AT LEAST 1.0E-06"},
      {"NCAPINC 0",
       [] {
         Deck d;
         d.control = "1 2 2 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
         d.cap = "1 1 1\n1 0 0 1 1 1\n";
         return d;
       }(),
       ST_INCOUNT, "NCAPINC = 0, EXPECTED 1 TO 100"},
      {"NPYPRT 51", withControl("1 2 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n", "P\n51\n"), ST_INCOUNT,
       "SECTION 10, P-Y CURVE PRINT REQUESTS, LINE 22: NPYPRT = 51"},
      {"PRNDEF 26", withControl("1 2 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n", "P\n1\n1 1\n26\n"), ST_INCOUNT,
       "PRNDEF(1) = 26"},
      {"PYGNCV 21", withControl("1 2 0 0 1 0 0 0 0 0 0 0 0 0 0 0\n", "G\n1\n1 21\n"), ST_INCOUNT,
       "PYGNCV(1) = 21"},
      {"PYGNPT 50", withControl("1 2 0 0 1 0 0 0 0 0 0 0 0 0 0 0\n", "G\n1\n1 1\n0\n50\n"),
       ST_INCOUNT, "PYGNPT(1, 1) = 50, EXPECTED 0 TO 49"},
      {"AXHNPT 51", withControl("1 2 0 0 0 1 0 0 0 0 0 0 0 0 0 0\n", "H\n1\n1 51\n"), ST_INCOUNT,
       "AXHNPT(1) = 51"},
      {"NTQIIN 51", withControl("1 3 0 0 0 0 1 0 0 0 0 0 0 0 0 0\n", "I\n51\n"), ST_INCOUNT,
       "NTQIIN = 51"},
      {"MPJNPT 150", withControl("1 2 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n", "J\n1\n1 1\n10\n1 150\n"),
       ST_INCOUNT, "MPJNPT(1, 1) = 150, EXPECTED 0 TO 149"},
      {"NJ1PT 51", withControl("1 2 0 0 0 0 0 0 0 0 0 0 1 0 0 0\n", "J1\n1\n1 51\n"), ST_INCOUNT,
       "NJ1PT(1) = 51"},
      {"NJ2PT 26", withControl("1 2 0 0 0 0 0 0 0 0 0 0 0 1 0 0\n", "J2\n26\n"), ST_INCOUNT,
       "NJ2PT = 26"},
      {"NPYDEF 26", withControl("1 2 0 0 0 0 0 0 0 0 0 0 0 0 1 0\n", "PLOT\n4 1 0\n26\n"),
       ST_INCOUNT, "NPYDEF = 26"},
      {"plot section missing", withControl("1 2 0 0 0 0 0 0 0 0 0 0 0 0 1 0\n"), ST_INEOF,
       "SECTION 17, PLOT OPTIONS, LINE 21: END OF FILE, EXPECTED THE HEADER LINE"},
      // A line of numbers taken as a header: the direction line of group
      // factor mode 3 left after the mode became 2 (the header line then
      // fails as the cap line), or the section's first line under a header
      // line that is missing (each line after it read one line early, to a
      // failure further down, or to the next header read as data).
      {"direction line left after mode 3", withControl("1 2 0 0 0 0 0 2 0 0 0 0 0 0 0 0\n0.6 0.8\n"),
       ST_INVALUE,
       "SECTION 2, PILE CAP, LINE 6: NUMBER EXPECTED AS VALUE 1 OF THE CAP LINE YY, ZZ, XX, FOUND "
       "\"CAP\"; LINE 5, TAKEN AS THIS SECTION'S HEADER, HOLDS NUMBERS: IT MAY BE LEFT OVER FROM "
       "THE SECTION BEFORE (THE HEADER LINE THEN READ AS THIS SECTION'S FIRST LINE), OR THIS "
       "SECTION'S HEADER LINE MAY BE MISSING (ITS FIRST LINE THEN READ AS THE HEADER)"},
      {"cap header missing", Deck(), ST_INVALUE,
       "SECTION 2, PILE CAP, LINE 6: NUMBER EXPECTED AS VALUE 1 OF THE CAP LINE YY, ZZ, XX, FOUND "
       "\"CASES\"; LINE 5, TAKEN AS THIS SECTION'S HEADER, HOLDS NUMBERS: IT MAY BE LEFT OVER",
       dropLine("CAP")},
      {"pile-group header missing", with(&Deck::groups, kPropertyRow), ST_INVALUE,
       "SECTION 6, PILE GROUPS, LINE 15: INTEGER EXPECTED AS VALUE 1 OF PGINT2D(1, 1..6), FOUND "
       "\"0.0\"; LINE 13, TAKEN AS THIS SECTION'S HEADER, HOLDS NUMBERS: THIS SECTION'S HEADER "
       "LINE MAY BE MISSING (ITS FIRST LINE THEN READ AS THE HEADER, AND EACH LINE AFTER IT ONE "
       "LINE EARLY)",
       dropLine("GROUPS")},
      // Here the line before may be the last row of the section before.
      {"combination header missing, no combination", Deck(), ST_INVALUE,
       "SECTION 4, LOAD COMBINATIONS, LINE 10: INTEGER EXPECTED AS VALUE 1 OF NCOMB, KENVCB, "
       "IPLENVM, IPNENVM AND AN UNUSED INTEGER, FOUND \"SETS\"; A COUNT OF SECTION 3, LOAD CASES, "
       "MAY BE WRONG: WITH ONE TOO SMALL, ITS LAST ROW IS READ AS THIS SECTION'S HEADER AND FIRST "
       "LINE; OR THIS SECTION'S HEADER LINE MAY BE MISSING (LINE 9, TAKEN AS THE HEADER, HOLDS "
       "NUMBERS)",
       dropLine("COMBINATIONS")},
      // The header of another section where a header stands: this section
      // missing, or one given that the control line does not ask for.
      {"combinations missing", with(&Deck::sets, "1\n2\n0.0 1\n10.0 1\n"), ST_INVALUE,
       "SECTION 4, LOAD COMBINATIONS, LINE 12: INTEGER EXPECTED AS VALUE 3 OF NCOMB, KENVCB, "
       "IPLENVM, IPNENVM AND AN UNUSED INTEGER, FOUND \"0.0\"; LINE 9, TAKEN AS THIS SECTION'S "
       "HEADER, NAMES SECTION 5, DISTRIBUTED-LOAD SETS: THIS SECTION MAY BE MISSING",
       [](std::string text) {
         text.erase(text.find("COMBINATIONS\n"), std::strlen("COMBINATIONS\n0 0 0 0 0\n"));
         return text.replace(text.find("SETS\n"), 4, "DISTRIBUTED-LOAD SETS");
       }},
      {"print requests given, their switch off",
       withControl("1 2 0 0 1 0 0 0 0 0 0 0 0 0 0 0\n",
                   "P-Y CURVE PRINT REQUESTS\n1\n1 10.0\n0\nUSER P-Y CURVES\n0\n"),
       ST_INVALUE,
       "SECTION 11, USER P-Y CURVES, LINE 23: INTEGER EXPECTED AS VALUE 2 OF THE NUMBER AND PYGNCV "
       "OF P-Y SET 1, FOUND \"10.0\"; LINE 21, TAKEN AS THIS SECTION'S HEADER, NAMES SECTION 10, "
       "P-Y CURVE PRINT REQUESTS: THAT SECTION MAY BE GIVEN WHERE THE CONTROL LINE DOES NOT ASK "
       "FOR IT"},
      // A decimal comma in a real value is a separator: the message of a
      // value refused on its line names it; commas that separate every
      // value of a line are no decimal commas.
      {"decimal comma in the pile length",
       [] {
         Deck d = with(&Deck::groups, kPropertyRow);
         d.props = "1\n1 0\n10 18,5 1\n";
         return d;
       }(),
       ST_INVALUE,
       "SECTION 7, PILE PROPERTIES, LINE 21: PPTYPE(1) = 5, EXPECTED 1 (DRIVEN PILE) OR 2 (DRILLED "
       "SHAFT); LINE 21 HOLDS \"18,5\": THE COMMA SEPARATES TWO VALUES, 18 AND 5; A NUMBER IS "
       "WRITTEN WITH A DECIMAL POINT (18.5)"},
      {"decimal comma in a layer depth", with(&Deck::soil, "1\n1 1\n0,0 2,5E1\n0 0\n"), ST_INVALUE,
       "LINE 22: SLXBOT(1) - SLXTOP(1) = 0, EXPECTED AT LEAST 1.0E-06 (THE LAYER THICKNESS, OVER "
       "WHICH ITS VALUES ARE INTERPOLATED); LINE 22 HOLDS \"0,0\": THE COMMA SEPARATES TWO VALUES, "
       "0 AND 0; A NUMBER IS WRITTEN WITH A DECIMAL POINT (0.0)"},
  };
  for (const Broken& c : cases) {
    const auto r = readInput(c.edit ? c.edit(c.deck.text()) : c.deck.text());
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_NE(r.runtime.find(c.message), std::string::npos) << c.name << ":\n" << r.runtime;
    // The count of the section before is blamed only for the first line
    // after a header that cannot be read.
    EXPECT_EQ(r.runtime.find("MAY BE WRONG") != std::string::npos,
              std::string(c.message).find("MAY BE WRONG") != std::string::npos)
        << c.name << ":\n"
        << r.runtime;
    // One message line, the last thing written.
    const auto at = r.runtime.find(" *** INPUT DATA ERROR");
    EXPECT_NE(at, std::string::npos) << c.name;
    EXPECT_EQ(r.runtime.find('\n', at), r.runtime.size() - 1) << c.name;
  }
}

// The iteration limits of the cap solution and of a pile solution (values 6
// and 7 of a case's or combination's control line) of 0 or less ran the
// case to "NO CLOSURE OF A LLP AFTER 0 ITERATIONS" and the run ended 0:
// refused where they are read, naming the control line and the value, for
// every case and combination that is analysed; a skipped one never uses
// them and is read as before.
TEST(ReadinErrors, IterationLimitsBelowOneAreRefusedWhereTheCaseIsAnalysed) {
  // One case (or combination) with limits CAP and PILE, skipped or not.
  const auto caseDeck = [](const char* limits, int skip) {
    std::string c = plainCase();
    c.replace(0, c.find('\n'), std::string("0 0 0 1 100 ") + limits);
    c.replace(c.find("0 0\n0\n1 1 1"), 4, "0 " + std::to_string(skip) + "\n");
    return with(&Deck::cases, "1 0 0 0 0\n" + c);
  };
  const auto combinationDeck = [](const char* limits, int skip) {
    return with(&Deck::combos, std::string("1 0 0 0 0\n0 0 0 1 100 ") + limits +
                                   "\n1.0E-5 1.0E-5 1.0 0.1\nC\n0.9 0.75 0\n2 1 0 0.0 0.0 0 " +
                                   std::to_string(skip) + "\n0\n25*1\n0\n");
  };
  const struct {
    const char* name;
    Deck deck;
    const char* message;  // nullptr: read, status 0
  } rows[] = {
      {"limits of 1", caseDeck("1 1", 0), nullptr},
      {"cap limit 0", caseDeck("0 100", 0),
       "SECTION 3, LOAD CASES, LINE 9: LCCTRL(1, 6) = 0, EXPECTED 1 OR MORE (THE ITERATION LIMIT "
       "OF THE CAP SOLUTION, MAXITF)\n"},
      {"pile limit -5", caseDeck("100 -5", 0),
       "SECTION 3, LOAD CASES, LINE 9: LCCTRL(1, 7) = -5, EXPECTED 1 OR MORE (THE ITERATION LIMIT "
       "OF A PILE SOLUTION, MAXITLLP)\n"},
      {"both 0, the cap's named", caseDeck("0 0", 0), "LINE 9: LCCTRL(1, 6) = 0"},
      {"both 0, the case skipped", caseDeck("0 0", 1), nullptr},
      {"combination, limits of 1", combinationDeck("1 1", 0), nullptr},
      {"combination, cap limit 0", combinationDeck("0 1", 0),
       "SECTION 4, LOAD COMBINATIONS, LINE 11: CBCTRL(1, 6) = 0, EXPECTED 1 OR MORE (THE ITERATION "
       "LIMIT OF THE CAP SOLUTION, MAXITF)\n"},
      {"combination, pile limit 0", combinationDeck("1 0", 0),
       "LINE 11: CBCTRL(1, 7) = 0, EXPECTED 1 OR MORE (THE ITERATION LIMIT OF A PILE SOLUTION"},
      {"combination skipped", combinationDeck("0 0", 1), nullptr},
  };
  for (const auto& row : rows) {
    const auto r = readInput(row.deck.text());
    EXPECT_EQ(r.status, row.message ? ST_INVALUE : 0) << row.name << "\n" << r.runtime;
    if (row.message) {
      EXPECT_NE(r.runtime.find(row.message), std::string::npos) << row.name << "\n" << r.runtime;
    }
  }
}

TEST(ReadinErrors, EmptyOrBinaryFileIsRefusedCleanly) {
  auto r = readInput("");
  EXPECT_EQ(r.status, ST_INEOF);
  EXPECT_NE(r.runtime.find("SECTION 0, TITLES, LINE 1: END OF FILE, EXPECTED THE FIRST TITLE LINE"),
            std::string::npos)
      << r.runtime;
  r = readInput(std::string("T1\nT2\nH\n\x01\x02\xff\x00 2", 14) + "\n");
  EXPECT_EQ(r.status, ST_INVALUE);
  EXPECT_NE(r.runtime.find("FOUND \"????\""), std::string::npos) << r.runtime;
}

// Lines after the last section are not read; the first one that is not
// blank is named (its line and text) in a warning, and the read goes on to
// status 0. The last section depends on the switches of the control line: a
// section whose switch is off is such a line, as are the rows a count one
// too small leaves. Blank lines at the end of a file are not.
TEST(ReadinEnd, LinesAfterTheLastSectionAreNamedInAWarning) {
  const struct {
    const char* name;
    Deck deck;
    const char* first;  // the line the warning names; nullptr none
  } cases[] = {
      // Two layers given, one counted: the second layer's first line.
      {"layer count one too small", with(&Deck::soil, "1\n1 1\n0 100\n0 0\n2 4\n100 200\n0 0\n"),
       "FROM LINE 24: 2 4"},
      {"plot options with their switch off",
       withControl("1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", "PLOT OPTIONS\n4 0 0\n"),
       "FROM LINE 21: PLOT OPTIONS"},
      {"plot options read, a remark after them",
       withControl("1 2 0 0 0 0 0 0 0 0 0 0 0 0 1 0\n", "PLOT OPTIONS\n4 0 0\n\n  end\x01\n"),
       "FROM LINE 24:   end?"},
      {"blank lines at the end", withControl("1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", "\n  \n\n"),
       nullptr},
  };
  for (const auto& c : cases) {
    const auto r = readInput(c.deck.text());
    EXPECT_EQ(r.status, 0) << c.name << "\n" << r.runtime;
    const std::string head =
        "     ** WARNING **  INPUT DATA FILE GOES ON AFTER ITS LAST SECTION; NOT READ\n";
    if (!c.first) {
      EXPECT_EQ(r.runtime.find(head), std::string::npos) << c.name << "\n" << r.runtime;
      continue;
    }
    EXPECT_NE(r.runtime.find(head + "                    " + c.first + "\n"), std::string::npos)
        << c.name << "\n"
        << r.runtime;
  }
}

// A whole run: the warning stands on the runtime file and on the echo, and
// the run completes.
TEST(ReadinEnd, WarningOnTheRuntimeAndEchoFilesOfAWholeRun) {
  const std::string deck =
      korva::testing::RunDir::read(std::string(KORVA_SOURCE_DIR) + "/examples/plane/input.dat");
  const auto r = korva::testing::runWhole(deck + "\n2 4 left over\n", "readinend");
  EXPECT_EQ(r.status, 0) << r["run"];
  const std::string warning =
      "     ** WARNING **  INPUT DATA FILE GOES ON AFTER ITS LAST SECTION; NOT READ\n"
      "                    FROM LINE 82: 2 4 left over\n";
  EXPECT_NE(r["run"].find(warning), std::string::npos) << r["run"];
  EXPECT_NE(r["echo"].find(warning), std::string::npos) << r["echo"];
}

// Decks that read well but rarely mean what they say run as before, with a
// warning on the runtime file and the echo naming the line and what the
// analysis makes of it: pile sections that stop above the tip or leave a gap
// (space example: property 1, sections 0-6 and 6-18 m, section 2 on line
// 68), pile rows whose head + GROUND is not the top of the soil layers (row
// 1's geometry on line 53; the plane example's on line 49), a smallest plate
// increment above the increment of a case whose decks are written (the
// flexible-cap deck of the plate tests, the case's tolerances on line 14).
// Within the reader's tolerance of a millionth, or where the values do not
// play those roles, nothing is said. A load line a value short is named by
// the failure that follows it.
TEST(ReadinWarnings, DecksThatRarelyMeanWhatTheySayAreNamedAndRun) {
  const auto file = [](const char* path) {
    return korva::testing::RunDir::read(std::string(KORVA_SOURCE_DIR) + "/" + path);
  };
  const std::string space = file("examples/space/input.dat"),
                    plane = file("examples/plane/input.dat");
  std::string softcap = file("tests/plate/decks/softcap.dat");
  softcap[softcap.find("\n1 3 0 ") + 7] = '2';
  const auto edit = [](std::string deck, const std::string& a, const std::string& b,
                       bool all = false) {
    for (std::size_t at = deck.find(a); at != std::string::npos; at = deck.find(a, at + b.size())) {
      deck.replace(at, a.size(), b);
      if (!all) break;
    }
    return deck;
  };
  const std::string rigid =
      edit(edit(softcap, "\n1 3 0 2 ", "\n1 3 0 0 "), "0.0 0.0 4 4 3.6E6 0.2\n", "");
  const struct {
    const char* name;
    std::string deck;
    int status;
    const char* head;  // the warning's first line; nullptr: no warning of the kind in line
    const char* line;  // its second line; with no head, the warnings that must not stand
  } rows[] = {
      {"last section above the tip", edit(space, "6.0 18.0 2 2.0E8", "6.0 15.0 2 2.0E8"), 0,
       "PILE PROPERTY 1: THE LAST SECTION ENDS AT 15, ABOVE THE PILE TIP AT PPLEN = 18",
       "LINE 68: THE PILE BELOW IT IS TAKEN AS THE BOTTOM OF SECTION 2"},
      {"a gap between two sections", edit(space, "6.0 18.0 2 2.0E8", "6.6 18.0 2 2.0E8"), 0,
       "PILE PROPERTY 1: SECTION 2 BEGINS AT 6.6, BELOW THE END OF SECTION 1 AT 6",
       "LINE 68: THE GAP TAKES THE CROSS SECTION OF SECTION 2 AND THE MODULUS OF SECTION 1"},
      {"last section 1E-7 short of 18 m", edit(space, "6.0 18.0 2 2.0E8", "6.0 17.9999999 2 2.0E8"),
       0, nullptr, "PILE PROPERTY"},
      {"GROUND 1.5 m on every row, soil from X = 0",
       edit(space, " 0.0 90.0 0.0\n", " 0.0 90.0 1.5\n", true), 0,
       "PILE ROW 1: GROUND 1.5 BELOW THE HEAD AT X = 0 IS NOT THE TOP OF THE SOIL LAYERS, X = 0",
       "LINE 53: THE P-Y CURVES TAKE THE DEPTH BELOW X = 1.5, THE SOIL LAYERS AND AXIAL CURVES "
       "BEGIN AT X = 0 (AND 3 MORE PILE ROWS)"},
      {"GROUND of one plane row", edit(plane, "0.0 -36.0 0.0 0.0", "0.0 -36.0 0.0 12.0"), 0,
       "PILE ROW 1: GROUND 12 BELOW THE HEAD AT X = 0 IS NOT THE TOP OF THE SOIL LAYERS, X = 0",
       "LINE 49: THE P-Y CURVES TAKE THE DEPTH BELOW X = 12, THE SOIL LAYERS AND AXIAL CURVES "
       "BEGIN AT X = 0\n"},
      {"plate increments swapped",
       edit(softcap, "2 1 1.0 0 0.25 0.01 0 0", "2 1 1.0 0 0.01 0.25 0 0"), 0,
       "LOAD CASE 1: THE SMALLEST PLATE INCREMENT (TOLROT) 0.25 IS ABOVE THE PLATE INCREMENT "
       "(TOLDEF) 0.01",
       "LINE 14: A PLATE STEP THAT FAILS IS NOT HALVED; THE PLATE RUN ENDS AT IT"},
      {"the same tolerances of a rigid cap",
       edit(rigid, "2 1 1.0 0 0.25 0.01 0 0", "2 1 1.0 0 0.01 0.25 0 0"), 0, nullptr, "LOAD CASE"},
      {"the examples", space, 0, nullptr, ""},
      {"", plane, 0, nullptr, ""},
  };
  for (const auto& r : rows) {
    const auto out = korva::testing::runWhole(r.deck, "readinwarn");
    EXPECT_EQ(out.status, r.status) << r.name << "\n" << out["run"];
    for (const char* ext : {"run", "echo"}) {
      const std::string& t = out[ext];
      if (!r.head) {
        for (const char* h : {"PILE PROPERTY", "PILE ROW", "LOAD CASE", "LOAD COMBINATION"})
          if (std::string(h).rfind(r.line, 0) == 0) {
            EXPECT_EQ(t.find(std::string("** WARNING **  ") + h), std::string::npos)
                << r.name << " " << ext << "\n"
                << t;
          }
        continue;
      }
      const std::string block =
          "\n     ** WARNING **  " + std::string(r.head) + "\n" + std::string(20, ' ') + r.line;
      EXPECT_NE(t.find(block), std::string::npos) << r.name << " " << ext << "\n" << t;
    }
  }
}

// A load line a value short takes the first value of the line after it (the
// count of distributed loads), and the case's later lines are read one line
// early: the failure, lines later, names the short line.
TEST(ReadinWarnings, LoadLineAValueShortIsNamedByTheFailureAfterIt) {
  std::string deck =
      korva::testing::RunDir::read(std::string(KORVA_SOURCE_DIR) + "/examples/space/input.dat");
  const std::string load = "2000.0 150.0 0.0 80.0 0.0 0.0 0.0 0.0 0.0";
  deck.replace(deck.find(load), load.size(), "2000.0 150.0 0.0 80.0 0.0 0.0 0.0 0.0");
  const auto out = korva::testing::runWhole(deck, "readinshort");
  EXPECT_EQ(out.status, ST_INVALUE);
  EXPECT_NE(out["run"].find("LINE 21: INTEGER EXPECTED AS VALUE 1 OF LCCTRL(2, 1..7), FOUND "
                            "\"1.0E-5\"; LINE 17, LCCONC(1, 1, 1..9), TOOK ITS LAST VALUES FROM "
                            "THE LINE AFTER IT: A VALUE MAY BE MISSING THERE\n"),
            std::string::npos)
      << out["run"];
}

// Tables read between neighbouring points by their first column ran
// without a word when typed from the deepest point up, and the analysis
// left them out: a soil movement (TABLE J2) listed 300 / 180 / 0 moved the
// plane example's cap 0.033 in against 2.476 in top down, a distributed
// load set typed so changed the answer by 11 %, and an axial curve listed
// from compression to pull gave a false bearing failure. Each is refused at
// the point that breaks the order, naming the section, the line, the table
// and the point, where a pile or a case reads the table: an axial or torque
// curve or a TABLE J1 set that a pile row names, a load set that a load case
// names (along Y, or along Z in three dimensions) where the case is analysed
// or a member of an analysed combination, TABLE J2 where there is a pile.
// A table that nothing reads ran before its order was checked, with results
// as without it: it is named in a warning, and the read goes on. Two points
// at one depth (or movement) are a step of the table and are read; TABLE I
// is not read by a plane analysis.
namespace {

// Pile rows that name curve or set 1: L-S CURVE and R-F-L SET, and in three
// dimensions T-R CURVE.
const char* const kPlaneRow = "1\n2 1 1 0 1 1\n0.0 36.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n";
const char* const kSpaceRow = "1\n2 2 1 0 1 1 1 0\n0 0 1 1 1 1 1\n0 0 0 0 90 0\n";

// One load case, skipped or not, whose distributed load takes set Y along Y
// and set Z along Z.
std::string casesNaming(int setY, int setZ, int skip = 0) {
  std::string c = plainCase();
  c.replace(c.find("0 0\n0\n1 1 1"), 4, "0 " + std::to_string(skip) + "\n");
  c.replace(
      c.size() - 6, 6,
      "0\n1\n1 0 1 1 1 " + std::to_string(setY) + " 1.0 " + std::to_string(setZ) + " 1.0\n0\n");
  return "1 0 0 0 0\n" + c;
}

// One combination, skipped or not, of load case 1.
std::string combinationOfCase1(int skip) {
  return "1 0 0 0 0\n0 0 0 1 100 100 100\n1.0E-5 1.0E-5 1.0 0.1\nC\n0.9 0.75 1\n2 1 0 0.0 0.0 0 " +
         std::to_string(skip) + "\n0\n25*1\n1\n1 1.0\n";
}

// The control line of an analysis of type ANTYP with the switch of COLUMN on.
std::string switchOn(int column, const char* antyp) {
  std::string c = std::string("1 ") + antyp + " 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  c[2 * (column - 1)] = '1';
  return c;
}

Deck deckOf(std::string cases, std::string combos, std::string sets, const char* groups,
            const std::string& control = "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n",
            std::string optional = "") {
  Deck d;
  d.control = control;
  d.cases = std::move(cases);
  d.combos = std::move(combos);
  d.sets = std::move(sets);
  d.groups = groups;
  d.optional = std::move(optional);
  return d;
}

// Deck with only the optional section of switch COLUMN and pile rows GROUPS.
Deck sectionDeck(int column, const char* antyp, const char* groups, std::string section) {
  return deckOf("0 0 0 0 0\n", "0 0 0 0 0\n", "0\n", groups, switchOn(column, antyp),
                std::move(section));
}

}  // namespace

TEST(ReadinOrder, PointsOutOfOrderAreRefusedWhereAPileOrACaseReadsThem) {
  const std::string none = "0 0 0 0 0\n";
  const std::string space = "1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  const std::string deepFirst = "1\n3\n300 1\n180 1\n0 1\n";
  const struct {
    const char* name;
    Deck deck;
    int status;
    const char* message;  // the refusal, or the warning's first line; nullptr when read silently
    const char* line = nullptr;  // the warning's second line
  } cases[] = {
      {"load set from the deepest point up", deckOf(casesNaming(1, 0), none, deepFirst, "0\n"),
       ST_INORDER,
       "SECTION 5, DISTRIBUTED-LOAD SETS, LINE 26: LOAD SET 1, POINT 2: DLSDEP = 180 IS LESS "
       "THAN THE 300 OF POINT 1; THE POINTS ARE LISTED FROM THE TOP DOWN, DEPTHS RISING (TWO AT "
       "ONE DEPTH MAKE A STEP)"},
      {"second load set, last point out of order",
       deckOf(casesNaming(2, 0), none, "2\n2\n0 1\n10 1\n3\n0 1\n20 2\n19.999 3\n", "0\n"),
       ST_INORDER, "LINE 30: LOAD SET 2, POINT 3: DLSDEP = 19.999 IS LESS THAN THE 20 OF POINT 2"},
      {"load set along Z, three-dimensional",
       deckOf(casesNaming(0, 1), none, deepFirst, "0\n", space), ST_INORDER,
       "LOAD SET 1, POINT 2: DLSDEP = 180 IS LESS THAN THE 300 OF POINT 1"},
      {"load set along Z, plane (not read)", deckOf(casesNaming(0, 1), none, deepFirst, "0\n"), 0,
       "LOAD SET 1, POINT 2: DLSDEP = 180 IS LESS THAN THE 300 OF POINT 1",
       "LINE 26: NO LOAD CASE THAT IS ANALYSED, OR TAKEN BY AN ANALYSED COMBINATION, NAMES THIS "
       "SET; NOTHING READS IT"},
      {"load set of no case", deckOf(none, none, deepFirst, "0\n"), 0,
       "LOAD SET 1, POINT 2: DLSDEP = 180", "LINE 15: NO LOAD CASE THAT IS ANALYSED"},
      {"load set of a skipped case", deckOf(casesNaming(1, 0, 1), none, deepFirst, "0\n"), 0,
       "LOAD SET 1, POINT 2: DLSDEP = 180", "LINE 26: NO LOAD CASE THAT IS ANALYSED"},
      {"load set of a skipped case that a combination takes",
       deckOf(casesNaming(1, 0, 1), combinationOfCase1(0), deepFirst, "0\n"), ST_INORDER,
       "LOAD SET 1, POINT 2: DLSDEP = 180 IS LESS THAN THE 300 OF POINT 1"},
      {"load set of a skipped case that a skipped combination takes",
       deckOf(casesNaming(1, 0, 1), combinationOfCase1(1), deepFirst, "0\n"), 0,
       "LOAD SET 1, POINT 2: DLSDEP = 180", "LINE 35: NO LOAD CASE THAT IS ANALYSED"},
      {"load set with a step",
       deckOf(casesNaming(1, 0), none, "1\n4\n0 1\n100 1\n100 5\n200 5\n", "0\n"), 0, nullptr},
      {"axial curve from compression to pull",
       sectionDeck(6, "2", kPlaneRow, "H\n1\n1 3\n100 0.5\n0 0\n-50 -0.2\n"), ST_INORDER,
       "SECTION 12, AXIAL LOAD VS DISPLACEMENT, LINE 28: TABLE H, CURVE 1, POINT 2: AXHDISP = 0 "
       "IS LESS THAN THE 0.5 OF POINT 1; THE POINTS ARE LISTED FROM THE NEGATIVE END OF THE "
       "CURVE TO THE POSITIVE, RISING"},
      {"axial curve no pile row names",
       sectionDeck(6, "2", kPlaneRow, "H\n2\n1 2\n0 0\n100 0.5\n2 3\n100 0.5\n0 0\n-50 -0.2\n"), 0,
       "TABLE H, CURVE 2, POINT 2: AXHDISP = 0 IS LESS THAN THE 0.5 OF POINT 1",
       "LINE 31: NO PILE ROW NAMES THIS CURVE AS ITS L-S CURVE; NOTHING READS IT"},
      {"axial curve with a vertical step",
       sectionDeck(6, "2", kPlaneRow, "H\n1\n1 3\n0 0\n100 0.1\n200 0.1\n"), 0, nullptr},
      {"torque curve out of order, three-dimensional",
       sectionDeck(7, "3", kSpaceRow, "I\n1\n1 2\n5 0.1\n0 0\n"), ST_INORDER,
       "SECTION 13, TORQUE VS ROTATION, LINE 28: TABLE I, CURVE 1, POINT 2: TQIROT = 0 IS LESS "
       "THAN THE 0.1 OF POINT 1"},
      {"torque curve no pile row names",
       sectionDeck(7, "3", kSpaceRow, "I\n2\n1 2\n0 0\n5 0.1\n2 2\n5 0.1\n0 0\n"), 0,
       "TABLE I, CURVE 2, POINT 2: TQIROT = 0 IS LESS THAN THE 0.1 OF POINT 1",
       "LINE 31: NO PILE ROW NAMES THIS CURVE AS ITS T-R CURVE; NOTHING READS IT"},
      {"torque curve out of order, plane (not read by the analysis)",
       sectionDeck(7, "2", kPlaneRow, "I\n1\n1 2\n5 0.1\n0 0\n"), 0, nullptr},
      {"depth factors from the deepest point up",
       sectionDeck(13, "2", kPlaneRow, "J1\n1\n1 3\n300 1 1\n180 1 1\n0 1 1\n"), ST_INORDER,
       "SECTION 15, REDUCTION FACTORS ALONG DEPTH, LINE 28: TABLE J1, SET 1, POINT 2: J1DEP = "
       "180 IS LESS THAN THE 300 OF POINT 1"},
      {"depth factors no pile row names",
       sectionDeck(13, "2", kPlaneRow, "J1\n2\n1 1\n0 1 1\n2 2\n300 1 1\n180 1 1\n"), 0,
       "TABLE J1, SET 2, POINT 2: J1DEP = 180 IS LESS THAN THE 300 OF POINT 1",
       "LINE 30: NO PILE ROW NAMES THIS SET AS ITS R-F-L SET; NOTHING READS IT"},
      {"soil movement from the deepest point up",
       sectionDeck(14, "2", kPlaneRow, "J2\n3\n300 0 0\n180 1 0\n0 2.5 0\n"), ST_INORDER,
       "SECTION 16, SOIL MOVEMENT, LINE 27: TABLE J2, POINT 2: J2DEP = 180 IS LESS THAN THE 300 "
       "OF POINT 1; THE POINTS ARE LISTED FROM THE TOP DOWN"},
      {"soil movement, last point above the one before",
       sectionDeck(14, "2", kPlaneRow, "J2\n3\n0 2.5 0\n180 1 0\n179 0 0\n"), ST_INORDER,
       "LINE 28: TABLE J2, POINT 3: J2DEP = 179 IS LESS THAN THE 180 OF POINT 2"},
      {"soil movement with a slip surface (one depth twice)",
       sectionDeck(14, "2", kPlaneRow, "J2\n3\n0 2.5 0\n180 2.5 0\n180 0 0\n"), 0, nullptr},
      {"soil movement without a pile",
       sectionDeck(14, "2", "0\n", "J2\n3\n300 0 0\n180 1 0\n0 2.5 0\n"), 0,
       "TABLE J2, POINT 2: J2DEP = 180 IS LESS THAN THE 300 OF POINT 1",
       "LINE 24: THE DECK HAS NO PILE ROW; NOTHING READS IT"},
  };
  for (const auto& c : cases) {
    const auto r = readInput(c.deck.text());
    EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.runtime;
    if (!c.message) {
      EXPECT_EQ(r.runtime.find("WARNING"), std::string::npos) << c.name << "\n" << r.runtime;
      continue;
    }
    if (c.status != 0) {
      EXPECT_NE(r.runtime.find(c.message), std::string::npos) << c.name << ":\n" << r.runtime;
      continue;
    }
    const std::string block = "     ** WARNING **  " + std::string(c.message);
    const auto at = r.runtime.find(block);
    ASSERT_NE(at, std::string::npos) << c.name << ":\n" << r.runtime;
    const auto next = r.runtime.find('\n', at) + 1;
    EXPECT_EQ(r.runtime.compare(next, 20 + std::strlen(c.line), std::string(20, ' ') + c.line), 0)
        << c.name << ":\n"
        << r.runtime;
    // Once a table, and nothing refused.
    EXPECT_EQ(r.runtime.find("** WARNING **", next), std::string::npos) << c.name << ":\n"
                                                                        << r.runtime;
    EXPECT_EQ(r.runtime.find("INPUT DATA ERROR"), std::string::npos) << c.name;
  }
}

// A depth (or a curve's movement) one round-off below the point before (a
// front end's converted 6.0, 5.999999999999999) was refused as out of
// order. Below the point before by no more than the reader's tolerance of
// typed depths (a millionth of the larger, 6.0E-6 here) a point is a step
// at the value before it, in each of the five tables the order is checked
// in; further below it is refused, both values shown to as many digits as
// tell them apart.
TEST(ReadinOrder, PointsWithinTheTypedToleranceOfThePointBeforeAreAStep) {
  // The four points 0, 6, D, 18 of the column checked, between the texts
  // of the other columns.
  const auto points = [](const char* d, const char* before, const char* after) {
    std::string t;
    for (const char* v : {"0", "6", d, "18"}) t += std::string(before) + v + after;
    return t;
  };
  const struct {
    const char* table;  // as the message names it, and its column
    std::function<Deck(const char*)> deck;
    std::function<double()> third;  // the point read third
  } tables[] = {
      {"LOAD SET 1, POINT 3: DLSDEP",
       [&](const char* d) {
         return deckOf(casesNaming(1, 0), "0 0 0 0 0\n", "1\n4\n" + points(d, "", " 1\n"), "0\n");
       },
       [] { return DLSDEP(1, 3); }},
      {"TABLE H, CURVE 1, POINT 3: AXHDISP",
       [&](const char* d) {
         return sectionDeck(6, "2", kPlaneRow, "H\n1\n1 4\n" + points(d, "100 ", "\n"));
       },
       [] { return AXHDISP(1, 3); }},
      {"TABLE I, CURVE 1, POINT 3: TQIROT",
       [&](const char* d) {
         return sectionDeck(7, "3", kSpaceRow, "I\n1\n1 4\n" + points(d, "5 ", "\n"));
       },
       [] { return TQIROT(1, 3); }},
      {"TABLE J1, SET 1, POINT 3: J1DEP",
       [&](const char* d) {
         return sectionDeck(13, "2", kPlaneRow, "J1\n1\n1 4\n" + points(d, "", " 1 1\n"));
       },
       [] { return J1DEP(1, 3); }},
      {"TABLE J2, POINT 3: J2DEP",
       [&](const char* d) {
         return sectionDeck(14, "2", kPlaneRow, "J2\n4\n" + points(d, "", " 0.1 0\n"));
       },
       [] { return J2DEP(3); }},
  };
  const struct {
    const char* depth;
    int status;
    const char* shown;  // the refusal's text of the point, against "THE 6 OF POINT 2"
  } depths[] = {
      {"6.0", 0, nullptr},                    // at the point before: a step
      {"5.999999999999999", 0, nullptr},      // one round-off below
      {"5.9999941", 0, nullptr},              // 5.9E-6 below, within the tolerance
      {"5.9999939", ST_INORDER, "5.999994"},  // 6.1E-6 below, past it
      {"5.99", ST_INORDER, "5.99"},
  };
  for (const auto& t : tables)
    for (const auto& d : depths) {
      const auto r = readInput(t.deck(d.depth).text());
      EXPECT_EQ(r.status, d.status) << t.table << " " << d.depth << "\n" << r.runtime;
      if (d.status == 0) {
        EXPECT_EQ(t.third(), 6.0) << t.table << " " << d.depth;
        continue;
      }
      EXPECT_NE(r.runtime.find(std::string(t.table) + " = " + d.shown +
                               " IS LESS THAN THE 6 OF "
                               "POINT 2;"),
                std::string::npos)
          << t.table << " " << d.depth << "\n"
          << r.runtime;
    }
}

// A table out of order that nothing reads ran, before the order was
// checked, with the reports of the same deck with its points in order: it
// still does, warned of on the runtime and echo files (the plane example
// with an axial curve that no pile row names, listed from compression to
// pull).
TEST(ReadinOrder, TableThatNothingReadsRunsAsWithItsPointsInOrder) {
  std::string plane =
      korva::testing::RunDir::read(std::string(KORVA_SOURCE_DIR) + "/examples/plane/input.dat");
  const std::string control = "\n1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  plane.replace(plane.find(control), control.size(), "\n1 2 0 0 0 1 0 0 0 0 0 0 0 0 0 0\n");
  const auto out =
      korva::testing::runWhole(plane + "H\n1\n1 3\n100 0.5\n0 0\n-50 -0.2\n", "unread");
  const auto in = korva::testing::runWhole(plane + "H\n1\n1 3\n-50 -0.2\n0 0\n100 0.5\n", "unread");
  ASSERT_EQ(out.status, 0) << out["run"];
  ASSERT_EQ(in.status, 0) << in["run"];
  for (const char* ext : {"out", "sum", "stat"})
    EXPECT_TRUE(korva::testing::sameReport(korva::testing::maskRunStamps(out[ext]),
                                           korva::testing::maskRunStamps(in[ext])))
        << ext;
  const std::string warning =
      "     ** WARNING **  TABLE H, CURVE 1, POINT 2: AXHDISP = 0 IS LESS THAN THE 0.5 OF POINT 1\n"
      "                    LINE 85: NO PILE ROW NAMES THIS CURVE AS ITS L-S CURVE; NOTHING READS "
      "IT\n";
  for (const char* ext : {"run", "echo"}) {
    EXPECT_NE(out[ext].find(warning), std::string::npos) << ext << "\n" << out[ext];
    EXPECT_EQ(in[ext].find("** WARNING **"), std::string::npos) << ext;
  }
}
