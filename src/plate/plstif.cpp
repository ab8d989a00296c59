#include "plate/plstif.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "io/files.h"
#include "io/pileloop.h"
#include "model/algebra.h"
#include "model/analysis.h"
#include "model/run.h"
#include "pile/closure.h"
#include "pile/pileresp.h"
#include "plate/elmat.h"
#include "plate/pllist.h"
#include "plate/shape.h"

namespace korva {

namespace {

constexpr double kTinySpring = 1.0E-30;  // spring values and forces below it add nothing

// How the forming of an element ended (ESTAT).
constexpr int kFormed = 0;
constexpr int kMatrixArea = 1;  // zero or negative area in ELSTIF: no element data
constexpr int kSpringArea = 2;  // zero or negative area in its distributed springs
constexpr int kPileFailed = 3;  // one of its piles' responses ended with a fatal status

// The element being formed: its number, the element work of its thread and
// its current displacement, variable 6 (a - 1) + d of node a.
struct ElementState {
  ElementState(int e_, ElementWork& w_) : e(e_), w(w_) {}
  int e;
  ElementWork& w;
  double u[MXEVAB + 1] = {};
};

// A spring c on variable d of node a: stiffness, and its force at the
// current displacement.
void addSpring(PlateArrays& A, ElementState& s, int a, int d, double c) {
  const int p = PLCTL.NDOFN * (a - 1) + d;
  s.w.EMAT(p, p) += c;
  A.ELOAD(p, s.e) -= c * s.u[p];
}

void nodalSprings(PlateArrays& A, ElementState& s) {
  for (int k = A.NSPFST(s.e); k < A.NSPFST(s.e + 1); ++k) {
    const int r = A.NSPLST(1, k), a = A.NSPLST(2, k);
    for (int d = 1; d <= 6; ++d) addSpring(A, s, a, d, A.VNSTI(d, r));
  }
}

bool distributedSprings(PlateArrays& A, ElementState& s, const GaussRule& G) {
  const int nn = PLCTL.NNODE, ng = G.NGAUS;
  ElementWork& w = s.w;
  for (int r = 1; r <= PLCTL.NDSTI; ++r) {
    if (A.IDSTI(r) != s.e) continue;
    for (int i = 1; i <= ng; ++i)
      for (int j = 1; j <= ng; ++j) {
        SHAPEF(G.POSGP(i), G.POSGP(j), nn, w);
        double detj = 0.0;
        if (!JACOB2(detj, (i - 1) * ng + j, w)) return false;
        const double dV = detj * G.WEIGP(i) * G.WEIGP(j);
        for (int a = 1; a <= nn; ++a)
          for (int d = 1; d <= 6; ++d)
            if (std::fabs(A.VDSTI(d, r)) >= kTinySpring)
              addSpring(A, s, a, d, w.SHAPE(a) * dV * A.VDSTI(d, r));
      }
  }
  return true;
}

void concentratedSprings(PlateArrays& A, ElementState& s) {
  const int nn = PLCTL.NNODE;
  for (int r = 1; r <= PLCTL.NCSTI; ++r) {
    if (A.ICSTI(r) != s.e) continue;
    SHAPEF(A.PCSTI(1, r), A.PCSTI(2, r), nn, s.w);
    for (int a = 1; a <= nn; ++a)
      for (int d = 1; d <= 6; ++d)
        if (std::fabs(A.VCSTI(d, r)) >= kTinySpring)
          addSpring(A, s, a, d, s.w.SHAPE(a) * A.VCSTI(d, r));
  }
}

void edgeSprings(PlateArrays& A, ElementState& s, const GaussRule& G) {
  for (int r = 1; r <= PLCTL.NESTI; ++r) {
    if (A.IESTI(1, r) != s.e) continue;
    const double q[3] = {A.VESTI(1, r), A.VESTI(2, r), A.VESTI(3, r)};
    for (int i = 1; i <= G.NGAUS; ++i) {
      int node[3];
      double w[3];
      const int n = edgePoint(A.IESTI(2, r), i, q, node, w, G, s.w);
      for (int k = 0; k < n; ++k) addSpring(A, s, node[k], A.IESTI(3, r), w[k]);
    }
  }
}

// The plate-to-cap transformation and its transpose as 6 x 6 matrices.
struct Transform {
  Mat6 T{}, TT{};
  Transform() {
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) {
        T[ix6(i, j)] = TPLCAP(i, j);
        TT[ix6(j, i)] = TPLCAP(i, j);
      }
  }
};

// The nodal springs of each element in the order they act: a record acts in
// the first element, in element order, that holds its node, at the first of
// its local nodes that is it; in an element by local node, then by record.
void nodalSpringLists(PlateArrays& A) {
  const PlateControl& c = PLCTL;
  const std::size_t npoin = static_cast<std::size_t>(std::max(c.NPOIN, 0));
  // The records of each node, in record order: those of node n at
  // rec[at[n]] .. rec[at[n + 1] - 1].
  std::vector<int> at(npoin + 2, 0), rec(static_cast<std::size_t>(std::max(c.NNSTI, 0)));
  auto onMesh = [&](int n) { return n >= 1 && n <= c.NPOIN; };
  for (int r = 1; r <= c.NNSTI; ++r)
    if (onMesh(A.INSTI(r))) ++at[A.INSTI(r) + 1];
  for (std::size_t n = 1; n <= npoin + 1; ++n) at[n] += at[n - 1];
  std::vector<int> next(at);
  for (int r = 1; r <= c.NNSTI; ++r)
    if (onMesh(A.INSTI(r))) rec[next[A.INSTI(r)]++] = r;
  std::vector<char> taken(npoin + 1, 0);
  int k = 1;
  for (int e = 1; e <= c.NELEM; ++e) {
    A.NSPFST(e) = k;
    for (int a = 1; a <= c.NNODE; ++a) {
      const int n = A.LNODS(a, e);
      if (!onMesh(n) || taken[n]) continue;
      taken[n] = 1;
      for (int i = at[n]; i < at[n + 1]; ++i) {
        A.NSPLST(1, k) = rec[i];
        A.NSPLST(2, k) = a;
        ++k;
      }
    }
  }
  A.NSPFST(c.NELEM + 1) = k;
}

// The pile springs and nodal springs of each element, and the storage of
// the kept element matrices: once per run, until an assembly completes.
void firstAssembly(PlateArrays& A) {
  const PlateControl& c = PLCTL;
  for (int e = 1; e <= c.NELEM + 1; ++e) A.PELFST(e) = 0;
  for (int p = 1; p <= c.NCTSTI; ++p)
    if (A.ICTSTI(p) >= 1 && A.ICTSTI(p) <= c.NELEM) ++A.PELFST(A.ICTSTI(p));
  int first = 1;
  for (int e = 1; e <= c.NELEM + 1; ++e) {
    const int n = A.PELFST(e);
    A.PELFST(e) = first;
    first += n;
  }
  std::vector<int> next(static_cast<std::size_t>(std::max(c.NELEM, 0)) + 1);
  for (int e = 1; e <= c.NELEM; ++e) next[e] = A.PELFST(e);
  for (int p = 1; p <= c.NCTSTI; ++p)
    if (A.ICTSTI(p) >= 1 && A.ICTSTI(p) <= c.NELEM) A.PELLST(next[A.ICTSTI(p)]++) = p;
  if (c.NNSTI > 0) nodalSpringLists(A);
  try {
    const std::size_t n = static_cast<std::size_t>(std::max(c.NEVAB, 0));
    A.EKEEP.assign(n * n * static_cast<std::size_t>(std::max(c.NELEM, 0)), 0.0);
  } catch (const std::bad_alloc&) {
    std::vector<double>().swap(A.EKEEP);
  }
}

// The responses of every located pile at the current displacement, in
// parallel, each pile into its own slots: the plate displacement u at its
// point, U = T^T u, K and F of the pile at U, and what the plate takes of
// them, T K T^T and T F; and the pile's records of the debug trace. Where
// the iteration keeps the tangents (PLRUN.TANKEPT), F alone: T K T^T and
// its records stay those of the iteration that formed the factor.
void pileResponses(PlateArrays& A, const Transform& tr) {
  const PlateControl& c = PLCTL;
  PileClosure closure = platePileClosure(A.ASDIS, &A.TSDIS);
  if (!PLRUN.TANFINE) closure.tangent = 0.0;
  const bool tangents = !PLRUN.TANKEPT;
  int status = 0;
  PILELOOP(
      c.NCTSTI, status, TPAR,
      [&](int P, int& ST) {
        const int e = A.ICTSTI(P);
        if (e == 0) return;
        double ue[MXEVAB], up[6], N[MXPLNN], dN[2 * MXPLNN];
        for (int a = 1; a <= c.NNODE; ++a) {
          const int g = c.NDOFN * (A.LNODS(a, e) - 1);
          for (int d = 1; d <= 6; ++d) ue[6 * (a - 1) + d - 1] = A.ASDIS(g + d) + A.TSDIS(g + d);
        }
        shapeAt(A.PCTSTI(1, P), A.PCTSTI(2, P), c.NNODE, N, dN);
        pointValues(N, ue, up);
        Vec6 U, F;
        Mat6 K, TK, B;
        capFromPlate(up, U.data());
        // The force to its closure and, on the way, the force at the
        // tangent's closure, from which the tangent's differences are taken;
        // the pile's stiffness and starting moduli looked up once for all.
        PileMid mid;
        mid.TOL = closure.tangent;
        LlpStart start;
        PILERESP(P, F, U, ST, closure.force, tangents ? &mid : nullptr, &start);
        plateFromCap(F.data(), A.PFPLT.at(1, P));
        std::string& t = A.PTRACE[P - 1];
        t.clear();
        appendTraceVec(t, "DDD  ", up);
        t += '\n';
        appendTraceVec(t, "DD2  ", U.data());
        t += '\n';
        if (!tangents) return;
        PILEDIFF(P, K, U, ST, closure.tangent, mid.F, &start);
        MMUL6(TK.data(), tr.T.data(), K.data(), 6);
        MMUL6(B.data(), TK.data(), tr.TT.data(), 6);
        for (int k = 1; k <= 36; ++k) A.PBPLT(k, P) = B[k - 1];
        std::string& s = A.PTANTR[P - 1];
        s.clear();
        for (int i = 1; i <= 6; ++i) {
          appendTraceRow(s, "SS2  ", TK.data(), i);
          s += '\n';
        }
        for (int i = 1; i <= 6; ++i) {
          appendTraceRow(s, "SS   ", B.data(), i);
          s += '\n';
        }
      },
      [&](int P, int ST) { A.PSTAT(P) = ST; });
}

// The pile springs of element s.e, from the responses of pileResponses.
// Returns false at a pile whose response ended with a fatal status.
bool pileSprings(PlateArrays& A, ElementState& s) {
  const int nn = PLCTL.NNODE, nd = PLCTL.NDOFN;
  ElementWork& w = s.w;
  for (int k = A.PELFST(s.e); k < A.PELFST(s.e + 1); ++k) {
    const int p = A.PELLST(k);
    if (A.PSTAT(p) != 0) return false;
    const double* B = A.PBPLT.at(1, p);
    const double* fp = A.PFPLT.at(1, p);
    SHAPEF(A.PCTSTI(1, p), A.PCTSTI(2, p), nn, w);
    // The pile moves with u_p = sum over b of N(b) u_b and pushes node a
    // with N(a) T F: node a's force changes with node b's displacement by
    // N(a) N(b) T K T^T, a full coupling of the element's nodes.
    for (int a = 1; a <= nn; ++a) {
      const int o = nd * (a - 1);
      for (int b = 1; b <= nn; ++b) {
        const double f = w.SHAPE(a) * w.SHAPE(b);
        const int ob = nd * (b - 1);
        for (int j = 1; j <= 6; ++j)
          for (int i = 1; i <= 6; ++i) w.EMAT(o + i, ob + j) += -f * B[ix6(i, j)];
      }
      for (int d = 1; d <= 6; ++d)
        if (std::fabs(fp[d - 1]) >= kTinySpring) A.ELOAD(o + d, s.e) += w.SHAPE(a) * fp[d - 1];
    }
  }
  return true;
}

// The plate's own matrix of element e into W.EMAT: formed by ELSTIF, its
// element data put in the record REC and the matrix kept, unless an earlier
// assembly of the run has kept it already (REC is then null: the element
// data on the file are those of that assembly, the same). False when ELSTIF
// meets zero or negative area.
bool plateMatrix(PlateArrays& A, int e, bool kept, const GaussRule& G, ElementWork& W,
                 double* REC) {
  const int nevab = PLCTL.NEVAB;
  double* keep = A.EKEEP.empty()
                     ? nullptr
                     : A.EKEEP.data() + static_cast<std::size_t>(nevab) * nevab * (e - 1);
  if (kept) {
    for (int q = 1; q <= nevab; ++q)
      for (int p = 1; p <= nevab; ++p) W.EMAT(p, q) = *keep++;
    return true;
  }
  if (!ELSTIF(A.MATNO(e), A.PROPS, G, W)) return false;
  // Slot g holds integration point g of the deck's rule; the slots past its
  // points are cleared, so that the record is the element's alone (a
  // thread's work keeps the points of the last rule it took, the mesh
  // check's full rule of the drilling part on the first thread), and the
  // file the same on any number of threads.
  const int ngp = G.NGAUS * G.NGAUS;
  const auto slots = [ngp](const double* from, int words, double* to) {
    const int used = words / MXPLGP * ngp;
    std::copy(from, from + used, to);
    std::fill(to + used, to + words, 0.0);
  };
  slots(W.DBPGP.data(), NEDDBP, REC);
  slots(W.DBMGP.data(), NEDDBM, REC + NEDDBP);
  slots(W.GPCOD.data(), NEDGPC, REC + NEDDBP + NEDDBM);
  if (keep)
    for (int q = 1; q <= nevab; ++q)
      for (int p = 1; p <= nevab; ++p) *keep++ = W.EMAT(p, q);
  return true;
}

// Element e with everything that acts in it, into its own slots: its
// stored matrix ESTIF(., ., e), its vector ELOAD(., e), its kept matrix and
// its element-data record REC (null when the matrices are kept). Writes no
// file: runs on any thread of the element loop. Returns its ESTAT.
int formElement(PlateArrays& A, int e, bool kept, const GaussRule& G, ElementWork& W, double* REC) {
  const PlateControl& c = PLCTL;
  const int nn = c.NNODE, nd = c.NDOFN, nevab = c.NEVAB;
  ElementState s(e, W);
  gatherElcod(A.COORD, A.LNODS, e, W);
  if (!plateMatrix(A, e, kept, G, W, REC)) return kMatrixArea;
  for (int a = 1; a <= nn; ++a) {
    const int g = nd * (A.LNODS(a, e) - 1);
    for (int d = 1; d <= nd; ++d) s.u[nd * (a - 1) + d] = A.ASDIS(g + d) + A.TSDIS(g + d);
  }
  for (int p = 1; p <= nevab; ++p) {
    double f = 0.0;
    for (int q = 1; q <= nevab; ++q) f += W.EMAT(p, q) * s.u[q];
    A.ELOAD(p, e) -= f;
  }
  if (c.NNSTI > 0) nodalSprings(A, s);
  if (c.NDSTI > 0 && !distributedSprings(A, s, G)) return kSpringArea;
  if (c.NCSTI > 0) concentratedSprings(A, s);
  if (c.NESTI > 0) edgeSprings(A, s, G);
  if (c.KCTSTI > 0 && c.NCTSTI > 0 && !pileSprings(A, s)) return kPileFailed;
  for (int q = 1; q <= nevab; ++q)
    for (int p = 1; p <= nevab; ++p) A.ESTIF(p, q, e) = W.EMAT(q, p);
  return kFormed;
}

// What the assembly writes of a formed element e, in element order: the
// failure record of an element of zero or negative area, its element-data
// record REC (when given), and its piles' records of the debug trace, up to
// a pile whose response ended with a fatal status, which is named. Returns
// 0, PLST_AREA or PLST_PILE.
int writeElement(PlateArrays& A, int e, const double* REC) {
  if (A.ESTAT(e) == kMatrixArea) {
    wrJacobFail(e);
    return PLST_AREA;
  }
  if (REC) writeRecord(IUPSC3, REC, NEDWRD * sizeof(double));
  if (A.ESTAT(e) == kSpringArea) {
    wrJacobFail(e);
    return PLST_AREA;
  }
  if (PLCTL.KCTSTI <= 0 || PLCTL.NCTSTI <= 0) return 0;
  for (int k = A.PELFST(e); k < A.PELFST(e + 1); ++k) {
    const int p = A.PELLST(k);
    const double t0 = omp_get_wtime();
    wrTraceRecords(A.PTRACE[p - 1]);
    wrTraceRecords(A.PTANTR[p - 1]);
    PLRUN.TTRACE += omp_get_wtime() - t0;
    if (A.PSTAT(p) != 0) {
      wrPileFatal(p, A.PSTAT(p));
      return PLST_PILE;
    }
  }
  return 0;
}

// The element work of every thread that an element loop of N elements runs
// on; false when it cannot be had.
bool elementWork(PlateArrays& A, int N) {
  const std::size_t nt = static_cast<std::size_t>(WORKTHREADS(std::max(N, 1)));
  try {
    while (A.EWORK.size() < nt) A.EWORK.push_back(std::make_unique<ElementWork>());
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The elements side by side, then what they write in element order. An
// assembly that writes element data takes them in blocks of PLEBLK, whose
// records wait in EDREC; one that does not takes them all at once.
int assemble(PlateArrays& A, bool kept) {
  const int nelem = PLCTL.NELEM;
  const int block = kept ? nelem : PLEBLK;
  const GaussRule& G = GAUSPT(PLCTL.NGAUS);
  if (!elementWork(A, std::min(block, nelem))) return PLST_NOMEM;
  auto record = [&](int I) {
    return kept ? nullptr : A.EDREC.data() + static_cast<std::size_t>(NEDWRD) * (I - 1);
  };
  for (int first = 1; first <= nelem; first += block) {
    const int n = std::min(block, nelem - first + 1);
    WORKLOOP(n, [&](int I, int T) {
      const int e = first + I - 1;
      A.ESTAT(e) = formElement(A, e, kept, G, *A.EWORK[static_cast<std::size_t>(T)], record(I));
    });
    for (int I = 1; I <= n; ++I) {
      const int status = writeElement(A, first + I - 1, record(I));
      if (status != 0) return status;
    }
  }
  return 0;
}

}  // namespace

PileClosure platePileClosure(const Tab1<double>& ASDIS, const Tab1<double>* TSDIS) {
  const double s = largestTranslation(ASDIS, TSDIS);
  PileClosure c;
  c.force = pileClosure(PLRUN.TOLUSE, s, kPlateForceClosure);
  c.tangent = pileClosure(PLRUN.TOLUSE, s, kPlateTangentClosure);
  return c;
}

int PLSTIF(PlateArrays& A) {
  const double t0 = omp_get_wtime();
  if (A.NASSEM == 0) firstAssembly(A);
  // The element data on the file and the kept matrices are those of the
  // first assembly, once it has kept them all.
  const bool kept = A.NASSEM > 0 && !A.EKEEP.empty();
  if (!kept) rewindChannel(IUPSC3);
  const Transform tr;
  if (PLCTL.KCTSTI > 0 && PLCTL.NCTSTI > 0) pileResponses(A, tr);
  const double t1 = omp_get_wtime(), trace = PLRUN.TTRACE;
  PLRUN.TPILES += t1 - t0;
  const int status = assemble(A, kept);
  if (status == 0) ++A.NASSEM;
  PLRUN.TASSEM += omp_get_wtime() - t1 - (PLRUN.TTRACE - trace);
  return status;
}

}  // namespace korva
