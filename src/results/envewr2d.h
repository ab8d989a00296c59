// Result writer of a plane analysis: the tables of the load case or
// combination just solved, or of one envelope over the load cases or the
// combinations, on the output results, output summary, results data and
// computation status files, then the extreme-value tables.
#pragma once

namespace korva {

// KIND 0 the current solution (PTOP, PNVAL), 1 an envelope over the load
// cases, 2 (or any other value) over the combinations; ENV 0 the current
// solution, 1 the minimum envelope (ENVMIN), 2 or more the maximum (ENVMAX).
// For the current solution the cap solution has written the case heading and
// Table L itself. Every pile's block goes to the results data file and its
// eight records to the envelope scratch file whatever the print levels; the
// pile tables of the output results file follow KPRTNOD (current solution)
// and the envelope print levels. When the envelope scratch file cannot be
// written, a warning on the output summary and runtime files takes the place
// of the extreme-value tables.
void ENVEWR2D(int KIND, int ENV);

}  // namespace korva
