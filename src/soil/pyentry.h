// What the per-case p-y set-up (soil/pysetup.h) keeps of one node evaluation
// of a soil model: the node and the model's curve constants at the node,
// with the routine that reads such curves at the deflections of an
// iteration. The constants stand in a block of fixed size that the curve of
// every model fits, so that one list holds the entries of every model of a
// pile without naming any of them.
//
// While the set-up pass of a pile runs, each model's analysis step (the
// frame's pyAnalysisNode, soil/pyframe.h) hands its entry to the pass in
// place of evaluating it.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "soil/pynode.h"

namespace korva {

struct PyEntry;

// The analysis points of a run of n entries of one model, in their order, at
// the deflections Y with the soil movements SMY, SMZ (the entries keep
// none). Out: ES, FSM, P of the entries' nodes.
using PyRun = void (*)(const PyLayer& ly, const PyEntry* en, int n, const NodeArray& Y,
                       NodeArray& ES, const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM,
                       NodeArray& P);

// Room for a model's curve constants: the 17 values of the silt curve, the
// largest.
constexpr std::size_t PYCURVE_BYTES = 17 * sizeof(double);

struct PyEntry {
  PyNode nd;            // node, pass and TABLE J1 factors; no soil movement
  PyRun run = nullptr;  // the model's analysis points
  alignas(double) unsigned char curve[PYCURVE_BYTES] = {};  // the model's curve constants
};

// The entry of node nd whose curve cv is read by run. A curve is copied into
// the block as bytes, so it must be trivially copyable, fit the block and
// need no stricter alignment than a double.
template <class Curve>
PyEntry pyEntry(const PyNode& nd, PyRun run, const Curve& cv) {
  static_assert(std::is_trivially_copyable_v<Curve>, "a kept curve is copied as bytes");
  static_assert(sizeof(Curve) <= PYCURVE_BYTES, "the curve fits the entry (PYCURVE_BYTES)");
  static_assert(alignof(Curve) <= alignof(double), "the curve's alignment is the block's");
  PyEntry en;
  en.nd = nd;
  en.run = run;
  std::memcpy(en.curve, &cv, sizeof cv);
  return en;
}

// The curve that pyEntry kept in en, read in place: the bytes copied into the
// block (and copied with the entry since) hold a Curve of their own.
template <class Curve>
const Curve& pyEntryCurve(const PyEntry& en) {
  return *std::launder(reinterpret_cast<const Curve*>(en.curve));
}

// The set-up pass of pile IPILE: from pyKeepInto(IPILE, &list) to
// pyKeepInto(IPILE, nullptr) the analysis steps of the models append their
// entries to list in place of evaluating them. A pile slot is kept by the
// pile's own thread only; a slot outside the run's pile tables keeps nothing.
void pyKeepInto(int IPILE, std::vector<PyEntry>* list);
// True while the set-up pass of pile IPILE runs.
bool pyKeeping(int IPILE);
// Appends en to the list of the set-up pass of pile IPILE.
void pyKeep(int IPILE, const PyEntry& en);
// Node k of pile IPILE at or above the ground surface: in the set-up pass,
// an entry that sets its ES to 0 and nothing else.
void pyKeepGround(int IPILE, int k);

}  // namespace korva
