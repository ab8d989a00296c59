#include "plate/elmat.h"

#include <cmath>

#include "plate/pldata.h"
#include "plate/shape.h"

namespace korva {

Tab2<double> DMATM({NSTRM, NSTRM});
Tab2<double> DMATP({NSTRP, NSTRP});
Tab2<double> BMATM({NSTRM, NDOFM* MXPLNN});
Tab2<double> BMATP({NSTRP, NDOFP* MXPLNN});
Tab2<double> DBMATM({NSTRM, NDOFM* MXPLNN});
Tab2<double> DBMATP({NSTRP, NDOFP* MXPLNN});
Tab2<double> KMATM({NDOFM * MXPLNN, NDOFM* MXPLNN});
Tab2<double> KMATP({NDOFP * MXPLNN, NDOFP* MXPLNN});
Tab2<double> EMAT({MXEVAB, MXEVAB});
Tab3<double> DBPGP({NSTRP, NDOFP* MXPLNN, MXPLGP});
Tab3<double> DBMGP({NSTRM, NDOFM* MXPLNN, MXPLGP});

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

void DMEMB(int IMAT, const Tab2<double>& MATP) {
  DMATM.fill(0.0);
  const double E = MATP(1, IMAT), nu = MATP(2, IMAT);
  planeStress(DMATM, E / (1.0 - nu * nu), nu);
}

void DPLATE(int IMAT, const Tab2<double>& MATP) {
  DMATP.fill(0.0);
  const double E = MATP(1, IMAT), nu = MATP(2, IMAT), t = MATP(3, IMAT);
  planeStress(DMATP, E * (t * t * t) / (12.0 * (1.0 - nu * nu)), nu);
  const double Ds = E * t / (2.4 * (1.0 + nu));
  DMATP(4, 4) = Ds;
  DMATP(5, 5) = Ds;
}

void BMEMB() {
  BMATM.fill(0.0);
  for (int k = 1; k <= PLCTL.NNODE; ++k) {
    const int u = NDOFM * (k - 1) + 1, v = u + 1;
    BMATM(1, u) = CARTD(1, k);
    BMATM(2, v) = CARTD(2, k);
    BMATM(3, u) = CARTD(2, k);
    BMATM(3, v) = CARTD(1, k);
  }
}

void BPLATE() {
  BMATP.fill(0.0);
  for (int k = 1; k <= PLCTL.NNODE; ++k) {
    const int w = NDOFP * (k - 1) + 1, tx = w + 1, ty = w + 2;
    BMATP(1, tx) = -CARTD(1, k);
    BMATP(2, ty) = -CARTD(2, k);
    BMATP(3, tx) = -CARTD(2, k);
    BMATP(3, ty) = -CARTD(1, k);
    BMATP(4, w) = CARTD(1, k);
    BMATP(4, tx) = -SHAPE(k);
    BMATP(5, w) = CARTD(2, k);
    BMATP(5, ty) = -SHAPE(k);
  }
}

void DBMEMB() { product(DBMATM, DMATM, BMATM, NSTRM, NDOFM * PLCTL.NNODE); }

void DBPLAT() { product(DBMATP, DMATP, BMATP, NSTRP, NDOFP * PLCTL.NNODE); }

bool ELSTIF(int IELEM, int IMAT, const Tab2<double>& PROPS) {
  const int nn = PLCTL.NNODE, ng = PLCTL.NGAUS;
  const int nvm = NDOFM * nn, nvp = NDOFP * nn;

  SHAPEF(0.0, 0.0, nn);
  double xc = 0.0, yc = 0.0;
  for (int k = 1; k <= nn; ++k) {
    xc += SHAPE(k) * ELCOD(1, k);
    yc += SHAPE(k) * ELCOD(2, k);
  }

  EMAT.fill(0.0);
  KMATM.fill(0.0);
  KMATP.fill(0.0);
  const double t = PROPS(3, IMAT);
  DPLATE(IMAT, PROPS);
  DMEMB(IMAT, PROPS);

  double A = 0.0;  // second moment of the integration weights about the centre
  for (int i = 1; i <= ng; ++i)
    for (int j = 1; j <= ng; ++j) {
      const int g = (i - 1) * ng + j;
      SHAPEF(POSGP(i), POSGP(j), nn);
      double detj = 0.0;
      if (!JACOB2(IELEM, detj, g)) return false;
      const double dV = detj * WEIGP(i) * WEIGP(j);

      BPLATE();
      DBPLAT();
      accumulate(KMATP, BMATP, DBMATP, dV, NSTRP, nvp);
      for (int c = 1; c <= nvp; ++c)
        for (int r = 1; r <= NSTRP; ++r) DBPGP(r, c, g) = DBMATP(r, c);

      // A membrane of no thickness is taken as one of unit thickness.
      const double dVm = t == 0.0 ? dV : t * dV;
      BMEMB();
      DBMEMB();
      accumulate(KMATM, BMATM, DBMATM, dVm, NSTRM, nvm);
      for (int c = 1; c <= nvm; ++c)
        for (int r = 1; r <= NSTRM; ++r) DBMGP(r, c, g) = DBMATM(r, c);

      const double dx = GPCOD(1, g) - xc, dy = GPCOD(2, g) - yc;
      A += dV * (dx * dx + dy * dy);
    }

  // The drilling constant divides by the thickness that the membrane uses.
  const double tdrill = t == 0.0 ? 1.0 : t;
  const double C = A * shearModulus(PROPS(1, IMAT), PROPS(2, IMAT)) / tdrill;

  symmetrise(KMATM, nvm);
  symmetrise(KMATP, nvp);

  const int nd = PLCTL.NDOFN;
  for (int a = 1; a <= nn; ++a)
    for (int b = 1; b <= nn; ++b) {
      const int ra = nd * (a - 1), cb = nd * (b - 1);
      for (int r = 1; r <= NDOFM; ++r)
        for (int c = 1; c <= NDOFM; ++c)
          EMAT(ra + r, cb + c) = KMATM(NDOFM * (a - 1) + r, NDOFM * (b - 1) + c);
      for (int r = 1; r <= NDOFP; ++r)
        for (int c = 1; c <= NDOFP; ++c)
          EMAT(ra + NDOFM + r, cb + NDOFM + c) = KMATP(NDOFP * (a - 1) + r, NDOFP * (b - 1) + c);
    }
  // The fictitious in-plane rotation stiffness ties each ROTZ to the ground
  // only; the shape function at the last integration point is negative at
  // some corners, and a negative spring would make the plate unstable.
  for (int a = 1; a <= nn; ++a) EMAT(nd * a, nd * a) = std::fabs(C * SHAPE(a));
  return true;
}

}  // namespace korva
