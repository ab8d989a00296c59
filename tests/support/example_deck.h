// The example projects' and the test folders' input decks, read for tests
// that change them a value at a time.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/textfile.h"

namespace korva::testing {

// The input deck of the example project ROAD ("plane", "space"), read
// through the bounded reader.
inline std::string exampleDeck(const char* road) {
  return readText(std::string(KORVA_SOURCE_DIR) + "/examples/" + road + "/input.dat");
}

// The input deck NAME of the test folder FOLDER (tests/FOLDER/decks/NAME).
inline std::string testDeck(const std::string& folder, const std::string& name) {
  return readText(std::string(KORVA_SOURCE_DIR) + "/tests/" + folder + "/decks/" + name);
}

// The deck with every load case and combination run on the given number of
// threads (the third value of its control line, 0 for the default team).
inline std::string onThreads(std::string deck, int threads) {
  const std::string from = "0 0 0 1 100 100 100\n";
  const std::string to = "0 0 " + std::to_string(threads) + " 1 100 100 100\n";
  for (std::size_t at = deck.find(from); at != std::string::npos; at = deck.find(from, at))
    deck.replace(at, from.size(), to);
  return deck;
}

// The deck with the first occurrence of a replaced by b; a deck without a
// fails the test that edits it.
inline std::string editDeck(std::string deck, const std::string& a, const std::string& b) {
  const std::size_t at = deck.find(a);
  if (at == std::string::npos) {
    ADD_FAILURE() << "deck has no \"" << a << "\"";
    return deck;
  }
  return deck.replace(at, a.size(), b);
}

}  // namespace korva::testing
