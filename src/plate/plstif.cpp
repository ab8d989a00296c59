#include "plate/plstif.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "io/files.h"
#include "io/pileloop.h"
#include "model/algebra.h"
#include "model/analysis.h"
#include "model/run.h"
#include "pile/pileresp.h"
#include "plate/elmat.h"
#include "plate/pllist.h"
#include "plate/shape.h"

namespace korva {

namespace {

constexpr double kTinySpring = 1.0E-30;  // spring values and forces below it add nothing

// The element's current displacement, variable 6 (a - 1) + d of node a.
struct ElementState {
  int e = 0;
  double u[MXEVAB + 1] = {};
};

// A spring c on variable d of node a: stiffness, and its force at the
// current displacement.
void addSpring(PlateArrays& A, const ElementState& s, int a, int d, double c) {
  const int p = PLCTL.NDOFN * (a - 1) + d;
  EMAT(p, p) += c;
  A.ELOAD(p, s.e) -= c * s.u[p];
}

// Nodal springs act once per assembly, in the first element that holds
// their node: an applied record is marked by a negative node number.
void nodalSprings(PlateArrays& A, ElementState& s) {
  for (int a = 1; a <= PLCTL.NNODE; ++a)
    for (int r = 1; r <= PLCTL.NNSTI; ++r) {
      if (A.INSTI(r) < 0 || A.INSTI(r) != A.LNODS(a, s.e)) continue;
      for (int d = 1; d <= 6; ++d) addSpring(A, s, a, d, A.VNSTI(d, r));
      A.INSTI(r) = -A.INSTI(r);
    }
}

bool distributedSprings(PlateArrays& A, ElementState& s) {
  const int nn = PLCTL.NNODE, ng = PLCTL.NGAUS;
  for (int r = 1; r <= PLCTL.NDSTI; ++r) {
    if (A.IDSTI(r) != s.e) continue;
    for (int i = 1; i <= ng; ++i)
      for (int j = 1; j <= ng; ++j) {
        SHAPEF(POSGP(i), POSGP(j), nn);
        double detj = 0.0;
        if (!JACOB2(s.e, detj, (i - 1) * ng + j)) return false;
        const double dV = detj * WEIGP(i) * WEIGP(j);
        for (int a = 1; a <= nn; ++a)
          for (int d = 1; d <= 6; ++d)
            if (std::fabs(A.VDSTI(d, r)) >= kTinySpring)
              addSpring(A, s, a, d, SHAPE(a) * dV * A.VDSTI(d, r));
      }
  }
  return true;
}

void concentratedSprings(PlateArrays& A, ElementState& s) {
  const int nn = PLCTL.NNODE;
  for (int r = 1; r <= PLCTL.NCSTI; ++r) {
    if (A.ICSTI(r) != s.e) continue;
    SHAPEF(A.PCSTI(1, r), A.PCSTI(2, r), nn);
    for (int a = 1; a <= nn; ++a)
      for (int d = 1; d <= 6; ++d)
        if (std::fabs(A.VCSTI(d, r)) >= kTinySpring)
          addSpring(A, s, a, d, SHAPE(a) * A.VCSTI(d, r));
  }
}

void edgeSprings(PlateArrays& A, ElementState& s) {
  for (int r = 1; r <= PLCTL.NESTI; ++r) {
    if (A.IESTI(1, r) != s.e) continue;
    const double q[3] = {A.VESTI(1, r), A.VESTI(2, r), A.VESTI(3, r)};
    for (int i = 1; i <= PLCTL.NGAUS; ++i) {
      int node[3];
      double w[3];
      const int n = edgePoint(A.IESTI(2, r), i, q, node, w);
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

// The responses of every located pile at the current displacement: the
// plate displacement at each pile's point first (the shape functions use
// shared work areas), then the piles in parallel, each into its own slots.
void pileResponses(PlateArrays& A) {
  const PlateControl& c = PLCTL;
  for (int p = 1; p <= c.NCTSTI; ++p) {
    const int e = A.ICTSTI(p);
    if (e == 0) continue;
    double ue[MXEVAB], up[6], U[6];
    for (int a = 1; a <= c.NNODE; ++a) {
      const int g = c.NDOFN * (A.LNODS(a, e) - 1);
      for (int d = 1; d <= 6; ++d) ue[6 * (a - 1) + d - 1] = A.ASDIS(g + d) + A.TSDIS(g + d);
    }
    SHAPEF(A.PCTSTI(1, p), A.PCTSTI(2, p), c.NNODE);
    pointValues(ue, up);
    capFromPlate(up, U);
    for (int d = 1; d <= 6; ++d) {
      A.PUPLT(d, p) = up[d - 1];
      A.PUHEAD(d, p) = U[d - 1];
    }
  }
  int status = 0;
  PILELOOP(
      c.NCTSTI, status, TPAR,
      [&](int P, int& ST) {
        if (A.ICTSTI(P) == 0) return;
        Vec6 U, F;
        Mat6 K;
        for (int d = 1; d <= 6; ++d) U[d - 1] = A.PUHEAD(d, P);
        PILESTIF(P, K, U, ST);
        PILERESP(P, F, U, ST);
        for (int k = 1; k <= 36; ++k) A.PKHEAD(k, P) = K[k - 1];
        for (int d = 1; d <= 6; ++d) A.PFHEAD(d, P) = F[d - 1];
      },
      [&](int P, int ST) { A.PSTAT(P) = ST; });
}

// The pile springs of element s.e, from the responses of pileResponses.
// Returns false when a pile response ended with a fatal status.
bool pileSprings(PlateArrays& A, ElementState& s, const Transform& tr) {
  const int nn = PLCTL.NNODE, nd = PLCTL.NDOFN;
  for (int p = 1; p <= PLCTL.NCTSTI; ++p) {
    if (A.ICTSTI(p) != s.e) continue;
    wrTraceVec("DDD  ", A.PUPLT.at(1, p));
    wrTraceVec("DD2  ", A.PUHEAD.at(1, p));
    Mat6 TK, B;
    MMUL6(TK.data(), tr.T.data(), A.PKHEAD.at(1, p), 6);
    MMUL6(B.data(), TK.data(), tr.TT.data(), 6);
    wrTraceMatrix("SS2  ", TK.data());
    wrTraceMatrix("SS   ", B.data());
    if (A.PSTAT(p) != 0) {
      wrPileFatal(p, A.PSTAT(p));
      return false;
    }
    double fp[6];
    plateFromCap(A.PFHEAD.at(1, p), fp);
    SHAPEF(A.PCTSTI(1, p), A.PCTSTI(2, p), nn);
    // The pile moves with u_p = sum over b of N(b) u_b and pushes node a
    // with N(a) T F: node a's force changes with node b's displacement by
    // N(a) N(b) T K T^T, a full coupling of the element's nodes.
    for (int a = 1; a <= nn; ++a) {
      const int o = nd * (a - 1);
      for (int b = 1; b <= nn; ++b) {
        const double w = SHAPE(a) * SHAPE(b);
        const int ob = nd * (b - 1);
        for (int j = 1; j <= 6; ++j)
          for (int i = 1; i <= 6; ++i) EMAT(o + i, ob + j) += -w * B[ix6(i, j)];
      }
      for (int d = 1; d <= 6; ++d)
        if (std::fabs(fp[d - 1]) >= kTinySpring) A.ELOAD(o + d, s.e) += SHAPE(a) * fp[d - 1];
    }
  }
  return true;
}

void writeElementData() {
  static double rec[NEDWRD];  // one record at a time, filled whole before each write
  std::copy(DBPGP.data(), DBPGP.data() + NEDDBP, rec);
  std::copy(DBMGP.data(), DBMGP.data() + NEDDBM, rec + NEDDBP);
  std::copy(GPCOD.data(), GPCOD.data() + NEDGPC, rec + NEDDBP + NEDDBM);
  writeRecord(IUPSC3, rec, sizeof rec);
}

int assemble(PlateArrays& A) {
  const PlateControl& c = PLCTL;
  const int nn = c.NNODE, nd = c.NDOFN, nevab = c.NEVAB;
  const bool piles = c.KCTSTI > 0 && c.NCTSTI > 0;
  const Transform tr;
  ElementState s;
  for (int e = 1; e <= c.NELEM; ++e) {
    s.e = e;
    gatherElcod(A.COORD, A.LNODS, e);
    if (!ELSTIF(e, A.MATNO(e), A.PROPS)) return PLST_AREA;
    for (int a = 1; a <= nn; ++a) {
      const int g = nd * (A.LNODS(a, e) - 1);
      for (int d = 1; d <= nd; ++d) s.u[nd * (a - 1) + d] = A.ASDIS(g + d) + A.TSDIS(g + d);
    }
    for (int p = 1; p <= nevab; ++p) {
      double f = 0.0;
      for (int q = 1; q <= nevab; ++q) f += EMAT(p, q) * s.u[q];
      A.ELOAD(p, e) -= f;
    }
    if (c.NNSTI > 0) nodalSprings(A, s);
    if (c.NDSTI > 0 && !distributedSprings(A, s)) return PLST_AREA;
    if (c.NCSTI > 0) concentratedSprings(A, s);
    if (c.NESTI > 0) edgeSprings(A, s);
    if (piles && !pileSprings(A, s, tr)) return PLST_PILE;
    for (int q = 1; q <= nevab; ++q)
      for (int p = 1; p <= nevab; ++p) A.ESTIF(p, q, e) = EMAT(q, p);
    writeElementData();
  }
  return 0;
}

}  // namespace

int PLSTIF(PlateArrays& A) {
  rewindChannel(IUPSC3);
  if (PLCTL.KCTSTI > 0 && PLCTL.NCTSTI > 0) pileResponses(A);
  const int status = assemble(A);
  for (int r = 1; r <= PLCTL.NNSTI; ++r) A.INSTI(r) = std::abs(A.INSTI(r));
  return status;
}

}  // namespace korva
