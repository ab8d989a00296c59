// Load levels of a stepped solution, shared by the rigid cap and the plate:
// the level of the step after a converged one, and the level at which a
// failed step is tried again with half its increment. Levels are fractions
// of the load (the rigid cap runs from 0 to 1, a plate run from its deck's
// TINI to TEND).
#pragma once

namespace korva {

// The level of the step after one converged at TCONV with the increment
// DTCUR: TCONV + DTCUR, cut to TEND where it would pass it, and TEND itself
// where it falls short of TEND by no more than the round-off of summed
// increments (ten steps of 0.1 add up to 0.9999999999999999): the full load
// is solved on the step that reaches it, never on an increment of round-off,
// whose movement the relative convergence test cannot measure. A level
// above TEND (TCONV at TEND already) ends the stepping.
double nextLoadLevel(double TCONV, double DTCUR, double TEND);

// After an attempt at FAILED that did not converge: the increment DTCUR is
// halved and the step retried at FAILED less the half where FAILED lay
// short of TCONV + DTCUR (a step cut to TEND, or a retry of one) and that
// level is above TCONV; otherwise at the last converged level TCONV plus the
// half (at most TEND), halving again while that would repeat the failed
// level. Returns false, leaving TCUR and DTCUR, when the half falls below
// DTMIN or no longer moves the level beyond TCONV.
bool retryLevel(double TCONV, double FAILED, double DTMIN, double TEND, double& TCUR,
                double& DTCUR);

}  // namespace korva
