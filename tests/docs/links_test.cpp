// The links of the README and of the two references lead somewhere: every
// file a link names exists, and every anchor is the anchor of a heading of
// the document it points into (as a Markdown viewer forms it from the
// heading's text).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/rundir.h"

using korva::testing::RunDir;

namespace {

namespace fs = std::filesystem;

const char* const kDocuments[] = {"README.md", "docs/input.md", "docs/output.md"};

// The lines of a document outside its fenced code blocks.
std::vector<std::string> proseLines(const std::string& text) {
  std::vector<std::string> v;
  bool fenced = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.rfind("```", 0) == 0) {
      fenced = !fenced;
      continue;
    }
    if (!fenced) v.push_back(line);
  }
  return v;
}

// The anchor of a heading: lower case, punctuation dropped (letters,
// digits, blanks, hyphens and underscores kept), blanks made hyphens.
std::string slug(const std::string& heading) {
  std::string s;
  for (unsigned char c : heading) {
    if (c >= 0x80 || std::isalnum(c) || c == '-' || c == '_')
      s += static_cast<char>(std::tolower(c));
    else if (c == ' ')
      s += '-';
  }
  return s;
}

// The anchors of a document's headings; a repeated one takes -1, -2, ...
std::set<std::string> anchors(const std::string& text) {
  static const std::regex heading("^#{1,6} +(.*?) *$");
  std::set<std::string> v;
  std::map<std::string, int> seen;
  for (const std::string& line : proseLines(text)) {
    std::smatch m;
    if (!std::regex_match(line, m, heading)) continue;
    const std::string a = slug(m[1].str());
    const int n = seen[a]++;
    v.insert(n == 0 ? a : a + "-" + std::to_string(n));
  }
  return v;
}

// The targets of the inline links of a document, outside code.
std::vector<std::string> linkTargets(const std::string& text) {
  static const std::regex code("`[^`]*`");
  static const std::regex link("\\]\\(([^) ]+)\\)");
  std::vector<std::string> v;
  for (const std::string& raw : proseLines(text)) {
    const std::string line = std::regex_replace(raw, code, "");
    for (auto m = std::sregex_iterator(line.begin(), line.end(), link); m != std::sregex_iterator();
         ++m)
      v.push_back((*m)[1].str());
  }
  return v;
}

}  // namespace

TEST(Documents, EveryLinkLeadsToAFileAndAHeadingThatExist) {
  const fs::path root = KORVA_SOURCE_DIR;
  int links = 0;
  for (const char* doc : kDocuments) {
    const fs::path path = root / doc;
    const std::string text = RunDir::read(path.string());
    ASSERT_FALSE(text.empty()) << doc;
    for (const std::string& target : linkTargets(text)) {
      ++links;
      if (target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0) continue;
      const std::size_t hash = target.find('#');
      const std::string file = target.substr(0, hash);
      const fs::path into = file.empty() ? path : path.parent_path() / file;
      ASSERT_TRUE(fs::exists(into)) << doc << ": " << target << " names no file";
      if (hash == std::string::npos) continue;
      const std::string anchor = target.substr(hash + 1);
      EXPECT_TRUE(anchors(RunDir::read(into.string())).count(anchor))
          << doc << ": " << target << " names no heading of " << into.filename();
    }
  }
  EXPECT_GT(links, 50);
}
