// Input echo of the curve tables: requests for printed p-y curves, TABLE G
// (user p-y curves), TABLE H (axial load vs displacement, user and
// generated), TABLE I (torque vs rotation, three-dimensional analysis only)
// and TABLE J (moment-curvature sets). Builds PYTAB, AXTAB, TQTAB and MPHITAB,
// generates the load-settlement and torque-rotation curves of every pile
// property that a pile without a user curve needs, and points those piles'
// ILSCRV and ITRCRV at them. Runs after TABLE F; a non-zero ISTAT on return
// ends the echo.
#pragma once

namespace korva {

void ECHOCURV(int& ISTAT);

}  // namespace korva
