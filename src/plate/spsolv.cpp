#include "plate/spsolv.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "model/reset.h"
#include "plate/pldata.h"
#include "plate/plsolv.h"
#include "plate/spfactor.h"
#include "plate/spplan.h"
#include "plate/spsubst.h"

namespace korva {

namespace {

using sparse::Coupling;

// The plan of the last mesh with the storage of its solve, kept for the
// next solve on the mesh.
struct Kept {
  sparse::Plan plan;
  sparse::Factor factor;
  sparse::Substitution subst;
  std::vector<double> b;         // per global variable (index v - 1): its right-hand side
  std::vector<double> react;     // per global variable: its reaction
  std::vector<double> varScale;  // per global variable: its pivot's scale (pivotScales)
  // The factor is that of the last solve, which completed: a later solve may
  // take it again (sparseResolve).
  bool factored = false;
};

Kept& kept() {
  static Kept k;
  return k;
}

void releasePlan() { kept() = Kept(); }
const ResetHook hook(&releasePlan);

// A plan for the mesh (LNODS, COORD) with the prescribed variables HELD:
// the kept one while it fits, else a new one with its storage.
const sparse::Plan& planFor(const Tab2<int>& LNODS, const Tab2<double>& COORD,
                            const std::vector<char>& held, double MAXWORK) {
  Kept& k = kept();
  if (sparse::samePlan(k.plan, LNODS, held)) return k.plan;
  k = Kept();
  k.plan = sparse::makePlan(LNODS, COORD, held, MAXWORK);
  if (k.plan.usable) {
    sparse::takeFactor(k.plan, k.factor);
    sparse::takeSubstitution(k.plan, k.subst);
    k.b.assign(held.size(), 0.0);
    k.react.assign(held.size(), 0.0);
  }
  return k.plan;
}

// The right-hand side of every variable into k.b: the element vectors
// ELOAD, less the prescribed values FIXED times their couplings. False when
// a prescribed variable has no stiffness of its own (its pivot in the
// frontal order would be zero) or one that is not finite.
bool rightHandSide(Kept& k, const Tab2<double>& ELOAD, const Tab3<double>& ESTIF,
                   const Tab2<int>& LNODS, const std::vector<double>& fixed) {
  const sparse::Plan& p = k.plan;
  const int ndofn = p.ndofn, nevab = PLCTL.NEVAB, ntotv = p.npoin * ndofn;
  std::fill(k.b.begin(), k.b.end(), 0.0);
  for (int e = 1; e <= p.nelem; ++e)
    for (int q = 1; q <= nevab; ++q) {
      const int v = (LNODS((q - 1) / ndofn + 1, e) - 1) * ndofn + (q - 1) % ndofn + 1;
      k.b[v - 1] += ELOAD(q, e);
    }
  // The diagonal of a prescribed variable gathers in react, for the test.
  std::fill(k.react.begin(), k.react.end(), 0.0);
  const double* est = ESTIF.data();
  for (const Coupling& cp : p.entries.coupling) {
    const double kv = est[cp.src];
    const bool hr = p.held[cp.r - 1], hc = p.held[cp.c - 1];
    if (cp.r == cp.c) {
      k.react[cp.r - 1] += kv;
      continue;
    }
    if (hr && !hc) k.b[cp.c - 1] -= kv * fixed[cp.r - 1];
    if (hc && !hr) k.b[cp.r - 1] -= kv * fixed[cp.c - 1];
  }
  for (int v = 0; v < ntotv; ++v)
    if (p.held[v] && (k.react[v] == 0.0 || !std::isfinite(k.react[v]))) return false;
  return true;
}

// Reactions of the prescribed variables into k.react, K u - f over their
// rows, with the solution in k.subst.y; false when one is not finite.
bool reactions(Kept& k, const Tab3<double>& ESTIF, const std::vector<double>& fixed) {
  const sparse::Plan& p = k.plan;
  const int ntotv = p.npoin * p.ndofn;
  const double* y = k.subst.y.data();
  std::fill(k.react.begin(), k.react.end(), 0.0);
  auto value = [&](int v) { return p.held[v - 1] ? fixed[v - 1] : y[p.cols.varCol[v - 1]]; };
  const double* est = ESTIF.data();
  for (const Coupling& cp : p.entries.coupling) {
    const double kv = est[cp.src];
    if (p.held[cp.r - 1]) k.react[cp.r - 1] += kv * value(cp.c);
    if (cp.r != cp.c && p.held[cp.c - 1]) k.react[cp.c - 1] += kv * value(cp.r);
  }
  for (int v = 0; v < ntotv; ++v)
    if (p.held[v]) {
      k.react[v] -= k.b[v];
      if (!std::isfinite(k.react[v])) return false;
    }
  return true;
}

// The solve with the kept plan for the mesh, with a fresh factor of ESTIF or
// (KEEP) with the factor of the last solve; false where the frontal solver
// is to take the call, DSDIS and TREAC then as they were.
bool solveWith(Kept& k, Tab1<double>& DSDIS, const Tab2<double>& ELOAD, Tab1<double>& TREAC,
               const Tab3<double>& ESTIF, const Tab2<int>& LNODS, const std::vector<int>& code,
               const std::vector<double>& fixed, bool keep) {
  const sparse::Plan& p = k.plan;
  sparse::Factor& fa = k.factor;
  const int ncols = p.cols.ncols, ntotv = p.npoin * p.ndofn;
  if (!rightHandSide(k, ELOAD, ESTIF, LNODS, fixed)) return false;
  if (!keep) {
    k.factored = false;
    pivotScales(ESTIF, LNODS, k.varScale);
    for (int c = 0; c < ncols; ++c) fa.scale[c] = k.varScale[p.cols.colVar[c] - 1];
    if (!sparse::factorise(p, fa, ESTIF)) return false;
  }
  std::vector<double>& y = k.subst.y;
  for (int c = 0; c < ncols; ++c) y[c] = k.b[p.cols.colVar[c] - 1];
  sparse::substitute(p, fa, k.subst);
  for (int c = 0; c < ncols; ++c)
    if (!std::isfinite(y[c])) return false;
  if (!reactions(k, ESTIF, fixed)) return false;
  for (int v = 1; v <= ntotv; ++v) {
    if (p.held[v - 1]) {
      DSDIS(v) = fixed[v - 1];
      TREAC(v) = k.react[v - 1];
    } else {
      const double u = y[p.cols.varCol[v - 1]];
      DSDIS(v) = u;
      TREAC(v) = code[v - 1] == KFIXSC ? fixed[v - 1] * u : fixed[v - 1];
    }
  }
  k.factored = true;
  return true;
}

// Restraint code, fixed value and whether prescribed, of every variable, as
// the frontal solver sets them up.
struct Restraints {
  std::vector<int> code;
  std::vector<double> fixed;
  std::vector<char> held;
};

Restraints restraints(const Tab2<double>& PRESC, const Tab1<int>& NOFIX, const Tab2<int>& IFPRE) {
  const PlateControl& c = PLCTL;
  const int ndofn = c.NDOFN, ntotv = c.NPOIN * ndofn;
  Restraints r{std::vector<int>(ntotv, 0), std::vector<double>(ntotv, 0.0),
               std::vector<char>(ntotv, 0)};
  for (int n = 1; n <= c.NVFIX; ++n)
    for (int d = 1; d <= ndofn; ++d) {
      const int v = (NOFIX(n) - 1) * ndofn + d;
      r.code[v - 1] = IFPRE(d, n);
      r.fixed[v - 1] = PRESC(d, n);
    }
  for (int v = 0; v < ntotv; ++v) r.held[v] = r.code[v] == KFIXPR;
  return r;
}

}  // namespace

bool sparseSolve(const Tab2<double>& PRESC, Tab1<double>& DSDIS, const Tab2<double>& ELOAD,
                 const Tab1<int>& NOFIX, Tab1<double>& TREAC, const Tab3<double>& ESTIF,
                 const Tab2<int>& IFPRE, const Tab2<int>& LNODS, const Tab2<double>& COORD,
                 double MAXWORK) {
  if (COORD.hi(1) < 2 || COORD.hi(2) < PLCTL.NPOIN) return false;
  try {
    const Restraints r = restraints(PRESC, NOFIX, IFPRE);
    if (!planFor(LNODS, COORD, r.held, MAXWORK).usable) return false;
    return solveWith(kept(), DSDIS, ELOAD, TREAC, ESTIF, LNODS, r.code, r.fixed, false);
  } catch (const std::bad_alloc&) {
    releasePlan();
    return false;
  }
}

bool sparseResolve(const Tab2<double>& PRESC, Tab1<double>& DSDIS, const Tab2<double>& ELOAD,
                   const Tab1<int>& NOFIX, Tab1<double>& TREAC, const Tab3<double>& ESTIF,
                   const Tab2<int>& IFPRE, const Tab2<int>& LNODS) {
  Kept& k = kept();
  if (!k.factored) return false;
  try {
    const Restraints r = restraints(PRESC, NOFIX, IFPRE);
    if (!sparse::samePlan(k.plan, LNODS, r.held)) return false;
    return solveWith(k, DSDIS, ELOAD, TREAC, ESTIF, LNODS, r.code, r.fixed, true);
  } catch (const std::bad_alloc&) {
    releasePlan();
    return false;
  }
}

bool sparseFactorKept() { return kept().factored; }

std::size_t sparseFactorValues() { return kept().factor.L.size(); }

int sparseNegativePivots() {
  const std::vector<double>& D = kept().factor.D;
  return static_cast<int>(std::count_if(D.begin(), D.end(), [](double d) { return d < 0.0; }));
}

void sparseFree() { releasePlan(); }

}  // namespace korva
