// The frame shared by the plane and the three-dimensional result writers:
// the envelope heading, the Table M line, the pile loop with the blocks of
// every pile (results data file; scratch and output results files),
// the print levels of each result set and the extreme-value tables at the
// end. What differs between the two analyses (cap table, pile-top rows of the
// scratch file, pile-top tables, extreme tables) is handed in as a layout.
#pragma once

#include <string>

#include "io/files.h"
#include "model/sizes.h"
#include "results/extwr.h"
#include "results/pntables.h"

namespace korva {

// Report text of the calling thread captured into c (io/files.h) while the
// scope lasts, however the scope ends: the text of a pile formatted inside a
// pile loop, written after it in pile order.
struct CaptureScope {
  explicit CaptureScope(ChannelCapture& c) { captureChannels(&c); }
  ~CaptureScope() { captureChannels(nullptr); }
  CaptureScope(const CaptureScope&) = delete;
  CaptureScope& operator=(const CaptureScope&) = delete;
};

constexpr int MXTOP = 6;  // pile-top values of one group (displacements or forces)

// One pile's values for its blocks, which only read them: the pile-top
// values copied from PTOP or the envelope store, the along-pile values read
// in place from the pile's block of PNVAL or ENVPILE (only the slots up to
// NSLOT are read).
struct PileHandOver {
  int I = 0;
  // Values per group: 3 in a plane analysis (displacement X or x, Y or y,
  // slope; force X or axial, Y or lateral, bending moment), 6 in a
  // three-dimensional one (translations along and rotations about the three
  // axes; forces along and moments about them).
  int NTOP = 0;
  double G[2 * MXTOP + 1] = {};  // structural axes: NTOP displacements, NTOP forces, head stress
  double L[2 * MXTOP] = {};      // pile axes: NTOP displacements, NTOP forces
  int NSLOT = NODOFF;            // last node slot: NINC + 1 + NODOFF (NODOFF: no node)
  int ILS = 0;                   // the pile's load-settlement curve number
  double H = 0.0;                // increment length of the pile's property
  int KIND = 0;
  const double* PV = nullptr;  // along-pile values, packIndex layout, slots 1 + NODOFF .. NSLOT
  // The head stress, shown with both axis systems.
  double stress() const { return G[2 * NTOP]; }
};

// What one analysis type writes in its own form.
struct ResultLayout {
  int NTOP;  // pile-top values per group, as in PileHandOver
  // Table L of an envelope on channel iu (the output results file, then the
  // output summary file) from the six cap loads and six cap displacements
  // of the store.
  void (*capTable)(int iu, const double* load, const double* disp);
  // One value of a pile-top record of the envelope scratch file.
  std::string (*scratchCell)(double v);
  // The pile-top tables on the output results file, after the pile heading.
  void (*topTables)(const PileHandOver& h);
  // The extreme-value tables (EXTWR2D or EXTWR), read back from the
  // envelope scratch file a pile block at a time in the pile loop, or else
  // from the whole file.
  ExtremeForm form;
};

// Writes result set (KIND, ENV) of ENVEWR or ENVEWR2D in the form of LAY.
void writeResultSet(int KIND, int ENV, const ResultLayout& LAY);

// What load case or combination N of a group (KIND 1 the load cases, 2 the
// combinations) left in the envelope stores, noted by the analysis driver
// as it runs them: its results folded under its whole load, folded at the
// part LEVEL (below 1) of its load that its solution reached, not folded
// (no solution, or none the cap solution reports), or not analysed on
// request. Where some analysed member did not enter whole, the envelope
// headings name the members held, those in part and those left out.
enum EnvelopeEntry { ENV_WHOLE, ENV_PART, ENV_UNSOLVED, ENV_SKIPPED };
void noteEnvelopeEntry(int KIND, int N, EnvelopeEntry entry, double LEVEL);

// Envelope ENV (1 minimum, 2 maximum) over the load cases (KIND 1) or the
// load combinations (KIND 2) when no solution of the group was folded into
// the stores (every case or combination skipped, failed, or written as
// plate decks): its headings and, in place of the tables of the cleared
// stores' zeros, a line that says no case or combination of it was solved,
// on the output results, summary and results data files, and the line "9
// NOT CALCULATED" on the computation status file.
void writeUnsolvedEnvelope(int KIND, int ENV);

// The title lines of Table L on channel iu, down to the title of the cap
// loads, the same in both analysis types.
void capTableTitle(int iu);

}  // namespace korva
