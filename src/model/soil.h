// Working soil profile that the input echo builds from the soil layers of the
// input (TABLE F) and every soil look-up reads. X is vertical, positive
// downward, on the axis shared with the pile heads and nodes; XLTOP(1) is the
// ground surface. Values are in the units of IUNITS (English: in, lbs, psi,
// pci; SI: m, kN, kPa, kN/m^3).
#pragma once

#include "model/f32.h"
#include "model/input.h"
#include "model/sizes.h"
#include "model/table.h"

namespace korva {

constexpr int MXSOILPT = 2 * MXSLAY;  // points of the profile lists, two per layer

// Length tolerance of the profile look-ups: EPS6 of the run defaults (model/input.h).

// ---- Soil-model codes: the values of KSOIL (and of SLTYPE as read) ---------------
// Every layer is one of these soils. What each does for the p-y curves, the
// input echo and the estimates of E50 and k is a row of the soil model table
// (soil/soilmodels.h); the t-z and q-w rules branch on the codes. A code
// outside 1..NSOILCODE is soft clay wherever the lateral models read it.
constexpr int SOIL_SOFT_CLAY = 1;          // soft clay (J = 0.5)
constexpr int SOIL_STIFF_CLAY_WATER = 2;   // stiff clay with free water
constexpr int SOIL_STIFF_CLAY = 3;         // stiff clay without free water
constexpr int SOIL_SAND = 4;               // sand
constexpr int SOIL_USER = 5;               // user-input p-y curves within the layer
constexpr int SOIL_VUGGY_LIMESTONE = 6;    // vuggy limestone
constexpr int SOIL_SILT = 7;               // silt: cohesion and friction
constexpr int SOIL_API_SAND = 8;           // sand by the API criteria
constexpr int SOIL_WEAK_ROCK = 9;          // weak rock
constexpr int SOIL_STIFF_CLAY_K = 10;      // stiff clay without free water, initial k
constexpr int SOIL_LIQUEFIED_SAND = 11;    // liquefied sand
constexpr int SOIL_ELASTIC_SUBGRADE = 12;  // elastic subgrade
constexpr int SOIL_SOFT_CLAY_J = 13;       // soft clay with the user's J
constexpr int NSOILCODE = 13;              // codes 1..NSOILCODE

// ---- Layers, 40 slots ---------------------------------------------------------
extern int NSLAY;           // working layers, copy of NLAYER
extern Tab1<int> KSOIL;     // (40) soil-model code of the layer (SOIL_* above)
extern Tab1<double> XLTOP;  // (41) X of the layer top; slot NSLAY + 1 is the bottom
                            // sentinel that the pile routines store
extern Tab1<double> XLBOT;  // (40) X of the layer bottom

// ---- Point lists: point 2L-1 is the top of layer L, point 2L its bottom ---------
// An interface between two layers is two points at one depth, the first with
// the upper layer's values, the second with the lower layer's.
struct SoilPointTable {
  Tab1<double> SPX{{MXSOILPT}};    // X of the point, length
  Tab1<double> SPXG{{MXSOILPT}};   // X of the unit-weight points (NGAMPT of them)
  Tab1<double> SPGAM{{MXSOILPT}};  // effective unit weight, force/length^3
  Tab1<double> SPC{{MXSOILPT}};    // strength: cohesion, rock qu (6, 9), max stress (12), stress
  Tab1<double> SPPHI{{MXSOILPT}};  // friction angle, rad
  Tab1<double> SPK{{MXSOILPT}};    // p-y subgrade modulus (elastic subgrade for 12), force/length^3
  Tab1<double> SPER{{MXSOILPT}};   // rock mass modulus, stress
  Tab1<double> SPE50{{MXSOILPT}};  // strain at 50 % stress; KRM of weak rock
  Tab1<double> SPRQD{{MXSOILPT}};  // RQD in % (weak rock); J (soft clay with user J)
  Tab1<double> SPFS{{MXSOILPT}};   // ultimate unit side friction, stress
  Tab1<double> SPQT{{MXSOILPT}};   // ultimate unit tip resistance, stress
};
extern SoilPointTable SOILPT;
extern int NSOILPT;  // points of every list but the unit weight, 2 x NSLAY
extern int NGAMPT;   // points of SPGAM and SPXG, 2 x NSLAY

}  // namespace korva
