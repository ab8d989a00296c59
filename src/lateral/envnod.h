// Along-pile store of the print pass: the 25 quantities of every node of one
// pile into the current results PNVAL and the envelopes ENVMIN, ENVMAX.
#pragma once

#include <array>

#include "model/sizes.h"

namespace korva {

// The along-pile values of one pile: PACK(p, q) = element (p - 1) + MXNODE (q - 1)
// of the block, node k at position p = k + NODOFF, quantity q = 1..NQUANT
// (the PNxxx of model/analysis.h).
using PileBlock = std::array<double, MXNODE * NQUANT>;
constexpr int packIndex(int p, int q) { return (p - 1) + MXNODE * (q - 1); }

// Folds positions 1 + NODOFF .. NPOS (the head to the tip) of PACK into
// ENVPILE of pile IPILE and stores them as the pile's rows of PNVAL; nothing
// when NPOS holds no node.
// KANTYP and H are not used.
void ENVNOD(int IPILE, int NPOS, int KANTYP, double H, const PileBlock& PACK);

}  // namespace korva
