// End of run: status message, execution times and the summary copy.
#pragma once

#include <string>

namespace korva {

// Execution-time lines on the runtime file. MODE 1: the whole run and the
// processor line of the run; MODE 0: the last analysis step, the processor
// line of the step and the serial, parallel and print times (sets TSER).
void EXETIME(int& MODE);
// The execution-time line for T seconds.
std::string exeTimeLine(double T);

}  // namespace korva
