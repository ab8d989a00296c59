// docs/output.md against the engine: every file of the run-control file,
// every plate file, every block heading the report writers hold, every
// heading of real reports (plane, three-dimensional and flexible-cap runs)
// and every coded line of the computation status file is named in the
// reference.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "io/runnames.h"
#include "plate/pldeck.h"
#include "support/rundir.h"

using korva::testing::defaultNames;
using korva::testing::RunDir;

namespace {

// Runs of blanks collapsed to one, ends trimmed: a heading matches the
// reference however its columns are spaced.
std::string collapse(const std::string& s) {
  std::string out;
  bool blank = false;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

const std::string& rawReference() {
  static const std::string text = RunDir::read(std::string(KORVA_SOURCE_DIR) + "/docs/output.md");
  return text;
}

const std::string& reference() {
  static const std::string text = collapse(rawReference());
  return text;
}

bool named(const std::string& heading) { return reference().find(heading) != std::string::npos; }

// The block headings of one line of a report or one text of a writer:
// a star-framed title ("* PILE TOP REACTIONS *", "***** COMPUTATION RESULTS
// *****", "** WARNING **"; a "* TABLE X *" with the title after it), or a
// record that opens with a star and has no closing one ("* PILE TOP DISP.
// AND REACT. GLOBAL"). With `titles`, also a line of capitals alone, the
// section titles of the plate files ("DISPLACEMENTS", "END_STEP_DATA").
void headingsOf(const std::string& line, bool titles, std::set<std::string>& out) {
  static const std::regex framed("\\*+\\s+([A-Z][^*]*?)\\s*\\*+");
  static const std::regex table("TABLE [A-Z][0-9]?");
  static const std::regex opened("^\\s*\\* ([A-Z][A-Z0-9 .,/()-]*[A-Z0-9.)])\\s*$");
  static const std::regex title("^\\s*([A-Z][A-Z_ ]*[A-Z])\\s*$");
  bool any = false;
  for (auto m = std::sregex_iterator(line.begin(), line.end(), framed); m != std::sregex_iterator();
       ++m) {
    any = true;
    const bool isTable = std::regex_match((*m)[1].str(), table);
    out.insert(collapse(isTable ? line.substr(m->position()) : m->str()));
  }
  std::smatch m;
  if (!any && std::regex_match(line, m, opened)) out.insert(collapse("* " + m[1].str()));
  if (titles && std::regex_match(line, m, title)) out.insert(collapse(m[1].str()));
}

// Every string literal of the engine's sources below src/.
std::vector<std::string> sourceTexts() {
  static const std::regex literal("\"((?:[^\"\\\\]|\\\\.)*)\"");
  std::vector<std::string> v;
  for (const auto& e :
       std::filesystem::recursive_directory_iterator(std::string(KORVA_SOURCE_DIR) + "/src")) {
    if (e.path().extension() != ".cpp") continue;
    const std::string src = RunDir::read(e.path().string());
    for (auto m = std::sregex_iterator(src.begin(), src.end(), literal);
         m != std::sregex_iterator(); ++m)
      v.push_back((*m)[1].str());
  }
  return v;
}

// The text of every file a run left in the working directory, by name,
// less the inputs and the decks that hold numbers only.
std::map<std::string, std::string> reportsOfRun(const std::string& deck, int& status) {
  RunDir::write("input.dat", deck);
  status = IKORVA(3);
  std::map<std::string, std::string> v;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path())) {
    const std::string name = e.path().filename().string();
    if (name == "input.dat" || name == "Names.dat" || name == "kslab.dat" ||
        name == korva::PLSCRATCH || e.path().extension() == korva::PLSFXDECK)
      continue;
    v[name] = RunDir::read(name);
  }
  return v;
}

bool plateFile(const std::string& name) {
  for (const char* sfx :
       {korva::PLSFXLIST, korva::PLSFXSTEP, korva::PLSFXLOG, korva::PLSFXTRACE, korva::PLSFXKEY})
    if (std::filesystem::path(name).extension() == sfx) return true;
  return false;
}

}  // namespace

// Each line 5 to 26 of Names.dat has its row in the table of files, under
// the name the engine's messages give the file; so has every plate file.
TEST(OutputReference, NamesEveryFileOfTheRun) {
  ASSERT_FALSE(rawReference().empty());
  for (int line = korva::NAMESFIRST; line <= korva::NAMESLINES; ++line) {
    const korva::RunFile* f = korva::runFileOfLine(line);
    ASSERT_NE(f, nullptr) << line;
    const std::string row = "\n| " + std::to_string(line) + " | ";
    const std::size_t at = rawReference().find(row);
    ASSERT_NE(at, std::string::npos) << "no row for line " << line;
    const std::string text = rawReference().substr(at + 1, rawReference().find('\n', at + 1) - at);
    EXPECT_NE(upper(text).find(upper(f->role)), std::string::npos)
        << "line " << line << " is the " << f->role << ": " << text;
  }
  for (const char* name : {korva::PLSFXDECK, korva::PLSFXKEY, korva::PLSFXLIST, korva::PLSFXSTEP,
                           korva::PLSFXLOG, korva::PLSFXTRACE, korva::PLRUNLIST, korva::PLSCRATCH})
    EXPECT_TRUE(named(std::string("`") + name + "`")) << name;
}

// A block heading added to any writer must be explained: every star-framed
// title and "TABLE X" heading the sources hold.
TEST(OutputReference, NamesEveryHeadingTheWritersHold) {
  std::set<std::string> headings;
  for (const std::string& s : sourceTexts()) headingsOf(s, false, headings);
  for (const std::string& h : headings) EXPECT_TRUE(named(h)) << h;
  // The tables of the echo, the results and the summary files at least.
  int tables = 0;
  for (const std::string& h : headings) tables += h.rfind("* TABLE ", 0) == 0 ? 1 : 0;
  EXPECT_GE(tables, 14);
  EXPECT_GT(headings.size(), 50u);
}

// The headings of real reports, those built from pieces too (the banners,
// the plate files' titles): the two examples and a flexible cap, whose plate
// decks are written by one run and analysed by the next.
TEST(OutputReference, NamesEveryHeadingOfRealReports) {
  const std::string src = KORVA_SOURCE_DIR;
  std::string cap = RunDir::read(src + "/tests/plate/decks/softcap.dat");
  const std::size_t control = cap.find("\n1 3 0 1 ");
  ASSERT_NE(control, std::string::npos);
  const struct {
    std::string name, deck;
    char kplate;  // the flexible cap's option, or 0
  } runs[] = {{"plane", RunDir::read(src + "/examples/plane/input.dat"), 0},
              {"space", RunDir::read(src + "/examples/space/input.dat"), 0},
              {"decks", cap, '2'},
              {"plate", cap, '1'}};
  std::set<std::string> headings;
  std::set<std::string> plateFiles;
  RunDir d("outputref");
  d.writeNames(defaultNames());
  for (const auto& r : runs) {
    std::string deck = r.deck;
    if (r.kplate) deck[control + 7] = r.kplate;
    int status = -1;
    for (const auto& [name, text] : reportsOfRun(deck, status)) {
      const bool plate = plateFile(name);
      if (plate) plateFiles.insert(name);
      std::size_t at = 0;
      while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        headingsOf(text.substr(at, end - at), plate, headings);
        at = end + 1;
      }
    }
    EXPECT_EQ(status, 0) << r.name;
  }
  EXPECT_EQ(plateFiles.size(), 5u);
  for (const std::string& h : headings) EXPECT_TRUE(named(h)) << h;
  for (const char* h : {"***** SUMMARY FOR LOAD CASES AND COMBINATIONS *****",
                        "* TABLE I * COMPUTATION ON INDIVIDUAL PILE", "STEP_DATA", "STRESSES"})
    EXPECT_TRUE(headings.count(h)) << h;
}

// Every coded line of the computation status file ("    1 ANALYSIS
// COMPLETED", "    2 SOLUTION AT ...") is explained with its code.
TEST(OutputReference, ExplainsEveryComputationStatusLine) {
  static const std::regex coded("^ {4,6}([0-9]{1,2}) ([A-Z][A-Z ,%.-]*?)\\s*$");
  std::set<std::string> lines;
  for (const std::string& s : sourceTexts()) {
    std::smatch m;
    if (!std::regex_match(s, m, coded)) continue;
    lines.insert(m[1].str() + " " + m[2].str());
    EXPECT_NE(rawReference().find("\n| " + m[1].str() + " | `" + m[1].str() + " "),
              std::string::npos)
        << "no row for code " << m[1].str();
  }
  for (const std::string& l : lines) EXPECT_TRUE(named(l)) << l;
  EXPECT_GE(lines.size(), 9u);
}
