// The soil models, one row per soil code (SOIL_* of model/soil.h): the p-y
// routine the dispatcher calls for a layer's nodes, how the case's cycle
// count reads for the layer, whether the layer takes its curves from the
// user's set, the soil data the model reads, the layer's lines in TABLE F of
// the input echo, and the rules that estimate its strain at 50 % stress and
// its p-y subgrade modulus where the data leave them 0. The p-y curves, the
// echo and the estimates ask this table what a layer's soil does (the axial
// curves keep rules of their own by code); a code outside 1..NSOILCODE reads
// the soft-clay row for its p-y curves (soilModel) and has no row for the
// rest (knownSoilModel). A model lives in its own file
// below this table and knows nothing of it: it takes the frame, the node and
// the shared readings, hands the equivalent depth its own form, and keeps
// its curves for the per-case set-up through the frame.
#pragma once

#include "soil/pynode.h"

namespace korva {

// The call of one soil model for the nodes of soil layer L of pile IPILE,
// LAYNOD1(IPILE, L) to LAYNOD2(IPILE, L); arguments as PYEVAL
// (soil/pyeval.h). Each model returns at its first status test that finds
// ISTAT set.
using PyModel = void (*)(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y,
                         NodeArray& ES, const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM,
                         NodeArray& P);

// How the case's NCYCLE reads where a layer of the soil exists (PYNCYCLE).
enum class CycleRule : unsigned char {
  Given,             // as given
  StaticIsOne,       // 1 under static loading: the stiff clays without free water
  NonPositiveIsOne,  // 1 when NCYCLE <= 0: the liquefied sand
  ZeroIsOne,         // 1 when NCYCLE = 0: the weak rock
};

// Soil data values of a layer (bits of SoilModel::unread).
enum SoilValue : unsigned {
  SV_C = 1u << 0,    // strength: cohesion, rock strength, maximum stress transfer
  SV_PHI = 1u << 1,  // friction angle
  SV_K = 1u << 2,    // p-y (or elastic) subgrade modulus
  SV_ER = 1u << 3,   // rock mass modulus
  SV_E50 = 1u << 4,  // strain at 50 % stress (KRM of weak rock)
  SV_RQD = 1u << 5,  // RQD (J of the soft clay with the user's J)
};

// Value lines of a layer in TABLE F (bits of SoilModel::echoed), printed in
// this order between the unit weight and the resistances that every layer
// shows.
enum EchoLine : unsigned {
  EL_COHESION = 1u << 0,       // undrained cohesion
  EL_ROCK_STRENGTH = 1u << 1,  // uniaxial compressive strength
  EL_FRICTION = 1u << 2,       // friction angle
  EL_SUBGRADE = 1u << 3,       // p-y subgrade modulus with its estimates
  EL_STRAIN = 1u << 4,         // strain at 50 % stress with its estimate
  EL_ROCK_MODULI = 1u << 5,    // Young modulus, KRM and RQD of the rock
  EL_ELASTIC = 1u << 6,        // maximum stress transfer where given, subgrade modulus
  EL_J = 1u << 7,              // J factor
};

// The table that gives the strain at 50 % stress where the data leave it 0
// (soil/estimates.h).
enum class E50Rule : unsigned char { None, SoftClay, StiffClay };
// The rule that gives the p-y subgrade modulus where the data leave it 0:
// the clay table by cohesion (static and cyclic), the silt's (the clay
// table plus its increment), or the sand's power of the friction angle
// (static only).
enum class KRule : unsigned char { None, Clay, Silt, Sand };

struct SoilModel {
  int code;    // SOIL_* of the row
  PyModel py;  // p-y model of the layer's nodes (PYEVAL)
  CycleRule cycles;
  bool userCurves;    // curves of the pile's user set (PYUSER): no per-case set-up,
                      // printed with the set's own curves
  const char* title;  // the layer's line in TABLE F
  unsigned unread;    // SoilValue bits the model does not read: stored as 0 in the
                      // working profile, whatever the input
  double fixedE50;    // strain at 50 % stress the model fixes in the profile; 0: as given
  unsigned echoed;    // EchoLine bits
  E50Rule e50;
  KRule k;
};

// The row of soil code code, the soft-clay row for a code outside the table.
const SoilModel& soilModel(int code);
// The row of soil code code; none for a code outside the table, which
// then stores every value as given, shows no value line and no title, and
// has nothing estimated.
const SoilModel* knownSoilModel(int code);

// Every layer's model called in full, then ES = 0 at the nodes at or above
// the ground surface: PYEVAL when no set-up serves the pile, and the
// set-up's own pass (soil/pysetup.h). Arguments as PYEVAL.
void pyEvalLayers(int KPROP, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
                  const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P);

}  // namespace korva
