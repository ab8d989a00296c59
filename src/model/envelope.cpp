#include "model/envelope.h"

#include <algorithm>
#include <vector>

#include "model/reset.h"
#include "model/working.h"

namespace korva {

EnvRecord ENVMIN;
EnvRecord ENVMAX;
int NENVCAS = 0;
int KENVPILE = 1;
int KPRTSTP = 0;

namespace {

void resetEnvelopes() {
  for (EnvRecord* r : {&ENVMIN, &ENVMAX}) {
    r->ENVCAPL.fill(0.0);
    r->ENVCAPD.fill(0.0);
    r->ENVTOP1.fill(0.0);
    r->ENVTOP2.fill(0.0);
    r->ENVPILE.fill(0.0);
  }
  NENVCAS = 0;
  KENVPILE = 1;
  KPRTSTP = 0;
}

const ResetHook hook(&resetEnvelopes);

// Zeroes the pile rows 1..np of pile-top values 1..ntop and of along-pile
// quantities 1..nq (all node slots) in one record. Each pile's values are
// one block, value or node slot fastest, so each is one contiguous run.
// When the rows are every slot but the embedded cap's (the usual case), the
// along-pile values, tens of megabytes for 2000 piles, take fresh zero pages
// instead of being written with zeros in the serial part of the run; the
// cap's slot keeps its values as before.
void clearPiles(EnvRecord& r, int np, int ntop, int nq) {
  for (int p = 1; p <= np; ++p) {
    std::fill_n(r.ENVTOP1.at(p, 1), ntop, 0.0);
    std::fill_n(r.ENVTOP2.at(p, 1), ntop, 0.0);
  }
  const int slots = r.ENVPILE.hi(1);
  const std::size_t block = static_cast<std::size_t>(MXNODE) * NQUANT;
  if (nq == NQUANT && np >= slots - 1 && np >= 1) {
    std::vector<double> kept;
    for (int p = np + 1; p <= slots; ++p)
      kept.insert(kept.end(), r.ENVPILE.at(p, 1, 1), r.ENVPILE.at(p, 1, 1) + block);
    r.ENVPILE.fill(0.0);
    for (int p = np + 1; p <= slots; ++p)
      std::copy_n(kept.data() + (p - np - 1) * block, block, r.ENVPILE.at(p, 1, 1));
    return;
  }
  for (int p = 1; p <= np; ++p) std::fill_n(r.ENVPILE.at(p, 1, 1), MXNODE * nq, 0.0);
}

// The piles of the run, never beyond the tables' pile slots.
int pilesToClear() { return std::clamp(NPILES, 0, pileSlots()); }

}  // namespace

void ENVCLR() {
  for (EnvRecord* r : {&ENVMIN, &ENVMAX}) {
    for (int k = 1; k <= 6; ++k) r->ENVCAPL(k) = r->ENVCAPD(k) = 0.0;
    const int np = pilesToClear();
    if (np >= 1 && KENVPILE != 0) clearPiles(*r, np, NENVTOP, NQUANT);
  }
}

// All 25 along-pile quantities are cleared, not only the first eight: when no
// combination is solved after the clearing, the combination envelopes would
// otherwise print the moments, shears and reactions of the load-case
// envelopes under the combination headings.
void ENVCLR2D() {
  for (EnvRecord* r : {&ENVMIN, &ENVMAX}) {
    for (int k = 1; k <= 3; ++k) r->ENVCAPL(k) = r->ENVCAPD(k) = 0.0;
    const int np = pilesToClear();
    if (np >= 1 && KENVPILE != 0) clearPiles(*r, np, 7, NQUANT);
  }
}

void ENVCAP(const double CAPL[6], const double CAPD[6]) {
  for (int k = 1; k <= 6; ++k) {
    foldEnvelope(ENVMIN.ENVCAPL(k), ENVMAX.ENVCAPL(k), CAPL[k - 1], NENVCAS);
    foldEnvelope(ENVMIN.ENVCAPD(k), ENVMAX.ENVCAPD(k), CAPD[k - 1], NENVCAS);
  }
}

}  // namespace korva
