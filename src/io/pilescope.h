// Messages, failure codes and the pile warning record of the per-pile
// routines that run inside the parallel pile loops.
//
// Reports must not depend on the thread count, so the pile loop (PILELOOP,
// io/pileloop.h) opens a pile scope on its worker for every pile: while the
// scope is open, the lines the pile's routines write through pileLine and
// the failure code they report through pileFail are kept in the pile's slot;
// after the loop the lines are written to their files and the failure codes
// merged into KFAIL, both in pile order. Without an open scope (serial code,
// tests) pileLine writes at once and pileFail stores into KFAIL at once.
#pragma once

#include <string_view>
#include <vector>

namespace korva {

// Scope of pile ipile on the calling thread, from the start of its routines
// to their end.
void openPileScope(int ipile);
void closePileScope();
// The pile whose scope is open on the calling thread, 0 when none is.
int scopePile();

// One record of channel iu (text without its line end; "" an empty record).
void pileLine(int iu, std::string_view text);

// Soft failure of the pile under analysis (a KFAIL code of io/status.h:
// KF_NOCLOSE or KF_AXCONV).
void pileFail(int code);

// After a pile loop over the piles n1..n2: their kept lines, file by file in
// the order written and pile by pile in pile order; KFAIL takes the code of
// the last pile in pile order that reported one, except that an axial code
// (KF_AXWARN, KF_AXCONV) never replaces a lateral non-closure or singular
// tangent (KF_NOCLOSE, KF_SINGULAR) already there. The same rule holds
// within one pile and without a scope. The slots are emptied.
void mergePileScopes(int n1, int n2);
// The same for pile P alone; nothing to do (and no slot touched) while no
// pile holds a line or a code.
void mergePileScope(int P);
// Empties the slots of piles n1..n2 without writing or merging anything.
void discardPileScopes(int n1, int n2);

// The piles whose failure code, as merged after their loops, was a lateral
// non-closure (KF_NOCLOSE), each once, in the order first merged, since the
// last clearUnclosedPiles (or the start of the run): the piles a caller
// names when such a failure ends its solution.
void clearUnclosedPiles();
const std::vector<int>& unclosedPiles();

// Kinds of the pile warning record.
constexpr int PWBEAR = 1;  // "APPARENT FAILURE IN BEARING"
constexpr int PWPULL = 2;  // "APPARENT FAILURE IN PULL OUT"
constexpr int PWTORS = 3;  // "APPARENT FAILURE IN TORSION" (three-dimensional analysis)
// A pile that takes no tension lifting off its axial curve (the curve's first
// point carries no load): counted with the pull-outs, it loses nothing.
constexpr int PWLIFT = 4;  // "LIFTS OFF, TAKES NO TENSION"

// The three-line pile warning record on the warnings scratch file: an empty
// line, the kind of failure with the pile number, then the head movement
// (axial movement, or twist for torsion), the curve limit it passed and the
// force (axial force, or torsional moment). The three-dimensional reports
// end the bearing text with a comma, the plane reports with a blank. The
// movement and the limit stand either side of " > ", as the failure records
// have always printed them, but for a lift-off: " < ", the movement below
// the curve's first point.
void pileWarning(int kind, int ipile, double disp, double limit, double force);

}  // namespace korva
