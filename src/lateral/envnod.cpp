/*
 * Copies one pile's print-pass results into its PTOP and PNVAL rows and, unless KENVPILE is 0,
 * folds the same values into the ENVMIN and ENVMAX envelopes. ENVTOP packs the three-dimensional
 * head vectors into two consecutive sets of TOP3S values, and ENVTOP2D passes its 14 values as
 * they stand; both go through storePileTop. ENVNOD does the same for each node and quantity, and
 * NODSPR reads the node springs back.
 */
#include "lateral/envnod.h"

#include <algorithm>

#include "model/analysis.h"
#include "model/envelope.h"
#include "model/working.h"

namespace korva {

namespace {

// The structural set of n values in TOP, then the pile-axes set: stored in
// the pile's PTOP row and folded into ENVTOP1 and ENVTOP2.
void storePileTop(int ipile, int n, const double* top) {
  for (int c = 1; c <= n; ++c) {
    PTOP(ipile, PTOPCAP + c) = top[c - 1];
    PTOP(ipile, PTOPPILE + c) = top[n + c - 1];
  }
  if (KENVPILE == 0) return;
  for (int c = 1; c <= n; ++c) {
    foldEnvelope(ENVMIN.ENVTOP1(ipile, c), ENVMAX.ENVTOP1(ipile, c), top[c - 1], NENVCAS);
    foldEnvelope(ENVMIN.ENVTOP2(ipile, c), ENVMAX.ENVTOP2(ipile, c), top[n + c - 1], NENVCAS);
  }
}

}  // namespace

void ENVTOP(int IPILE, double STR, const double UG[6], const double UL[6], const double FG[6],
            const double FL[6]) {
  double top[2 * TOP3S];
  for (int k = 0; k < 6; ++k) {
    top[TOP3D - 1 + k] = UG[k];
    top[TOP3F - 1 + k] = FG[k];
    top[TOP3S + TOP3D - 1 + k] = UL[k];
    top[TOP3S + TOP3F - 1 + k] = FL[k];
  }
  // STR fills the last column of both sets.
  top[TOP3S - 1] = top[2 * TOP3S - 1] = STR;
  storePileTop(IPILE, TOP3S, top);
}

void ENVTOP2D(int IPILE, const double TOP[14]) { storePileTop(IPILE, TOP2S, TOP); }

void ENVNOD(int IPILE, int NPOS, [[maybe_unused]] int KANTYP, [[maybe_unused]] double H,
            const PileBlock& PACK) {
  // Nodes sit at positions NODOFF + 1 .. min(NPOS, MXNODE), so both loops do nothing when that
  // bound is at or below NODOFF.
  const int nodes = std::min(NPOS, MXNODE) - NODOFF;
  for (int q = 1; q <= NQUANT; ++q)
    for (int k = 1; k <= nodes; ++k) {
      const int p = k + NODOFF;
      PNVAL(IPILE, p, q) = PACK[packIndex(p, q)];
    }
  if (KENVPILE == 0) return;
  for (int q = 1; q <= NQUANT; ++q)
    for (int k = 1; k <= nodes; ++k) {
      const int p = k + NODOFF;
      foldEnvelope(ENVMIN.ENVPILE(IPILE, p, q), ENVMAX.ENVPILE(IPILE, p, q), PACK[packIndex(p, q)],
                   NENVCAS);
    }
}

void NODSPR(int IPILE, std::array<double, MXNODE + 1>& V) {
  // The clamp keeps k within V for any stored increment count.
  const int nodes = std::clamp(NINC(IPROP(IPILE)), 0, MXINC) + 1;
  for (int k = 1; k <= nodes; ++k) V[k] = SPRNR(IPILE, k);
}

}  // namespace korva
