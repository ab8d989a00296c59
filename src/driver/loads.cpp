#include "driver/loads.h"

#include <algorithm>
#include <cmath>

#include "model/f32.h"
#include "model/input.h"
#include "model/working.h"

namespace korva {

namespace {

// Concentrated-load columns of LCCONC as the input orders them: the in-plane
// components first.
constexpr int CPX = 1, CPY = 2, CMZ = 3, CPZ = 4, CMY = 5, CMX = 6, CX = 7, CY = 8, CZ = 9;

// Column of LCDOFK for each cap degree of freedom: the input orders them
// 1, 2, 6, 3, 5, 4. The (displacement, load) pair of that column sits in
// LCDOFV columns 2c - 1 and 2c.
constexpr int kDofColumn[7] = {0, 1, 2, 4, 6, 5, 3};

// Prescribed displacement D and load P of degree of freedom dof of case ic,
// with its code applied: 0 the displacement is given (P = 0), 1 the load is
// given (D = 0), any other code keeps both.
void dofValues(int ic, int dof, int& code, double& d, double& p) {
  const int c = kDofColumn[dof];
  code = LCDOFK(ic, c);
  d = LCDOFV(ic, 2 * c - 1);
  p = LCDOFV(ic, 2 * c);
  if (code == 0) p = 0.0;
  if (code == 1) d = 0.0;
}

void zero(double* v, int n) {
  for (int k = 0; k < n; ++k) v[k] = 0.0;
}

// The plane analysis takes its trigonometric values of the batter through the
// complementary angle: cos(BATTER) as sin(pi/2 - BATTER) and sin(BATTER) as
// cos(pi/2 - BATTER).
constexpr double kHalfPi = 3.141592653589793 / 2.0;
double cosBatter(int ip) { return std::sin(kHalfPi - BATTER(ip)); }
double sinBatter(int ip) { return std::cos(kHalfPi - BATTER(ip)); }

// A pile without load points keeps its profile rows at zero (the tables start
// zeroed and only DISTADD writes them, after it sets the load points), so only
// the rows of piles that took a profile are cleared: a large group with few or
// no distributed loads does not stream its whole profile tables at every case.
void clearProfiles() {
  KDLAX = 0;
  for (int ip = 1; ip <= NPILES; ++ip) {
    DLAXSUM(ip) = 0.0;
    const int n = std::min(NDLPT(ip), MXDLPT);
    for (int k = 1; k <= n; ++k) {
      DLPROFY(ip, k) = 0.0;
      DLPROFZ(ip, k) = 0.0;
    }
    NDLPT(ip) = 0;
  }
}

}  // namespace

void EQLCASE(int KCASE, double F6[6]) {
  zero(F6, 6);
  if (LCSPEC(KCASE) == 1) return;
  const bool plane = planeAnalysis();
  for (int j = 1; j <= NCONC(KCASE); ++j) {
    const double fx = LCCONC(KCASE, j, CPX), fy = LCCONC(KCASE, j, CPY);
    const double fz = LCCONC(KCASE, j, CPZ);
    const double mx = LCCONC(KCASE, j, CMX), my = LCCONC(KCASE, j, CMY);
    const double mz = LCCONC(KCASE, j, CMZ);
    const double x = LCCONC(KCASE, j, CX), y = LCCONC(KCASE, j, CY), z = LCCONC(KCASE, j, CZ);
    F6[0] += fx;
    F6[1] += fy;
    if (!plane) {
      F6[2] += fz;
      F6[3] += mx + y * fz - z * fy;
      F6[4] += my + z * fx - x * fz;
    }
    F6[5] += mz + x * fy - y * fx;
  }
  for (int k = 0; k < 6; ++k) F6[k] *= LCSCALE(KCASE);
}

void EQLCOMB(int KCOMB, double F6[6]) {
  zero(F6, 6);
  for (int m = 1; m <= NCBMEM(KCOMB); ++m) {
    double fc[6];
    EQLCASE(CBMEMB(KCOMB, m), fc);
    for (int k = 0; k < 6; ++k) F6[k] += CBFACT(KCOMB, m) * fc[k];
  }
}

void SPECDL(int KCASE, double F6[6], double FPT[6], double DPT[6], double XYZ[3], int KODE[6]) {
  zero(F6, 6);
  zero(FPT, 6);
  zero(DPT, 6);
  zero(XYZ, 3);
  if (LCSPEC(KCASE) == 0) return;
  if (!planeAnalysis()) {
    SPDL3D(KCASE, F6, FPT, DPT, XYZ, KODE);
  } else {
    double d1, p1, d2, p2, d6, p6;
    dofValues(KCASE, 1, KODE[0], d1, p1);
    dofValues(KCASE, 2, KODE[1], d2, p2);
    dofValues(KCASE, 6, KODE[5], d6, p6);
    const double x = LCDOFX(KCASE, 1), y = LCDOFX(KCASE, 2);
    F6[0] = p1;
    F6[1] = p2;
    F6[5] = x * p2 - y * p1 + p6;
    FPT[0] = p1;
    FPT[1] = p2;
    FPT[2] = p6;
    DPT[0] = d1;
    DPT[1] = d2;
    DPT[5] = d6;
    XYZ[0] = x;
    XYZ[1] = y;
  }
  const double s = LCSCALE(KCASE);
  for (int k = 0; k < 6; ++k) {
    F6[k] *= s;
    FPT[k] *= s;
    DPT[k] *= s;
  }
}

void SPDL3D(int KCASE, double F6[6], double FPT[6], double DPT[6], double XYZ[3], int KODE[6]) {
  double d[7], p[7];
  for (int dof = 1; dof <= 6; ++dof) {
    dofValues(KCASE, dof, KODE[dof - 1], d[dof], p[dof]);
    FPT[dof - 1] = p[dof];
    DPT[dof - 1] = d[dof];
  }
  const double x = LCDOFX(KCASE, 1), y = LCDOFX(KCASE, 2), z = LCDOFX(KCASE, 3);
  F6[0] = p[1];
  F6[1] = p[2];
  F6[2] = p[3];
  F6[3] = p[4] + y * p[3] - z * p[2];
  F6[4] = p[5] + z * p[1] - x * p[3];
  F6[5] = p[6] + x * p[2] - y * p[1];
  XYZ[0] = x;
  XYZ[1] = y;
  XYZ[2] = z;
}

double dlIntensity(int iset, double z) {
  if (iset < 1 || iset > MXDLSET) return 0.0;
  const int m = NDLSPT(iset);
  if (m < 2) return 0.0;
  const double tol = f32(1.0E-8);
  const double d1 = DLSDEP(iset, 1), dm = DLSDEP(iset, m);
  if (std::fabs(z - d1) < tol) return DLSLOAD(iset, 1);
  if (std::fabs(z - dm) < tol) return DLSLOAD(iset, m);
  if (z < d1 || z > dm) return 0.0;
  for (int i = 2; i <= m; ++i) {
    if (z < DLSDEP(iset, i)) {
      const double v0 = DLSLOAD(iset, i - 1), v1 = DLSLOAD(iset, i);
      const double z0 = DLSDEP(iset, i - 1);
      return v0 + (v1 - v0) * (z - z0) / (DLSDEP(iset, i) - z0);
    }
  }
  return 0.0;
}

void DISTZERO() { clearProfiles(); }

void DISTCASE(int KCASE) {
  clearProfiles();
  DISTADD(KCASE, LCSCALE(KCASE));
}

void DISTCOMB(int KCOMB) {
  clearProfiles();
  for (int m = 1; m <= NCBMEM(KCOMB); ++m) {
    const int ic = CBMEMB(KCOMB, m);
    DISTADD(ic, LCSCALE(ic) * CBFACT(KCOMB, m));
  }
}

void DISTADD(int KCASE, double FACT) {
  const bool plane = planeAnalysis();
  const bool lump = LCOPT(KCASE, 7) == 1;
  for (int r = 1; r <= NDLOAD(KCASE); ++r) {
    const bool global = LCDIST(KCASE, r, 2) != 0;
    // Pile numbers in 64 bits, so that no range of the input overflows.
    const long long ini = LCDIST(KCASE, r, 3);
    long long iend = LCDIST(KCASE, r, 4);
    long long inc = LCDIST(KCASE, r, 5);
    const int setY = LCDIST(KCASE, r, 6), setZ = LCDIST(KCASE, r, 7);
    const double facY = LCDFAC(KCASE, r, 1), facZ = LCDFAC(KCASE, r, 2);
    if (iend == 0) iend = ini;
    const long long lo = ini < iend ? ini : iend;
    const long long hi = ini < iend ? iend : ini;
    if (inc == 0) inc = hi > lo ? hi - lo : 1;
    // A negative step or a pile beyond the group is refused by the input echo;
    // the guards keep a direct caller inside the tables.
    if (inc < 0) continue;
    for (long long jp = lo; jp <= hi && jp <= NPILES; jp += inc) {
      if (jp < 1) continue;
      const int ip = static_cast<int>(jp);
      const int iprop = IPROP(ip);
      const int n = NINC(iprop);
      if (n < 1 || n + 1 > MXDLPT) continue;
      const double h = PLENG(iprop) / n;
      NDLPT(ip) = n + 1;
      double z = 0.0, vyPrev = 0.0, vzPrev = 0.0;
      for (int k = 1; k <= n + 1; ++k) {
        if (k > 1) z += h;
        DLDEPTH(ip, k) = z;
        const double vy = facY * FACT * dlIntensity(setY, z);
        const double vz = plane ? 0.0 : facZ * FACT * dlIntensity(setZ, z);
        if (!global) {
          DLPROFY(ip, k) += vy;
          if (!plane) DLPROFZ(ip, k) += vz;
        } else if (!plane) {
          const double ca = std::cos(ALPHA(ip)), sa = std::sin(ALPHA(ip));
          DLPROFY(ip, k) += (vy * ca + vz * sa) * std::sin(BETA(ip));
          DLPROFZ(ip, k) += -vy * sa + vz * ca;
        } else {
          DLPROFY(ip, k) += vy * cosBatter(ip);
        }
        if (global && lump && k > 1) {
          KDLAX = 1;
          if (!plane)
            DLAXSUM(ip) +=
                ((vyPrev + vy) * std::cos(ALPHA(ip)) + (vzPrev + vz) * std::sin(ALPHA(ip))) *
                std::cos(BETA(ip)) * h / 2.0;
          else
            DLAXSUM(ip) += (vyPrev + vy) * sinBatter(ip) * h / 2.0;
        }
        vyPrev = vy;
        vzPrev = vz;
      }
    }
  }
}

void EQLDIST(double F6[6]) {
  if (KDLAX <= 0 || NPILES <= 0) return;
  const bool plane = planeAnalysis();
  for (int ip = 1; ip <= NPILES; ++ip) {
    const double el = DLAXSUM(ip);
    const double x = CorX(ip), y = CorY(ip), z = CorZ(ip);
    if (!plane) {
      const double fx = el * std::sin(BETA(ip));
      const double fy = el * std::cos(ALPHA(ip)) * std::cos(BETA(ip));
      const double fz = el * std::sin(ALPHA(ip)) * std::cos(BETA(ip));
      F6[0] += fx;
      F6[1] += fy;
      F6[2] += fz;
      F6[3] += y * fz - z * fy;
      F6[4] += z * fx - x * fz;
      F6[5] += x * fy - y * fx;
    } else {
      const double fx = el * cosBatter(ip), fy = el * sinBatter(ip);
      F6[0] += fx;
      F6[1] += fy;
      F6[5] += x * fy - y * fx;
    }
  }
}

}  // namespace korva
