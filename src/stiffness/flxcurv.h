// Flexibility curves of one loaded cap degree of freedom of a flexibility
// estimation, from the imposed-load work file: the load-displacement curve of
// the cap, then the displacements per unit load, level by level.
#pragma once

namespace korva {

// Flexibility curves of DOF JDOF after its NRECS level runs (MODE EST_FLEX;
// any other mode returns at once): the load-displacement curve of the cap and the
// displacements per unit load, from the imposed-load work file, on the
// output results, summary and results data files. KOPEN, the driver's flag
// that the file is open: 0 on return, the file closed.
void FLXCURV(int MODE, int JDOF, int NRECS, int ITYPE, int NDOF, int& KOPEN);

}  // namespace korva
