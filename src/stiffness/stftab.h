// Cap stiffness tables at the end of a flexibility estimation: for every
// level the flexibility matrix of the cap, one column per loaded degree of
// freedom read from the imposed-displacement work file, inverted into the
// stiffness matrix at the cap origin and printed whole or as its diagonal.
#pragma once

#include "model/table.h"

namespace korva {

// Cap stiffness tables of a flexibility estimation (MODE 1; other values
// return at once): for each of the NLEV levels the flexibility matrix from
// the imposed-displacement work file, read from its first record, inverted
// (leading dimension LDIM) and printed in full, or its diagonal when OPT2 is
// 1; VAL the level factors. A placeholder column is warned; a singular level
// or a file ending early is warned and printed as zeros.
void STFTAB(int MODE, int OPT2, int NLEV, int NDOF, int LDIM, const Tab1<double>& VAL);

}  // namespace korva
