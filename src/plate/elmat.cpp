#include "plate/elmat.h"

#include <algorithm>

#include "plate/pldata.h"
#include "plate/shape.h"

namespace korva {

const GaussRule& drillingRule(int NNODE) { return GAUSPT(NNODE <= 4 ? 2 : 3); }

namespace {

// Shear modulus of an isotropic material.
double shearModulus(double E, double nu) { return E / (2.0 * (1.0 + nu)); }

// The isotropic plane-stress pattern [1 nu 0; nu 1 0; 0 0 (1-nu)/2] times c,
// into rows and columns 1-3 of D.
void planeStress(Tab2<double>& D, double c, double nu) {
  D(1, 1) = c;
  D(1, 2) = c * nu;
  D(2, 1) = c * nu;
  D(2, 2) = c;
  D(3, 3) = c * ((1.0 - nu) / 2.0);
}

// DB = D B over nrow rows and ncol columns.
void product(Tab2<double>& DB, const Tab2<double>& D, const Tab2<double>& B, int nrow, int ncol) {
  for (int c = 1; c <= ncol; ++c)
    for (int r = 1; r <= nrow; ++r) {
      double s = 0.0;
      for (int k = 1; k <= nrow; ++k) s += D(r, k) * B(k, c);
      DB(r, c) = s;
    }
}

// K(p, q) += sum over rows s of B(s, p) dV DB(s, q), upper triangle only.
void accumulate(Tab2<double>& K, const Tab2<double>& B, const Tab2<double>& DB, double dV, int nrow,
                int nvar) {
  for (int q = 1; q <= nvar; ++q)
    for (int p = 1; p <= q; ++p) {
      double s = 0.0;
      for (int r = 1; r <= nrow; ++r) s += B(r, p) * dV * DB(r, q);
      K(p, q) += s;
    }
}

void symmetrise(Tab2<double>& K, int nvar) {
  for (int q = 2; q <= nvar; ++q)
    for (int p = 1; p < q; ++p) K(q, p) = K(p, q);
}

// The drilling part of the membrane, added to the UX, UY, ROTZ entries of
// W.EMAT: the energy 1/2 gamma t Int (psi - omega)^2 dA of the difference
// between the nodal in-plane rotation psi = sum N(k) ROTZ(k) and the
// rotation of the membrane, omega = (dv/dx - du/dy) / 2, with gamma = G (the
// variational form of Hughes and Brezzi, "On drilling degrees of freedom",
// Comput. Methods Appl. Mech. Engrg. 72 (1989) 105-121, as Ibrahimbegovic,
// Taylor and Wilson, Int. J. Numer. Methods Engrg. 30 (1990) 445-457, use
// it). ROTZ so carries a moment about z into the membrane, and a rigid
// in-plane rotation with ROTZ equal to it stores nothing. The term is
// integrated with the element's full rule (2 x 2 points for four nodes,
// 3 x 3 for eight and nine) whatever rule the deck gives the other parts:
// a reduced rule would leave nodal rotations that vanish at its points
// without stiffness. Returns false at a point of zero or negative area.
bool drilling(double Gt, ElementWork& W) {
  const int nn = PLCTL.NNODE, nd = PLCTL.NDOFN;
  const GaussRule& R = drillingRule(nn);
  // JACOB2 writes the points' coordinates, which belong to the element
  // data of the deck's rule.
  double gpcod[2 * MXPLGP];
  std::copy(W.GPCOD.data(), W.GPCOD.data() + 2 * MXPLGP, gpcod);
  // Variable of node k: UX, UY and ROTZ of its six.
  auto var = [nd](int k, int r) { return nd * (k - 1) + (r == 3 ? nd : r); };
  double b[3 * MXPLNN + 1];
  bool ok = true;
  for (int i = 1; i <= R.NGAUS && ok; ++i)
    for (int j = 1; j <= R.NGAUS && ok; ++j) {
      SHAPEF(R.POSGP(i), R.POSGP(j), nn, W);
      double detj = 0.0;
      ok = JACOB2(detj, (i - 1) * R.NGAUS + j, W);
      if (!ok) break;
      const double dV = Gt * detj * R.WEIGP(i) * R.WEIGP(j);
      // psi - omega = sum over k of b(u_k) u_k + b(v_k) v_k + b(psi_k) psi_k.
      for (int k = 1; k <= nn; ++k) {
        b[3 * (k - 1) + 1] = 0.5 * W.CARTD(2, k);
        b[3 * (k - 1) + 2] = -0.5 * W.CARTD(1, k);
        b[3 * (k - 1) + 3] = W.SHAPE(k);
      }
      for (int ka = 1; ka <= nn; ++ka)
        for (int ra = 1; ra <= 3; ++ra) {
          const double ba = b[3 * (ka - 1) + ra];
          const int p = var(ka, ra);
          for (int kb = 1; kb <= nn; ++kb)
            for (int rb = 1; rb <= 3; ++rb)
              W.EMAT(p, var(kb, rb)) += dV * (ba * b[3 * (kb - 1) + rb]);
        }
    }
  std::copy(gpcod, gpcod + 2 * MXPLGP, W.GPCOD.data());
  return ok;
}

}  // namespace

void DMEMB(int IMAT, const Tab2<double>& MATP, ElementWork& W) {
  W.DMATM.fill(0.0);
  const double E = MATP(1, IMAT), nu = MATP(2, IMAT);
  planeStress(W.DMATM, E / (1.0 - nu * nu), nu);
}

void DPLATE(int IMAT, const Tab2<double>& MATP, ElementWork& W) {
  Tab2<double>& D = W.DMATP;
  D.fill(0.0);
  const double E = MATP(1, IMAT), nu = MATP(2, IMAT), t = MATP(3, IMAT);
  planeStress(D, E * (t * t * t) / (12.0 * (1.0 - nu * nu)), nu);
  const double Ds = E * t / (2.4 * (1.0 + nu));
  D(4, 4) = Ds;
  D(5, 5) = Ds;
}

void BMEMB(ElementWork& W) {
  Tab2<double>& B = W.BMATM;
  B.fill(0.0);
  for (int k = 1; k <= PLCTL.NNODE; ++k) {
    const int u = NDOFM * (k - 1) + 1, v = u + 1;
    B(1, u) = W.CARTD(1, k);
    B(2, v) = W.CARTD(2, k);
    B(3, u) = W.CARTD(2, k);
    B(3, v) = W.CARTD(1, k);
  }
}

void BPLATE(ElementWork& W) {
  Tab2<double>& B = W.BMATP;
  B.fill(0.0);
  for (int k = 1; k <= PLCTL.NNODE; ++k) {
    const int w = NDOFP * (k - 1) + 1, tx = w + 1, ty = w + 2;
    B(1, tx) = -W.CARTD(1, k);
    B(2, ty) = -W.CARTD(2, k);
    B(3, tx) = -W.CARTD(2, k);
    B(3, ty) = -W.CARTD(1, k);
    B(4, w) = W.CARTD(1, k);
    B(4, tx) = -W.SHAPE(k);
    B(5, w) = W.CARTD(2, k);
    B(5, ty) = -W.SHAPE(k);
  }
}

void DBMEMB(ElementWork& W) { product(W.DBMATM, W.DMATM, W.BMATM, NSTRM, NDOFM * PLCTL.NNODE); }

void DBPLAT(ElementWork& W) { product(W.DBMATP, W.DMATP, W.BMATP, NSTRP, NDOFP * PLCTL.NNODE); }

bool ELSTIF(int IMAT, const Tab2<double>& PROPS, const GaussRule& G, ElementWork& W) {
  const int nn = PLCTL.NNODE, ng = G.NGAUS;
  const int nvm = NDOFM * nn, nvp = NDOFP * nn;

  W.EMAT.fill(0.0);
  W.KMATM.fill(0.0);
  W.KMATP.fill(0.0);
  // Positive: the deck reader refuses a plate of no thickness, or one too
  // thin to carry its bending.
  const double t = PROPS(3, IMAT);
  DPLATE(IMAT, PROPS, W);
  DMEMB(IMAT, PROPS, W);

  for (int i = 1; i <= ng; ++i)
    for (int j = 1; j <= ng; ++j) {
      const int g = (i - 1) * ng + j;
      SHAPEF(G.POSGP(i), G.POSGP(j), nn, W);
      double detj = 0.0;
      if (!JACOB2(detj, g, W)) return false;
      const double dV = detj * G.WEIGP(i) * G.WEIGP(j);

      BPLATE(W);
      DBPLAT(W);
      accumulate(W.KMATP, W.BMATP, W.DBMATP, dV, NSTRP, nvp);
      for (int c = 1; c <= nvp; ++c)
        for (int r = 1; r <= NSTRP; ++r) W.DBPGP(r, c, g) = W.DBMATP(r, c);

      BMEMB(W);
      DBMEMB(W);
      accumulate(W.KMATM, W.BMATM, W.DBMATM, t * dV, NSTRM, nvm);
      for (int c = 1; c <= nvm; ++c)
        for (int r = 1; r <= NSTRM; ++r) W.DBMGP(r, c, g) = W.DBMATM(r, c);
    }

  symmetrise(W.KMATM, nvm);
  symmetrise(W.KMATP, nvp);

  Tab2<double>& E = W.EMAT;
  const int nd = PLCTL.NDOFN;
  for (int a = 1; a <= nn; ++a)
    for (int b = 1; b <= nn; ++b) {
      const int ra = nd * (a - 1), cb = nd * (b - 1);
      for (int r = 1; r <= NDOFM; ++r)
        for (int c = 1; c <= NDOFM; ++c)
          E(ra + r, cb + c) = W.KMATM(NDOFM * (a - 1) + r, NDOFM * (b - 1) + c);
      for (int r = 1; r <= NDOFP; ++r)
        for (int c = 1; c <= NDOFP; ++c)
          E(ra + NDOFM + r, cb + NDOFM + c) = W.KMATP(NDOFP * (a - 1) + r, NDOFP * (b - 1) + c);
    }
  return drilling(shearModulus(PROPS(1, IMAT), PROPS(2, IMAT)) * t, W);
}

}  // namespace korva
