// docs/input.md against the engine: every section the reader knows, every
// status with a message and every name the reader's messages use are in the
// reference, and its worked decks run to the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "control/readin_io.h"
#include "io/status.h"
#include "support/rundir.h"

using korva::testing::defaultNames;
using korva::testing::RunDir;

namespace {

const std::string& reference() {
  static const std::string text = RunDir::read(std::string(KORVA_SOURCE_DIR) + "/docs/input.md");
  return text;
}

// The source of the input reader (readin.cpp and the files of its sections,
// readin_*.cpp), wherever it lies below src/.
std::string readerSource() {
  std::string src;
  for (const auto& e :
       std::filesystem::recursive_directory_iterator(std::string(KORVA_SOURCE_DIR) + "/src")) {
    const std::string name = e.path().filename().string();
    if (name == "readin.cpp" || (name.rfind("readin_", 0) == 0 && e.path().extension() == ".cpp"))
      src += RunDir::read(e.path().string());
  }
  return src;
}

// The worked decks of the reference: a fenced block after "<!-- deck: NAME -->".
std::map<std::string, std::string> workedDecks() {
  std::map<std::string, std::string> v;
  const std::string& t = reference();
  const std::regex deck("<!-- deck: ([a-z0-9]+) -->\\n```text\\n");
  for (auto it = std::sregex_iterator(t.begin(), t.end(), deck); it != std::sregex_iterator();
       ++it) {
    const std::size_t begin = it->position() + it->length();
    const std::size_t end = t.find("\n```", begin);
    if (end != std::string::npos) v[(*it)[1]] = t.substr(begin, end - begin + 1);
  }
  return v;
}

// The edit of the flexible cap's plate load: the block after
// "<!-- plate-load: flexcap -->".
std::string plateLoadEdit() {
  const std::string& t = reference();
  const std::string mark = "<!-- plate-load: flexcap -->\n```text\n";
  const std::size_t begin = t.find(mark);
  if (begin == std::string::npos) return {};
  const std::size_t end = t.find("\n```", begin + mark.size());
  return t.substr(begin + mark.size(), end - begin - mark.size() + 1);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// The vertical displacement UZ of a node at the last step of the plate
// step results.
double lastUz(const std::string& steps, double node) {
  double uz = 0.0;
  std::istringstream in(steps);
  for (std::string l; std::getline(in, l);) {
    std::istringstream row(l);
    double label = 0.0, ux = 0.0, uy = 0.0, z = 0.0;
    if (row >> label >> ux >> uy >> z && label == node) uz = z;
  }
  return uz;
}

}  // namespace

TEST(InputReference, HasASectionForEverySectionTheReaderKnows) {
  ASSERT_FALSE(reference().empty());
  for (int s = 0; s <= 17; ++s) {
    const std::string heading =
        "## Section " + std::to_string(s) + ": " + std::string(korva::sectionName(s)) + "\n";
    EXPECT_NE(reference().find(heading), std::string::npos) << heading;
  }
  // The reader names no section beyond these.
  EXPECT_EQ(korva::sectionName(18), "INPUT");
}

TEST(InputReference, ExplainsEveryStatusWithAMessage) {
  int listed = 0;
  for (int code = -10; code <= 1000; ++code) {
    if (korva::statusLines(code).back().find("UNKNOWN CODE") != std::string::npos) continue;
    ++listed;
    const std::string row = "\n| " + std::to_string(code) + " | ";
    EXPECT_NE(reference().find(row), std::string::npos) << "status " << code;
  }
  EXPECT_GT(listed, 60);
}

// A name that a message of the reader shows (PGINT2D, PPNSEC, NCAPINC, ...)
// is one the reader's code also uses as a table or a value; each must be
// explained in the reference.
TEST(InputReference, ExplainsEveryNameTheReadersMessagesUse) {
  const std::string src = readerSource();
  ASSERT_FALSE(src.empty()) << "readin.cpp not found below src/";
  const std::regex literal("\"([^\"\\\\]|\\\\.)*\"");
  const std::regex comment("//[^\n]*");
  const std::regex name("\\b[A-Z][A-Z0-9]+\\b");
  std::set<std::string> shown, used;
  for (auto it = std::sregex_iterator(src.begin(), src.end(), literal);
       it != std::sregex_iterator(); ++it) {
    const std::string s = it->str();
    for (auto n = std::sregex_iterator(s.begin(), s.end(), name); n != std::sregex_iterator(); ++n)
      shown.insert(n->str());
  }
  const std::string code =
      std::regex_replace(std::regex_replace(src, comment, ""), literal, "\"\"");
  for (auto n = std::sregex_iterator(code.begin(), code.end(), name); n != std::sregex_iterator();
       ++n)
    used.insert(n->str());
  int checked = 0;
  for (const std::string& n : shown) {
    if (!used.count(n)) continue;  // a word of the message, not a name
    ++checked;
    EXPECT_TRUE(std::regex_search(reference(), std::regex("\\b" + n + "\\b"))) << n;
  }
  EXPECT_GT(checked, 100);
}

// The worked decks are real decks: each runs through the entry point with
// status 0 and gives what the reference says it gives. The flexible cap is
// run three times in one directory, as the reference says: as it stands
// (plate decks written), then with the fourth value of its control line set
// to 1 (the plate analysed from the deck of the first run), then once more
// with the deck's load spread over the plate.
TEST(InputReference, WorkedDecksRunToTheEnd) {
  const std::map<std::string, std::string> decks = workedDecks();
  ASSERT_EQ(decks.size(), 5u);
  for (const char* name : {"plane", "space", "group", "stiffness", "flexcap"})
    ASSERT_TRUE(decks.count(name)) << name;
  const auto completes = [](const std::string& name) {
    EXPECT_EQ(IKORVA(3), 0) << name << "\n" << RunDir::read("job.run");
    EXPECT_NE(RunDir::read("job.run").find("    ANALYSIS COMPLETED\n"), std::string::npos) << name;
    EXPECT_NE(RunDir::read("job.echo")
                  .find(name == "plane" ? "ANALYSIS TYPE = 2D" : "ANALYSIS TYPE = 3D"),
              std::string::npos)
        << name;
  };
  const auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  };
  for (const auto& [name, deck] : decks) {
    RunDir d("inputref_" + name);
    RunDir::write("input.dat", deck);
    d.writeNames(defaultNames());
    completes(name);
    const std::string out = RunDir::read("job.out"), stat = RunDir::read("job.stat");
    if (name == "flexcap") {
      // First run: the decks, no analysis.
      EXPECT_TRUE(RunDir::exists("input.dat.pdk"));
      EXPECT_TRUE(RunDir::exists("kslab.dat"));
      EXPECT_FALSE(RunDir::exists("job.out.pstp"));
      std::string second = deck;
      const std::size_t at = second.find("\n2 3 0 2 0 ");
      ASSERT_NE(at, std::string::npos) << "the control line of the flexible cap";
      second[at + 7] = '1';
      RunDir::write("input.dat", second);
      completes(name + " (second run)");
      const std::string steps = RunDir::read("job.out.pstp");
      EXPECT_EQ(count(steps, "\nSTEP "), 4);
      EXPECT_GE(steps.size(), 14u);
      EXPECT_EQ(steps.substr(steps.size() - 14), "END_STEP_DATA\n");
      EXPECT_NE(RunDir::read("job.echo.plst").find("DISPLACEMENTS"), std::string::npos);
      EXPECT_EQ(RunDir::read("job.out").find("TABLE L"), std::string::npos);
      // Third run: the deck's point load spread over the plate by the edit
      // the reference shows. The same load bends the plate less: its centre
      // settles less and its corner more than under the point load.
      const std::string pointSteps = steps;
      std::vector<std::string> lines = linesOf(RunDir::read("input.dat.pdk"));
      const std::vector<std::string> edit = linesOf(plateLoadEdit());
      ASSERT_EQ(edit.size(), 17u);
      ASSERT_EQ(lines.size(), 90u) << "title, counts, stepping, 16 elements, 65 nodes, material, "
                                      "one point load, four piles";
      lines[1] = edit[0];
      lines.erase(lines.begin() + 85);
      lines.insert(lines.begin() + 85, edit.begin() + 1, edit.end());
      std::string deck3;
      for (const std::string& l : lines) deck3 += l + "\n";
      RunDir::write("input.dat.pdk", deck3);
      completes(name + " (spread load)");
      const std::string spreadSteps = RunDir::read("job.out.pstp");
      EXPECT_EQ(count(spreadSteps, "\nSTEP "), 4);
      const double centre = 33, corner = 1;
      EXPECT_LT(lastUz(spreadSteps, centre), 0.97 * lastUz(pointSteps, centre));
      EXPECT_GT(lastUz(spreadSteps, corner), lastUz(pointSteps, corner));
      continue;
    }
    EXPECT_NE(out.find("DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN"), std::string::npos)
        << name;
    if (name == "group") {
      EXPECT_EQ(count(stat, "    1 ANALYSIS COMPLETED\n"), 3);
      EXPECT_EQ(count(stat, "    1 CALCULATED AND PRINTED\n"), 2);
    }
    if (name == "stiffness") {
      // Every column estimated: no component skipped, two full matrices.
      EXPECT_EQ(count(out, "FACTOR :"), 2);
      EXPECT_EQ(out.find("WARNING : STIFFNESS VALUES"), std::string::npos);
      EXPECT_EQ(stat.find("SKIPPPED"), std::string::npos);
      // The whole-load route as the reference tells it: LCOPT, NLCSTF and
      // the target record after the two levels, a value a line.
      std::string whole = deck;
      const auto edit = [&whole](const std::string& from, const std::string& to) {
        const std::size_t at = whole.find("\n" + from);
        ASSERT_NE(at, std::string::npos) << from;
        whole.replace(at + 1, from.size(), to);
      };
      edit("0 1 1 0 0 0 0 0 ", "0 11 0 0 0 0 0 0 ");
      edit("2    ", "14   ");
      edit("1.0    ", "1.0\n0\n1\n0.0\n0.0\n0.0\n0.0\n0.0\n0.0\n5\n3\n0\n0    ");
      RunDir::write("input.dat", whole);
      completes(name + " (whole load)");
      EXPECT_EQ(count(RunDir::read("job.out"), "* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *"), 2);
    }
  }
}
