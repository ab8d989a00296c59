#include "soil/pysetup.h"

#include <vector>

#include "model/input.h"
#include "model/pystate.h"
#include "model/reset.h"
#include "model/sizes.h"
#include "model/soil.h"
#include "model/table.h"
#include "model/working.h"
#include "soil/pyentry.h"
#include "soil/soilmodels.h"

namespace korva {

namespace {

// The set-up of one pile slot. Written only by the pile's own solution.
struct PileSetUp {
  std::vector<PyEntry> entries;
  // The runs of entries of one model (a layer's nodes), each replayed by one
  // call: the first entry of every run, then the entry count.
  std::vector<int> runs;
  int kprop = 0;
  int scope = -1;  // case scope of the set-up, -1 when there is none
};

// Sized for the run's piles, and so empty at the start of every run.
Tab1<PileSetUp> SETUP(PILES);

// Case scope: 0 outside the analysis driver, then one per case.
int caseScope = 0;

void resetSetUp() { caseScope = 0; }

const ResetHook hook(&resetSetUp);

bool analysisModes() {
  return KPYMODE == PYMODE_ANALYSIS && KPYGEN == 0 && KPLPAS == PLPAS_OFF && KCAPPY == 0;
}

bool validSlot(int IPILE) { return IPILE >= 1 && IPILE <= SETUP.hi(1); }

// A pile that the set-up does not serve: its own user curve set, or a layer
// of user curves among those its nodes reach.
bool userCurves(int IPILE) {
  if (KPYIN == 1 && IPYSET(IPILE) > 0) return true;
  for (int L = 1; L <= NSLAY && L <= MXSLAY; ++L)
    if (LAYNOD1(IPILE, L) != 0 && soilModel(KSOIL(L)).userCurves) return true;
  return false;
}

}  // namespace

void PYSETUP(int IPILE, int& ISTAT) {
  if (!validSlot(IPILE)) return;
  PileSetUp& s = SETUP(IPILE);
  s.scope = -1;
  s.entries.clear();
  s.runs.clear();
  if (ISTAT != 0 || !analysisModes() || userCurves(IPILE)) return;
  const int ip = IPROP(IPILE);
  if (ip < 1 || ip > MXPPROP || NINC(ip) < 1 || NINC(ip) > MXINC) return;

  // The models write their scratch results here; only the entries are kept.
  NodeArray Y{}, ES{}, SMY{}, SMZ{}, FSM{}, P{};
  pyKeepInto(IPILE, &s.entries);
  int status = 0;
  pyEvalLayers(ip, status, IPILE, IPILE, Y, ES, SMY, SMZ, FSM, P);
  pyKeepInto(IPILE, nullptr);
  if (status != 0) {
    s.entries.clear();
    ISTAT = status;
    return;
  }
  const int n = static_cast<int>(s.entries.size());
  for (int i = 0; i < n; ++i)
    if (i == 0 || s.entries[i].run != s.entries[i - 1].run) s.runs.push_back(i);
  s.runs.push_back(n);
  s.kprop = ip;
  s.scope = caseScope;
}

void pyNewCase() { ++caseScope; }

bool pySetUpKept(int IPILE) {
  return caseScope > 0 && validSlot(IPILE) && SETUP(IPILE).scope == caseScope;
}

void pyDropSetUp(int IPILE) {
  if (!validSlot(IPILE)) return;
  SETUP(IPILE).scope = -1;
  SETUP(IPILE).entries.clear();
  SETUP(IPILE).runs.clear();
}

bool pySetUpServes(int IPILE, int KPROP) {
  if (!validSlot(IPILE)) return false;
  const PileSetUp& s = SETUP(IPILE);
  return s.scope == caseScope && !pyKeeping(IPILE) && s.kprop == KPROP && analysisModes();
}

void pyReplay(int IPILE, const NodeArray& Y, NodeArray& ES, const NodeArray& SMY,
              const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  PyLayer ly;
  ly.IPILE = ly.m = IPILE;
  ly.KPROP = SETUP(IPILE).kprop;
  ly.pfac = PFAC(IPILE);
  ly.yfac = YFAC(IPILE);
  ly.unit = ly.pfac == 1.0 && ly.yfac == 1.0;
  // Runs of one model's curves (a layer's nodes) are evaluated in one loop
  // each.
  const std::vector<PyEntry>& v = SETUP(IPILE).entries;
  const std::vector<int>& runs = SETUP(IPILE).runs;
  for (std::size_t r = 0; r + 1 < runs.size(); ++r) {
    const int i = runs[r];
    v[i].run(ly, &v[i], runs[r + 1] - i, Y, ES, SMY, SMZ, FSM, P);
  }
}

}  // namespace korva
