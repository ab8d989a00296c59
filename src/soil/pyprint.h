// Printed p-y curves: after the analysis the curves that the input requests
// (print requests of section 10: pile group, depth X on the vertical axis of
// the pile heads and soil layers, optional deflections) are built by the p-y
// model of the soil layer at that depth and printed on the output echo file
// (channel 32) and, in the short form meant for plotting, on the plot output
// file (channel 17).
#pragma once

#include <array>

#include "model/input.h"

namespace korva {

// Request codes of the pile and cap checks, one per print request:
// 0 generated, 1 generated at pile-cap level, 2 refused as a second curve at
// pile-cap level, 3 at or above the ground surface of the pile, 4 below the
// pile tip, 5 at or above the top of the embedded cap, 6 at or above the
// pile head (no embedded cap). The soil checks of GENPYC come after these.
using PyRequestCodes = std::array<int, MXPYPRT + 1>;
void classifyPrintRequests(PyRequestCodes& code);

// Serves every print request in input order: its heading or the reason it is
// refused on channel 32, its request line on channel 17, and the curve of the
// layer's model. ISTAT is handed to the dispatcher and neither cleared nor
// tested here; a model that finds it set builds nothing.
void GENPYC(int& ISTAT);

// Input-echo check of the print requests and plot options, run before the
// echo writes anything: a request naming a pile group that does not exist, a
// request or plot list with more than 25 deflections, or a plot data file
// with no pile segment or more than it holds (MXPLSEG) sets ISTAT and names
// the item on the runtime file and the output echo file.
void PYPRTCHK(int& ISTAT);

}  // namespace korva
