#include "soil/plotdata.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "io/fmt.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/run.h"
#include "model/soil.h"
#include "model/working.h"
#include "soil/pyeval.h"
#include "soil/pynode.h"
#include "soil/sectprop.h"

namespace korva {

// The unformatted records carry the values in the byte order of the host,
// which the file's readers expect to be little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr int kDefaultPoints = 17;  // points of a model's default ladder

// Bytes of one unformatted record, appended item by item.
struct RecordBytes {
  unsigned char b[64] = {};
  std::size_t n = 0;
  void put(const void* p, std::size_t k) {
    std::memcpy(b + n, p, k);
    n += k;
  }
  void write() const { writeRecord(IUPDAT, b, n); }
};

bool unformatted() { return KPLBIN != 0; }

}  // namespace

void plotInts(std::initializer_list<int> v) {
  if (unformatted()) {
    RecordBytes r;
    for (int i : v) r.put(&i, 4);
    return r.write();
  }
  std::string line;
  for (int i : v) line += fI(i, 10);
  writeLine(IUPDAT, line);
}

void plotValues(std::initializer_list<double> v) {
  if (unformatted()) {
    RecordBytes r;
    for (double x : v) r.put(&x, 8);
    return r.write();
  }
  std::string line = fX(10);
  for (double x : v) line += " " + fG(x, 15, 8, 1);
  writeLine(IUPDAT, line);
}

void plotStation(int j, double x, bool fixed) {
  if (unformatted()) {
    RecordBytes r;
    r.put(&j, 4);
    r.put(&x, 8);
    return r.write();
  }
  writeLine(IUPDAT, fI(j, 10) + (fixed ? fF(x, 10, 4) : fE(x, 10, 4)));
}

void plotPoint(int k, double a, double b) {
  if (unformatted()) {
    RecordBytes r;
    r.put(&k, 4);
    r.put(&a, 8);
    r.put(&b, 8);
    return r.write();
  }
  writeLine(IUPDAT, fI(k, 10) + " " + fG(a, 15, 8, 1) + " " + fG(b, 15, 8, 1));
}

double springAt(const PlotSpring& s, double x) {
  if (s.n < 1) return 0.0;
  // One point: the line from the origin to it.
  double a0 = 0.0, f0 = 0.0, a1 = s.a[1], f1 = s.f[1];
  if (s.n >= 2) {
    int k = 2;
    while (k < s.n && s.a[k] < x) ++k;
    a0 = s.a[k - 1];
    f0 = s.f[k - 1];
    a1 = s.a[k];
    f1 = s.f[k];
  }
  if (a1 == a0) return f1;
  return f0 + (f1 - f0) * (x - a0) / (a1 - a0);
}

PlotSpring sumSprings(const PlotSpring& own, const PlotSpring& other) {
  const bool useOther = own.a[own.n] > other.a[other.n];
  const PlotSpring& base = useOther ? other : own;
  const PlotSpring& read = useOther ? own : other;
  PlotSpring sum;
  sum.n = base.n;
  for (int i = 1; i <= base.n; ++i) {
    sum.a[i] = base.a[i];
    sum.f[i] = base.f[i] + springAt(read, base.a[i]);
  }
  return sum;
}

void plotOddSpring(const PlotSpring& s) {
  int k = 0;
  for (int i = s.n; i >= 2; --i) plotPoint(++k, -s.a[i], -s.f[i]);
  for (int i = 1; i <= s.n; ++i) plotPoint(++k, s.a[i], s.f[i]);
}

void GEOMPG(int IG, [[maybe_unused]] int& ISTAT) {
  const int p = IPROP(IG);
  const double L = PLENG(p);
  const double dz = L / NPLSEG;
  const bool plane = planeAnalysis();
  plotInts({IG, NPLSEG, 0});
  plotValues({L});
  if (plane) {
    plotValues({CorX(IG), CorY(IG)});
    // Direction of the pile axis in the X-Y plane from its batter angle.
    const double th = PI / 2.0 - BATTER(IG);
    plotValues({std::cos(th), std::sin(th)});
    plotValues({-std::sin(th), std::cos(th)});
  } else {
    plotValues({CorX(IG), CorY(IG), CorZ(IG)});
    const double a = ALPHA(IG), b = BETA(IG);
    plotValues({std::sin(b), std::cos(b) * std::cos(a), std::cos(b) * std::sin(a)});
    plotValues({-std::cos(b), std::sin(b) * std::cos(a), std::sin(b) * std::sin(a)});
    plotValues({0.0, -std::sin(a), std::cos(a)});
  }
  for (int i = 1; i <= NPLSEG; ++i) {
    const double x = CorX(IG) + (i - 0.5) * dz;
    plotStation(i, x);
    const double d = SECDIA(IG, p, x), area = SECAREA(IG, p, x), iz = SECIZ(IG, p, x);
    const double e = SECE(IG, p, x);
    if (plane) {
      plotValues({d, area, iz, e});
    } else {
      // Iy and GJ are looked up only for the analysis type that twists piles.
      const bool twist = !planeAnalysis();
      const double iy = twist ? SECIY(IG, p, x) : 0.0;
      const double gj = twist ? SECGJ(IG, p, x) : 0.0;
      plotValues({d, area, iz, iy, e, gj});
    }
  }
}

void PYCURVPG(int IG, int& ISTAT) {
  NSLAY = NLAYER;
  KPYMODE = PYMODE_PRINT;
  const int p = IPROP(IG);
  plotInts({IG, NPLSEG + 1, 1});
  const double dz = PLENG(p) / NPLSEG;
  const double x1 = CorX(IG);

  int n = kDefaultPoints;
  KPYOUT = 0;
  if (KPYDEF > 0 && NPYDEF > 0) {
    n = std::min(NPYDEF, MXPYPTS);
    KPYOUT = n;
  }
  IPYPRT = IG;

  static NodeArray Y, ES, SMY, SMZ, FSM, P;
  Y.fill(0.0);
  SMY.fill(0.0);
  SMZ.fill(0.0);
  // Half-springs of the segments above and below the station: the p-y curve
  // at the middle of the segment times half its length.
  PlotSpring above, below;
  above.n = below.n = n;
  KPLCUR = 0;
  for (int j = 1; j <= NPLSEG + 1; ++j) {
    KPLPRV = KPLCUR;
    KPLCUR = 0;
    for (int i = 1; i <= n; ++i) PLOTY(i) = PLOTP(i) = 0.0;
    above = below;
    below = PlotSpring{};
    below.n = n;
    const double xj = x1 + (j - 1) * dz;
    plotStation(j, xj);
    PYLAST = xj;

    PlotSpring station = above;
    if (j <= NPLSEG) {
      // A node below every layer is in none: no model is called and the
      // half-spring stays 0.
      pyOneNode(IG, xj + dz / 2.0);
      PLDZ = dz;
      PYEVAL(p, ISTAT, IG, IG, Y, ES, SMY, SMZ, FSM, P);
      for (int i = 1; i <= n; ++i) {
        below.a[i] = PLOTY(i);
        below.f[i] = PLOTP(i) * dz / 2.0;
      }
      station = KPLPRV == 0 ? below : sumSprings(below, above);
    }
    // The tip station keeps PYLAST = its X: it is compared as it stands.
    const int flag = PYLAST >= PYGROUNDTOL ? 1 : 0;
    plotInts({flag, flag == 1 ? 2 * n - 1 : 0, KPYTYP});
    if (flag == 1) plotOddSpring(station);
  }
}

}  // namespace korva
