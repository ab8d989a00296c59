// The plate of the tests of the sparse solve on a team of threads: 18 x 18
// eight-node elements, simply supported, whose factorisation is large enough
// for the team (its tree cut into tasks, its top fronts shared out by steps),
// with its factor on one thread. Its assembly, plan and factorisation take
// most of the time of those tests, so the test program makes them once.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "model/working.h"
#include "plate/plate_fixture.h"
#include "plate/plsolv.h"
#include "plate/spfactor.h"
#include "plate/spplan.h"

namespace korva::platefix {

struct TeamPlate {
  std::unique_ptr<PlateArrays> arrays;  // ESTIF: its element matrices
  sparse::Plan plan;
  std::vector<double> scale;  // per column of the plan: its pivot's scale
  bool assembled = false;
  sparse::Factor factor;  // of one thread (a test that marks it team sets it back)
  bool factored = false;
};

// The storage of a factorisation of the plate, with its pivots' scales.
inline void takeFactorOf(const TeamPlate& t, sparse::Factor& fa) {
  sparse::takeFactor(t.plan, fa);
  for (int c = 0; c < t.plan.cols.ncols; ++c) fa.scale[c] = t.scale[c];
}

inline TeamPlate& teamPlate() {
  static TeamPlate t = [] {
    TeamPlate b;
    Mesh m = rectMesh(8, 18, 18, 36.0, 36.0);
    const std::vector<Fix> fixes = simpleSupport(m, 36.0, 36.0);
    b.arrays = makePlate(m, 2, Material{}, fixes);
    b.assembled = assemble(*b.arrays);
    if (!b.assembled) return b;
    const PlateArrays& a = *b.arrays;
    std::vector<char> held(6 * PLCTL.NPOIN, 0);
    for (const Fix& f : fixes)
      for (int d = 0; d < 6; ++d) held[6 * (f.node - 1) + d] = f.code[d] == KFIXPR;
    b.plan = sparse::makePlan(a.LNODS, a.COORD, held, HUGE_VAL);
    std::vector<double> varScale;
    pivotScales(a.ESTIF, a.LNODS, varScale);
    b.scale.resize(b.plan.cols.ncols);
    for (int c = 0; c < b.plan.cols.ncols; ++c) b.scale[c] = varScale[b.plan.cols.colVar[c] - 1];
    if (!b.plan.usable) return b;
    takeFactorOf(b, b.factor);
    const int nthreq = NTHREQ;
    NTHREQ = 1;
    b.factored = sparse::factorise(b.plan, b.factor, a.ESTIF) && !b.factor.team;
    NTHREQ = nthreq;
    return b;
  }();
  return t;
}

}  // namespace korva::platefix
