/*
 * Adds the applied loads of the current step into the element load vectors A.ELOAD, one column per
 * element with NDOFN rows per element node. PLLOAD runs nodal, distributed, concentrated and edge
 * loads in that fixed order, using the first element work A.EWORK[0] as scratch for the shape
 * functions. It stops with PLST_AREA at the first distributed-load element whose Jacobian fails,
 * and the loads already added stay in place.
 */
#include "plate/plload.h"

#include <cmath>

#include "plate/pllist.h"
#include "plate/shape.h"

namespace korva {

namespace {

constexpr double kTinyLoad = 1.0E-30;  // a scaled load component below it adds nothing

void add(PlateArrays& A, int e, int a, int d, double v) {
  // The row is NDOFN(a-1)+d: with NDOFN 6, dof 2 of element node 3 goes to row 14.
  A.ELOAD(PLCTL.NDOFN * (a - 1) + d, e) += v;
}

// A node's load goes once into the first element, in element order, that
// holds the node.
void nodalLoads(PlateArrays& A, double f) {
  const PlateControl& c = PLCTL;
  for (int r = 1; r <= c.NNLOD; ++r)
    for (int e = 1; e <= c.NELEM; ++e) {
      int at = 0;
      // Stops at the first element node that matches; at stays 0 if the element does not hold the
      // load's node.
      for (int a = 1; a <= c.NNODE && at == 0; ++a)
        if (A.LNODS(a, e) == A.INLOD(r)) at = a;
      if (at == 0) continue;
      for (int d = 1; d <= 6; ++d) {
        const double v = f * A.VNLOD(d, r);
        if (std::fabs(v) >= kTinyLoad) add(A, e, at, d, v);
      }
      // Leaving the element loop here means the load goes into one element only.
      break;
    }
}

// Consistent nodal loads of a load uniform over the element. False, after
// the failure record, at an element of zero or negative area.
bool distributedLoads(PlateArrays& A, double f, const GaussRule& G, ElementWork& W) {
  const PlateControl& c = PLCTL;
  const int nn = c.NNODE, ng = G.NGAUS;
  for (int r = 1; r <= c.NDLOD; ++r) {
    const int e = A.IDLOD(r);
    gatherElcod(A.COORD, A.LNODS, e, W);
    for (int i = 1; i <= ng; ++i)
      for (int j = 1; j <= ng; ++j) {
        SHAPEF(G.POSGP(i), G.POSGP(j), nn, W);
        double detj = 0.0;
        // The point number is (i-1)ng+j, so with ng = 2 the point i = 2, j = 1 is number 3.
        if (!JACOB2(detj, (i - 1) * ng + j, W)) {
          wrJacobFail(e);
          return false;
        }
        // Gauss weight times weight times Jacobian determinant gives the area share of this point.
        const double dA = G.WEIGP(i) * G.WEIGP(j) * detj;
        for (int a = 1; a <= nn; ++a)
          for (int d = 1; d <= 6; ++d) {
            const double v = f * A.VDLOD(d, r);
            if (std::fabs(v) >= kTinyLoad) add(A, e, a, d, W.SHAPE(a) * dA * v);
          }
      }
  }
  return true;
}

void concentratedLoads(PlateArrays& A, double f, ElementWork& W) {
  const PlateControl& c = PLCTL;
  for (int r = 1; r <= c.NCLOD; ++r) {
    const int e = A.ICLOD(r);
    // The load position in PCLOD goes to SHAPEF in the same way as the Gauss positions above.
    SHAPEF(A.PCLOD(1, r), A.PCLOD(2, r), c.NNODE, W);
    for (int a = 1; a <= c.NNODE; ++a)
      for (int d = 1; d <= 6; ++d) {
        const double v = f * A.VCLOD(d, r);
        if (std::fabs(v) >= kTinyLoad) add(A, e, a, d, W.SHAPE(a) * v);
      }
  }
}

void edgeLoads(PlateArrays& A, const GaussRule& G, ElementWork& W) {
  const PlateControl& c = PLCTL;
  for (int r = 1; r <= c.NELOD; ++r) {
    const int e = A.IELOD(1, r);
    const double q[3] = {A.VELOD(1, r), A.VELOD(2, r), A.VELOD(3, r)};
    gatherElcod(A.COORD, A.LNODS, e, W);
    for (int i = 1; i <= G.NGAUS; ++i) {
      int node[3];
      double w[3];
      // edgePoint returns how many element nodes get a share at this Gauss point; each share goes
      // into the single dof IELOD(3, r).
      const int n = edgePoint(A.IELOD(2, r), i, q, node, w, G, W);
      for (int k = 0; k < n; ++k) add(A, e, node[k], A.IELOD(3, r), w[k]);
    }
  }
}

}  // namespace

int PLLOAD(PlateArrays& A) {
  const PlateControl& c = PLCTL;
  // For example, TINI 0, TEND 10 and TCUR 2.5 give f = 0.25.
  const double f = c.TEND == c.TINI ? 1.0 : (PLRUN.TCUR - c.TINI) / (c.TEND - c.TINI);
  const GaussRule& G = GAUSPT(c.NGAUS);
  ElementWork& W = *A.EWORK[0];
  nodalLoads(A, f);
  if (!distributedLoads(A, f, G, W)) return PLST_AREA;
  concentratedLoads(A, f, W);
  edgeLoads(A, G, W);
  return 0;
}

}  // namespace korva
