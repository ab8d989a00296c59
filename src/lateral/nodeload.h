// Distributed lateral load and free-field soil movement brought onto the
// nodes of a pile before its lateral solution. Both are profiles by depth: the
// distributed load of the current case measured from the pile head (so it
// moves with the pile), the soil movement of TABLE J2 fixed in space (a pile
// whose head lies deeper meets each point at a smaller depth below its head).
// Outputs are node arrays in the position layout (node k at k + NODOFF).
#pragma once

#include "soil/pyinput.h"

namespace korva {

// Distributed load per length along the pile's local y (DLNODY) and z
// (DLNODZ) at the nodes of pile IPILE, force/length, from its profile NDLPT,
// DLDEPTH, DLPROFY/DLPROFZ: linear between the rows around the node, the
// mean of two rows at one depth, 0 above the first and below the last row;
// a profile of one row loads only a node at its own depth. KPROP is not
// used.
void DLNODY(int KPROP, int IPILE, NodeArray& Q);
void DLNODZ(int KPROP, int IPILE, NodeArray& Q);

// The TABLE J2 points as pile IPILE meets them: SMPDEP, SMPY, SMPZ of the
// pile (model/working.h), the movement along global Y and Z resolved onto
// the pile's local y and z (plane analysis: y only, by the batter). Nothing
// when NJ2PT is 0.
void SMSETUP(int IPILE);

// Soil movement along local y (SMNODY) and z (SMNODZ) at the nodes of pile
// IPILE, length: the pile's points interpolated as the distributed load is,
// times the load fraction SMFAC of the step and the batter factor of the
// axis.
void SMNODY(int IPILE, NodeArray& SM);
void SMNODZ(int IPILE, NodeArray& SM);

}  // namespace korva
