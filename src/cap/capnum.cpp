#include "cap/capnum.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "io/status.h"
#include "model/algebra.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/sizes.h"
#include "model/working.h"
#include "pile/ptrans.h"

namespace korva {

namespace {

// Constraint row k of the rigid-cap transfer to the point (X, Y).
Vec3 constraintRow(int k, const double XYZ[2]) {
  if (k == 1) return {1.0, 0.0, -XYZ[1]};
  if (k == 2) return {0.0, 1.0, XYZ[0]};
  return {0.0, 0.0, 1.0};
}

}  // namespace

void MIXMAT(double A[36], const Mat3& KT, const double XYZ[2], const int KODE[3]) {
  auto a = [&](int i, int j) -> double& { return A[(i - 1) + (j - 1) * 6]; };
  for (int k = 0; k < 36; ++k) A[k] = 0.0;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) a(i, j) = KT[i - 1][j - 1];
  for (int k = 1; k <= 3; ++k) {
    if (KODE[k - 1] == 0) {
      const Vec3 c = constraintRow(k, XYZ);
      for (int j = 1; j <= 3; ++j) {
        a(3 + k, j) = c[j - 1];
        a(j, 3 + k) = c[j - 1];
      }
    } else {
      a(3 + k, 3 + k) = 1.0;
    }
  }
}

void MIXRHS(double B[6], double RUV[6], const Vec3& R, const Vec3& F, const double DPT[3],
            const Vec3& U, const double XYZ[2], const int KODE[3]) {
  for (int i = 0; i < 3; ++i) {
    B[i] = R[i];
    RUV[i] = F[i];
  }
  for (int k = 1; k <= 3; ++k) {
    if (KODE[k - 1] == 0) {
      const Vec3 c = constraintRow(k, XYZ);
      RUV[2 + k] = DPT[k - 1];
      B[2 + k] = DPT[k - 1] - (c[0] * U[0] + c[1] * U[1] + c[2] * U[2]);
    } else {
      RUV[2 + k] = 0.0;
      B[2 + k] = 0.0;
    }
  }
}

bool firstIncrement(double& DT, int& ISTAT) {
  if (!(FACINC >= FACINCMIN)) {
    ISTAT = ST_FACINC;
    return false;
  }
  if (!(FACMIN > 0.0)) {
    ISTAT = ST_FACMIN;
    return false;
  }
  DT = FACINC > 1.0 ? 1.0 : FACINC;
  return true;
}

bool allFinite(const double* v, int n) {
  for (int k = 0; k < n; ++k)
    if (!std::isfinite(v[k])) return false;
  return true;
}

int pastIterationLimit() { return MAXITF < std::numeric_limits<int>::max() ? MAXITF + 1 : MAXITF; }

bool specifiedPoint(int KIND) {
  return KIND == 0 && ICASE >= 1 && ICASE <= MXLCASE && LCSPEC(ICASE) > 0;
}

void CAPNORM(CapMeasures& m, const Vec3& dU, const Vec3& UD) {
  m.incDsp = std::sqrt(dU[0] * dU[0] + dU[1] * dU[1]);
  m.incRot = std::fabs(dU[2]);
  m.totDsp = std::sqrt(UD[0] * UD[0] + UD[1] * UD[1]);
  m.totRot = std::fabs(UD[2]);
  m.errDsp = m.totDsp != 0.0 ? m.incDsp / m.totDsp : m.incDsp;
  m.errRot = m.totRot != 0.0 ? m.incRot / m.totRot : m.incRot;
}

void CAPMAXN(CapMeasures& m, const Vec3& dU) {
  m.maxDsp = std::fmax(std::fabs(dU[0]), std::fabs(dU[1]));
  m.maxRot = std::fabs(dU[2]);
}

bool capConverged(const CapMeasures& m, double limit) {
  const bool dsp = m.errDsp <= TOLCAP || m.incDsp <= limit || m.totDsp <= limit ||
                   (KALTOL == 1 && m.maxDsp <= TOLDEF);
  const bool rot = m.errRot <= TOLCAP || m.incRot <= limit || m.totRot <= limit ||
                   (KALTOL == 1 && m.maxRot <= TOLROT);
  return dsp && rot;
}

CapPassive capPassive(double GRND, double PRES, double THK, double X0, double U2) {
  CapPassive c;
  c.PASSX = X0;
  if (!(GRND < f32(-1.0E-6))) return c;
  // Embedded part of thickness d; the pressure grows linearly from pt at its
  // top to PRES at the cap bottom.
  const double e = std::fabs(GRND);
  double d = e, pt = 0.0;
  if (e > THK) {
    d = THK;
    pt = (e - THK) * PRES / e;
  }
  c.H = (PRES + pt) * 0.5 * d;
  c.M = ((d / 2.0 - X0) * pt + 0.5 * (PRES - pt) * (d / 3.0 - X0)) * d;
  c.Hs = U2 >= 0.0 ? c.H : -c.H;
  c.Ms = U2 >= 0.0 ? c.M : -c.M;
  // Without a resultant there is no line of action; the cap bottom's X is
  // shown in place of a 0/0.
  if (c.Hs != 0.0) c.PASSX = X0 - (pt * d + (PRES - pt) * d / 3.0) * 0.5 * d / std::fabs(c.Hs);
  return c;
}

double pileMean(const Tab1<double>& v) {
  if (NPILES <= 0) return 0.0;
  double sum = 0.0;
  for (int P = 1; P <= NPILES; ++P) sum += v(P);
  return sum / NPILES;
}

void VNORM6(const Vec6& V, double& A, double& B) {
  A = std::sqrt(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]);
  B = std::sqrt(V[3] * V[3] + V[4] * V[4] + V[5] * V[5]);
}

namespace {

// Largest magnitude of three components; a NaN among them is the result, so
// that a tolerance test on it fails instead of passing over it.
double largest3(const double* v) {
  double a = std::fabs(v[0]);
  for (int k = 1; k < 3; ++k) {
    const double b = std::fabs(v[k]);
    if (std::isnan(a) || std::isnan(b))
      a = std::nan("");
    else if (b > a)
      a = b;
  }
  return a;
}

}  // namespace

void VMAX6(const Vec6& V, double& A, double& B) {
  A = largest3(V.data());
  B = largest3(V.data() + 3);
}

void VNEG6(const Vec6& X, Vec6& Y) {
  for (int k = 0; k < 6; ++k) Y[k] = -X[k];
}

namespace {

// Displacement at the point D of a rigid cap moved by U at the origin: the
// translation plus the small-rotation term (rotation x D).
void pointMove(const Vec6& U, const double D[3], double uD[3]) {
  uD[0] = U[0] - U[5] * D[1] + U[4] * D[2];
  uD[1] = U[1] - U[3] * D[2] + U[5] * D[0];
  uD[2] = U[2] - U[4] * D[0] + U[3] * D[1];
}

}  // namespace

void SPECMAT(double M[144], const Mat6& K, const double D[3], const int KODE[6]) {
  auto m = [&](int i, int j) -> double& { return M[(i - 1) + 12 * (j - 1)]; };
  for (int k = 0; k < 144; ++k) M[k] = 0.0;
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) m(i, j) = K[ix6(i, j)];
  // Constraint row k is row k of the rigid transfer from the origin to D.
  Mat6 T{};
  for (int i = 1; i <= 6; ++i) T[ix6(i, i)] = 1.0;
  rigidArm(D, T);
  for (int k = 1; k <= 6; ++k) {
    if (KODE[k - 1] == 0) {
      for (int c = 1; c <= 6; ++c) m(6 + k, c) = m(c, 6 + k) = T[ix6(k, c)];
    } else {
      m(6 + k, 6 + k) = 1.0;
    }
  }
}

void SPECRHS(double A[12], double B[12], const Vec6& R, const Vec6& G, const double P[6],
             const Vec6& U, const double D[3], const int KODE[6]) {
  double uD[3];
  pointMove(U, D, uD);
  for (int k = 0; k < 6; ++k) {
    A[k] = R[k];
    B[k] = G[k];
  }
  for (int k = 0; k < 6; ++k) {
    if (KODE[k] == 0) {
      B[6 + k] = P[k];
      A[6 + k] = P[k] - (k < 3 ? uD[k] : U[k]);
    } else {
      A[6 + k] = 0.0;
      B[6 + k] = 0.0;
    }
  }
}

void SPECPT(const Vec6& U, Vec6& F, const double D[3], Vec6& UD, Vec6& FD, const double P[6],
            const int KODE[6], int& IFLAG) {
  if (D[0] == 0.0 && D[1] == 0.0 && D[2] == 0.0) {
    IFLAG = 0;
    return;
  }
  IFLAG = 1;
  pointMove(U, D, UD.data());
  for (int k = 3; k < 6; ++k) UD[k] = U[k];
  const double mom[3] = {F[3] - D[1] * F[2] + D[2] * F[1], F[4] - D[2] * F[0] + D[0] * F[2],
                         F[5] - D[0] * F[1] + D[1] * F[0]};
  for (int k = 0; k < 3; ++k) {
    if (KODE[k] == 1) {
      FD[k] = P[k];
      F[k] = P[k];
    } else {
      FD[k] = F[k];
    }
  }
  for (int k = 3; k < 6; ++k) FD[k] = KODE[k] == 1 ? P[k] : mom[k - 3];
}

void SPECMARK(const int KODE[6], Text<1> C1[6], Text<1> C2[6]) {
  for (int k = 0; k < 6; ++k) {
    C1[k] = KODE[k] != 0 ? UASTER : UBLK1;
    C2[k] = KODE[k] != 0 ? UBLK1 : UASTER;
  }
}

namespace {

// Reversals of the movement's sense within one step attempt (re-estimations
// at which the movement is negligible do not count), after which the sense
// turns back and forth. A movement that turns once and settles keeps
// following it.
constexpr int kSenseCycle = 2;

// The sense along one axis from the cap's movement u there: the sense of
// the movement, unless the movement is negligible (then the sense of the
// load along the axis, or with no load there the sense in use) or its sense
// has turned back and forth (then the sense in use stays for the rest of the
// attempt). Either way the movement along the axis then gives no direction.
void followSense(RowSense& r, double u, bool negligible, double load) {
  if (negligible) {
    if (load != 0.0 && !r.held) r.sense = load < 0.0 ? -1.0 : 1.0;
    r.direction = false;
    return;
  }
  const double sense = u < 0.0 ? -1.0 : 1.0;
  if (r.last != 0.0 && sense != r.last) ++r.reversals;
  r.last = sense;
  if (!r.held) {
    r.sense = sense;
    r.held = r.reversals >= kSenseCycle;
  }
  r.direction = !r.held;
}

// The translation's crossings of the round-off edge (KRFMODE 2): up where a
// reference stands above it, down where the translation falls below it
// after that.
void countEdgeCrossing(FactorSenses& s, bool upAsReference, bool below) {
  if (upAsReference) {
    if (s.edgeSide < 0) ++s.edgeCrossings;
    s.edgeSide = 1;
  } else if (below && s.edgeSide > 0) {
    ++s.edgeCrossings;
    s.edgeSide = -1;
  }
}

}  // namespace

void startFactorAttempt(FactorSenses& s) {
  for (RowSense* r : {&s.y, &s.z}) {
    r->reversals = 0;
    r->held = false;
  }
  s.u2 = s.u3 = 0.0;
  s.edgeSide = 0;
  s.edgeCrossings = 0;
  s.unsettled = std::numeric_limits<double>::infinity();
}

bool factorsSettled(FactorSenses& s, double change, double tol) {
  if (!(change > tol) || !(change < s.unsettled)) return true;
  s.unsettled = change;
  return false;
}

FactorDirection factorDirection(int mode, FactorSenses& s, double u2, double u3, double twistMove,
                                double capMove, double correctionMove, double precision, double l2,
                                double l3, double rfy, double rfz) {
  FactorDirection d;
  double a = std::fabs(u2), b = std::fabs(u3);
  const double transl = std::hypot(u2, u3);
  if (mode == 1) {
    const double noise = kNegligibleMove * (transl + twistMove);
    if (transl + twistMove > 0.0) {
      followSense(s.y, u2, !(std::fabs(u2) > noise), l2);
      followSense(s.z, u3, !(std::fabs(u3) > noise), l3);
    }
    d.senseY = s.y.sense;
    d.senseZ = s.z.sense;
    if (!s.y.direction) a = 0.0;
    if (!s.z.direction) b = 0.0;
  }
  if (mode == 2) {
    const bool small = !(transl > kNegligibleMove * capMove);
    if (!small) {
      const double negligible = kNegligibleMove * transl;
      followSense(s.y, u2, !(std::fabs(u2) > negligible), l2);
      followSense(s.z, u3, !(std::fabs(u3) > negligible), l3);
    }
    const double edge = std::max(precision, kTranslationNoise) * capMove;
    const bool above = transl > edge;
    const bool swungOver = s.edgeCrossings >= kSenseCycle && transl > kEdgeHold * edge;
    const bool aboveRoundOff = above || swungOver;
    const bool turnedBack = small && u2 * s.u2 + u3 * s.u3 < 0.0;
    const bool reference = aboveRoundOff && transl > kCorrectionNoise * correctionMove;
    countEdgeCrossing(s, reference && above, !above);
    s.u2 = reference ? u2 : 0.0;
    s.u3 = reference ? u3 : 0.0;
    if (!aboveRoundOff || turnedBack || s.y.held || s.z.held) a = b = 0.0;
  }
  if (a == 0.0 && b == 0.0) {
    a = std::fabs(l2);
    b = std::fabs(l3);
    if (a == 0.0 && b == 0.0) a = 1.0;
  }
  if (mode == 3) {
    a = std::fabs(rfy);
    b = std::fabs(rfz);
  }
  d.a = a;
  d.b = b;
  return d;
}

}  // namespace korva
