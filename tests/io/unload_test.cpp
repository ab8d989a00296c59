// The engine library loaded, run, let go and loaded again by a front end:
// the workers of its pile loops live in the library's code for the life of
// the process, so the library stays in memory when it is let go (an
// unloaded library would take the code they run from under them), and a
// second load runs as the first.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/example_deck.h"
#include "support/golden.h"
#include "support/rundir.h"

namespace {

using EntryFn = int (*)(int);
using korva::testing::defaultNames;
using korva::testing::RunDir;

// The example plane deck with every load case asking for `threads`.
std::string planeDeck(int threads) {
  return korva::testing::onThreads(korva::testing::exampleDeck("plane"), threads);
}

// One run through the entry point of the loaded library: its status and its
// files, with their dates and times masked.
std::map<std::string, std::string> runThrough(EntryFn entry, int threads, int& status) {
  RunDir d("unload");
  RunDir::write("input.dat", planeDeck(threads));
  const std::vector<std::string> names = defaultNames();
  RunDir::writeNames(names);
  status = entry(3);
  std::map<std::string, std::string> text;
  for (std::size_t k = 1; k < names.size(); ++k)
    text[names[k]] = korva::testing::maskRunStamps(RunDir::read(names[k]));
  return text;
}

// Whether the library is in memory, without loading it.
bool loaded() {
  void* h = dlopen(KORVA_LIB_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (h) dlclose(h);
  return h != nullptr;
}

}  // namespace

TEST(EngineLibrary, RunsAgainAfterItIsLetGoAndLoadedAgain) {
  // Once loaded it stays, also when let go before any run (then nothing
  // else of it would keep it).
  void* h = dlopen(KORVA_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  EXPECT_EQ(dlclose(h), 0);
  EXPECT_TRUE(loaded());

  const int threads[] = {2, 8, 3};
  std::map<int, std::map<std::string, std::string>> first;
  h = dlopen(KORVA_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  auto entry = reinterpret_cast<EntryFn>(dlsym(h, "IKORVA"));
  ASSERT_NE(entry, nullptr);
  for (int n : threads) {
    int status = -1;
    first[n] = runThrough(entry, n, status);
    EXPECT_EQ(status, 0) << n;
  }
  EXPECT_EQ(dlclose(h), 0);
  // Still in memory: its workers go on waiting in its code.
  EXPECT_TRUE(loaded());

  h = dlopen(KORVA_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  entry = reinterpret_cast<EntryFn>(dlsym(h, "IKORVA"));
  ASSERT_NE(entry, nullptr);
  for (int n : threads) {
    int status = -1;
    const auto again = runThrough(entry, n, status);
    EXPECT_EQ(status, 0) << n;
    for (const auto& [name, text] : again) EXPECT_EQ(text, first[n][name]) << name << " " << n;
  }
  EXPECT_EQ(dlclose(h), 0);
}
