// Result writer of a three-dimensional analysis: the tables of the load case
// or combination just solved, or of one envelope over the load cases or the
// combinations, on the output results, output summary, results data and
// computation status files, then the extreme-value tables.
#pragma once

namespace korva {

// KIND 0 the current solution, 1 an envelope over the load cases, 2 (or any
// other value) over the combinations; ENV 0 the current solution, 1 the
// minimum envelope (ENVMIN), 2 or more the maximum (ENVMAX).
// Expects, for the current solution: the case heading and Table L written by
// the cap solution, PTOP and PNVAL of every pile stored by the print pass
// (ENVTOP, ENVNOD), KPRTNOD and KPRTSTP set from the case's print level and
// node step, ICASE and ICOMB naming the case or combination. For an
// envelope: the stores folded since the last ENVCLR, and ICOMB not 0 when the
// combination envelopes are written (it chooses their print flags IPENVM).
// Every pile's block goes to the results data file and its eight records to
// the envelope scratch file whatever the print levels; when the scratch file
// cannot be written, a warning on the output summary and runtime files takes
// the place of the extreme-value tables.
void ENVEWR(int KIND, int ENV);

}  // namespace korva
