/*
 * Shape functions of the four-, eight- and nine-node quadrilaterals, and the Gauss rules that
 * integrate over them. SHAPEF fills an element work's SHAPE and DERIV at a natural point. JACOB2
 * then needs the nodal coordinates that gatherElcod put in ELCOD to give the point's position, the
 * Jacobian determinant and the Cartesian derivatives. edgePoint integrates a varying value along
 * one side, and pointValues interpolates six nodal values with given functions.
 */
#include "plate/shape.h"

#include <cmath>

#include "plate/pldata.h"

namespace korva {

namespace {

// The Gauss-Legendre rules by their order; the rule of order 0 has no
// points. The abscissae of the upper half are the negatives of those of the
// lower half, bit for bit.
const GaussRule kGaussRules[MXPLGS + 1] = {
    {0, {}, {}},
    {1, {0.0}, {2.0}},
    {2, {-1.0 / std::sqrt(3.0), 1.0 / std::sqrt(3.0)}, {1.0, 1.0}},
    {3, {-std::sqrt(0.6), 0.0, std::sqrt(0.6)}, {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0}},
};

// Natural coordinates of the local nodes.
constexpr double kXi[MXPLNN] = {-1.0, 1.0, 1.0, -1.0, 0.0, 1.0, 0.0, -1.0, 0.0};
// Corners 1 to 4 run counterclockwise from (-1, -1), midsides 5 to 8 begin on eta = -1, and the
// centre is node 9.
constexpr double kEta[MXPLNN] = {-1.0, -1.0, 1.0, 1.0, -1.0, 0.0, 1.0, 0.0, 0.0};

// One-dimensional quadratic Lagrange function of the node at sk (-1, 0 or
// 1) and its derivative, the factors of the nine-node functions.
double lagrange(double s, double sk) {
  // Each function is 1 at its own node and 0 at the other two: for sk -1, s -1 gives (-1)(-2)/2 =
  // 1.
  if (sk < 0.0) return s * (s - 1.0) / 2.0;
  if (sk > 0.0) return s * (s + 1.0) / 2.0;
  return 1.0 - s * s;
}
double lagrangeD(double s, double sk) {
  if (sk < 0.0) return s - 0.5;
  if (sk > 0.0) return s + 0.5;
  return -2.0 * s;
}

}  // namespace

void pointValues(const double* N, const double* UE, double U[6]) {
  for (int d = 0; d < 6; ++d) {
    U[d] = 0.0;
    for (int a = 1; a <= PLCTL.NNODE; ++a) U[d] += N[a - 1] * UE[6 * (a - 1) + d];
  }
}

void gatherElcod(const Tab2<double>& COORD, const Tab2<int>& LNODS, int IELEM, ElementWork& W) {
  for (int k = 1; k <= PLCTL.NNODE; ++k) {
    W.ELCOD(1, k) = COORD(1, LNODS(k, IELEM));
    W.ELCOD(2, k) = COORD(2, LNODS(k, IELEM));
  }
}

const GaussRule& GAUSPT(int NGAUS) {
  // Orders outside 1 to MXPLGS get the rule with no points, so loops over it do nothing.
  return kGaussRules[NGAUS >= 1 && NGAUS <= MXPLGS ? NGAUS : 0];
}

void shapeAt(double S, double T, int NN, double* N, double* D) {
  if (NN == 4) {
    for (int k = 1; k <= 4; ++k) {
      const double xk = kXi[k - 1], ek = kEta[k - 1];
      // D holds two values per node, d/dS then d/dT; at node 1 (S = T = -1), a = b = 2 gives N =
      // 1.
      const double a = 1.0 + S * xk, b = 1.0 + T * ek;
      N[k - 1] = a * b / 4.0;
      D[2 * (k - 1)] = xk * b / 4.0;
      D[2 * (k - 1) + 1] = ek * a / 4.0;
    }
  } else if (NN == 8) {
    for (int k = 1; k <= 8; ++k) {
      const double xk = kXi[k - 1], ek = kEta[k - 1];
      if (k <= 4) {
        // Serendipity corner: at node 1, a = b = 2 and c = 1 give 1; at midside node 5 (0, -1), c
        // = 0 gives 0.
        const double a = 1.0 + S * xk, b = 1.0 + T * ek, c = S * xk + T * ek - 1.0;
        N[k - 1] = a * b * c / 4.0;
        D[2 * (k - 1)] = xk * b * (2.0 * S * xk + T * ek) / 4.0;
        D[2 * (k - 1) + 1] = ek * a * (S * xk + 2.0 * T * ek) / 4.0;
      } else if (xk == 0.0) {
        const double b = 1.0 + T * ek;
        N[k - 1] = (1.0 - S * S) * b / 2.0;
        D[2 * (k - 1)] = -S * b;
        D[2 * (k - 1) + 1] = ek * (1.0 - S * S) / 2.0;
      } else {
        const double a = 1.0 + S * xk;
        N[k - 1] = a * (1.0 - T * T) / 2.0;
        D[2 * (k - 1)] = xk * (1.0 - T * T) / 2.0;
        D[2 * (k - 1) + 1] = -T * a;
      }
    }
  } else if (NN == 9) {
    // Products of the one-dimensional functions; a node count other than 4, 8 or 9 writes nothing
    // to N or D.
    for (int k = 1; k <= 9; ++k) {
      const double xk = kXi[k - 1], ek = kEta[k - 1];
      const double ls = lagrange(S, xk), lt = lagrange(T, ek);
      N[k - 1] = ls * lt;
      D[2 * (k - 1)] = lagrangeD(S, xk) * lt;
      D[2 * (k - 1) + 1] = ls * lagrangeD(T, ek);
    }
  }
}

void SHAPEF(double S, double T, int NN, ElementWork& W) {
  shapeAt(S, T, NN, W.SHAPE.at(1), W.DERIV.at(1, 1));
}

bool JACOB2(double& DETJ, int G, ElementWork& W) {
  const int nn = PLCTL.NNODE;
  const Tab2<double>& X = W.ELCOD;
  double x = 0.0, y = 0.0;
  for (int k = 1; k <= nn; ++k) {
    x += W.SHAPE(k) * X(1, k);
    y += W.SHAPE(k) * X(2, k);
  }
  // Slot G takes the point's position even when the area test below fails.
  W.GPCOD(1, G) = x;
  W.GPCOD(2, G) = y;
  double j11 = 0.0, j12 = 0.0, j21 = 0.0, j22 = 0.0;
  for (int k = 1; k <= nn; ++k) {
    j11 += W.DERIV(1, k) * X(1, k);
    j12 += W.DERIV(1, k) * X(2, k);
    j21 += W.DERIV(2, k) * X(1, k);
    j22 += W.DERIV(2, k) * X(2, k);
  }
  DETJ = j11 * j22 - j12 * j21;
  // A NaN determinant (a node without usable coordinates) is no area either.
  if (!(DETJ > 0.0)) return false;
  // Cartesian derivatives from the inverse of the 2 x 2 Jacobian.
  for (int k = 1; k <= nn; ++k) {
    W.CARTD(1, k) = (j22 * W.DERIV(1, k) - j12 * W.DERIV(2, k)) / DETJ;
    W.CARTD(2, k) = (-j21 * W.DERIV(1, k) + j11 * W.DERIV(2, k)) / DETJ;
  }
  return true;
}

int edgePoint(int S, int I, const double Q[3], int NODE[3], double W[3], const GaussRule& G,
              ElementWork& WK) {
  const bool quadratic = PLCTL.NNODE > 4;
  // On eta = -1 the functions of nodes 1, 2 and 5 are those of any side.
  SHAPEF(G.POSGP(I), -1.0, quadratic ? 8 : 4, WK);
  const int n = quadratic ? 3 : 2;
  NODE[0] = S;
  // Side S runs from node S to the next corner, with midside node S + 4: S 4 gives nodes 4, 1 and
  // 8.
  NODE[1] = S % 4 + 1;
  NODE[2] = S + 4;
  const double N[3] = {WK.SHAPE(1), WK.SHAPE(2), quadratic ? WK.SHAPE(5) : 0.0};
  const double dN[3] = {WK.DERIV(1, 1), WK.DERIV(1, 2), quadratic ? WK.DERIV(1, 5) : 0.0};
  double q = 0.0, dx = 0.0, dy = 0.0;
  for (int k = 0; k < n; ++k) {
    q += Q[k] * N[k];
    dx += dN[k] * WK.ELCOD(1, NODE[k]);
    dy += dN[k] * WK.ELCOD(2, NODE[k]);
  }
  // The value times the Gauss weight times the length of the side's tangent (dx/ds, dy/ds) at the
  // point.
  const double c = q * G.WEIGP(I) * std::sqrt(dx * dx + dy * dy);
  for (int k = 0; k < n; ++k) W[k] = N[k] * c;
  return n;
}

}  // namespace korva
