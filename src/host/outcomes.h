// The host's reading of the computation status file of a completed run:
// how many load cases and combinations were analysed and how many of them
// were not solved under their whole load. Kept apart from the host's main so
// that a test can hold it against status files of every outcome code.
#pragma once

#include <cstddef>
#include <cstdio>
#include <istream>
#include <string>

#include "korva/korva.h"

namespace korva_host {

// Load cases and load combinations of a completed run, and those of them
// not solved under their whole load, as the computation status file tells:
// each opens with "LOAD CASE :" or "LOAD COMB. :", and the last coded line
// after its last "ANALYSIS DUE TO TOTAL LOAD" says how that solution ended
// (a solved flexible cap writes code 1 as a rigid one does). The engine's header
// says which codes leave a case not solved (KORVA_OUTCOME_UNSOLVED); a case
// skipped on request counts as neither solved nor not solved.
struct Outcomes {
  int cases = 0, casesUnsolved = 0, combs = 0, combsUnsolved = 0;
};

inline Outcomes outcomesOf(std::istream& in) {
  Outcomes o;
  int* unsolved = nullptr;
  bool afterTotal = false;
  int code = 0;
  const auto close = [&] {
    if (unsolved && afterTotal && KORVA_OUTCOME_UNSOLVED(code)) ++*unsolved;
  };
  // The engine writes a few lines per case; a file beyond this is not its.
  constexpr std::size_t kMost = std::size_t{64} << 20;
  std::size_t taken = 0;
  for (std::string l; taken < kMost && std::getline(in, l); taken += l.size() + 1) {
    const bool caseHead = l.rfind("LOAD CASE : ", 0) == 0;
    if (caseHead || l.rfind("LOAD COMB. : ", 0) == 0 || l.rfind("LOAD CASE ENV", 0) == 0 ||
        l.rfind("LOAD COMB. ENV", 0) == 0) {
      close();
      unsolved = nullptr;
      if (l.find("ENV") == std::string::npos) {
        ++(caseHead ? o.cases : o.combs);
        unsolved = caseHead ? &o.casesUnsolved : &o.combsUnsolved;
      }
      afterTotal = false;
      code = 0;
    } else if (l.find("ANALYSIS DUE TO TOTAL LOAD") != std::string::npos) {
      afterTotal = true;
      code = 0;
    } else if (afterTotal) {
      int c = 0;
      if (std::sscanf(l.c_str(), "%d", &c) == 1) code = c;
    }
  }
  close();
  return o;
}

// "; 1 of 2 load cases and 1 of 1 load combinations not solved", or "" when
// every one that was analysed was solved.
inline std::string unsolvedText(const Outcomes& o) {
  std::string t;
  if (o.casesUnsolved > 0)
    t = std::to_string(o.casesUnsolved) + " of " + std::to_string(o.cases) + " load cases";
  if (o.combsUnsolved > 0)
    t += (t.empty() ? "" : " and ") + std::to_string(o.combsUnsolved) + " of " +
         std::to_string(o.combs) + " load combinations";
  return t.empty() ? t : "; " + t + " not solved";
}

}  // namespace korva_host
