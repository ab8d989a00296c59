// The two kinds of read of the input data file, driven directly on a file:
// free-format rules (separators, repeat counts, nulls, slash, quoted words,
// D exponents, lines spanned and the rest of a line skipped) and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "control/readin_fixture.h"
#include "control/readin_io.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/status.h"

using namespace korva;

namespace {

struct FileSource {
  std::filesystem::path path;
  InputSource in;
  explicit FileSource(const std::string& text) {
    static int n = 0;
    path = std::filesystem::temp_directory_path() /
           ("korva_list_" + std::to_string(::getpid()) + "_" + std::to_string(++n) + ".dat");
    std::ofstream(path, std::ios::binary) << text;
    openChannel(IUINP, path.string());
    in.section = 3;
  }
  ~FileSource() {
    closeAllChannels();
    std::filesystem::remove(path);
  }
};

}  // namespace

TEST(ListRead, TakesValuesByTheFreeFormatRules) {
  struct Case {
    const char* text;
    double want[4];  // 9 marks a field left as it was (initial 9)
    const char* rule;
  };
  const Case cases[] = {
      {"1 2 3 4\n", {1, 2, 3, 4}, "blanks separate"},
      {"1,2,3,4\n", {1, 2, 3, 4}, "commas separate"},
      {"1 , 2 ,3, 4\n", {1, 2, 3, 4}, "blanks around a comma make one separator"},
      {"1,2,,4\n", {1, 2, 9, 4}, "an empty value between commas leaves its field"},
      {",2 3 4\n", {9, 2, 3, 4}, "a leading comma is a null first value"},
      {"2*5 7 8\n", {5, 5, 7, 8}, "r*v repeats v"},
      {"2* 7 8\n", {9, 9, 7, 8}, "r* gives r nulls"},
      {"3*,8\n", {9, 9, 9, 8}, "the comma after r* closes the nulls"},
      {"1 2/ 3 4\n", {1, 2, 9, 9}, "a slash ends the read"},
      {"1\n2\n\n3 4 5 6\n", {1, 2, 3, 4}, "values over several lines, blank lines skipped"},
      {"1,\n,3 4\n", {1, 9, 3, 4}, "two commas across a line end close a null"},
      {"1.5D3 -2.5d-1 .5 7.\n", {1500, -0.25, 0.5, 7}, "D exponents and bare points"},
      {"1E2 +3 1.5+2 2e-400\n", {100, 3, 150, 0}, "sign-only exponent; underflow gives 0"},
      {"\t1\t2\t3\t4\r\n", {1, 2, 3, 4}, "tabs and a carriage return are blanks"},
  };
  for (const Case& c : cases) {
    FileSource f(std::string(c.text) + "99\n");
    double v[4] = {9, 9, 9, 9};
    ASSERT_TRUE(readList(f.in, {fReal(v[0]), fReal(v[1]), fReal(v[2]), fReal(v[3])}, {"V"}))
        << c.rule << ": " << f.in.message;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(v[k], c.want[k]) << c.rule << ", value " << k + 1;
    // The next read starts on the line after the last one touched.
    double next = 0;
    ASSERT_TRUE(readList(f.in, {fReal(next)}, {"NEXT"})) << c.rule;
    EXPECT_EQ(next, 99) << c.rule;
  }
}

TEST(ListRead, RoundsDecimalNumeralsCorrectly) {
  FileSource f("0.1 2.2250738585072014E-308 1.7976931348623157D308\n");
  f.in.realLimit = 0.0;  // the list reader itself takes every double
  double a = 0, b = 0, c = 0;
  ASSERT_TRUE(readList(f.in, {fReal(a), fReal(b), fReal(c)}, {"V"}));
  EXPECT_EQ(a, 0.1);
  EXPECT_EQ(b, 2.2250738585072014E-308);
  EXPECT_EQ(c, 1.7976931348623157E308);
}

TEST(ListRead, ReadsWordsAndQuotedStrings) {
  FileSource f(
      "PIPE16 more words\n'HP 14 X 73' x\n\"it's\",y\n'a''b'\n'spans\nlines'\n2*'A B' 3\n2*'7'\n");
  Text<80> w;
  ASSERT_TRUE(readList(f.in, {fWord(w)}, {"W"}));
  EXPECT_EQ(w.trimmed(), "PIPE16");
  ASSERT_TRUE(readList(f.in, {fWord(w)}, {"W"}));
  EXPECT_EQ(w.trimmed(), "HP 14 X 73");
  ASSERT_TRUE(readList(f.in, {fWord(w)}, {"W"}));
  EXPECT_EQ(w.trimmed(), "it's");
  ASSERT_TRUE(readList(f.in, {fWord(w)}, {"W"}));
  EXPECT_EQ(w.trimmed(), "a'b");
  ASSERT_TRUE(readList(f.in, {fWord(w)}, {"W"}));
  EXPECT_EQ(w.trimmed(), "spanslines");
  // A repeated quoted string, and a quoted string refused by a number field.
  Text<80> w2;
  double d = 0;
  ASSERT_TRUE(readList(f.in, {fWord(w), fWord(w2), fReal(d)}, {"W"})) << f.in.message;
  EXPECT_EQ(w.trimmed(), "A B");
  EXPECT_EQ(w2.trimmed(), "A B");
  EXPECT_EQ(d, 3.0);
  EXPECT_FALSE(readList(f.in, {fWord(w), fReal(d)}, {"W"}));
  EXPECT_EQ(f.in.status, ST_INVALUE);
}

TEST(ListRead, ReadOfNoFieldsStillTakesOneLine) {
  FileSource f("1 2 3\n4\n");
  ASSERT_TRUE(readList(f.in, nullptr, 0, {"NOTHING"}));
  int v = 0;
  ASSERT_TRUE(readList(f.in, {fInt(v)}, {"V"}));
  EXPECT_EQ(v, 4);
}

TEST(ListRead, TextReadTakesOneLineCutOrPaddedTo80) {
  FileSource f(std::string(100, 'x') + "\nshort, with / slash\n");
  Text<80> t;
  ASSERT_TRUE(readText(f.in, t, {"T"}));
  EXPECT_EQ(t.view(), std::string(80, 'x'));
  ASSERT_TRUE(readText(f.in, t, {"T"}));
  EXPECT_EQ(t.view(), "short, with / slash" + std::string(61, ' '));
}

TEST(ListRead, RefusesWhatAFieldCannotTake) {
  struct Case {
    const char* text;
    bool integer;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"1.5\n", true, ST_INVALUE, "INTEGER EXPECTED AS VALUE 1 OF V, FOUND \"1.5\""},
      {"2147483648\n", true, ST_INVALUE, "INTEGER EXPECTED"},
      {"1E2\n", true, ST_INVALUE, "INTEGER EXPECTED"},
      {"'7'\n", true, ST_INVALUE, "INTEGER EXPECTED"},
      {"abc\n", false, ST_INVALUE, "NUMBER EXPECTED AS VALUE 1 OF V, FOUND \"abc\""},
      {"NaN\n", false, ST_INVALUE, "NUMBER EXPECTED"},
      {"Inf\n", false, ST_INVALUE, "NUMBER EXPECTED"},
      {"1.5E\n", false, ST_INVALUE, "NUMBER EXPECTED"},
      {"1.2.3\n", false, ST_INVALUE, "NUMBER EXPECTED"},
      {"1e999\n", false, ST_INVALUE, "NUMBER WITHIN RANGE EXPECTED"},
      {"0*5\n", false, ST_INVALUE, "REPEAT COUNT EXPECTED"},
      {"", false, ST_INEOF, "LINE 1: END OF FILE, EXPECTED V"},
      {"\n\n", false, ST_INEOF, "LINE 3: END OF FILE, EXPECTED V"},
      {"'open\n", false, ST_INEOF, "END OF FILE"},
  };
  for (const Case& c : cases) {
    FileSource f(c.text);
    int i = 0;
    double d = 0;
    const bool ok =
        c.integer ? readList(f.in, {fInt(i)}, {"V"}) : readList(f.in, {fReal(d)}, {"V"});
    EXPECT_FALSE(ok) << c.text;
    EXPECT_EQ(f.in.status, c.status) << c.text;
    EXPECT_NE(f.in.message.find(c.message), std::string::npos) << c.text << " -> " << f.in.message;
    EXPECT_EQ(f.in.message.rfind(" *** INPUT DATA ERROR IN SECTION 3, LOAD CASES, LINE ", 0), 0u)
        << f.in.message;
    // After a failure every later read does nothing.
    EXPECT_FALSE(readList(f.in, {fReal(d)}, {"V"}));
  }
}

// A word between blanks with one comma between two digits is kept with its
// line as a likely decimal comma, for the messages of values refused on that
// line; commas that separate every value, or stand beside a blank, are the
// separators they are. The values read are the free format's either way.
TEST(ListRead, KeepsTheLastLineWithALikelyDecimalComma) {
  const struct {
    const char* text;  // two lines, read as one list of four values
    int line;          // the line kept, 0 none
    const char* word;
  } cases[] = {
      {"60 18,0 1\n2\n", 1, "18,0"},
      {"1 2\n-0,61 4\n", 2, "-0,61"},
      {"2,5E8 1\n1.234,5\n", 2, "1.234,5"},  // the last line that holds one
      {"0,0,0,1\n", 0, ""},                  // separators throughout
      {"1, 2 3\n4\n", 0, ""},                // a comma before a blank
      {"1 ,2 3\n4\n", 0, ""},
      {"1,,2 3\n", 0, ""},  // a null value
  };
  for (const auto& c : cases) {
    FileSource f(c.text);
    double v[4] = {};
    ASSERT_TRUE(readList(f.in, {fReal(v[0]), fReal(v[1]), fReal(v[2]), fReal(v[3])}, {"V"}))
        << c.text;
    EXPECT_EQ(f.in.commaLine, c.line) << c.text;
    EXPECT_EQ(f.in.commaText, c.word) << c.text;
  }
}

// A line whose first value is a number holds data; a header or a title
// begins with text (its first word no number, though it may begin with a
// digit).
TEST(ListRead, TellsALineOfDataFromText) {
  const struct {
    const char* line;
    bool data;
  } cases[] = {
      {"1.0 0.0   RFDIRY, RFDIRZ", true},
      {"  -3", true},
      {"2,5 1", true},
      {"1.5D3", true},
      {"* PILE CAP", false},
      {"PILE GROUPS", false},
      {"2D ANALYSIS", false},
      {"1ST SECTION", false},
      {"", false},
      {"   ", false},
      {",5", false},
  };
  for (const auto& c : cases) EXPECT_EQ(leadsWithNumber(c.line), c.data) << c.line;
}
