#include "soil/sectprop.h"

#include <cmath>

#include "model/depth.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/sizes.h"
#include "model/working.h"

namespace korva {

namespace {

// Property 0 (outside 1..MXPPROP) is the slot of the embedded cap after the
// last pile, which has no section: its width faces the soil and every other
// section value is 0.
bool noSection(int KPROP) { return KPROP < 1 || KPROP > MXPPROP; }

// Section chosen by the interpolating rule for the distance d below the head:
// 0 above the first section, NSECT + 1 below the last, else the first
// section whose TO is at or below d. d is formed from a node coordinate less
// the head, so it meets a section end within the round-off of scale.
int interpolatingSection(int KPROP, double d, double scale) {
  const int n = NSECT(KPROP);
  if (depthAbove(d, PSECT.FROM(KPROP, 1), scale)) return 0;
  if (depthBelow(d, PSECT.TO(KPROP, n), scale)) return n + 1;
  for (int s = 1; s <= n; ++s)
    if (!depthAbove(PSECT.TO(KPROP, s), d, scale)) return s;
  return n;
}

// Magnitude from which d = X - XHEAD is formed, for the round-off slack.
double headScale(int IPILE, double X) { return std::fabs(X) + std::fabs(XHEAD(IPILE)); }

// Interpolating look-up of one TOP/BOTTOM column pair.
double interpolate(int IPILE, int KPROP, double X, const Tab2<double>& top,
                   const Tab2<double>& bot) {
  if (noSection(KPROP)) return 0.0;
  const int n = NSECT(KPROP);
  if (n < 1) return 0.0;  // a property without sections has no values
  const double scale = headScale(IPILE, X);
  double d = X - XHEAD(IPILE);
  const int s = interpolatingSection(KPROP, d, scale);
  if (s == 0) return top(KPROP, 1);
  if (s > n) return bot(KPROP, n);
  const double from = PSECT.FROM(KPROP, s);
  const double to = PSECT.TO(KPROP, s);
  if (!(to > from)) return top(KPROP, s);  // a section of no length: no slope to follow
  // A point on a section end takes that end's value as typed.
  if (depthsMeet(d, to, scale)) return bot(KPROP, s);
  if (depthsMeet(d, from, scale)) return top(KPROP, s);
  return top(KPROP, s) + (d - from) * (bot(KPROP, s) - top(KPROP, s)) / (to - from);
}

// Section rule: the first section whose successor begins below d; the
// section after the last is taken to begin at 1.2 x PLENG.
int containingSection(int IPILE, int KPROP, double X) {
  const int n = NSECT(KPROP);
  const double d = X - XHEAD(IPILE);
  const double scale = headScale(IPILE, X);
  // A point on the start of a section (within round-off) lies in it.
  for (int s = 1; s < n; ++s)
    if (depthBelow(PSECT.FROM(KPROP, s + 1), d, scale)) return s;
  // Below 1.2 x PLENG no section applies; the last one is the nearest.
  return n < 1 ? 1 : n;
}

}  // namespace

double SECDIA(int IPILE, int KPROP, double X) {
  if (noSection(KPROP)) return ZZ;
  const double dia = interpolate(IPILE, KPROP, X, PSECT.DIAT, PSECT.DIAB);
  // A section without a diameter borrows the head diameter of the last
  // section, so that no soil model divides by zero.
  if (dia < f32(1.0E-5) && NSECT(KPROP) >= 1) return PSECT.DIAT(KPROP, NSECT(KPROP));
  return dia;
}

double SECIZ(int IPILE, int KPROP, double X) {
  return interpolate(IPILE, KPROP, X, PSECT.IZT, PSECT.IZB);
}
double SECIY(int IPILE, int KPROP, double X) {
  return interpolate(IPILE, KPROP, X, PSECT.IYT, PSECT.IYB);
}
double SECAREA(int IPILE, int KPROP, double X) {
  return interpolate(IPILE, KPROP, X, PSECT.AREAT, PSECT.AREAB);
}
double SECGJ(int IPILE, int KPROP, double X) {
  return interpolate(IPILE, KPROP, X, PSECT.GJT, PSECT.GJB);
}
double SECMN(int IPILE, int KPROP, double X) {
  return interpolate(IPILE, KPROP, X, PSECT.MNT, PSECT.MNB);
}
double SECVN(int IPILE, int KPROP, double X) {
  return interpolate(IPILE, KPROP, X, PSECT.VNT, PSECT.VNB);
}
double SECEIZ(int IPILE, int KPROP, double X) {
  return interpolate(IPILE, KPROP, X, PSECT.EIZT, PSECT.EIZB);
}
double SECEIY(int IPILE, int KPROP, double X) {
  return interpolate(IPILE, KPROP, X, PSECT.EIYT, PSECT.EIYB);
}
// One value per section: constant along the section.
double SECHZ(int IPILE, int KPROP, double X) {
  return interpolate(IPILE, KPROP, X, PSECT.HZ, PSECT.HZ);
}
double SECHY(int IPILE, int KPROP, double X) {
  return interpolate(IPILE, KPROP, X, PSECT.HY, PSECT.HY);
}

int SECTYPE(int IPILE, int KPROP, double X) {
  if (noSection(KPROP)) return 0;
  const int n = NSECT(KPROP);
  if (n < 1) return 0;
  int s = interpolatingSection(KPROP, X - XHEAD(IPILE), headScale(IPILE, X));
  if (s == 0) s = 1;
  if (s > n) s = n;
  return PSECT.ISHAPE(KPROP, s);
}

double SECE(int IPILE, int KPROP, double X) {
  if (noSection(KPROP)) return 0.0;
  return PSECT.E(KPROP, containingSection(IPILE, KPROP, X));
}
int SECNLEIY(int IPILE, int KPROP, double X) {
  if (noSection(KPROP)) return 0;
  return PSECT.NLEIY(KPROP, containingSection(IPILE, KPROP, X));
}
int SECNLEIZ(int IPILE, int KPROP, double X) {
  if (noSection(KPROP)) return 0;
  return PSECT.NLEIZ(KPROP, containingSection(IPILE, KPROP, X));
}

}  // namespace korva
