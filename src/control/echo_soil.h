// Input echo, TABLE F: builds the working soil profile from the soil layers
// of the input and writes the soil data with the estimated defaults.
#pragma once

namespace korva {

// Runs after TABLE E (reads PLENG and IPTYPE). A status left by an estimate of
// the ultimate resistances ends the echo: the caller must return when ISTAT
// is not 0.
void ECHOSOIL(int& ISTAT);

}  // namespace korva
