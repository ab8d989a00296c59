#include "plate/elmat.h"

#include <cmath>

#include "plate/pldata.h"
#include "plate/shape.h"

namespace korva {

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

  SHAPEF(0.0, 0.0, nn, W);
  double xc = 0.0, yc = 0.0;
  for (int k = 1; k <= nn; ++k) {
    xc += W.SHAPE(k) * W.ELCOD(1, k);
    yc += W.SHAPE(k) * W.ELCOD(2, k);
  }

  W.EMAT.fill(0.0);
  W.KMATM.fill(0.0);
  W.KMATP.fill(0.0);
  const double t = PROPS(3, IMAT);
  DPLATE(IMAT, PROPS, W);
  DMEMB(IMAT, PROPS, W);

  double A = 0.0;  // second moment of the integration weights about the centre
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

      const double dVm = t * dV;
      BMEMB(W);
      DBMEMB(W);
      accumulate(W.KMATM, W.BMATM, W.DBMATM, dVm, NSTRM, nvm);
      for (int c = 1; c <= nvm; ++c)
        for (int r = 1; r <= NSTRM; ++r) W.DBMGP(r, c, g) = W.DBMATM(r, c);

      const double dx = W.GPCOD(1, g) - xc, dy = W.GPCOD(2, g) - yc;
      A += dV * (dx * dx + dy * dy);
    }

  const double C = A * shearModulus(PROPS(1, IMAT), PROPS(2, IMAT)) / t;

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
  // The fictitious in-plane rotation stiffness ties each ROTZ to the ground
  // only; the shape function at the last integration point is negative at
  // some corners, and a negative spring would make the plate unstable.
  for (int a = 1; a <= nn; ++a) E(nd * a, nd * a) = std::fabs(C * W.SHAPE(a));
  return true;
}

}  // namespace korva
