#include "soil/pysetup.h"

#include <vector>

#include "model/input.h"
#include "model/pystate.h"
#include "model/reset.h"
#include "model/sizes.h"
#include "model/soil.h"
#include "model/table.h"
#include "model/working.h"

namespace korva {

namespace {

// The set-up of one pile slot. Written only by the pile's own solution.
struct PileSetUp {
  std::vector<PyEntry> entries;
  int kprop = 0;
  int scope = -1;          // case scope of the set-up, -1 when there is none
  bool recording = false;  // the set-up pass is running
};

Tab1<PileSetUp> SETUP({MXPSLOT});

// Case scope: 0 outside the analysis driver, then one per case.
int caseScope = 0;

void resetSetUp() {
  for (int i = 1; i <= MXPSLOT; ++i) {
    std::vector<PyEntry>().swap(SETUP(i).entries);
    SETUP(i).kprop = 0;
    SETUP(i).scope = -1;
    SETUP(i).recording = false;
  }
  caseScope = 0;
}

const ResetHook hook(&resetSetUp);

bool analysisModes() { return KPYMODE == 0 && KPYGEN == 0 && KPLPAS == 0 && KCAPPY == 0; }

bool validSlot(int IPILE) { return IPILE >= 1 && IPILE <= MXPSLOT; }

// A pile that the set-up does not serve: its own user curve set, or a layer
// of user curves among those its nodes reach.
bool userCurves(int IPILE) {
  if (KPYIN == 1 && IPYSET(IPILE) > 0) return true;
  for (int L = 1; L <= NSLAY && L <= MXSLAY; ++L)
    if (LAYNOD1(IPILE, L) != 0 && KSOIL(L) == 5) return true;
  return false;
}

// The analysis point of one entry.
void evaluate(const PyLayer& ly, const PyEntry& en, const NodeArray& Y, NodeArray& ES,
              const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  PyNode nd = en.nd;
  pySoilMovement(nd, SMY, SMZ);
  switch (en.kind) {
    case PyKind::Ground:
      ES[nd.k + NODOFF] = 0.0;
      break;
    case PyKind::SoftClay:
      softClayNode(ly, nd, en.cv.soft, Y, ES, FSM, P);
      break;
    case PyKind::StiffWater:
      stiffWaterNode(ly, nd, en.cv.water, Y, ES, FSM, P);
      break;
    case PyKind::StiffClay:
      stiffClayNode(ly, nd, en.cv.stiff, Y, ES, FSM, P);
      break;
    case PyKind::Sand:
      sandNode(ly, nd, en.cv.sand, Y, ES, FSM, P);
      break;
    case PyKind::ApiSand:
      apiSandNode(ly, nd, en.cv.api, Y, ES, FSM, P);
      break;
    case PyKind::Silt:
      siltNode(ly, nd, en.cv.silt, Y, ES, FSM, P);
      break;
    case PyKind::Subgrade:
      subgradeNode(ly, nd, en.cv.sub, Y, ES, FSM, P);
      break;
    case PyKind::WeakRock:
      weakRockNode(ly, nd, en.cv.rock, Y, ES, FSM, P);
      break;
    case PyKind::LiqSand:
      liqSandNode(ly, nd, en.cv.liq, Y, ES, FSM, P);
      break;
  }
}

}  // namespace

void PYSETUP(int IPILE, int& ISTAT) {
  if (!validSlot(IPILE)) return;
  PileSetUp& s = SETUP(IPILE);
  s.scope = -1;
  s.entries.clear();
  if (ISTAT != 0 || !analysisModes() || userCurves(IPILE)) return;
  const int ip = IPROP(IPILE);
  if (ip < 1 || ip > MXPPROP || NINC(ip) < 1 || NINC(ip) > MXINC) return;

  // The models write their scratch results here; only the entries are kept.
  NodeArray Y{}, ES{}, SMY{}, SMZ{}, FSM{}, P{};
  s.recording = true;
  int status = 0;
  pyEvalLayers(ip, status, IPILE, IPILE, Y, ES, SMY, SMZ, FSM, P);
  s.recording = false;
  if (status != 0) {
    s.entries.clear();
    ISTAT = status;
    return;
  }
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
}

bool pySetUpServes(int IPILE, int KPROP) {
  if (!validSlot(IPILE)) return false;
  const PileSetUp& s = SETUP(IPILE);
  return s.scope == caseScope && !s.recording && s.kprop == KPROP && analysisModes();
}

void pyReplay(int IPILE, const NodeArray& Y, NodeArray& ES, const NodeArray& SMY,
              const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  PyLayer ly;
  ly.IPILE = ly.IPF = ly.m = IPILE;
  ly.KPROP = SETUP(IPILE).kprop;
  ly.pfac = PFAC(IPILE);
  ly.yfac = YFAC(IPILE);
  for (const PyEntry& en : SETUP(IPILE).entries) evaluate(ly, en, Y, ES, SMY, SMZ, FSM, P);
}

bool pyAnalysisNode(const PyLayer& ly, const PyEntry& en, const NodeArray& Y, NodeArray& ES,
                    const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  if (KPYMODE != 0) return false;
  if (validSlot(ly.IPILE) && SETUP(ly.IPILE).recording)
    SETUP(ly.IPILE).entries.push_back(en);
  else
    evaluate(ly, en, Y, ES, SMY, SMZ, FSM, P);
  return true;
}

void pyGroundNode(int IPILE, int k) {
  if (!validSlot(IPILE) || !SETUP(IPILE).recording) return;
  PyEntry en;
  en.nd.k = k;
  en.kind = PyKind::Ground;
  SETUP(IPILE).entries.push_back(en);
}

}  // namespace korva
