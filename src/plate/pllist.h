// Lines that the plate kernel writes on the files of a plate run. The
// numerical routines compute; these write. A line for a channel that is not
// open goes nowhere.
#pragma once

namespace korva {

// Zero or negative area of element IELEM (JACOB2), on the plate listing.
void wrJacobFail(int IELEM);

}  // namespace korva
