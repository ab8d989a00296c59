#include "io/pilescope.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "io/perthread.h"
#include "io/status.h"
#include "model/analysis.h"
#include "model/input.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/sizes.h"
#include "model/table.h"

namespace korva {

namespace {

// What one pile left during a loop: its records (channel, text) and its
// failure code. Lines are rare (warnings), so their storage may grow. One
// slot per cache line: neighbouring piles run on different workers.
struct alignas(64) PileScope {
  std::vector<std::pair<int, std::string>> lines;
  int fail = 0;
  bool kept = false;  // holds a line or a code
};

Tab1<PileScope> SCOPE(PILES);

// Slots holding something: the merge after a loop visits slots only while
// this is above 0.
std::atomic<int> gKept{0};

// The pile whose scope is open on each thread, 0 for none.
PerThread<int> currentPile;

// Piles merged with a lateral non-closure since the last clear, each once
// (so at most the run's piles, however many loops fail).
std::vector<int> UNCLOSED;

void emptySlot(PileScope& s) {
  s.lines.clear();
  s.fail = 0;
  if (s.kept) {
    s.kept = false;
    gKept.fetch_sub(1, std::memory_order_relaxed);
  }
}

void markKept(PileScope& s) {
  if (!s.kept) {
    s.kept = true;
    gKept.fetch_add(1, std::memory_order_relaxed);
  }
}

void resetPileScopes() {
  for (int p = 1; p <= SCOPE.hi(1); ++p) emptySlot(SCOPE(p));
  gKept = 0;
  clearUnclosedPiles();
}

const ResetHook hook(&resetPileScopes);

// A lateral non-closure or a singular tangent fails the cap iteration's
// attempt; an axial code reported by a later pile, or later by the same pile,
// must not hide it.
void keepFail(int& into, int code) {
  if (code == 0) return;
  if ((into == KF_NOCLOSE || into == KF_SINGULAR) && (code == KF_AXWARN || code == KF_AXCONV))
    return;
  into = code;
}

}  // namespace

void openPileScope(int ipile) { currentPile = (ipile >= 1 && ipile <= SCOPE.hi(1)) ? ipile : 0; }

void closePileScope() { currentPile = 0; }

int scopePile() { return currentPile; }

void pileLine(int iu, std::string_view text) {
  if (currentPile == 0) {
    writeLine(iu, text);
    return;
  }
  PileScope& s = SCOPE(currentPile);
  s.lines.emplace_back(iu, std::string(text));
  markKept(s);
}

void pileFail(int code) {
  if (currentPile == 0) {
    keepFail(KFAIL, code);
    return;
  }
  if (code == 0) return;
  PileScope& s = SCOPE(currentPile);
  keepFail(s.fail, code);
  markKept(s);
}

void mergePileScope(int P) {
  if (gKept.load(std::memory_order_relaxed) == 0 || P < 1 || P > SCOPE.hi(1)) return;
  PileScope& s = SCOPE(P);
  if (!s.kept) return;
  for (const auto& [iu, text] : s.lines) writeLine(iu, text);
  keepFail(KFAIL, s.fail);
  if (s.fail == KF_NOCLOSE && std::find(UNCLOSED.begin(), UNCLOSED.end(), P) == UNCLOSED.end())
    UNCLOSED.push_back(P);
  emptySlot(s);
}

void mergePileScopes(int n1, int n2) {
  for (int p = std::max(n1, 1); p <= std::min(n2, SCOPE.hi(1)) && gKept.load() > 0; ++p)
    mergePileScope(p);
}

void discardPileScopes(int n1, int n2) {
  for (int p = std::max(n1, 1); p <= std::min(n2, SCOPE.hi(1)) && gKept.load() > 0; ++p)
    emptySlot(SCOPE(p));
}

void clearUnclosedPiles() { UNCLOSED.clear(); }

const std::vector<int>& unclosedPiles() { return UNCLOSED; }

void pileWarning(int kind, int ipile, double disp, double limit, double force) {
  std::string_view text = "APPARENT FAILURE IN PULL OUT    ";
  if (kind == PWBEAR)
    text =
        planeAnalysis() ? "APPARENT FAILURE IN BEARING     " : "APPARENT FAILURE IN BEARING    ,";
  else if (kind == PWTORS)
    text = "APPARENT FAILURE IN TORSION     ";
  else if (kind == PWLIFT)
    text = "LIFTS OFF, TAKES NO TENSION     ";
  const bool torsion = kind == PWTORS;
  pileLine(IUWARN, "");
  pileLine(IUWARN, std::string(5, ' ') + "** WARNING **  " + fA(text, 32) + fX(2) + "PILE GROUP" +
                       fI(ipile, 5));
  pileLine(IUWARN, fX(20) + (torsion ? "ROTATION =" : "AX. DISP.=") + fE(disp, 12, 4) +
                       (kind == PWLIFT ? " < " : " > ") + fE(limit, 12, 4) + fX(5) +
                       (torsion ? "T. MOMENT=" : "AX. FORCE=") + fE(force, 12, 4));
}

}  // namespace korva
