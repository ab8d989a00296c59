// Input tables: everything READIN reads from the input data file.
#pragma once

namespace korva {

// Unit system of the input and the reports: 1 English, 2 SI, 3 other.
extern int IUNITS;
// Analysis type: 2 plane (three cap degrees of freedom), 3 three-dimensional.
extern int IANTYP;

}  // namespace korva
