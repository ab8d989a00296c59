#include "plate/frsolv.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

#include "model/reset.h"
#include "plate/colupdate.h"
#include "plate/pldata.h"
#include "plate/pllist.h"
#include "plate/spsolv.h"

namespace korva {

namespace {

// Coefficients of an eliminated row below this leave the front matrix as it
// is: their products would only add rounding noise.
constexpr double kTinyCoef = 1.0E-30;
// Plates whose frontal elimination takes more multiply-adds than this are
// solved in a nested-dissection order (spsolv.h) where that takes fewer,
// as it does on any plate of more than a few elements a side. Below it a
// solve takes a few milliseconds either way, and the frontal order keeps the
// rounding that the reports of small plates have always had.
constexpr double kSparseFrom = 2.0E7;

// One eliminated equation: its coefficients at front positions 1..len (the
// positions above the front width of the time were free and hold zeros),
// with the pivot at its own position pos; the reduced right-hand side; the
// global variable number.
struct EqRecord {
  std::size_t off;
  int len, pos, var;
  double rhs;
};

// The equations of the last solve, kept for the plate run so that later
// solves reuse the room.
struct EqStore {
  std::vector<double> coef;
  std::vector<EqRecord> recs;
};
EqStore& eqStore() {
  static EqStore s;
  return s;
}

void releaseStore() {
  EqStore& s = eqStore();
  std::vector<double>().swap(s.coef);
  std::vector<EqRecord>().swap(s.recs);
}
const ResetHook hook(&releaseStore);

// The front: the upper triangle of a symmetric MAXFRW x MAXFRW matrix, column
// by column (column c holds rows 1..c), and its right-hand sides.
struct Front {
  int maxfrw;
  std::vector<double> gstif, gload;
  std::vector<int> nacva;  // global variable at each position, 0 when free
  int nfront = 0;          // highest occupied position
  int lowFree = 1;         // every position below it is occupied

  explicit Front(int f)
      : maxfrw(f),
        gstif(static_cast<std::size_t>(f) * (f + 1) / 2, 0.0),
        gload(f + 1, 0.0),
        nacva(f + 1, 0) {}

  // Column c with 1-based rows: col(c)[i] is entry (i, c), i <= c.
  double* col(int c) { return gstif.data() + static_cast<std::size_t>(c) * (c - 1) / 2 - 1; }
  double& at(int i, int j) { return i <= j ? col(j)[i] : col(i)[j]; }

  // The lowest free position for variable v; 0 when none is left.
  int take(int v) {
    int p = lowFree;
    while (p <= maxfrw && nacva[p] != 0) ++p;
    if (p > maxfrw) return 0;
    nacva[p] = v;
    nfront = std::max(nfront, p);
    lowFree = p + 1;
    return p;
  }
  void release(int p) {
    nacva[p] = 0;
    lowFree = std::min(lowFree, p);
    while (nfront > 0 && nacva[nfront] == 0) --nfront;
  }
};

// What the mesh check refuses and the solver cannot work with; empty when
// the data are usable.
const char* unusableData(const Tab1<int>& NOFIX, const Tab2<int>& LNODS, const Tab2<double>& ELOAD,
                         const Tab3<double>& ESTIF) {
  const PlateControl& c = PLCTL;
  if (c.NNODE < 1 || c.NNODE > MXPLNN || c.NDOFN < 1 || c.NEVAB != c.NDOFN * c.NNODE ||
      c.NEVAB > MXEVAB)
    return "ELEMENTS OF MORE THAN 54 VARIABLES";
  if (ESTIF.hi(1) != c.NEVAB || ESTIF.hi(2) != c.NEVAB || ESTIF.hi(3) < c.NELEM ||
      ELOAD.hi(1) != c.NEVAB || ELOAD.hi(2) < c.NELEM)
    return "ELEMENT ARRAYS OF ANOTHER SIZE";
  if (MAXFRW < 1) return "NO FRONT POSITIONS";
  for (int e = 1; e <= c.NELEM; ++e)
    for (int k = 1; k <= c.NNODE; ++k)
      if (LNODS(k, e) < 1 || LNODS(k, e) > c.NPOIN) return "ELEMENT NODE OUTSIDE THE MESH";
  for (int r = 1; r <= c.NVFIX; ++r)
    if (NOFIX(r) < 1 || NOFIX(r) > c.NPOIN) return "RESTRAINED NODE OUTSIDE THE MESH";
  return "";
}

// Marks the last appearance of every node: its entry in the highest element
// that holds it, at the last position there, is made negative.
void markLastAppearances(Tab2<int>& LNODS) {
  const PlateControl& c = PLCTL;
  std::vector<char> seen(c.NPOIN + 1, 0);
  for (int e = c.NELEM; e >= 1; --e)
    for (int k = c.NNODE; k >= 1; --k) {
      const int n = LNODS(k, e);
      if (!seen[n]) {
        seen[n] = 1;
        LNODS(k, e) = -n;
      }
    }
}

// The frontal elimination under way: the front, the restraint code and
// front position of every global variable (1..), the pivot scales, and the
// work arrays of the element whose variables leave the front.
struct Elimination {
  Front fr;
  EqStore& store;
  std::vector<int> iffix, posOf;
  std::vector<double> scale;  // per global variable (index v - 1): its pivot's scale
  int nneg = 0;               // negative pivots of free variables
  // The element under way: the front position of each element variable
  // (dest), the element variables that leave the front after it (elim, 1
  // .. K), and for each of these its row at elimination (row(m)), that row
  // with the block's positions cleared (mrow(m)), its pivot, the length of
  // its row and whether it is prescribed; blockRank: the rank in the block
  // of a front position of the block, 0 elsewhere.
  int K = 0;
  int dest[MXEVAB + 1], elim[MXEVAB + 1];
  std::vector<int> blockRank;
  std::vector<double> rows, masked;
  double piv[MXEVAB + 1];
  int len[MXEVAB + 1];
  bool presc[MXEVAB + 1];

  Elimination(int F, int ntotv)
      : fr(F),
        store(eqStore()),
        iffix(ntotv + 1, 0),
        posOf(ntotv + 1, 0),
        blockRank(F + 1, 0),
        rows(static_cast<std::size_t>(MXEVAB) * (F + 1), 0.0),
        masked(static_cast<std::size_t>(MXEVAB) * (F + 1), 0.0) {}

  double* row(int m) { return rows.data() + static_cast<std::size_t>(m - 1) * (fr.maxfrw + 1); }
  double* mrow(int m) { return masked.data() + static_cast<std::size_t>(m - 1) * (fr.maxfrw + 1); }

  // Front positions of the variables of element e: the position that holds
  // the variable, or the lowest free; the element's last appearances listed
  // in elim. False when no position is left.
  bool place(int e, const Tab2<int>& LNODS) {
    const int ndofn = PLCTL.NDOFN;
    K = 0;
    for (int i = 1; i <= PLCTL.NNODE; ++i) {
      const int m = LNODS(i, e), node = std::abs(m);
      for (int d = 1; d <= ndofn; ++d) {
        const int k = (i - 1) * ndofn + d, v = (node - 1) * ndofn + d;
        int p = posOf[v];
        if (p == 0) {
          p = fr.take(v);
          if (p == 0) return false;
          posOf[v] = p;
        }
        dest[k] = p;
        if (m < 0) elim[++K] = k;
      }
    }
    return true;
  }

  // Adds the upper triangle of the matrix of element e and its vector.
  void assemble(int e, const Tab3<double>& ESTIF, const Tab2<double>& ELOAD) {
    const int nevab = PLCTL.NEVAB;
    const double* em = ESTIF.data() + static_cast<std::size_t>(e - 1) * nevab * nevab;
    const double* ev = ELOAD.data() + static_cast<std::size_t>(e - 1) * nevab;
    for (int k = 1; k <= nevab; ++k) {
      const int dk = dest[k];
      fr.gload[dk] += ev[k - 1];
      const double* ck = em + static_cast<std::size_t>(k - 1) * nevab;
      for (int l = 1; l <= k; ++l) {
        const int dl = dest[l];
        fr.at(std::min(dk, dl), std::max(dk, dl)) += ck[l - 1];
      }
    }
  }

  // The rows of the block still to be eliminated after m take the update
  // of row r (pivot PIVOT) at once.
  void updateBlock(int m, const double* r, double pivot) {
    const int nf = len[m];
    for (int m2 = m + 1; m2 <= K; ++m2) {
      const int p2 = dest[elim[m2]];
      for (int j = 1; j <= nf; ++j) {
        // Entries of positions eliminated before are zero; those shared
        // with a row of this block handled before are done.
        const int rank = blockRank[j];
        if (rank != 0 && rank < m2) continue;
        const int i = std::min(p2, j), cc = std::max(p2, j);
        if (std::fabs(r[cc]) >= kTinyCoef) fr.col(cc)[i] -= r[i] * (r[cc] / pivot);
      }
    }
  }

  // Eliminates the element's m-th last appearance: its row is taken from
  // the front as the ones before it left it and kept in the equation store.
  // False after the pivot line at a pivot that fails.
  bool eliminate(int m, const Tab1<double>& TREAC) {
    const int p = dest[elim[m]], v = fr.nacva[p], nf = fr.nfront;
    double* r = row(m);
    for (int j = 1; j <= nf; ++j) {
      double& a = fr.at(p, j);
      r[j] = a;
      a = 0.0;
    }
    const double rhs = fr.gload[p];
    fr.gload[p] = 0.0;
    store.coef.insert(store.coef.end(), r + 1, r + nf + 1);
    store.recs.push_back({store.coef.size() - nf, nf, p, v, rhs});
    // A prescribed variable's pivot is not divided by: only one of no
    // stiffness at all stops the solve.
    const double pivot = r[p];
    presc[m] = iffix[v] == KFIXPR;
    if (presc[m] ? pivot == 0.0 || std::isnan(pivot) : pivotFails(pivot, scale[v - 1])) {
      wrPivotFail(v, pivot);
      return false;
    }
    if (!presc[m] && pivot < 0.0) ++nneg;
    piv[m] = pivot;
    len[m] = nf;
    r[p] = 0.0;
    if (presc[m]) {
      const double fixed = TREAC(v);
      for (int j = 1; j <= nf; ++j) fr.gload[j] -= r[j] * fixed;
    } else {
      for (int j = 1; j <= nf; ++j) fr.gload[j] -= (rhs * r[j]) / pivot;
      updateBlock(m, r, pivot);
    }
    posOf[v] = 0;
    fr.release(p);
    return true;
  }

  // The rest of the front takes the updates of the block's free rows after
  // the last of them, column by column; the rows of the block's positions
  // are zero now and stay so.
  void updateFront() {
    int nl = 0;
    int lsel[MXEVAB];
    double frac[MXEVAB];
    const double* active[MXEVAB];
    for (int m = 1; m <= K; ++m) {
      if (presc[m]) continue;
      double* mr = mrow(m);
      const double* r = row(m);
      const int n = std::min(len[m], fr.nfront);
      for (int i = 1; i <= n; ++i) mr[i] = r[i];
      for (int q = 1; q <= K; ++q) {
        const int pq = dest[elim[q]];
        if (pq <= n) mr[pq] = 0.0;
      }
      lsel[nl++] = m;
    }
    for (int q = 1; q <= K; ++q) blockRank[dest[elim[q]]] = 0;
    for (int cc = 1; cc <= fr.nfront && nl > 0; ++cc) {
      if (fr.nacva[cc] == 0) continue;  // a free position holds zeros
      int na = 0;
      for (int s = 0; s < nl; ++s) {
        const int m = lsel[s];
        const double rc = row(m)[cc];
        if (std::fabs(rc) >= kTinyCoef) {
          active[na] = mrow(m) + 1;  // rows 1..cc of the front column
          frac[na++] = rc / piv[m];
        }
      }
      if (na > 0) updateColumn(fr.col(cc) + 1, cc, ColumnPointers{active}, frac, na);
    }
  }
};

// Back-substitution, from the last equation of the store to the first: the
// solution into DSDIS, and into TREAC the reactions of the prescribed
// variables and, for code KFIXSC, the given value times the solution.
void backSubstitute(const EqStore& store, const std::vector<int>& iffix, int F, Tab1<double>& DSDIS,
                    Tab1<double>& TREAC) {
  std::vector<double> vecrv(F + 1, 0.0);
  for (std::size_t q = store.recs.size(); q-- > 0;) {
    const EqRecord& rec = store.recs[q];
    const double* r = store.coef.data() + rec.off - 1;  // r[1..len]
    const int v = rec.var, p = rec.pos;
    if (iffix[v] == KFIXPR) {
      vecrv[p] = TREAC(v);
      double resid = rec.rhs;
      for (int j = 1; j <= rec.len; ++j) resid -= r[j] * vecrv[j];
      TREAC(v) = -resid;
      DSDIS(v) = vecrv[p];
    } else {
      double resid = rec.rhs;
      for (int j = 1; j <= rec.len; ++j)
        if (j != p) resid -= r[j] * vecrv[j];
      const double sol = resid / r[p];
      vecrv[p] = sol;
      DSDIS(v) = sol;
      if (iffix[v] == KFIXSC) TREAC(v) *= sol;
    }
  }
}

// The solve itself; LNODS is marked on return and restored by the caller.
// NNEG counts the negative pivots of the free variables.
int frontalSolve(const Tab2<double>& PRESC, Tab1<double>& DSDIS, const Tab2<double>& ELOAD,
                 const Tab1<int>& NOFIX, Tab1<double>& TREAC, const Tab3<double>& ESTIF,
                 const Tab2<int>& IFPRE, Tab2<int>& LNODS, int& NNEG) {
  const PlateControl& c = PLCTL;
  const int ndofn = c.NDOFN, ntotv = c.NPOIN * ndofn;
  // The restraint code and fixed value of every variable.
  Elimination el(MAXFRW, ntotv);
  for (int v = 1; v <= ntotv; ++v) TREAC(v) = 0.0;
  for (int r = 1; r <= c.NVFIX; ++r)
    for (int d = 1; d <= ndofn; ++d) {
      const int v = (NOFIX(r) - 1) * ndofn + d;
      el.iffix[v] = IFPRE(d, r);
      TREAC(v) = PRESC(d, r);
    }
  pivotScales(ESTIF, LNODS, el.scale);
  NNEG = 0;
  markLastAppearances(LNODS);
  el.store.coef.clear();
  el.store.recs.clear();
  for (int e = 1; e <= c.NELEM; ++e) {
    if (!el.place(e, LNODS)) {
      wrSolverFault("FRONT WIDER THAN ITS POSITIONS");
      return PLST_FRONT;
    }
    el.assemble(e, ESTIF, ELOAD);
    if (el.K == 0) continue;
    for (int m = 1; m <= el.K; ++m) el.blockRank[el.dest[el.elim[m]]] = m;
    for (int m = 1; m <= el.K; ++m)
      if (!el.eliminate(m, TREAC)) {
        NNEG = el.nneg;
        return PLST_PIVOT;
      }
    el.updateFront();
  }
  NNEG = el.nneg;
  backSubstitute(el.store, el.iffix, MAXFRW, DSDIS, TREAC);
  return 0;
}

// Multiply-adds of the frontal elimination of the mesh, about: each variable
// leaves the front as wide as it is at the variable's last element, and its
// row updates the triangle of that front.
double frontalWork(const Tab2<int>& LNODS) {
  const PlateControl& c = PLCTL;
  std::vector<int> firstEl(c.NPOIN + 1, 0), lastEl(c.NPOIN + 1, 0);
  for (int e = 1; e <= c.NELEM; ++e)
    for (int k = 1; k <= c.NNODE; ++k) {
      const int n = LNODS(k, e);
      if (firstEl[n] == 0) firstEl[n] = e;
      lastEl[n] = e;
    }
  std::vector<int> arrive(c.NELEM + 2, 0), leave(c.NELEM + 2, 0);
  for (int n = 1; n <= c.NPOIN; ++n)
    if (firstEl[n] > 0) {
      ++arrive[firstEl[n]];
      ++leave[lastEl[n]];
    }
  double work = 0.0, active = 0.0;
  for (int e = 1; e <= c.NELEM; ++e) {
    active += arrive[e];
    const double width = c.NDOFN * active;
    work += c.NDOFN * leave[e] * width * width / 2.0;
    active -= leave[e];
  }
  return work;
}

}  // namespace

int FRSOLV(const Tab2<double>& PRESC, Tab1<double>& DSDIS, const Tab2<double>& ELOAD,
           const Tab1<int>& NOFIX, Tab1<double>& TREAC, const Tab3<double>& ESTIF,
           const Tab2<int>& IFPRE, Tab2<int>& LNODS, const Tab2<double>& COORD, bool KEEP) {
  const char* fault = unusableData(NOFIX, LNODS, ELOAD, ESTIF);
  if (*fault) {
    wrSolverFault(fault);
    return PLST_FRONT;
  }
  int status = 0, nneg = 0;
  try {
    // A kept factor needs no measure of the work of a fresh one.
    if (KEEP && sparseResolve(PRESC, DSDIS, ELOAD, NOFIX, TREAC, ESTIF, IFPRE, LNODS)) {
      nneg = sparseNegativePivots();
    } else {
      const double work = frontalWork(LNODS);
      if (work >= kSparseFrom &&
          sparseSolve(PRESC, DSDIS, ELOAD, NOFIX, TREAC, ESTIF, IFPRE, LNODS, COORD, work))
        nneg = sparseNegativePivots();
      else
        status = frontalSolve(PRESC, DSDIS, ELOAD, NOFIX, TREAC, ESTIF, IFPRE, LNODS, nneg);
    }
  } catch (const std::bad_alloc&) {
    wrSolverFault("WORK STORAGE NOT AVAILABLE");
    status = PLST_NOMEM;
  }
  for (int e = 1; e <= PLCTL.NELEM; ++e)
    for (int k = 1; k <= PLCTL.NNODE; ++k) LNODS(k, e) = std::abs(LNODS(k, e));
  if (status == 0 && nneg > 0) wrNegativePivots(nneg);
  return status;
}

bool FRKEEPS() { return sparseFactorKept(); }

void FRFREE() {
  releaseStore();
  sparseFree();
}

std::size_t frontalStoreValues() { return eqStore().coef.size(); }

}  // namespace korva
