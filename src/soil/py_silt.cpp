#include "soil/py_silt.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "control/files.h"
#include "control/fmt.h"
#include "control/writers.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/pystate.h"
#include "model/run.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/defaults.h"
#include "soil/eqdepth.h"
#include "soil/sectprop.h"
#include "soil/soilprop.h"

namespace korva {

namespace {
const double PI_D = 3.141592653589793;
}  // namespace

SiltCurve siltCurve(double d, double gamma, double c, double phi, double k, double zeq, double a) {
  SiltCurve s{};
  s.d = d;
  s.zeq = zeq;
  s.kz = k * zeq;
  const double pi = PI_D;
  const double alpha = phi / 2.0;
  const double beta = pi / 4.0 + phi / 2.0;
  const double k0 = f32(0.4);
  const double tka = std::tan(pi / 4.0 - phi / 2.0);
  const double ka = tka * tka;
  const double tb = std::tan(beta);
  const double tphi = std::tan(phi);
  const double ta = std::tan(alpha);
  const double tbp = std::tan(beta - phi);
  const double sb = std::sin(beta);
  s.pct = gamma * zeq *
          (k0 * zeq * tphi * sb / (std::cos(alpha) * tbp) - ka * d +
           tb * (d + zeq * tb * ta) / tbp + k0 * zeq * tb * (tphi * sb - ta));
  const double tb2 = tb * tb;
  const double tb4 = tb2 * tb2;
  const double tb8 = tb4 * tb4;
  s.pcd = ((tb8 - 1.0) * ka + k0 * tphi * tb4) * d * gamma * zeq;
  s.pphi = s.pcd < s.pct ? s.pcd : s.pct;
  // No cohesion, no cohesive part (Nc would divide by c).
  if (c > 0.0) {
    const double nc = 3.0 + gamma * zeq / c + 0.5 * zeq / d;
    s.pc = nc < 9.0 ? nc * c * d : 9.0 * c * d;
  } else {
    s.pc = 0.0;
  }
  s.pu = a * s.pphi + s.pc;
  s.pm = 1.5 * (s.pphi + s.pc);
  s.ym = d / 60.0;
  s.yu = 3.0 * d / 80.0;
  if (zeq > 0.0) {
    s.m = (s.pm - s.pu) / (s.yu - s.ym);
    // With pm = pu the straight segment is flat and the parabola's exponent
    // infinite: the curve is the initial line up to pm.
    s.parabola = s.m != 0.0;
    if (s.parabola) {
      s.n = s.pm / (s.m * s.ym);
      s.cpar = s.pm / std::pow(s.ym, 1.0 / s.n);
      s.yk = std::pow(s.cpar / s.kz, s.n / (s.n - 1.0));
    } else {
      s.yk = s.ym;
    }
  } else {
    // k Zeq = 0 caps the curve at 0 everywhere.
    s.parabola = true;
    s.yk = 2.0 * d;
  }
  return s;
}

double siltP(const SiltCurve& s, double y) {
  double p;
  if (!s.parabola && y <= s.yu)
    p = s.pm;
  else if (y <= s.yk)
    p = s.kz * y;
  else if (y <= s.ym)
    p = s.cpar * std::pow(y, 1.0 / s.n);
  else if (y <= s.yu)
    p = s.pm + s.m * (y - s.ym);
  else
    p = s.pu;
  return std::min(p, s.kz * y);
}

void siltLadder(double d, double (&y)[17]) {
  const double step = d / 720.0;
  y[0] = 0.0;
  for (int i = 1; i < 13; ++i) y[i] = y[i - 1] + step;
  y[13] = 3.0 * d / 80.0;
  for (int i = 14; i < 17; ++i) y[i] = y[i - 1] + d;
}

namespace {

constexpr double ZGROUND = f32(1.0E-6);

// Factors of the sand criterion by z/D (static and cyclic A, printed B).
const double ZDTAB[10] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
const double ASTAT[10] = {f32(2.83), f32(2.48), f32(2.11), f32(1.76), f32(1.48),
                          f32(1.23), f32(1.06), f32(0.90), f32(0.88), f32(0.88)};
const double BSTAT[10] = {f32(2.14), f32(1.83), f32(1.54), f32(1.27), f32(1.05),
                          f32(0.86), f32(0.71), f32(0.53), f32(0.50), f32(0.50)};
const double ACYC[10] = {f32(0.75), f32(0.93), f32(1.07), f32(1.11), f32(1.03),
                         f32(0.98), f32(0.94), f32(0.90), f32(0.88), f32(0.88)};
const double BCYC[10] = {f32(0.53), f32(0.72), f32(0.83), f32(0.86), f32(0.82),
                         f32(0.77), f32(0.70), f32(0.55), f32(0.55), f32(0.55)};

// A fatal message of the model, whole, on the given channels in order; the
// pile loops may reach it from several threads.
void siltMessage(std::initializer_list<int> channels, std::initializer_list<std::string> lines) {
#pragma omp critical(korva_report_files)
  for (int iu : channels)
    for (const std::string& s : lines) writeLine(iu, s);
}

void writeSiltHeading(double z, double d, double phi, double gamma, double a, double b, double pc,
                      double pphi) {
  const std::string ufor3(UFOR3.view()), uslash(USLASH.view()), ulen2(ULEN2.view());
  writeLine(IUECHO, "");
  writeLine(IUECHO, "");
  // The last heading is "Pu" and the Greek phi of code page 437.
  writeLine(IUECHO, fX(5) + "DEPTH" + fX(6) + "DIAM" + fX(6) + "PHI" + fX(2) + "GAMMA AVG" + fX(8) +
                        "A" + fX(9) + "B" + fX(5) + "Puc" + fX(7) + "Pu\xED");
  writeLine(IUECHO, fX(7) + std::string(UDEP2.view()) + fX(8) + std::string(USML2.view()) + fX(12) +
                        ufor3 + uslash + std::string(UDEP2.view()) + std::string(UPOW.view()) +
                        std::string(UTHREE.view()));
  writeLine(IUECHO, fE(CVFT(z), 10, 2) + fE(CVMM(d), 10, 2) + fE(phi * 180.0 / PI_D, 10, 1) +
                        fF(CVPCF(gamma), 10, 3) + fE(a, 10, 2) + fE(b, 10, 2) + fF(pc, 10, 3) +
                        fF(pphi, 10, 3));
  writeLine(IUECHO, "");
  writeLine(IUECHO, fX(37) + "Y" + fX(19) + "P");
  writeLine(IUECHO, fX(37) + ulen2 + fX(16) + ufor3 + uslash + ulen2);
}

void writeSiltPoint(double y, double p) {
  WRBLNK(IUECHO, 21);
  WRREAL(IUECHO, 20, 5, y);
  WRREAL(IUECHO, 20, 5, p);
  WREOL(IUECHO);
  writeLine(IUPLOT, "  " + fG(y, 15, 8, 1) + "  " + fG(p, 15, 8, 1));
}

}  // namespace

void PYSILT(int KPROP, int L, int& ISTAT, int IPILE, int IPF, const NodeArray& Y, NodeArray& ES,
            const NodeArray& SMY, const NodeArray& SMZ, NodeArray& FSM, NodeArray& P) {
  const int npt = KPYMODE == 0 ? 1 : (KPYOUT > 0 ? std::min(KPYOUT, MXPYPTS) : 17);
  const int first = LAYNOD1(IPILE, L);
  const int last = LAYNOD2(IPILE, L);
  double acc = 0.0;
  double puprev = 0.0;
  for (int pass = 1; pass <= 2; ++pass) {
    if (pass == 1 && !(KCAPOPT > 0 && first == 1)) continue;
    const bool capPass = pass == 1;
    const int kend = capPass ? 1 : last;
    for (int k = first; k <= kend; ++k) {
      const int e = k + PYOFF;
      if (k == first) {
        acc = 0.0;
        ULTACC(L, IPILE) = 0.0;
      }
      const double x = XNODE(IPILE, k);
      int iset = 0;
      double pj1 = 1.0, yj1 = 1.0;
      if (KJ1 == 1) J1MULT(IPILE, iset, x, pj1, yj1);
      const bool j1 = KJ1 == 1 && iset > 0;
      const int m = KPYGEN == 0 ? IPILE : IPF;
      if (KPYGEN == 0 || KPYGEN == 1) REFGROUND(IPILE) = GROUND(IPILE);
      ES[e] = 0.0;
      const double z = x - GROUND(IPILE) - XHEAD(IPILE);
      if (KPLPAS == 1) {
        KPYTYP = 7;
        KPLCUR = z >= ZGROUND ? 1 : 0;
        PYLAST = z;
      }
      if (z < ZGROUND) continue;
      const bool withinCap = XHEAD(IPILE) - XX <= x && x <= XHEAD(IPILE);
      if (capPass && KPYMODE != 0 && !withinCap) break;
      if (!capPass && KCAPOPT == 1 && KPYMODE != 0 && withinCap) continue;
      double d = SECDIA(IPILE, KPROP, x);
      if ((capPass && KCAPOPT == 1) || KCAPPY == 1) d = ZZ;

      const double gamma = SOILGAVG(x, ISTAT);
      if (ISTAT != 0) return;
      const double c = SOILC(x, ISTAT);
      if (ISTAT != 0) return;
      const double phi = SOILPHI(x, ISTAT);
      if (ISTAT != 0) return;

      if (k != first && phi < 1.0E-10) {
        siltMessage({IUECHO, IURUN},
                    {"", fX(7) + "--------------------WARNING----------------------",
                     fX(7) + "THE FRICTION ANGLE IS 0 FOR SILT ACCORING TO THE INPUT",
                     fX(7) + "DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN."});
        ISTAT = 28;
        return;
      }
      // Horizontal ground: the slope angle's cos^2 is 1, and the ground may
      // not slope more steeply than the friction angle.
      const double cphi = std::cos(phi);
      if (1.0 - cphi * cphi < 1.0E-10) {
        siltMessage({IURUN, IUECHO},
                    {"", "", fX(7) + "WARNING-------The Angle of the slope can not",
                     fX(7) + "              be greater than the internal  ",
                     fX(7) + "              friction angle of the silt.   ", ""});
        ISTAT = 29;
        return;
      }

      const double alpha = phi / 2.0;
      const double beta = PI_D / 4.0 + phi / 2.0;
      const double k0 = f32(0.4);
      const double tka = std::tan(PI_D / 4.0 - phi / 2.0);
      const double ka = tka * tka;
      const double tb = std::tan(beta);
      const double t = tb * tb;

      double zeq = z;
      if (L > 1) {
        if (k == first && KPYGEN == 0 && ZEQ0(L, IPILE) < ZGROUND) {
          const double zn = z < 1.0E-7 ? x - XLTOP(1) : z;
          EQDEPTH(IPILE, L, KPROP, d, c, 0.0, gamma, phi, alpha, beta, k0, ka, t, zn, 0.0, ZDTAB);
        }
        zeq = x - XLTOP(L) + ZEQ0(L, IPILE);
        if (XLBOT(1) < -1.0E-8 || XLBOT(2) < -1.0E-8) zeq = x - XLTOP(1);
      }

      double ksub = SOILK(x);
      if (ksub <= 0.0) SILTK(gamma, c, phi, ksub, IUNITS, KSTATIC);

      const bool stat = KSTATIC == 1;
      const double a = FACZD(IPILE, KPROP, zeq + REFGROUND(IPILE), stat ? ASTAT : ACYC, ZDTAB);
      const double b = FACZD(IPILE, KPROP, zeq + REFGROUND(IPILE), stat ? BSTAT : BCYC, ZDTAB);
      const SiltCurve sc = siltCurve(d, gamma, c, phi, ksub, zeq, a);
      const double es0 = sc.kz;

      // Running integral of pu for the equivalent depth of the layers below:
      // the trapezoid over each node increment of the pile property.
      if (L == 1 && REFGROUND(IPILE) <= 0.0 && acc <= 0.0) acc = -0.5 * sc.pu * REFGROUND(IPILE);
      if (!(L > 1 && k == first)) acc = acc + (puprev + sc.pu) / 2.0 * PLENG(KPROP) / NINC(KPROP);
      if (k == last) acc = acc + (XLBOT(L) - x) * sc.pu;
      if (L == 1 && REFGROUND(IPILE) < -1.0E-5)
        acc = 0.5 * (3.0 * c * d + sc.pu) * (XLBOT(1) - XLTOP(1));
      ULTACC(L, IPILE) = acc;
      puprev = sc.pu;

      const bool printing = KPYMODE != 0 && KPLPAS == 0;
      if (printing) {
        writeSiltHeading(z, d, phi, gamma, a, b, sc.pc, sc.pphi);
        if (KPYGEN == 1) writeLine(IUPLOT, ldReal(z));
      }
      const double smov = NJ2PT > 0 ? std::sqrt(SMY[e] * SMY[e] + SMZ[e] * SMZ[e]) : 0.0;
      double ladder[17];
      siltLadder(d, ladder);

      for (int i = 1; i <= npt; ++i) {
        double y;
        if (KPYMODE == 0) {
          y = std::fabs(Y[e]);
          if (KPYGEN == 0 && NJ2PT > 0) y = std::fabs(Y[e] - smov);
        } else if (KPYOUT < 1) {
          y = ladder[i - 1];
        } else {
          y = KPLPAS == 0 ? PRDEFL(IPYPRT, i) : PLTDEFL(i);
        }
        double p;
        if (y < EPS14) {
          p = y * es0;
          ES[e] = es0;
        } else {
          p = siltP(sc, y);
          ES[e] = p * PFAC(m) / y / YFAC(m);
          if (j1) ES[e] = ES[e] * pj1 / yj1;
        }
        if (capPass && KCAPOPT == 1) CAPRES(IPILE) = p;
        if (KPYGEN == 0 && NJ2PT > 0) FSM[e] = ES[e] * smov;
        P[e] = Y[e] > smov ? -p * PFAC(m) : p * PFAC(m);
        if (j1) P[e] = P[e] * pj1;
        if (KPYMODE == 0) break;
        if (KPLPAS != 0) {
          // The plot data file takes the curve without multipliers.
          PLOTY(i) = y;
          PLOTP(i) = p;
          continue;
        }
        double yemit = y, pemit = p;
        if (!(capPass && KCAPOPT == 1)) {
          yemit = y * YFAC(m);
          pemit = p * PFAC(m);
          if (j1) {
            yemit = yemit * yj1;
            pemit = pemit * pj1;
          }
        }
        writeSiltPoint(yemit, pemit);
      }
    }
  }
}

}  // namespace korva
