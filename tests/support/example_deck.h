// The example projects' input decks, read for tests that change them a
// value at a time.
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
