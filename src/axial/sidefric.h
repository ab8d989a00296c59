// Ultimate unit side friction at a depth point of a load-transfer curve: the
// input value, or where the input gives less than 1.0E-10 the estimate from
// the soil strength, unit weight and friction angle by pile type. The same
// rules as the estimates of the input echo, but the curve builders pass
// their own overburden and beta depths.
#pragma once

namespace korva {

// IPTYP 1 driven pile, 2 drilled shaft; ISOIL soil-model code at the point;
// X the point on the layer axis. ZOVER: overburden depth of the friction
// terms (length; a driven pile replaces one below 1.0E-10 by 1.0). ZBETA:
// depth whose value in feet sets the drilled-shaft factor beta. FORCED: the
// caller overrides the value at this point, so a zero unit weight there is
// no fault. Returns the unit side friction (stress). A look-up past the
// profile leaves its status in ISTAT; a clay-type estimate with strength but
// no unit weight sets ST_TZGAMMA after its warning block.
double SIDEFS(int IPTYP, int ISOIL, double X, double ZOVER, double ZBETA, bool FORCED, int& ISTAT);

}  // namespace korva
