// Axial and torsional springs of the plot data file: at the NPLSEG + 1 ends
// of equal segments of a pile group, the transfer of the embedded pile length
// from the first station below the ground down to the station, as 19 points
// of an odd curve through the origin (pull-out or negative twist first).
#pragma once

namespace korva {

// Load-settlement block of pile group IG: axial force (force, positive in
// compression) against axial movement (length). Each station below the
// ground adds the side transfer of half a segment of pile surface at the
// middle of the segment below it; the tip station adds the end bearing to
// the compression half. A failing soil look-up or tip check sets ISTAT and
// ends the block after the station record of the station being built.
void LSCURVPG(int IG, int& ISTAT);

// Torque-rotation block of pile group IG (three-dimensional analysis):
// torque (force x length) against rotation (rad) of half a segment of pile
// surface at lever arm D/2, summed down the pile as LSCURVPG does; the tip
// adds nothing of its own. ISTAT as LSCURVPG.
void TRCURVPG(int IG, int& ISTAT);

}  // namespace korva
