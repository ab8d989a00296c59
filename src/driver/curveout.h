// Curve output at the end of the analysis, after every load case and
// combination and the combination envelopes: the requested p-y curves
// (TABLE N of the output echo file) and, when the input asks for it, the plot
// data file with the geometry and the p-y, load-settlement and (in a
// three-dimensional analysis of type 3) torque-rotation springs of every pile
// group.
#pragma once

namespace korva {

// PYFLAG: the print flag of the input (KPYGEN as read). ISTAT: the status
// word; a code set by the curve printers or the plot writers is not tested
// here, every pile group is written and the caller returns with it.
// Leaves KPYGEN 0 (or the request value when it was neither 0 nor 1 and no
// plot data file was written), KPLPAS PLPAS_PLOT after a plot data file, KPASS
// PASS_ITER.
void CURVEOUT(int PYFLAG, int& ISTAT);

}  // namespace korva
