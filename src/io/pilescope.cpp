#include "io/pilescope.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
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
// failure code. Lines are rare (warnings), so their storage may grow.
struct PileScope {
  std::vector<std::pair<int, std::string>> lines;
  int fail = 0;
};

Tab1<PileScope> SCOPE({MXPSLOT});

thread_local int currentPile = 0;

void resetPileScopes() {
  for (int p = 1; p <= MXPSLOT; ++p) {
    SCOPE(p).lines.clear();
    SCOPE(p).fail = 0;
  }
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

void openPileScope(int ipile) { currentPile = (ipile >= 1 && ipile <= MXPSLOT) ? ipile : 0; }

void closePileScope() { currentPile = 0; }

void pileLine(int iu, std::string_view text) {
  if (currentPile == 0) {
    writeLine(iu, text);
    return;
  }
  SCOPE(currentPile).lines.emplace_back(iu, std::string(text));
}

void pileFail(int code) {
  if (currentPile == 0) {
    keepFail(KFAIL, code);
    return;
  }
  keepFail(SCOPE(currentPile).fail, code);
}

void mergePileScopes(int n1, int n2) {
  for (int p = std::max(n1, 1); p <= std::min(n2, MXPSLOT); ++p) {
    PileScope& s = SCOPE(p);
    for (const auto& [iu, text] : s.lines) writeLine(iu, text);
    s.lines.clear();
    keepFail(KFAIL, s.fail);
    s.fail = 0;
  }
}

void pileWarning(int kind, int ipile, double disp, double limit, double force) {
  std::string_view text = "APPARENT FAILURE IN PULL OUT    ";
  if (kind == PWBEAR)
    text = IANTYP == 2 ? "APPARENT FAILURE IN BEARING     " : "APPARENT FAILURE IN BEARING    ,";
  else if (kind == PWTORS)
    text = "APPARENT FAILURE IN TORSION     ";
  const bool torsion = kind == PWTORS;
  pileLine(IUWARN, "");
  pileLine(IUWARN, std::string(5, ' ') + "** WARNING **  " + fA(text, 32) + fX(2) + "PILE GROUP" +
                       fI(ipile, 5));
  pileLine(IUWARN, fX(20) + (torsion ? "ROTATION =" : "AX. DISP.=") + fE(disp, 12, 4) + " > " +
                       fE(limit, 12, 4) + fX(5) + (torsion ? "T. MOMENT=" : "AX. FORCE=") +
                       fE(force, 12, 4));
}

}  // namespace korva
